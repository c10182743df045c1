#include "QelTest.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, ClassicRuleGivesTheKnownSequence)
{
    // state := state * 22695477 + 1; result := (state >> 16) & 0x7FFF.
    QelSrand(1);
    const std::vector<int> expected = {346, 130, 10982, 1090, 11656};
    std::vector<int> got;
    for (size_t i = 0; i < expected.size(); ++i) got.push_back(QelRand());
    EXPECT_EQ(got, expected);

    // Seeding again repeats it; a never-seeded generator starts from state 1 as well.
    QelSrand(1);
    EXPECT_EQ(QelRand(), 346);
    ResetRandomGlobals();
    EXPECT_EQ(QelRand(), 346);

    // The state wraps at 2^32: a large seed gives the value the rule computes in 32 bits.
    QelSrand(0xFFFFFFFFu);
    const std::uint32_t s = 0xFFFFFFFFu * 22695477u + 1u;
    EXPECT_EQ(QelRand(), int((s >> 16) & 0x7FFF));
    for (int i = 0; i < 1000; ++i) {
        const int v = QelRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, QEL_RAND_MAX);
    }
}

TEST(Random, PlayGeneratorIsRepeatableUnderAFixedSeedAndInRange)
{
    SeedPlayRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(PlayRandom(6));
    SeedPlayRandom(1234);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(PlayRandom(6));
    EXPECT_EQ(first, again);

    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int v = PlayRandom(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[v];
    }
    for (int n : seen) EXPECT_GT(n, 800);  // every face comes up

    EXPECT_EQ(PlayRandom(0), 0);
    EXPECT_EQ(PlayRandom(-5), 0);
    EXPECT_EQ(PlayRandom(1), 0);
    for (int i = 0; i < 1000; ++i) {
        const int r = PlayRandomRaw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }

    // The play generator does not disturb the classic one.
    QelSrand(1);
    PlayRandom(100);
    EXPECT_EQ(QelRand(), 346);
}

TEST(Random, ClockSeedsDiffer)
{
    SeedPlayRandomFromClock();
    std::vector<int> a;
    for (int i = 0; i < 8; ++i) a.push_back(PlayRandomRaw());
    SeedPlayRandomFromClock();
    std::vector<int> b;
    for (int i = 0; i < 8; ++i) b.push_back(PlayRandomRaw());
    EXPECT_NE(a, b);
    ResetRandomGlobals();
}
