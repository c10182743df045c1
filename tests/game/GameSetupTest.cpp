// The operations behind the set-up editors: the dashboard's labels and enabling rules, unit sets
// added from it, the new game's file, the first game master, alliances, turn names and facings.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_setup.h"
#include "game/Game_utilities.h"
#include "platform/Dialogs.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using Ints = std::vector<int>;

class GameSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        QelTest::ResetProgramState();
        ASSERT_GE(InitProgramFolders(), 0);
        units_ = SymbolSetsFolder + QString::fromLatin1(SampleUnitSetName);
    }
    QString units_;
};

struct Enabled {
    bool setMap, players, cards, units, pools, alliances, facings, createGame;
};

void ExpectEnabled(const dashboard_view_struct& v, const Enabled& e)
{
    EXPECT_EQ(v.setMap, e.setMap);
    EXPECT_EQ(v.players, e.players);
    EXPECT_EQ(v.cards, e.cards);
    EXPECT_EQ(v.units, e.units);
    EXPECT_EQ(v.pools, e.pools);
    EXPECT_EQ(v.alliances, e.alliances);
    EXPECT_EQ(v.facings, e.facings);
    EXPECT_EQ(v.los, e.facings);
    EXPECT_EQ(v.createGame, e.createGame);
}

TEST_F(GameSetup, DashboardLabelsAndEnablingFollowTheGame)
{
    // Fresh: nothing but the map, set, turn-name, pages and done buttons.
    dashboard_view_struct v = DashboardView();
    EXPECT_EQ(v.mapLabel, QStringLiteral("Game Map/Board: Not Selected"));
    EXPECT_EQ(v.playersLabel, QStringLiteral("Players:-"));
    EXPECT_EQ(v.unitsLabel, QStringLiteral("Units: -"));
    EXPECT_EQ(v.poolsLabel, QStringLiteral("Force Pools: -"));
    EXPECT_TRUE(v.unitSets.empty());
    ExpectEnabled(v, {true, false, false, false, false, false, false, false});

    // A unit set: the first game master, logged on, as nobody was.
    ASSERT_TRUE(AddDashboardUnitSet(units_));
    ASSERT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(PlayerList[0].name, QStringLiteral("GameMaster"));
    EXPECT_EQ(PlayerList[0].gameMaster, 1);
    EXPECT_EQ(GameData.CurrentPlayer, 0);
    v = DashboardView();
    EXPECT_EQ(v.unitSets, (std::vector<QString>{QString::fromLatin1(SampleUnitSetName)}));
    EXPECT_EQ(v.playersLabel, QStringLiteral("Players: 1"));
    ExpectEnabled(v, {true, true, true, true, false, false, false, false});

    // A second load makes no further player (the same file stays one set); another extension
    // loads nothing.
    ASSERT_TRUE(AddDashboardUnitSet(units_));
    EXPECT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(UnitSymbolSets.size(), 1u);
    EXPECT_FALSE(AddDashboardUnitSet(ProgramFolder + QStringLiteral("Maps/Sample.qm3")));
    EXPECT_EQ(UnitSymbolSets.size(), 1u);

    // A map, a second player, a unit: everything; a unit on the map locks the map button.
    TerrainSymbolSets.resize(1);
    MapFileName = QStringLiteral("/somewhere/Board.qm3");
    MapData.MapCols = 4;
    MapData.MapRows = 3;
    MapData.MapHexCount = 12;
    AddPlayer();
    const int unit = NewObject(1);
    NewObject(4);
    GameData.ForcePoolList.resize(2);
    v = DashboardView();
    EXPECT_EQ(v.mapLabel, QStringLiteral("Game Map/Board: Board.qm3"));
    EXPECT_EQ(v.unitsLabel, QStringLiteral("Units: 1"));
    EXPECT_EQ(v.poolsLabel, QStringLiteral("Force Pools: 2"));
    ExpectEnabled(v, {true, true, true, true, true, true, true, true});
    GameObjects[std::size_t(unit)].location = 5;
    EXPECT_FALSE(DashboardView().setMap);
}

TEST_F(GameSetup, TheFirstGameMasterLogsOnOnlyWhenNobodyIs)
{
    GameData.CurrentPlayer = -1;
    EXPECT_EQ(EnsureGameMaster(), 0);
    EXPECT_EQ(GameData.CurrentPlayer, 0);
    EXPECT_EQ(EnsureGameMaster(), -1);   // players exist: nobody is added

    QelTest::ResetProgramState();
    GameData.CurrentPlayer = 3;   // someone counts as logged on: he stays
    EXPECT_EQ(EnsureGameMaster(), 0);
    EXPECT_EQ(GameData.CurrentPlayer, 3);
}

