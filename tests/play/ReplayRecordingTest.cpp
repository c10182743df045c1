// Recording play actions: every recorder's entry and payload, the turn-0 rule, deep copies, the
// trip through the game file, and the text that describes how an object changed.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shorthand for the object at index i of GameObjects, returned by reference so a test can edit it
// in place.
units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// A small game every recorder can read from: two players (the first with a password), two card
// groups, two force pools and two objects with action values.
void MakeGame()
{
    // Player 0 gets a password so the settings entry can be checked for an empty string where that
    // password would sit in its lines.
    PlayerList.resize(2);
    PlayerList[0].name = QStringLiteral("Blue");
    PlayerList[0].password = QStringLiteral("scrambled");
    PlayerList[0].picture = QStringLiteral("blue.bmp");
    PlayerList[0].searchShort = 4;
    PlayerList[0].gameMaster = 1;
    PlayerList[0].replayDelay = 7;
    PlayerList[0].drawPriority = {1, 0};
    PlayerList[0].stackMaxCount = {3, 4};
    PlayerList[1].name = QStringLiteral("Red");
    // Alliance list 0 holds ally 1, which RecordAlliancesReplay(0) is expected to store as
    // entryObjects {1}.
    GameData.AllianceLists.resize(2);
    GameData.AllianceLists[0].allies = {1};
    // Container 1's name "Hand" is what the card-edit entry must carry as its text.
    CardContainers.resize(2);
    CardContainers[1].kind = CardHand;
    CardContainers[1].owner = 1;
    CardContainers[1].visibility = GroupHiddenToAll;
    CardContainers[1].name = QStringLiteral("Hand");
    // Pool 1's controller, name and icon reappear in the force-pool entry as value 3, entryText
    // and entryLines.
    GameData.ForcePoolList.resize(2);
    GameData.ForcePoolList[1].name = QStringLiteral("Reserve");
    GameData.ForcePoolList[1].controller = 1;
    GameData.ForcePoolList[1].icon = QStringLiteral("reserve.bmp");
    for (int i = 0; i < 2; ++i) {
        // Objects 0 and 1 are both made with kind 1, and each gets one action value "five" and aux
        // list {9}, which the deep-copy test later changes.
        NewObject(1);
        O(i).id = QStringLiteral("U%1").arg(i);
        O(i).actionValues = {{0, 5, QStringLiteral("five")}};
        O(i).auxList = {9};
    }
}

// Pairs the entry kind a recorder must write with a call that records it and returns the new
// entry's index, or -1 when nothing is recorded.
struct Recorder {
    int kind;
    std::function<int()> record;
};

// The order is fixed: the payload test reads the recorded entries by position, so index 1 is the
// dice entry, 3 combat start, 21 card edit, 24 player settings.
std::vector<Recorder> EveryRecorder()
{
    return {
        {ReplayMoveUnits, [] { return RecordMoveUnitsReplay({0, 1}, 12); }},
        {ReplayDice, [] { return RecordDiceReplay(2, 6, {3, 5}); }},
        {ReplayMessage, [] { return RecordMessageReplay(QStringLiteral("Hold the bridge")); }},
        {ReplayCombatStart, [] { return RecordCombatStartReplay({0}, {1}); }},
        {ReplayCombatResult, [] { return RecordCombatResultReplay(2, {1}); }},
        {ReplayFlip, [] { return RecordFlipReplay(-1, {0, 1}); }},
        {ReplayCombatMove, [] { return RecordCombatMoveReplay(1, {0}, 14); }},
        {ReplayAddUnits, [] { return RecordAddUnitsReplay({1}, 3); }},
        {ReplayUnitAdjusted, [] { return RecordUnitAdjustedReplay(0); }},
        {ReplayUnitAdded, [] { return RecordUnitAddedReplay(1, 2); }},
        {ReplayUnitsFromTemplate, [] { return RecordUnitsFromTemplateReplay(1, {0}); }},
        {ReplayUnitDeleted, [] { return RecordUnitDeletedReplay(0, 1); }},
        {ReplayFlipSettings, [] { return RecordFlipSettingsReplay(); }},
        {ReplayMoveCards, [] { return RecordMoveCardsReplay({4, 5}, 8); }},
        {ReplayPickUpCards, [] { return RecordPickUpCardsReplay({4}, 1, 0, 1); }},
        {ReplayShuffle, [] { return RecordShuffleReplay(1, {5, 4}); }},
        {ReplayCardsToGroup, [] { return RecordCardsToGroupReplay(1, 0, -1, 0, {4, 5}); }},
        {ReplayCardFlip, [] { return RecordCardFlipReplay(-1, {4}); }},
        {ReplayPlaceCards, [] { return RecordPlaceCardsReplay({5}, 9); }},
        {ReplayCardReorder, [] { return RecordCardReorderReplay(0, {4, 5}); }},
        {ReplayDeal, [] { return RecordDealReplay(0, {1, 0, 2}, {{4}, {}, {5}}); }},
        {ReplayCardEdit, [] { return RecordCardEditReplay(1, {0, 0, 0, 1}, 2, {0, 3, 1}); }},
        {ReplayForcePool, [] { return RecordForcePoolReplay(1, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {0}); }},
        {ReplayAlliances, [] { return RecordAlliancesReplay(0); }},
        {ReplayPlayerSettings, [] { return RecordPlayerSettingsReplay(0, {7}); }},
    };
}

