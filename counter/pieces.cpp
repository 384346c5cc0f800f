#include "counter/pieces.h"

#include "ui/ui.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace counter {

namespace {

using shop::CurrencyId;

const QColor copper(0xC8, 0x7F, 0x4A);
const QColor silver(0xD0, 0xD3, 0xD6);
const QColor gold(0xD9, 0xB4, 0x4A);

struct Coin {
    CurrencyId money;
    qint32 value;
    double millimetres;
    QColor outer, inner; // inner differs on a coin of two metals
};

// The coins of each money as the mints describe them: diameter and metals.
const Coin &coinOf(CurrencyId money, qint32 value)
{
    static const Coin coins[] = {
        {CurrencyId::USD, 1, 19.05, copper, copper},  {CurrencyId::USD, 5, 21.21, silver, silver},
        {CurrencyId::USD, 10, 17.91, silver, silver}, {CurrencyId::USD, 25, 24.26, silver, silver},
        {CurrencyId::USD, 50, 30.61, silver, silver}, {CurrencyId::USD, 100, 26.49, gold, gold},
        {CurrencyId::CAD, 5, 21.2, silver, silver},   {CurrencyId::CAD, 10, 18.03, silver, silver},
        {CurrencyId::CAD, 25, 23.88, silver, silver}, {CurrencyId::CAD, 50, 27.13, silver, silver},
        {CurrencyId::CAD, 100, 26.5, gold, gold},     {CurrencyId::CAD, 200, 28.0, silver, gold},
        {CurrencyId::GBP, 1, 20.3, copper, copper},   {CurrencyId::GBP, 2, 25.9, copper, copper},
        {CurrencyId::GBP, 5, 18.0, silver, silver},   {CurrencyId::GBP, 10, 24.5, silver, silver},
        {CurrencyId::GBP, 20, 21.4, silver, silver},  {CurrencyId::GBP, 50, 27.3, silver, silver},
        {CurrencyId::GBP, 100, 23.43, gold, silver},  {CurrencyId::GBP, 200, 28.4, gold, silver},
        {CurrencyId::EUR, 1, 16.25, copper, copper},  {CurrencyId::EUR, 2, 18.75, copper, copper},
        {CurrencyId::EUR, 5, 21.25, copper, copper},  {CurrencyId::EUR, 10, 19.75, gold, gold},
        {CurrencyId::EUR, 20, 22.25, gold, gold},     {CurrencyId::EUR, 50, 24.25, gold, gold},
        {CurrencyId::EUR, 100, 23.25, silver, gold},  {CurrencyId::EUR, 200, 25.75, gold, silver},
        {CurrencyId::AUD, 5, 19.41, silver, silver},  {CurrencyId::AUD, 10, 23.6, silver, silver},
        {CurrencyId::AUD, 20, 28.52, silver, silver}, {CurrencyId::AUD, 50, 31.51, silver, silver},
        {CurrencyId::AUD, 100, 25.0, gold, gold},     {CurrencyId::AUD, 200, 20.5, gold, gold},
        {CurrencyId::NZD, 10, 20.5, copper, copper},  {CurrencyId::NZD, 20, 21.75, silver, silver},
        {CurrencyId::NZD, 50, 24.75, silver, silver}, {CurrencyId::NZD, 100, 23.0, gold, gold},
        {CurrencyId::NZD, 200, 26.5, gold, gold},     {CurrencyId::INR, 1, 20.0, silver, silver},
        {CurrencyId::INR, 2, 23.0, silver, silver},   {CurrencyId::INR, 5, 25.0, silver, silver},
        {CurrencyId::INR, 10, 27.0, gold, silver},    {CurrencyId::INR, 20, 27.0, gold, silver},
        {CurrencyId::ZAR, 10, 16.0, gold, gold},      {CurrencyId::ZAR, 20, 19.0, gold, gold},
        {CurrencyId::ZAR, 50, 22.0, gold, gold},      {CurrencyId::ZAR, 100, 20.0, silver, silver},
        {CurrencyId::ZAR, 200, 23.0, silver, silver}, {CurrencyId::ZAR, 500, 26.0, silver, gold},
    };
    static const Coin unknown{CurrencyId::USD, 0, 22.0, silver, silver};
    for (const Coin &coin : coins)
        if (coin.money == money && coin.value == value)
            return coin;
    return unknown;
}

// Notes in the colours of a family of notes, the smallest first.
QColor noteColour(const shop::Currency &money, qint32 piece)
{
    if (money.id == CurrencyId::USD)
        return {0xB5, 0xDB, 0x9F};
    static const QColor colours[] = {{0xB5, 0xDB, 0x9F}, {0xA9, 0xC8, 0xE8}, {0xE8, 0xB9, 0xB0},
                                     {0xD6, 0xC2, 0xE6}, {0xF0, 0xD5, 0x9A}, {0xC9, 0xC9, 0xC9}};
    const auto at = std::ranges::find(money.notes, piece);
    const auto rank = static_cast<std::size_t>(std::distance(money.notes.begin(), at));
    return colours[std::min(rank, std::size(colours) - 1)];
}

} // namespace

QSize pieceSize(const shop::Currency &money, qint32 piece)
{
    if (money.id == CurrencyId::USD) {
        // The ticket's US coins as they have always been drawn.
        switch (piece) {
        case 1:
            return {34, 34};
        case 5:
            return {36, 36};
        case 10:
            return {32, 32};
        case 25:
            return {40, 40};
        case 50:
            return {44, 44};
        default:
            return {62, 32};
        }
    }
    if (shop::isNote(money, piece))
        return {62, 32};
    const int d = coinDiameter(money, piece, 44);
    return {d, d};
}

int coinDiameter(const shop::Currency &money, qint32 piece, int most)
{
    // A millimetre a pixel above 12: the smallest coins (16 mm) stay large
    // enough for "10c" to be read on them, the largest fill the box.
    const double mm = coinOf(money.id, piece).millimetres;
    return std::clamp(static_cast<int>(std::lround(12 + mm)), 30, most);
}

void drawPiece(QPainter &p, const QRectF &box, const shop::Currency &money, qint32 piece, const QFont &font, bool faded)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (faded)
        p.setOpacity(0.45);
    if (!shop::isNote(money, piece)) {
        const Coin &coin = coinOf(money.id, piece);
        p.setPen(QPen(coin.outer.darker(170), 1.5));
        p.setBrush(coin.outer);
        p.drawEllipse(box);
        if (coin.inner != coin.outer) {
            const double ring = box.width() * 0.17;
            p.setPen(Qt::NoPen);
            p.setBrush(coin.inner);
            p.drawEllipse(box.adjusted(ring, ring, -ring, -ring));
        } else {
            p.setPen(QPen(coin.outer.darker(125), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(3, 3, -3, -3));
        }
    } else {
        const QColor paper = noteColour(money, piece);
        const QColor ink = money.id == CurrencyId::USD ? QColor(0x2E, 0x6B, 0x30) : paper.darker(220);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(paper);
        p.drawRoundedRect(box, 3, 3);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1));
        p.drawRect(box.adjusted(3, 3, -3, -3));
    }
    const QString text = shop::pieceText(money, piece);
    p.setPen(Qt::black);
    p.setFont(ui::fitted(font, text, static_cast<int>(box.width()) - 4));
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

} // namespace counter
