// The real program for the session-end tests: starts like the game, plays
// what the options ask through the real controls, prints "ready" and waits
// for its end like the game does. The test sets HOME, XDG_CONFIG_HOME and the
// platform.
//
//   --move LEFT,TOP  move the counter window there
//   --sale           press "Yes" of the sale switch
//   --type PRICE     show Prices and type PRICE as the Burger's price, unfinished
//   --wait modal|speech|voice  print "ready" from inside a modal message box
//                    that refuses to close, a wait like the one for speech, or
//                    the real voice saying a Burger press ("not speaking" when
//                    the press returned at once, as it does without sound)
//   --slow-save MS   once ready, print "saving" when the save begins and hold
//                    it for MS milliseconds
#include "app/app.h"
#include "counter/gui.h"
#include "prices/prices.h"

#include <QAbstractButton>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void typeBurgerPrice(const QString &typed)
{
    showPrices();
    QTableWidget *list = Prices::existing()->ListBox1;
    const QPoint at = list->visualItemRect(list->item(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    if (auto *editor = list->viewport()->findChild<QLineEdit *>()) {
        editor->selectAll();
        QTest::keyClicks(editor, typed);
    }
}

// A wait for speech: timers and notifiers run, presses do not.
void waitLikeSpeech()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [] { say("ready"); });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Presses Burger and says "ready" while its clips are being played.
void waitInBurgerVoice(GUI *gui)
{
    bool pressing = true;
    QTimer::singleShot(150, gui, [&pressing] { say(pressing ? "ready" : "not speaking"); });
    QTest::mouseClick(gui->itemButtons[0], Qt::LeftButton);
    pressing = false;
}

// A box with two accepting buttons has no escape button, so it refuses to
// close; without a parent it also keeps the application's quit from going on.
void waitInModalBox()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zingaroo"), QStringLiteral("Waiting"));
    box.addButton(QStringLiteral("One"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Two"), QMessageBox::AcceptRole);
    QTimer::singleShot(0, &box, [] { say("ready"); });
    box.exec();
}

} // namespace

int main(int argc, char **argv)
{
    App app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption move(QStringLiteral("move"), QString(), QStringLiteral("left,top"));
    const QCommandLineOption sale(QStringLiteral("sale"));
    const QCommandLineOption type(QStringLiteral("type"), QString(), QStringLiteral("price"));
    const QCommandLineOption wait(QStringLiteral("wait"), QString(), QStringLiteral("how"));
    const QCommandLineOption slowSave(QStringLiteral("slow-save"), QString(), QStringLiteral("ms"));
    options.addOptions({move, sale, type, wait, slowSave});
    options.process(app);

    GUI *gui = app.lateStartUp();
    QTimer::singleShot(0, gui, [&] {
        if (!QTest::qWaitForWindowExposed(gui, 5000))
            say("not exposed");
        if (options.isSet(move)) {
            const QStringList xy = options.value(move).split(u',');
            const QPoint target(xy.value(0).toInt(), xy.value(1).toInt());
            gui->move(target);
            // A window system that places windows confirms the move; one that
            // cannot gets a moment to report whatever it reports.
            if (!QTest::qWaitFor([&] { return gui->pos() == target; }, 2000))
                QTest::qWait(200);
        }
        if (options.isSet(sale))
            QTest::mouseClick(gui->RadioButton1, Qt::LeftButton);
        if (options.isSet(type))
            typeBurgerPrice(options.value(type));
        if (options.isSet(slowSave)) {
            const int ms = options.value(slowSave).toInt();
            // The save takes up the Prices window's list, once the window is
            // built: the moment to hold it.
            Prices::instance();
            QObject::connect(Prices::notifier(), &PricesNotifier::pricesTakenUp, gui, [ms] {
                say("saving");
                QThread::msleep(ms);
            });
        }
        const QString how = options.value(wait);
        if (how == u"modal")
            waitInModalBox();
        else if (how == u"speech")
            waitLikeSpeech();
        else if (how == u"voice")
            waitInBurgerVoice(gui);
        else
            say("ready");
    });
    return App::leave(app.exec());
}
