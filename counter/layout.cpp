// Building the counter window: its controls in stacking and tab order, their
// names for screen readers, the keys that press them, and fitting the window
// to its screen (drawn smaller where the screen is too small for it).
#include "counter/controls.h"
#include "counter/gui.h"
#include "counter/screenfit.h"
#include "counter/tables.h"
#include "prices/prices.h"
#include "shop/rules.h"
#include "ui/keyplace.h"
#include "ui/menus.h"
#include "ui/ui.h"

#include <QDockWidget>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace counter;

void GUI::buildControls(QWidget *content)
{
    // Created in the window's stacking and tab order.
    addLabel(content, "StaticText1", {34, 14, 619, 45}, QStringLiteral("Welcome to Zingaroo"), helvetica(30),
             Qt::AlignHCenter);
    addLabel(content, "StaticText2", {121, itemRow(1).nameTop, 74, 25}, QStringLiteral("Burger"), helvetica(16));
    EditField1 = addField(content, QStringLiteral("EditField1"), {304, 84, 209, 53}, zeroMoney, helvetica(40));

    for (int n = 1; n <= 8; ++n) {
        const QPoint at = itemRow(n).button;
        QPushButton *button = addBevelButton(content, QStringLiteral("BevelButton%1").arg(n), {at, QSize(90, 39)},
                                             shop::items[n - 1].name);
        itemButtons[n - 1] = button;
        connect(button, &QPushButton::clicked, this, [this, n] { BevelButton_Action(n); });
    }
    BevelButton9 = addBevelButton(content, QStringLiteral("BevelButton9"), {553, 242, 90, 39}, "Total");
    connect(BevelButton9, &QPushButton::clicked, this, &GUI::BevelButton9_Action);
    BevelButton11 = addBevelButton(content, QStringLiteral("BevelButton11"), {543, 309, 111, 39}, "Next Order");
    connect(BevelButton11, &QPushButton::clicked, this, &GUI::BevelButton11_Action);

    addLabel(content, "StaticText3", {76, 71, 51, 53}, QStringLiteral("Z"), helvetica(50), Qt::AlignLeft, logoRed);
    addLabel(content, "StaticText4", {128, 71, 51, 53}, QStringLiteral("U"), helvetica(50), Qt::AlignLeft, logoRed);
    StaticText5 = addLabel(content, "StaticText5", {322, 144, 177, 20}, QStringLiteral("Total includes 5% State tax."),
                           helvetica(12));
    StaticText5->hide();
    // Beside the amount due, over Total: shown only where cash is rounded.
    CashDueCaption =
        addLabel(content, "CashDueCaption", {520, 180, 146, 18}, QString(), helvetica(13), Qt::AlignHCenter);
    CashDueCaption->hide();
    CashDue = addLabel(content, "CashDue", {520, 199, 146, 36}, QString(), helvetica(28), Qt::AlignHCenter);
    CashDue->hide();

    for (int n = 1; n <= 8; ++n)
        priceFields[n - 1] = addField(content, QStringLiteral("EditField%1").arg(n + 1),
                                      {211, itemRow(n).priceTop, 47, 25}, QString(), helvetica(18));
    for (int n = 2; n <= 8; ++n)
        addLabel(content, itemRow(n).nameLabel, {121, itemRow(n).nameTop, 74, 25},
                 QString::fromLatin1(shop::items[n - 1].name), helvetica(16));

    GroupBox1 = new QGroupBox(QStringLiteral(" 20% Sale?"), content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(532, 73, 122, 100);
    GroupBox1->setFont(helvetica(18));
    RadioButton1 = new QRadioButton(QStringLiteral("Yes"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(561 - 532, 106 - 73, 80, 20);
    RadioButton1->setFont(fitted(systemFont(18), RadioButton1->text(), 80 - 22));
    RadioButton2 = new QRadioButton(QStringLiteral("No"), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(561 - 532, 138 - 73, 80, 20);
    RadioButton2->setFont(fitted(systemFont(18), RadioButton2->text(), 80 - 22));
    RadioButton2->setChecked(true);
    // Presses only: Start selects a button without running its handler.
    connect(RadioButton1, &QRadioButton::clicked, this, &GUI::RadioButton1_Action);
    connect(RadioButton2, &QRadioButton::clicked, this, &GUI::RadioButton2_Action);

    addLabel(content, "StaticText13", {172, 71, 51, 53}, QStringLiteral("P"), helvetica(50), Qt::AlignLeft, logoRed);
    StaticText14 =
        addLabel(content, "StaticText14", {189, 128, 86, 20}, QStringLiteral("Price in Cents"), systemFont(12));
    for (int n = 1; n <= 8; ++n)
        quantityFields[n - 1] =
            addField(content, QStringLiteral("EditField%1").arg(n + 9), {84, itemRow(n).quantityTop, 23, 22},
                     QStringLiteral("0"), helvetica(12, false));
    addLabel(content, "StaticText15", {70, 128, 86, 20}, QStringLiteral("Quantity"), systemFont(12));

    Kagi1 = new QPushButton(QStringLiteral("Support Bramblecroft"), content);
    Kagi1->setObjectName(QStringLiteral("Kagi1"));
    Kagi1->setGeometry(533, 382, 120, 27);
    Kagi1->setFont(fitted(systemFont(QFontInfo(ui::systemFont()).pixelSize()), Kagi1->text(), 120 - 8));
    Kagi1->setDefault(true);
    connect(Kagi1, &QPushButton::clicked, this, &GUI::Kagi1_Action);

    auto addCanvas = [this, content](int n, QRect box) {
        auto *frame = new counter::RoundRectangle(content);
        frame->setObjectName(QStringLiteral("RoundRectangle%1").arg(n));
        frame->setGeometry(box);
        auto *canvas = new counter::Canvas(frame);
        canvas->setObjectName(QStringLiteral("Canvas%1").arg(n));
        canvas->setGeometry(0, 0, box.width(), box.height());
        canvas->mouseDown = [this, n](int x, int y) { return Canvas_MouseDown(n, x, y); };
        if (n >= 9)
            canvas->paint = [this, n](QPainter &g) { Canvas_Paint(n, g); };
        canvases[n - 1] = canvas;
    };
    for (int n = 1; n <= 8; ++n)
        addCanvas(n, {38, itemRow(n).reductionTop, 20, 20});
    addLabel(content, "StaticText16", {38, 128, 20, 20}, QStringLiteral("-1"), systemFont(12));
    addLine(content, "Line1", {20, 440, 635, 1});
    for (int n = 9; n <= 15; ++n)
        addCanvas(n, {moneyButton(n).left, 525, 45, 45});

    AmtPaid = addField(content, QStringLiteral("AmtPaid"), {169, 466, 140, 42}, zeroMoney, helvetica(30));
    Change = addField(content, QStringLiteral("Change"), {472, 466, 140, 42}, zeroMoney, helvetica(30));
    addLabel(content, "StaticText24", {472, 530, 146, 30}, QStringLiteral("Change Back:"), helvetica(20));
    addLabel(content, "StaticText25", {20, 460, 140, 53}, QStringLiteral("Amount Paid:"), systemFont(20));
    OK = new QPushButton(QStringLiteral("OK"), content);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(322, 474, 60, 27);
    OK->setFont(fitted(systemFont(18), OK->text(), 60 - 8));
    OK->setAutoDefault(false);
    OK->setEnabled(false);
    connect(OK, &QPushButton::clicked, this, &GUI::OK_Action);
    addLine(content, "Line2", {407, 460, 1, 111});
}

namespace {

int scaled(int length, double scale)
{
    return int(std::lround(length * scale));
}

// Both corners scaled, so that neighbours stay neighbours.
QRect scaled(const QRect &box, double scale)
{
    const QPoint topLeft(scaled(box.left(), scale), scaled(box.top(), scale));
    const QPoint pastEnd(scaled(box.left() + box.width(), scale), scaled(box.top() + box.height(), scale));
    return {topLeft, QSize(std::max(1, pastEnd.x() - topLeft.x()), std::max(1, pastEnd.y() - topLeft.y()))};
}

QFont scaled(QFont font, double scale)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(6, scaled(font.pixelSize(), scale)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(5.0, font.pointSizeF() * scale));
    return font;
}

// What each screen leaves for windows, panels and docks taken off; the
// primary screen first.
QList<QRect> usableAreas()
{
    QList<QRect> areas;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        areas << screen->availableGeometry();
    return areas;
}

} // namespace

// The window opens where it was left, as large as it was drawn, whenever it
// lies wholly on the screens there. Otherwise (a screen too small for it, a
// monitor unplugged since) it opens inside the usable area of the screen it
// belongs to, drawn smaller if it must be to fit: a child has to reach the
// coins and read the change without scrolling. Where it really is gets saved
// as ever, through the move.
void GUI::fitToScreen()
{
    using namespace counter::screenfit;
    const QList<QRect> areas = usableAreas();
    if (areas.isEmpty())
        return;
    // Where windows cannot be placed the window system chooses: only the size
    // is the program's, for the primary screen.
    const bool placeable = ui::canPlaceWindows();
    const QPoint wanted = placeable ? pos() : areas.first().topLeft();
    // A place the window had is kept as it was (see keepsPlace): judged without the frame,
    // which is not known yet (a window that window managers put against an
    // edge would otherwise move by the difference). Once the frame is known
    // a window that does not lie on the screens after all is fitted then.
    const int menuHeight = menuBar()->sizeHint().height();
    if (keepsPlace(QRect(wanted, drawnSize + QSize(0, menuHeight)), areas))
        return;
    // Before the window is shown the window system has not told its frame.
    const QMargins frame = assumedFrame;
    const WindowParts parts{drawnSize, QSize(frame.left() + frame.right(), menuHeight + frame.top() + frame.bottom())};
    const Placement placement = place(wanted, parts, areas);
    m_fittedToScreen = true;
    scaleContent(placement.scale);
    if (placeable)
        move(placement.topLeft);
}

void GUI::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_frameWatched) {
        m_frameWatched = true;
        watchFrame();
    }
}

namespace {

// Asks again whenever the window system may just have told the frame: framing
// a window moves, resizes, exposes or activates it. The question waits until
// the event has been taken up (the new geometry and frame with it). Nothing
// runs in between, so where no frame ever comes nothing wakes the game.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, std::function<bool()> known) : QObject(window), m_known(std::move(known))
    {
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
        case QEvent::WindowStateChange:
            askSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void askSoon()
    {
        if (m_asked || m_done)
            return;
        m_asked = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_asked = false;
                if (!m_done && m_known()) {
                    m_done = true;
                    deleteLater();
                }
            },
            Qt::QueuedConnection);
    }

    std::function<bool()> m_known;
    bool m_asked = false;
    bool m_done = false;
};

} // namespace

