#pragma once
// The voice clips: the forty of the counter, then the customers' own, then
// the words of the other families' money, then what the level rule says. Each is the WAV file "<name>.wav"
// in the program's Resources folder.
#include <QString>
#include <array>

namespace voice {

// clang-format off
enum class Clip {
    SndOne, SndTwo, SndThree, SndFour, SndFive, SndSix, SndSeven, SndEight, SndNine, SndTen,
    SndEleven, SndTwelve, SndThirteen, SndFourteen, SndFifteen, SndSixteen, SndSeventeen,
    SndEighteen, SndNineteen, SndTwenty, SndThirty, SndForty, SndFifty, SndSixty, SndSeventy,
    SndEighty, SndNinety, SndHundred, SndDollars, SndCents, SndPlease, SndOK, SndFries,
    SndAnythingElse, SndIsThatAll, SndEverything, SndWhatElse, SndOrder,
    PerfectThankYouVeryMuch, YourChangeIs,
    // The customers' words: numbers and amounts come from the clips above.
    SndIdLike, SndAnd, SndHeres, SndOneDollar, SndThatsRight, SndLetsCountAgain, SndNotWhatIOrdered,
    SndBurger, SndBurgers, SndSoda, SndSodas, SndShake, SndShakes, SndSplit, SndSplits,
    SndCookie, SndCookies, SndToy, SndToys, SndSurprise, SndSurprises,
    SndOrderOf, SndOrdersOf,
    // The words of the other families' money, and the large numbers their
    // amounts are said with (see voice/speak.cpp). A unit said only after
    // "one" is recorded with it, as "one dollar" is.
    SndOnePound, SndPounds, SndOnePenny, SndPence, SndEuro, SndCent, SndOneRupee, SndRupees, SndRand,
    SndThousand, SndMillion, SndLakh, SndCrore,
    // The level that follows the child: the next one offered, a step back.
    SndReadyForMore, SndEasierOnes,
};
// clang-format on

inline constexpr int counterClipCount = 40;
inline constexpr int clipCount = 78;

struct ClipInfo {
    Clip clip;
    const char *name;  // also the file name without ".wav"
    const char *words; // what the recording says
};

inline constexpr std::array<ClipInfo, clipCount> clipTable{{
    {Clip::SndOne, "SndOne", "one"},
    {Clip::SndTwo, "SndTwo", "two"},
    {Clip::SndThree, "SndThree", "three"},
    {Clip::SndFour, "SndFour", "four"},
    {Clip::SndFive, "SndFive", "five"},
    {Clip::SndSix, "SndSix", "six"},
    {Clip::SndSeven, "SndSeven", "seven"},
    {Clip::SndEight, "SndEight", "eight"},
    {Clip::SndNine, "SndNine", "nine"},
    {Clip::SndTen, "SndTen", "ten"},
    {Clip::SndEleven, "SndEleven", "eleven"},
    {Clip::SndTwelve, "SndTwelve", "twelve"},
    {Clip::SndThirteen, "SndThirteen", "thirteen"},
    {Clip::SndFourteen, "SndFourteen", "fourteen"},
    {Clip::SndFifteen, "SndFifteen", "fifteen"},
    {Clip::SndSixteen, "SndSixteen", "sixteen"},
    {Clip::SndSeventeen, "SndSeventeen", "seventeen"},
    {Clip::SndEighteen, "SndEighteen", "eighteen"},
    {Clip::SndNineteen, "SndNineteen", "nineteen"},
    {Clip::SndTwenty, "SndTwenty", "twenty"},
    {Clip::SndThirty, "SndThirty", "thirty"},
    {Clip::SndForty, "SndForty", "forty"},
    {Clip::SndFifty, "SndFifty", "fifty"},
    {Clip::SndSixty, "SndSixty", "sixty"},
    {Clip::SndSeventy, "SndSeventy", "seventy"},
    {Clip::SndEighty, "SndEighty", "eighty"},
    {Clip::SndNinety, "SndNinety", "ninety"},
    {Clip::SndHundred, "SndHundred", "hundred"},
    {Clip::SndDollars, "SndDollars", "dollars"},
    {Clip::SndCents, "SndCents", "cents"},
    {Clip::SndPlease, "SndPlease", "please"},
    {Clip::SndOK, "SndOK", "okay"},
    {Clip::SndFries, "SndFries", "fries"},
    {Clip::SndAnythingElse, "SndAnythingElse", "anything else"},
    {Clip::SndIsThatAll, "SndIsThatAll", "is that all"},
    {Clip::SndEverything, "SndEverything", "everything"},
    {Clip::SndWhatElse, "SndWhatElse", "what else"},
    {Clip::SndOrder, "SndOrder", "order"},
    {Clip::PerfectThankYouVeryMuch, "PerfectThankYouVeryMuch", "perfect, thank you very much"},
    {Clip::YourChangeIs, "YourChangeIs", "your change is"},
    {Clip::SndIdLike, "SndIdLike", "i'd like"},
    {Clip::SndAnd, "SndAnd", "and"},
    {Clip::SndHeres, "SndHeres", "here's"},
    {Clip::SndOneDollar, "SndOneDollar", "one dollar"},
    {Clip::SndThatsRight, "SndThatsRight", "that's right, thank you"},
    {Clip::SndLetsCountAgain, "SndLetsCountAgain", "let's count again"},
    {Clip::SndNotWhatIOrdered, "SndNotWhatIOrdered", "that's not what i ordered"},
    {Clip::SndBurger, "SndBurger", "burger"},
    {Clip::SndBurgers, "SndBurgers", "burgers"},
    {Clip::SndSoda, "SndSoda", "soda"},
    {Clip::SndSodas, "SndSodas", "sodas"},
    {Clip::SndShake, "SndShake", "milkshake"},
    {Clip::SndShakes, "SndShakes", "shakes"},
    {Clip::SndSplit, "SndSplit", "split"},
    {Clip::SndSplits, "SndSplits", "splits"},
    {Clip::SndCookie, "SndCookie", "cookie"},
    {Clip::SndCookies, "SndCookies", "cookies"},
    {Clip::SndToy, "SndToy", "toy car"},
    {Clip::SndToys, "SndToys", "toy cars"},
    {Clip::SndSurprise, "SndSurprise", "surprise"},
    {Clip::SndSurprises, "SndSurprises", "surprises"},
    {Clip::SndOrderOf, "SndOrderOf", "order of"},
    {Clip::SndOrdersOf, "SndOrdersOf", "orders of"},
    {Clip::SndOnePound, "SndOnePound", "one pound"},
    {Clip::SndPounds, "SndPounds", "pounds"},
    {Clip::SndOnePenny, "SndOnePenny", "one penny"},
    {Clip::SndPence, "SndPence", "pence"},
    {Clip::SndEuro, "SndEuro", "euro"},
    {Clip::SndCent, "SndCent", "cent"},
    {Clip::SndOneRupee, "SndOneRupee", "one rupee"},
    {Clip::SndRupees, "SndRupees", "rupees"},
    {Clip::SndRand, "SndRand", "rand"},
    {Clip::SndThousand, "SndThousand", "thousand"},
    {Clip::SndMillion, "SndMillion", "million"},
    {Clip::SndLakh, "SndLakh", "lakh"},
    {Clip::SndCrore, "SndCrore", "crore"},
    {Clip::SndReadyForMore, "SndReadyForMore", "ready for bigger money"},
    {Clip::SndEasierOnes, "SndEasierOnes", "let's try some easier ones"},
}};

inline QString clipName(Clip clip)
{
    return QString::fromLatin1(clipTable[static_cast<size_t>(clip)].name);
}

} // namespace voice
