// The update check end to end against a local HTTP server: the Update window
// fetches, reads and answers; boxes and the dialog go through a recorder.
#include "httpfixture.h"

#include "buildinfo.h"
#include "support/testmain.h"
#include "update/document.h"
#include "update/prompts.h"
#include "update/selftest.h"
#include "update/updatewindow.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

using update::UpgradeChoice;

namespace {

const QByteArray docPath = "/Updates/zingaroo.xml";

QByteArray document(const QByteArray &version, const QByteArray &free = "Yes",
                    const QByteArray &description = "Faster change.")
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<Update>\n  <CurrentVersion>" + version
                     + "</CurrentVersion>\n  <Description>" + description + "</Description>\n";
    if (!free.isNull())
        doc += "  <Free>" + free + "</Free>\n";
    return doc + "</Update>\n";
}

QByteArray ok(const QByteArray &body)
{
    return HttpFixture::response(200, body);
}

const QString current = QStringLiteral("message: You are using the current version. No update is available.");
const QString unreadable = QStringLiteral("beep\nmessage: ") + QString::fromLatin1(update::unreadableText);

QString offered(const char *version, bool free)
{
    return QStringLiteral("upgrade: Version ") + QString::fromLatin1(version)
           + QStringLiteral(" is now available. (You are using version 2.2.0.) ")
           + (free ? QStringLiteral("This is a free upgrade. Would you like to automatically download this update "
                                    "(using your web browser)?")
                   : QStringLiteral("This is a paid upgrade. Would you like to automatically download the trial "
                                    "version (using your web browser)?"));
}

QString failed(int code)
{
    return QStringLiteral("beep\nmessage: There was a communication error with the website. Please try again "
                          "later. (Code: %1)")
        .arg(code);
}

} // namespace

// Takes the addresses handed to the desktop instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url.toString()); }

public:
    QStringList opened;
};

class TestUpdateCheck : public QObject
{
    Q_OBJECT

    HttpFixture server;
    update::RecordingPrompts prompts;
    UrlCatcher browser;
    QString seen; // the Update window as the last prompt saw it

    QString log() const { return prompts.log.join(u'\n'); }

    // Watches the Update window while each prompt is "on screen".
    void watch(updateWindow *window)
    {
        prompts.whileShown = [this, window] {
            seen = window->StaticText1->text()
                   + (window->ProgressBar1->isVisible() ? QStringLiteral(" | bar") : QString());
        };
    }

    // Opens an Update window on url and waits (at most a few seconds) until
    // it has closed.
    bool runCheck(updateWindow &window)
    {
        watch(&window);
        window.open();
        return QTest::qWaitFor([&] { return !window.isVisible(); }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(server.port() != 0);
        update::setPrompts(&prompts);
        update::setDocumentUrl(server.url(QString::fromLatin1(docPath)));
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
        server.setRoute("/loop", HttpFixture::Mode::Whole, HttpFixture::redirect("/loop"));
        server.setRoute("/moved", HttpFixture::Mode::Whole, HttpFixture::redirect(docPath));
        server.setRoute("/elsewhere", HttpFixture::Mode::Whole,
                        HttpFixture::redirect("http://localhost:" + QByteArray::number(server.port()) + docPath));
    }
    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        update::setPrompts(nullptr);
    }
    void init()
    {
        prompts.log.clear();
        prompts.questions.clear();
        prompts.answers.clear();
        prompts.whileShown = nullptr;
        browser.opened.clear();
        seen.clear();
        server.requests.clear();
    }