// The frame the window system really gives is known only once the window is
// shown, and on X11 only once the window manager has framed it, which Qt
// learns some moments later and announces to nobody: the window asks again
// on each event framing brings (a window system without frames never tells,
// and the assumed frame stays). No timer polls for it: an idle game without a
// window manager would wake for nothing. A larger title bar than assumed
// would leave the bottom out of reach, a smaller one room to draw larger. A
// window kept where it was left is touched only if, with its real frame, it
// does not lie on the screens.
void GUI::watchFrame()
{
    if (!frameKnown())
        new FrameWatch(this, [this] { return frameKnown(); });
}

bool GUI::frameKnown()
{
    using namespace counter::screenfit;
    if (!isVisible() || !windowHandle())
        return false;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return false;
    const QList<QRect> areas = usableAreas();
    const QRect now = geometry().marginsAdded(frame);
    if (!m_fittedToScreen && keepsPlace(now, areas))
        return true;
    const int home = homeArea(now, areas);
    if (home < 0)
        return true;
    const QRect &area = areas[home];
    const WindowParts parts{drawnSize,
                            QSize(frame.left() + frame.right(), menuBar()->height() + frame.top() + frame.bottom())};
    const double best = scaleToFit(parts, area.size());
    if (area.contains(now) && std::abs(best - m_contentScale) <= 0.02)
        return true;
    if (best != m_contentScale) {
        scaleContent(best);
        layout()->activate();
    }
    const QRect scaled(now.topLeft(), counter::screenfit::frameSize(parts, best));
    if (ui::canPlaceWindows() && !area.contains(scaled)) {
        // By the frame's corner. The widget may not have taken up the frame
        // yet (X11) and would then put its content's corner there.
        const QPoint target = pullInside(scaled, area);
        if (frameGeometry().topLeft() == now.topLeft())
            move(target);
        else
            windowHandle()->setFramePosition(target);
    }
    return true;
}

