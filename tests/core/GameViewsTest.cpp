/*
 * Tests the saved per-game views (column, row and zoom percent) that RecordGameView, FindGameView,
 * ForgetGameView and LoadGameViews keep in the file at GameViewsFilePath, newest first and capped
 * at kGameViewsKept. Two spellings of the same path find the same view. The last test builds the
 * file bytes by hand: a format number, a count, then for each entry a path length, the path bytes
 * and three integers. It checks that each damaged form decodes to nothing, shows no dialog and is
 * overwritten by the next record.
 */
#include "QelTest.h"
#include "core/Game_views.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class GameViews : public ::testing::Test {
protected:
    // Removing the file before and after each test keeps views recorded by one test out of the
    // next.
    void SetUp() override { QFile::remove(ToLocalPath(GameViewsFilePath())); }
    void TearDown() override { QFile::remove(ToLocalPath(GameViewsFilePath())); }
    static QString Game(int i) { return ProgramFolder + QStringLiteral("Games/g%1.gme").arg(i); }
};

// Writes v as four bytes, most significant first; going through unsigned turns -1 into four 0xFF
// bytes without shifting a negative value.
QByteArray Int(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    QByteArray b;
    b.append(char(u >> 24)).append(char(u >> 16)).append(char(u >> 8)).append(char(u));
    return b;
}

TEST_F(GameViews, AViewComesBackForItsGameOnlyWithThePathItWasSavedUnder)
{
    const QString odd = ProgramFolder + QString::fromUtf8("Spiele/Über die Brücke.gme");
    ASSERT_TRUE(RecordGameView({odd, 12, 6, 150}));
    ASSERT_TRUE(RecordGameView({Game(1), 4, 0, 70}));
    game_view_struct v;
    ASSERT_TRUE(FindGameView(odd, v));
    EXPECT_EQ(v.GameFile, odd);
    EXPECT_EQ(v.Col, 12);
    EXPECT_EQ(v.Row, 6);
    EXPECT_EQ(v.ZoomPercent, 150);
    EXPECT_FALSE(FindGameView(Game(2), v));
    // The same file named another way is the same game.
    ASSERT_TRUE(FindGameView(ProgramFolder + QStringLiteral("Games/./x/../g1.gme"), v));
    // The ./x/.. form resolves to g1.gme, so the view recorded for Game(1) comes back with its
    // zoom of 70.
    EXPECT_EQ(v.ZoomPercent, 70);

    // A new save of a game replaces its view and puts it first; forgetting drops it alone.
    ASSERT_TRUE(RecordGameView({odd, 2, 2, 100}));
    // Re-recording odd leaves two views, not three, and moves odd in front of Game(1).
    std::vector<game_view_struct> views = LoadGameViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].GameFile, odd);
    EXPECT_EQ(views[0].Col, 2);
    ASSERT_TRUE(ForgetGameView(odd));
    views = LoadGameViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].GameFile, Game(1));
}

TEST_F(GameViews, TheListKeepsTheMostRecentGames)
{
    for (int i = 0; i < kGameViewsKept + 5; ++i) ASSERT_TRUE(RecordGameView({Game(i), i * 2, 0, 100}));
    const std::vector<game_view_struct> views = LoadGameViews();
    ASSERT_EQ(views.size(), static_cast<std::size_t>(kGameViewsKept));
    // With five records over the cap, the five oldest, Game(0) to Game(4), are dropped and Game(5)
    // is last.
    EXPECT_EQ(views.front().GameFile, Game(kGameViewsKept + 4));
    EXPECT_EQ(views.back().GameFile, Game(5));
    game_view_struct v;
    EXPECT_FALSE(FindGameView(Game(4), v));
    EXPECT_TRUE(FindGameView(Game(5), v));
}

TEST_F(GameViews, ADamagedFileIsIgnoredWithoutAMessageAndWrittenAnew)
{
    const QByteArray path = QByteArray("/g.gme");
    const QByteArray entry = Int(path.size()) + path + Int(2) + Int(4) + Int(100);
    // This intact form must decode to one view, so each damaged form below fails because of its
    // single change alone.
    const QByteArray whole = Int(1) + Int(1) + entry;
    std::vector<game_view_struct> views;
    ASSERT_TRUE(DecodeGameViews(whole, views));
    ASSERT_EQ(views.size(), 1u);
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the count", whole.left(6)},
        {"cut in the entry", whole.left(whole.size() - 1)},
        {"another format", Int(2) + Int(1) + entry},
        {"a negative count", Int(1) + Int(-1)},
        {"more entries than are kept", Int(1) + Int(kGameViewsKept + 1) + entry.repeated(kGameViewsKept + 1)},
        {"a path longer than the file", Int(1) + Int(1) + Int(1000) + path},
        {"a negative path length", Int(1) + Int(1) + Int(-4) + path},
        {"an empty path", Int(1) + Int(1) + Int(0) + Int(2) + Int(4) + Int(100)},
        {"bytes after the list", whole + "x"},
    };
    // For each damaged form, decoding fails and empties views, and the same bytes read as the
    // views file find nothing and ask nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeGameViews(c.bytes, views));
        EXPECT_TRUE(views.empty());
        ASSERT_TRUE(QelTest::WriteAll(GameViewsFilePath(), c.bytes));
        Dialogs::ResetScript();
        game_view_struct v;
        EXPECT_FALSE(FindGameView(QStringLiteral("/g.gme"), v));
        EXPECT_TRUE(Dialogs::Asked().empty());
        // The next record makes a whole file again.
        ASSERT_TRUE(RecordGameView({Game(1), 6, 8, 120}));
        ASSERT_TRUE(DecodeGameViews(QelTest::ReadAll(GameViewsFilePath()), views));
        ASSERT_EQ(views.size(), 1u);
        // Row 8 is the row recorded just above, so the rewritten file holds only the new view and
        // nothing of the damaged bytes.
        EXPECT_EQ(views[0].Row, 8);
    }
}

}  // namespace
