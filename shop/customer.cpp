#include "shop/customer.h"

#include "shop/order.h"
#include "shop/rules.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace shop {

quint64 Dice::next()
{
    quint64 z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Dice::between(int low, int high)
{
    if (high <= low)
        return low;
    const quint64 span = static_cast<quint64>(static_cast<qint64>(high) - low) + 1;
    // Throws past the last whole multiple of span are thrown again, so that
    // every value is equally likely.
    const quint64 limit = ~0ULL - (~0ULL % span);
    quint64 throwValue = next();
    while (throwValue >= limit)
        throwValue = next();
    return static_cast<int>(low + static_cast<qint64>(throwValue % span));
}

qint32 CustomerOrder::change() const
{
    return addCents(cash, -static_cast<qint64>(total));
}

int CustomerOrder::itemCount() const
{
    qint64 count = 0;
    for (qint32 q : quantities)
        count += q;
    return static_cast<int>(qMin<qint64>(count, std::numeric_limits<int>::max()));
}

namespace {

struct LevelRule {
    int fewestItems, mostItems;
};

LevelRule levelRule(int level)
{
    switch (level) {
    case 1:
        return {1, 2};
    case 2:
        return {1, 4};
    default:
        return {4, 8};
    }
}

// Bills of one kind, largest first.
std::vector<qint32> bills(qint32 bill, qint32 count)
{
    return std::vector<qint32>(static_cast<std::size_t>(count), bill);
}

// The smallest single bill that covers total with at least minChange left
// over, or enough $20 bills when none does.
std::vector<qint32> billsCovering(qint32 total, qint32 minChange, const std::vector<qint32> &choices, Dice &dice)
{
    std::vector<qint32> fitting;
    for (qint32 bill : choices)
        if (static_cast<qint64>(bill) - total >= minChange)
            fitting.push_back(bill);
    if (!fitting.empty())
        return {fitting[static_cast<std::size_t>(dice.between(0, static_cast<int>(fitting.size()) - 1))]};
    const qint64 needed = static_cast<qint64>(total) + minChange;
    const qint64 twenties = qMax<qint64>(1, (needed + 1999) / 2000);
    // Beyond the 32-bit range of the amount paid there is no sensible cash.
    return bills(2000, static_cast<qint32>(qMin<qint64>(twenties, std::numeric_limits<qint32>::max() / 2000)));
}

qint32 sum(const std::vector<qint32> &pieces)
{
    qint32 s = 0;
    for (qint32 p : pieces)
        s = addCents(s, p);
    return s;
}

} // namespace

CustomerOrder nextCustomer(int level, const std::array<QString, 8> &regularPrices, bool saleOn, Dice &dice)
{
    CustomerOrder order;
    order.level = qBound(firstLevel, level, lastLevel);
    order.sale = order.level == 3 ? dice.oneIn(3) : saleOn;

    // The texts the price fields show: the sale prices come from the same
    // rule the counter uses, so the child's total and the customer's agree.
    std::array<QString, 8> prices;
    std::vector<int> forSale;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        prices[i] = order.sale ? salePrice(regularPrices[i]) : regularPrices[i];
        if (wholePart(textValue(prices[i])) > 0)
            forSale.push_back(static_cast<int>(i));
    }
    if (forSale.empty())
        return order;

    const LevelRule rule = levelRule(order.level);
    auto draw = [&] {
        order.quantities.fill(0);
        order.subtotal = 0;
        const int count = dice.between(rule.fewestItems, rule.mostItems);
        for (int k = 0; k < count; ++k) {
            const int i = forSale[static_cast<std::size_t>(dice.between(0, static_cast<int>(forSale.size()) - 1))];
            ++order.quantities[static_cast<std::size_t>(i)];
            order.subtotal = addItem(order.subtotal, prices[static_cast<std::size_t>(i)]);
        }
        order.total = totalWithTax(order.subtotal);
    };

    if (order.level == 1) {
        // A $1 bill with something to count back: the total is at most 99
        // cents. Prices too high for that get a few more draws, then the
        // cheapest single item.
        for (int attempt = 0; attempt < 64; ++attempt) {
            draw();
            if (order.total < 100)
                break;
        }
        if (order.total >= 100) {
            const auto cheapest = std::min_element(forSale.begin(), forSale.end(), [&](int a, int b) {
                return textValue(prices[static_cast<std::size_t>(a)]) < textValue(prices[static_cast<std::size_t>(b)]);
            });
            order.quantities.fill(0);
            order.quantities[static_cast<std::size_t>(*cheapest)] = 1;
            order.subtotal = addItem(0, prices[static_cast<std::size_t>(*cheapest)]);
            order.total = totalWithTax(order.subtotal);
        }
        order.cashPieces = order.total < 100 ? std::vector<qint32>{100} : billsCovering(order.total, 0, {500}, dice);
    } else if (order.level == 2) {
        draw();
        // The smallest bill from $5 up that covers the total.
        for (qint32 bill : {500, 1000, 2000}) {
            if (bill >= order.total) {
                order.cashPieces = {bill};
                break;
            }
        }
        if (order.cashPieces.empty())
            order.cashPieces = billsCovering(order.total, 0, {}, dice);
    } else {
        draw();
        // Any of the bills that leaves a dollar or more to give back.
        order.cashPieces = billsCovering(order.total, 100, {500, 1000, 2000}, dice);
    }
    order.cash = sum(order.cashPieces);
    return order;
}

