// The Progress window over a fake history of two children: what the chart
// and the tables hold, printing, the spreadsheet file through its seam, and
// the window by keyboard and screen reader.
#include "help/printing.h"
#include "progress/progresswindow.h"
#include "support/testmain.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace progress;

namespace {

// A customer days ago at a local hour, of a level, right, missed or skipped.
enum class Outcome { Right, Missed, Skipped };
// Builds the customer from a local date and hour and converts it to UTC, so a customer at 8 local
// time on a given day stays on that local day. Amounts are in cents: the defaults give 100 - 70 =
// 30 change, and 500 - 345 gives 155.
shop::ServedCustomer served(const QString &player, int daysAgo, int hour, int level, Outcome outcome, qint32 total = 70,
                            qint32 cash = 100)
{
    shop::ServedCustomer c;
    c.when = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, 0)).toUTC();
    c.player = player;
    c.level = level;
    c.money = QStringLiteral("USD");
    c.total = total;
    c.cash = cash;
    c.cashPieces = {cash};
    c.expectedChange = cash - total;
    // Holds a single count, the fewest US pieces for the change. For 155 that is the "$1, $.50,
    // $.05" that the latest-customers table shows for Anna's skipped customer.
    c.counts = {shop::fewestPieces(shop::usDollars(), c.expectedChange)};
    // The comparison converts to 0 or 1, so a Missed customer has exactly one miss and every other
    // outcome has none.
    c.misses = outcome == Outcome::Missed;
    c.skipped = outcome == Outcome::Skipped;
    return c;
}

// `customers` is keyed by player id. `cleared` records each id passed to the clearing callback,
// whether or not it works. `clearWorks` decides both whether the list is emptied and what the
// callback reports.
struct FakeHistory {
    std::map<QString, std::vector<shop::ServedCustomer>> customers;
    QStringList cleared;
    bool clearWorks = true;

    FakeHistory()
    {
        // Anna has one customer 40 days ago (outside the chart, inside the tables), one 3 days ago
        // at level 3 paying 2000 cents for 1234, and three today at levels 1, 1 and 2. Of those
        // three, one is right, one missed and one skipped, which gives the chart days "3:0/0/1:1"
        // and "0:2/1/0:1".
        customers[QStringLiteral("a")] = {
            served(QStringLiteral("a"), 40, 10, 1, Outcome::Right),
            served(QStringLiteral("a"), 3, 9, 3, Outcome::Right, 1234, 2000),
            served(QStringLiteral("a"), 0, 8, 1, Outcome::Right),
            served(QStringLiteral("a"), 0, 9, 1, Outcome::Missed),
            served(QStringLiteral("a"), 0, 10, 2, Outcome::Skipped, 345, 500),
        };
        // Ben's two customers fall on the same day at levels 2 and 2, both right. That makes the
        // single chart day "10:0/2/0:2" and 2 of 2 right the first time.
        customers[QStringLiteral("b")] = {
            served(QStringLiteral("b"), 10, 15, 2, Outcome::Right, 400, 500),
            served(QStringLiteral("b"), 10, 16, 2, Outcome::Right, 400, 500),
        };
    }

    // `children` trims the player list to its first entries, so 1 leaves only Anna. `canClear`
    // false leaves `clearHistory` unset, which `oneChild` expects to remove the clear button.
    ProgressSource source(int children = 2, bool canClear = true)
    {
        ProgressSource s;
        s.players = [children] {
            std::vector<PlayerEntry> all{{QStringLiteral("a"), QStringLiteral("Anna"), QColor(Qt::red)},
                                         {QStringLiteral("b"), QStringLiteral("Ben"), QColor(Qt::blue)}};
            all.resize(std::size_t(children));
            return all;
        };
        // Captures `this`, so the FakeHistory must outlive the window. Each test declares
        // `history` before the window, so the window is destroyed first. `operator[]` returns a
        // copy, and inserts an empty list for an unknown id.
        s.customers = [this](const QString &id) { return customers[id]; };
        if (canClear)
            s.clearHistory = [this](const QString &id) {
                cleared << id;
                if (clearWorks)
                    customers[id].clear();
                return clearWorks;
            };
        return s;
    }
};