// Where the screen has no room for a window beside the counter (the order
// ticket), the counter is drawn smaller and moved so that both fit side by
// side: neither may cover the other. An invalid size gives the counter back
// the scale it had before.
void GUI::makeRoomBeside(QSize side)
{
    using namespace counter::screenfit;
    if (!side.isValid()) {
        if (m_scaleBeforeRoom > 0 && m_scaleBeforeRoom != m_contentScale) {
            scaleContent(m_scaleBeforeRoom);
            layout()->activate();
        }
        m_scaleBeforeRoom = 0;
        return;
    }
    const QList<QRect> areas = usableAreas();
    QRect frame = frameGeometry();
    const int home = homeArea(frame, areas);
    if (home < 0)
        return;
    const QRect &area = areas[home];
    if (frame.width() + roomGap + side.width() <= area.width())
        return;
    QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.isNull())
        margins = assumedFrame;
    const WindowParts parts{drawnSize, QSize(margins.left() + margins.right() + roomGap + side.width(),
                                             menuBar()->height() + margins.top() + margins.bottom())};
    const double scale = scaleToFit(parts, area.size());
    if (scale < m_contentScale) {
        if (m_scaleBeforeRoom <= 0)
            m_scaleBeforeRoom = m_contentScale;
        scaleContent(scale);
        layout()->activate();
        frame = frameGeometry();
        frame.setSize(counter::screenfit::frameSize(parts, scale) - QSize(roomGap + side.width(), 0));
    }
    if (!ui::canPlaceWindows())
        return;
    // From the left edge of the area the two fit; the counter keeps its
    // place where it already leaves room.
    const int left =
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width() - roomGap - side.width()));
    const QPoint target = pullInside(QRect(QPoint(left, frame.top()), frame.size()), area);
    // By the frame's corner: move() places the window's, inside the frame.
    if (target != frame.topLeft())
        move(target + (pos() - frameGeometry().topLeft()));
}

