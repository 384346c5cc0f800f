#include "counter/counterfixture.h"
#include "support/testmain.h"

#include <QFontDatabase>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;

using namespace fixture;

namespace {

QTableWidget *list()
{
    return Prices::existing()->ListBox1;
}

QString column(int c)
{
    QStringList texts;
    for (int r = 0; r < list()->rowCount(); ++r)
        texts << Prices::existing()->cellText(r, c);
    return texts.join(u' ');
}

// Opens the editor of a regular price with a double-click and types into it.
QLineEdit *typePrice(int row, const QString &typed)
{
    QTableWidget *l = list();
    const QPoint at = l->visualItemRect(l->item(row, 0)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    auto *editor = l->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return nullptr;
    editor->selectAll();
    // Digits of other scripts come as the text of keys Qt has no name for,
    // as an input method or a Persian or Devanagari layout delivers them.
    for (const QChar c : typed) {
        if (c.unicode() < 128)
            QTest::keyClick(editor, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return editor;
}

// Closing discards the window once the event loop gets to it.
void closePrices()
{
    QVERIFY(Prices::existing()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Prices::existing());
}

QString savedItemLine(int n)
{
    const QStringList lines = readFile(prefModule::prefsFilePath()).split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("#Item%1 ").arg(n)))
            return line;
    return {};
}

} // namespace

class TestPrices : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

private Q_SLOTS:
    void initTestCase() { voice::setPlayer(&rec); }
    void cleanupTestCase() { voice::setPlayer(nullptr); }
    void init()
    {
        startGame();
        showPrices();
        QVERIFY(QTest::qWaitForWindowExposed(Prices::existing()));
    }
    void cleanup() { closeGame(); }

