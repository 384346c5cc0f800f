#pragma once
// Letter keys by their place, for keyboards whose layout has no Latin letters.
//
// Qt matches a letter shortcut (T, Ctrl+Q) by the letter a key types, looking
// through every layout of the keyboard for it. A Russian, Greek or Persian
// keyboard with no Latin layout beside it types none, so every letter key and
// Ctrl+Q would do nothing at all. There the key in T's place on an English
// keyboard is T, as the desktop's own programs take it; where some layout
// types the letter, Qt's own matching has already taken the key and nothing
// here changes.
#include <QKeyCombination>
#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace ui {

// The letter (Qt::Key_A … Qt::Key_Z) an English (US) keyboard has at this X
// keycode, or 0 for a key that is no letter there.
int englishLetterAt(quint32 xKeycode);

// What a key typed in a letter's place should count as: that English letter
// when the layout types no Latin letter there (a letter or vowel sign of
// another script; punctuation too once the keyboard has been seen typing
// another script's letters, as the Hebrew layout puts "/" in Q's place),
// else 0 (the key is what it types).
int letterByPlace(int key, quint32 xKeycode, bool otherScriptTyped);

// Whether a key is a letter or a mark of a script other than Latin.
bool isOtherScriptLetter(int key);

// Watches the application's keys and presses, for a key in a letter's place
// that types no Latin letter, the window's shortcut or menu command of that
// English letter (with the same modifiers). Typing into a text field is left
// alone. Once per application; later calls do nothing.
void keepLetterKeysInPlace();

// The key a press counts as by its place (Ctrl+Q for Ctrl with the key in
// Q's place on a Russian keyboard), or an empty combination where it counts
// as what it types. Follows what the keyboard has typed so far.
QKeyCombination keyByPlace(const QKeyEvent *event);

// Whether key events carry X keycodes (X11 and Wayland): the place of a key
// is known only there.
bool keysHavePlaces();

namespace testing {
// Offscreen key events carry whatever scan code a test gives them: a test
// that sends X keycodes says so; nullopt goes back to what the platform says.
void setKeysHavePlaces(std::optional<bool> placed);
} // namespace testing

} // namespace ui