TEST_F(GameSetup, ANewGameIsOpenOnlyOnceItsFileIsWritten)
{
    AddGameMasterPlayer();
    EXPECT_FALSE(WriteNewGame(QString()));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);   // the writer says it could not write
    EXPECT_FALSE(WriteNewGame(ProgramFolder + QStringLiteral("no such folder/New.gme")));
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_TRUE(GameData.GameFileName.isEmpty());

    const QString path = ProgramFolder + QStringLiteral("Games/New.gme");
    ASSERT_TRUE(WriteNewGame(path));
    EXPECT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(GameData.GameFileName, path);
    EXPECT_GT(QFile(path).size(), 0);
}

TEST_F(GameSetup, AlliancesAreOneWayAndKeepOnlyValidPlayers)
{
    for (int i = 0; i < 3; ++i) AddPlayer();
    GameData.AllianceLists.resize(1);   // shorter than the player list, as older games are
    GameData.AllianceLists[0].allies = {0, 7, 2, 2, -1, 1};
    PrepareAllianceLists();
    ASSERT_EQ(GameData.AllianceLists.size(), 3u);
    EXPECT_EQ(GameData.AllianceLists[0].allies, (Ints{2, 1}));   // himself, unknown and twice dropped

    struct Case {
        const char* name;
        int player, ally;
        bool added;
    };
    const Case cases[] = {
        {"B to A", 1, 2, true},
        {"again", 1, 2, false},
        {"himself", 1, 1, false},
        {"no such player", 1, 5, false},
        {"no valid shown player", -1, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(AddAlly(c.player, c.ally), c.added) << c.name;
    EXPECT_EQ(ValidAllies(1), (Ints{2}));
    EXPECT_TRUE(ValidAllies(2).empty());   // one-way: B's list is unchanged

    // Rows count valid entries only.
    GameData.AllianceLists[0].allies = {9, 2, 1};
    EXPECT_EQ(ValidAllies(0), (Ints{2, 1}));
    EXPECT_TRUE(RemoveAllyAtRow(0, 1));
    EXPECT_EQ(GameData.AllianceLists[0].allies, (Ints{9, 2}));
    EXPECT_FALSE(RemoveAllyAtRow(0, 1));
    EXPECT_FALSE(RemoveAllyAtRow(5, 0));
}

TEST_F(GameSetup, TurnNames)
{
    EnsureSetUpTurnName();
    EnsureSetUpTurnName();
    ASSERT_EQ(GameData.TurnNames.size(), 1u);
    EXPECT_EQ(GameData.TurnNames[0].name, QStringLiteral("SetUp (Turn 0)"));
    EXPECT_EQ(AddTurnName(), 1);
    EXPECT_EQ(GameData.TurnNames[1].name, QStringLiteral("Turn 1"));
    for (int i = 0; i < 3; ++i) AddTurnName();
    GameData.TurnNames[3].name = QStringLiteral("Third");
    EXPECT_FALSE(RemoveTurnName(0));
    EXPECT_FALSE(RemoveTurnName(5));
    EXPECT_TRUE(RemoveTurnName(2));
    ASSERT_EQ(GameData.TurnNames.size(), 4u);
    EXPECT_EQ(GameData.TurnNames[2].name, QStringLiteral("Third"));
}

TEST_F(GameSetup, FacingSetsAndMasks)
{
    // No terrain set: three levels. A set made before the terrain set grew is padded with 3.
    AddPlayer();
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].ZoomCount = 5;
    AddPlayer();
    GameData.FacingSets.pop_back();   // the second player's set is missing
    PrepareFacingSets();
    ASSERT_EQ(GameData.FacingSets.size(), 2u);
    EXPECT_EQ(GameData.FacingSets[0].sizes, (Ints{3, 3, 3, 3, 3}));   // a new set: size code 3 at every level
    EXPECT_EQ(GameData.FacingSets[1].sizes, (Ints{3, 3, 3, 3, 3}));

    struct Mask {
        bool rotate, overlay, offset, piece, hex;
        int mask;
    };
    const Mask masks[] = {
        {false, false, false, false, false, 0}, {true, false, false, false, false, 1},
        {false, true, true, false, false, 2},   {false, false, true, false, true, 20},
        {false, true, false, true, true, 10},   {true, true, false, true, false, 11},
    };
    for (const Mask& m : masks) EXPECT_EQ(FacingMask(m.rotate, m.overlay, m.offset, m.piece, m.hex), m.mask);
    for (const auto& [size, shown] : std::vector<std::pair<int, int>>{{0, 3}, {1, 1}, {5, 5}, {6, 3}, {15, 3}, {-2, 3}})
        EXPECT_EQ(FacingSizeShown(size), shown) << size;
}

}  // namespace
