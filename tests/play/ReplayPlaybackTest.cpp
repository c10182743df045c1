// Playing the replay log back over the sample game at turn 1: each kind's account and effect,
// checked indices, hidden pieces, and whole runs that leave the game as it was.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Sample_game.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "play/Replay_playback.h"
#include "game/Replay_recording.h"
#include "state/Game_state.h"
#include "state/View_state.h"
#include "symbols/Sample_data.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shorthand that indexes GameObjects by int with no bounds check, so callers must pass indices
// that exist.
units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }
// Locations are row-major. Loc(25, 15) is 15 * SampleMapColumns + 25.
int Loc(int col, int row) { return row * SampleMapColumns + col; }
// Both flags are false, giving the description form the expected log lines compare against.
QString D(int object) { return GetObjectDescription(object, false, false); }

// The sample game's objects: 0 the template, 1 "1st" (Blue) alone, 2 "7th" (Red) alone, 3 to 5
// Red's stack of three (5 flips to the template), 6 "5th" in Blue's pool, 7 to 12 the deck "Events"
// (7 face up on the map); group 1 Red's empty hand.
constexpr int Blue = 1, Red = 2;

// The recorder defaults to Red. entryObjectCopy is set to the empty copy so that kinds not using
// it still carry a defined object.
replay_struct Entry(int kind, int player = Red)
{
    replay_struct e;
    e.entryKind = kind;
    e.entryPlayer = player;
    e.entryObjectCopy = EmptyReplayObjectCopy();
    return e;
}

// What a run must leave as it found: objects, groups, pools, alliances, the undo list, the log.
QStringList GameState()
{
    // The state is kept as text lines, so a failed comparison shows which object, group, pool,
    // alliance, undo caption or map order differs. The last lines hold the log size, the turn and
    // the OnMapObjects order.
    QStringList s;
    for (const units_struct& o : GameObjects)
        s << QStringLiteral("o %1 %2 %3 %4 %5 %6 %7 %8").arg(o.kind).arg(o.location).arg(o.symbol).arg(o.faceUp)
                 .arg(o.forcePool).arg(o.cardGroup).arg(o.owner).arg(o.id);
    for (const card_class& g : CardContainers) {
        QStringList pile;
        for (int c : g.pile) pile << QString::number(c);
        s << QStringLiteral("g %1 %2 %3 ").arg(g.name).arg(g.kind).arg(g.owner) + pile.join(QLatin1Char(','));
    }
    for (const force_pool_struct& p : GameData.ForcePoolList) s << QStringLiteral("p %1 %2 %3").arg(p.name).arg(p.controller).arg(p.icon);
    for (const alliance_struct& a : GameData.AllianceLists) {
        QStringList allies;
        for (int p : a.allies) allies << QString::number(p);
        s << QStringLiteral("a ") + allies.join(QLatin1Char(','));
    }
    for (const undo_struct& u : GameData.GameUndoStack) s << QStringLiteral("u ") + u.caption;
    s << QStringLiteral("log %1 turn %2").arg(ReplayEntries.size()).arg(GameData.CurrentTurn);
    QStringList order;
    for (int o : OnMapObjects) order << QString::number(o);
    s << QStringLiteral("order ") + order.join(QLatin1Char(','));
    return s;
}

// The sample data and game are written to the program folder and loaded. The game master is logged
// on in mode 3. StartGame must then have written the replay start point file that runs restore
// from.
class ReplayPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        ASSERT_TRUE(MakeSampleGame(ProgramFolder));
        QelTest::ResetProgramState();
        ASSERT_GE(InitProgramFolders(), 0);
        ASSERT_TRUE(LoadGameFile(GamesFolder + QString::fromLatin1(SampleGameName), false, false, false));
        GameData.GameActive = 1;
        GameData.CurrentPlayer = 0;   // the game master
        ProgramMode = 3;
        StartGame();
        ASSERT_TRUE(LocalFileExists(ReplayStartPointPath()));
    }
    // A run restores the start point and plays every logged entry into the sink.
    static std::vector<QString> Run()
    {
        ReplayLogLines sink;
        RunReplayPlayback(sink);
        return sink.lines;
    }
    // The lines of one entry played on the game as it stands.
    static std::vector<QString> Play(const replay_struct& e, int index = 0)
    {
        ReplayLogLines sink;
        GameData.ReplayRunning = 1;
        PlayReplayEntry(index, e, sink);
        GameData.ReplayRunning = 0;
        return sink.lines;
    }
};

// lines is built before the entry plays, so D() describes objects as they stood before the entry
// moved or removed them.
struct KindCase {
    const char* name;
    std::function<replay_struct()> entry;
    std::function<std::vector<QString>()> lines;   // evaluated before the entry is played
    std::function<void()> effect;                  // checks after it
    int index = 0;
};

