#pragma once
// The rules of taking an order and being paid for it, apart from any window:
// the counter's handlers read their fields, call these and write the results
// back. Amounts are whole cents in 32-bit integers; every result saturates at
// the 32-bit limits instead of overflowing.
#include <QString>
#include <QtGlobal>

#include <array>

namespace shop {

// A real number of dollars back into whole cents. 0.001 is added first so
// that a representation error never loses a cent (0.29 × 100 is
// 28.999999999999996), then the fraction is dropped towards zero.
qint32 dollarsToCents(double dollars);

// Cents shown as dollars, for a money text.
double centsToDollars(qint32 cents);

// The money text of whole cents: "$0.42".
QString centsText(qint32 cents);

// Whether the amount paid covers the amount due, both given as the money
// texts the counter shows ("$1.00" covers "$0.42").
bool paidCovers(const QString &paidText, const QString &dueText);

// The change in whole cents: the amount paid (a money text) less the amount
// due in dollars. Negative when the amount due rose after OK was enabled.
qint32 changeCents(double dueDollars, const QString &paidText);

// The subtotal after one item at the price text is added: the price is the
// value of the text, and the sum's fraction is dropped (a price of 15.7 adds
// 15 to a whole subtotal). A negative price lowers it, below 0 too.
qint32 addItem(qint32 subtotal, const QString &priceText);

// The subtotal after one item at the price text is taken off; it never goes
// below 0, since the price may have been raised after the item was ordered.
qint32 takeOffItem(qint32 subtotal, const QString &priceText);

// The subtotal recomputed from the quantities and the price texts of the
// eight items, summed as reals and converted once at the end.
qint32 subtotalOf(const std::array<qint32, 8> &quantities, const std::array<QString, 8> &priceTexts);

} // namespace shop
