#include "shop/levels.h"

#include "shop/customer.h"

#include <algorithm>

namespace shop {

LevelMove afterCustomer(LevelStreak &streak, int level, bool fixed, CustomerResult result)
{
    if (fixed) {
        streak = {};
        return LevelMove::Stay;
    }
    switch (result) {
    case CustomerResult::RightFirstTime:
        // Capped, so that a child who stays at the top level for years never
        // overflows the count.
        streak.right = std::min(streak.right + 1, rightInARowForNextLevel);
        streak.missed = 0;
        break;
    case CustomerResult::NotRightFirstTime:
        streak.missed = std::min(streak.missed + 1, missedInARowForEasierLevel);
        streak.right = 0;
        break;
    case CustomerResult::Skipped:
        streak.right = 0;
        break;
    }
    if (level < lastLevel && streak.right >= rightInARowForNextLevel) {
        streak = {};
        return LevelMove::OfferNext;
    }
    if (level > firstLevel && streak.missed >= missedInARowForEasierLevel) {
        streak = {};
        return LevelMove::StepBack;
    }
    return LevelMove::Stay;
}

} // namespace shop