// The chart's numbers: per day of the four weeks, each level's bar and the
// right-first-time line, as "day:l1/l2/l3:right" for the days with any.
QStringList chartDays(const QChart *chart)
{
    // Picks out the stacked bars and the right-first-time line by casting each series. If a chart
    // held two series of one kind, the last one found would be used.
    QStackedBarSeries *bars = nullptr;
    QLineSeries *line = nullptr;
    for (QAbstractSeries *s : chart->series()) {
        if (auto *b = qobject_cast<QStackedBarSeries *>(s))
            bars = b;
        if (auto *l = qobject_cast<QLineSeries *>(s))
            line = l;
    }
    // Anything other than exactly three bar sets (levels 1, 2 and 3) yields "no chart", so the
    // comparison fails with a readable value instead of indexing past the sets.
    if (!bars || !line || bars->count() != 3)
        return {QStringLiteral("no chart")};
    QStringList days;
    // Point i counts from the oldest day, so its label is `progressDays - 1 - i` days ago. With 28
    // days, index 27 is today (0) and index 24 is 3 days ago.
    for (int i = 0; i < shop::progressDays; ++i) {
        const QList<QBarSet *> sets = bars->barSets();
        const int right = int(line->at(i).y());
        // Days with no bar and no right answer are left out, so the expected lists name only the
        // days that had customers.
        if (sets[0]->at(i) + sets[1]->at(i) + sets[2]->at(i) + right == 0)
            continue;
        days << QStringLiteral("%1:%2/%3/%4:%5")
                    .arg(shop::progressDays - 1 - i)
                    .arg(sets[0]->at(i))
                    .arg(sets[1]->at(i))
                    .arg(sets[2]->at(i))
                    .arg(right);
    }
    return days;
}

