#include "shop/currency.h"

#include "shop/customer.h"
#include "shop/order.h"
#include "shop/rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <ranges>

namespace shop {

namespace {

constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 int32Min = std::numeric_limits<qint32>::min();

qint32 saturated(qint64 value)
{
    return static_cast<qint32>(std::clamp(value, int32Min, int32Max));
}

// US dollars: coins from the United States Mint (1¢, 5¢, 10¢, 25¢, 50¢, $1),
// notes from the Bureau of Engraving and Printing ($1, $2, $5, $10, $20, $50,
// $100). No cash rounding: the cent is still issued. The 5% State tax is the
// game's own, rounded up to the next cent as it always was.
constexpr qint32 usdCoins[] = {1, 5, 10, 25, 50, 100};
constexpr qint32 usdNotes[] = {100, 200, 500, 1000, 2000, 5000, 10000};

// Canadian dollars: the Royal Canadian Mint stopped distributing the penny on
// 4 February 2013 and issues 5¢, 10¢, 25¢, 50¢, $1 and $2 coins; the Bank of
// Canada issues $5, $10, $20, $50 and $100 notes. Cash totals are rounded to
// 5¢ after the tax (Department of Finance Canada, Budget 2012, "Rounding";
// Canada Revenue Agency, GST/HST Info Sheet GI-131): 1¢ and 2¢ down, 3¢ and
// 4¢ up to 5¢, 6¢ and 7¢ down to 5¢, 8¢ and 9¢ up. The 5% GST (CRA) is
// added to the price and worked out to the cent, a half cent or more up
// (Excise Tax Act, s. 165.2(2)).
constexpr qint32 cadCoins[] = {5, 10, 25, 50, 100, 200};
constexpr qint32 cadNotes[] = {500, 1000, 2000, 5000, 10000};

// British pounds: the Royal Mint's coins 1p, 2p, 5p, 10p, 20p, 50p, £1 and
// £2; the Bank of England's notes £5, £10, £20 and £50. No cash rounding.
// VAT (HMRC) is part of the price a shopper sees, so Total adds nothing.
constexpr qint32 gbpCoins[] = {1, 2, 5, 10, 20, 50, 100, 200};
constexpr qint32 gbpNotes[] = {500, 1000, 2000, 5000};

// Euros as used in Ireland: the Central Bank of Ireland issues the euro coins
// 1c to €2 and the notes €5 to €200 (the ECB no longer issues the €500).
// Since 28 October 2015 the Central Bank's rounding rounds the total of a
// cash bill to 5c the Canadian way (1c and 2c stay legal tender; rounding is
// voluntary, and the game rounds). VAT (Revenue) is in the price.
constexpr qint32 eurCoins[] = {1, 2, 5, 10, 20, 50, 100, 200};
constexpr qint32 eurNotes[] = {500, 1000, 2000, 5000, 10000, 20000};

// Australian dollars: the Reserve Bank of Australia withdrew the 1c and 2c
// from February 1992; the Royal Australian Mint issues 5c, 10c, 20c, 50c, $1
// and $2 coins, the RBA $5, $10, $20, $50 and $100 notes. Cash totals are
// rounded to 5c by the federal Treasury's guideline of 1992, the Canadian
// way. GST (ATO) is in the price a shopper sees (ACCC).
constexpr qint32 audCoins[] = {5, 10, 20, 50, 100, 200};
constexpr qint32 audNotes[] = {500, 1000, 2000, 5000, 10000};

// New Zealand dollars: the Reserve Bank of New Zealand withdrew the 5c coin in
// 2006 (the 1c and 2c in 1990) and issues 10c, 20c, 50c, $1 and $2 coins and
// $5, $10, $20, $50 and $100 notes. Cash totals are rounded to 10c; the RBNZ's
// "Change for the Better" material of 2006 gives the Retailers Association's
// recommendation, totals ending in 1c to 5c down and 6c to 9c up, each shop
// being free to choose: so a total ending in 5c goes down. GST (IRD) is in
// the price.
constexpr qint32 nzdCoins[] = {10, 20, 50, 100, 200};
constexpr qint32 nzdNotes[] = {500, 1000, 2000, 5000, 10000};

// Indian rupees, in whole rupees: the Reserve Bank of India issues ₹1, ₹2,
// ₹5, ₹10 and ₹20 coins and ₹10, ₹20, ₹50, ₹100, ₹200 and ₹500 notes (the
// ₹2000 was withdrawn from circulation in May 2023). Shop prices are whole
// rupees, so one unit of the game is one rupee and no cash rounding is
// needed. GST (GST Council) is in the price: a retail price includes all
// taxes (Legal Metrology (Packaged Commodities) Rules, 2011).
constexpr qint32 inrCoins[] = {1, 2, 5, 10, 20};
constexpr qint32 inrNotes[] = {10, 20, 50, 100, 200, 500};

// South African rand: the South African Reserve Bank's fourth decimal coin
// series (legal tender from 1 January 2023) has 10c, 20c, 50c, R1, R2 and R5
// coins; the 1c and 2c have not been minted since 2002, nor the 5c since
// 2012. Notes R10, R20, R50, R100 and R200. The SARB sets no rounding rule:
// shops round a cash total to the smallest coin they hold, and the game
// rounds to 10c as New Zealand does, a total ending in 5c down. VAT (SARS)
// is in the price a shopper sees (Consumer Protection Act).
constexpr qint32 zarCoins[] = {10, 20, 50, 100, 200, 500};
constexpr qint32 zarNotes[] = {1000, 2000, 5000, 10000, 20000};

constexpr CashRounding none{};
constexpr CashRounding toFive{5, ExactHalf::Down}; // no amount is half-way to 5
constexpr CashRounding toTenHalfDown{10, ExactHalf::Down};

constexpr SalesTax includedVat{TaxStyle::InPrices, 0, TaxRounding::Up, u"Prices include VAT."};
constexpr SalesTax includedGst{TaxStyle::InPrices, 0, TaxRounding::Up, u"Prices include GST."};

const std::array<Currency, 8> table{{
    {.id = CurrencyId::USD,
     .key = "USD",
     .name = u"US dollars",
     .symbol = u"$",
     .unitsPerMajor = 100,
     .minorSuffix = u"",
     .majorWord = u"dollar",
     .minorWord = u"cent",
     .minorWordOfOne = u"cent",
     .noteWord = u"bill",
     .coins = usdCoins,
     .notes = usdNotes,
     .buttons = {500, 100, 50, 25, 10, 5, 1},
     .cashRounding = none,
     .tax = SalesTax{TaxStyle::AddedAtTill, 5, TaxRounding::Up, u"Total includes 5% State tax."},
     .priceCaption = u"Price in Cents"},
    {.id = CurrencyId::CAD,
     .key = "CAD",
     .name = u"Canadian dollars",
     .symbol = u"$",
     .unitsPerMajor = 100,
     .minorSuffix = u"¢",
     .majorWord = u"dollar",
     .minorWord = u"cent",
     .minorWordOfOne = u"cent",
     .noteWord = u"bill",
     .coins = cadCoins,
     .notes = cadNotes,
     .buttons = {1000, 500, 200, 100, 25, 10, 5},
     .cashRounding = toFive,
     .tax = SalesTax{TaxStyle::AddedAtTill, 5, TaxRounding::NearestHalfUp, u"Total includes 5% GST."},
     .priceCaption = u"Price in Cents"},
    {.id = CurrencyId::GBP,
     .key = "GBP",
     .name = u"British pounds",
     .symbol = u"£",
     .unitsPerMajor = 100,
     .minorSuffix = u"p",
     .majorWord = u"pound",
     .minorWord = u"pence",
     .minorWordOfOne = u"penny",
     .noteWord = u"note",
     .coins = gbpCoins,
     .notes = gbpNotes,
     .buttons = {500, 100, 50, 20, 10, 5, 1},
     .cashRounding = none,
     .tax = includedVat,
     .priceCaption = u"Price in Pence"},
    {.id = CurrencyId::EUR,
     .key = "EUR",
     .name = u"Euros (Ireland)",
     .symbol = u"€",
     .unitsPerMajor = 100,
     .minorSuffix = u"c",
     .majorWord = u"euro",
     .minorWord = u"cent",
     .minorWordOfOne = u"cent",
     .noteWord = u"note",
     .coins = eurCoins,
     .notes = eurNotes,
     .buttons = {500, 200, 100, 50, 20, 10, 5},
     .cashRounding = toFive,
     .tax = includedVat,
     .priceCaption = u"Price in Cents"},
    {.id = CurrencyId::AUD,
     .key = "AUD",
     .name = u"Australian dollars",
     .symbol = u"$",
     .unitsPerMajor = 100,
     .minorSuffix = u"c",
     .majorWord = u"dollar",
     .minorWord = u"cent",
     .minorWordOfOne = u"cent",
     .noteWord = u"note",
     .coins = audCoins,
     .notes = audNotes,
     .buttons = {500, 200, 100, 50, 20, 10, 5},
     .cashRounding = toFive,
     .tax = includedGst,
     .priceCaption = u"Price in Cents"},
    {.id = CurrencyId::NZD,
     .key = "NZD",
     .name = u"New Zealand dollars",
     .symbol = u"$",
     .unitsPerMajor = 100,
     .minorSuffix = u"c",
     .majorWord = u"dollar",
     .minorWord = u"cent",
     .minorWordOfOne = u"cent",
     .noteWord = u"note",
     .coins = nzdCoins,
     .notes = nzdNotes,
     .buttons = {1000, 500, 200, 100, 50, 20, 10},
     .cashRounding = toTenHalfDown,
     .tax = includedGst,
     .priceCaption = u"Price in Cents"},
    {.id = CurrencyId::INR,
     .key = "INR",
     .name = u"Indian rupees",
     .symbol = u"₹",
     .unitsPerMajor = 1,
     .minorSuffix = u"",
     .majorWord = u"rupee",
     .minorWord = u"",
     .minorWordOfOne = u"",
     .noteWord = u"note",
     .coins = inrCoins,
     .notes = inrNotes,
     .buttons = {100, 50, 20, 10, 5, 2, 1},
     .cashRounding = none,
     .tax = includedGst,
     .priceCaption = u"Price in Rupees"},
    {.id = CurrencyId::ZAR,
     .key = "ZAR",
     .name = u"South African rand",
     .symbol = u"R",
     .unitsPerMajor = 100,
     .minorSuffix = u"c",
     .majorWord = u"rand",
     .minorWord = u"cent",
     .minorWordOfOne = u"cent",
     .noteWord = u"note",
     .coins = zarCoins,
     .notes = zarNotes,
     .buttons = {1000, 500, 200, 100, 50, 20, 10},
     .cashRounding = toTenHalfDown,
     .tax = includedVat,
     .priceCaption = u"Price in Cents"},
}};

QString text(const char16_t *s)
{
    return QStringView(s).toString();
}

// The money text of a whole number of units, already in 64 bits.
QString wholeMoneyText(const Currency &c, long long units)
{
    const unsigned long long magnitude =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    QString result = text(c.symbol);
    if (c.unitsPerMajor == 100)
        result += QStringLiteral("%1.%2")
                      .arg(magnitude / 100)
                      .arg(static_cast<int>(magnitude % 100), 2, 10, QLatin1Char('0'));
    else
        result += QString::number(magnitude);
    if (units < 0)
        result.prepend(u'-');
    return result;
}

// For each remainder r modulo the smallest button, the least amount with that
// remainder the buttons make (-1: none). Adding the smallest button to an
// amount they make gives another, so an amount can be made exactly when it is
// at least the least one of its remainder.
std::vector<qint64> leastMadeByRemainder(const Currency &c)
{
    const qint64 smallest = c.buttons.back();
    std::vector<qint64> least(static_cast<std::size_t>(smallest), -1);
    using Entry = std::pair<qint64, qint64>; // amount, remainder
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({0, 0});
    while (!open.empty()) {
        const auto [amount, remainder] = open.top();
        open.pop();
        qint64 &known = least[static_cast<std::size_t>(remainder)];
        if (known >= 0)
            continue;
        known = amount;
        for (qint32 piece : c.buttons) {
            const qint64 next = amount + piece;
            if (least[static_cast<std::size_t>(next % smallest)] < 0)
                open.push({next, next % smallest});
        }
    }
    return least;
}

} // namespace

std::span<const Currency> currencies()
{
    return table;
}

const Currency &currency(CurrencyId id)
{
    for (const Currency &c : table)
        if (c.id == id)
            return c;
    return table.front();
}

const Currency &usDollars()
{
    return table.front();
}

namespace {
CurrencyId current = CurrencyId::USD;
} // namespace

const Currency &currentCurrency()
{
    return currency(current);
}

void setCurrentCurrency(CurrencyId id)
{
    current = id;
}

const Currency *currencyByKey(const QString &key)
{
    for (const Currency &c : table)
        if (sameText(key, QString::fromLatin1(c.key)))
            return &c;
    return nullptr;
}

QString currencyName(const Currency &c)
{
    return text(c.name);
}

QString taxNote(const Currency &c)
{
    return text(c.tax.note);
}

QString priceCaption(const Currency &c)
{
    return text(c.priceCaption);
}

QString moneyText(const Currency &c, qint32 units)
{
    return wholeMoneyText(c, units);
}

QString moneyText(const Currency &c, double major)
{
    if (std::isnan(major))
        major = 0.0;
    // As shop::moneyText: whole units first, so the decimals never round
    // differently from the units they stand for; llround saturates nothing.
    const double limit = 9.0e16;
    const double units = std::clamp(major * c.unitsPerMajor, -limit, limit);
    return wholeMoneyText(c, std::llround(units));
}

qint32 unitsOf(const Currency &c, double major)
{
    // As dollarsToCents: a nudge away from zero, so that a representation
    // error never loses a unit, then the fraction dropped.
    const double nudge = major < 0 ? -0.001 : 0.001;
    return wholePart((major + nudge) * c.unitsPerMajor);
}

double majorOf(const Currency &c, qint32 units)
{
    return static_cast<double>(units) / c.unitsPerMajor;
}

double moneyTextValue(const Currency &c, const QString &moneyText)
{
    const QString symbol = text(c.symbol);
    if (moneyText.startsWith(u'-') && moneyText.mid(1).startsWith(symbol))
        return -textValue(moneyText.mid(1 + symbol.size()));
    return textValue(moneyText.mid(symbol.size()));
}

qint32 moneyTextUnits(const Currency &c, const QString &moneyText)
{
    return unitsOf(c, moneyTextValue(c, moneyText));
}

bool paidCovers(const Currency &c, const QString &paidText, const QString &dueText)
{
    return moneyTextValue(c, paidText) >= moneyTextValue(c, dueText);
}

qint32 changeUnits(const Currency &c, double dueMajor, const QString &paidText)
{
    const qint32 due = unitsOf(c, dueMajor);
    return addCents(moneyTextUnits(c, paidText), -static_cast<qint64>(due));
}

QString pieceText(const Currency &c, qint32 piece)
{
    if (piece >= c.unitsPerMajor && piece % c.unitsPerMajor == 0)
        return text(c.symbol) + QString::number(piece / c.unitsPerMajor);
    if (piece > 0 && piece < c.unitsPerMajor) {
        if (*c.minorSuffix == 0) // the US way, "$.25"
            return text(c.symbol) + QStringLiteral(".%1").arg(piece, 2, 10, QLatin1Char('0'));
        return QString::number(piece) + text(c.minorSuffix);
    }
    return moneyText(c, piece);
}

bool isNote(const Currency &c, qint32 piece)
{
    if (c.id == CurrencyId::USD)
        return piece >= 100; // the $1 has always been drawn as a bill
    return std::ranges::find(c.notes, piece) != c.notes.end();
}

QString pieceName(const Currency &c, qint32 piece)
{
    if (c.id == CurrencyId::USD)
        return shop::pieceName(piece);
    // A note first where a coin has the same value (₹10, ₹20): a cashier
    // hands out the note.
    const bool note = std::ranges::find(c.notes, piece) != c.notes.end();
    const bool coin = std::ranges::find(c.coins, piece) != c.coins.end();
    if (!note && !coin)
        return moneyText(c, piece);
    const QString kind = note ? text(c.noteWord) : QStringLiteral("coin");
    if (piece >= c.unitsPerMajor)
        return QStringLiteral("%1 %2 %3").arg(QString::number(piece / c.unitsPerMajor), text(c.majorWord), kind);
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(piece), text(piece == 1 ? c.minorWordOfOne : c.minorWord), kind);
}

