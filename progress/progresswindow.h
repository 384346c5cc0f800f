#pragma once
// The parent's view of a child's progress: the customers of the last four
// weeks day by day, the kinds of change that give trouble, the latest
// customers, and the history printed or saved for a spreadsheet.
#include "shop/progress.h"
#include "shop/servedcustomer.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

class QChart;
class QChartView;

namespace progress {

struct PlayerEntry {
    QString id;
    QString name;
    QColor colour;
};

// Where the window reads the children and their customers; the application
// wires it to the players' file and the history.
struct ProgressSource {
    std::function<std::vector<PlayerEntry>()> players;
    std::function<std::vector<shop::ServedCustomer>(const QString &playerId)> customers; // oldest first
    std::function<bool(const QString &playerId)> clearHistory; // behind the parent's gate; may be empty
    // Why the history could not be read or kept, for the parent; may be empty.
    std::function<QString()> problem;
};

// Where Export CSV… saves: the real one asks with the desktop's save dialog;
// an empty answer is a cancel. An empty function puts the real one back.
using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
void setSaveFileChooser(SaveFileChooser chooser);
// Telling the parent something (a file that could not be written), and
// asking yes or no (before a history is forgotten). Real message boxes by
// default; an empty function puts them back.
using MessageShower = std::function<void(QWidget *parent, const QString &text)>;
void setMessageShower(MessageShower shower);
using Confirmer = std::function<bool(QWidget *parent, const QString &question)>;
void setConfirmer(Confirmer confirmer);

// The name a saved file is offered under, in the documents folder (the home
// folder where there is none): "zingaroo-progress-Anna.csv".
QString suggestedCsvPath(const QString &childName);

class ProgressWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWindow(ProgressSource source, QWidget *parent = nullptr);

    // The child shown, by index in the source's players.
    void showPlayer(int index);
    int currentPlayer() const { return m_current; }
    const shop::ProgressReport &report() const { return m_report; }

    QChart *chart() const { return m_chart; }
    // The chart in words, as a screen reader says it.
    QString chartSummary() const;

    // The buttons' work: each returns whether it was done (false when
    // cancelled or failed; the parent has been told why).
    bool printReport();
    bool exportCsv();
    bool clearHistory();

    // Draws the report on a printer's pages; false when it could not start.
    bool drawPages(QPrinter &printer);

private:
    void fillChart();
    void fillTables();
    QString childName() const;

    ProgressSource m_source;
    std::vector<PlayerEntry> m_players;
    int m_current = -1;
    std::vector<shop::ServedCustomer> m_customers;
    shop::ProgressReport m_report;

    QComboBox *m_chooser = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_problem = nullptr;       // the history's trouble, when it has one
    QStackedWidget *m_pages = nullptr; // the report, or the words for an empty history
    QLabel *m_empty = nullptr;
    QTabWidget *m_tabs = nullptr;
    QStackedWidget *m_chartPlace = nullptr;
    QLabel *m_noRecentDays = nullptr;
    QChartView *m_chartView = nullptr;
    QChart *m_chart = nullptr;
    QTableWidget *m_kinds = nullptr;
    QTableWidget *m_latest = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_clear = nullptr;
};

} // namespace progress
