// When the heap is trimmed after input: the burst rule followed event by
// event, with the trim counted instead of done.
#include <gtest/gtest.h>

#include "Memory.h"

namespace {

int Trims = 0;
void CountTrim() { ++Trims; }

class BurstRule : public ::testing::Test {
protected:
    void SetUp() override { Trims = 0; }

    // Events that come within one quiet interval, then the check at its end.
    bool Interval(long Events)
    {
        for (long I = 0; I < Events; ++I)
            Rule.Input();
        return Rule.Check();
    }

    TBurstRule Rule{CountTrim};
};

TEST_F(BurstRule, ABurstIsTrimmedOnceAtTheFirstQuietCheck)
{
    EXPECT_TRUE(Interval(5000)) << "input still coming asks for another check";
    EXPECT_EQ(Trims, 0) << "nothing is trimmed while input comes";
    EXPECT_FALSE(Interval(0)) << "a quiet check ends the checks";
    EXPECT_EQ(Trims, 1) << "a burst of 5000 events is trimmed at the quiet check";
    EXPECT_FALSE(Interval(0));
    EXPECT_EQ(Trims, 1) << "a second quiet check trims nothing more";
}

TEST_F(BurstRule, TheMarkIsAThousandEventsInAll)
{
    struct Case {
        long Events;
        int Trims;
    };
    for (const Case C : {Case{999, 0}, Case{1000, 1}, Case{1001, 1}}) {
        SetUp();
        TBurstRule Fresh{CountTrim};
        for (long I = 0; I < C.Events; ++I)
            Fresh.Input();
        EXPECT_TRUE(Fresh.Check());
        EXPECT_FALSE(Fresh.Check());
        EXPECT_EQ(Trims, C.Trims) << C.Events << " events in one burst";
    }
}

// A burst that goes on over several intervals counts all of them: each one
// alone is below the mark.
TEST_F(BurstRule, ABurstOverSeveralIntervalsAddsUp)
{
    EXPECT_TRUE(Interval(400));
    EXPECT_TRUE(Interval(400));
    EXPECT_TRUE(Interval(400));
    EXPECT_FALSE(Interval(0));
    EXPECT_EQ(Trims, 1) << "three intervals of 400 events make a burst of 1200";
}

// A player's keys, a few then a quiet check, add up over the game until they
// reach the mark; then the count starts again.
TEST_F(BurstRule, FewEventsBetweenQuietChecksAddUpAndStartAgainAfterATrim)
{
    for (int Round = 1; Round <= 100; ++Round) {
        EXPECT_TRUE(Interval(10));
        EXPECT_FALSE(Interval(0));
        ASSERT_EQ(Trims, Round < 100 ? 0 : 1) << "after " << Round * 10 << " events in rounds of 10";
    }
    for (int Round = 1; Round <= 99; ++Round) {
        Interval(10);
        Interval(0);
    }
    EXPECT_EQ(Trims, 1) << "990 events after a trim are below the mark";
    Interval(10);
    Interval(0);
    EXPECT_EQ(Trims, 2) << "1000 events after a trim reach it again";
}

}  // namespace
