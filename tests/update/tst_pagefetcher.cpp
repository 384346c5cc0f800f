// The update check's HTTP client on its own, against a local HTTP server and
// with no window: which redirects it follows, the body cap, and which
// answers are pages and which are errors.
#include "httpfixture.h"

#include "support/testmain.h"
#include "update/pagefetcher.h"

#include <QCoreApplication>
#include <QtTest>

using update::PageFetcher;

// Records each outcome of a fetcher as one line: "page <status> <bytes>" or
// "error <code>", with the last page's details.
class Outcomes : public QObject
{
    Q_OBJECT
public:
    explicit Outcomes(PageFetcher &fetcher)
    {
        connect(&fetcher, &PageFetcher::pageReceived, this,
                [this](const QUrl &at, int status, const QList<QNetworkReply::RawHeaderPair> &pageHeaders,
                       const QString &body) {
                    lines << QStringLiteral("page %1 %2").arg(status).arg(body.toUtf8().size());
                    url = at;
                    headers = pageHeaders;
                    content = body;
                });
        connect(&fetcher, &PageFetcher::errorOccurred, this,
                [this](int code) { lines << QStringLiteral("error %1").arg(code); });
    }

    QStringList lines;
    QUrl url;
    QList<QNetworkReply::RawHeaderPair> headers;
    QString content;
};

class TestPageFetcher : public QObject
{
    Q_OBJECT

    HttpFixture server;
    const QByteArray page = "<CurrentVersion>2.2.0</CurrentVersion><Description>Caf\xc3\xa9</Description>";

    // Fetches url and returns its one outcome, once a little time has shown
    // that no second one follows.
    QString fetchOnce(PageFetcher &fetcher, const QUrl &url)
    {
        Outcomes outcomes(fetcher);
        fetcher.get(url);
        if (!QTest::qWaitFor([&] { return !outcomes.lines.isEmpty(); }, 5000))
            return QStringLiteral("nothing");
        QTest::qWait(20);
        return outcomes.lines.join(u'\n');
    }

    static QByteArray unsized(const QByteArray &body) { return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(server.port() != 0);
        using Mode = HttpFixture::Mode;
        const QByteArray port = QByteArray::number(server.port());
        const qint64 cap = PageFetcher::maxBodySize;
        server.setRoute("/doc", Mode::Whole, HttpFixture::response(200, page));
        server.setRoute("/204", Mode::Whole, HttpFixture::response(204, {}));
        server.setRoute("/400", Mode::Whole, HttpFixture::response(400, "bad"));
        server.setRoute("/404", Mode::Whole, HttpFixture::response(404, page));
        server.setRoute("/500", Mode::Whole, HttpFixture::response(500, "oops"));
        server.setRoute("/300", Mode::Whole, HttpFixture::response(300, "choose"));
        server.setRoute("/cap", Mode::Whole, HttpFixture::response(200, QByteArray(cap, 'x')));
        server.setRoute("/cap+1", Mode::Whole, HttpFixture::response(200, QByteArray(cap + 1, 'x')));
        server.setRoute("/unsized-cap", Mode::Whole, unsized(QByteArray(cap, 'x')));
        server.setRoute("/unsized-cap+1", Mode::Whole, unsized(QByteArray(cap + 1, 'x')));
        // /hop<n> takes n + 1 redirects to reach the page.
        server.setRoute("/hop0", Mode::Whole, HttpFixture::redirect("/doc"));
        for (int n = 1; n <= PageFetcher::maxRedirects; ++n)
            server.setRoute("/hop" + QByteArray::number(n), Mode::Whole,
                            HttpFixture::redirect("/hop" + QByteArray::number(n - 1)));
        server.setRoute("/loop", Mode::Whole, HttpFixture::redirect("/loop"));
        server.setRoute("/relative", Mode::Whole, HttpFixture::redirect("doc"));
        server.setRoute("/other-host", Mode::Whole,
                        HttpFixture::response(307, {}, "Location: http://localhost:" + port + "/doc\r\n"));
        server.setRoute("/to-https", Mode::Whole, HttpFixture::redirect("https://127.0.0.1:" + port + "/doc"));
        server.setRoute("/to-file", Mode::Whole, HttpFixture::redirect("file:///etc/hostname"));
        server.setRoute("/never", Mode::Never, HttpFixture::response(200, page));
        server.setRoute("/trickle", Mode::Trickle, {});
        server.setRoute("/drip", Mode::Drip, HttpFixture::response(200, "<v>2.2.0</v>"));
        server.setRoute("/flood", Mode::Flood, {});
    }
    void init() { server.requests.clear(); }

