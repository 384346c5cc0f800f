#pragma once
// One customer at the counter as the history keeps it: who served, at which
// level, in which money, what was paid and owed, and every count the child
// made. The counter fills one in when a customer is served or skipped; the
// history stores it and the progress window reads it back.
#include "shop/customer.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace shop {

struct ServedCustomer {
    QDateTime when; // served (or skipped); kept in UTC, shown in local time
    QString player; // the profile's id, as the players' file keeps it
    int level = firstLevel;
    QString money;                  // the ISO 4217 code of the money in use: "USD", "GBP"
    qint32 total = 0;               // what was due (the cash amount where the money rounds cash)
    qint32 cash = 0;                // what the customer handed over
    std::vector<qint32> cashPieces; // the notes and coins of cash, largest first
    qint32 expectedChange = 0;
    // Every count the child checked with OK, the pieces in the order they
    // were laid down; a customer right at the first count has one.
    std::vector<std::vector<qint32>> counts;
    int misses = 0;          // counts that were wrong
    bool hintShown = false;  // the count-up hint came after a miss
    bool shownRight = false; // the game showed the change after the second miss
    bool skipped = false;    // the child moved on before the customer was served

    bool rightFirstTime() const { return !skipped && !shownRight && misses == 0; }
    friend bool operator==(const ServedCustomer &, const ServedCustomer &) = default;
};

} // namespace shop
