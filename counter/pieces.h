#pragma once
// How a family's bills, notes and coins look where the game draws them (the
// counter's money buttons, the order ticket): coins round, in their metal's
// colours and in the order of their real sizes, notes as notes. US dollars
// keep the look they always had.
#include "shop/currency.h"

#include <QColor>
#include <QRectF>
#include <QSize>

class QFont;
class QPainter;

namespace counter {

// The size a piece is drawn at on the ticket: a coin's diameter follows its
// real one, large enough for its value to be read on it; notes all alike.
QSize pieceSize(const shop::Currency &money, qint32 piece);
// A coin's size where its box is at most `most` pixels across (the money buttons).
int coinDiameter(const shop::Currency &money, qint32 piece, int most);

// Draws the piece filling box (a coin as the circle inside it) with its face
// text in font, stepped down to fit. Faded: drawn pale, as a control that
// counts for nothing right now.
void drawPiece(QPainter &p, const QRectF &box, const shop::Currency &money, qint32 piece, const QFont &font,
               bool faded = false);

} // namespace counter
