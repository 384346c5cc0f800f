#include "shop/order.h"

#include "shop/rules.h"

namespace shop {

qint32 dollarsToCents(double dollars)
{
    // The nudge goes away from zero: added to a negative amount it would
    // take a whole cent off (-0.29 would give -28 cents).
    const double nudge = dollars < 0 ? -0.001 : 0.001;
    return wholePart((dollars + nudge) * 100);
}

QString centsText(qint32 cents)
{
    return moneyText(centsToDollars(cents));
}

double centsToDollars(qint32 cents)
{
    return cents / 100.0;
}

bool paidCovers(const QString &paidText, const QString &dueText)
{
    return moneyTextValue(paidText) >= moneyTextValue(dueText);
}

qint32 changeCents(double dueDollars, const QString &paidText)
{
    const qint32 dueCents = dollarsToCents(dueDollars);
    const qint32 paidCents = dollarsToCents(moneyTextValue(paidText));
    return addCents(paidCents, -static_cast<qint64>(dueCents));
}

qint32 addItem(qint32 subtotal, const QString &priceText)
{
    return wholePart(static_cast<double>(subtotal) + textValue(priceText));
}

qint32 takeOffItem(qint32 subtotal, const QString &priceText)
{
    const qint32 less = wholePart(static_cast<double>(subtotal) - textValue(priceText));
    return less < 0 ? 0 : less;
}

qint32 subtotalOf(const std::array<qint32, 8> &quantities, const std::array<QString, 8> &priceTexts)
{
    double sum = 0;
    for (std::size_t i = 0; i < quantities.size(); ++i)
        sum += static_cast<double>(quantities[i]) * textValue(priceTexts[i]);
    return wholePart(sum);
}

} // namespace shop