CustomerCash customerCash(const Currency &c)
{
    CustomerCash cash;
    // A hundred units: one major unit where prices are in cents, the ₹100
    // note where they are in whole rupees, so that the game's prices mean
    // the same small order everywhere.
    constexpr qint32 dollar = 100;
    cash.dollar = dollar;
    const bool issued =
        std::ranges::find(c.notes, dollar) != c.notes.end() || std::ranges::find(c.coins, dollar) != c.coins.end();
    if (!issued) {
        const auto above = std::ranges::find_if(c.notes, [](qint32 note) { return note >= dollar; });
        cash.dollar = above != c.notes.end() ? *above : c.notes.back();
    }
    cash.notes.clear();
    for (qint32 note : c.notes)
        if (note >= 5 * dollar && note <= 20 * dollar)
            cash.notes.push_back(note);
    if (cash.notes.empty()) {
        const auto below =
            std::ranges::find_if(c.notes | std::views::reverse, [](qint32 note) { return note <= 20 * dollar; });
        cash.notes.push_back(below != (c.notes | std::views::reverse).end() ? *below : c.notes.front());
    }
    cash.totalAtTill = [&c](qint32 subtotal) { return totalAtTill(c, subtotal); };
    return cash;
}

qint32 cashRounded(const Currency &c, qint32 amount)
{
    const qint64 step = c.cashRounding.step;
    if (step <= 1)
        return amount;
    const qint64 magnitude = amount < 0 ? -static_cast<qint64>(amount) : amount;
    qint64 steps = magnitude / step;
    const qint64 twiceLeft = 2 * (magnitude % step);
    if (twiceLeft > step || (twiceLeft == step && c.cashRounding.exactHalf == ExactHalf::Up))
        ++steps;
    // The limit on each side, brought down to a whole number of steps.
    const qint64 limit = (amount < 0 ? -int32Min : int32Max) / step * step;
    const qint64 rounded = std::min(steps * step, limit);
    return static_cast<qint32>(amount < 0 ? -rounded : rounded);
}

