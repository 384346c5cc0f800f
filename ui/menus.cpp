#include "ui/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <type_traits>

namespace menus {

namespace {

// Check: an item with a check mark. Choice: one of a submenu's items of
// which exactly one carries the mark. Submenu: a menu inside the menu.
enum class Kind { Ordinary, Separator, Edit, Quit, Check, Choice, Submenu };

struct ItemDef {
    const char *name;
    const char *caption;
    const char *shortcut; // "Ctrl+P" or nullptr
    Kind kind;
    std::initializer_list<ItemDef> items = {}; // of a submenu
};

struct MenuDef {
    const char *name;
    const char *caption;
    std::initializer_list<ItemDef> items;
};

QHash<QString, Handler> &appHandlers()
{
    static QHash<QString, Handler> handlers;
    return handlers;
}

// Per-window handlers ride on a child object, so they vanish with the window.
class WindowHandlers : public QObject
{
public:
    using QObject::QObject;
    QHash<QString, Handler> handlers;
};

WindowHandlers *windowHandlers(QWidget *window, bool create)
{
    if (!window)
        return nullptr;
    for (QObject *child : window->children()) {
        if (auto *h = dynamic_cast<WindowHandlers *>(child))
            return h;
    }
    return create ? new WindowHandlers(window) : nullptr;
}

void runItem(const QString &name, Kind kind, QWidget *window)
{
    switch (kind) {
    case Kind::Quit:
        quitApplication();
        break;
    case Kind::Edit:
        performEdit(name);
        break;
    default:
        dispatch(name, window);
        break;
    }
}

// Editing items are enabled when the focused control can perform them.
void refreshEditItems(QMenu *menu)
{
    QWidget *focus = QApplication::focusWidget();
    auto *line = qobject_cast<QLineEdit *>(focus);
    auto *rich = qobject_cast<QTextEdit *>(focus);
    auto *plain = qobject_cast<QPlainTextEdit *>(focus);
    const bool text = line || rich || plain;
    const bool readOnly = line ? line->isReadOnly() : rich ? rich->isReadOnly() : plain ? plain->isReadOnly() : true;
    const bool selection = line    ? line->hasSelectedText()
                           : rich  ? rich->textCursor().hasSelection()
                           : plain ? plain->textCursor().hasSelection()
                                   : false;
    for (QAction *a : menu->actions()) {
        const QString n = a->objectName();
        if (n == u"EditUndo" || n == u"EditPaste")
            a->setEnabled(text && !readOnly);
        else if (n == u"EditCut" || n == u"EditClear")
            a->setEnabled(text && !readOnly && selection);
        else if (n == u"EditCopy")
            a->setEnabled(selection);
        else if (n == u"EditSelectAll")
            a->setEnabled(text);
    }
}

void addItems(QMenu *menu, std::initializer_list<ItemDef> items, QMenuBar *bar);

QMenuBar *buildBar(const char *barName, std::initializer_list<MenuDef> defs, QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    bar->setObjectName(QString::fromLatin1(barName));
    for (const MenuDef &m : defs) {
        auto *menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
        addItems(menu, m.items, bar);
    }
    return bar;
}

void addItems(QMenu *menu, std::initializer_list<ItemDef> items, QMenuBar *bar)
{
    bool hasEdit = false;
    QActionGroup *choices = nullptr;
    for (const ItemDef &it : items) {
        const QString name = QString::fromLatin1(it.name);
        QAction *action = nullptr;
        if (it.kind == Kind::Separator) {
            action = menu->addSeparator();
        } else if (it.kind == Kind::Submenu) {
            QMenu *sub = menu->addMenu(QString::fromUtf8(it.caption));
            sub->setObjectName(name);
            action = sub->menuAction();
            addItems(sub, it.items, bar);
        } else {
            action = menu->addAction(QString::fromUtf8(it.caption));
            if (it.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(it.shortcut)));
            const Kind kind = it.kind;
            QObject::connect(action, &QAction::triggered, bar,
                             [name, kind, bar] { runItem(name, kind, bar->window()); });
        }
        action->setObjectName(name);
        if (it.kind == Kind::Quit)
            action->setMenuRole(QAction::QuitRole);
        else if (name == u"AppleAbout")
            action->setMenuRole(QAction::AboutRole);
        else
            action->setMenuRole(QAction::NoRole);
        if (name == u"SoundSoundOn" || name == u"SoundSoundOff" || it.kind == Kind::Check)
            action->setCheckable(true);
        if (it.kind == Kind::Choice) {
            if (!choices)
                choices = new QActionGroup(menu);
            action->setCheckable(true);
            choices->addAction(action);
        }
        hasEdit = hasEdit || it.kind == Kind::Edit;
    }
    if (hasEdit)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { refreshEditItems(menu); });
}

} // namespace

