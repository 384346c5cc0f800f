// The end of a desktop session: the real program in a child process gets the
// signals that logging out, shutting down or a closed terminal send, on the
// offscreen platform, on X11 (a private Xvfb) and on Wayland (a private
// headless weston). In process: the session manager's request to save.
#include "app/app.h"
#include "app/sessionend.h"
#include "counter/gui.h"
#include "prices/prices.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <signal.h>

namespace {

const QString preparedPosition = QStringLiteral("#Window1Position 100,50"); // top 100, left 50
const QString movedPosition = QStringLiteral("#Window1Position 200,300");   // after --move 300,200

QStringList preparedFile()
{
    return {preparedPosition, QStringLiteral("#Item1 15"), QStringLiteral("#Item2 10"), QStringLiteral("#Item3 5"),
            QStringLiteral("#Item4 15"), QStringLiteral("#Item5 25"), QStringLiteral("#Item6 5"),
            QStringLiteral("#Item7 10"), QStringLiteral("#Item8 10"),
            // No sound: nothing in these runs waits for a sound server.
            QStringLiteral("#SoundFlag SoundOff"), QStringLiteral("#SaleFlag SaleOff")};
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lines.join(u'\n') + u'\n').toUtf8());
}

// The game in a child process, with its own home and the given platform.
class Child
{
public:
    Child(const QString &home, const QProcessEnvironment &platform, bool ignoreSigint = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // In the sanitizer build: libxkbcommon-x11 hands strndup a counted
        // string without a terminator, which the interceptor reads past.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":intercept_strndup=0"));
        for (const QString &key : platform.keys())
            env.insert(key, platform.value(key));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/sessionchild"));
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // The child starts with the dispositions a desktop session gives:
        // whatever the test runner ignores or blocks does not leak into it.
        m_process.setChildProcessModifier([ignoreSigint] {
            sigset_t set;
            sigemptyset(&set);
            for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
                ::signal(sig, SIG_DFL);
                sigaddset(&set, sig);
            }
            ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
            if (ignoreSigint)
                ::signal(SIGINT, SIG_IGN);
        });
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QStringList &arguments)
    {
        m_process.setArguments(arguments);
        m_process.start();
        return m_process.waitForStarted(5000) && waitForLine("ready");
    }

    // Waits until the child prints line; false if it ends or 20 s pass.
    bool waitForLine(const char *line)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            while (m_process.canReadLine()) {
                const QByteArray got = m_process.readLine().trimmed();
                m_output += got + '\n';
                if (got == line)
                    return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }

    void signal(int sig) { ::kill(pid_t(m_process.processId()), sig); }
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }
    QByteArray output() { return m_output + m_process.readAllStandardOutput() + m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Checks that a child ends by itself, soon and with status 0.
#define VERIFY_ENDS_WELL(child)                                                                                        \
    do {                                                                                                               \
        QVERIFY2((child).process().waitForFinished(5000), "the program did not end within 5 s");                       \
        QVERIFY2((child).process().exitStatus() == QProcess::NormalExit, (child).output().constData());                \
        QCOMPARE((child).process().exitCode(), 0);                                                                     \
    } while (false)

// A private display server (Xvfb or weston) for one test, stopped at the end.
class Server
{
public:
    ~Server()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // Xvfb chooses a free display itself and prints its number.
    bool startXvfb(QProcessEnvironment &platform)
    {
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < 10000 && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(100);
        const QByteArray number = m_process.readLine().trimmed();
        if (number.isEmpty())
            return false;
        platform.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        platform.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number));
        return true;
    }

    // weston with its headless backend, its socket in a private runtime folder.
    bool startWeston(QProcessEnvironment &platform)
    {
        if (!m_runtime.isValid())
            return false;
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString socket = QStringLiteral("wl-test-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                                   QStringLiteral("--socket=") + socket, QStringLiteral("--width=1280"),
                                                   QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0")});
        if (!m_process.waitForStarted(5000))
            return false;
        const QString path = m_runtime.filePath(socket);
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(path) || m_process.state() != QProcess::Running; }, 10000)
            || !QFileInfo::exists(path))
            return false;
        platform.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        platform.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        platform.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        return true;
    }

private:
    QProcess m_process;
    QTemporaryDir m_runtime;
};

