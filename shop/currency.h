#pragma once
// The family's money: the game can be played with the coins and notes of
// several countries. Each has one table of plain facts (its pieces, how its
// money is written, how a cash total is rounded, how its sales tax shows),
// and the rules below work from the table alone, so that a window asks the
// family's Currency rather than knowing any country.
//
// Amounts stay whole "cents" in 32-bit integers everywhere in the game: a
// unit is the smallest amount a price is typed in, the cent or the penny, or
// for the rupee the whole rupee (unitsPerMajor is 1 there). Every result
// saturates at the 32-bit limits instead of overflowing, as the rest of the
// money rules do. US dollars give exactly what the functions of rules.h,
// order.h and customer.h give, so a family that never chooses keeps the game
// as it always was.
#include <QString>
#include <QtGlobal>

#include <array>
#include <span>
#include <vector>

namespace shop {

struct CustomerCash;

enum class CurrencyId { USD, CAD, GBP, EUR, AUD, NZD, INR, ZAR };

// How a total is rounded for a cash payment: to the nearest multiple of step
// (1: not at all). The rule is applied to the amount without its sign, so a
// negative total mirrors a positive one. Only a step of 10 meets an amount
// exactly half-way (ending in 5); exactHalf says which way that goes.
enum class ExactHalf { Down, Up };
struct CashRounding {
    qint32 step = 1;
    ExactHalf exactHalf = ExactHalf::Down;
};

// Sales tax either added at the till when Total is pressed, or already in the
// prices (VAT and GST countries), where Total adds nothing.
enum class TaxStyle { AddedAtTill, InPrices };
// How tax added at the till comes to whole units: the game's 5% State tax has
// always been rounded up to the next cent; Canada's GST goes to the nearest
// cent, a half cent up.
enum class TaxRounding { Up, NearestHalfUp };
struct SalesTax {
    TaxStyle style = TaxStyle::AddedAtTill;
    int percent = 0;
    TaxRounding rounding = TaxRounding::Up;
    const char16_t *note = u""; // shown under the amount due after Total
};

struct Currency {
    CurrencyId id;
    const char *key;        // in the money file; the ISO 4217 code ("GBP")
    const char16_t *name;   // as a parent reads it: "British pounds"
    const char16_t *symbol; // one character, before the amount: "£"
    qint32 unitsPerMajor;   // 100, or 1 where prices are in whole major units
    // A coin under the major unit on a button: "20p", "50c", "25¢"; empty
    // writes it the US way, "$.25".
    const char16_t *minorSuffix;
    // Spoken by a screen reader: "5 pound note", "20 pence coin".
    const char16_t *majorWord;      // "pound"
    const char16_t *minorWord;      // "pence" (empty where unitsPerMajor is 1)
    const char16_t *minorWordOfOne; // "penny"
    const char16_t *noteWord;       // "note", or "bill" in North America
    std::span<const qint32> coins;  // issued and in use, smallest first
    std::span<const qint32> notes;  // issued and in use, smallest first
    // The counter's seven money buttons, largest first: the pieces a cashier
    // hands out most, able to make every multiple of the cash rounding step.
    std::array<qint32, 7> buttons;
    CashRounding cashRounding;
    SalesTax tax;
    const char16_t *priceCaption; // over the price column: "Price in Pence"
};

// Every family's money, US dollars first.
std::span<const Currency> currencies();
const Currency &currency(CurrencyId id);
// The money of a game nobody has chosen one for.
const Currency &usDollars();
// The money the game is played with now, as the family chose it (US dollars
// until a choice is applied). Shared state like prefModule's: the counter,
// the Prices window, the customers and the voice all read it.
const Currency &currentCurrency();
void setCurrentCurrency(CurrencyId id);
// The currency a key names, without regard to case; nullptr when none does.
const Currency *currencyByKey(const QString &key);

// Texts of the table as QStrings.
QString currencyName(const Currency &c);
QString taxNote(const Currency &c);
QString priceCaption(const Currency &c);

// The money text of whole units: "$2.35", "£0.05", "R12.30", "₹235"; the
// sign in front of a negative amount ("-£0.29"), no thousands separators.
QString moneyText(const Currency &c, qint32 units);
// The money text of an amount in major units (dollars, pounds, rupees),
// rounded to the nearest unit, as the counter's amount fields hold it.
QString moneyText(const Currency &c, double major);

// A real number of major units back into whole units, the way dollars come
// back into cents (dollarsToCents: 0.001 keeps 0.29 from becoming 28 cents).
qint32 unitsOf(const Currency &c, double major);
// Whole units as major units, for a money text.
double majorOf(const Currency &c, qint32 units);

// The value in major units of a money text the game wrote: the text after
// the symbol, negative after "-" and the symbol ("-£0.29" is -0.29).
double moneyTextValue(const Currency &c, const QString &moneyText);
// The same in whole units.
qint32 moneyTextUnits(const Currency &c, const QString &moneyText);
// Whether the amount paid covers the amount due, both money texts.
bool paidCovers(const Currency &c, const QString &paidText, const QString &dueText);
// The change in whole units: the amount paid (a money text) less the amount
// due in major units.
qint32 changeUnits(const Currency &c, double dueMajor, const QString &paidText);

// A piece as its money button writes it: "$5", "$.25", "£2", "20p", "€1",
// "50c", "25¢", "R5", "₹10".
QString pieceText(const Currency &c, qint32 piece);
// A piece as a screen reader says it: "quarter", "5 pound note", "20 pence
// coin", "1 penny coin". A value that is no coin or note is its money text.
QString pieceName(const Currency &c, qint32 piece);

// Whether a piece is a note (or bill) rather than a coin: a value issued as
// both (₹10, ₹20) is the note, as a cashier hands it out. The US $1 is a
// bill, as the counter has always shown it.
bool isNote(const Currency &c, qint32 piece);

// What the customers pay with in this money (shop/customer.h), taken from
// the table's notes and coins.
CustomerCash customerCash(const Currency &c);

// A total rounded for a cash payment by the country's rule (Canada: 1 and 2
// down, 3 and 4 up to 5, 6 and 7 down to 5, 8 and 9 up). A result beyond the
// 32-bit range gives the nearest multiple of the step inside it.
qint32 cashRounded(const Currency &c, qint32 amount);
// The subtotal with the tax Total adds (none where prices include it),
// before any cash rounding. US: shop::totalWithTax.
qint32 totalWithTax(const Currency &c, qint32 subtotal);
// What Total asks the customer to pay in cash: the tax added, then rounded.
qint32 totalAtTill(const Currency &c, qint32 subtotal);

// An amount as the fewest pieces of the seven buttons, largest first. An
// amount the buttons cannot make (not a multiple of the smallest button: the
// caller rounds it first) gives the pieces of the most they can make below
// it; a negative amount gives none.
std::vector<qint32> fewestPieces(const Currency &c, qint32 units);
// Whether some pieces of the seven buttons add up to the amount exactly.
bool canMake(const Currency &c, qint32 units);
// Whether the buttons make every multiple of the cash rounding step from 0
// up to bound (every amount Total can ask for up to there).
bool makesEveryAmountUpTo(const Currency &c, qint32 bound);

} // namespace shop