// Turn 0 must block every recorder, including the two with no return value and the pieces-moved
// recorder in mode 3.
TEST(ReplayRecording, NothingIsRecordedAtTurnZero)
{
    MakeGame();
    GameData.CurrentTurn = 0;
    // The kind is printed in hex so a failure shows which recorder wrote an entry.
    for (const Recorder& r : EveryRecorder()) EXPECT_EQ(r.record(), -1) << std::hex << r.kind;
    RecordMoveToPoolReplay(1, {0});
    // Mode 3 is the one where pieces-moved records, so the empty check below proves that turn 0
    // alone stops it.
    ProgramMode = 3;
    RecordPiecesMovedReplay({0}, 5);
    EXPECT_TRUE(ReplayEntries.empty());
}

// Compares two entries field by field, with n as the entry index in failure messages; the object
// copy is compared only on id, owner, symbol, location and action-value texts.
void ExpectSameEntry(const replay_struct& a, const replay_struct& b, int n)
{
    EXPECT_EQ(a.entryKind, b.entryKind) << n;
    EXPECT_EQ(a.entryReserved, b.entryReserved) << n;
    EXPECT_EQ(a.entryPlayer, b.entryPlayer) << n;
    EXPECT_EQ(a.entryLocation, b.entryLocation) << n;
    EXPECT_EQ(a.entrySide, b.entrySide) << n;
    EXPECT_EQ(a.entryObject, b.entryObject) << n;
    // Exactly twenty values are compared, the number the game file stores.
    for (int v = 0; v < 20; ++v) EXPECT_EQ(a.entryValues[v], b.entryValues[v]) << n << " value " << v;
    EXPECT_EQ(a.entryFlags, b.entryFlags) << n;
    EXPECT_EQ(a.entryObjects, b.entryObjects) << n;
    EXPECT_EQ(a.entryObjectLists, b.entryObjectLists) << n;
    EXPECT_EQ(a.entryText, b.entryText) << n;
    EXPECT_EQ(a.entryLines, b.entryLines) << n;
    const units_struct& x = a.entryObjectCopy;
    const units_struct& y = b.entryObjectCopy;
    EXPECT_EQ(x.id, y.id) << n;
    EXPECT_EQ(x.owner, y.owner) << n;
    EXPECT_EQ(x.symbol, y.symbol) << n;
    EXPECT_EQ(x.location, y.location) << n;
    ASSERT_EQ(x.actionValues.size(), y.actionValues.size()) << n;
    for (std::size_t k = 0; k < x.actionValues.size(); ++k) EXPECT_EQ(x.actionValues[k].text, y.actionValues[k].text) << n;
}

