// The octave-error corrector: the shift table and the voting.
#include "ErrDeath.h"
#include "PitchCorrector.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PitchCorrector, ShiftTableOfSevenUnderAndOvertones)
{
    CPitchCorrector c;
    // Shifts in semitones, 12 * log2(n) for n = 2 .. 8, mirrored around the unshifted 0: a factor
    // 3 gives 19.020, a factor 1/8 gives -36.
    const double expected[] = {-36, -33.688, -31.020, -27.863, -24,    -19.020, -12, 0,
                               12,  19.020,  24,      27.863,  31.020, 33.688,  36};
    ASSERT_EQ(c.getShifts().size(), 15u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_NEAR(c.getShifts()[i], expected[i], 0.001) << i;
    // No undertones and two overtones leave 0, 12 and 19.02, so the ascending table now starts at
    // the unshifted pitch.
    c.init(0, 2);
    ASSERT_EQ(c.getShifts().size(), 3u);
    EXPECT_EQ(c.getShifts()[0], 0.0);
}

TEST(PitchCorrector, Voting)
{
    const double dOctUp = 12.0;
    // 1.4 is 5.83 semitones, nearer to shift 0 than to 12; 1.6 is 8.14 semitones, nearer to 12.
    const double d14 = 12.0 * std::log2(1.4); // a neighbour at 1.4 times the frequency
    const double d16 = 12.0 * std::log2(1.6);
    const struct
    {
        const char* name;
        std::vector<double> pitches;
        // The entry to correct. It votes too, for shift 0: a lone pitch reaches one vote but not
        // two.
        int ind;
        int minVotes;
        double expected;
        // The return value: enough votes were found. It is true even when the winning shift is 0
        // and the pitch stays as it was.
        bool moved;
    } cases[] = {
        {"alone, one vote needed", {60.0}, 0, 1, 60.0, true},
        {"alone, two votes needed", {60.0}, 0, 2, 60.0, false},
        {"octave error below its neighbours", {57.1, 45.0, 56.9, 57.0}, 1, 1, 57.0, true},
        {"octave up would leave the range", {112.0, 100.0, 112.1}, 1, 1, 100.0, true},
        {"octave up out of range, own vote too few", {112.0, 100.0, 112.1}, 1, 2, 100.0, false},
        {"tie between -12 and 0: the lower wins", {48.0, 60.0}, 1, 1, 48.0, true},
        {"1.4 times votes for staying", {60.0 + d14, 60.0, 60.0 + d14}, 1, 1, 60.0, true},
        {"1.6 times votes for the octave", {60.0 + d16, 60.0, 60.0 + d16}, 1, 1, 60.0 + dOctUp, true},
        {"8.4 times votes for x8",
         {60.0 + 12.0 * std::log2(8.4), 60.0, 60.0 + 12.0 * std::log2(8.4)},
         1,
         1,
         96.0,
         true},
        {"beyond a factor 8.5: no vote", {60.0 + 12.0 * std::log2(8.6), 60.0}, 1, 2, 60.0, false},
        {"a twelfth above", {59.0 + 19.02, 59.0, 59.0 + 19.02}, 1, 1, 59.0 + 12.0 * std::log2(3.0), true},
        {"an octave below", {48.0, 60.0, 48.2, 47.9}, 1, 1, 48.0, true},
    };
    CPitchCorrector c;
    for (const auto& t : cases) {
        // Starts outside the expected values, because the result must be written even when the
        // call returns false: it is then the unchanged pitch.
        double d = -1.0;
        const bool b = c.correct(t.pitches, t.ind, 20.5, 108.5, t.minVotes, d);
        EXPECT_EQ(b, t.moved) << t.name;
        EXPECT_NEAR(d, t.expected, 1e-9) << t.name;
    }
}

TEST(PitchCorrector, RangeEndsAreIncluded)
{
    CPitchCorrector c;
    double d = 0.0;
    EXPECT_TRUE(c.correct({50.0, 38.5}, 1, 20.5, 50.5, 1, d)); // 38.5 + 12 = 50.5 counts
    EXPECT_DOUBLE_EQ(d, 38.5);                                 // tie: the lower shift (0) wins
    // Two votes for +12 now beat the entry's own one, so 50.5 can only come out if the upper limit
    // itself is allowed.
    EXPECT_TRUE(c.correct({50.5, 38.5, 50.5}, 1, 20.5, 50.5, 1, d));
    EXPECT_DOUBLE_EQ(d, 50.5);
}

TEST(PitchCorrectorDeathTest, BrokenCallsAreFatal)
{
    CPitchCorrector c;
    double d = 0.0;
    EXPECT_ERR_DEATH(c.init(-1, 7), "CPitchCorrector::init - Invalid overtone numbers");
    // Index 0 is out of range for an empty vector as well, so the message shows that emptiness is
    // checked first.
    EXPECT_ERR_DEATH(c.correct({}, 0, 20.5, 108.5, 1, d), "CPitchCorrector::correct - No pitches specified");
    EXPECT_ERR_DEATH(c.correct({60.0}, 1, 20.5, 108.5, 1, d),
                     "CPitchCorrector::correct - Invalid or-value vector index");
}
