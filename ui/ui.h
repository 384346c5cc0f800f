#pragma once
// Fonts and colours shared by the windows. The layout was drawn with text
// sizes in points at 72 per inch, i.e. one point per pixel, so sizes are set
// in pixels to keep every text inside its box on any screen.
#include <QColor>
#include <QFont>
#include <QPalette>

class QAbstractButton;
class QLabel;
class QWidget;

namespace ui {

inline const QColor background{0xEA, 0xFF, 0x7F};

// "Helvetica Neue", "Arial", "Courier" or "System" at a size in layout points.
// The first three map to metric-compatible Liberation fonts; "System" is the
// platform's user-interface font.
QFont font(const QString &family, int size, bool bold = true);

// The size in pixels the windows' "System" texts were laid out for: Qt's
// default 9 points at 96 dots per inch.
inline constexpr int systemTextSize = 12;

// The platform's user-interface font, bold or plain, at the size the windows
// were laid out for: a larger desktop font would not fit their fixed boxes.
QFont systemFont(bool bold = true);

// The font stepped down, if need be, until every line of text fits width
// pixels and, with a height, all lines fit height pixels.
QFont fitted(QFont font, const QString &text, int width, int height = 0);

// The colours the windows were drawn with: Qt's own light look, whatever the
// desktop's theme. A dark theme's light text would vanish on the lime.
QPalette lightPalette();

// Paints a window's background in the counter's lime colour and fixes every
// colour drawn on it and its controls to the light look.
void paintBackground(QWidget *window);

void installFontSubstitutions();

// Return and Enter press the button wherever the focus is in the window: the
// default-button role for windows that are not dialogs.
void pressOnReturn(QWidget *window, QAbstractButton *button);

// Sets a label's text; a text longer than the label was drawn for makes it
// grow to the right (as far as its window allows) rather than lose its first
// characters, and what still does not fit is set smaller.
void setTextGrowingRight(QLabel *label, const QString &text);

// Whether the platform puts a window where the program asks and tells where
// it is. A Wayland client can do neither: the compositor places windows, and
// the position Qt reports there means nothing.
bool canPlaceWindows();

} // namespace ui