TEST_F(ReplayPlayback, EachKindWritesItsLinesAndChangesTheGame)
{
    const int to = Loc(25, 15);
    const int table = Loc(5, 5);
    // Each case names the entry, its expected lines and a check of what it changed. The "no
    // playback" and "skipped" cases also pass the entry number that their line must quote.
    const std::vector<KindCase> cases = {
        {"move", [&] { auto e = Entry(ReplayMoveUnits); e.entryLocation = to; e.entryObjects = {3, 999, 4}; return e; },
         [&] { return std::vector<QString>{"", "Player Red moving units to loc " + QString::number(to) + "...", D(3), D(4), ""}; },
         [&] { EXPECT_EQ(O(3).location, to); EXPECT_EQ(O(4).location, to); EXPECT_EQ(O(3).moved, 0); }},
        {"place cards",
         [&] { auto e = Entry(ReplayPlaceCards); e.entryLocation = table; e.entryObjects = {8}; return e; },
         // The viewer has game-master rights: he reads the face of the card taken from the deck.
         [&] { return std::vector<QString>{"", "Player Red places cards at loc " + QString::number(table) + "...", "Armour", ""}; },
         [&] { EXPECT_EQ(O(8).location, table); EXPECT_TRUE(ReplayEntries.empty()); }},
        {"cards to group has no playback", [] { return Entry(ReplayCardsToGroup); },
         [] { return std::vector<QString>{"Unknown replay type: 65603 Replay Entry: 12"}; }, [] {}, 12},
        {"player settings has no playback", [] { return Entry(ReplayPlayerSettings); },
         [] { return std::vector<QString>{"Unknown replay type: 65660 Replay Entry: 3"}; }, [] {}, 3},
        {"flip on the table",
         [] { auto e = Entry(ReplayCardFlip); EntryValue(e, 1) = -1; e.entryObjects = {7}; return e; },
         [] { return std::vector<QString>{"", "Player Red has flipped card(s) on the table.", ""}; },
         [] { EXPECT_EQ(O(7).faceUp, 0); }},
        {"alliances recorder first, changed player second",
         [] { auto e = Entry(ReplayAlliances); EntryValue(e, 1) = Blue; e.entryObjects = {0, Red}; return e; },
         [] { return std::vector<QString>{"", "Player Red adjusted the alliances for Blue.", "GameMaster", "Red", ""}; },
         [] { EXPECT_EQ(GameData.AllianceLists[Blue].allies, (std::vector<int>{0, Red})); }},
        {"alliances removed", [] { auto e = Entry(ReplayAlliances); EntryValue(e, 1) = Red; return e; },
         [] { return std::vector<QString>{"", "Player Red adjusted the alliances for Red.", "All alliances were removed.", ""}; },
         [] { EXPECT_TRUE(GameData.AllianceLists[Red].allies.empty()); }},
        {"pool created",
         [] {
             auto e = Entry(ReplayForcePool);
             // Only the first flag is set and value 1 is -1. The expected result is a new second
             // pool named by entryText.
             e.entryFlags = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             EntryValue(e, 1) = -1;
             e.entryText = QStringLiteral("Rangers");
             return e;
         },
         [] { return std::vector<QString>{"Created a new force pool Rangers", ""}; },
         [] { ASSERT_EQ(GameData.ForcePoolList.size(), 2u); EXPECT_EQ(GameData.ForcePoolList[1].name, QStringLiteral("Rangers")); }},
        {"units into a pool, renamed",
         [] {
             auto e = Entry(ReplayForcePool);
             // Two flags are set and the pool index is 0. The expected outcome is both a move of
             // object 2 into pool 0 (leaving it off the map at -1) and a rename of that pool.
             e.entryFlags = {0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
             EntryValue(e, 1) = 0;
             EntryValue(e, 2) = -1;
             e.entryObjects = {2};
             e.entryText = QStringLiteral("Reserve");
             return e;
         },
         [] {
             return std::vector<QString>{"Moved 1 units(s) to the Blue Reinforcements force pool.", "", D(2), "",
                                         "Renamed force pool from Blue Reinforcementsto Reserve", ""};
         },
         [] { EXPECT_EQ(O(2).forcePool, 0); EXPECT_EQ(O(2).location, -1); EXPECT_EQ(GameData.ForcePoolList[0].name, QStringLiteral("Reserve")); }},
        {"dice", [] { auto e = Entry(ReplayDice); EntryValue(e, 1) = 2; EntryValue(e, 2) = 6; e.entryObjects = {3, 5}; return e; },
         [] { return std::vector<QString>{"", "Player Red has rolled 2 6 sided dice.", "", "Results were: ", "3", "5"}; }, [] {}},
        {"attackers flipped", [] { auto e = Entry(ReplayFlip); e.entrySide = 1; e.entryObjects = {3}; return e; },
         [] { return std::vector<QString>{"", "After Combat Action", "", "Attackers flipped:", D(3)}; }, [] {}},
        {"defenders removed", [] { auto e = Entry(ReplayCombatResult); e.entrySide = 2; e.entryObjects = {4}; return e; },
         [] { return std::vector<QString>{"", "After Combat Action", "", "Defenders removed from game:", D(4)}; },
         [] { EXPECT_EQ(O(4).location, -1); }},
        {"shuffle", [] { auto e = Entry(ReplayShuffle); EntryValue(e, 1) = 0; e.entryObjects = {12, 11, 10, 9, 8, 7}; return e; },
         [] { return std::vector<QString>{"", "Player Red has shuffled card  deck Events", ""}; },
         [] { EXPECT_EQ(CardContainers[0].pile, (std::vector<int>{12, 11, 10, 9, 8, 7})); }},
        {"group created",
         [] {
             auto e = Entry(ReplayCardEdit);
             // With the first flag set, values 1 to 3 give the new group's slot, kind and owner.
             // The check finds a third group of kind 2 owned by Red.
             e.entryFlags = {1, 0, 0};
             EntryValue(e, 1) = 2;
             EntryValue(e, 2) = 2;
             EntryValue(e, 3) = Red;
             e.entryText = QStringLiteral("North");
             return e;
         },
         [] { return std::vector<QString>{"Player Red created card  hand ", ""}; },
         [] { ASSERT_EQ(CardContainers.size(), 3u); EXPECT_EQ(CardContainers[2].kind, 2); EXPECT_EQ(CardContainers[2].owner, Red); }},
        {"group edited",
         [] { auto e = Entry(ReplayCardEdit); e.entryFlags = {0, 1, 0}; EntryValue(e, 1) = 0; EntryValue(e, 2) = 1; e.entryText = "Orders"; return e; },
         [] { return std::vector<QString>{"Player Red edited card  deck Orders properties.", ""}; },
         [] { EXPECT_EQ(CardContainers[0].name, QStringLiteral("Orders")); }},
        {"dealt to a hand",
         [] { auto e = Entry(ReplayDeal); EntryValue(e, 1) = 0; e.entryObjects = {1}; e.entryObjectLists = {{8, 9}}; return e; },
         [] { return std::vector<QString>{"", "Player Red has dealt: ", "", "2 card(s) to Red Hand", ""}; },
         [] { EXPECT_EQ(CardContainers[1].pile, (std::vector<int>{8, 9})); EXPECT_EQ(O(9).cardGroup, 1); }},
        {"template added in a new slot",
         [] { auto e = Entry(ReplayUnitAdded); e.entrySide = 2; e.entryObject = 13; e.entryObjectCopy = O(0); return e; },
         [] { return std::vector<QString>{"", "Player Red added template unit -", "", ""}; },
         [] { ASSERT_EQ(GameObjects.size(), 14u); EXPECT_EQ(O(13).kind, 4); }},
        {"an added slot too far off is skipped",
         [] { auto e = Entry(ReplayUnitAdded); e.entrySide = 1; e.entryObject = 50000; e.entryObjectCopy = O(1); return e; },
         [] { return std::vector<QString>{"Replay entry 7 skipped."}; }, [] { EXPECT_EQ(GameObjects.size(), 13u); }, 7},
        {"a visitor's message", [] { auto e = Entry(ReplayMessage, -1); e.entryText = "Hold"; return e; },
         [] { return std::vector<QString>{"", "Player Visitor adds: ", "Hold"}; }, [] {}},
        {"a player who is not there", [] { return Entry(ReplayFlipSettings, 7); },
         [] { return std::vector<QString>{"", "Player (none) has adjusted unit flip to settings.", ""}; }, [] {}},
        {"a group that is not there", [] { auto e = Entry(ReplayCardReorder); EntryValue(e, 1) = 9; e.entryObjects = {7}; return e; },
         [] { return std::vector<QString>{"", "Player Red has reordered  hand (none)", ""}; },
         [] { EXPECT_EQ(CardContainers.size(), 2u); }},
    };
    // The fixture's SetUp is run again for every case, so each entry plays on a freshly loaded
    // sample game rather than on what the previous case left.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const replay_struct e = c.entry();
        // The expected lines are taken before Play, while the described objects are still where
        // the entry found them.
        const std::vector<QString> expected = c.lines();
        EXPECT_EQ(Play(e, c.index), expected);
        c.effect();
    }
}

