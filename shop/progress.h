#pragma once
// What a parent reads about one child's customers: the days of the last four
// weeks, the kinds of change that give the child trouble, the latest
// customers one by one, and the whole history as a spreadsheet file. Plain
// rules over the served customers the history keeps; the progress window
// only shows them.
#include "shop/currency.h"
#include "shop/servedcustomer.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <array>
#include <vector>

namespace shop {

inline constexpr int progressDays = 28;    // four weeks, today the last
inline constexpr int latestCustomers = 20; // the latest customers listed

// One local day: everyone who came to the counter, of whom some were right
// at the first count and some were skipped; byLevel counts all of them by
// the level they came at (level 1 at index 0).
struct ProgressDay {
    QDate date;
    int customers = 0;
    int rightFirstTime = 0;
    int skipped = 0;
    std::array<int, lastLevel> byLevel{};
    friend bool operator==(const ProgressDay &, const ProgressDay &) = default;
};

// The kinds of change a child meets; one customer may be of several.
enum class ChangeKind {
    NoChange,    // exact money
    SmallCoin,   // under one unit, with the quarter-sized coin in it
    AcrossUnit,  // counting up from the total passes a whole unit
    NeedsNote,   // the change holds a note or bill
    FromLargest, // paid with the largest note customers carry
};
inline constexpr std::array<ChangeKind, 5> changeKinds{ChangeKind::NoChange, ChangeKind::SmallCoin,
                                                       ChangeKind::AcrossUnit, ChangeKind::NeedsNote,
                                                       ChangeKind::FromLargest};

// A kind of change in one money, with how many customers were of it and how
// many of those were not right at the first count (skipped ones included).
struct HardAmount {
    ChangeKind kind = ChangeKind::NoChange;
    QString money; // the ISO code
    QString name;  // "Change from $20"
    int customers = 0;
    int misses = 0;
};

// One customer as the latest customers' table shows it; texts are the
// customer's own money.
struct CustomerLine {
    QDateTime when; // local time
    int level = firstLevel;
    QString total;
    QString cash;
    QString change;
    QString counted; // the last count's pieces, "$1, $.25"
    QString verdict; // "Right first time", "Skipped", …
};

struct ProgressReport {
    std::vector<ProgressDay> days;       // progressDays of them, oldest first, ending today
    std::vector<HardAmount> hardAmounts; // kinds met at least once, by kind then by money
    std::vector<CustomerLine> latest;    // newest first
    int customers = 0;                   // in all, every day
};

// The money a record was played in; US dollars where the code is unknown.
const Currency &moneyOf(const ServedCustomer &customer);

// Which kinds of change a customer's change is, in that customer's money.
std::vector<ChangeKind> changeKindsOf(const ServedCustomer &customer);
// A kind as a parent reads it, in the money's own texts: "Change that needs
// quarters", "Change that needs 20p coins", "Change across a pound",
// "Change from £20".
QString changeKindName(ChangeKind kind, const Currency &money);
// "Right first time", "Right after 1 miss", "Shown the change", "Skipped".
QString verdictText(const ServedCustomer &customer);
// Pieces in a money, as its buttons write them: "£5, 20p, 1p".
QString piecesText(const Currency &money, const std::vector<qint32> &pieces);

// The report of a child's customers (oldest first) up to today, days taken
// in zone's local dates.
ProgressReport progressReport(const std::vector<ServedCustomer> &customers, QDate today,
                              const QTimeZone &zone = QTimeZone::systemTimeZone());

// A time as ISO 8601 in zone's local time with its offset:
// "2026-12-13T17:05:00+01:00".
QString isoLocalTime(const QDateTime &when, const QTimeZone &zone);

// One field of a spreadsheet row: quoted when it holds a comma, a quote or a
// line break, and a text a spreadsheet would run as a formula (starting
// with = + - @, a tab or a carriage return) set off with an apostrophe.
QString csvText(const QString &text);

// The whole history of one child as a spreadsheet file: UTF-8 with a byte
// order mark, a header line, one row a customer oldest first, lines ended
// with CR LF.
QByteArray progressCsv(const std::vector<ServedCustomer> &customers, const QString &childName,
                       const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace shop
