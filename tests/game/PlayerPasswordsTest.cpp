// Player passwords: the scrambled form that stored games hold, the salted hash that new passwords
// get, and the check a log-on makes against either.
#include "QelTest.h"

#include "game/Player_passwords.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// "Secret" as games scrambled with the program's key hold it. The scrambler's constants must
// never change: this is what stored files rely on.
const QString kScrambledSecret = QString::fromLatin1("\\trxjw");

std::vector<int> NextDraws(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(QelRand());
    return out;
}

TEST(PasswordScrambler, StoredFormOfOlderGamesStaysReadable)
{
    EXPECT_EQ(PasswordScrambleKey, DefaultPasswordScrambleKey());
    EXPECT_EQ(PasswordSeed(PasswordScrambleKey), std::int32_t(0xCB413EC0u));
    EXPECT_EQ(ScramblePassword(QStringLiteral("Secret"), PasswordScrambleKey), kScrambledSecret);
    EXPECT_EQ(UnscramblePassword(kScrambledSecret, PasswordScrambleKey), QStringLiteral("Secret"));
    EXPECT_TRUE(PasswordMatches(kScrambledSecret, QStringLiteral("Secret")));
    EXPECT_FALSE(PasswordMatches(kScrambledSecret, QStringLiteral("secret")));
    EXPECT_FALSE(IsHashedPassword(kScrambledSecret));
}

TEST(PasswordScrambler, SeedsRoundTripsAndKeys)
{
    // The seed: signed byte codes, weights halving, at most eight characters.
    struct Seed {
        const char* key;
        std::int32_t seed;
    };
    const std::int32_t w = 0x01000193;
    const Seed seeds[] = {
        {"A", 65 * w},
        {"AB", 65 * w + 66 * (w / 2)},
        {"\xC8", -56 * w},
        {"ABCDEFGH", PasswordSeed(QStringLiteral("ABCDEFGHIJ"))},
    };
    for (const Seed& s : seeds) EXPECT_EQ(PasswordSeed(QString::fromLatin1(s.key)), s.seed) << s.key;
    EXPECT_EQ(PasswordSeed(QString()), PasswordSeed(QString()));
    EXPECT_NE(PasswordSeed(QString()), 0);

    // Round trips, also of codes that wrap past 255.
    for (const char* text : {"a", "Password1", "\xFE\xFF\xFD high codes", "with space"}) {
        const QString plain = QString::fromLatin1(text);
        const QString scrambled = ScramblePassword(plain, QStringLiteral("Abcdefg"));
        EXPECT_EQ(scrambled.size(), plain.size());
        EXPECT_EQ(ScramblePassword(plain, QStringLiteral("Abcdefg")), scrambled);
        EXPECT_NE(ScramblePassword(plain, QStringLiteral("Gfedcba")), scrambled) << text;
        EXPECT_EQ(UnscramblePassword(scrambled, QStringLiteral("Abcdefg")), plain) << text;
    }
}

TEST(PasswordScrambler, GeneratorStatesAfterwards)
{
    // An empty password is not scrambled and leaves the generator where it was.
    QelSrand(77);
    const std::vector<int> expected = NextDraws(3);
    QelSrand(77);
    EXPECT_TRUE(ScramblePassword(QString(), PasswordScrambleKey).isEmpty());
    EXPECT_TRUE(UnscramblePassword(QString(), PasswordScrambleKey).isEmpty());
    EXPECT_EQ(NextDraws(3), expected);

    // After a scramble the sequence goes on from one fixed state, whatever was drawn before.
    QelSrand(5);
    NextDraws(11);
    ScramblePassword(QStringLiteral("abc"), PasswordScrambleKey);
    const std::vector<int> afterFirst = NextDraws(4);
    QelSrand(999);
    ScramblePassword(QStringLiteral("another"), QStringLiteral("Zyxwvut"));
    EXPECT_EQ(NextDraws(4), afterFirst);

    // The play generator is not touched by scrambling, unscrambling or hashing.
    SeedPlayRandom(42);
    std::vector<int> play;
    for (int i = 0; i < 5; ++i) play.push_back(PlayRandomRaw());
    SeedPlayRandom(42);
    ScramblePassword(QStringLiteral("abc"), PasswordScrambleKey);
    UnscramblePassword(kScrambledSecret, PasswordScrambleKey);
    PasswordMatches(StoredPasswordOf(QStringLiteral("x")), QStringLiteral("x"));
    std::vector<int> again;
    for (int i = 0; i < 5; ++i) again.push_back(PlayRandomRaw());
    EXPECT_EQ(again, play);
}

TEST(PasswordHash, TypedPasswordsAreKeptAsSaltedHashes)
{
    EXPECT_TRUE(StoredPasswordOf(QString()).isEmpty());
    EXPECT_TRUE(PasswordMatches(QString(), QString()));
    EXPECT_TRUE(PasswordMatches(QString(), QStringLiteral("anything")));

    const QString a = StoredPasswordOf(QStringLiteral("Open Sesame"));
    const QString b = StoredPasswordOf(QStringLiteral("Open Sesame"));
    EXPECT_TRUE(IsHashedPassword(a));
    EXPECT_NE(a, b);   // a fresh salt each time
    EXPECT_FALSE(a.contains(QStringLiteral("Sesame")));
    for (const QChar c : a) {
        EXPECT_GE(c.unicode(), 0x20);
        EXPECT_LT(c.unicode(), 0x7F);
    }
    for (const QString& stored : {a, b}) {
        EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("Open Sesame")));
        EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("open sesame")));
        EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("Open Sesame ")));
        EXPECT_FALSE(PasswordMatches(stored, QString()));
    }
    // Characters beyond Latin-1 are typed too; they count as typed.
    const QString wide = StoredPasswordOf(QStringLiteral("\u0416\u0436"));
    EXPECT_TRUE(PasswordMatches(wide, QStringLiteral("\u0416\u0436")));
    EXPECT_FALSE(PasswordMatches(wide, QStringLiteral("\u0416")));
}

TEST(PasswordHash, DamagedHashesOpenNothing)
{
    const QString marker = QLatin1String(PasswordHashMarker);
    const QString good = StoredPasswordOf(QStringLiteral("pw"));
    const QStringList parts = good.mid(marker.size()).split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 3);
    const QString damaged[] = {
        marker,
        marker + QStringLiteral("abc$") + parts[1] + QLatin1Char('$') + parts[2],
        marker + QStringLiteral("0$") + parts[1] + QLatin1Char('$') + parts[2],
        marker + QStringLiteral("999999999$") + parts[1] + QLatin1Char('$') + parts[2],
        marker + parts[0] + QStringLiteral("$$") + parts[2],
        marker + parts[0] + QLatin1Char('$') + parts[1],
        marker + parts[0] + QLatin1Char('$') + parts[1] + QLatin1Char('$') + parts[2] + QStringLiteral("$x"),
        good.left(good.size() - 4),
    };
    for (const QString& d : damaged) {
        EXPECT_FALSE(PasswordMatches(d, QStringLiteral("pw"))) << d.toStdString();
        EXPECT_FALSE(PasswordMatches(d, QString())) << d.toStdString();
    }
}

}  // namespace