qint32 totalWithTax(const Currency &c, qint32 subtotal)
{
    if (c.tax.style == TaxStyle::InPrices)
        return subtotal;
    const qint64 product = static_cast<qint64>(subtotal) * (100 + c.tax.percent);
    qint64 whole = product / 100; // towards zero
    const qint64 left = product % 100;
    if (c.tax.rounding == TaxRounding::Up) {
        if (left > 0)
            ++whole;
    } else if (2 * (left < 0 ? -left : left) >= 100) {
        whole += left < 0 ? -1 : 1;
    }
    return saturated(whole);
}

qint32 totalAtTill(const Currency &c, qint32 subtotal)
{
    return cashRounded(c, totalWithTax(c, subtotal));
}

std::vector<qint32> fewestPieces(const Currency &c, qint32 units)
{
    // Largest first is the fewest for every table here (the tests check each
    // one against the true fewest).
    std::vector<qint32> pieces;
    qint32 left = qMax(units, 0);
    for (qint32 piece : c.buttons) {
        const qint32 count = left / piece;
        pieces.insert(pieces.end(), static_cast<std::size_t>(count), piece);
        left -= count * piece;
    }
    return pieces;
}

bool canMake(const Currency &c, qint32 units)
{
    if (units < 0)
        return false;
    const std::vector<qint64> least = leastMadeByRemainder(c);
    const qint64 made = least[static_cast<std::size_t>(units % c.buttons.back())];
    return made >= 0 && units >= made;
}

bool makesEveryAmountUpTo(const Currency &c, qint32 bound)
{
    const std::vector<qint64> least = leastMadeByRemainder(c);
    const qint64 smallest = c.buttons.back();
    const qint64 step = c.cashRounding.step;
    // The multiples of the step meet every remainder they ever meet within the
    // first `smallest` of them, each at its least amount first; beyond that
    // they repeat remainders with larger amounts, which are made if the first
    // was.
    for (qint64 k = 0; k < smallest; ++k) {
        const qint64 amount = k * step;
        if (amount > bound)
            break;
        const qint64 made = least[static_cast<std::size_t>(amount % smallest)];
        if (made < 0 || amount < made)
            return false;
    }
    return true;
}

} // namespace shop
