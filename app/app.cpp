#include "app/app.h"

#include "app/onegame.h"
#include "app/sessionend.h"
#include "buildinfo.h"
#include "counter/controls.h"
#include "counter/customer.h"
#include "counter/gui.h"
#include "counter/playerchooser.h"
#include "help/aboutbox.h"
#include "help/help.h"
#include "history/history.h"
#include "prices/prices.h"
#include "progress/progresswindow.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "ui/keyplace.h"
#include "ui/menus.h"
#include "ui/onewindow.h"
#include "ui/ui.h"
#include "update/selftest.h"
#include "voice/player.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QLibrary>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zingaroo"));
    setApplicationVersion(QString::fromLatin1(buildinfo::shortVersion));
    // Lets desktops match the window to the installed launcher and icon.
    setDesktopFileName(QStringLiteral("com.example.zingaroo"));
    // The counter window's close ends the program; other windows never do.
    setQuitOnLastWindowClosed(false);
    ui::installFontSubstitutions();
    registerHandlers();
    // Quit goes through while the voice speaks; other presses wait for it.
    // On a keyboard that types no Latin letters Ctrl+Q is a key press of the
    // key in Q's place, which no shortcut took.
    voice::setPassingWhileSpeaking([](QObject *receiver, QEvent *event) {
        if (event->type() == QEvent::Shortcut)
            return menus::isQuitItem(receiver);
        return event->type() == QEvent::KeyPress
               && ui::keyByPlace(static_cast<QKeyEvent *>(event)) == QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
    });
    // Logging out or shutting down saves what the player changed.
    new SessionEnd(this);
}

