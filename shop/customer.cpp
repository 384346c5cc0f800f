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

// Enough bills of one kind to cover total with at least minChange left
// over, never more than make mostCash.
std::vector<qint32> billsOf(qint32 bill, qint32 total, qint32 minChange)
{
    const qint64 needed = static_cast<qint64>(total) + minChange;
    const qint64 count = std::clamp<qint64>((needed + bill - 1) / bill, 1, mostCash / bill);
    return std::vector<qint32>(static_cast<std::size_t>(count), bill);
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
    return nextCustomer(CustomerCash{}, level, regularPrices, saleOn, dice);
}

CustomerOrder nextCustomer(const CustomerCash &money, int level, const std::array<QString, 8> &regularPrices,
                           bool saleOn, Dice &dice)
{
    const qint32 dollar = money.dollar;
    const qint32 bigNote = money.notes.back();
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
    if (forSale.empty()) {
        order.problem = NoCustomer::NothingForSale;
        return order;
    }

    auto price = [&](int i) { return textValue(prices[static_cast<std::size_t>(i)]); };
    auto draw = [&](int fewest, int most) {
        order.quantities.fill(0);
        order.subtotal = 0;
        const int count = dice.between(fewest, most);
        for (int k = 0; k < count; ++k) {
            const int i = forSale[static_cast<std::size_t>(dice.between(0, static_cast<int>(forSale.size()) - 1))];
            ++order.quantities[static_cast<std::size_t>(i)];
            order.subtotal = addItem(order.subtotal, prices[static_cast<std::size_t>(i)]);
        }
        order.total = money.totalAtTill(order.subtotal);
    };
    // A few draws for an order whose total passes; prices far from the
    // level's get the cheapest single item as the last try.
    auto drawUntil = [&](int fewest, int most, auto passes) {
        for (int attempt = 0; attempt < 64; ++attempt) {
            draw(fewest, most);
            if (passes(order.total))
                return true;
        }
        const int cheapest =
            *std::min_element(forSale.begin(), forSale.end(), [&](int a, int b) { return price(a) < price(b); });
        order.quantities.fill(0);
        order.quantities[static_cast<std::size_t>(cheapest)] = 1;
        order.subtotal = addItem(0, prices[static_cast<std::size_t>(cheapest)]);
        order.total = money.totalAtTill(order.subtotal);
        return passes(order.total);
    };
    const LevelRule rule = levelRule(order.level);
    auto within = [](qint32 most) { return [most](qint32 total) { return total <= most; }; };

    if (order.level == 1) {
        // A $1 bill with coins to count back. Where no such order can be
        // made (prices of a dollar or more), as many $1 bills as cover the
        // total with something back: the change stays a dollar at most.
        if (drawUntil(rule.fewestItems, rule.mostItems, within(dollar - 1)))
            order.cashPieces = {dollar};
        else if (drawUntil(rule.fewestItems, rule.mostItems, within(5 * dollar)))
            order.cashPieces = billsOf(dollar, order.total, 1);
        else if (drawUntil(rule.fewestItems, rule.mostItems, within(mostCash)))
            order.cashPieces = billsOf(bigNote, order.total, 0);
    } else if (order.level == 2) {
        if (drawUntil(rule.fewestItems, rule.mostItems, within(bigNote))) {
            // The smallest bill from $5 up that covers the total.
            for (qint32 bill : money.notes) {
                if (bill >= order.total) {
                    order.cashPieces = {bill};
                    break;
                }
            }
        } else if (drawUntil(rule.fewestItems, rule.mostItems, within(mostCash))) {
            order.cashPieces = billsOf(bigNote, order.total, 0);
        }
    } else {
        // Any bill that leaves a dollar or more to give back, so that the
        // change needs a bill.
        if (drawUntil(rule.fewestItems, rule.mostItems, within(bigNote - dollar))) {
            std::vector<qint32> fitting;
            for (qint32 bill : money.notes)
                if (static_cast<qint64>(bill) - order.total >= dollar)
                    fitting.push_back(bill);
            order.cashPieces = {fitting[static_cast<std::size_t>(dice.between(0, int(fitting.size()) - 1))]};
        } else if (drawUntil(rule.fewestItems, rule.mostItems, within(mostCash - dollar))) {
            order.cashPieces = billsOf(bigNote, order.total, dollar);
        }
    }
    if (order.cashPieces.empty()) {
        order.quantities.fill(0);
        order.subtotal = 0;
        order.total = 0;
        order.problem = NoCustomer::TooDear;
        return order;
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
        return QStringLiteral("$.%1").arg(cents, 2, 10, QLatin1Char('0'));
    return centsText(cents);
}

QString piecesText(const std::vector<qint32> &pieces)
{
    QStringList parts;
    for (qint32 piece : pieces)
        parts << pieceText(piece);
    return parts.join(QStringLiteral(", "));
}

QString pieceName(qint32 cents)
{
    switch (cents) {
    case 1:
        return QStringLiteral("penny");
    case 5:
        return QStringLiteral("nickel");
    case 10:
        return QStringLiteral("dime");
    case 25:
        return QStringLiteral("quarter");
    case 50:
        return QStringLiteral("half dollar");
    case 100:
        return QStringLiteral("one dollar bill");
    default:
        break;
    }
    if (cents > 100 && cents % 100 == 0)
        return QStringLiteral("%1 dollar bill").arg(cents / 100);
    return pieceText(cents);
}

std::vector<qint32> countUp(qint32 from, const std::vector<qint32> &pieces)
{
    std::vector<qint32> amounts{from};
    for (qint32 piece : pieces)
        amounts.push_back(addCents(amounts.back(), piece));
    return amounts;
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
}

bool ChangeCount::takeBack(std::size_t index)
{
    if (index >= pieces_.size())
        return false;
    counted_ = addCents(counted_, -static_cast<qint64>(pieces_[index]));
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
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

void Tally::add(bool rightAtFirst)
{
    constexpr int most = std::numeric_limits<int>::max();
    if (served < most)
        ++served;
    if (rightAtFirst && rightFirstTime < most)
        ++rightFirstTime;
}

} // namespace shop
