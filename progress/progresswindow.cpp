#include "progress/progresswindow.h"

#include "help/printing.h"
#include "shop/currency.h"
#include "ui/ui.h"

#include <QAccessible>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace progress {

namespace {

SaveFileChooser saveFileChooser;
MessageShower messageShower;
Confirmer confirmer;

QString askSaveFile(QWidget *parent, const QString &suggested)
{
    if (saveFileChooser)
        return saveFileChooser(parent, suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export CSV"), suggested,
                                        QStringLiteral("Spreadsheet (CSV) files (*.csv)"));
}

void tell(QWidget *parent, const QString &text)
{
    if (messageShower) {
        messageShower(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Progress"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool confirm(QWidget *parent, const QString &question)
{
    if (confirmer)
        return confirmer(parent, question);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Progress"), question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The levels stacked from the easiest at the bottom, darker as they get
// harder; the line of right-first-time customers in orange stands out
// from all three.
const QColor levelColours[] = {QColor(0x8e, 0xca, 0xe6), QColor(0x21, 0x9e, 0xbc), QColor(0x02, 0x30, 0x47)};
const QColor rightColour(0xe8, 0x6a, 0x00);

constexpr int textSize = 16;    // tables, buttons, the summary
constexpr int headingSize = 18; // the child's name, the table captions

QPixmap swatch(const QColor &colour)
{
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(colour.isValid() ? colour : QColor(Qt::gray));
    g.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    return p;
}

// A table that reads like a printed one: no editing, no grid of a
// spreadsheet, white behind black text whatever the desktop's theme.
QTableWidget *makeTable(QWidget *parent, const QString &name, const QString &accessibleName, const QStringList &headers)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false); // Tab leaves the table for the next control
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setFont(ui::font(QStringLiteral("Arial"), textSize, false));
    table->horizontalHeader()->setFont(ui::font(QStringLiteral("Arial"), textSize, true));
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 8);
    table->horizontalHeader()->setHighlightSections(false);
    QPalette p = ui::lightPalette();
    table->setPalette(p);
    table->horizontalHeader()->setPalette(p);
    return table;
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

QString dayText(QDate d)
{
    return QLocale::system().toString(d, QStringLiteral("d MMMM"));
}

// "16–22 Nov", "30 Nov – 6 Dec"
QString weekText(QDate from, QDate to)
{
    const QLocale locale = QLocale::system();
    if (from.month() == to.month())
        return QStringLiteral("%1–%2").arg(from.day()).arg(locale.toString(to, QStringLiteral("d MMM")));
    return QStringLiteral("%1 – %2").arg(locale.toString(from, QStringLiteral("d MMM")),
                                         locale.toString(to, QStringLiteral("d MMM")));
}

QString customersText(int n)
{
    return n == 1 ? QStringLiteral("1 customer") : QStringLiteral("%1 customers").arg(n);
}

QFont printFont(int points, bool bold)
{
    QFont f = ui::font(QStringLiteral("Arial"), points, bold);
    f.setPointSizeF(points);
    return f;
}

void styleChart(QChart &chart)
{
    chart.setBackgroundRoundness(6);
    chart.setMargins(QMargins(6, 6, 6, 6));
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.legend()->setFont(ui::font(QStringLiteral("Arial"), 14, false));
}

// The chart of the four weeks: a stacked bar a day by level, and the
// customers right the first time as a line over them.
void buildChart(QChart &chart, const shop::ProgressReport &report)
{
    chart.removeAllSeries();
    for (QAbstractAxis *axis : chart.axes()) {
        chart.removeAxis(axis); // which leaves the axis to us
        delete axis;
    }
    const auto &days = report.days;

    if (report.customers == 0)
        return;

    auto *bars = new QStackedBarSeries;
    for (int level = shop::firstLevel; level <= shop::lastLevel; ++level) {
        auto *set = new QBarSet(QStringLiteral("Level %1").arg(level));
        set->setColor(levelColours[level - shop::firstLevel]);
        set->setBorderColor(levelColours[level - shop::firstLevel].darker(130));
        for (const shop::ProgressDay &d : days)
            set->append(d.byLevel[std::size_t(level - shop::firstLevel)]);
        bars->append(set);
    }
    bars->setBarWidth(0.75);
    auto *right = new QLineSeries;
    right->setName(QStringLiteral("Right the first time"));
    QPen pen(rightColour, 3);
    right->setPen(pen);
    right->setPointsVisible(true);
    for (std::size_t i = 0; i < days.size(); ++i)
        right->append(double(i), days[i].rightFirstTime);
    chart.addSeries(bars);
    chart.addSeries(right);

    // A bar a day with the weeks marked under them: 28 day numbers do not
    // fit under the bars at a size a parent reads.
    auto *x = new QCategoryAxis;
    x->setRange(-0.5, double(days.size()) - 0.5);
    for (std::size_t week = 0; week * 7 < days.size(); ++week) {
        const std::size_t last = std::min(days.size() - 1, week * 7 + 6);
        x->append(weekText(days[week * 7].date, days[last].date), double(last) + 0.5);
    }
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    x->setLabelsFont(ui::font(QStringLiteral("Arial"), 13, false));
    x->setTitleText(QStringLiteral("A bar a day, today on the right"));
    x->setTitleFont(ui::font(QStringLiteral("Arial"), 13, false));
    auto *y = new QValueAxis;
    int most = 0;
    for (const shop::ProgressDay &d : days)
        most = std::max(most, d.customers);
    // Whole customers on the scale: ticks at a round step, the top on one.
    const int step = most <= 5 ? 1 : most <= 10 ? 2 : most <= 25 ? 5 : most <= 50 ? 10 : ((most / 50) + 1) * 10;
    const int top = ((most + step - 1) / step) * step;
    y->setRange(0, std::max(top, 1));
    y->setTickCount(std::max(top, 1) / step + 1);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setLabelsFont(ui::font(QStringLiteral("Arial"), 12, false));
    y->setTitleText(QStringLiteral("Customers"));
    y->setTitleFont(ui::font(QStringLiteral("Arial"), 14, false));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

} // namespace

void setSaveFileChooser(SaveFileChooser chooser)
{
    saveFileChooser = std::move(chooser);
}

void setMessageShower(MessageShower shower)
{
    messageShower = std::move(shower);
}

void setConfirmer(Confirmer c)
{
    confirmer = std::move(c);
}

QString suggestedCsvPath(const QString &childName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // A name is the child's, typed by a parent: keep letters, digits and a
    // few marks, so no slash or dot makes it another folder or file.
    QString safe;
    for (QChar c : childName.trimmed())
        safe += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : u'-';
    if (safe.isEmpty())
        safe = QStringLiteral("child");
    return QDir(folder).filePath(QStringLiteral("zingaroo-progress-%1.csv").arg(safe));
}

ProgressWindow::ProgressWindow(ProgressSource source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source))
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("Progress"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::paintBackground(this);
    const QFont text = ui::font(QStringLiteral("Arial"), textSize, false);
    const QFont bold = ui::font(QStringLiteral("Arial"), textSize, true);
    const QFont heading = ui::font(QStringLiteral("Arial"), headingSize, true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(14, 10, 14, 10);
    root->setSpacing(8);

    // Whose progress: a chooser with each child's colour, or the one name.
    m_players = m_source.players ? m_source.players() : std::vector<PlayerEntry>{};
    auto *top = new QHBoxLayout;
    auto *whose = new QLabel(QStringLiteral("Progress of"), this);
    whose->setObjectName(QStringLiteral("ProgressOf"));
    whose->setFont(heading);
    top->addWidget(whose);
    if (m_players.size() > 1) {
        m_chooser = new QComboBox(this);
        m_chooser->setObjectName(QStringLiteral("PlayerChooser"));
        m_chooser->setAccessibleName(QStringLiteral("Child"));
        m_chooser->setFont(heading);
        m_chooser->setIconSize(QSize(18, 18));
        m_chooser->setPalette(ui::lightPalette());
        for (const PlayerEntry &p : m_players)
            m_chooser->addItem(QIcon(swatch(p.colour)), p.name);
        whose->setBuddy(m_chooser);
        top->addWidget(m_chooser);
        connect(m_chooser, &QComboBox::currentIndexChanged, this, &ProgressWindow::showPlayer);
    } else {
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("PlayerColour"));
        if (!m_players.empty())
            mark->setPixmap(swatch(m_players.front().colour));
        top->addWidget(mark);
        auto *name = new QLabel(m_players.empty() ? QStringLiteral("nobody yet") : m_players.front().name, this);
        name->setObjectName(QStringLiteral("PlayerName"));
        name->setFont(heading);
        top->addWidget(name);
    }
    top->addSpacing(16);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ProgressSummary"));
    m_summary->setFont(text);
    top->addWidget(m_summary, 1);
    root->addLayout(top);
    // A history that could not be read, or cannot keep new customers, says
    // so above the report: the parent otherwise reads an empty or an old
    // report as the child's.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("HistoryProblem"));
    m_problem->setFont(text);
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(0x9b, 0x1c, 0x1c));
    m_problem->setPalette(warning);
    m_problem->hide();
    root->addWidget(m_problem);

    // The report in two tabs, or words alone for a child without customers.
    m_pages = new QStackedWidget(this);
    m_tabs = new QTabWidget(m_pages);
    m_tabs->setObjectName(QStringLiteral("ProgressTabs"));
    m_tabs->setFont(bold);
    m_tabs->setDocumentMode(true);

    auto *weeks = new QWidget(m_tabs);
    weeks->setObjectName(QStringLiteral("WeeksPage"));
    auto *weeksLayout = new QHBoxLayout(weeks);
    weeksLayout->setContentsMargins(0, 8, 0, 0);
    weeksLayout->setSpacing(12);

    m_chartPlace = new QStackedWidget(weeks);
    m_chart = new QChart;
    styleChart(*m_chart);
    m_chartView = new QChartView(m_chart, m_chartPlace);
    m_chartView->setObjectName(QStringLiteral("ProgressChart"));
    m_chartView->setAccessibleName(QStringLiteral("Customers each day, last 4 weeks"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setFocusPolicy(Qt::StrongFocus);
    m_chartView->setFrameShape(QFrame::NoFrame);
    m_chartView->setMinimumSize(300, 220);
    m_noRecentDays = new QLabel(m_chartPlace);
    m_noRecentDays->setObjectName(QStringLiteral("NoRecentDays"));
    m_noRecentDays->setFont(heading);
    m_noRecentDays->setAlignment(Qt::AlignCenter);
    m_noRecentDays->setWordWrap(true);
    m_chartPlace->addWidget(m_chartView);
    m_chartPlace->addWidget(m_noRecentDays);
    weeksLayout->addWidget(m_chartPlace, 3);

    auto *kindsColumn = new QVBoxLayout;
    auto *kindsCaption = new QLabel(QStringLiteral("Kinds of change, all customers"), weeks);
    kindsCaption->setObjectName(QStringLiteral("KindsCaption"));
    kindsCaption->setFont(bold);
    kindsColumn->addWidget(kindsCaption);
    m_kinds = makeTable(weeks, QStringLiteral("HardAmounts"), QStringLiteral("Kinds of change"),
                        {QStringLiteral("Kind of change"), QStringLiteral("Customers"), QStringLiteral("Misses")});
    kindsCaption->setBuddy(m_kinds);
    kindsColumn->addWidget(m_kinds, 1);
    weeksLayout->addLayout(kindsColumn, 2);
    m_tabs->addTab(weeks, QStringLiteral("Last 4 weeks"));

    m_latest = makeTable(m_tabs, QStringLiteral("LatestCustomers"), QStringLiteral("Latest customers"),
                         {QStringLiteral("When"), QStringLiteral("Level"), QStringLiteral("Total"),
                          QStringLiteral("Paid with"), QStringLiteral("Change"), QStringLiteral("Counted"),
                          QStringLiteral("Result")});
    m_tabs->addTab(m_latest, QStringLiteral("Latest customers"));

    m_empty = new QLabel(m_pages);
    m_empty->setObjectName(QStringLiteral("EmptyHistory"));
    m_empty->setFont(heading);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_pages->addWidget(m_tabs);
    m_pages->addWidget(m_empty);
    root->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [this, &bold, buttons](const char *name, const QString &label) {
        auto *b = new QPushButton(label, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(bold);
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        buttons->addWidget(b);
        return b;
    };
    m_print = button("PrintProgress", QStringLiteral("Print…"));
    m_export = button("ExportCsv", QStringLiteral("Export CSV…"));
    if (m_source.clearHistory)
        m_clear = button("ClearHistory", QStringLiteral("Clear History…"));
    buttons->addStretch(1);
    QPushButton *close = button("CloseProgress", QStringLiteral("Close"));
    root->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, &ProgressWindow::printReport);
    connect(m_export, &QPushButton::clicked, this, &ProgressWindow::exportCsv);
    if (m_clear)
        connect(m_clear, &QPushButton::clicked, this, &ProgressWindow::clearHistory);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // Tab goes through the window as it reads: whose, the tabs, the chart,
    // the kinds, then the buttons.
    QList<QWidget *> order;
    if (m_chooser)
        order << m_chooser;
    order << m_tabs->tabBar() << m_chartView << m_kinds << m_latest << m_print << m_export;
    if (m_clear)
        order << m_clear;
    order << close;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    showPlayer(m_players.empty() ? -1 : 0);
    // Made for a netbook's 1024 x 600 with a panel and a title bar; on a
    // smaller screen as large as its free area allows, frame included.
    QSize size(980, 520);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size.expandedTo(minimumSizeHint()));
}

QString ProgressWindow::childName() const
{
    if (m_current < 0 || m_current >= int(m_players.size()))
        return QString();
    return m_players[std::size_t(m_current)].name;
}

void ProgressWindow::showPlayer(int index)
{
    m_current = index >= 0 && index < int(m_players.size()) ? index : -1;
    if (m_chooser && m_current >= 0) {
        const QSignalBlocker quiet(m_chooser);
        m_chooser->setCurrentIndex(m_current);
    }
    m_customers.clear();
    if (m_current >= 0 && m_source.customers)
        m_customers = m_source.customers(m_players[std::size_t(m_current)].id);
    m_report = shop::progressReport(m_customers, QDate::currentDate());
    const QString problem = m_source.problem ? m_source.problem() : QString();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());

    const QString name = childName();
    if (m_customers.empty()) {
        m_empty->setText(m_current < 0 ? QStringLiteral("No child has played yet.")
                                       : QStringLiteral("%1 has not served any customers yet.\n\n"
                                                        "Customers come to the counter when Customers Come "
                                                        "is chosen in the File menu.")
                                             .arg(name));
        m_pages->setCurrentWidget(m_empty);
        m_summary->setText(QString());
    } else {
        m_pages->setCurrentWidget(m_tabs);
        int right = 0;
        for (const shop::ProgressDay &d : m_report.days)
            right += d.rightFirstTime;
        m_summary->setText(m_report.customers == 0 ? QStringLiteral("No customers in the last 4 weeks")
                                                   : QStringLiteral("Last 4 weeks: %1, %2 right the first time")
                                                         .arg(customersText(m_report.customers))
                                                         .arg(right));
    }
    m_export->setEnabled(!m_customers.empty());
    if (m_clear)
        m_clear->setEnabled(!m_customers.empty());
    fillChart();
    fillTables();
}

void ProgressWindow::fillChart()
{
    if (m_report.customers == 0) {
        buildChart(*m_chart, m_report);
        m_noRecentDays->setText(QStringLiteral("No customers in the last 4 weeks.\n\n"
                                               "The tables show the customers before them."));
        m_chartPlace->setCurrentWidget(m_noRecentDays);
    } else {
        buildChart(*m_chart, m_report);
        m_chartPlace->setCurrentWidget(m_chartView);
    }
    m_chartView->setAccessibleDescription(chartSummary());
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(m_chartView, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QString ProgressWindow::chartSummary() const
{
    const auto &days = m_report.days;
    if (days.empty())
        return QString();
    const QString span = QStringLiteral("%1 to %2").arg(dayText(days.front().date), dayText(days.back().date));
    if (m_report.customers == 0)
        return QStringLiteral("No customers from %1.").arg(span);
    int right = 0, skipped = 0, played = 0;
    std::array<int, shop::lastLevel> levels{};
    const shop::ProgressDay *busiest = &days.front();
    for (const shop::ProgressDay &d : days) {
        right += d.rightFirstTime;
        skipped += d.skipped;
        played += d.customers > 0;
        for (std::size_t l = 0; l < levels.size(); ++l)
            levels[l] += d.byLevel[l];
        if (d.customers > busiest->customers)
            busiest = &d;
    }
    QStringList byLevel;
    for (std::size_t l = 0; l < levels.size(); ++l)
        if (levels[l] > 0)
            byLevel << QStringLiteral("level %1: %2").arg(l + 1).arg(levels[l]);
    const int percent = int(std::lround(100.0 * right / m_report.customers));
    return QStringLiteral("From %1: %2 on %3 of %4 days, %5 right the first time (%6%), %7 skipped. "
                          "Busiest day %8 with %9. By level: %10.")
        .arg(span, customersText(m_report.customers))
        .arg(played)
        .arg(days.size())
        .arg(right)
        .arg(percent)
        .arg(skipped)
        .arg(dayText(busiest->date), customersText(busiest->customers), byLevel.join(QStringLiteral(", ")));
}

void ProgressWindow::fillTables()
{
    const Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter;
    m_kinds->setRowCount(int(m_report.hardAmounts.size()));
    for (int row = 0; row < m_kinds->rowCount(); ++row) {
        const shop::HardAmount &a = m_report.hardAmounts[std::size_t(row)];
        m_kinds->setItem(row, 0, cell(a.name));
        m_kinds->setItem(row, 1, cell(QString::number(a.customers), number));
        m_kinds->setItem(row, 2, cell(QString::number(a.misses), number));
    }
    // An empty table would read as broken: say in words that none came up.
    if (m_report.hardAmounts.empty()) {
        m_kinds->setRowCount(1);
        m_kinds->setItem(0, 0, cell(QStringLiteral("None of these yet")));
    }
    // The kinds' names whole in whatever font the desktop gives: the table
    // takes the width they need and the chart the rest.
    QHeaderView *header = m_kinds->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_kinds->resizeColumnsToContents();
    int needed = 2 * m_kinds->frameWidth() + m_kinds->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_kinds->columnCount(); ++column)
        needed += m_kinds->columnWidth(column);
    m_kinds->setMinimumWidth(needed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);

    const QLocale locale = QLocale::system();
    // The desktop's clock, 12 or 24 hours, without the seconds some
    // languages' short format keeps.
    QString clock = locale.timeFormat(QLocale::ShortFormat);
    clock.remove(QStringLiteral(":ss"));
    m_latest->setRowCount(int(m_report.latest.size()));
    for (int row = 0; row < m_latest->rowCount(); ++row) {
        const shop::CustomerLine &c = m_report.latest[std::size_t(row)];
        const QString when =
            locale.toString(c.when.date(), QStringLiteral("ddd d MMM")) + u' ' + locale.toString(c.when.time(), clock);
        const QStringList texts{when, QString::number(c.level), c.total, c.cash, c.change, c.counted, c.verdict};
        for (int column = 0; column < int(texts.size()); ++column) {
            const bool amount = column >= 1 && column <= 4;
            m_latest->setItem(row, column, cell(texts[column], amount ? number : Qt::AlignLeft | Qt::AlignVCenter));
        }
        m_latest->item(row, 5)->setToolTip(c.counted);
    }
    m_latest->resizeColumnsToContents();
    m_latest->horizontalHeader()->setStretchLastSection(true);
}

bool ProgressWindow::printReport()
{
    helpprint::PrintSetup &setup = helpprint::printSetup();
    std::unique_ptr<QPrinter> printer = setup.makePrinter();
    if (!printer || !setup.askUser(*printer))
        return false;
    printer->setDocName(QStringLiteral("Progress of %1").arg(childName()));
    return drawPages(*printer);
}

bool ProgressWindow::drawPages(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false; // the print system reports its own errors
    const qreal k = printer.resolution() / 72.0;
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal margin = 36 * k;
    const QRectF body = paper.adjusted(margin, margin, -margin, -margin - 14 * k);
    const QString footer = helpprint::footerText(QDateTime::currentDateTime());
    int page = 1;
    qreal y = body.top();

    auto drawFooter = [&] {
        painter.setFont(printFont(9, false));
        painter.drawText(QPointF(body.left(), paper.bottom() - 24 * k),
                         QStringLiteral("page %1    %2").arg(page).arg(footer));
    };
    auto line = [&](const QString &text, int points, bool bold) {
        painter.setFont(printFont(points, bold));
        const qreal h = painter.fontMetrics().height();
        if (y + h > body.bottom()) {
            drawFooter();
            printer.newPage();
            ++page;
            y = body.top();
        }
        painter.drawText(QRectF(body.left(), y, body.width(), h), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += h;
    };
    // A row of a table: each text in its column, numbers to the right.
    auto row = [&](const QStringList &texts, const std::vector<qreal> &columns, bool bold) {
        painter.setFont(printFont(9, bold));
        const qreal h = painter.fontMetrics().height() + 2 * k;
        if (y + h > body.bottom()) {
            drawFooter();
            printer.newPage();
            ++page;
            y = body.top();
        }
        qreal x = body.left();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const qreal w = columns[std::size_t(i)] * body.width() - 4 * k;
            const QString shown = painter.fontMetrics().elidedText(texts[i], Qt::ElideRight, int(w));
            painter.drawText(QRectF(x, y, w, h), Qt::AlignLeft | Qt::AlignVCenter, shown);
            x += 4 * k;
            x += w;
        }
        y += h;
    };

    painter.setPen(Qt::black);
    line(QStringLiteral("Progress of %1").arg(childName()), 16, true);
    if (m_customers.empty()) {
        y += 8 * k;
        line(m_empty->text().section(u'\n', 0, 0), 11, false);
    } else {
        line(m_summary->text(), 11, false);
        y += 8 * k;
        if (m_report.customers > 0) {
            // A chart of its own at a fixed size, whether or not the
            // window is on screen, scaled to the page's width.
            QGraphicsScene scene;
            auto *chart = new QChart;
            scene.addItem(chart);
            styleChart(*chart);
            buildChart(*chart, m_report);
            const QSizeF size(900, 400);
            chart->resize(size);
            QCoreApplication::sendPostedEvents(); // lays the chart out
            const qreal h = body.width() * size.height() / size.width();
            scene.render(&painter, QRectF(body.left(), y, body.width(), h), QRectF(QPointF(), size));
            y += h + 10 * k;
        }
        line(QStringLiteral("Kinds of change, all customers"), 12, true);
        const std::vector<qreal> kindColumns{0.6, 0.2, 0.2};
        row({QStringLiteral("Kind of change"), QStringLiteral("Customers"), QStringLiteral("Misses")}, kindColumns,
            true);
        for (const shop::HardAmount &a : m_report.hardAmounts)
            row({a.name, QString::number(a.customers), QString::number(a.misses)}, kindColumns, false);
        y += 10 * k;
        line(QStringLiteral("Latest customers"), 12, true);
        const std::vector<qreal> latestColumns{0.17, 0.06, 0.09, 0.1, 0.09, 0.31, 0.18};
        QStringList headers;
        for (int c = 0; c < m_latest->columnCount(); ++c)
            headers << m_latest->horizontalHeaderItem(c)->text();
        row(headers, latestColumns, true);
        for (int r = 0; r < m_latest->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < m_latest->columnCount(); ++c)
                texts << m_latest->item(r, c)->text();
            row(texts, latestColumns, false);
        }
    }
    drawFooter();
    painter.end();
    return true;
}

bool ProgressWindow::exportCsv()
{
    if (m_current < 0)
        return false;
    const QString name = childName();
    const QString path = askSaveFile(this, suggestedCsvPath(name));
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    const QByteArray bytes = shop::progressCsv(m_customers, name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        tell(this, QStringLiteral("The progress could not be saved as %1:\n%2\n\n"
                                  "Try another folder, or make room on the disk.")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool ProgressWindow::clearHistory()
{
    if (m_current < 0 || !m_source.clearHistory)
        return false;
    const QString name = childName();
    if (!confirm(this, QStringLiteral("Forget all of %1's customers?\n\n"
                                      "The progress shown here cannot be brought back.")
                           .arg(name)))
        return false;
    const bool cleared = m_source.clearHistory(m_players[std::size_t(m_current)].id);
    if (!cleared)
        tell(this, QStringLiteral("%1's customers could not be forgotten: the history was left as it was.").arg(name));
    showPlayer(m_current);
    return cleared;
}

} // namespace progress