// Three entries are recorded. Then object 3 is moved elsewhere, so a run must first put it back at
// the start point, replay the move, and finally restore the position held before the run.
TEST_F(ReplayPlayback, ARunMovesTheUnitsAndLeavesTheGameAsItWas)
{
    const int to = Loc(25, 15);
    RecordMoveUnitsReplay({3, 4}, to);
    RecordPlaceCardsReplay({8}, Loc(5, 5));
    RecordMessageReplay(QStringLiteral("Done"));
    O(3).location = Loc(2, 2);   // after the start point the stack stood elsewhere
    RebuildOnMapObjects();
    const QStringList before = GameState();

    // The sink records object 3's location at the moment the place-cards line is written. That is
    // after the first entry, a move, has played and before the run restores the game. -2 means the
    // line never came.
    struct Watch : ReplayLogLines {
        void AddReplayLogLine(const QString& line) override
        {
            ReplayLogLines::AddReplayLogLine(line);
            if (line.contains(QStringLiteral("places cards"))) seen = O(3).location;
        }
        int seen = -2;
    } sink;
    EXPECT_TRUE(RunReplayPlayback(sink));
    EXPECT_EQ(sink.seen, to);   // the move of the first entry was made from the start point

    ASSERT_GE(sink.lines.size(), 4u);
    EXPECT_EQ(sink.lines.front(), QStringLiteral("$$ Game Start Point Restored"));
    EXPECT_EQ(std::vector<QString>(sink.lines.end() - 3, sink.lines.end()),
              (std::vector<QString>{"", "End of game replay.", ""}));
    // Apart from the log lines, a whole run must leave no trace: not the replayed moves, nor the
    // undo list or map order.
    EXPECT_EQ(GameState(), before);
    EXPECT_EQ(O(3).location, Loc(2, 2));
    EXPECT_EQ(GameData.ReplayRunning, 0);
    EXPECT_EQ(ReplayEntries.size(), 3u);   // the card placing played back recorded nothing
}

