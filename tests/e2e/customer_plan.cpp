// Prints how to serve the customers a seed brings at the default prices with
// the sale off, one customer a line, as the keys the counter answers to: the
// item digits that ring the order up, then the money letters of the change
// (fewest pieces), or "-" when nothing is given back.
// Usage: customer_plan LEVEL SEED COUNT
#include "shop/customer.h"
#include "shop/rules.h"

#include <QByteArray>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: customer_plan LEVEL SEED COUNT\n");
        return 2;
    }
    const int level = QByteArray(argv[1]).toInt();
    shop::Dice dice(QByteArray(argv[2]).toULongLong());
    const int count = QByteArray(argv[3]).toInt();
    std::array<QString, 8> prices;
    for (const auto &info : shop::items)
        prices[static_cast<std::size_t>(info.number - 1)] = QString::fromLatin1(info.defaultPrice);
    for (int i = 0; i < count; ++i) {
        const shop::CustomerOrder order = shop::nextCustomer(level, prices, false, dice);
        std::string ring, change;
        for (int n = 1; n <= 8; ++n)
            ring.append(static_cast<std::size_t>(order.quantities[static_cast<std::size_t>(n - 1)]),
                        static_cast<char>('0' + n));
        for (qint32 piece : shop::fewestPieces(order.change())) {
            // The counter's money keys: F D H Q M K P for $5 … 1¢.
            const char *keys = "fdhqmkp";
            for (std::size_t k = 0; k < shop::counterMoney.size(); ++k)
                if (shop::counterMoney[k] == piece)
                    change.push_back(keys[k]);
        }
        std::printf("%s %s\n", ring.c_str(), change.empty() ? "-" : change.c_str());
    }
    return 0;
}