    void fetch_data()
    {
        QTest::addColumn<QString>("path"); // on the server, or "refused"
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("requests"); // HTTP requests the server saw

        const QString capped = QStringLiteral("error %1").arg(PageFetcher::tooLargeCode);
        const QString tooMany = QStringLiteral("error %1").arg(QNetworkReply::TooManyRedirectsError);
        QTest::newRow("page") << "/doc" << QStringLiteral("page 200 %1").arg(page.size()) << 1;
        QTest::newRow("204 is a success") << "/204"
                                          << "page 204 0" << 1;
        // The status itself, not Qt's code for the kind of failure.
        QTest::newRow("400") << "/400"
                             << "error 400" << 1;
        QTest::newRow("404 with a body") << "/404"
                                         << "error 404" << 1;
        QTest::newRow("500") << "/500"
                             << "error 500" << 1;
        QTest::newRow("3xx without Location") << "/300"
                                              << "error 300" << 1;
        QTest::newRow("connection refused") << "refused"
                                            << "error 1" << 0;

        const QString whole = QStringLiteral("page 200 %1").arg(PageFetcher::maxBodySize);
        QTest::newRow("length at the cap") << "/cap" << whole << 1;
        QTest::newRow("length over the cap") << "/cap+1" << capped << 1;
        QTest::newRow("no length, at the cap") << "/unsized-cap" << whole << 1;
        QTest::newRow("no length, over the cap") << "/unsized-cap+1" << capped << 1;

        const QString found = QStringLiteral("page 200 %1").arg(page.size());
        QTest::newRow("one redirect") << "/hop0" << found << 2;
        QTest::newRow("relative Location") << "/relative" << found << 2;
        QTest::newRow("as many redirects as allowed")
            << QStringLiteral("/hop%1").arg(PageFetcher::maxRedirects - 1) << found << PageFetcher::maxRedirects + 1;
        QTest::newRow("one redirect too many")
            << QStringLiteral("/hop%1").arg(PageFetcher::maxRedirects) << tooMany << PageFetcher::maxRedirects + 1;
        QTest::newRow("redirect loop") << "/loop" << tooMany << PageFetcher::maxRedirects + 1;
        // A refused redirect answers with its own status; the target is never asked.
        QTest::newRow("to another host") << "/other-host"
                                         << "error 307" << 1;
        QTest::newRow("to a local file") << "/to-file"
                                         << "error 302" << 1;
        // Followed: the plain server then fails the TLS handshake.
        QTest::newRow("http to https") << "/to-https"
                                       << "error 2" << 1;
    }
    void fetch()
    {
        QFETCH(QString, path);
        QFETCH(QString, outcome);
        QFETCH(int, requests);

        QUrl url = server.url(path);
        QTcpServer closed;
        if (path == u"refused") {
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/doc").arg(closed.serverPort()));
            closed.close();
        }
        PageFetcher fetcher;
        QCOMPARE(fetchOnce(fetcher, url), outcome);
        QCOMPARE(server.requests.size(), qsizetype(requests));
        QVERIFY(!fetcher.isFetching());
    }

    // A body without a length is refused as soon as it passes the cap, not
    // once it has all been downloaded: the server gets to send little more
    // than what the system's buffers hold.
    void capStopsAStreamEarly()
    {
        PageFetcher fetcher;
        QCOMPARE(fetchOnce(fetcher, server.url(QStringLiteral("/flood"))),
                 QStringLiteral("error %1").arg(PageFetcher::tooLargeCode));
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
        QVERIFY2(server.flooded < server.floodBytes / 2, qPrintable(QString::number(server.flooded)));
    }

