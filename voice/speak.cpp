#include "voice/speak.h"

#include "shop/currency.h"
#include "shop/state.h"
#include "voice/player.h"

#include <span>

namespace voice {

namespace {
constexpr Clip units[] = {Clip::SndOne,     Clip::SndTwo,       Clip::SndThree,    Clip::SndFour,     Clip::SndFive,
                          Clip::SndSix,     Clip::SndSeven,     Clip::SndEight,    Clip::SndNine,     Clip::SndTen,
                          Clip::SndEleven,  Clip::SndTwelve,    Clip::SndThirteen, Clip::SndFourteen, Clip::SndFifteen,
                          Clip::SndSixteen, Clip::SndSeventeen, Clip::SndEighteen, Clip::SndNineteen};
constexpr Clip tensClips[] = {Clip::SndTwenty, Clip::SndThirty,  Clip::SndForty,  Clip::SndFifty,
                              Clip::SndSixty,  Clip::SndSeventy, Clip::SndEighty, Clip::SndNinety};
} // namespace

void SpeakNumber(qint32 n)
{
    const qint32 tens = n / 10;
    const qint32 ones = n - 10 * tens;
    const Sentence sentence;
    if (n < 20) {
        if (n >= 1)
            playAndWait(units[n - 1]);
        return;
    }
    if (n >= 100) {
        // There are clips up to ninety-nine only. Larger numbers (the hundreds
        // of an amount of $10000 or more) are said in hundreds as well, so
        // 123 is "one hundred twenty three" and $12345.00 becomes "one hundred
        // twenty three hundred forty five dollars".
        SpeakNumber(n / 100);
        playAndWait(Clip::SndHundred);
        SpeakNumber(n % 100);
        return;
    }
    playAndWait(tensClips[tens - 2]);
    if (ones != 0)
        playAndWait(units[ones - 1]);
}

namespace {
// Dollars ("one dollar", "two dollars") then the cents, with the word
// "cents" or, counting up, without it.
void speakDollarsAndCents(qint32 cents, bool centsWord)
{
    if (!prefModule::MySound || cents <= 0)
        return;
    const Sentence sentence;
    if (const qint32 dollars = cents / 100; dollars == 1) {
        playAndWait(Clip::SndOneDollar);
    } else if (dollars > 1) {
        SpeakNumber(dollars);
        playAndWait(Clip::SndDollars);
    }
    if (cents % 100 == 0)
        return;
    SpeakNumber(cents % 100);
    if (centsWord)
        playAndWait(Clip::SndCents);
}

// How a family other than the US says its money (the table in speak.h).
// A child hears these at a till:
//  - pounds: "two pounds thirty five" and "thirty five pence"; a single
//    penny is "one penny", the true singular, said like every other amount
//    as a number and a unit ("a penny" would hide the number being learnt,
//    "one pence" is the slip a teacher corrects);
//  - Irish euro: "euro" and "cent" without a plural, as Irish shops and
//    people say them ("four euro fifty", "fifty cent");
//  - rand: no plural ("two rand"); its cents take one ("thirty five cents");
//  - dollars outside the US: the customers' words of the US, with "one
//    cent" rather than their "one cents".
// "And" after the hundreds is British usage, shared by Ireland, India,
// South Africa, Australia and New Zealand; Canada says numbers the US way.
struct MoneyWords {
    shop::CurrencyId id;
    std::span<const Clip> oneMajor; // "one dollar", "one euro"
    Clip majorWord;                 // after any other number: "dollars"
    std::span<const Clip> oneMinor; // "one cent", "one penny"
    Clip minorWord;                 // after any other number: "cents"
    bool minorWordAfterMajor;       // "two dollars thirty five cents"
    bool andAfterHundreds;          // "one hundred and one"
    bool lakhAndCrore;              // 1,00,000 is "one lakh"
};

constexpr Clip oneDollar[] = {Clip::SndOneDollar};
constexpr Clip onePound[] = {Clip::SndOnePound};
constexpr Clip oneEuro[] = {Clip::SndOne, Clip::SndEuro};
constexpr Clip oneRupee[] = {Clip::SndOneRupee};
constexpr Clip oneRand[] = {Clip::SndOne, Clip::SndRand};
constexpr Clip oneCent[] = {Clip::SndOne, Clip::SndCent};
constexpr Clip onePenny[] = {Clip::SndOnePenny};

using shop::CurrencyId;
constexpr MoneyWords moneyWords[] = {
    {CurrencyId::CAD, oneDollar, Clip::SndDollars, oneCent, Clip::SndCents, true, false, false},
    {CurrencyId::AUD, oneDollar, Clip::SndDollars, oneCent, Clip::SndCents, true, true, false},
    {CurrencyId::NZD, oneDollar, Clip::SndDollars, oneCent, Clip::SndCents, true, true, false},
    {CurrencyId::GBP, onePound, Clip::SndPounds, onePenny, Clip::SndPence, false, true, false},
    {CurrencyId::EUR, oneEuro, Clip::SndEuro, oneCent, Clip::SndCent, false, true, false},
    {CurrencyId::ZAR, oneRand, Clip::SndRand, oneCent, Clip::SndCents, true, true, false},
    // Whole rupees: there are no small units to say.
    {CurrencyId::INR, oneRupee, Clip::SndRupees, {}, Clip::SndCents, false, true, true},
};

// The words of the money in play; nullptr for US dollars, which keep the
// game's own forms.
const MoneyWords *currentMoneyWords()
{
    const CurrencyId id = shop::currentCurrency().id;
    for (const MoneyWords &w : moneyWords)
        if (w.id == id)
            return &w;
    return nullptr;
}

// A whole number as it is read aloud: 1235 is "one thousand two hundred and
// thirty five", 100000 "one hundred thousand" or "one lakh"; nothing for 0.
void speakWhole(qint32 n, const MoneyWords &w)
{
    struct Group {
        qint32 size;
        Clip word;
    };
    static constexpr Group western[] = {{1000000, Clip::SndMillion}, {1000, Clip::SndThousand}};
    static constexpr Group indian[] = {{10000000, Clip::SndCrore}, {100000, Clip::SndLakh}, {1000, Clip::SndThousand}};
    const std::span<const Group> groups = w.lakhAndCrore ? std::span<const Group>(indian) : western;
    bool larger = false;
    for (const Group &g : groups) {
        if (n >= g.size) {
            speakWhole(n / g.size, w);
            playAndWait(g.word);
            n %= g.size;
            larger = true;
        }
    }
    if (n >= 100) {
        SpeakNumber(n / 100);
        playAndWait(Clip::SndHundred);
        n %= 100;
        larger = true;
    }
    if (n > 0) {
        if (larger && w.andAfterHundreds)
            playAndWait(Clip::SndAnd);
        SpeakNumber(n);
    }
}

enum class Saying { Price, Amount, CountedTo };

void speakMoney(const MoneyWords &w, qint32 amount, Saying saying)
{
    if (!prefModule::MySound || amount <= 0)
        return;
    const qint32 perMajor = shop::currentCurrency().unitsPerMajor;
    const qint32 major = amount / perMajor;
    const qint32 minor = amount % perMajor;
    const Sentence sentence;
    if (major == 1) {
        for (const Clip c : w.oneMajor)
            playAndWait(c);
    } else if (major > 1) {
        speakWhole(major, w);
        playAndWait(w.majorWord);
    }
    // The small units keep their word alone, or after the large ones where
    // the family says it so; never while counting up.
    const bool minorWord = saying != Saying::CountedTo && (major == 0 || w.minorWordAfterMajor);
    if (minor == 1 && minorWord) {
        for (const Clip c : w.oneMinor)
            playAndWait(c);
    } else if (minor > 0) {
        speakWhole(minor, w);
        if (minorWord)
            playAndWait(w.minorWord);
    }
    if (saying == Saying::Price && prefModule::PleaseFlag)
        playAndWait(Clip::SndPlease);
}
} // namespace

void SpeakPrice(qint32 a)
{
    if (const MoneyWords *w = currentMoneyWords()) {
        speakMoney(*w, a, Saying::Price);
        return;
    }
    const qint32 hundreds = a / 10000;
    const qint32 d = a / 100;
    if (!prefModule::MySound)
        return;
    const qint32 dollars = d % 100;
    // In 64 bits: a near the 32-bit limits must not overflow the products.
    const qint32 cents = static_cast<qint32>(static_cast<qint64>(a) - (10000LL * hundreds + 100LL * dollars));
    if (hundreds == 0 && dollars == 0 && cents == 0)
        return;
    // One sentence: the clips follow each other without a gap, and the call
    // returns once the last has been heard.
    const Sentence sentence;
    if (hundreds != 0) {
        SpeakNumber(hundreds);
        playAndWait(Clip::SndHundred);
        if (hundreds > 0 && dollars == 0)
            playAndWait(Clip::SndDollars);
    }
    if (dollars != 0) {
        SpeakNumber(dollars);
        playAndWait(Clip::SndDollars);
    }
    if (cents != 0) {
        SpeakNumber(cents);
        playAndWait(Clip::SndCents);
    }
    if (prefModule::PleaseFlag)
        playAndWait(Clip::SndPlease);
}

void SpeakAmount(qint32 amount)
{
    if (const MoneyWords *w = currentMoneyWords())
        speakMoney(*w, amount, Saying::Amount);
    else
        speakDollarsAndCents(amount, true);
}

void SpeakCountedTo(qint32 amount)
{
    if (const MoneyWords *w = currentMoneyWords())
        speakMoney(*w, amount, Saying::CountedTo);
    else
        speakDollarsAndCents(amount, false);
}

} // namespace voice