TEST(ReplayRecording, EachKindsPayloadSurvivesTheGameFile)
{
    MakeGame();
    // A nonzero turn turns recording on, and CurrentPlayer 1 becomes every entry's entryPlayer.
    GameData.CurrentTurn = 1;
    GameData.CurrentPlayer = 1;
    const std::vector<Recorder> recorders = EveryRecorder();
    for (std::size_t i = 0; i < recorders.size(); ++i) {
        // Each recorder returns the index of the entry it appended, so on an empty list the i-th
        // recorder yields i.
        EXPECT_EQ(recorders[i].record(), static_cast<int>(i));
        EXPECT_EQ(ReplayEntries[i].entryKind, recorders[i].kind);
        EXPECT_EQ(ReplayEntries[i].entryPlayer, 1);
        EXPECT_EQ(ReplayEntries[i].entryReserved, -1);
    }
    // A copy is kept because ReplayEntries is cleared before the file is loaded back.
    const std::vector<replay_struct> recorded = ReplayEntries;
    // A few payloads as the kinds table gives them.
    // Value 1 is the first stored value: the file's twenty values start with the count.
    EXPECT_EQ(recorded[1].entryValues[0], 2);
    // entryValues[2] stays 0 because the dice results 3 and 5 go to entryObjects rather than to
    // the values.
    EXPECT_EQ(recorded[1].entryValues[1], 6);
    EXPECT_EQ(recorded[1].entryValues[2], 0);
    EXPECT_EQ(EntryValue(recorded[1], 1), 2);
    EXPECT_EQ(EntryValue(recorded[1], 2), 6);
    EXPECT_EQ(recorded[1].entryObjects, (std::vector<int>{3, 5}));
    // The two combat sides, {0} and {1}, become two separate object lists.
    EXPECT_EQ(recorded[3].entryObjectLists, (std::vector<std::vector<int>>{{0}, {1}}));
    EXPECT_EQ(recorded[6].entrySide, 1);
    EXPECT_EQ(recorded[6].entryLocation, 14);
    EXPECT_EQ(recorded[8].entryObjectCopy.id, QStringLiteral("U0"));
    // With no object to copy, the flip-settings entry's copy has owner -3.
    EXPECT_EQ(recorded[12].entryObjectCopy.owner, -3);
    EXPECT_EQ(recorded[13].entryLocation, 8);
    // The first three arguments of RecordCardsToGroupReplay(1, 0, -1, ...) land in values 1 to 3
    // in that order.
    EXPECT_EQ(EntryValue(recorded[16], 1), 1);
    EXPECT_EQ(EntryValue(recorded[16], 2), 0);
    EXPECT_EQ(EntryValue(recorded[16], 3), -1);
    // The deal's empty middle hand is kept as an empty list, so the count of three lists survives.
    EXPECT_EQ(recorded[20].entryObjectLists.size(), 3u);
    EXPECT_TRUE(recorded[20].entryObjectLists[1].empty());
    EXPECT_EQ(recorded[21].entryText, QStringLiteral("Hand"));
    EXPECT_EQ(EntryValue(recorded[21], 2), 2);
    EXPECT_EQ(EntryValue(recorded[21], 3), 1);
    EXPECT_EQ(EntryValue(recorded[21], 4), 1);
    EXPECT_EQ(EntryValue(recorded[21], 5), 2);
    // The controller of pool 1, which is 1, is stored as value 3.
    EXPECT_EQ(EntryValue(recorded[22], 3), 1);
    EXPECT_EQ(recorded[22].entryText, QStringLiteral("Reserve"));
    EXPECT_EQ(recorded[22].entryLines, std::vector<QString>{QStringLiteral("reserve.bmp")});
    EXPECT_EQ(recorded[23].entryObjects, std::vector<int>{1});
    const replay_struct& settings = recorded[24];
    EXPECT_EQ(EntryValue(settings, 1), 0);
    EXPECT_EQ(EntryValue(settings, 2), -1);   // legacyValueA
    EXPECT_EQ(EntryValue(settings, 6), 4);    // searchShort
    EXPECT_EQ(EntryValue(settings, 11), 7);   // replayDelay
    EXPECT_EQ(EntryValue(settings, 12), 1);   // gameMaster
    // The lines are the player's name, an empty string in place of the password "scrambled", and
    // the picture.
    EXPECT_EQ(settings.entryLines, (std::vector<QString>{QStringLiteral("Blue"), QString(), QStringLiteral("blue.bmp")}));
    // Six object lists: the first holds drawPriority {1, 0} and the last holds stackMaxCount {3,
    // 4}.
    ASSERT_EQ(settings.entryObjectLists.size(), 6u);
    EXPECT_EQ(settings.entryObjectLists[0], (std::vector<int>{1, 0}));
    EXPECT_EQ(settings.entryObjectLists[5], (std::vector<int>{3, 4}));

    const QString path = QelTest::ProgramDir() + QStringLiteral("log.gme");
    ASSERT_TRUE(SaveGameFile(path, false));
    // Clearing first ensures every entry compared below came from the file.
    ReplayEntries.clear();
    ASSERT_TRUE(LoadGameFile(path, true, false, false));
    ASSERT_EQ(ReplayEntries.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) ExpectSameEntry(ReplayEntries[i], recorded[i], static_cast<int>(i));
}

