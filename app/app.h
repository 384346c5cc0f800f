#pragma once
// The application object: owns the menu handlers and starts the counter window.
#include <QApplication>
#include <QPointer>

#include <memory>
#include <optional>

class GUI;
class OneGame;
class QAction;
class QWidget;

namespace history {
class History;
}
namespace shop {
struct ServedCustomer;
}

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The menu handlers of the application, found by menu item name.
    bool _SoundSoundOn_Action();
    bool _SoundSoundOff_Action();
    bool _AppleAbout_Action();
    bool _CheckforUpdateCheckNow_Action();
    bool _PricesShow_Action();
    bool _HelpShow_Action();
    bool _FilePrintHelp_Action();
    // The parent's Progress window (File menu, once customers have come).
    bool _FileProgress_Action();
    QWidget *progressWindow() const;

    // Accessors of the Sound items in the application's bar (the counter window's).
    QAction *SoundSoundOn() const;
    QAction *SoundSoundOff() const;

    // One game at a time for one player: when the game already runs with the
    // same preferences folder, asks it to come to the front and returns the
    // status to end this copy with (0; 1 when the running game does not
    // answer). Otherwise returns nothing: this copy is the game, and brings
    // its counter to the front whenever the game is started again.
    std::optional<int> joinRunningGame();

    // Creates the counter window, whose opening starts the game, and shows it.
    GUI *lateStartUp();

    GUI *gui() const;

    // What main returns once the event loop has ended with status. Call it
    // while the application object still exists: on Wayland it ends the
    // process right there (see app.cpp).
    static int leave(int status);

private:
    void registerHandlers();
    void bringCounterToFront();
    // The children's history, opened when first needed: its check of the
    // file costs milliseconds the first frame must not wait for.
    history::History &history();
    QString recordCustomer(const shop::ServedCustomer &customer);
    QPointer<GUI> m_gui;
    OneGame *m_oneGame = nullptr;
    std::unique_ptr<history::History> m_history;
    QPointer<QWidget> m_progress;
};
