#pragma once
// A plausible stretch of play for filling a history: every day each child
// serves a run of customers in US dollars, most counted right at once, some
// after a miss, a few shown the change or skipped. The same seed gives the
// same customers, oldest first.
#include "shop/servedcustomer.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <vector>

namespace testsupport {

// The fewest US pieces that make amount, largest first.
inline std::vector<qint32> usPieces(qint32 amount)
{
    static const qint32 units[] = {2000, 1000, 500, 100, 25, 10, 5, 1};
    std::vector<qint32> pieces;
    for (const qint32 unit : units) {
        for (; amount >= unit; amount -= unit)
            pieces.push_back(unit);
    }
    return pieces;
}

inline std::vector<shop::ServedCustomer> historyYear(const QStringList &players, int days = 365, int perDay = 25,
                                                     quint32 seed = 1)
{
    QRandomGenerator dice(seed);
    const QDateTime start(QDate(2024, 1, 1), QTime(7, 0), Qt::UTC);
    std::vector<shop::ServedCustomer> customers;
    customers.reserve(size_t(players.size()) * size_t(days) * size_t(perDay));
    for (int day = 0; day < days; ++day) {
        for (qsizetype p = 0; p < players.size(); ++p) {
            // Each child plays an hour of their own, a customer every minute or so.
            const QDateTime first = start.addDays(day).addSecs(3600 * p);
            for (int i = 0; i < perDay; ++i) {
                shop::ServedCustomer c;
                c.when = first.addSecs(60 * i + dice.bounded(30)).addMSecs(dice.bounded(1000));
                c.player = players[p];
                c.level = shop::firstLevel + day * (shop::lastLevel - shop::firstLevel + 1) / days;
                c.money = QStringLiteral("USD");
                c.total = dice.bounded(25, 1900);
                c.cash = c.total <= 500 ? 500 : c.total <= 1000 ? 1000 : 2000;
                c.cashPieces = usPieces(c.cash);
                c.expectedChange = c.cash - c.total;
                const int roll = dice.bounded(100);
                if (roll < 3) {
                    c.skipped = true;
                } else if (roll < 20) {
                    // A miss (one coin too few), the count-up hint, then a
                    // right count or, after a second miss, the change shown.
                    auto wrong = usPieces(c.expectedChange);
                    if (!wrong.empty())
                        wrong.pop_back();
                    c.counts.push_back(wrong);
                    c.hintShown = true;
                    c.misses = roll < 8 ? 2 : 1;
                    c.counts.push_back(roll < 8 ? wrong : usPieces(c.expectedChange));
                    c.shownRight = roll < 8;
                } else {
                    c.counts.push_back(usPieces(c.expectedChange));
                }
                customers.push_back(std::move(c));
            }
        }
    }
    return customers;
}

} // namespace testsupport