// Where the window system places windows itself (Wayland), a window beside
// the counter could open anywhere, over the counter too: it becomes part of
// the counter window instead, on its right.
void GUI::embedBeside(QWidget *side)
{
    auto *dock = new QDockWidget(this);
    dock->setObjectName(side->objectName() + QStringLiteral("Dock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    // The lime round the ticket too, where the counter is taller than it.
    ui::paintBackground(dock);
    side->setWindowFlags(Qt::Widget);
    dock->setWidget(side);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

// Draws the content at scale: every control's place and size, and the size of
// its text, times scale; texts that hinting made too wide step down as they
// did at full size. At 1 everything is exactly as built. Names, keys, tab
// order and handlers are untouched: the same controls, only smaller.
void GUI::scaleContent(double scale)
{
    QWidget *content = centralWidget();
    if (m_drawn.empty()) {
        if (scale == 1.0)
            return;
        const QList<QWidget *> controls = content->findChildren<QWidget *>();
        for (QWidget *control : controls)
            m_drawn.push_back({control, control->geometry(), control->font(), control->testAttribute(Qt::WA_SetFont)});
    }
    m_contentScale = scale;
    content->setFixedSize(scaled(QRect(QPoint(), drawnSize), scale).size());
    QHash<const QWidget *, QRect> drawnBoxes;
    for (const DrawnControl &drawn : m_drawn)
        drawnBoxes.insert(drawn.widget, drawn.box);
    // A parent comes before its children, so a canvas finds its rounded
    // rectangle already placed and covers it exactly.
    for (const DrawnControl &drawn : m_drawn) {
        QWidget *control = drawn.widget;
        if (!control)
            continue;
        if (scale == 1.0) {
            control->setGeometry(drawn.box);
            if (drawn.ownFont)
                control->setFont(drawn.font);
            continue;
        }
        QWidget *parent = control->parentWidget();
        const QRect parentBox = drawnBoxes.value(parent);
        QRect box = scaled(drawn.box, scale);
        if (parent != content && drawn.box == QRect(QPoint(), parentBox.size()))
            box = parent->rect();
        control->setGeometry(box);
        if (!drawn.ownFont)
            continue;
        QFont font = scaled(drawn.font, scale);
        if (auto *label = qobject_cast<QLabel *>(control))
            font = fitted(font, label->text(), box.width());
        else if (auto *radio = qobject_cast<QRadioButton *>(control))
            font = fitted(font, radio->text(), box.width() - 22);
        else if (auto *button = qobject_cast<QPushButton *>(control))
            font = fitted(font, button->text(), box.width() - 8);
        control->setFont(font);
    }
}

void GUI::nameControls()
{
    // Screen readers see no objectName: the fields say what they hold, the
    // canvases what they do, since neither has a text of its own.
    EditField1->setAccessibleName(QStringLiteral("Amount due"));
    AmtPaid->setAccessibleName(QStringLiteral("Amount paid"));
    Change->setAccessibleName(QStringLiteral("Change back"));
    for (int n = 1; n <= 8; ++n) {
        priceFields[n - 1]->setAccessibleName(QStringLiteral("Price of %1 in cents").arg(itemName(n)));
        quantityFields[n - 1]->setAccessibleName(QStringLiteral("Quantity of %1").arg(itemName(n)));
        canvases[n - 1]->setAccessibleName(QStringLiteral("Remove one %1").arg(itemName(n)));
    }
    for (int n = 9; n <= 15; ++n)
        canvases[n - 1]->setAccessibleName(moneyButtonName(n));
    // Headings a reader would otherwise spell out.
    if (auto *heading = findChild<QLabel *>(QStringLiteral("StaticText16")))
        heading->setAccessibleName(QStringLiteral("Remove one"));
    GroupBox1->setAccessibleName(GroupBox1->title().trimmed());
}

void GUI::addPlayKeys()
{
    // Window shortcuts: they work only while the counter window is the active
    // one, so typing into the Prices window never orders anything. A key
    // presses the control itself, so the handler, the enabling of OK and the
    // speech are those of a click. Held down it presses once. The number
    // keys are no shortcuts: a shortcut matches the character a key types,
    // and they go by the key's place (keyPressEvent). On a keyboard that types
    // no Latin letters the letters go by their place too (ui/keyplace.h).
    ui::keepLetterKeysInPlace();
    auto addKey = [this](QWidget *control, const QKeySequence &key, std::function<void()> press) {
        QList<QKeySequence> keys{key};
        // Shift or Caps Lock on a letter is still that letter.
        if (key[0].keyboardModifiers() == Qt::NoModifier && key[0].key() >= Qt::Key_A && key[0].key() <= Qt::Key_Z)
            keys << QKeySequence(Qt::SHIFT | key[0].key());
        auto *shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setAutoRepeat(false);
        shortcut->setObjectName(control->objectName() + QStringLiteral("Key"));
        connect(shortcut, &QShortcut::activated, control, std::move(press));
        setKeyTip(control, letterKeyText(key));
    };
    // A key for a control that counts for nothing right now says so, as a
    // click on it does (deadPress), rather than doing nothing at all.
    auto click = [this](QPushButton *button) {
        return [this, button] {
            if (!button->isEnabled())
                deadPress();
            button->click();
        };
    };
    for (int n = 1; n <= 8; ++n) {
        setKeyTip(itemButtons[n - 1], itemKeyText(n));
        setKeyTip(canvases[n - 1], reductionKeyText(n));
        canvases[n - 1]->keyText = reductionKeyBinding(n);
    }
    addKey(BevelButton9, totalKey, click(BevelButton9));
    addKey(BevelButton11, nextOrderKey, click(BevelButton11));
    for (int n = 9; n <= 15; ++n) {
        counter::Canvas *canvas = canvases[n - 1];
        const QKeySequence key = moneyKey(n);
        canvas->keyText = keyText(key);
        addKey(canvas, key, [this, canvas] {
            if (!canvas->isEnabled())
                deadPress();
            canvas->press();
        });
    }
    addKey(OK, okKey, click(OK));
    Kagi1->setToolTip(QStringLiteral("%1 (key %2)").arg(Kagi1->text(), keyText(QKeySequence(Qt::Key_Return))));
}

// The ticket beside the counter may get the keyboard all the same (a
// window system that gives it to any window clicked): the counter's keys
// work there too, as the same shortcuts, and the number keys are passed on.
void GUI::shareKeys(QWidget *window)
{
    const QList<QShortcut *> shortcuts = findChildren<QShortcut *>(Qt::FindDirectChildrenOnly);
    for (QShortcut *own : shortcuts) {
        auto *twin = new QShortcut(window);
        twin->setKeys(own->keys());
        twin->setAutoRepeat(own->autoRepeat());
        connect(twin, &QShortcut::activated, own, &QShortcut::activated);
    }
    window->installEventFilter(this);
    m_keySharers.push_back(window);
}

bool GUI::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a disabled control: a button keeps it, anything else passes
    // it on to the content behind.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == centralWidget()) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (QWidget *child = centralWidget()->childAt(at); child && !child->isEnabled())
                deadPress();
        } else if (auto *button = qobject_cast<QPushButton *>(watched); button && !button->isEnabled()) {
            deadPress();
        }
        return false;
    }
    // The few controls that take the focus (the support button, the sale
    // switch) would use the keypad's arrows with Num Lock off to move it: an
    // item key is the counter's before theirs. The ticket passes its keys on.
    if (event->type() == QEvent::KeyPress && watched != centralWidget()
        && (m_keySharers.contains(qobject_cast<QWidget *>(watched))
            || (watched->isWidgetType() && static_cast<QWidget *>(watched)->focusPolicy() != Qt::NoFocus)))
        return pressItemKey(static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

void GUI::setKeyTip(QWidget *control, const QString &key)
{
    QString name = control->accessibleName();
    if (auto *button = qobject_cast<QPushButton *>(control); button && name.isEmpty())
        name = button->text();
    control->setToolTip(QStringLiteral("%1 (key %2)").arg(name, key));
}

void GUI::keyPressEvent(QKeyEvent *event)
{
    // The controls of the counter take no typing, so a number key pressed
    // anywhere in the window arrives here.
    if (!pressItemKey(event))
        QMainWindow::keyPressEvent(event);
}

bool GUI::pressItemKey(QKeyEvent *event)
{
    const ItemKeyPress press =
        itemKeyPress(event->key(), event->modifiers(), event->nativeScanCode(), ui::keysHavePlaces());
    if (press.item == 0)
        return false;
    event->accept();
    if (event->isAutoRepeat())
        return true;
    QWidget *target = press.remove ? static_cast<QWidget *>(canvases[press.item - 1]) : itemButtons[press.item - 1];
    if (!target->isEnabled())
        deadPress();
    else if (press.remove)
        canvases[press.item - 1]->press();
    else
        itemButtons[press.item - 1]->click();
    return true;
}