    void windows()
    {
        showSelfTest();
        selfTest *st = selfTest::existing();
        QVERIFY(st && st->isVisible());
        QCOMPARE(st->windowTitle(), QStringLiteral("Self Test"));
        QCOMPARE(st->size(), QSize(217, 102));
        QCOMPARE(st->minimumSize(), st->maximumSize());
        QCOMPARE(st->StaticText1->text(), QStringLiteral("Version:"));
        QCOMPARE(st->StaticText1->geometry(), QRect(38, 19, 67, 20));
        QCOMPARE(st->StaticText2->text(), QString::fromUtf8(buildinfo::longVersion));
        QCOMPARE(st->StaticText2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The long version text is shown whole: the label widens to the right.
        const QRect version = st->StaticText2->geometry();
        QCOMPARE(version.topLeft(), QPoint(105, 19));
        QVERIFY(version.width() >= 70);
        QVERIFY(version.right() < st->width());
        QVERIFY(st->StaticText2->fontMetrics().horizontalAdvance(st->StaticText2->text()) <= version.width());
        QCOMPARE(st->PushButton1->text(), QStringLiteral("Check for Updates"));
        QCOMPARE(st->PushButton1->geometry(), QRect(28, 61, 157, 21));
        QVERIFY(st->PushButton1->isDefault());
        showSelfTest();
        QCOMPARE(selfTest::existing(), st); // a single window

        updateWindow w(server.url(QStringLiteral("/unused")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Update"));
        QCOMPARE(w.size(), QSize(300, 120));
        QVERIFY(w.minimumSize() != w.maximumSize());
        QCOMPARE(w.StaticText1->text(), QStringLiteral("Checking for updates..."));
        QCOMPARE(w.StaticText1->geometry(), QRect(20, 19, 266, 20));
        QCOMPARE(w.ProgressBar1->geometry(), QRect(20, 46, 260, 12));
        QCOMPARE(w.ProgressBar1->maximum(), 100);
        QCOMPARE(w.PushButton1->text(), QStringLiteral("Cancel"));
        QCOMPARE(w.PushButton1->geometry(), QRect(208, 80, 72, 20));
        QVERIFY(w.PushButton1->isDefault());
        QVERIFY(!w.automaticCheck);
        QVERIFY(w.hp);
        st->close();
        QVERIFY(!selfTest::existing()); // gone at once, before its deferred deletion
    }

    // What each answer of the website ends in.
    void outcomes_data()
    {
        QTest::addColumn<QString>("where");       // a path on the server, or a special address
        QTest::addColumn<QByteArray>("response"); // served at the document's path
        QTest::addColumn<QString>("expected");    // the prompts, in order
        QTest::addColumn<QString>("seenLast");    // the window as the last prompt saw it

        const QString path = QString::fromLatin1(docPath);
        const QString checking = QStringLiteral("Checking for updates...");
        const QString barShown = checking + QStringLiteral(" | bar");
        const QString isCurrent = QStringLiteral("This version is current.");
        QTest::newRow("2.2.0 is current") << path << ok(document("2.2.0")) << current << isCurrent;
        QTest::newRow("2.2 is current") << path << ok(document("2.2")) << current << isCurrent;
        QTest::newRow("2.2.0.9 is current") << path << ok(document("2.2.0.9")) << current << isCurrent;
        QTest::newRow("02.2.0 is current") << path << ok(document("02.2.0")) << current << isCurrent;
        QTest::newRow("pretty-printed 2.2.0 is current")
            << path << ok(document("\n    2.2.0\n  ")) << current << isCurrent;
        QTest::newRow("pretty-printed 2.3.0 is offered free")
            << path << ok(document("\n    2.3.0\n  ", "\n    yes\n  ")) << offered("2.3.0", true) << checking;
        QTest::newRow("2.1.9 is offered") << path << ok(document("2.1.9")) << offered("2.1.9", true) << checking;
        QTest::newRow("2.x.0 is offered") << path << ok(document("2.x.0")) << offered("2.x.0", true) << checking;
        QTest::newRow("free yes") << path << ok(document("2.3.0", "yes")) << offered("2.3.0", true) << checking;
        QTest::newRow("free No") << path << ok(document("2.3.0", "No")) << offered("2.3.0", false) << checking;
        QTest::newRow("no Free element") << path << ok(document("2.3.0", QByteArray())) << offered("2.3.0", false)
                                         << checking;
        QTest::newRow("empty body closes silently") << path << ok("") << ""
                                                    << "";
        QTest::newRow("no CurrentVersion")
            << path << ok("<html><body><h1>Welcome</h1></body></html>") << unreadable << checking;
        QTest::newRow("CurrentVersion never closed")
            << path << ok("<CurrentVersion>2.3.0<Free>Yes</Free>") << unreadable << checking;
        QTest::newRow("blank CurrentVersion") << path << ok(document("  ")) << unreadable << checking;
        QByteArray garbage(4096, '\0');
        QRandomGenerator random(42);
        for (char &c : garbage)
            c = char(random.bounded(256));
        QTest::newRow("binary garbage") << path << ok(garbage) << unreadable << checking;
        // An error page is never read as a document, even one that looks like it.
        QTest::newRow("404") << path << HttpFixture::response(404, document("2.3.0")) << failed(404) << barShown;
        QTest::newRow("500") << path << HttpFixture::response(500, "oops") << failed(500) << barShown;
        QTest::newRow("10 MB with its length")
            << path << ok(QByteArray(10 << 20, 'x')) << failed(update::PageFetcher::tooLargeCode) << barShown;
        QTest::newRow("10 MB without a length")
            << path << "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(10 << 20, 'x')
            << failed(update::PageFetcher::tooLargeCode) << barShown;
        QTest::newRow("just over the cap")
            << path << ok(document("2.3.0", "Yes", QByteArray(update::PageFetcher::maxBodySize, 'd')))
            << failed(update::PageFetcher::tooLargeCode) << barShown;
        QTest::newRow("reset mid-body") << "reset" << ok(document("2.3.0")) << failed(2) << barShown;
        QTest::newRow("same-host redirect followed") << "/moved" << ok(document("2.2.0")) << current << isCurrent;
        QTest::newRow("redirect loop") << "/loop" << QByteArray() << failed(QNetworkReply::TooManyRedirectsError)
                                       << barShown;
        QTest::newRow("redirect to another host") << "/elsewhere" << ok(document("2.2.0")) << failed(302) << barShown;
        QTest::newRow("connection refused") << "refused" << QByteArray() << failed(1) << barShown;
        QTest::newRow("https to a plain server") << "https" << ok(document("2.2.0")) << failed(2) << barShown;
    }
    void outcomes()
    {
        QFETCH(QString, where);
        QFETCH(QByteArray, response);
        QFETCH(QString, expected);
        QFETCH(QString, seenLast);

        server.setRoute(docPath, HttpFixture::Mode::Whole, response);
        QUrl url = server.url(QString::fromLatin1(docPath));
        if (where == u"reset") {
            server.setRoute("/reset", HttpFixture::Mode::ResetMidBody, response);
            url = server.url(QStringLiteral("/reset"));
        } else if (where == u"refused") {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            url = QUrl(
                QStringLiteral("http://127.0.0.1:%1%2").arg(closed.serverPort()).arg(QString::fromLatin1(docPath)));
        } else if (where == u"https") {
            url = server.url(QString::fromLatin1(docPath), QStringLiteral("https"));
        } else {
            url = server.url(where);
        }

        updateWindow window(url);
        QVERIFY(runCheck(window));
        QCOMPARE(log(), expected);
        QCOMPARE(seen, seenLast);
        // Redirects: followed on the same host only, and not forever.
        const qsizetype requests = where == u"/moved"                         ? 2
                                   : where == u"/loop"                        ? update::PageFetcher::maxRedirects + 1
                                   : where == u"refused" || where == u"https" ? 0
                                                                              : 1;
        QCOMPARE(server.requests.size(), requests);
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!window.isChecking());
    }

    // The upgrade dialog: its texts and what each button does.
    void upgradeDialog_data()
    {
        QTest::addColumn<UpgradeChoice>("answer");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("OK") << UpgradeChoice::Ok << QStringList{QString::fromUtf8(buildinfo::downloadUrl)} << false;
        QTest::newRow("Cancel") << UpgradeChoice::Cancel << QStringList() << false;
        QTest::newRow("Go to Website") << UpgradeChoice::GoToWebsite
                                       << QStringList{QString::fromUtf8(buildinfo::homeUrl)} << true;
    }
    void upgradeDialog()
    {
        QFETCH(UpgradeChoice, answer);
        QFETCH(QStringList, opened);
        QFETCH(bool, staysOpen);

        // A document that tries to choose the download address and to
        // smuggle a link into the dialog: neither has any effect.
        const QByteArray description = "See <a href=\"http://bad.example/\">here</a> &amp; more.";
        server.setRoute(docPath, HttpFixture::Mode::Whole,
                        ok(document("2.3.0", "Yes", description) + "<DownloadURL>http://bad.example/</DownloadURL>"));
        prompts.answers = {answer};
        updateWindow window(update::documentUrl());
        watch(&window);
        window.open();
        QTRY_COMPARE_WITH_TIMEOUT(prompts.questions.size(), 1, 5000);
        const update::UpgradeQuestion q = prompts.questions.first();
        QCOMPARE(q.title, QStringLiteral("New version available!"));
        QCOMPARE(QStringLiteral("upgrade: ") + q.message, offered("2.3.0", true));
        QCOMPARE(q.explanation, QString::fromLatin1(description));
        QCOMPARE(browser.opened, opened);
        QCOMPARE(window.isVisible(), staysOpen);
        if (staysOpen) {
            QCOMPARE(window.windowTitle(), QStringLiteral("Update"));
            QCOMPARE(window.StaticText1->text(), QStringLiteral("Checking for updates..."));
            QVERIFY(!window.ProgressBar1->isVisible());
            QTest::mouseClick(window.PushButton1, Qt::LeftButton);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(prompts.log.size(), 1);
    }

    void automaticCheckShowsNoBox()
    {
        server.setRoute(docPath, HttpFixture::Mode::Whole, ok(document("2.2.0")));
        updateWindow window(update::documentUrl());
        window.automaticCheck = true;
        QVERIFY(runCheck(window));
        QCOMPARE(log(), QString());
        QCOMPARE(window.StaticText1->text(), QStringLiteral("This version is current."));
        QVERIFY(!window.ProgressBar1->isVisible());
    }

    // Cancel while nothing, or next to nothing, has come: the window closes at
    // once, the connection is dropped, and a late answer shows nothing.
    void cancelWhileChecking_data()
    {
        QTest::addColumn<HttpFixture::Mode>("mode");
        QTest::addColumn<QString>("how");
        QTest::newRow("never answers, Cancel") << HttpFixture::Mode::Never << "button";
        QTest::newRow("never answers, Escape") << HttpFixture::Mode::Never << "escape";
        QTest::newRow("never answers, close box") << HttpFixture::Mode::Never << "close";
        QTest::newRow("trickles bytes, Cancel") << HttpFixture::Mode::Trickle << "button";
    }
    void cancelWhileChecking()
    {
        QFETCH(HttpFixture::Mode, mode);
        QFETCH(QString, how);
        server.setRoute(docPath, mode, ok(document("2.3.0")));
        server.trickled = 0;
        updateWindow window(update::documentUrl());
        window.open();
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 5000);
        if (mode == HttpFixture::Mode::Trickle)
            QTRY_VERIFY_WITH_TIMEOUT(server.trickled > 3, 5000);
        QVERIFY(window.isVisible());
        QVERIFY(window.isChecking());
        QCOMPARE(window.ProgressBar1->maximum(), 0); // animated

        if (how == u"button")
            QTest::mouseClick(window.PushButton1, Qt::LeftButton);
        else if (how == u"escape")
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.isChecking());

        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
        server.wakeUp();
        QTest::qWait(100);
        QCOMPARE(log(), QString());
    }

    // Check Now → Check for Updates, by the button or the keys that press it
    // as the default button: the Self Test window hides while the modal
    // Update window runs, and stays hidden until shown again.
    void checkFromSelfTest_data()
    {
        QTest::addColumn<int>("key"); // 0: a click on the button
        QTest::newRow("click") << 0;
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void checkFromSelfTest()
    {
        QFETCH(int, key);
        server.setRoute(docPath, HttpFixture::Mode::Whole, ok(document("2.2.0")));
        showSelfTest();
        selfTest *st = selfTest::existing();
        QVERIFY(st->isVisible());

        QStringList during;
        prompts.whileShown = [&] {
            auto *modal = qobject_cast<updateWindow *>(QApplication::activeModalWidget());
            during << QStringLiteral("modal Update window: %1, Self Test shown: %2")
                          .arg(modal && modal->isVisible())
                          .arg(st->isVisible());
        };
        // A safety net: the modal loop must end by itself, but should it not,
        // close it rather than hang the run.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        guard.start(10000);

        for (int round = 1; round <= 2; ++round) {
            // Returns once the Update window has closed.
            if (key) {
                QVERIFY(QTest::qWaitForWindowActive(st));
                QTest::keyClick(st, Qt::Key(key));
            } else {
                st->PushButton1->click();
            }
            QVERIFY(guard.isActive());
            QCOMPARE(log(), current);
            QCOMPARE(during, QStringList{QStringLiteral("modal Update window: 1, Self Test shown: 0")});
            QVERIFY(!st->isVisible());
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(server.requests.size(), round); // a new request every time
            QCOMPARE(server.requests.last(), "GET " + docPath + " HTTP/1.1");
            showSelfTest();
            QCOMPARE(selfTest::existing(), st);
            QVERIFY(st->isVisible());
            prompts.log.clear();
            during.clear();
        }
        st->close();
    }

    // A server that takes the request and then says nothing ends the check
    // by itself, with the communication error, and drops the connection.
    void silentServerEndsTheCheck()
    {
        server.setRoute(docPath, HttpFixture::Mode::Never, ok(document("2.2.0")));
        updateWindow window(update::documentUrl());
        window.hp->setTimeouts(std::chrono::milliseconds(300), std::chrono::seconds(60));
        QVERIFY(runCheck(window));
        QCOMPARE(log(), failed(update::PageFetcher::timeoutCode));
        QCOMPARE(seen, QStringLiteral("Checking for updates... | bar"));
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
        QVERIFY(!window.isChecking());
    }

    // The real message boxes, answered as a person would: keys, the close
    // box, a click on a button.
    void realBoxesAnswered_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("staysOpen");
        const QString question = QStringLiteral("New version available!");
        const QStringList download{QString::fromUtf8(buildinfo::downloadUrl)};
        const QStringList site{QString::fromUtf8(buildinfo::homeUrl)};
        QTest::newRow("upgrade, Escape") << QByteArray("2.3.0") << "Escape" << question << QStringList() << false;
        QTest::newRow("upgrade, close box") << QByteArray("2.3.0") << "close" << question << QStringList() << false;
        QTest::newRow("upgrade, Cancel") << QByteArray("2.3.0") << "Cancel" << question << QStringList() << false;
        QTest::newRow("upgrade, OK") << QByteArray("2.3.0") << "OK" << question << download << false;
        QTest::newRow("upgrade, Return") << QByteArray("2.3.0") << "Return" << question << download << false;
        QTest::newRow("upgrade, Go to Website") << QByteArray("2.3.0") << "Go to Website" << question << site << true;
        QTest::newRow("current, Return") << QByteArray("2.2.0") << "Return" << QApplication::applicationName()
                                         << QStringList() << false;
        QTest::newRow("current, close box")
            << QByteArray("2.2.0") << "close" << QApplication::applicationName() << QStringList() << false;
    }
    void realBoxesAnswered()
    {
        QFETCH(QByteArray, version);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QStringList, opened);
        QFETCH(bool, staysOpen);

        server.setRoute(docPath, HttpFixture::Mode::Whole, ok(document(version)));
        update::setPrompts(nullptr);
        QStringList answered; // the titles of the boxes answered
        QTimer person;
        connect(&person, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || answered.size() > 0)
                return;
            answered << box->windowTitle();
            if (answer == u"Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (answer == u"Return")
                QTest::keyClick(box, Qt::Key_Return);
            else if (answer == u"close")
                box->close();
            else
                for (QAbstractButton *b : box->buttons())
                    if (b->text().remove(u'&') == answer)
                        b->click();
        });
        person.start(10);
        updateWindow window(update::documentUrl());
        window.open();
        const bool ended = QTest::qWaitFor(
            [&] { return !answered.isEmpty() && (!window.isVisible() || !browser.opened.isEmpty()); }, 10000);
        person.stop();
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &window)
            modal->close(); // the box was not answered: do not leave it up
        update::setPrompts(&prompts);
        QVERIFY(ended);
        QCOMPARE(answered, QStringList{title});
        QCOMPARE(browser.opened, opened);
        QCOMPARE(window.isVisible(), staysOpen);
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &window);
    }

    // The real boxes are built with plain text only and the right buttons.
    void realBoxes()
    {
        const update::UpgradeQuestion q{QStringLiteral("New version available!"),
                                        QStringLiteral("Version <b>9</b> is now available."),
                                        QStringLiteral("<a href=\"http://bad.example/\">click</a>")};
        std::unique_ptr<QMessageBox> box(update::makeUpgradeBox(nullptr, q));
        QCOMPARE(box->windowTitle(), q.title);
        QCOMPARE(box->text(), q.message);
        QCOMPARE(box->informativeText(), q.explanation);
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->openExternalLinks());
        }
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        QVERIFY(box->button(QMessageBox::Cancel));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
        auto *site = box->findChild<QPushButton *>(QStringLiteral("GoToWebsite"));
        QVERIFY(site);
        QCOMPARE(site->text(), QStringLiteral("Go to Website"));
        QCOMPARE(box->buttons().size(), 3);

        std::unique_ptr<QMessageBox> message(update::makeMessageBox(nullptr, QStringLiteral("<i>x</i>")));
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->buttons().size(), 1);
    }
};

ZINGAROO_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
