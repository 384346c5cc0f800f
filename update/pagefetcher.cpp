#include "update/pagefetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace update {

PageFetcher::PageFetcher(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeout);
    m_total.setSingleShot(true);
    m_total.setInterval(totalTimeout);
    connect(&m_idle, &QTimer::timeout, this, &PageFetcher::timedOut);
    connect(&m_total, &QTimer::timeout, this, &PageFetcher::timedOut);
}

PageFetcher::~PageFetcher()
{
    abort();
}

void PageFetcher::get(const QUrl &url)
{
    abort();
    m_redirects = 0;
    m_total.start();
    startRequest(url);
}

void PageFetcher::setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds total)
{
    m_idle.setInterval(idle);
    m_total.setInterval(total);
}

void PageFetcher::timedOut()
{
    if (!m_reply)
        return;
    abort();
    Q_EMIT errorOccurred(timeoutCode);
}

bool PageFetcher::mayFollow(const QUrl &from, const QUrl &to)
{
    const bool sameHost = to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
    const bool noDowngrade = to.scheme() == from.scheme() || (from.scheme() == u"http" && to.scheme() == u"https");
    return sameHost && noDowngrade;
}

void PageFetcher::startRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Redirects are followed here, one by one, rather than by Qt, so that the
    // request to an address they may not lead to is never made.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_at = url;
    m_body.clear();
    m_reply = m_manager->get(request);
    // Bytes arriving, counted before anyone reads them, keep the request alive.
    m_idle.start();
    connect(m_reply, &QNetworkReply::downloadProgress, &m_idle, qOverload<>(&QTimer::start));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &PageFetcher::checkLength);
    connect(m_reply, &QNetworkReply::readyRead, this, &PageFetcher::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &PageFetcher::replyFinished);
}

void PageFetcher::checkLength()
{
    if (!m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBodySize) {
        abort();
        Q_EMIT errorOccurred(tooLargeCode);
    }
}

void PageFetcher::readBody()
{
    if (!m_reply)
        return;
    // A body sent without a length is counted as it comes.
    m_body += m_reply->read(maxBodySize + 1 - m_body.size());
    if (m_body.size() > maxBodySize) {
        abort();
        Q_EMIT errorOccurred(tooLargeCode);
    }
}

void PageFetcher::followRedirect(int status, const QUrl &target)
{
    const QUrl to = m_at.resolved(target);
    if (!mayFollow(m_at, to)) {
        m_total.stop();
        // Not followed: the redirect's own status is the answer, an error.
        Q_EMIT errorOccurred(status);
        return;
    }
    if (++m_redirects > maxRedirects) {
        m_total.stop();
        Q_EMIT errorOccurred(QNetworkReply::TooManyRedirectsError);
        return;
    }
    startRequest(to);
}

void PageFetcher::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    if (reply->isOpen())
        m_body += reply->read(maxBodySize + 1 - m_body.size());
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    disconnect(reply, nullptr, &m_idle, nullptr);
    m_idle.stop();
    reply->deleteLater();

    // Every path below ends in one signal or a new request and touches
    // nothing after it: a receiver may drop this fetcher from its slot.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (reply->error() == QNetworkReply::NoError && status >= 300 && status <= 399 && target.isValid()) {
        followRedirect(status, target.toUrl());
        return;
    }
    m_total.stop();
    if (reply->error() != QNetworkReply::NoError) {
        // An error page's status says more than Qt's code for it.
        Q_EMIT errorOccurred(status >= 400 ? status : int(reply->error()));
        return;
    }
    // Whatever is not a success (a redirect without a target, 1xx, 3xx) is
    // not the page asked for either.
    if (status != 0 && (status < 200 || status > 299)) {
        Q_EMIT errorOccurred(status);
        return;
    }
    if (m_body.size() > maxBodySize) {
        Q_EMIT errorOccurred(tooLargeCode);
        return;
    }
    Q_EMIT pageReceived(reply->url(), status, reply->rawHeaderPairs(), QString::fromUtf8(m_body));
}

void PageFetcher::abort()
{
    m_idle.stop();
    m_total.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Nothing of an abandoned request may be reported.
    disconnect(reply, nullptr, this, nullptr);
    disconnect(reply, nullptr, &m_idle, nullptr);
    reply->abort();
    reply->deleteLater();
}

} // namespace update
