#pragma once
// Customers who come to the counter: what they order, what they pay with, and
// the check of the change the child counts back. Plain rules, no window, so
// that a seed gives the same customers on every machine.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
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
struct CustomerOrder {
    int level = firstLevel;
    bool sale = false;                  // the prices are the sale prices
    std::array<qint32, 8> quantities{}; // of item n at n - 1
    qint32 subtotal = 0;                // as the item buttons add it up
    qint32 total = 0;                   // with the tax, as Total shows it
    qint32 cash = 0;                    // what the customer hands over
    std::vector<qint32> cashPieces;     // the bills and coins of cash, largest first

    qint32 change() const;
    int itemCount() const;
    bool isEmpty() const { return itemCount() == 0; }
};

// Draws the next customer of a level (clamped to 1 … 3) from the regular
// price texts of the eight items. At levels 1 and 2 the prices in use follow
// saleOn, the counter's switch as it stands; level 3 decides each day's sale
// itself. Items whose price is not above 0 are never ordered; when no item
// is for sale the order is empty. When the prices are too high for a level's
// cash (a level-1 order that no $1 bill pays), the customer pays with bills
// instead, as at level 2.
CustomerOrder nextCustomer(int level, const std::array<QString, 8> &regularPrices, bool saleOn, Dice &dice);

// The bills and coins the counter's money buttons can give, largest first,
// and the bills customers pay with.
inline constexpr std::array<qint32, 7> counterMoney{500, 100, 50, 25, 10, 5, 1};
inline constexpr std::array<qint32, 9> customerMoney{2000, 1000, 500, 100, 50, 25, 10, 5, 1};

// An amount as the fewest pieces of the counter's money, largest first.
std::vector<qint32> fewestPieces(qint32 cents);

// A piece of money as the child reads it: "$20", "$1", "25¢".
QString pieceText(qint32 cents);
// Pieces as one line, equal ones grouped: "$5 + 2 × $1 + 25¢".
QString piecesText(const std::vector<qint32> &pieces);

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
    void add(qint32 cents);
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
struct Tally {
    int served = 0;
    int rightFirstTime = 0;
    friend bool operator==(const Tally &, const Tally &) = default;
};

} // namespace shop
