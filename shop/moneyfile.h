#pragma once
// The family's money, "zingaroo-money.txt", beside the preferences file: one
// line, "#Money GBP". It is a file of its own so that the preferences file
// keeps its eleven lines; a family that never chooses has none and plays
// with US dollars.
#include "shop/currency.h"

#include <QString>

namespace prefModule {

inline constexpr const char *moneyFileName = "zingaroo-money.txt";

QString moneyFilePath();

// The money the file names (the key without regard to case). No file, an
// unreadable or damaged one, or a key this version does not know gives US
// dollars.
shop::CurrencyId loadMoney();

// Writes the file, as safely as the preferences are written. False when it
// could not be written; the previous file is then kept whole.
bool saveMoney(shop::CurrencyId money);

} // namespace prefModule
