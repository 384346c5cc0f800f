#include "counter/tables.h"

#include "shop/rules.h"

namespace counter {

const ItemRow &itemRow(int n)
{
    static const ItemRow rows[8] = {
        {164, 162, 159, 160, "StaticText2", {301, 176}, {voice::Clip::SndOK, voice::Clip::SndFries}},
        {196, 196, 192, 195, "StaticText6", {301, 242}, {voice::Clip::SndAnythingElse}},
        {229, 229, 227, 230, "StaticText7", {301, 309}, {voice::Clip::SndIsThatAll}},
        {263, 263, 261, 264, "StaticText8", {301, 377}, {voice::Clip::SndEverything}},
        {297, 297, 295, 298, "StaticText9", {423, 176}, {voice::Clip::SndWhatElse}},
        {331, 331, 329, 332, "StaticText10", {423, 242}, {voice::Clip::SndOK}},
        {365, 365, 363, 366, "StaticText11", {423, 309}, {}},
        {399, 399, 397, 399, "StaticText12", {423, 377}, {}},
    };
    return rows[n - 1];
}

const MoneyButton &moneyButton(int n) // n = 9 … 15
{
    static const MoneyButton buttons[7] = {
        {19, "$5", 10, 500, "Five dollar bill", 'F'},
        {73, "$1", 10, 100, "One dollar bill", 'D'},
        {126, "$.50", 3, 50, "Half dollar", 'H'},
        {181, "$.25", 3, 25, "Quarter", 'Q'},
        {235, "$.10", 3, 10, "Dime", 'M'},
        {289, "$.05", 3, 5, "Nickel", 'K'},
        {342, "$.01", 3, 1, "Penny", 'P'},
    };
    return buttons[n - 9];
}

QKeySequence itemKey(int n)
{
    return QKeySequence(Qt::Key_0 + n);
}

QKeySequence reductionKey(int n)
{
    return QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_0 + n));
}

QKeySequence moneyKey(int n)
{
    return QKeySequence(Qt::Key(moneyButton(n).key));
}

QString keyText(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

QString itemName(int n)
{
    return QString::fromLatin1(shop::items[n - 1].name);
}

} // namespace counter