// Joins each row's cells with '|'. This assumes every cell has an item, since a missing item would
// be dereferenced.
QStringList tableRows(const QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// `m_dir` holds the PDF and CSV files for the whole run. `m_messages` and `m_questions` collect
// what the window would have shown the parent. `m_answer` is the reply every confirmation gets.
class TestProgress : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_messages;
    QStringList m_questions;
    bool m_answer = true;

private Q_SLOTS:
    // Installs the message and confirm seams before every test, so no dialog blocks the run and
    // each test starts with empty lists.
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        setMessageShower([this](QWidget *, const QString &text) { m_messages << text; });
        setConfirmer([this](QWidget *, const QString &q) {
            m_questions << q;
            return m_answer;
        });
    }
    // Resets every seam after each test, including the save chooser and print setup that only some
    // tests install. This way no lambda that captured this test's locals outlives it.
    void cleanup()
    {
        setMessageShower({});
        setConfirmer({});
        setSaveFileChooser({});
        helpprint::setPrintSetup(nullptr);
    }

    // Each child's days: the bars by level (left to right: days ago, levels
    // 1/2/3, right the first time); older customers stay out of the chart
    // but in the kinds of change.
    void chartAndTables_data()
    {
        QTest::addColumn<int>("child");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("latest");
        // `latest` is 5 for Anna because the latest-customers table includes the 40-day-old
        // customer that the chart leaves out.
        QTest::newRow("Anna") << 0 << QStringList{"3:0/0/1:1", "0:2/1/0:1"}
                              << QStringList{"Change that needs quarters|3|1", "Change across a dollar|2|1",
                                             "Change that needs a bill|2|1", "Change from $20|1|0"}
                              << 5;
        QTest::newRow("Ben") << 1 << QStringList{"10:0/2/0:2"} << QStringList{"Change that needs a bill|2|0"} << 2;
    }
    void chartAndTables()
    {
        QFETCH(int, child);
        QFETCH(QStringList, days);
        QFETCH(QStringList, kinds);
        QFETCH(int, latest);
        FakeHistory history;
        ProgressWindow window(history.source());
        auto *chooser = window.findChild<QComboBox *>(QStringLiteral("PlayerChooser"));
        QVERIFY(chooser);
        QCOMPARE(chooser->count(), 2);
        QCOMPARE(chooser->itemText(1), "Ben");
        // Choosing in the combo box is what switches the window's player, and `currentPlayer`
        // follows it.
        chooser->setCurrentIndex(child);
        QCOMPARE(window.currentPlayer(), child);
        QCOMPARE(chartDays(window.chart()), days);
        QCOMPARE(tableRows(window.findChild<QTableWidget *>(QStringLiteral("HardAmounts"))), kinds);
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("LatestCustomers"));
        QCOMPARE(table->rowCount(), latest);
        // Newest first, with the verdict in words.
        const QStringList newest = tableRows(table).front().split(u'|');
        // Drops the first column and compares the rest. For Anna the newest is today's 10 o'clock
        // customer: level 2, 345 from 500, change 155, skipped. For Ben it is the 16 o'clock
        // customer.
        QCOMPARE(newest.mid(1), child == 0 ? QStringList({"2", "$3.45", "$5.00", "$1.55", "$1, $.50, $.05", "Skipped"})
                                           : QStringList({"2", "$4.00", "$5.00", "$1.00", "$1", "Right first time"}));
        const QString summary =
            window.findChild<QChartView *>(QStringLiteral("ProgressChart"))->accessibleDescription();
        // The chart's accessible description carries the summary a screen reader says. For Anna it
        // counts the 4 customers of the four weeks, not the 40-day-old one.
        QVERIFY2(summary.contains(child == 0 ? "4 customers on 2 of 28 days, 2 right the first time (50%), 1 skipped"
                                             : "2 customers on 1 of 28 days, 2 right the first time (100%)"),
                 qPrintable(summary));
    }

    // A child without customers reads so in words, and there is nothing to
    // save or forget; customers only before the four weeks leave the chart
    // out but the tables in.
    void emptyHistory()
    {
        FakeHistory history;
        // Ben is emptied to reach the empty-history text and the disabled buttons. Anna keeps only
        // her oldest customer.
        history.customers[QStringLiteral("b")].clear();
        history.customers[QStringLiteral("a")].resize(1); // 40 days ago
        ProgressWindow window(history.source());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.findChild<QChartView *>(QStringLiteral("ProgressChart"))->isVisible());
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("NoRecentDays"))->isVisible());
        QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("HardAmounts"))->rowCount(), 1);
        // Switches to Ben directly, without going through the chooser.
        window.showPlayer(1);
        auto *empty = window.findChild<QLabel *>(QStringLiteral("EmptyHistory"));
        QVERIFY(empty->isVisible());
        QVERIFY(empty->text().startsWith("Ben has not served any customers yet."));
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("ExportCsv"))->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("ClearHistory"))->isEnabled());
    }

    // A history that cannot be read or kept says so above the report, in
    // the parent's words; an empty report alone would read as the child's.
    void historyTrouble()
    {
        FakeHistory history;
        ProgressSource source = history.source();
        QString problem = QStringLiteral("The history file is damaged.");
        // Captures `problem` by reference, so the window reads it afresh. Clearing it and showing
        // another player hides the line, which shows the problem is asked again on each
        // `showPlayer`.
        source.problem = [&problem] { return problem; };
        ProgressWindow window(source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *line = window.findChild<QLabel *>(QStringLiteral("HistoryProblem"));
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(), problem);
        problem.clear();
        window.showPlayer(1);
        QVERIFY(!line->isVisible());
    }

    // Customers whose change was of none of the kinds leave the table with
    // words in it, not empty as if broken.
    void noHardKinds()
    {
        FakeHistory history;
        // One customer paying 100 cents for 32. For this history the report has no hard kinds, so
        // the table shows one placeholder row instead of none.
        history.customers[QStringLiteral("b")] = {served(QStringLiteral("b"), 1, 9, 1, Outcome::Right, 32, 100)};
        ProgressWindow window(history.source());
        window.showPlayer(1);
        QVERIFY(window.report().hardAmounts.empty());
        auto *kinds = window.findChild<QTableWidget *>(QStringLiteral("HardAmounts"));
        QCOMPARE(kinds->rowCount(), 1);
        QCOMPARE(kinds->item(0, 0)->text(), QStringLiteral("None of these yet"));
    }

    // One child: a name, no chooser; no clearing where the source has none.
    void oneChild()
    {
        FakeHistory history;
        ProgressWindow window(history.source(1, false));
        QVERIFY(!window.findChild<QComboBox *>());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("PlayerName"))->text(), "Anna");
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("ClearHistory")));
    }

    // The printed page holds the child's name, the chart and the tables;
    // a cancelled dialog prints nothing.
    void print_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("printed") << true;
        QTest::newRow("cancelled") << false;
    }
    void print()
    {
        QFETCH(bool, accept);
        FakeHistory history;
        ProgressWindow window(history.source());
        // Each data row writes to its own file in the shared directory, so the cancelled row
        // cannot find the printed row's PDF.
        const QString pdf = m_dir.filePath(QStringLiteral("progress-%1.pdf").arg(accept));
        helpprint::PdfPrintSetup setup(pdf, accept);
        helpprint::setPrintSetup(&setup);
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("PrintProgress")), Qt::LeftButton);
        // Exactly one dialog is asked for in both rows. Whether the file then exists depends only
        // on the answer.
        QCOMPARE(setup.asked, 1);
        QCOMPARE(QFile::exists(pdf), accept);
        if (!accept)
            return;
        QProcess p;
        // Needs the pdftotext tool on the path; "-" sends the text to standard output. If the tool
        // is missing, the wait or the text checks fail.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // "Change from $20" and "Level 3" come from Anna's customer paying 2000 cents three days
        // ago. "Right after 1 miss" comes from today's missed customer.
        for (const char *wanted : {"Progress of Anna", "Change from $20", "Right after 1 miss", "Level 3"})
            QVERIFY2(text.contains(QLatin1String(wanted)),
                     qPrintable(QStringLiteral("%1 not in:\n%2").arg(wanted, text)));
    }

    // Export CSV… offers a file named after the child and writes the
    // report's bytes there; a folder that cannot be written tells the parent
    // and leaves nothing behind; a cancelled dialog writes nothing.
    void exportCsv_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("messages");
        QTest::newRow("saved") << "anna.csv" << true << 0;
        QTest::newRow("no such folder") << "missing/anna.csv" << false << 1;
        QTest::newRow("cancelled") << "" << false << 0;
    }
    void exportCsv()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        QFETCH(int, messages);
        FakeHistory history;
        ProgressWindow window(history.source());
        // An empty answer makes the chooser return an empty path, which the window takes as a
        // cancelled dialog.
        const QString path = answer.isEmpty() ? QString() : m_dir.filePath(answer);
        if (!path.isEmpty())
            QFile::remove(path);
        QString offered;
        // Records the suggested path and returns the row's answer. Both captures are by reference
        // and live until the click below returns.
        setSaveFileChooser([&](QWidget *, const QString &suggested) {
            offered = suggested;
            return path;
        });
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ExportCsv")), Qt::LeftButton);
        // The suggestion is checked in every row, the cancelled one too, since the dialog is
        // offered before the answer is known.
        QVERIFY(offered.endsWith("/zingaroo-progress-Anna.csv"));
        QCOMPARE(m_messages.size(), messages);
        // The one failure message names the file the parent chose.
        if (messages)
            QVERIFY(m_messages.front().contains("anna.csv"));
        QCOMPARE(!path.isEmpty() && QFile::exists(path), saved);
        if (saved) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The written bytes must equal `progressCsv` for Anna's customers, so the window adds
            // nothing of its own around the report.
            QCOMPARE(f.readAll(), shop::progressCsv(history.customers[QStringLiteral("a")], QStringLiteral("Anna")));
        }
    }

    void suggestedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Anna"
                               << "zingaroo-progress-Anna.csv";
        // Each dot and slash becomes a dash: "../a/b" gives "---a-b", so the name cannot climb out
        // of the suggested folder.
        QTest::newRow("slashes and dots") << "../a/b"
                                          << "zingaroo-progress----a-b.csv";
        // A name of only spaces falls back to "child".
        QTest::newRow("empty") << "  "
                               << "zingaroo-progress-child.csv";
    }
    void suggestedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // Only the file name is compared; the suggested folder is left to the platform.
        QCOMPARE(QFileInfo(suggestedCsvPath(name)).fileName(), file);
    }

    // Forgetting asks first; a refused or failed clearing keeps the history.
    void clearHistory_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("works");
        QTest::addColumn<bool>("gone");
        QTest::newRow("yes") << true << true << true;
        QTest::newRow("no") << false << true << false;
        QTest::newRow("failed") << true << false << false;
    }
    void clearHistory()
    {
        QFETCH(bool, answer);
        QFETCH(bool, works);
        QFETCH(bool, gone);
        FakeHistory history;
        // With `clearWorks` false, the callback keeps Ben's customers and reports failure.
        history.clearWorks = works;
        m_answer = answer;
        ProgressWindow window(history.source());
        // Switches to Ben, so the test checks that clearing reaches the shown child and leaves
        // Anna's five customers untouched.
        window.showPlayer(1);
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ClearHistory")), Qt::LeftButton);
        QCOMPARE(m_questions.size(), 1);
        QVERIFY(m_questions.front().contains("Ben"));
        // A refused question never reaches the source, so nothing is recorded.
        QCOMPARE(history.cleared, answer ? QStringList{"b"} : QStringList{});
        // The latest table is rebuilt after clearing: empty when the customers are gone, Ben's two
        // otherwise.
        QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("LatestCustomers"))->rowCount(), gone ? 0 : 2);
        // The parent is told only when they agreed and the clearing failed.
        QCOMPARE(m_messages.size(), answer && !works ? 1 : 0);
        QCOMPARE(history.customers[QStringLiteral("a")].size(), std::size_t(5));
    }

    // Tab walks every control in reading order, each with a name a screen
    // reader can say.
    void keyboard()
    {
        FakeHistory history;
        ProgressWindow window(history.source());
        window.show();
        // Focus and Tab need an active window, so this waits for activation rather than exposure.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // On a 1024 x 600 screen, below a title bar and above a panel.
        QVERIFY(window.width() <= 1000 && window.height() <= 540);
        QVERIFY(window.minimumSizeHint().width() <= window.width());
        QVERIFY(window.minimumSizeHint().height() <= window.height());
        // On a smaller one (the tests' screen is 800 pixels wide), inside it.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(window.width() <= screen.width() && window.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(window.width())
                                .arg(window.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        auto *chooser = window.findChild<QComboBox *>(QStringLiteral("PlayerChooser"));
        chooser->setFocus();
        QStringList visited;
        for (int i = 0; i < 8; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            // Takes the accessible name, or else a button's own text. The tab bar may have
            // neither, since its tabs carry their titles.
            const QString said =
                focus->accessibleName().isEmpty() ? (
                    qobject_cast<QAbstractButton *>(focus) ? qobject_cast<QAbstractButton *>(focus)->text() : QString())
                                                  : focus->accessibleName();
            QVERIFY2(!said.isEmpty() || qobject_cast<QTabBar *>(focus),
                     qPrintable(focus->objectName() + QStringLiteral(" has no name")));
            // Records the object name, or else the class name. "qt_tabwidget_tabbar" is the name
            // Qt gives a tab widget's bar.
            visited << (focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                                      : focus->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"PlayerChooser", "qt_tabwidget_tabbar", "ProgressChart", "HardAmounts",
                                       "PrintProgress", "ExportCsv", "ClearHistory", "CloseProgress"}));
        // The arrow keys choose the child from the keyboard.
        chooser->setFocus();
        // Down on the combo box selects the next item, which switches the window to Ben just as a
        // click would.
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(window.currentPlayer(), 1);
    }
};

ZINGAROO_TEST_MAIN(TestProgress)
#include "tst_progress.moc"
