/*
 * Drives the counter window through the fixture's helpers (press, pressAll, pay, text, checked and
 * others) and checks prices, quantities, amounts, the OK button and the clips the program says.
 * initTestCase routes every clip into the RecordingPlayer member and every http or https link into
 * the UrlCatcher, so nothing is played or opened for real; cleanupTestCase undoes both. Before
 * each test, init clears caught links and starts a fresh game, then forgets the clips said while
 * starting; cleanup closes it. Tests that need their own preferences close the game init opened
 * and start again with prefsWith text. Several tests also set prefModule values directly to reach
 * states that are slow to build by pressing.
 */
#include "counterfixture.h"
#include "support/testmain.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QMenuBar>
#include <QUrl>

using namespace fixture;
using namespace Qt::StringLiterals;

// Catches the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Links in the order the program asked for them; this object outlives the tests, so init
    // empties it each time.
    QList<QUrl> opened;
public Q_SLOTS:
    // Found by its name "open" through QDesktopServices::setUrlHandler, so it must stay a slot
    // that takes a const QUrl reference.
    void open(const QUrl &url) { opened << url; }
};

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without it.
class TestCounter : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;
    // Receives what the support button would open, so that supportButtonAndReturnKey can count the
    // links instead of launching a browser.
    UrlCatcher urls;

    // Returns a copy, so lists taken earlier keep their contents when rec.heard is cleared or
    // added to later.
    QStringList heard() const { return rec.heard; }
    // A whole preferences file with the Burger at the given price.
    static QByteArray prefsWith(const QByteArray &burger, const QByteArray &more = "#SoundFlag SoundOn\n")
    {
        // prefsWith("20") gives the Burger 20 and the other seven items the prices the window
        // shows by default, then the text in more. Passing more replaces the default sound line,
        // so the sound flag is saved only if the caller's text includes it.
        return "#Item1 " + burger + "\n#Item2 10\n#Item3 5\n#Item4 15\n#Item5 25\n#Item6 5\n#Item7 10\n#Item8 10\n"
               + more;
    }
    void start(const QByteArray &prefsFile = {})
    {
        // An empty byte array is passed when no preferences file is wanted, as in firstStart.
        startGame(prefsFile);
        // Clips said while the game starts are dropped, so every test's expected clips begin with
        // its own first press.
        rec.heard.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before the first game starts, so every clip from every test is recorded.
        voice::setPlayer(&rec);
        // Both schemes go to the same catcher; a link under either one lands in urls.opened.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Unset here so neither the player nor the handlers still point at members of this object
        // once it is destroyed.
        voice::setPlayer(nullptr);
    }
    void init()
    {
        // Links caught in an earlier test would otherwise shift the counts in
        // supportButtonAndReturnKey.
        urls.opened.clear();
        // Called without preferences, so each test begins from the default prices, sound on and
        // sale off.
        start();
    }
    // Tests that start their own game call closeGame first, so each game is closed exactly once
    // before the next one starts.
    void cleanup() { closeGame(); }

    void firstStart()
    {
        GUI *gui = GUI::instance();
        QCOMPARE(gui->windowTitle(), QStringLiteral("GUI"));
        // Size of the content area alone, below the menu bar; the control boxes in
        // controlsWhereTheLayoutPutsThem are measured inside it.
        QCOMPARE(gui->centralWidget()->size(), QSize(683, 590));
        QCOMPARE(gui->minimumSize(), gui->maximumSize()); // not resizable
        // Prices with no preferences file, in cents, in item order: the Burger is 15 and the Fries
        // 10.
        QCOMPARE(priceFields(), QStringLiteral("15 10 5 15 25 5 10 10"));
        QCOMPARE(quantityFields(), QStringLiteral("0 0 0 0 0 0 0 0"));
        QCOMPARE(text("EditField1"), QStringLiteral("$0.00"));
        QCOMPARE(text("AmtPaid"), QStringLiteral("$0.00"));
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
        QVERIFY(checked("RadioButton2"));
        QVERIFY(!checked("RadioButton1"));
        QVERIFY(!taxNoteShown());
        QVERIFY(!okEnabled());
        QVERIFY(prefModule::MySound); // sound is on at the first start …
        QVERIFY(gui->SoundSoundOn()->isChecked() && !gui->SoundSoundOff()->isChecked());
        QVERIFY(heard().isEmpty()); // … and still nothing is said
        // Sale prices are 80 percent of the regular ones: 15 × 0.8 = 12 for the Burger and 10 ×
        // 0.8 = 8 for item 8.
        QCOMPARE(prefModule::Item1Sale + u' ' + prefModule::Item8Sale, QStringLiteral("12 8"));
        // Default window position when no saved position is read.
        QCOMPARE(gui->pos(), QPoint(10, 70));
        // The Prices window exists from the start, out of sight.
        QVERIFY(Prices::existing() && !Prices::existing()->isVisible());
    }

    void savedSwitchesAreApplied_data()
    {
        QTest::addColumn<QByteArray>("switches");
        QTest::addColumn<bool>("saleOn");
        QTest::addColumn<bool>("soundOn");
        // The saved texts are read whole and without regard to case.
        QTest::newRow("capitals") << QByteArray("#SoundFlag SOUNDON\n#SaleFlag SALEON\n") << true << true;
        QTest::newRow("small letters") << QByteArray("#SoundFlag soundoff\n#SaleFlag saleon\n") << true << false;
        QTest::newRow("mixed") << QByteArray("#SoundFlag sOUNDoN\n#SaleFlag sALEoFF\n") << false << true;
        // With no accepted word, neither the sale nor the sound is switched on, though sound is on
        // at a first start.
        QTest::newRow("a blank between the words")
            << QByteArray("#SoundFlag Sound On\n#SaleFlag Sale On\n") << false << false;
        QTest::newRow("more than the word")
            << QByteArray("#SoundFlag SoundOnce\n#SaleFlag SaleOn!\n") << false << false;
    }
    void savedSwitchesAreApplied()
    {
        QFETCH(QByteArray, switches);
        QFETCH(bool, saleOn);
        QFETCH(bool, soundOn);
        // init already started a game; it is closed so one can be started with this row's
        // preferences.
        closeGame();
        // The saved position lists y first and x second, so "120,240" puts the window at x 240, y
        // 120.
        start(prefsWith("20", "#Window1Position 120,240\n" + switches));
        GUI *gui = GUI::instance();
        // Checks the y-first order of the saved position.
        QCOMPARE(gui->pos(), QPoint(240, 120));
        QCOMPARE(checked("RadioButton1"), saleOn);
        QCOMPARE(checked("RadioButton2"), !saleOn);
        QCOMPARE(priceFields(),
                 saleOn ? QStringLiteral("16 8 4 12 20 4 8 8") : QStringLiteral("20 10 5 15 25 5 10 10"));
        QCOMPARE(prefModule::MySound, soundOn);
        QCOMPARE(gui->SoundSoundOn()->isChecked(), soundOn);
        QCOMPARE(gui->SoundSoundOff()->isChecked(), !soundOn);
        // Applied, not rewritten.
        const QString saved = QString::fromLatin1(switches);
        // The flag keeps the text exactly as read, such as "SALEON" or "saleon", rather than a
        // rewritten standard spelling.
        QVERIFY(saved.contains(QStringLiteral("#SaleFlag ") + prefModule::SaleFlag + u'\n'));
        QVERIFY(saved.contains(QStringLiteral("#SoundFlag ") + prefModule::SoundFlag + u'\n'));
    }

    void controlsWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("box");
        // Boxes are in content-area coordinates: the top-left after mapping to the central widget,
        // plus the widget's own size.
        QTest::newRow("amount due") << "EditField1" << QRect(304, 84, 209, 53);
        QTest::newRow("Surprise price") << "EditField9" << QRect(211, 399, 47, 25);
        QTest::newRow("Toy quantity") << "EditField16" << QRect(84, 365, 23, 22);
        QTest::newRow("Shake") << "BevelButton4" << QRect(301, 377, 90, 39);
        QTest::newRow("Next Order") << "BevelButton11" << QRect(543, 309, 111, 39);
        QTest::newRow("sale group") << "GroupBox1" << QRect(532, 73, 122, 100);
        QTest::newRow("support") << "Kagi1" << QRect(533, 382, 120, 27);
        QTest::newRow("OK") << "OK" << QRect(322, 474, 60, 27);
        QTest::newRow("change") << "Change" << QRect(472, 466, 140, 42);
        QTest::newRow("$.01") << "RoundRectangle15" << QRect(342, 525, 45, 45);
    }
    void controlsWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, box);
        // control returns null when no widget has the name, so the check stops the row before it
        // is dereferenced.
        QWidget *w = control(name);
        QVERIFY(w);
        // Mapping to the content widget leaves the menu bar and window frame out of the measured
        // position.
        const QPoint topLeft = w->mapTo(GUI::instance()->centralWidget(), QPoint(0, 0));
        QCOMPARE(QRect(topLeft, w->size()), box);
    }

    void pressesReachTheCanvasNotTheRectangle()
    {
        QWidget *content = GUI::instance()->centralWidget();
        // Canvases 1 to 15 are checked; childAt returns the topmost child, so each canvas must sit
        // above the rectangle drawn under it.
        for (int n = 1; n <= 15; ++n) {
            QWidget *canvas = control(QStringLiteral("Canvas%1").arg(n));
            QVERIFY(canvas);
            const QRect box(canvas->mapTo(content, QPoint(0, 0)), canvas->size());
            // All four corners and the centre, so a canvas that is only partly covered still
            // fails.
            for (QPoint p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center()})
                QCOMPARE(content->childAt(p), canvas);
        }
        // Item buttons, Total and Next Order never take the focus.
        for (const char *name : {"BevelButton1", "BevelButton8", "BevelButton9", "BevelButton11"}) {
            QWidget *button = control(name);
            QVERIFY(button);
            // These buttons never take the focus, so pressing them leaves it wherever it was.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }

    void burgerBurgerFries()
    {
        // Two Burgers at 15 and one Fries at 10 give a subtotal of 40 cents.
        pressAll({"BevelButton1", "BevelButton1", "BevelButton2"});
        QCOMPARE(quantityFields(), QStringLiteral("2 1 0 0 0 0 0 0"));
        QCOMPARE(text("EditField1"), QStringLiteral("$0.40"));
        QCOMPARE(prefModule::subtotal, 40);
        // Each Burger press says SndOK then SndFries, and the Fries press says SndAnythingElse.
        QCOMPARE(heard(), QStringList({u"SndOK"_s, u"SndFries"_s, u"SndOK"_s, u"SndFries"_s, u"SndAnythingElse"_s}));
    }

    void itemClips_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("clips");
        QTest::newRow("Soda") << "BevelButton3" << QStringList{u"SndIsThatAll"_s};
        QTest::newRow("Shake") << "BevelButton4" << QStringList{u"SndEverything"_s};
        QTest::newRow("Split") << "BevelButton5" << QStringList{u"SndWhatElse"_s};
        QTest::newRow("Cookie") << "BevelButton6" << QStringList{u"SndOK"_s};
        // Toy and Surprise say nothing even with sound on.
        QTest::newRow("Toy") << "BevelButton7" << QStringList{};
        QTest::newRow("Surprise") << "BevelButton8" << QStringList{};
    }
    void itemClips()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, clips);
        press(button);
        QCOMPARE(heard(), clips);
        // Sound is switched off through the flag alone; a second press must add no clip.
        prefModule::MySound = false;
        press(button);
        QCOMPARE(heard(), clips); // nothing more with sound off
    }

    void total_data()
    {
        QTest::addColumn<int>("subtotal");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QStringList>("clips");
        // Each row expects the amount due to be the subtotal plus 5 percent, raised to the next
        // cent when a fraction is left: 45 × 1.05 = 47.25 is shown as $0.48, and 1 × 1.05 = 1.05
        // as $0.02. The clips speak the amount due, and a zero total says nothing.
        QTest::newRow("40") << 40 << "$0.42" << QStringList{u"SndForty"_s, u"SndTwo"_s, u"SndCents"_s, u"SndPlease"_s};
        QTest::newRow("45") << 45 << "$0.48"
                            << QStringList{u"SndForty"_s, u"SndEight"_s, u"SndCents"_s, u"SndPlease"_s};
        QTest::newRow("100") << 100 << "$1.05"
                             << QStringList{u"SndOne"_s, u"SndDollars"_s, u"SndFive"_s, u"SndCents"_s, u"SndPlease"_s};
        QTest::newRow("199") << 199 << "$2.09"
                             << QStringList{u"SndTwo"_s, u"SndDollars"_s, u"SndNine"_s, u"SndCents"_s, u"SndPlease"_s};
        QTest::newRow("1") << 1 << "$0.02" << QStringList{u"SndTwo"_s, u"SndCents"_s, u"SndPlease"_s};
        QTest::newRow("0") << 0 << "$0.00" << QStringList{};
    }
    void total()
    {
        QFETCH(int, subtotal);
        QFETCH(QString, due);
        QFETCH(QStringList, clips);
        // Set directly, so no item is ordered and the quantity fields stay at 0.
        prefModule::subtotal = subtotal;
        press("BevelButton9");
        QCOMPARE(text("EditField1"), due);
        QVERIFY(taxNoteShown());
        QCOMPARE(heard(), clips);
        // No money has been paid, so only a total of $0.00 is covered.
        QCOMPARE(okEnabled(), subtotal == 0); // nothing paid yet covers only $0.00
        // Total leaves the subtotal as it was; pressing it again adds no second tax, as the next
        // check shows.
        QCOMPARE(prefModule::subtotal, subtotal);
        press("BevelButton9"); // twice gives the same total
        QCOMPARE(text("EditField1"), due);
    }

    void totalThenBurger()
    {
        // A Burger and Fries make 25, which with tax is 26.25, shown as $0.27; $1 paid leaves
        // $0.73 change.
        pressAll({"BevelButton1", "BevelButton2", "BevelButton9"});
        pay({"$1"});
        press("OK");
        QCOMPARE(text("Change"), QStringLiteral("$0.73"));
        // An item after Total goes back to showing the subtotal without tax, and clears the
        // change.
        press("BevelButton1");
        QCOMPARE(text("EditField1"), QStringLiteral("$0.40"));
        QVERIFY(!taxNoteShown());
        QVERIFY(!okEnabled());
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
        QCOMPARE(text("AmtPaid"), QStringLiteral("$1.00")); // the money stays counted
    }

    void saleSwitch()
    {
        // Three Burgers make 45; with tax that is 47.25, shown as $0.48, and $1 leaves $0.52
        // change.
        pressAll({"BevelButton1", "BevelButton1", "BevelButton1", "BevelButton9"});
        pay({"$1"});
        press("OK");
        rec.heard.clear();
        // With the sale on, the subtotal is worked out again from the quantities at sale prices: 3
        // × 12 = 36, shown without tax.
        press("RadioButton1");
        QCOMPARE(text("EditField1"), QStringLiteral("$0.36"));
        QCOMPARE(priceFields(), QStringLiteral("12 8 4 12 20 4 8 8"));
        QCOMPARE(prefModule::SaleFlag, QStringLiteral("SaleOn"));
        QVERIFY(!taxNoteShown());
        press("RadioButton2");
        QCOMPARE(text("EditField1"), QStringLiteral("$0.45"));
        QCOMPARE(priceFields(), QStringLiteral("15 10 5 15 25 5 10 10"));
        QCOMPARE(prefModule::SaleFlag, QStringLiteral("SaleOff"));
        // Switching the sale on and off says nothing and leaves the change and OK as they were.
        QVERIFY(heard().isEmpty());
        QVERIFY(okEnabled());
        QCOMPARE(text("Change"), QStringLiteral("$0.52"));
        QCOMPARE(quantityFields(), QStringLiteral("3 0 0 0 0 0 0 0"));
    }

    void quantityReduction()
    {
        // On a quantity of 0: nothing changes but the display of the subtotal.
        QVERIFY(pressAll({"BevelButton1", "BevelButton1", "BevelButton9"}));
        // Two Burgers make 30; with tax that is 31.5, shown as $0.32, so $1 leaves $0.68.
        QVERIFY(pay({"$1"}));
        QVERIFY(press("OK"));
        QCOMPARE(text("Change"), QStringLiteral("$0.68"));
        // Canvas7 takes item 7 off, but its quantity is 0, so only the subtotal display changes.
        QVERIFY(press("Canvas7", {0, 0}));
        QCOMPARE(quantityFields(), QStringLiteral("2 0 0 0 0 0 0 0"));
        QCOMPARE(text("EditField1"), QStringLiteral("$0.30")); // the tax is off the display
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
        QVERIFY(!taxNoteShown());
        QVERIFY(okEnabled()); // left as it was
        rec.heard.clear();
        // Offsets from 0 to 20 both count as inside the square.
        press("Canvas1", {20, 20});
        QCOMPARE(quantityFields(), QStringLiteral("1 0 0 0 0 0 0 0"));
        QCOMPARE(text("EditField1"), QStringLiteral("$0.15"));
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
        // Taking an item off is silent.
        QVERIFY(heard().isEmpty());
        // A press reported outside the 20 × 20 square does nothing, nor does
        // one on a canvas that does not exist.
        GUI *gui = GUI::instance();
        // Called directly with a canvas number and an x and y inside it; false means the press was
        // ignored. The valid canvas numbers run from 1 to 15.
        QCOMPARE(gui->Canvas_MouseDown(1, 21, 5), false);
        QCOMPARE(gui->Canvas_MouseDown(0, 5, 5), false);
        QCOMPARE(gui->Canvas_MouseDown(16, 5, 5), false);
        QCOMPARE(quantityFields(), QStringLiteral("1 0 0 0 0 0 0 0"));
        QCOMPARE(text("AmtPaid"), QStringLiteral("$1.00"));
    }

    void reductionNeverBelowZero()
    {
        press("BevelButton1");
        // The Burger's price is raised in the Prices window after it was ordered.
        Prices *prices = Prices::instance();
        // Writes the Burger's price cell; the window takes it up only when ListBox1_Change runs.
        prices->setCellText(0, 0, QStringLiteral("25"));
        prices->ListBox1_Change();
        QCOMPARE(text("EditField2"), QStringLiteral("25"));
        QCOMPARE(text("EditField1"), QStringLiteral("$0.15")); // the order keeps its subtotal
        // 15 − 25 would be −10; the subtotal stops at 0 instead.
        press("Canvas1");
        QCOMPARE(prefModule::subtotal, 0);
        QCOMPARE(text("EditField1"), QStringLiteral("$0.00"));
        press("BevelButton1"); // the next press uses the new price
        QCOMPARE(text("EditField1"), QStringLiteral("$0.25"));
    }

    void payment_data()
    {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<QStringList>("paid");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("clips");
        // Only the Burger is pressed and Total is not, so the amount due is the Burger's price
        // with no tax: $5.00 − $4.71 = $0.29.
        QTest::newRow("$4.71 with $5") << prefsWith("471") << QStringList{u"$5"_s} << "$0.29"
                                       << QStringList{u"YourChangeIs"_s, u"SndTwenty"_s, u"SndNine"_s, u"SndCents"_s};
        // $1 + $1 + $.01 pays $2.01 exactly, so no amount is spoken, only the thanks.
        QTest::newRow("exact $2.01") << prefsWith("201") << QStringList{u"$1"_s, u"$1"_s, u"$.01"_s} << "$0.00"
                                     << QStringList{u"PerfectThankYouVeryMuch"_s};
        QTest::newRow("exact $0.91") << prefsWith("91")
                                     << QStringList{u"$.50"_s, u"$.25"_s, u"$.10"_s, u"$.05"_s, u"$.01"_s} << "$0.00"
                                     << QStringList{u"PerfectThankYouVeryMuch"_s};
        // Three $5 and three $1 make $18; $18 − $3 = $15, spoken in dollars only.
        QTest::newRow("$3.00 with $18") << prefsWith("300")
                                        << QStringList{u"$5"_s, u"$5"_s, u"$5"_s, u"$1"_s, u"$1"_s, u"$1"_s} << "$15.00"
                                        << QStringList{u"YourChangeIs"_s, u"SndFifteen"_s, u"SndDollars"_s};
    }
    void payment()
    {
        QFETCH(QByteArray, prefs);
        QFETCH(QStringList, paid);
        QFETCH(QString, change);
        QFETCH(QStringList, clips);
        closeGame();
        start(prefs);
        press("BevelButton1");
        rec.heard.clear();
        pay(paid);
        QVERIFY(heard().isEmpty()); // counting money is silent
        QVERIFY(okEnabled());
        press("OK");
        QCOMPARE(text("Change"), change);
        QCOMPARE(heard(), clips);
        // Set once the change has been given.
        QVERIFY(prefModule::PleaseFlag);
        QVERIFY(okEnabled()); // OK stays usable and says it again
        rec.heard.clear();
        press("OK");
        QCOMPARE(heard(), clips);

        // Sound off: the same change, silently.
        rec.heard.clear();
        prefModule::MySound = false;
        // The change display is cleared so the next check shows OK writing it again.
        GUI::instance()->Change->setText(QStringLiteral("$0.00"));
        press("OK");
        QCOMPARE(text("Change"), change);
        QVERIFY(heard().isEmpty());
        QVERIFY(prefModule::PleaseFlag);
    }

    void okEnablesOnceCoveredAndNeverDisablesOnMoney()
    {
        // Nothing is due, so a single cent already covers the $0.00 total.
        pay({"$.01"}); // nothing due yet: the first coin covers $0.00
        QVERIFY(okEnabled());
        // Ordering an item turns OK off.
        press("BevelButton1");
        QVERIFY(!okEnabled());
        pay({"$.01", "$.10", "$.01"});
        QVERIFY(!okEnabled()); // $0.13 < $0.15: still off
        pay({"$.01"});
        QVERIFY(!okEnabled());
        pay({"$.01"});
        QVERIFY(okEnabled());  // $0.15 paid
        // 15 × 1.05 = 15.75, shown as $0.16, which is more than the $0.15 paid.
        press("BevelButton9"); // $0.16 due now, $0.15 paid
        QVERIFY(!okEnabled());

        // OK left on while the amount due rose above the amount paid (the
        // sale switched off): a coin that still leaves it short keeps it on.
        press("BevelButton11");
        press("RadioButton1");
        press("BevelButton1");
        // The sale Burger costs 12 and 10 + 1 + 1 cents covers it, so OK comes on.
        QVERIFY(pay({"$.10", "$.01", "$.01"})); // $0.12 covers the sale price
        QVERIFY(okEnabled());
        press("RadioButton2"); // $0.15 due
        QVERIFY(okEnabled());
        QVERIFY(pay({"$.01"}));
        QVERIFY(okEnabled());
        press("OK");
        // $0.13 paid against $0.15 due gives a change of −$0.02.
        QCOMPARE(text("Change"), QStringLiteral("-$0.02"));
    }

    void okAsItWas_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("paid");
        QTest::newRow("-1, OK on") << "Canvas1" << true;
        QTest::newRow("-1, OK off") << "Canvas1" << false;
        // Canvas8 takes off item 8, which was never ordered.
        QTest::newRow("-1 on nothing, OK off") << "Canvas8" << false;
        QTest::newRow("Next Order, OK on") << "BevelButton11" << true;
        QTest::newRow("Next Order, OK off") << "BevelButton11" << false;
    }
    void okAsItWas()
    {
        // Taking an item off and Next Order leave OK as they find it, even
        // when what is then shown would be covered ($0.00 due, $0.00 paid)
        // or no longer be.
        QFETCH(QString, control);
        QFETCH(bool, paid);
        // One Burger at 15 and Total make $0.16 due; only the $1 row covers it.
        QVERIFY(pressAll({"BevelButton1", "BevelButton9"}));
        if (paid)
            QVERIFY(pay({"$1"}));
        QCOMPARE(okEnabled(), paid);
        // Pressed twice so that a second press on an already reduced or cleared order also leaves
        // OK alone.
        QVERIFY(press(control));
        QCOMPARE(okEnabled(), paid);
        QVERIFY(press(control));
        QCOMPARE(okEnabled(), paid);
    }

    void fractionalPriceLosesItsFraction_data()
    {
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<QString>("afterOne");
        QTest::addColumn<QString>("afterTwo");
        QTest::addColumn<QString>("afterTakingOneOff");
        // 15.7 gives 15; 15 + 15.7 = 30.7 gives 30; 30 − 15.7 = 14.3 gives 14. For 9.5: 9, then
        // 18.5 gives 18, then 8.5 gives 8.
        QTest::newRow("15.7") << QByteArray("15.7") << "$0.15"
                              << "$0.30"
                              << "$0.14";
        QTest::newRow("9.5") << QByteArray("9.5") << "$0.09"
                             << "$0.18"
                             << "$0.08";
    }
    void fractionalPriceLosesItsFraction()
    {
        // Each press adds the price to the subtotal and drops the fraction of
        // the sum: never rounded to the nearest cent.
        QFETCH(QByteArray, price);
        QFETCH(QString, afterOne);
        QFETCH(QString, afterTwo);
        QFETCH(QString, afterTakingOneOff);
        closeGame();
        start(prefsWith(price));
        // The price field shows the saved text, fraction included.
        QCOMPARE(text("EditField2"), QString::fromLatin1(price));
        QVERIFY(press("BevelButton1"));
        QCOMPARE(text("EditField1"), afterOne);
        QVERIFY(press("BevelButton1"));
        QCOMPARE(text("EditField1"), afterTwo);
        QVERIFY(press("Canvas1"));
        QCOMPARE(text("EditField1"), afterTakingOneOff);
    }

    void hundredPenniesAreOneDollar()
    {
        // The Fries at 10 cents are ordered first, so $1 leaves $0.90 change.
        press("BevelButton2");
        for (int i = 0; i < 100; ++i)
            GUI::instance()->Canvas_MouseDown(15, 5, 5);
        QCOMPARE(text("AmtPaid"), QStringLiteral("$1.00"));
        // Money is counted in cents.
        QCOMPARE(prefModule::Money, 100);
        press("OK");
        const QString byPennies = text("Change");
        // This list still starts with the Fries clip, since heard was not cleared before the
        // pennies; the check below compares only its tail.
        const QStringList saidForPennies = heard();
        press("BevelButton11");
        press("BevelButton2");
        rec.heard.clear();
        pay({"$1"});
        press("OK");
        QCOMPARE(text("Change"), byPennies);
        QCOMPARE(byPennies, QStringLiteral("$0.90"));
        // The last clips said for the pennies must equal everything said for the $1 bill.
        QCOMPARE(saidForPennies.mid(saidForPennies.size() - heard().size()), heard());
    }

    void moneyCountSaturates()
    {
        // 47 cents below the largest 32-bit int, so adding $5 (500 cents) would go past it.
        prefModule::Money = 2147483600;
        pay({"$5"});
        // The count stops at the largest int instead of wrapping to a negative number.
        QCOMPARE(prefModule::Money, 2147483647);
        QCOMPARE(text("AmtPaid"), QStringLiteral("$21474836.47"));
        press("OK");
        // Nothing is ordered, so all the money paid comes back as change.
        QCOMPARE(text("Change"), QStringLiteral("$21474836.47"));
    }

    void negativeChangeAfterTheSaleIsSwitchedOff()
    {
        press("RadioButton1");
        // With the sale on, three Burgers make 36; with tax that is 37.8, shown as $0.38.
        pressAll({"BevelButton1", "BevelButton1", "BevelButton1", "BevelButton9"});
        QCOMPARE(text("EditField1"), QStringLiteral("$0.38"));
        // 25 + 10 + 1 + 1 + 1 cents pays the $0.38 exactly.
        pay({"$.25", "$.10", "$.01", "$.01", "$.01"});
        QVERIFY(okEnabled());
        press("RadioButton2");
        // Switching the sale off shows the regular subtotal, 3 × 15 = 45, without tax.
        QCOMPARE(text("EditField1"), QStringLiteral("$0.45"));
        QVERIFY(okEnabled());
        rec.heard.clear();
        press("OK");
        // $0.38 paid against $0.45 gives −$0.07, and a negative change is not spoken.
        QCOMPARE(text("Change"), QStringLiteral("-$0.07"));
        QVERIFY(heard().isEmpty());
        QVERIFY(prefModule::PleaseFlag);
    }

    void nextOrder()
    {
        // Burger 15 and Split 25 make 40; with tax that is $0.42, paid with $1.
        pressAll({"BevelButton1", "BevelButton5", "BevelButton9"});
        pay({"$1"});
        press("OK");
        rec.heard.clear();
        press("BevelButton11");
        for (const char *field : {"EditField1", "AmtPaid", "Change"})
            QCOMPARE(text(field), QStringLiteral("$0.00"));
        QCOMPARE(quantityFields(), QStringLiteral("0 0 0 0 0 0 0 0"));
        QCOMPARE(prefModule::Money, 0);
        QCOMPARE(prefModule::Dollars, 0.0);
        QCOMPARE(GUI::instance()->total, 0);
        QVERIFY(!taxNoteShown());
        QVERIFY(okEnabled()); // as it was
        // Next Order says only SndOrder.
        QCOMPARE(heard(), QStringList{u"SndOrder"_s});
    }

    void aMissingControlFailsOneTestCleanly()
    {
        // As if a control had been renamed: each helper records the failure
        // (expected here) and returns, and nothing is dereferenced.
        QWidget *ok = control("OK");
        QVERIFY(ok);
        // With the name changed, each lookup of "OK" finds nothing.
        ok->setObjectName(QStringLiteral("Renamed"));
        // Each expected failure is the check inside the helper that reports the missing control;
        // Continue lets the test go on.
        QEXPECT_FAIL("", "OK is missing", Continue);
        const bool pressed = press("OK");
        QVERIFY(!pressed);
        QEXPECT_FAIL("", "OK is missing", Continue);
        const bool on = okEnabled();
        QVERIFY(!on);
        QEXPECT_FAIL("", "OK is missing", Continue);
        const bool all = pressAll({"BevelButton1", "OK", "BevelButton2"});
        QVERIFY(!all);
        // The first Burger was pressed, the run stopped at the missing OK, and the Fries were
        // never pressed.
        QCOMPARE(quantityFields(), QStringLiteral("1 0 0 0 0 0 0 0")); // stopped at the missing one
        QEXPECT_FAIL("", "no such coin", Continue);
        // There is no "$3" coin, so pay reports a failure and adds nothing.
        const bool paid = pay({"$3"});
        QVERIFY(!paid);
        // The name is restored before cleanup runs.
        ok->setObjectName(QStringLiteral("OK"));
    }

    void figuresAreShownBeforeAnythingIsSaid()
    {
        // A player that notes what the window shows when each clip starts.
        struct Witness : voice::SoundPlayer {
            QStringList seen;
            // Records the shown values instead of adding to rec, so the recording player hears
            // nothing during this test.
            void playAndWait(voice::Clip clip) override
            {
                seen << voice::clipName(clip) + u'=' + text("EditField1") + u'/' + text("EditField10") + u'/'
                            + text("Change") + (taxNoteShown() ? QStringLiteral("/tax") : QString());
            }
        } witness;
        // Replaced only for this test; the recording player is put back before any check can fail.
        voice::setPlayer(&witness);
        press("BevelButton1");
        press("BevelButton9");
        pay({"$1"});
        press("OK");
        voice::setPlayer(&rec);
        // Each clip must see the display already updated: the tax total $0.16 (15 × 1.05 = 15.75)
        // before it is spoken, and the change $0.84 from $1 before the change clips.
        QCOMPARE(witness.seen, QStringList({
                                   u"SndOK=$0.15/1/$0.00"_s,
                                   u"SndFries=$0.15/1/$0.00"_s,
                                   u"SndSixteen=$0.16/1/$0.00/tax"_s,
                                   u"SndCents=$0.16/1/$0.00/tax"_s,
                                   u"SndPlease=$0.16/1/$0.00/tax"_s,
                                   u"YourChangeIs=$0.16/1/$0.84/tax"_s,
                                   u"SndEighty=$0.16/1/$0.84/tax"_s,
                                   u"SndFour=$0.16/1/$0.84/tax"_s,
                                   u"SndCents=$0.16/1/$0.84/tax"_s,
                               }));
    }

    void supportButtonAndReturnKey()
    {
        GUI *gui = GUI::instance();
        // Kagi1 asks the desktop to open a link, caught by urls.
        press("Kagi1");
        QCOMPARE(urls.opened.size(), 1);
        QVERIFY(urls.opened.first().toString().endsWith(QStringLiteral("lang=en")));

        // Return presses the support button, not OK, wherever the focus is.
        pay({"$1"});
        // Key clicks only reach the window once it is active.
        QVERIFY(QTest::qWaitForWindowActive(gui));
        // Return goes to the default button, which is the support button, so a second link is
        // caught.
        QTest::keyClick(gui, Qt::Key_Return);
        QCOMPARE(urls.opened.size(), 2);
        auto *ok = control<QPushButton>("OK");
        auto *support = control<QPushButton>("Kagi1");
        QVERIFY(ok && support);
        ok->setFocus();
        // Even with the focus on OK, Return presses the support button; the change and the silence
        // show that OK was not pressed.
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(urls.opened.size(), 3);
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
        QVERIFY(heard().isEmpty());
        QVERIFY(!ok->isDefault() && support->isDefault());
    }

    void moneyFacesArePainted()
    {
        // The face text is drawn in black on the white button.
        QWidget *fiver = control("Canvas9");
        QVERIFY(fiver);
        // The canvas's parent is grabbed, so the image shows what was painted on the button under
        // the canvas.
        const QImage face = fiver->parentWidget()->grab().toImage();
        int dark = 0;
        for (int y = 10; y < 31; ++y)
            for (int x = 10; x < 35; ++x)
                dark += qGray(face.pixel(x, y)) < 100;
        // More than 20 dark pixels in the 25 × 21 square starting at 10, 10 mean some text was
        // drawn.
        QVERIFY2(dark > 20, "no face text on the $5 button");
    }
};

ZINGAROO_TEST_MAIN(TestCounter)
#include "tst_counter.moc"
