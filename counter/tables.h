#pragma once
// The counter's tables: where each item's row and each money button stand,
// what an item press says, and the keys that press the controls.
#include "voice/clips.h"

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <vector>

namespace counter {

inline const QString zeroMoney = QStringLiteral("$0.00");

struct ItemRow {
    int reductionTop, quantityTop, nameTop, priceTop;
    const char *nameLabel;
    QPoint button;
    std::vector<voice::Clip> clips; // said after a press, with sound on
};

// n = 1 … 8, Burger first.
const ItemRow &itemRow(int n);

struct MoneyButton {
    int left;
    const char *face;
    int faceX;
    int cents;
    const char *spoken; // what a screen reader says
    char key;           // the letter that presses it: its name's first, or one that stands out in it
};

// n = 9 … 15, the $5 bill first.
const MoneyButton &moneyButton(int n);

// Keyboard play, for a child without a mouse: the digits order the items
// in the order of their rows, Shift with the digit takes one off again, and
// the letters come from the buttons' names. Return stays with the support
// button, the window's default button.
inline const QKeySequence totalKey{Qt::Key_T};
inline const QKeySequence nextOrderKey{Qt::Key_N};
inline const QKeySequence okKey{Qt::Key_O};
QKeySequence itemKey(int n);
QKeySequence reductionKey(int n);
QKeySequence moneyKey(int n);
// The key as the player sees it written ("Shift+1", "F").
QString keyText(const QKeySequence &key);

QString itemName(int n);

} // namespace counter