QProcessEnvironment offscreen()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

    QString prefsPath() const { return m_home->filePath(QStringLiteral(".config/zingaroo2a.txt")); }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
    }

    void signalSavesLikeQuit_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("wait");
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<QString>("typed");

        QTest::newRow("SIGTERM") << int(SIGTERM) << QString() << true << QString();
        QTest::newRow("SIGHUP") << int(SIGHUP) << QString() << true << QString();
        QTest::newRow("SIGINT") << int(SIGINT) << QString() << true << QString();
        QTest::newRow("SIGTERM, no file yet") << int(SIGTERM) << QString() << false << QString();
        QTest::newRow("SIGTERM in a box that refuses to close")
            << int(SIGTERM) << QStringLiteral("modal") << true << QString();
        QTest::newRow("SIGHUP in a wait for speech") << int(SIGHUP) << QStringLiteral("speech") << true << QString();
        QTest::newRow("SIGTERM while the voice speaks") << int(SIGTERM) << QStringLiteral("voice") << true << QString();
        QTest::newRow("SIGTERM while a price is typed") << int(SIGTERM) << QString() << true << QStringLiteral("99");
    }

    // Moved, sale switched on (and maybe a price half typed), then the signal:
    // the file holds all of it and the program ends with status 0.
    void signalSavesLikeQuit()
    {
        QFETCH(int, sig);
        QFETCH(QString, wait);
        QFETCH(bool, prepared);
        QFETCH(QString, typed);
        const bool voice = wait == u"voice";
        if (voice && qEnvironmentVariableIsEmpty("ZINGAROO_TEST_SINK"))
            QSKIP("ZINGAROO_TEST_SINK is not set: no test sound server, the voice is not heard");
        QStringList before = preparedFile();
        if (voice)
            before[9] = QStringLiteral("#SoundFlag SoundOn");
        if (prepared)
            writeLines(prefsPath(), before);

        Child child(m_home->path(), offscreen());
        QStringList args = {QStringLiteral("--move"), QStringLiteral("300,200"), QStringLiteral("--sale")};
        if (!wait.isEmpty())
            args << QStringLiteral("--wait") << wait;
        if (!typed.isEmpty())
            args << QStringLiteral("--type") << typed;
        QVERIFY2(child.start(args), child.output().constData());
        QCOMPARE(readLines(prefsPath()), prepared ? before : QStringList());

        QElapsedTimer ending;
        ending.start();
        child.signal(sig);
        VERIFY_ENDS_WELL(child);
        // Promptly: a signal held back until the Burger's clips have been
        // said (about a second more) would show here.
        QVERIFY2(ending.elapsed() < 750, QByteArray::number(ending.elapsed()).constData());

        QStringList expected = before;
        expected[0] = movedPosition;
        expected[10] = QStringLiteral("#SaleFlag SaleOn");
        if (!prepared)
            expected[9] = QStringLiteral("#SoundFlag SoundOn");
        if (!typed.isEmpty())
            expected[1] = QStringLiteral("#Item1 ") + typed;
        QCOMPARE(readLines(prefsPath()), expected);
    }

    // More signals while the file is being saved neither end the process
    // halfway nor start a second save: the new file, whole, and status 0.
    void signalsDuringTheSave()
    {
        writeLines(prefsPath(), preparedFile());
        Child child(m_home->path(), offscreen());
        QVERIFY2(child.start({QStringLiteral("--move"), QStringLiteral("300,200"), QStringLiteral("--sale"),
                              QStringLiteral("--slow-save"), QStringLiteral("400")}),
                 child.output().constData());
        child.signal(SIGTERM);
        QVERIFY2(child.waitForLine("saving"), child.output().constData());
        child.signal(SIGTERM);
        child.signal(SIGHUP);
        child.signal(SIGTERM);
        VERIFY_ENDS_WELL(child);

        QStringList expected = preparedFile();
        expected[0] = movedPosition;
        expected[10] = QStringLiteral("#SaleFlag SaleOn");
        QCOMPARE(readLines(prefsPath()), expected);
        // No temporary file of the save is left behind.
        QCOMPARE(QDir(m_home->filePath(QStringLiteral(".config"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("zingaroo2a.txt")});
    }

    // A game started in the background of a shell has SIGINT ignored; it
    // stays so, and the session's SIGTERM still saves.
    void ignoredSigintStaysIgnored()
    {
        writeLines(prefsPath(), preparedFile());
        Child child(m_home->path(), offscreen(), true);
        QVERIFY2(child.start({QStringLiteral("--sale")}), child.output().constData());
        child.signal(SIGINT);
        QVERIFY(!child.process().waitForFinished(500));
        QCOMPARE(readLines(prefsPath()), preparedFile());
        child.signal(SIGTERM);
        VERIFY_ENDS_WELL(child);
        QCOMPARE(readLines(prefsPath()).value(10), QStringLiteral("#SaleFlag SaleOn"));
    }

    // The session manager asks to save: the file is written, with the price
    // being typed, and the game goes on.
    void commitDataSavesAndGoesOn()
    {
        prefModule::setPrefsFolder(m_home->path());
        auto cleanup = qScopeGuard([] {
            delete Prices::existing();
            delete GUI::instance();
            prefModule::setPrefsFolder(QString());
        });
        writeLines(prefModule::prefsFilePath(), preparedFile());
        auto *app = static_cast<App *>(qApp);
        auto *session = app->findChild<SessionEnd *>();
        QVERIFY(session);
        QVERIFY(session->catches(SIGTERM));
        QVERIFY(session->catches(SIGHUP));

        GUI *gui = app->lateStartUp();
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QTest::mouseClick(gui->RadioButton1, Qt::LeftButton);
        showPrices();
        QTableWidget *list = Prices::existing()->ListBox1;
        list->editItem(list->item(2, 0));
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7"));

        session->commitData();
        const QStringList saved = readLines(prefModule::prefsFilePath());
        QCOMPARE(saved.size(), 11);
        QCOMPARE(saved.value(3), QStringLiteral("#Item3 7"));
        QCOMPARE(saved.value(10), QStringLiteral("#SaleFlag SaleOn"));

        // Still running: the window is open and event loops are not told to end.
        QVERIFY(gui->isVisible());
        QEventLoop loop;
        QTimer::singleShot(10, &loop, [&] { loop.exit(7); });
        QCOMPARE(loop.exec(), 7);
    }

    void realWindowSystems_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("position");
        // On X11 the move is saved; a Wayland client cannot know where its
        // window is, so the place read from the file stays.
        QTest::newRow("xcb under Xvfb") << QStringLiteral("Xvfb") << QStringLiteral("libQt6XcbQpa") << movedPosition;
        QTest::newRow("wayland under weston")
            << QStringLiteral("weston") << QStringLiteral("libQt6WaylandClient") << preparedPosition;
    }

    void realWindowSystems()
    {
        QFETCH(QString, server);
        QFETCH(QString, library);
        QFETCH(QString, position);
        if (QStandardPaths::findExecutable(server).isEmpty())
            QSKIP(qPrintable(server + QStringLiteral(" is not installed")));
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
        if (server == u"weston" && !QFileInfo::exists(plugins + QStringLiteral("libqwayland-generic.so")))
            QSKIP("Qt's wayland platform (qt6-wayland) is not installed");

        Server display;
        QProcessEnvironment platform;
        QVERIFY2(server == u"weston" ? display.startWeston(platform) : display.startXvfb(platform),
                 qPrintable(server + QStringLiteral(" did not start")));

        writeLines(prefsPath(), preparedFile());
        Child child(m_home->path(), platform);
        QVERIFY2(child.start({QStringLiteral("--move"), QStringLiteral("300,200"), QStringLiteral("--sale")}),
                 child.output().constData());
        QFile maps(QStringLiteral("/proc/%1/maps").arg(child.pid()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY2(maps.readAll().contains(library.toLatin1()), "the program is not on the expected platform");

        child.signal(SIGTERM);
        VERIFY_ENDS_WELL(child);
        QStringList expected = preparedFile();
        expected[0] = position;
        expected[10] = QStringLiteral("#SaleFlag SaleOn");
        QCOMPARE(readLines(prefsPath()), expected);
    }
};

ZINGAROO_TEST_MAIN_APP(TestSessionEnd, App)
#include "tst_sessionend.moc"
