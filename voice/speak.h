#pragma once
// Amounts of money said by chaining the number and unit clips, in the money
// the game is played with (shop::currentCurrency()). An amount is always in
// the money's smallest units: cents, pence, or whole rupees.
//
// US dollars are said exactly as the game always said them. The other
// families' money, decided once (please, the change and count-ups as below):
//
//   money          1.00 / 2.00        0.01 / 0.35              2.35
//   CAD AUD NZD    one dollar /       one cent /               two dollars thirty five cents
//                  two dollars        thirty five cents
//   GBP            one pound /        one penny /              two pounds thirty five
//                  two pounds         thirty five pence
//   EUR (Ireland)  one euro /         one cent /               two euro thirty five
//                  two euro           thirty five cent
//   ZAR            one rand /         one cent /               two rand thirty five cents
//                  two rand           thirty five cents
//   INR            1 and 235 rupees: one rupee, two hundred and thirty five rupees
//
// Numbers of 100 and more are said with "thousand" and "million" (the rupee
// with "thousand", "lakh" and "crore": 1,00,000 is "one lakh"), and with
// "and" before the last tens and units ("one hundred and one", "one thousand
// and five") everywhere but in Canada, which says them as the US does.
// Nothing is said for 0 or less.
#include <QtGlobal>

namespace voice {

// Says 1 … 99 with one or two clips, larger numbers in hundreds (123 is
// "one hundred twenty three"); nothing for 0 or less.
void SpeakNumber(qint32 n);

// The counter's words: the amount, then "please" while PleaseFlag is true.
// Says nothing while MySound is false. In US dollars, hundreds, dollars and
// cents with the plural unit words ("one dollars", "one cents") as the
// counter always said them; other money as the customers say it.
void SpeakPrice(qint32 amount);

// An amount as a customer or a cashier says it, without "please": "one
// dollar" for a single dollar (the counter's SpeakPrice keeps its "one
// dollars"), "two dollars fifty cents", "forty two cents", "two pounds
// thirty five", "thirty five pence". Nothing for 0 or less; says nothing
// while MySound is false.
void SpeakAmount(qint32 amount);

// A running amount while change is counted up, as a cashier says it between
// pieces: "forty five", "one dollar", "one dollar twenty five", "three
// dollars sixty five": the amount without the word of the small units.
// Says nothing while MySound is false.
void SpeakCountedTo(qint32 amount);

} // namespace voice
