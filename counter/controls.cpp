#include "counter/controls.h"

#include "ui/ui.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace counter {

namespace {

// Single-line, read-only, bordered, white, centred and never focused: the
// program alone writes these fields. The thin grey border is painted here
// rather than by a style sheet, which cost several milliseconds at start-up.
class CounterField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        // Four filled strips, not a drawn rectangle: at a fractional scale
        // factor a one-pixel line on the edge can fall between device pixels
        // and vanish, while a filled pixel-wide strip always covers one.
        QPainter p(this);
        const QColor grey(0x80, 0x80, 0x80);
        const int w = width(), h = height();
        p.fillRect(0, 0, w, 1, grey);
        p.fillRect(0, h - 1, w, 1, grey);
        p.fillRect(0, 1, 1, h - 2, grey);
        p.fillRect(w - 1, 1, 1, h - 2, grey);
    }
};

// A canvas is a button to assistive technology: it has a name, a press
// action that does what a click does, and the key that presses it.
class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(Canvas *canvas) : QAccessibleWidget(canvas, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            canvas()->press();
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action != pressAction() || canvas()->keyText.isEmpty())
            return {};
        return {canvas()->keyText};
    }

private:
    Canvas *canvas() const { return static_cast<Canvas *>(widget()); }
};

QAccessibleInterface *canvasAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(Canvas::staticMetaObject.className()) && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<Canvas *>(object));
    return nullptr;
}

// Waits for a window's first exposure. Painting the exposed window happens
// within the delivery of that event, so a zero-time timer posted from it
// fires only once the frame has been drawn. A timer posted at show() instead
// may fire first, since the platform reports the exposure later.
class FirstFrameWatcher : public QObject
{
public:
    FirstFrameWatcher(QWidget *window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
        if (window->windowHandle())
            window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(parent());
        if (watched == window && event->type() == QEvent::Show && window->windowHandle()) {
            window->windowHandle()->removeEventFilter(this); // never twice
            window->windowHandle()->installEventFilter(this);
        } else if (watched != window && event->type() == QEvent::Expose && !m_posted
                   && static_cast<QWindow *>(watched)->isExposed()) {
            m_posted = true;
            window->removeEventFilter(this);
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> work = std::move(m_work);
                deleteLater();
                work();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_posted = false;
};

} // namespace

void afterFirstFrame(QWidget *window, std::function<void()> work)
{
    new FirstFrameWatcher(window, std::move(work));
}

void RoundRectangle::paintEvent(QPaintEvent *)
{
    if (faceless)
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // Disabled, it fades into the lime: a button that counts for nothing
    // right now must not look alive.
    const bool on = isEnabled();
    g.setPen(QPen(on ? QColor(Qt::black) : QColor(0x9A, 0x9A, 0x9A), 1));
    g.setBrush(on ? QColor(Qt::white) : QColor(0xE4, 0xE8, 0xD8));
    // A 16 × 16 corner oval is a radius of 8.
    g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(canvasAccessible), true);
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (mouseDown)
        mouseDown(at.x(), at.y());
    event->accept();
}

void Canvas::press()
{
    if (mouseDown && isEnabled())
        mouseDown(width() / 2, height() / 2);
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (!paint)
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::TextAntialiasing);
    paint(g);
}

QFont helvetica(int size, bool bold)
{
    return ui::font(QStringLiteral("Helvetica Neue"), size, bold);
}

QFont systemFont(int size)
{
    return ui::font(QStringLiteral("System"), size, true);
}

// The platform's user-interface font is often wider than the one the layout
// was drawn with: step the size down until the text fits its box.
QFont fitted(QFont font, const QString &text, int width)
{
    return ui::fitted(std::move(font), text, width);
}

QLabel *addLabel(QWidget *parent, const char *name, QRect box, const QString &text, const QFont &font,
                 Qt::Alignment align, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(box);
    label->setFont(fitted(font, text, box.width()));
    label->setAlignment(align | Qt::AlignVCenter);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

QLineEdit *addField(QWidget *parent, const QString &name, QRect box, const QString &text, const QFont &font)
{
    // The font before the text: the text is laid out once, in its own font.
    auto *field = new CounterField(parent);
    field->setObjectName(name);
    field->setGeometry(box);
    field->setFont(font);
    field->setText(text);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setFocusPolicy(Qt::NoFocus);
    field->setFrame(false);
    field->setTextMargins(1, 0, 1, 0);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

QPushButton *addBevelButton(QWidget *parent, const QString &name, QRect box, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(box);
    button->setFont(fitted(systemFont(18), button->text(), box.width() - 8));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

void addLine(QWidget *parent, const char *name, QRect box)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(box);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, Qt::black);
    line->setPalette(p);
    line->setAutoFillBackground(true);
}

} // namespace counter