// The two bars read as their tables: one item a line.
// clang-format off
QMenuBar *buildMenuBar1(QWidget *parent)
{
    return buildBar("MenuBar1",
                    {
                        {"FileMenu", "&File",
                         {{"FileCustomers", "&Customers Come", nullptr, Kind::Check},
                          {"FileCustomerLevel", "Customer &Level", nullptr, Kind::Submenu,
                           {{"CustomerLevel1", "Level &1: One Dollar", nullptr, Kind::Choice},
                            {"CustomerLevel2", "Level &2: Five Dollars", nullptr, Kind::Choice},
                            {"CustomerLevel3", "Level &3: Big Orders and Sales", nullptr, Kind::Choice},
                            {"CustomerLevelSeparator", "-", nullptr, Kind::Separator},
                            {"CustomerLevelFollows", "Level &Follows the Child", nullptr, Kind::Check}}},
                          {"FileMoney", "&Money", nullptr, Kind::Submenu,
                           {{"MoneyUSD", "&US Dollars", nullptr, Kind::Choice},
                            {"MoneyCAD", "&Canadian Dollars", nullptr, Kind::Choice},
                            {"MoneyGBP", "&British Pounds", nullptr, Kind::Choice},
                            {"MoneyEUR", "&Euros (Ireland)", nullptr, Kind::Choice},
                            {"MoneyAUD", "&Australian Dollars", nullptr, Kind::Choice},
                            {"MoneyNZD", "&New Zealand Dollars", nullptr, Kind::Choice},
                            {"MoneyINR", "&Indian Rupees", nullptr, Kind::Choice},
                            {"MoneyZAR", "&South African Rand", nullptr, Kind::Choice}}},
                          {"FileChangePlayer", "Change &Player\u2026", nullptr, Kind::Ordinary},
                          {"FileProgress", "&Progress\u2026", nullptr, Kind::Ordinary},
                          {"FileParentGate", "Parent's &Gate", nullptr, Kind::Check},
                          {"FileSeparator1", "-", nullptr, Kind::Separator},
                          {"FilePrintHelp", "Print Help", "Ctrl+P", Kind::Ordinary},
                          {"FileQuit", "Quit", "Ctrl+Q", Kind::Quit}}},
                        {"EditMenu", "&Edit",
                         {{"EditUndo", "&Undo", "Ctrl+Z", Kind::Edit},
                          {"UntitledMenu0", "-", nullptr, Kind::Separator},
                          {"EditCut", "Cu&t", "Ctrl+X", Kind::Edit},
                          {"EditCopy", "&Copy", "Ctrl+C", Kind::Edit},
                          {"EditPaste", "&Paste", "Ctrl+V", Kind::Edit},
                          {"EditClear", "Clear", nullptr, Kind::Edit}}},
                        {"SoundMenu", "Sound",
                         {{"SoundSoundOn", "Sound On", nullptr, Kind::Ordinary},
                          {"SoundSoundOff", "Sound Off", nullptr, Kind::Ordinary}}},
                        {"PricesMenu", "Prices", {{"PricesShow", "Show Prices", nullptr, Kind::Ordinary}}},
                        {"CheckforUpdateMenu", "Check for Update",
                         {{"CheckforUpdateCheckNow", "Check Now", nullptr, Kind::Ordinary}}},
                        {"HelpMenu", "ZUP Help",
                         {{"HelpShow", "Show Help", nullptr, Kind::Ordinary},
                          {"AppleAbout", "About...", nullptr, Kind::Ordinary}}},
                    },
                    parent);
}

