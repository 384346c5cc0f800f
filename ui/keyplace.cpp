#include "ui/keyplace.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
#include <QWidget>

#include <array>
#include <optional>

namespace ui {

namespace {

std::optional<bool> placesForTests;

bool isLetterOrMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
        return true;
    default:
        return false;
    }
}

// A Qt key code below the special keys is the character's code point.
std::optional<char32_t> characterOf(int key)
{
    if (key <= 0 || key >= 0x110000)
        return std::nullopt;
    return char32_t(key);
}

bool typesLatinLetter(int key)
{
    const auto c = characterOf(key);
    return c && isLetterOrMark(*c) && QChar::script(*c) == QChar::Script_Latin;
}

// The shortcut or menu command of the window (or the whole application) that
// the key sequence stands for, as Qt would have found it had the key typed
// the letter.
QObject *commandFor(QWidget *window, const QKeySequence &wanted)
{
    const QList<QShortcut *> shortcuts = window->findChildren<QShortcut *>();
    for (QShortcut *shortcut : shortcuts) {
        auto *owner = qobject_cast<QWidget *>(shortcut->parent());
        if (shortcut->isEnabled() && shortcut->keys().contains(wanted) && owner && owner->window() == window)
            return shortcut;
    }
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->isEnabled() && action->isVisible() && action->shortcuts().contains(wanted))
            return action;
    }
    return nullptr;
}

class LetterKeysInPlace;
LetterKeysInPlace *watcher = nullptr;

class LetterKeysInPlace : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Every key reaches the focus first as a shortcut override, the
        // Latin ones that become shortcuts too: that is where the keyboard
        // shows which script it types.
        if (type == QEvent::ShortcutOverride) {
            if (const auto c = characterOf(key->key()); c && isLetterOrMark(*c))
                otherScriptTyped = !typesLatinLetter(key->key());
            return false;
        }
        // A key press arrives only where no shortcut took the key. Taken
        // here, it goes no further; left alone, it is seen again by each
        // parent it is passed on to, and left alone there too.
        const QKeyCombination placed = placedKey(key);
        if (placed.key() == Qt::Key_unknown)
            return false;
        const Qt::KeyboardModifiers modifiers = placed.keyboardModifiers();
        // A letter typed into a text field is that field's.
        QWidget *focus = QApplication::focusWidget();
        const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
            return false;
        QWidget *window = QApplication::activeWindow();
        if (!window && watched->isWidgetType())
            window = static_cast<QWidget *>(watched)->window();
        if (!window)
            return false;
        QObject *target = commandFor(window, QKeySequence(placed));
        if (auto *shortcut = qobject_cast<QShortcut *>(target)) {
            if (!key->isAutoRepeat() || shortcut->autoRepeat())
                emit shortcut->activated();
            return true;
        }
        if (auto *action = qobject_cast<QAction *>(target)) {
            if (!key->isAutoRepeat() || action->autoRepeat())
                action->trigger();
            return true;
        }
        return false;
    }

public:
    QKeyCombination placedKey(const QKeyEvent *key) const
    {
        if (!keysHavePlaces())
            return {};
        const int letter = letterByPlace(key->key(), key->nativeScanCode(), otherScriptTyped);
        if (letter == 0)
            return {};
        return QKeyCombination(key->modifiers()
                                   & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
                               Qt::Key(letter));
    }

private:
    // Until a letter has been typed, the desktop's language is the best
    // guess at the script the keyboard types.
    bool otherScriptTyped =
        QLocale::system().script() != QLocale::LatinScript && QLocale::system().script() != QLocale::AnyScript;
};

} // namespace

int englishLetterAt(quint32 xKeycode)
{
    // The three letter rows of a PC keyboard, by X keycode (evdev + 8).
    static constexpr std::array<char, 10> top{'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P'};
    static constexpr std::array<char, 9> home{'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};
    static constexpr std::array<char, 7> bottom{'Z', 'X', 'C', 'V', 'B', 'N', 'M'};
    if (xKeycode >= 24 && xKeycode < 24 + top.size())
        return top[xKeycode - 24];
    if (xKeycode >= 38 && xKeycode < 38 + home.size())
        return home[xKeycode - 38];
    if (xKeycode >= 52 && xKeycode < 52 + bottom.size())
        return bottom[xKeycode - 52];
    return 0;
}

bool isOtherScriptLetter(int key)
{
    const auto c = characterOf(key);
    if (!c || !isLetterOrMark(*c))
        return false;
    const QChar::Script script = QChar::script(*c);
    return script != QChar::Script_Latin && script != QChar::Script_Common && script != QChar::Script_Inherited;
}

int letterByPlace(int key, quint32 xKeycode, bool otherScriptTyped)
{
    const int letter = englishLetterAt(xKeycode);
    if (letter == 0 || typesLatinLetter(key))
        return 0;
    if (isOtherScriptLetter(key))
        return letter;
    // Punctuation in a letter's place is a letter's place only on a keyboard
    // that types another script: on Dvorak "'" in Q's place is "'", and Q is
    // where Dvorak puts it.
    const auto c = characterOf(key);
    if (otherScriptTyped && c && *c > 0x20 && !QChar::isSpace(*c))
        return letter;
    return 0;
}

bool keysHavePlaces()
{
    if (placesForTests)
        return *placesForTests;
    const QString platform = QGuiApplication::platformName();
    return platform == u"xcb" || platform.startsWith(u"wayland");
}

QKeyCombination keyByPlace(const QKeyEvent *event)
{
    return watcher ? watcher->placedKey(event) : QKeyCombination();
}

void keepLetterKeysInPlace()
{
    if (watcher || !qApp)
        return;
    watcher = new LetterKeysInPlace(qApp);
    qApp->installEventFilter(watcher);
}

namespace testing {
void setKeysHavePlaces(std::optional<bool> placed)
{
    placesForTests = placed;
}
} // namespace testing

} // namespace ui
