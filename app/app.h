#pragma once
// The application object: owns the menu handlers and starts the counter window.
#include <QApplication>
#include <QPointer>

#include <optional>

class GUI;
class OneGame;
class QAction;

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The seven menu handlers, found by menu item name.
    bool _SoundSoundOn_Action();
    bool _SoundSoundOff_Action();
    bool _AppleAbout_Action();
    bool _CheckforUpdateCheckNow_Action();
    bool _PricesShow_Action();
    bool _HelpShow_Action();
    bool _FilePrintHelp_Action();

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
    QPointer<GUI> m_gui;
    OneGame *m_oneGame = nullptr;
};