QMenuBar *buildMenuBar2(QWidget *parent)
{
    return buildBar("MenuBar2",
                    {
                        {"FileMenu", "&File",
                         {{"FilePrintHelp", "Print Help", "Ctrl+P", Kind::Ordinary},
                          {"FileQuit", "&Quit", nullptr, Kind::Quit}}},
                        {"EditMenu", "&Edit",
                         {{"EditUndo", "&Undo", "Ctrl+Z", Kind::Edit},
                          {"EditSeparator1", "-", nullptr, Kind::Separator},
                          {"EditCut", "Cu&t", "Ctrl+X", Kind::Edit},
                          {"EditCopy", "&Copy", "Ctrl+C", Kind::Edit},
                          {"EditPaste", "&Paste", "Ctrl+V", Kind::Edit},
                          {"EditClear", "&Delete", nullptr, Kind::Edit},
                          {"EditSeparator2", "-", nullptr, Kind::Separator},
                          {"EditSelectAll", "Select &All", "Ctrl+A", Kind::Edit}}},
                    },
                    parent);
}
// clang-format on

void setAppHandler(const QString &itemName, Handler handler)
{
    appHandlers().emplace(itemName, std::move(handler));
}

void clearAppHandlers()
{
    appHandlers().clear();
}

void setWindowHandler(QWidget *window, const QString &itemName, Handler handler)
{
    windowHandlers(window, true)->handlers.emplace(itemName, std::move(handler));
}

bool dispatch(const QString &itemName, QWidget *frontmost)
{
    if (frontmost) {
        if (WindowHandlers *h = windowHandlers(frontmost->window(), false)) {
            const auto it = h->handlers.constFind(itemName);
            if (it != h->handlers.cend() && (*it) && (*it)())
                return true;
        }
    }
    const auto it = appHandlers().constFind(itemName);
    if (it != appHandlers().cend() && *it)
        return (*it)();
    return false;
}

void quitApplication()
{
    // Closing the counter window saves the preferences and ends the program.
    QApplication::closeAllWindows();
}

bool isQuitItem(const QObject *object)
{
    return qobject_cast<const QAction *>(object)
           && (object->objectName() == u"FileQuit" || object->objectName() == u"ShellQuit");
}

void performEdit(const QString &itemName)
{
    // The same commands on every kind of text control; only Clear differs.
    auto editText = [&](auto *edit) {
        if (itemName == u"EditCopy")
            edit->copy();
        else if (itemName == u"EditSelectAll")
            edit->selectAll();
        else if (edit->isReadOnly())
            return;
        else if (itemName == u"EditUndo")
            edit->undo();
        else if (itemName == u"EditCut")
            edit->cut();
        else if (itemName == u"EditPaste")
            edit->paste();
        else if (itemName == u"EditClear") {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(edit)>, QLineEdit>)
                edit->del();
            else
                edit->textCursor().removeSelectedText();
        }
    };
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        editText(line);
    else if (auto *rich = qobject_cast<QTextEdit *>(focus))
        editText(rich);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        editText(plain);
}

void addShellShortcuts(QWidget *window, bool withPrintHelp)
{
    if (withPrintHelp) {
        auto *print = new QAction(window);
        print->setObjectName(QStringLiteral("ShellPrintHelp"));
        print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
        QObject::connect(print, &QAction::triggered, window,
                         [window] { dispatch(QStringLiteral("FilePrintHelp"), window); });
        window->addAction(print);
    }
    auto *quit = new QAction(window);
    quit->setObjectName(QStringLiteral("ShellQuit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QObject::connect(quit, &QAction::triggered, window, [] { quitApplication(); });
    window->addAction(quit);
}

QAction *findItem(QMenuBar *bar, const QString &itemName)
{
    if (!bar)
        return nullptr;
    const auto actions = bar->findChildren<QAction *>(itemName);
    return actions.isEmpty() ? nullptr : actions.first();
}

} // namespace menus
