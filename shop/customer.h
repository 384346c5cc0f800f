#pragma once
// Customers who come to the counter: what they order, what they pay with, and
// the check of the change the child counts back. Plain rules, no window, so
// that a seed gives the same customers on every machine.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "shop/rules.h"

#include <array>
#include <functional>
#include <vector>

namespace shop {

// A small random source with a fixed algorithm (splitmix64): the standard
// library's distributions differ from one library to the next, and a seed
// must replay the same customers everywhere.
class Dice
{
public:
    explicit Dice(quint64 seed = 0) : state(seed) {}
    quint64 next();
    // A whole number from low to high, both included, each equally likely.
    int between(int low, int high);
    // True once in n throws on average.
    bool oneIn(int n) { return between(1, n) == 1; }

    quint64 state;
};

inline constexpr int firstLevel = 1;
inline constexpr int lastLevel = 3;

// What each level asks of the child.
//  1: one or two items, paid with a $1 bill, change under a dollar;
//  2: up to four items, paid with a $5 bill or more;
//  3: four to eight items, on some days with the 20% sale on, paid so that
//     the change needs at least one bill.
// Why a level has no customer to send: nothing costs more than 0, or every
// order costs more than a customer carries. The ticket tells the parent.
enum class NoCustomer { None, NothingForSale, TooDear };

// The most a customer ever hands over: five $20 bills. Prices that make every
// order dearer than this get no customer rather than a pile of bills.
inline constexpr qint32 mostCash = 10000;

struct CustomerOrder {
    int level = firstLevel;
    NoCustomer problem = NoCustomer::None;
    bool sale = false;                  // the prices are the sale prices
    std::array<qint32, 8> quantities{}; // of item n at n - 1
    qint32 subtotal = 0;                // as the item buttons add it up
    qint32 total = 0;                   // with the tax, as Total shows it
    qint32 cash = 0;                    // what the customer hands over
    std::vector<qint32> cashPieces;     // the bills of cash, largest first

    qint32 change() const;
    int itemCount() const;
    bool isEmpty() const { return itemCount() == 0; }
};

// Draws the next customer of a level (clamped to 1 … 3) from the regular
// price texts of the eight items. At levels 1 and 2 the prices in use follow
// saleOn, the parent's sale switch; at level 3 each customer may come on a
// sale (the sale is that customer's, never the switch's). Items whose price
// is not above 0 are never ordered. When the prices are too high for a
// level's cash, the customer pays with more bills of the level's kind: $1
// bills at level 1 (so the change stays under a dollar), $20 bills above.
// The order is empty, with the reason in problem, when nothing is for sale
// or when even the cheapest item costs more than mostCash.
CustomerOrder nextCustomer(int level, const std::array<QString, 8> &regularPrices, bool saleOn, Dice &dice);

// The money a customer carries, for a family's money (shop::customerCash
// makes it from a Currency). Amounts are the game's units; 100 of them are
// the customers' "dollar" wherever prices are typed in the same numbers.
struct CustomerCash {
    qint32 dollar = 100; // level 1 pays with one: the $1 bill, the £1 coin, the ₹100 note
    // Level 2 and 3 pay with one of these, smallest first: the $5, $10 and
    // $20 bills, the notes of five to twenty times the dollar.
    std::vector<qint32> notes{500, 1000, 2000};
    // What Total asks for a subtotal: the tax and any cash rounding.
    std::function<qint32(qint32)> totalAtTill = [](qint32 subtotal) { return totalWithTax(subtotal); };
};
// The same customers for any money; the overload above is US dollars.
CustomerOrder nextCustomer(const CustomerCash &money, int level, const std::array<QString, 8> &regularPrices,
                           bool saleOn, Dice &dice);

// The bills and coins the counter's money buttons can give, largest first,
// and the bills customers pay with.
inline constexpr std::array<qint32, 7> counterMoney{500, 100, 50, 25, 10, 5, 1};
inline constexpr std::array<qint32, 9> customerMoney{2000, 1000, 500, 100, 50, 25, 10, 5, 1};

// An amount as the fewest pieces of the counter's money, largest first.
std::vector<qint32> fewestPieces(qint32 cents);

// A piece of money as the counter's money buttons write it: "$20", "$1",
// "$.25", so that the child meets one way of writing it.
QString pieceText(qint32 cents);
// Pieces as one line, in the order given: "$5, $1, $.25".
QString piecesText(const std::vector<qint32> &pieces);
// A piece as a screen reader says it: "five dollar bill", "quarter".
QString pieceName(qint32 cents);

// What a cashier says while counting change back: the price, then the
// running amount after each piece ("0.42 … 0.45, 0.50, 0.75, 1.00").
// The first amount is from itself; one more for each piece.
std::vector<qint32> countUp(qint32 from, const std::vector<qint32> &pieces);

// The order as the ticket reads it, one line an item: "2 Burgers", "1 Soda".
QStringList orderLines(const CustomerOrder &order);
// An item's name for a quantity: "Burger", "Burgers"; "Fries" either way.
QString itemNameFor(int n, qint32 quantity);

// The change the child counts back into the counter, and its check: any
// pieces that add up to the change are right. A wrong count is cleared to
// be counted again; the second miss shows the right change.
class ChangeCount
{
public:
    enum class Verdict { Right, CountAgain, ShowRight };

    void start(qint32 expectedChange);
    // Pieces stay in the order they were laid down, as they are counted up.
    void add(qint32 cents);
    // Takes the piece at index back; false when there is none there.
    bool takeBack(std::size_t index);
    void clear() { counted_ = 0, pieces_.clear(); }
    Verdict check();

    qint32 expected() const { return expected_; }
    qint32 counted() const { return counted_; }
    const std::vector<qint32> &pieces() const { return pieces_; }
    int misses() const { return misses_; }

private:
    qint32 expected_ = 0;
    qint32 counted_ = 0;
    std::vector<qint32> pieces_;
    int misses_ = 0;
};

// Customers served, and how many of them got the right change at the first count.
// Counts stop at the largest int rather than wrap into negative numbers.
struct Tally {
    int served = 0;
    int rightFirstTime = 0;
    void add(bool rightAtFirst);
    friend bool operator==(const Tally &, const Tally &) = default;
};

} // namespace shop
