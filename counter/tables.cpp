#include "counter/tables.h"

#include <array>

#include "shop/currency.h"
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

QString zeroMoneyText()
{
    return shop::moneyText(shop::currentCurrency(), qint32(0));
}

qint32 moneyButtonUnits(int n)
{
    return shop::currentCurrency().buttons[static_cast<std::size_t>(n - 9)];
}

QString moneyButtonName(int n)
{
    const shop::Currency &money = shop::currentCurrency();
    if (money.id == shop::CurrencyId::USD)
        return QString::fromLatin1(moneyButton(n).spoken);
    QString name = shop::pieceName(money, moneyButtonUnits(n));
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QKeySequence moneyKey(int n)
{
    return QKeySequence(Qt::Key(moneyButton(n).key));
}

QString keyText(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

QString letterKeyText(const QKeySequence &key)
{
    const QString letter = keyText(key);
    return QStringLiteral("%1, or the key in %1's place on an English keyboard").arg(letter);
}

QString itemKeyText(int n)
{
    return QStringLiteral("%1 on the top row or the keypad").arg(n);
}

QString reductionKeyText(int n)
{
    return QStringLiteral("%1 on the top row").arg(reductionKeyBinding(n));
}

QString reductionKeyBinding(int n)
{
    return keyText(QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_0 + n)));
}

ItemKeyPress itemKeyPress(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, bool placedScanCodes)
{
    // X keycodes of the top row's 1 … 8: the same keys on every layout.
    constexpr quint32 topRowOne = 10, topRowEight = 17;
    // Control, Alt and Meta with a number key are commands, not orders.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (placedScanCodes && scanCode >= topRowOne && scanCode <= topRowEight)
        return {int(scanCode - topRowOne) + 1, shift};
    // The keypad's 1 … 8, by X keycode and by what they type with Num Lock
    // off (End, Down, … Up): the keypad orders whichever way Num Lock stands.
    static constexpr std::array<quint32, 8> keypadCodes{87, 88, 89, 83, 84, 85, 79, 80};
    static constexpr std::array<int, 8> keypadMoves{Qt::Key_End,   Qt::Key_Down,  Qt::Key_PageDown, Qt::Key_Left,
                                                    Qt::Key_Clear, Qt::Key_Right, Qt::Key_Home,     Qt::Key_Up};
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        for (std::size_t i = 0; i < keypadCodes.size(); ++i)
            if ((placedScanCodes && scanCode == keypadCodes[i]) || key == keypadMoves[i])
                return {int(i) + 1, shift};
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_8)
        return {key - Qt::Key_0, shift};
    return {};
}

QString itemName(int n)
{
    return QString::fromLatin1(shop::items[n - 1].name);
}

} // namespace counter