TEST_F(ReplayPlayback, AnEmptyLogWritesThreeLinesAndTouchesNothing)
{
    const QStringList before = GameState();
    // The text is compared exactly, so these three lines are the whole output when no entry was
    // logged.
    EXPECT_EQ(Run(), (std::vector<QString>{"", "Game currently contains no replay informaion.", ""}));
    EXPECT_EQ(GameState(), before);
    EXPECT_TRUE(GameData.GameUndoStack.empty());
}

TEST_F(ReplayPlayback, AMissingStartPointStopsBeforeAnyEntry)
{
    RecordMoveUnitsReplay({3}, Loc(25, 15));
    // Deleting the start point file makes the run fail at the restore. The single line written
    // then is its only output, and ReplayRunning must be down again.
    ASSERT_TRUE(QFile::remove(ToLocalPath(ReplayStartPointPath())));
    const QStringList before = GameState();
    ReplayLogLines sink;
    EXPECT_FALSE(RunReplayPlayback(sink));
    EXPECT_EQ(sink.lines, (std::vector<QString>{"The replay start point could not be read."}));
    EXPECT_EQ(GameState(), before);
    EXPECT_EQ(GameData.ReplayRunning, 0);
}

// Red uses hidden pieces and Blue has both search ranges at 1, so Blue sees Red's pieces only next
// to his own units.
TEST_F(ReplayPlayback, PiecesTheViewerNeverSeesStayHidden)
{
    // Blue is logged on; Red hides his pieces and Blue sees only next to his own.
    PlayerList[Red].useHiddenPieces = 1;
    PlayerList[Blue].searchShort = 1;
    PlayerList[Blue].searchLong = 1;
    GameData.CurrentPlayer = Blue;

    auto beside = Entry(ReplayMoveUnits);   // moved next to Blue's unit: seen afterwards
    beside.entryLocation = Loc(11, 12);
    beside.entryObjects = {5};
    // Object 5 is moved beside Blue's unit, so once the move is made it is visible. Its
    // description is the third of four lines.
    const std::vector<QString> lines = Play(beside);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], D(5));

    auto removed = Entry(ReplayCombatResult);
    removed.entrySide = 2;
    removed.entryObjects = {1, 3};
    // Object 1 is Blue's own and is described. Red's object 3 is listed only as a hidden piece,
    // yet it is still removed.
    EXPECT_EQ(Play(removed), (std::vector<QString>{"", "After Combat Action", "", "Defenders removed from game:", D(1),
                                                   "(hidden piece)"}));
    EXPECT_EQ(O(3).location, -1);

    auto moved = Entry(ReplayMoveUnits);
    moved.entryLocation = Loc(26, 15);
    moved.entryObjects = {4};
    EXPECT_TRUE(Play(moved).empty());   // all its pieces hidden: no lines, the move still made
    EXPECT_EQ(O(4).location, Loc(26, 15));
}

}  // namespace
