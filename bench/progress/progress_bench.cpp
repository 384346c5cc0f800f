// How long a parent waits for the Progress window: made from an in-memory
// source holding a year of customers for three children (about 25 a day
// each), then shown and painted once, timed in milliseconds. Switching to
// another child is timed the same way. Then the same from that year kept in
// a history database, read back as the game reads it.
//
// Usage: zbench_progress [runs (7)] [customers a day (25)]
// Prints figures; never fails. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "history/history.h"
#include "progress/progresswindow.h"
#include "shop/currency.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A year of one child's customers, oldest first: the same plain dice every
// run, so that runs compare.
std::vector<shop::ServedCustomer> yearOf(const QString &player, int perDay, quint64 seed)
{
    shop::Dice dice(seed);
    std::vector<shop::ServedCustomer> all;
    const QDate today = QDate::currentDate();
    for (int day = 364; day >= 0; --day) {
        const int count = dice.between(perDay / 2, perDay * 3 / 2);
        for (int i = 0; i < count; ++i) {
            shop::ServedCustomer c;
            c.when = QDateTime(today.addDays(-day), QTime(8, 0).addSecs(i * 97)).toUTC();
            c.player = player;
            c.level = dice.between(shop::firstLevel, shop::lastLevel);
            c.money = QStringLiteral("USD");
            c.total = dice.between(5, 1995);
            const qint32 cashes[] = {100, 500, 1000, 2000};
            c.cash = *std::ranges::find_if(cashes, [&c](qint32 note) { return note >= c.total; });
            c.cashPieces = {c.cash};
            c.expectedChange = c.cash - c.total;
            c.misses = dice.oneIn(4) ? dice.between(1, 2) : 0;
            c.shownRight = c.misses == 2;
            c.skipped = dice.oneIn(30);
            for (int n = 0; n <= c.misses; ++n)
                c.counts.push_back(shop::fewestPieces(shop::usDollars(), c.expectedChange));
            all.push_back(std::move(c));
        }
    }
    return all;
}

double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v.empty() ? 0 : v[v.size() / 2];
}

// Everything the window leaves for the event loop, then one paint of all
// of it into an image: what reaches the screen.
void paintOnce(QWidget &w)
{
    QCoreApplication::processEvents();
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter g(&image);
    w.render(&g);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int perDay = argc > 2 ? std::max(1, std::atoi(argv[2])) : 25;

    std::map<QString, std::vector<shop::ServedCustomer>> history;
    const QStringList ids{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    std::size_t total = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        history[ids[i]] = yearOf(ids[i], perDay, quint64(i + 1));
        total += history[ids[i]].size();
    }
    progress::ProgressSource source;
    source.players = [] {
        return std::vector<progress::PlayerEntry>{{QStringLiteral("a"), QStringLiteral("Anna"), Qt::red},
                                                  {QStringLiteral("b"), QStringLiteral("Ben"), Qt::blue},
                                                  {QStringLiteral("c"), QStringLiteral("Cleo"), Qt::darkGreen}};
    };
    // A copy per call, as a database read hands the window its own.
    source.customers = [&history](const QString &id) { return history[id]; };

    const auto measure = [runs](const progress::ProgressSource &source, const char *from) {
        std::vector<double> open, construct, change;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            auto *w = new progress::ProgressWindow(source);
            const double made = double(t.nsecsElapsed()) / 1e6;
            w->show();
            paintOnce(*w);
            open.push_back(double(t.nsecsElapsed()) / 1e6);
            construct.push_back(made);
            t.restart();
            w->findChild<QComboBox *>()->setCurrentIndex(1 + run % 2);
            paintOnce(*w);
            change.push_back(double(t.nsecsElapsed()) / 1e6);
            delete w;
            QCoreApplication::processEvents();
        }
        std::printf("%-34s %10s %10s %10s\n", from, "median", "min", "max");
        auto row = [](const char *name, const std::vector<double> &v) {
            std::printf("%-34s %10.1f %10.1f %10.1f\n", name, median(v), *std::ranges::min_element(v),
                        *std::ranges::max_element(v));
        };
        row("made (constructor)", construct);
        row("made, shown and painted", open);
        row("another child, painted", change);
    };
    std::printf("history: 3 children, %zu customers in all (a year, about %d a day each)\n", total, perDay);
    measure(source, "ms, from memory");

    QTemporaryDir folder;
    history::History kept(folder.filePath(QStringLiteral("zingaroo-history.sqlite")));
    if (!kept.open()) {
        std::printf("no history database: %s\n", qPrintable(kept.problem()));
        return 0;
    }
    for (const auto &[id, customers] : history)
        for (const shop::ServedCustomer &c : customers)
            kept.record(c);
    source.customers = [&kept](const QString &id) { return kept.customers(id); };
    measure(source, "ms, from the history database");
    return 0;
}
