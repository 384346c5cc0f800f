#include "counter/screenfit.h"

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

namespace counter::screenfit {

QSize frameSize(const WindowParts &parts, double scale)
{
    return QSize(int(std::lround(parts.content.width() * scale)), int(std::lround(parts.content.height() * scale)))
           + parts.fixedPart;
}

double scaleToFit(const WindowParts &parts, QSize area)
{
    if (parts.content.isEmpty())
        return 1.0;
    const double byWidth = double(area.width() - parts.fixedPart.width()) / parts.content.width();
    const double byHeight = double(area.height() - parts.fixedPart.height()) / parts.content.height();
    double scale = std::clamp(std::min(byWidth, byHeight), smallestScale, 1.0);
    // Rounding the content to whole pixels may overshoot by one.
    while (scale > smallestScale
           && (frameSize(parts, scale).width() > area.width() || frameSize(parts, scale).height() > area.height()))
        scale = std::max(smallestScale, scale - 0.001);
    return scale;
}

bool liesOn(const QRect &frame, const QList<QRect> &areas)
{
    QRegion outside(frame);
    for (const QRect &area : areas)
        outside -= QRegion(area);
    return outside.isEmpty();
}

bool keepsPlace(const QRect &frame, const QList<QRect> &areas)
{
    if (liesOn(frame, areas))
        return true;
    return std::any_of(areas.cbegin(), areas.cend(), [&frame](const QRect &area) {
        return area.contains(frame.topLeft()) && area.width() >= frame.width() && area.height() >= frame.height();
    });
}

static qint64 distanceSquared(QPoint point, const QRect &area)
{
    const qint64 dx = point.x() < area.left()    ? area.left() - point.x()
                      : point.x() > area.right() ? point.x() - area.right()
                                                 : 0;
    const qint64 dy = point.y() < area.top()      ? area.top() - point.y()
                      : point.y() > area.bottom() ? point.y() - area.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

int homeArea(const QRect &frame, const QList<QRect> &areas)
{
    int best = -1;
    qint64 bestOverlap = 0;
    for (int i = 0; i < areas.size(); ++i) {
        const QRect common = frame.intersected(areas[i]);
        const qint64 overlap = qint64(common.width()) * common.height();
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (best >= 0)
        return best;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < areas.size(); ++i) {
        const qint64 d = distanceSquared(frame.topLeft(), areas[i]);
        if (d < nearest) {
            best = i;
            nearest = d;
        }
    }
    return best;
}

static int pullAlong(int start, int length, int areaStart, int areaLength)
{
    // Past the far edge first, then the near edge wins: a frame too large
    // for the area starts at its near edge.
    if (qint64(start) + length > qint64(areaStart) + areaLength)
        start = int(qint64(areaStart) + areaLength - length);
    return std::max(start, areaStart);
}

QPoint pullInside(const QRect &frame, const QRect &area)
{
    return {pullAlong(frame.x(), frame.width(), area.x(), area.width()),
            pullAlong(frame.y(), frame.height(), area.y(), area.height())};
}

Placement place(QPoint wanted, const WindowParts &parts, const QList<QRect> &areas)
{
    const QRect full(wanted, frameSize(parts, 1.0));
    const int home = homeArea(full, areas);
    if (home < 0 || keepsPlace(full, areas))
        return {wanted, 1.0};
    const QRect &area = areas[home];
    const double scale = scaleToFit(parts, area.size());
    return {pullInside(QRect(wanted, frameSize(parts, scale)), area), scale};
}

QPoint besideFrame(const QRect &counter, QSize size, const QRect &area, int gap)
{
    int x = counter.right() + 1 + gap;
    if (qint64(x) + size.width() > qint64(area.x()) + area.width())
        x = std::max(area.left(), counter.left() - gap - size.width());
    return pullInside(QRect(QPoint(x, counter.top()), size), area);
}

} // namespace counter::screenfit