TEST(ReplayRecording, EntriesHoldCopiesOfTheirOwn)
{
    MakeGame();
    GameData.CurrentTurn = 2;
    // All four recordings run at turn 2, so each returns a valid index.
    const int adjusted = RecordUnitAdjustedReplay(0);
    const int added = RecordUnitAddedReplay(1, 1);
    const int settings = RecordPlayerSettingsReplay(0, {});
    const int pool = RecordAlliancesReplay(0);
    // Changes made after recording must not reach the entries, which shows each entry owns its
    // copy of lists and texts.
    O(0).actionValues[0].text = QStringLiteral("changed");
    O(0).auxList.push_back(4);
    O(1).actionValues.clear();
    PlayerList[0].drawPriority.clear();
    GameData.AllianceLists[0].allies.push_back(0);
    EXPECT_EQ(ReplayEntries[adjusted].entryObjectCopy.actionValues[0].text, QStringLiteral("five"));
    EXPECT_EQ(ReplayEntries[adjusted].entryObjectCopy.auxList, std::vector<int>{9});
    // Object 1's action values are cleared below, yet its recorded copy must still hold one.
    EXPECT_EQ(ReplayEntries[added].entryObjectCopy.actionValues.size(), 1u);
    EXPECT_EQ(ReplayEntries[added].entrySide, 1);
    EXPECT_EQ(ReplayEntries[settings].entryObjectLists[0], (std::vector<int>{1, 0}));
    EXPECT_EQ(ReplayEntries[pool].entryObjects, std::vector<int>{1});
}

