/*
 * Turns the served customers a history keeps into what a parent reads. changeKindsOf sorts each
 * customer's change into kinds in that customer's own money. progressReport counts the last
 * progressDays local days, tallies the kinds met by kind and money, and lists the latest
 * customers. progressCsv writes every customer as one spreadsheet row. moneyOf, falling back to US
 * dollars for an unknown key, gives every function a currency, and both reports take the customers
 * oldest first.
 */
#include "shop/progress.h"

#include "shop/customer.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <utility>

namespace shop {

namespace {

bool contains(const std::vector<qint32> &pieces, qint32 piece)
{
    return std::ranges::find(pieces, piece) != pieces.end();
}

// The coin a child reaches for in change under a unit, as the quarter is in
// dollars: the largest coin on the buttons below half the customers' unit
// (25¢, 20p, 20c, ₹20).
qint32 quarterCoin(const Currency &money)
{
    // Only a piece that is both a button and a coin, and strictly below half the unit, qualifies:
    // with a unit of 100 a piece of 50 is out. No such piece gives 0.
    const qint32 unit = customerCash(money).dollar;
    qint32 best = 0;
    for (qint32 piece : money.buttons)
        if (piece < unit / 2 && piece > best && std::ranges::find(money.coins, piece) != money.coins.end())
            best = piece;
    return best;
}

QString word(const char16_t *s)
{
    return QStringView(s).toString();
}

// Quoted as RFC 4180 asks, only where the field needs it.
QString csvQuoted(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

const Currency &moneyOf(const ServedCustomer &customer)
{
    const Currency *money = currencyByKey(customer.money);
    return money ? *money : usDollars();
}

std::vector<ChangeKind> changeKindsOf(const ServedCustomer &customer)
{
    const Currency &money = moneyOf(customer);
    const qint32 unit = customerCash(money).dollar;
    const qint32 change = customer.expectedChange;
    std::vector<ChangeKind> kinds;
    if (change == 0) {
        kinds.push_back(ChangeKind::NoChange);
    } else if (change > 0) {
        const std::vector<qint32> pieces = fewestPieces(money, change);
        // SmallCoin needs change under one unit whose fewest-pieces breakdown holds the
        // quarter-sized coin.
        if (change < unit && contains(pieces, quarterCoin(money)))
            kinds.push_back(ChangeKind::SmallCoin);
        // Counting up from 3.45 to 5.00 goes through 4.00; from 4.75 to 5.00
        // it only reaches the whole unit.
        if (customer.total > 0 && customer.total % unit != 0) {
            // In cents with a unit of 100: total 345 and change 155 give nextWhole 400, and 500
            // passes it, so AcrossUnit; total 475 and change 25 only reach 500, so not. A total
            // that is whole units never counts, and the sums are 64-bit.
            const qint64 nextWhole = (qint64(customer.total) / unit + 1) * unit;
            if (qint64(customer.total) + change > nextWhole)
                kinds.push_back(ChangeKind::AcrossUnit);
        }
        if (std::ranges::any_of(pieces, [&money](qint32 piece) { return isNote(money, piece); }))
            kinds.push_back(ChangeKind::NeedsNote);
    }
    // Checked whatever the change, so exact money paid with this note is both NoChange and
    // FromLargest, and negative change can only be this kind. It needs the customers' notes to be
    // non-empty.
    if (contains(customer.cashPieces, customerCash(money).notes.back()))
        kinds.push_back(ChangeKind::FromLargest);
    return kinds;
}

QString changeKindName(ChangeKind kind, const Currency &money)
{
    switch (kind) {
    case ChangeKind::NoChange:
        return QStringLiteral("No change (exact money)");
    case ChangeKind::SmallCoin: {
        const qint32 coin = quarterCoin(money);
        // Dollars keep their own wording; other moneys name the coin's piece text and, when that
        // piece is a note, the note word with an s.
        if (money.id == CurrencyId::USD)
            return QStringLiteral("Change that needs quarters");
        const QString kindWord = isNote(money, coin) ? word(money.noteWord) + u's' : QStringLiteral("coins");
        return QStringLiteral("Change that needs %1 %2").arg(pieceText(money, coin), kindWord);
    }
    case ChangeKind::AcrossUnit: {
        const qint32 unit = customerCash(money).dollar;
        if (unit == money.unitsPerMajor)
            return QStringLiteral("Change across a %1").arg(word(money.majorWord));
        return QStringLiteral("Change across %1").arg(pieceText(money, unit));
    }
    case ChangeKind::NeedsNote:
        return QStringLiteral("Change that needs a %1").arg(word(money.noteWord));
    case ChangeKind::FromLargest:
        return QStringLiteral("Change from %1").arg(pieceText(money, customerCash(money).notes.back()));
    }
    return {};
}

QString verdictText(const ServedCustomer &customer)
{
    // The order decides: a skipped customer reads Skipped even if shown the change, and one shown
    // the change never reports its misses.
    if (customer.skipped)
        return QStringLiteral("Skipped");
    if (customer.shownRight)
        return QStringLiteral("Shown the change");
    if (customer.misses == 0)
        return QStringLiteral("Right first time");
    if (customer.misses == 1)
        return QStringLiteral("Right after 1 miss");
    return QStringLiteral("Right after %1 misses").arg(customer.misses);
}

QString piecesText(const Currency &money, const std::vector<qint32> &pieces)
{
    QStringList parts;
    for (qint32 piece : pieces)
        parts << pieceText(money, piece);
    return parts.join(QStringLiteral(", "));
}

ProgressReport progressReport(const std::vector<ServedCustomer> &customers, QDate today, const QTimeZone &zone)
{
    ProgressReport report;
    const QDate first = today.addDays(1 - progressDays);
    report.days.resize(progressDays);
    for (int i = 0; i < progressDays; ++i)
        report.days[std::size_t(i)].date = first.addDays(i);

    // Hard amounts keyed by kind, then by the order each money first came.
    std::vector<QString> moneys;
    std::map<std::pair<int, std::size_t>, HardAmount> amounts;

    for (const ServedCustomer &c : customers) {
        // The day is the local date in zone. A customer outside the four weeks is left out of days
        // and byLevel, but still counts in hardAmounts, which cover the whole history.
        const qint64 day = first.daysTo(c.when.toTimeZone(zone).date());
        if (day >= 0 && day < progressDays) {
            ProgressDay &d = report.days[std::size_t(day)];
            ++d.customers;
            d.rightFirstTime += c.rightFirstTime();
            d.skipped += c.skipped;
            ++d.byLevel[std::size_t(std::clamp(c.level, firstLevel, lastLevel) - firstLevel)];
        }
        const Currency &money = moneyOf(c);
        const QString key = QString::fromLatin1(money.key);
        auto known = std::ranges::find(moneys, key);
        // Taken before push_back: for a new key the distance equals the size, which is the index
        // the key then gets. The map, keyed by kind then this index, orders hardAmounts by kind,
        // then by the order each money first appeared.
        const std::size_t moneyIndex = std::size_t(known - moneys.begin());
        if (known == moneys.end())
            moneys.push_back(key);
        for (ChangeKind kind : changeKindsOf(c)) {
            HardAmount &a = amounts[{int(kind), moneyIndex}];
            // The map default-constructs an entry with no customers; the first customer of that
            // kind and money fills its name.
            if (a.customers == 0)
                a = HardAmount{kind, key, changeKindName(kind, money), 0, 0};
            ++a.customers;
            a.misses += !c.rightFirstTime();
        }
    }
    // The total sums the days only, so it counts just the last four weeks, not the whole history.
    for (const ProgressDay &d : report.days)
        report.customers += d.customers;
    for (auto &[key, amount] : amounts)
        report.hardAmounts.push_back(std::move(amount));

    const std::size_t shown = std::min<std::size_t>(customers.size(), latestCustomers);
    // Walking back from the end lists the newest first, at most latestCustomers of them; a
    // customer with no count gets an empty counted text.
    for (auto it = customers.rbegin(); it != customers.rbegin() + std::ptrdiff_t(shown); ++it) {
        const Currency &money = moneyOf(*it);
        report.latest.push_back(CustomerLine{it->when.toTimeZone(zone), it->level, moneyText(money, it->total),
                                             moneyText(money, it->cash), moneyText(money, it->expectedChange),
                                             it->counts.empty() ? QString() : piecesText(money, it->counts.back()),
                                             verdictText(*it)});
    }
    return report;
}

QString isoLocalTime(const QDateTime &when, const QTimeZone &zone)
{
    const QDateTime local = when.toTimeZone(zone);
    const int offset = local.offsetFromUtc();
    // The sign is taken from offset apart, so minutes is a magnitude: an offset of -19800 seconds
    // gives 330 minutes and "-05:30". Seconds inside an offset are dropped.
    const int minutes = std::abs(offset) / 60;
    const QDate d = local.date();
    const QTime t = local.time();
    const QLatin1Char zero('0');
    return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
        .arg(d.year(), 4, 10, zero)
        .arg(d.month(), 2, 10, zero)
        .arg(d.day(), 2, 10, zero)
        .arg(t.hour(), 2, 10, zero)
        .arg(t.minute(), 2, 10, zero)
        .arg(t.second(), 2, 10, zero)
        .arg(QChar(offset < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, zero)
        .arg(minutes % 60, 2, 10, zero);
}

QString csvText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character is checked: "=SUM(A1)" becomes "'=SUM(A1)", then it is quoted if it
    // holds a comma, quote or line break.
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return csvQuoted(u'\'' + text);
    return csvQuoted(text);
}

QByteArray progressCsv(const std::vector<ServedCustomer> &customers, const QString &childName, const QTimeZone &zone)
{
    // Spreadsheets take CR LF lines whatever the system; the byte order mark
    // makes them read the file as UTF-8, else "£" arrives as "Â£".
    const QString eol = QStringLiteral("\r\n");
    QString out = QStringLiteral("\uFEFF");
    out += QStringLiteral("Date,Child,Level,Money,Total,Cash,Cash pieces,Expected change,Counts,Misses,"
                          "Hint shown,Shown the change,Skipped,Result")
           + eol;
    const QString name = csvText(childName);
    for (const ServedCustomer &c : customers) {
        const Currency &money = moneyOf(c);
        // Each count the child made becomes one pieces text, and the counts are joined with "; "
        // into the one Counts field.
        QStringList counts;
        for (const std::vector<qint32> &count : c.counts)
            counts << piecesText(money, count);
        // Money texts are the counter's own ("$2.35"): they never start a
        // formula and go in as they are.
        const QStringList fields{isoLocalTime(c.when, zone),
                                 name,
                                 QString::number(c.level),
                                 QString::fromLatin1(money.key),
                                 csvQuoted(moneyText(money, c.total)),
                                 csvQuoted(moneyText(money, c.cash)),
                                 csvText(piecesText(money, c.cashPieces)),
                                 csvQuoted(moneyText(money, c.expectedChange)),
                                 csvText(counts.join(QStringLiteral("; "))),
                                 QString::number(c.misses),
                                 yesNo(c.hintShown),
                                 yesNo(c.shownRight),
                                 yesNo(c.skipped),
                                 csvText(verdictText(c))};
        // Fourteen fields, in the header's order: a column added to one needs adding to the other.
        out += fields.join(u',') + eol;
    }
    return out.toUtf8();
}

} // namespace shop