std::vector<qint32> fewestPieces(qint32 cents)
{
    std::vector<qint32> pieces;
    qint32 left = qMax(cents, 0);
    for (qint32 piece : counterMoney) {
        const qint32 count = left / piece;
        pieces.insert(pieces.end(), static_cast<std::size_t>(count), piece);
        left -= count * piece;
    }
    return pieces;
}

QString pieceText(qint32 cents)
{
    if (cents >= 100 && cents % 100 == 0)
        return QStringLiteral("$%1").arg(cents / 100);
    if (cents > 0 && cents < 100)
        return QStringLiteral("%1\u00a2").arg(cents);
    return moneyText(centsToDollars(cents));
}

QString piecesText(const std::vector<qint32> &pieces)
{
    QStringList parts;
    for (std::size_t i = 0; i < pieces.size();) {
        std::size_t j = i;
        while (j < pieces.size() && pieces[j] == pieces[i])
            ++j;
        const std::size_t count = j - i;
        parts << (count == 1 ? pieceText(pieces[i])
                             : QStringLiteral("%1 \u00d7 %2").arg(count).arg(pieceText(pieces[i])));
        i = j;
    }
    return parts.join(QStringLiteral(" + "));
}

QString itemNameFor(int n, qint32 quantity)
{
    const QString name = QString::fromLatin1(items[static_cast<std::size_t>(n - 1)].name);
    if (quantity == 1 || name.endsWith(u's'))
        return name;
    return name + u's';
}

QStringList orderLines(const CustomerOrder &order)
{
    QStringList lines;
    for (int n = 1; n <= 8; ++n) {
        const qint32 q = order.quantities[static_cast<std::size_t>(n - 1)];
        if (q > 0)
            lines << QStringLiteral("%1 %2").arg(decimalText(q), itemNameFor(n, q));
    }
    return lines;
}

void ChangeCount::start(qint32 expectedChange)
{
    expected_ = expectedChange;
    misses_ = 0;
    clear();
}

void ChangeCount::add(qint32 cents)
{
    counted_ = addCents(counted_, cents);
    pieces_.push_back(cents);
    // Largest first, as the count is read back.
    std::stable_sort(pieces_.begin(), pieces_.end(), std::greater<>());
}

ChangeCount::Verdict ChangeCount::check()
{
    if (counted_ == expected_)
        return Verdict::Right;
    ++misses_;
    if (misses_ >= 2)
        return Verdict::ShowRight;
    clear();
    return Verdict::CountAgain;
}

} // namespace shop