    void firstRunList()
    {
        Prices *prices = Prices::existing();
        QCOMPARE(prices->windowTitle(), QStringLiteral("Prices"));
        QCOMPARE(prices->size(), QSize(280, 360));
        QCOMPARE(list()->rowCount(), 8);
        QCOMPARE(column(0), QStringLiteral("15 10 5 15 25 5 10 10"));
        QCOMPARE(column(1), QStringLiteral("12 8 4 12 20 4 8 8"));
        // Rows stand level with the item labels, all eight without scrolling.
        const QStringList labels{u"StaticText13"_s, u"StaticText2"_s, u"StaticText3"_s, u"StaticText4"_s,
                                 u"StaticText5"_s,  u"StaticText6"_s, u"StaticText7"_s, u"StaticText8"_s};
        for (int r = 0; r < 8; ++r) {
            const QRect row = list()->visualItemRect(list()->item(r, 0));
            const int rowTop = list()->viewport()->mapTo(prices, row.topLeft()).y();
            const QWidget *label = prices->findChild<QWidget *>(labels[r]);
            QVERIFY2(label, qPrintable(labels[r]));
            const int labelTop = label->y();
            QVERIFY2(qAbs(rowTop - labelTop) <= 3, qPrintable(labels[r]));
            QVERIFY(list()->viewport()->rect().contains(row));
        }
        // Only the regular price can be edited.
        const QPoint sale = list()->visualItemRect(list()->item(0, 1)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, sale);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, sale);
        QVERIFY(!list()->viewport()->findChild<QLineEdit *>());
        QVERIFY(typePrice(0, QStringLiteral("9")));
    }

    void editedPrice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<bool>("saleOn");
        QTest::addColumn<QString>("stored"); // empty: as typed
        QTest::newRow("20") << "20"
                            << "16" << false << QString();
        QTest::newRow("20 during the sale") << "20"
                                            << "16" << true << QString();
        QTest::newRow("17: fraction dropped") << "17"
                                              << "13" << false << QString();
        QTest::newRow("17.9 during the sale") << "17.9"
                                              << "14" << true << QString();
        QTest::newRow("letters") << "abc"
                                 << "0" << false << QString();
        // The desktop's own digits are taken as those digits and kept as
        // ASCII, so that every version of the file reads them.
        QTest::newRow("Persian digits") << QStringLiteral(u"\u06F2\u06F0") << "16" << false << "20";
        QTest::newRow("Devanagari digits") << QStringLiteral(u"\u0968\u0966") << "16" << false << "20";
        QTest::newRow("Arabic-Indic with separator")
            << QStringLiteral(u"\u0661\u0667\u066B\u0669") << "14" << true << "17.9";
        QTest::newRow("Thai digits") << QStringLiteral(u"\u0E52\u0E50") << "16" << false << "20";
        QTest::newRow("Bengali digits") << QStringLiteral(u"\u09E8\u09E6") << "16" << false << "20";
    }
    void editedPrice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sale);
        QFETCH(bool, saleOn);
        QFETCH(QString, stored);
        if (stored.isEmpty())
            stored = typed;
        if (saleOn)
            QVERIFY(press("RadioButton1"));
        QVERIFY(typePrice(0, typed));
        list()->selectRow(3); // the change of selection takes the list up
        QCOMPARE(Prices::existing()->cellText(0, 0), stored);
        QCOMPARE(Prices::existing()->cellText(0, 1), sale);
        QCOMPARE(prefModule::Item1, stored);
        QCOMPARE(prefModule::Item1Sale, sale);
        // The counter shows the price in use: the new sale price during the
        // sale, else the regular price as typed.
        QCOMPARE(text("EditField2"), saleOn ? sale : stored);
        QVERIFY(press(saleOn ? "RadioButton2" : "RadioButton1"));
        QCOMPARE(text("EditField2"), saleOn ? stored : sale);
        Prices::existing()->close();
        QCOMPARE(savedItemLine(1), QStringLiteral("#Item1 ") + stored);
    }

    // Every row takes up its own edit, the Surprise as much as the Burger:
    // its sale price, the shop state and the counter's price field.
    void everyRowTakesItsEdit_data()
    {
        QTest::addColumn<int>("row");
        const char *items[] = {"Burger", "Fries", "Soda", "Shake", "Split", "Cookie", "Toy", "Surprise"};
        for (int row = 0; row < 8; ++row)
            QTest::newRow(items[row]) << row;
    }
    void everyRowTakesItsEdit()
    {
        QFETCH(int, row);
        const QString before = column(0);
        QVERIFY(press("RadioButton1")); // the sale: the counter shows sale prices
        QVERIFY(typePrice(row, QStringLiteral("17")));
        list()->selectRow(row == 0 ? 1 : 0);
        QStringList regular = before.split(u' ');
        regular[row] = QStringLiteral("17");
        QCOMPARE(column(0), regular.join(u' '));
        QStringList sale = QStringLiteral("12 8 4 12 20 4 8 8").split(u' ');
        sale[row] = QStringLiteral("13");
        QCOMPARE(column(1), sale.join(u' '));
        QCOMPARE(prefModule::item(row + 1), QStringLiteral("17"));
        QCOMPARE(prefModule::itemSale(row + 1), QStringLiteral("13"));
        QCOMPARE(text(QStringLiteral("EditField%1").arg(row + 2)), QStringLiteral("13"));
    }

    // Each price stays level with its item's name, however tall the
    // desktop's font for the language is (Thai and Pashto fallback fonts
    // are taller): the row beside a name is that item's.
    void rowsStayBesideTheirNames_data()
    {
        QTest::addColumn<QString>("family"); // the desktop's font; empty: as it is
        QTest::newRow("the desktop's font") << QString();
        // What a Pashto or a Thai desktop falls back on (fonts-noto-core).
        QTest::newRow("Noto Naskh Arabic") << QStringLiteral("Noto Naskh Arabic");
        QTest::newRow("Noto Sans Thai") << QStringLiteral("Noto Sans Thai");
    }
    void rowsStayBesideTheirNames()
    {
        QFETCH(QString, family);
        closeGame();
        const QFont before = QApplication::font();
        if (!family.isEmpty()) {
            if (!QFontDatabase::hasFamily(family))
                QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
            QFont tall = before;
            tall.setFamily(family);
            QApplication::setFont(tall);
        }
        startGame();
        Prices *prices = Prices::instance();
        prices->show();
        QVERIFY(QTest::qWaitForWindowExposed(prices));
        const char *names[] = {"StaticText13", "StaticText2", "StaticText3", "StaticText4",
                               "StaticText5",  "StaticText6", "StaticText7", "StaticText8"};
        for (int row = 0; row < 8; ++row) {
            auto *name = prices->findChild<QLabel *>(QString::fromLatin1(names[row]));
            QVERIFY(name);
            const QRect cell = list()->visualItemRect(list()->item(row, 0));
            const int middle = list()->viewport()->mapTo(prices, cell.center()).y();
            QVERIFY2(qAbs(middle - name->geometry().center().y()) <= 3,
                     qPrintable(QStringLiteral("%1: row middle %2, name middle %3")
                                    .arg(name->text())
                                    .arg(middle)
                                    .arg(name->geometry().center().y())));
            QVERIFY2(list()->viewport()->rect().contains(cell), qPrintable(name->text()));
        }
        QApplication::setFont(before);
    }

    void editFollowedByClosingIsKept()
    {
        QLineEdit *editor = typePrice(2, QStringLiteral("7"));
        QVERIFY(editor);
        closePrices(); // no change of selection after the typing
        QCOMPARE(prefModule::Item3, QStringLiteral("7"));
        QCOMPARE(prefModule::Item3Sale, QStringLiteral("5"));
        QCOMPARE(text("EditField4"), QStringLiteral("7"));
        QCOMPARE(savedItemLine(3), QStringLiteral("#Item3 7"));
        showPrices(); // rebuilt from the shop state
        QCOMPARE(column(0), QStringLiteral("15 10 7 15 25 5 10 10"));
    }

    void committedEditIsTakenUpAtOnce()
    {
        QLineEdit *editor = typePrice(1, QStringLiteral("30"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(prefModule::Item2, QStringLiteral("30")); // the delegate commits by a queued call
        QCOMPARE(Prices::existing()->cellText(1, 1), QStringLiteral("24"));
        QCOMPARE(text("EditField3"), QStringLiteral("30"));
    }

    void editWhileQuittingFromTheCounterIsSaved()
    {
        QVERIFY(typePrice(4, QStringLiteral("40")));
        GUI::instance()->close();
        QCOMPARE(savedItemLine(5), QStringLiteral("#Item5 40"));
    }

    void orderKeepsItsSubtotalWhenPricesChange()
    {
        press("BevelButton1");
        QVERIFY(typePrice(0, QStringLiteral("50")));
        list()->selectRow(5);
        QCOMPARE(text("EditField1"), QStringLiteral("$0.15"));
        QCOMPARE(prefModule::subtotal, 15);
        press("BevelButton1");
        QCOMPARE(text("EditField1"), QStringLiteral("$0.65"));
    }

    void reopeningKeepsEightRows()
    {
        for (int i = 0; i < 3; ++i) {
            closePrices();
            showPrices();
            showPrices(); // showing an open window does not rebuild it
            QCOMPARE(list()->rowCount(), 8);
        }
        // The counter's Start, run again, adds no rows either.
        GUI::instance()->Start();
        QCOMPARE(list()->rowCount(), 8);
        QCOMPARE(column(1), QStringLiteral("12 8 4 12 20 4 8 8"));
    }

    void placedBesideTheCounterWindow()
    {
        GUI::instance()->move(250, 130);
        showPrices();
        QCOMPARE(Prices::existing()->pos(), QPoint(270, 150));
        QVERIFY(Prices::existing()->isVisible());
    }
};

ZINGAROO_TEST_MAIN(TestPrices)
#include "tst_prices.moc"
