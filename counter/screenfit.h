#pragma once
// Where the counter opens and how large, given the screens' usable areas
// (without panels). Window-free arithmetic on rectangles, so that tests can
// try any arrangement of screens.
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace counter::screenfit {

// The frame a window system puts round a window before it has told: a title
// bar and thin borders, on the generous side. A window system that reports
// its frame is taken at its word.
inline constexpr QMargins assumedFrame{6, 34, 6, 6};

// The smallest the content is ever drawn. Below this the texts could no
// longer be read; such a screen gets the window at this size.
inline constexpr double smallestScale = 0.5;

// The window is drawn content (scaled as a whole) plus parts of a fixed size
// (the menu bar, the window system's frame).
struct WindowParts {
    QSize content;   // at full size
    QSize fixedPart; // the menu bar and the frame, added to the content
};

// The frame's size with the content drawn at scale.
QSize frameSize(const WindowParts &parts, double scale);

// The largest scale, at most 1 and at least smallestScale, at which the
// whole frame fits into area.
double scaleToFit(const WindowParts &parts, QSize area);

// Whether a frame at this place lies wholly on the areas (it may span two
// screens).
bool liesOn(const QRect &frame, const QList<QRect> &areas);

// Whether a window at this place keeps it: it lies wholly on the areas, or
// its top-left corner (the title bar) is on an area large enough for the
// whole frame, so it was put partly past an edge by hand and can be dragged
// back. A place off every area, or on an area too small for the window, is
// not kept.
bool keepsPlace(const QRect &frame, const QList<QRect> &areas);

// The area a frame at this place belongs to: the one it overlaps most, or
// when it overlaps none (a screen unplugged since), the one nearest to its
// top-left corner. -1 when there is no area at all.
int homeArea(const QRect &frame, const QList<QRect> &areas);

// The frame's top-left corner moved the least so that the frame lies inside
// area; a frame larger than the area keeps its top-left corner in it (the
// title bar stays within reach).
QPoint pullInside(const QRect &frame, const QRect &area);

// Where and how large the window opens when it was asked for at wanted (the
// frame's top-left corner): at full size exactly there when it keeps its
// place; otherwise at the scale that fits its home area, moved the least
// into that area.
struct Placement {
    QPoint topLeft;
    double scale = 1.0;
};
Placement place(QPoint wanted, const WindowParts &parts, const QList<QRect> &areas);

// Where a small window's frame of this size goes beside the counter's frame,
// gap pixels off it: to the right, level with its top, when the area has
// room there, else to the left, over the counter's left side if the area
// has no room beside it. Always inside the area as far as its size allows.
QPoint besideFrame(const QRect &counter, QSize size, const QRect &area, int gap);

} // namespace counter::screenfit
