#pragma once
// The level that follows the child: a run of customers served right the
// first time offers the next level, a run of customers not served right
// steps back one, kindly. The numbers live here and nowhere else.
namespace shop {

// Customers right at the first count, one after another, before the next
// level is offered.
inline constexpr int rightInARowForNextLevel = 5;
// Customers in a row not right at the first count before the level steps
// back one.
inline constexpr int missedInARowForEasierLevel = 3;

// How the child's last customers went, as the players' file keeps it.
struct LevelStreak {
    int right = 0;  // right at the first count, in a row
    int missed = 0; // served, but not right at the first count, in a row
    friend bool operator==(const LevelStreak &, const LevelStreak &) = default;
};

enum class CustomerResult {
    RightFirstTime,
    NotRightFirstTime, // a wrong count first, or the change shown
    Skipped,           // Next Order before the customer was served
};

enum class LevelMove { Stay, OfferNext, StepBack };

// The streak after one more customer at level, and what that asks of the
// level. A skipped customer ends a run of right ones (skipping the hard ones
// must not earn the next level) but is no miss: a child who presses Next
// Order to meet another customer has not counted anything wrong. A fixed
// level never moves and keeps no streak, so that a level the parent lets
// follow again starts from a fresh run. Each move starts a fresh run too.
LevelMove afterCustomer(LevelStreak &streak, int level, bool fixed, CustomerResult result);

} // namespace shop
