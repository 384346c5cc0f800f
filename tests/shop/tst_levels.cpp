// The level that follows the child: when the next level is offered, when the
// level steps back, and that a level a parent fixed never moves.
#include "shop/customer.h"
#include "shop/levels.h"
#include "support/testmain.h"

#include <QtTest>

using namespace shop;

// These registrations let the three shop types be QTest data columns.
Q_DECLARE_METATYPE(shop::LevelStreak)
Q_DECLARE_METATYPE(shop::CustomerResult)
Q_DECLARE_METATYPE(shop::LevelMove)

class TestLevels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void afterOneCustomer_data()
    {
        QTest::addColumn<LevelStreak>("before");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<CustomerResult>("result");
        QTest::addColumn<LevelMove>("move");
        QTest::addColumn<LevelStreak>("after");
        // Short names keep each data row on a couple of lines.
        const auto right = CustomerResult::RightFirstTime, missed = CustomerResult::NotRightFirstTime,
                   skipped = CustomerResult::Skipped;
        // Rows are written relative to these two run lengths, so they keep holding if the
        // constants change.
        const int n = rightInARowForNextLevel, m = missedInARowForEasierLevel;
        // The first LevelStreak field is the run of right ones and the second the run of misses,
        // as the right one turning {1, 2} into {2, 0} shows.
        QTest::newRow("a right one grows the run, ends the misses")
            << LevelStreak{1, 2} << 1 << false << right << LevelMove::Stay << LevelStreak{2, 0};
        // Reaching n right in a row below lastLevel offers the next level and clears both runs.
        QTest::newRow("the last of the run offers the next level")
            << LevelStreak{n - 1, 0} << 1 << false << right << LevelMove::OfferNext << LevelStreak{};
        QTest::newRow("from level 2 too")
            << LevelStreak{n - 1, 0} << 2 << false << right << LevelMove::OfferNext << LevelStreak{};
        // At lastLevel the run still reaches n, but there is no offer and no reset.
        QTest::newRow("nothing above the last level")
            << LevelStreak{n - 1, 0} << lastLevel << false << right << LevelMove::Stay << LevelStreak{n, 0};
        // Further right ones at the top leave the run at n rather than growing it.
        QTest::newRow("the run at the top stops growing")
            << LevelStreak{n, 0} << lastLevel << false << right << LevelMove::Stay << LevelStreak{n, 0};
        // A miss resets the run of right ones to 0 and starts the miss count at 1.
        QTest::newRow("a miss ends the run")
            << LevelStreak{n - 1, 0} << 1 << false << missed << LevelMove::Stay << LevelStreak{0, 1};
        // m misses in a row above level 1 step back and clear both runs.
        QTest::newRow("the last miss steps back")
            << LevelStreak{0, m - 1} << 2 << false << missed << LevelMove::StepBack << LevelStreak{};
        QTest::newRow("from the top level too")
            << LevelStreak{0, m - 1} << lastLevel << false << missed << LevelMove::StepBack << LevelStreak{};
        // At level 1 there is nowhere to step back to, so the miss count reaches m and stays.
        QTest::newRow("nothing below level 1")
            << LevelStreak{0, m - 1} << 1 << false << missed << LevelMove::Stay << LevelStreak{0, m};
        // A skip clears the run of right ones but leaves the misses as they were.
        QTest::newRow("a skip ends a run of right ones")
            << LevelStreak{n - 1, 0} << 1 << false << skipped << LevelMove::Stay << LevelStreak{0, 0};
        QTest::newRow("a skip is no miss")
            << LevelStreak{0, m - 1} << 2 << false << skipped << LevelMove::Stay << LevelStreak{0, m - 1};
        // With a fixed level every result gives Stay, and the streak is emptied either way.
        QTest::newRow("fixed: no offer, and no run kept")
            << LevelStreak{n - 1, 0} << 1 << true << right << LevelMove::Stay << LevelStreak{};
        QTest::newRow("fixed: no step back")
            << LevelStreak{0, m - 1} << 2 << true << missed << LevelMove::Stay << LevelStreak{};
    }

    void afterOneCustomer()
    {
        QFETCH(LevelStreak, before);
        QFETCH(int, level);
        QFETCH(bool, fixed);
        QFETCH(CustomerResult, result);
        QFETCH(LevelMove, move);
        QFETCH(LevelStreak, after);
        LevelStreak streak = before;
        // afterCustomer changes the streak in place and returns the move; both are checked.
        QCOMPARE(afterCustomer(streak, level, fixed, result), move);
        QCOMPARE(streak.right, after.right);
        QCOMPARE(streak.missed, after.missed);
    }

    // A child who gets every customer right meets the offer once a run, not
    // after every customer past it.
    void oneOfferARun()
    {
        // Because the offer clears the streak and the level is never raised here, 3n right ones
        // give an offer at every nth customer, three in all.
        LevelStreak streak;
        int offers = 0;
        for (int k = 0; k < 3 * rightInARowForNextLevel; ++k)
            offers += afterCustomer(streak, 1, false, CustomerResult::RightFirstTime) == LevelMove::OfferNext;
        QCOMPARE(offers, 3);
    }
};

ZINGAROO_TEST_MAIN(TestLevels)
#include "tst_levels.moc"
