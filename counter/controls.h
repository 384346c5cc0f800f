#pragma once
// The counter's own controls and the factories that make its labels, fields,
// buttons and lines in the look the layout was drawn with.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace counter {

// A white rounded rectangle with a thin black border: the face of a
// quantity-reduction or money button.
class RoundRectangle : public QWidget
{
public:
    using QWidget::QWidget;
    // Draws nothing: the canvas on it draws a coin or a note instead.
    bool faceless = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A transparent surface over a rounded rectangle that takes the presses and
// may draw a face text. To a screen reader it is a button.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);
    std::function<bool(int x, int y)> mouseDown;
    std::function<void(QPainter &)> paint;
    // The key that presses it, as shown to the player ("Shift+1", "F").
    QString keyText;

    // A press in the middle, as the keyboard and screen readers give it.
    void press();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

inline const QColor logoRed{0xFF, 0x0A, 0x26};

QFont helvetica(int size, bool bold = true);
QFont systemFont(int size);
// The font stepped down, if need be, until text fits width pixels.
QFont fitted(QFont font, const QString &text, int width);

QLabel *addLabel(QWidget *parent, const char *name, QRect box, const QString &text, const QFont &font,
                 Qt::Alignment align = Qt::AlignLeft, const QColor &colour = Qt::black);
// A field the program alone writes: read-only, bordered, white, centred, never focused.
QLineEdit *addField(QWidget *parent, const QString &name, QRect box, const QString &text, const QFont &font);
QPushButton *addBevelButton(QWidget *parent, const QString &name, QRect box, const char *caption);
void addLine(QWidget *parent, const char *name, QRect box);

// Runs work once, on the first turn of the event loop after the window's
// first frame has been drawn: for what the player cannot see at once. Never
// runs if the window is destroyed first.
void afterFirstFrame(QWidget *window, std::function<void()> work);

} // namespace counter
