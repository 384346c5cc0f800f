// What the children's history costs the counter and the progress window: a
// database holding a year of play for three children (25 customers a day
// each), then the time to record one more customer (as the counter does
// after each one), to open the file (as the game does at start, with its
// check of the file), and to read one child's year or last month back (as
// the progress window does).
//
// Usage: zbench_history [customers recorded (500)] [folder for the database]
// Prints figures; never fails. The database goes into a temporary folder
// unless one is given (to measure on another disk).
#include "history/history.h"
#include "support/historyyear.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void say(const QString &line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString ms(double value)
{
    return QString::number(value, 'f', value < 1 ? 3 : 1) + QStringLiteral(" ms");
}

// Runs f n times; median, 95th percentile and largest time of one, in ms.
struct Figures {
    double median, p95, max;
};
Figures timed(int n, const std::function<void(int)> &f)
{
    std::vector<double> times;
    times.reserve(size_t(n));
    QElapsedTimer clock;
    for (int i = 0; i < n; ++i) {
        clock.start();
        f(i);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double p) { return times[std::min(times.size() - 1, size_t(p * double(times.size())))]; };
    return {at(0.5), at(0.95), times.back()};
}

QString line(const QString &what, const Figures &f)
{
    return QStringLiteral("  %1 median %2, p95 %3, max %4")
        .arg(what.leftJustified(34), ms(f.median), ms(f.p95), ms(f.max));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 500;
    QTemporaryDir temporary(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/zbench-XXXXXX") : QString());
    if (!temporary.isValid()) {
        say(QStringLiteral("  (no temporary folder: history not measured)"));
        return 0;
    }
    const QString path = temporary.filePath(QStringLiteral("zingaroo-history.sqlite"));
    const QStringList children = {QStringLiteral("ada"), QStringLiteral("ben"), QStringLiteral("cleo")};
    const auto year = testsupport::historyYear(children);

    QElapsedTimer clock;
    clock.start();
    {
        history::History h(path);
        if (!h.open()) {
            say(QStringLiteral("  ") + h.problem());
            return 0;
        }
        for (const auto &c : year) {
            if (!h.record(c)) {
                say(QStringLiteral("  ") + h.problem());
                return 0;
            }
        }
    }
    say(QStringLiteral("  a year for three children: %1 customers recorded one by one in %2 s, file %3 MB")
            .arg(year.size())
            .arg(QString::number(double(clock.elapsed()) / 1000, 'f', 1),
                 QString::number(double(QFileInfo(path).size()) / 1e6, 'f', 1)));

    say(line(QStringLiteral("open (with the file's check):"), timed(20, [&](int) {
                 history::History h(path);
                 h.open();
             })));

    history::History h(path);
    h.open();
    const QDateTime after = year.back().when;
    say(line(QStringLiteral("record one customer (%1):").arg(records), timed(records, [&](int i) {
                 shop::ServedCustomer c = year[size_t(i) % year.size()];
                 c.when = after.addSecs(60 * (i + 1));
                 h.record(c);
             })));

    size_t rows = 0;
    say(line(QStringLiteral("read one child's year (20):"),
             timed(20, [&](int) { rows = h.customers(children[1]).size(); })));
    say(QStringLiteral("    (%1 customers)").arg(rows));
    const QDateTime monthAgo = after.addDays(-30);
    say(line(QStringLiteral("read one child's last 30 days (20):"),
             timed(20, [&](int) { rows = h.customers(children[1], monthAgo).size(); })));
    say(QStringLiteral("    (%1 customers)").arg(rows));
    return 0;
}
