#pragma once
// Fetches one page by HTTP GET and reports either the page or an error code.
// It carries the update check's rules for what it is willing to fetch:
// redirects are followed one at a time and only within the same host, the
// body is capped, a server that falls silent is given up on, and anything but
// a success is an error. QtNetwork only, so the rules can be tested without a
// window.
#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

namespace update {

class PageFetcher : public QObject
{
    Q_OBJECT
public:
    // The longest page body read. The update document is a few hundred bytes;
    // a larger answer is not the update document and is not kept in memory.
    static constexpr qint64 maxBodySize = qint64{64} * 1024;
    // The code reported for a body over that size.
    static constexpr int tooLargeCode = QNetworkReply::UnknownContentError;
    // Redirects followed before giving up with TooManyRedirectsError.
    static constexpr int maxRedirects = 10;
    // A request ends with timeoutCode after idleTimeout without a byte coming
    // in (while connecting, waiting for the answer, or part-way through it),
    // or after totalTimeout in all, redirects included. Thirty seconds of
    // silence is far beyond any working line's pause; two minutes bring even
    // the largest body accepted over a 9600 bit/s line.
    static constexpr std::chrono::milliseconds idleTimeout{30'000};
    static constexpr std::chrono::milliseconds totalTimeout{120'000};
    static constexpr int timeoutCode = QNetworkReply::TimeoutError;

    explicit PageFetcher(QObject *parent = nullptr);
    ~PageFetcher() override;

    // Starts fetching url, abandoning any request in progress. The outcome
    // arrives later as exactly one pageReceived or errorOccurred.
    void get(const QUrl &url);
    // Abandons the request in progress: nothing of it is reported any more.
    void abort();
    // Whether a request is in progress.
    bool isFetching() const { return !m_reply.isNull(); }
    // Other bounds than idleTimeout and totalTimeout, for the next get()
    // (tests shorten them).
    void setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds total);

    // Whether a redirect from one address to another (already resolved) is
    // followed: the same host only, and never from https down to plain http
    // or to any other scheme.
    static bool mayFollow(const QUrl &from, const QUrl &to);

Q_SIGNALS:
    // A success (2xx): the address the page finally came from, its status,
    // its headers and its body as UTF-8 text.
    void pageReceived(const QUrl &url, int httpStatus, const QList<QNetworkReply::RawHeaderPair> &headers,
                      const QString &content);
    // A failure: the HTTP status of an error page or of a redirect not
    // followed, tooLargeCode, or the network layer's own error code.
    void errorOccurred(int code);

private:
    void startRequest(const QUrl &url);
    void checkLength();
    void readBody();
    void replyFinished();
    void followRedirect(int status, const QUrl &target);
    void timedOut();

    QNetworkAccessManager *m_manager = nullptr;
    QUrl m_at; // where the request is now, after the redirects followed
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    int m_redirects = 0;
    QTimer m_idle;  // restarted by every byte that comes in
    QTimer m_total; // runs from get() to the outcome
};

} // namespace update
