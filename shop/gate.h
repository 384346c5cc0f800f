#pragma once
// The parent's gate: a sum a grown-up answers at a glance and a child of six
// to nine cannot, asked before a setting a parent chose is changed while
// the children play.
#include "shop/customer.h"

#include <QString>

namespace shop {

struct GateQuestion {
    int tens = 12; // a two-digit number, never a multiple of ten (too easy)
    int times = 7; // a one-digit number from 3 to 9
    // "What is 7 × 16?"
    QString text() const;
    int answer() const { return tens * times; }
};

GateQuestion gateQuestion(Dice &dice);

// Whether the typed answer is the product: digits of any script, blanks
// around them allowed, nothing else.
bool gateAnswered(const GateQuestion &question, const QString &typed);

} // namespace shop