TEST(ReplayRecording, PoolsVisitorsAndPiecesMovedOnTheMap)
{
    MakeGame();
    GameData.CurrentTurn = 1;
    // With no current player, the entry's player is -1 too.
    GameData.CurrentPlayer = -1;
    // Moving to pool -1 writes a force-pool entry whose flags set only index 2, and whose values 1
    // and 2 are both -1.
    RecordMoveToPoolReplay(-1, {0, 1});
    ASSERT_EQ(ReplayEntries.size(), 1u);
    const replay_struct& e = ReplayEntries[0];
    EXPECT_EQ(e.entryKind, ReplayForcePool);
    EXPECT_EQ(e.entryPlayer, -1);
    EXPECT_EQ(e.entryFlags, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(EntryValue(e, 1), -1);
    EXPECT_EQ(EntryValue(e, 2), -1);
    EXPECT_EQ(EntryValue(e, 3), 0);   // a pool below 0 carries no controller, name or icon
    EXPECT_TRUE(e.entryText.isEmpty() && e.entryLines.empty());

    // The new object is made with kind 2, the kind pieces-moved files under card moves rather than
    // unit moves.
    const int card = NewObject(2);
    ProgramMode = 2;
    RecordPiecesMovedReplay({0, card}, 6);
    EXPECT_EQ(ReplayEntries.size(), 1u);   // outside Game Play nothing
    ProgramMode = 3;
    // One mixed call gives two entries: the units 0 and 1 in their order under ReplayMoveUnits,
    // and the card under ReplayMoveCards, both at location 6.
    RecordPiecesMovedReplay({0, card, 1}, 6);
    ASSERT_EQ(ReplayEntries.size(), 3u);
    EXPECT_EQ(ReplayEntries[1].entryKind, ReplayMoveUnits);
    EXPECT_EQ(ReplayEntries[1].entryObjects, (std::vector<int>{0, 1}));
    EXPECT_EQ(ReplayEntries[2].entryKind, ReplayMoveCards);
    EXPECT_EQ(ReplayEntries[2].entryObjects, std::vector<int>{card});
    EXPECT_EQ(ReplayEntries[2].entryLocation, 6);
}

TEST(DescribeUnitChanges_, OneLinePerDifferenceInOrder)
{
    // Only player 1 has a name: owner 1 reads "Red", and owner 5, past the end of the list, reads
    // "(none)".
    PlayerList.resize(2);
    PlayerList[1].name = QStringLiteral("Red");
    struct Case {
        const char* what;
        std::function<void(units_struct&)> change;
        std::vector<QString> lines;
    };
    // Each case changes a copy of the baseline; the expected lines follow a fixed order, not the
    // order of assignment, as "three at once" shows. Changes to location, force pool and face-up
    // produce no line, and "tank" against "Tank" does, so names are compared with case.
    const std::vector<Case> cases = {
        {"equal", [](units_struct&) {}, {}},
        {"location only", [](units_struct& o) { o.location = 9; o.forcePool = 2; o.faceUp = 1; }, {}},
        {"id", [](units_struct& o) { o.id = "B"; }, {"ID changed to B"}},
        {"type name case", [](units_struct& o) { o.typeName = "tank"; }, {"Type Name changed to tank"}},
        {"set only", [](units_struct& o) { o.symbolSet = 1; }, {"Symbol changed."}},
        {"owner", [](units_struct& o) { o.owner = 1; }, {"Player changed to Red"}},
        {"owner not a player", [](units_struct& o) { o.owner = 5; }, {"Player changed to (none)"}},
        {"height", [](units_struct& o) { o.height = 12; }, {"Unit Elevation changed to 12"}},
        {"action value text", [](units_struct& o) { o.actionValues[0].text = "x"; }, {"Action Values were modified."}},
        {"action value count", [](units_struct& o) { o.actionValues.clear(); }, {"Action Values were modified."}},
        {"flip", [](units_struct& o) { o.flipPartner = 3; }, {"Flip designation changed."}},
        {"facing", [](units_struct& o) { o.facing = 60; }, {"Facing changed to 60 degrees"}},
        {"hidden set", [](units_struct& o) { o.hiddenSymbolSet = 2; }, {"Hidden symbol changed."}},
        {"three at once", [](units_struct& o) { o.facing = 90; o.id = "C"; o.symbol = 4; },
         {"ID changed to C", "Symbol changed.", "Facing changed to 90 degrees"}},
    };
    // The baseline has id A, type Tank and one action value, so the action-value cases can change
    // either its text or the count.
    units_struct before;
    before.id = QStringLiteral("A");
    before.typeName = QStringLiteral("Tank");
    before.actionValues = {{1, 2, QStringLiteral("t")}};
    for (const Case& c : cases) {
        units_struct after = before;
        c.change(after);
        // The list starts with "old" but must equal the expected lines afterwards, so
        // DescribeUnitChanges replaces the list's contents and returns the line count, leaving it
        // empty when nothing differs.
        std::vector<QString> lines = {QStringLiteral("old")};
        // The changed object is passed first and the baseline second.
        EXPECT_EQ(DescribeUnitChanges(after, before, lines), static_cast<int>(c.lines.size())) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

}  // namespace
