#pragma once
// The customer history_writer records as number i: every field follows from
// i, so a reader tells a whole row from a partial one by comparing.
#include "shop/servedcustomer.h"

#include <QDateTime>

inline shop::ServedCustomer writtenCustomer(qint64 i)
{
    shop::ServedCustomer c;
    c.when = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(i * 1001);
    c.player = QStringLiteral("writer");
    c.level = shop::firstLevel + int(i % 3);
    c.money = i % 2 ? QStringLiteral("EUR") : QStringLiteral("USD");
    c.total = qint32(i);
    c.cash = qint32(i + 2000);
    c.cashPieces = {2000, qint32(i % 7)};
    c.expectedChange = 2000;
    for (qint64 n = 0; n < i % 4; ++n)
        c.counts.push_back({qint32(i), qint32(n), 1000});
    c.misses = int(i % 5);
    c.hintShown = i % 2;
    c.shownRight = i % 3 == 0;
    c.skipped = i % 11 == 0;
    return c;
}
