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
// Nothing, in the money played with now: "$0.00", "£0.00", "₹0".
QString zeroMoneyText();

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

// n = 9 … 15, the $5 bill first: where each button stands and its key,
// which stay with the place whatever the money; the faces and values are
// the US ones.
const MoneyButton &moneyButton(int n);
// The value of money button n (9 … 15) in the money played with now: its
// place among the family's seven buttons, largest first.
qint32 moneyButtonUnits(int n);
// What a screen reader calls it: "Five dollar bill", "5 pound note".
QString moneyButtonName(int n);

// Keyboard play, for a child without a mouse: the number keys 1 … 8 of the
// top row order the items in the order of their rows, Shift with the same
// key takes one off again, the keypad's digits order too, and the letters
// come from the buttons' names. Return stays with the support button, the
// window's default button.
inline const QKeySequence totalKey{Qt::Key_T};
inline const QKeySequence nextOrderKey{Qt::Key_N};
inline const QKeySequence okKey{Qt::Key_O};
QKeySequence moneyKey(int n);
// The key as the player sees it written ("F", "Return").
QString keyText(const QKeySequence &key);
// A letter key as the tooltips write it: the letter, and where it is on a
// keyboard without Latin letters ("T, or the key in T's place on an English
// keyboard").
QString letterKeyText(const QKeySequence &key);
// The item keys as the player sees them written: they hold on every layout,
// since they name the key by its place and the digit printed on it.
QString itemKeyText(int n);      // "1 on the top row or the keypad"
QString reductionKeyText(int n); // "Shift+1 on the top row"
// The removal key as a key binding for screen readers ("Shift+1").
QString reductionKeyBinding(int n);

// What an item key does: item 1 … 8 on the order, or off it again; item 0
// when the key is none of them.
struct ItemKeyPress {
    int item = 0;
    bool remove = false;
};
// The top row's number keys go by their place wherever the platform says
// which key was pressed (placedScanCodes: the scan code is an X keycode, as
// on X11 and Wayland): on AZERTY the top row types "&", "é", … and gives the
// digits only with Shift, so going by the digit would order with Shift there
// and could never take an item off. Shift takes off on every layout. Without
// a key's place (a scan code of 0, other platforms) and on the keypad, the
// digit decides.
ItemKeyPress itemKeyPress(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, bool placedScanCodes);

QString itemName(int n);

} // namespace counter
