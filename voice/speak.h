#pragma once
// Amounts of money said by chaining the number and unit clips.
#include <QtGlobal>

namespace voice {

// Says 1 … 99 with one or two clips, larger numbers in hundreds (123 is
// "one hundred twenty three"); nothing for 0 or less.
void SpeakNumber(qint32 n);

// Says an amount in cents as hundreds, dollars and cents, then "please"
// while PleaseFlag is true. Says nothing while MySound is false.
void SpeakPrice(qint32 amount);

// An amount as a customer or a cashier says it, without "please": "one
// dollar" for a single dollar (the counter's SpeakPrice keeps its "one
// dollars"), "two dollars fifty cents", "forty two cents". Nothing for 0 or
// less; says nothing while MySound is false.
void SpeakAmount(qint32 cents);

// A running amount while change is counted up, as a cashier says it between
// pieces: "forty five", "one dollar", "one dollar twenty five", "three
// dollars sixty five". Says nothing while MySound is false.
void SpeakCountedTo(qint32 cents);

} // namespace voice