int App::leave(int status)
{
    // Qt 6.4's Wayland client can deadlock while it tears down its connection
    // (the display waits for its event thread, which waits in
    // wl_display_read_events for ever), leaving a window-less program that
    // never exits. Everything was saved when the counter window closed, so
    // there the process ends without the teardown.
    if (!ui::canPlaceWindows()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

GUI *App::gui() const
{
    return m_gui;
}

App::~App()
{
    menus::clearAppHandlers();
    delete m_progress;
    delete m_gui;
}

void App::registerHandlers()
{
    const std::pair<const char *, bool (App::*)()> table[] = {
        {"SoundSoundOn", &App::_SoundSoundOn_Action},
        {"SoundSoundOff", &App::_SoundSoundOff_Action},
        {"AppleAbout", &App::_AppleAbout_Action},
        {"CheckforUpdateCheckNow", &App::_CheckforUpdateCheckNow_Action},
        {"PricesShow", &App::_PricesShow_Action},
        {"HelpShow", &App::_HelpShow_Action},
        {"FilePrintHelp", &App::_FilePrintHelp_Action},
        {"FileProgress", &App::_FileProgress_Action},
    };
    for (const auto &[name, handler] : table)
        menus::setAppHandler(QString::fromLatin1(name), [this, h = handler] { return (this->*h)(); });
}

std::optional<int> App::joinRunningGame()
{
    m_oneGame = new OneGame(prefModule::prefsFolder(), this);
    switch (m_oneGame->claim()) {
    case OneGame::Claim::Raised:
        return 0;
    case OneGame::Claim::NoAnswer:
        std::fputs("Zingaroo already runs with these preferences but does not answer; not starting a second "
                   "game.\n",
                   stderr);
        return 1;
    case OneGame::Claim::First:
        connect(m_oneGame, &OneGame::raiseRequested, this, &App::bringCounterToFront);
        // Let go once the event loop ends: the counter's close has saved by then.
        connect(this, &QCoreApplication::aboutToQuit, m_oneGame, &OneGame::release);
        break;
    case OneGame::Claim::Unguarded:
        break;
    }
    return std::nullopt;
}

void App::bringCounterToFront()
{
    if (!m_gui)
        return;
    if (m_gui->isMinimized())
        m_gui->setWindowState(m_gui->windowState() & ~Qt::WindowMinimized);
    m_gui->show();
    m_gui->raise();
    m_gui->activateWindow();
}

GUI *App::lateStartUp()
{
    m_gui = new GUI();
    // Every customer served or skipped goes into the child's history.
    m_gui->customers->setRecord([this](const shop::ServedCustomer &c) { return recordCustomer(c); });
    m_gui->Event_Open();
    m_gui->show();
    // Looking the icon up in the theme costs several milliseconds: do it
    // once the counter is on screen.
    counter::afterFirstFrame(m_gui, [] { setWindowIcon(QIcon::fromTheme(QStringLiteral("zingaroo"))); });
    return m_gui;
}

QAction *App::SoundSoundOn() const
{
    return m_gui ? m_gui->SoundSoundOn() : nullptr;
}

QAction *App::SoundSoundOff() const
{
    return m_gui ? m_gui->SoundSoundOff() : nullptr;
}

static void setChecked(QAction *action, bool on)
{
    if (action)
        action->setChecked(on);
}

bool App::_SoundSoundOn_Action()
{
    prefModule::MySound = true;
    setChecked(SoundSoundOn(), true);
    setChecked(SoundSoundOff(), false);
    prefModule::SoundFlag = QStringLiteral("SoundOn");
    return false;
}

bool App::_SoundSoundOff_Action()
{
    prefModule::MySound = false;
    setChecked(SoundSoundOff(), true);
    setChecked(SoundSoundOn(), false);
    prefModule::SoundFlag = QStringLiteral("SoundOff");
    return false;
}

bool App::_AppleAbout_Action()
{
    showAbout();
    return false;
}

bool App::_CheckforUpdateCheckNow_Action()
{
    showSelfTest();
    return false;
}

bool App::_PricesShow_Action()
{
    showPrices();
    return false;
}

bool App::_HelpShow_Action()
{
    showHelp();
    return false;
}

bool App::_FilePrintHelp_Action()
{
    return printHelpFromApp();
}

history::History &App::history()
{
    if (!m_history) {
        m_history = std::make_unique<history::History>();
        m_history->open();
    }
    return *m_history;
}

QString App::recordCustomer(const shop::ServedCustomer &customer)
{
    return history().record(customer) ? QString() : history().problem();
}

QWidget *App::progressWindow() const
{
    return m_progress;
}

bool App::_FileProgress_Action()
{
    if (!m_progress) {
        progress::ProgressSource source;
        source.players = [this] {
            std::vector<progress::PlayerEntry> players;
            if (m_gui)
                for (const prefModule::Player &p : m_gui->customers->players().list)
                    players.push_back({p.id, p.name, counter::playerColour(p.colour)});
            return players;
        };
        source.customers = [this](const QString &id) { return history().customers(id); };
        // Forgetting a child's customers is a grown-up's decision.
        source.clearHistory = [this](const QString &id) {
            return m_gui && m_gui->customers->parentAllows(true) && history().clear(id);
        };
        source.problem = [this] { return history().problem(); };
        // The window, with Qt's charts, comes from a module beside the
        // program, loaded now rather than at every start.
        using MakeWindow = QWidget *(*)(const progress::ProgressSource *);
        static const MakeWindow make = [] {
            QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/zingaroo-progress"));
            const auto found = reinterpret_cast<MakeWindow>(module.resolve("zingaroo_progress_window"));
            if (!found)
                std::fprintf(stderr, "zingaroo: the Progress window could not be loaded: %s\n",
                             qPrintable(module.errorString()));
            return found;
        }();
        if (!make) {
            QMessageBox::warning(m_gui, QStringLiteral("Progress"),
                                 QStringLiteral("The Progress window could not be loaded: the file "
                                                "zingaroo-progress.so is missing beside the program. "
                                                "Installing the game again brings it back."));
            return true;
        }
        m_progress = make(&source);
    }
    ui::showInFront(m_progress);
    return true;
}