    // A server that falls silent ends the fetch with the time-out code; one
    // that sends slowly but steadily is waited for, within the overall bound.
    void timeouts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("totalMs");
        QTest::addColumn<QString>("outcome");
        const QString timedOut = QStringLiteral("error %1").arg(PageFetcher::timeoutCode);
        QTest::newRow("accepts, never answers") << "/never" << 300 << 60000 << timedOut;
        // A byte every 200 ms for 2.4 s, each one well within the bound.
        QTest::newRow("slow but steady") << "/drip" << 1000 << 60000 << "page 200 12";
        QTest::newRow("steady for ever") << "/trickle" << 1000 << 1500 << timedOut;
    }
    void timeouts()
    {
        QFETCH(QString, path);
        QFETCH(int, idleMs);
        QFETCH(int, totalMs);
        QFETCH(QString, outcome);
        server.trickled = 0;
        PageFetcher fetcher;
        fetcher.setTimeouts(std::chrono::milliseconds(idleMs), std::chrono::milliseconds(totalMs));
        Outcomes outcomes(fetcher);
        fetcher.get(server.url(path));
        QTRY_VERIFY_WITH_TIMEOUT(!outcomes.lines.isEmpty(), 20000);
        QTest::qWait(50);
        QCOMPARE(outcomes.lines.join(u'\n'), outcome);
        QVERIFY(!fetcher.isFetching());
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
        if (path == u"/trickle")
            QVERIFY(server.trickled > 10); // it was sending all along
    }

    // Without a word from the caller, a fetcher waits as long as the bounds
    // the program ships with: long enough for a slow line, never so long
    // that a player at the Update window waits more than half a minute on
    // a server that says nothing, two minutes in all. A timer left over
    // from a finished fetch reports nothing.
    void shippedBounds()
    {
        QVERIFY(PageFetcher::idleTimeout >= std::chrono::seconds(10));
        QVERIFY(PageFetcher::idleTimeout <= std::chrono::seconds(30));
        QVERIFY(PageFetcher::totalTimeout >= std::chrono::seconds(60));
        QVERIFY(PageFetcher::totalTimeout <= std::chrono::minutes(2));
        PageFetcher fetcher;
        fetcher.setTimeouts(std::chrono::milliseconds(200), std::chrono::milliseconds(300));
        Outcomes outcomes(fetcher);
        fetcher.get(server.url(QStringLiteral("/doc")));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.lines.size(), 1, 5000);
        QTest::qWait(600);
        QCOMPARE(outcomes.lines, QStringList{QStringLiteral("page 200 %1").arg(page.size())});
    }

    // What a page carries, after a redirect: where it finally came from, its
    // status and headers, and its body decoded as UTF-8.
    void pageDetails()
    {
        PageFetcher fetcher;
        Outcomes outcomes(fetcher);
        fetcher.get(server.url(QStringLiteral("/relative")));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.lines.size(), 1, 5000);
        QCOMPARE(outcomes.url, server.url(QStringLiteral("/doc")));
        QCOMPARE(outcomes.content, QString::fromUtf8(page));
        QVERIFY(outcomes.headers.contains(QNetworkReply::RawHeaderPair("Content-Type", "text/xml")));
    }

    // The redirect count starts again with each fetch.
    void fetchAgain()
    {
        PageFetcher fetcher;
        const QUrl longest = server.url(QStringLiteral("/hop%1").arg(PageFetcher::maxRedirects - 1));
        const QString found = QStringLiteral("page 200 %1").arg(page.size());
        QCOMPARE(fetchOnce(fetcher, longest), found);
        QCOMPARE(fetchOnce(fetcher, longest), found);
    }

    // An abandoned request reports nothing, even when its answer comes late,
    // and its connection is dropped; so is one replaced by a new fetch.
    void abortReportsNothing()
    {
        PageFetcher fetcher;
        Outcomes outcomes(fetcher);
        fetcher.get(server.url(QStringLiteral("/never")));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 5000);
        QVERIFY(fetcher.isFetching());
        fetcher.abort();
        QVERIFY(!fetcher.isFetching());
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);

        fetcher.get(server.url(QStringLiteral("/never")));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 5000);
        fetcher.get(server.url(QStringLiteral("/doc")));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.lines.size(), 1, 5000);
        server.wakeUp();
        QTest::qWait(100);
        QCOMPARE(outcomes.lines, QStringList{QStringLiteral("page 200 %1").arg(page.size())});
    }

    // The rule itself, for the schemes no local server can serve.
    void mayFollow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("follows");
        QTest::newRow("same host, other path") << "http://a.example/x"
                                               << "http://a.example/y" << true;
        QTest::newRow("same host, other port") << "http://a.example/x"
                                               << "http://a.example:8080/x" << true;
        QTest::newRow("host in capitals") << "http://a.example/x"
                                          << "http://A.EXAMPLE/x" << true;
        QTest::newRow("http up to https") << "http://a.example/x"
                                          << "https://a.example/x" << true;
        QTest::newRow("https stays https") << "https://a.example/x"
                                           << "https://a.example/y" << true;
        QTest::newRow("https down to http") << "https://a.example/x"
                                            << "http://a.example/x" << false;
        QTest::newRow("other host") << "http://a.example/x"
                                    << "http://b.example/x" << false;
        QTest::newRow("subdomain") << "http://a.example/x"
                                   << "http://evil.a.example/x" << false;
        QTest::newRow("other scheme") << "http://a.example/x"
                                      << "ftp://a.example/x" << false;
        QTest::newRow("local file") << "http://a.example/x"
                                    << "file:///etc/passwd" << false;
    }
    void mayFollow()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, follows);
        QCOMPARE(PageFetcher::mayFollow(QUrl(from), QUrl(to)), follows);
    }
};

ZINGAROO_TEST_MAIN_APP(TestPageFetcher, QCoreApplication)
#include "tst_pagefetcher.moc"
