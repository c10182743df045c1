// New terrain and unit sets, release, and removal of unit sets with the game references renumbered.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "core/Link_tables.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

namespace {

// Tests the lifecycle of terrain and unit symbol sets, all of which live in shared globals rather
// than in objects the tests own. The fixture resets those globals around each test and points the
// default set folder at the test program directory, so sets created without a path are written
// there. Each test calls the creation, release or removal functions and then checks the set
// tables, the files written to disk, and the game objects and players that refer to unit sets by
// index. Several tests depend on call order: a later creation or removal sees the sets and files
// left by an earlier one.
class SymbolSetLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSymbolSetsGlobals();
        ResetGameRecordsGlobals();
        ResetLayerStoreGlobals();
        ResetMapFileGlobals();
        // New sets created with an empty path get a default name in this folder, so the tests
        // below can predict paths such as NewSet1.tst.
        SymbolSetsFolder = QelTest::ProgramDir();
    }
    void TearDown() override
    {
        ResetSymbolSetsGlobals();
        ResetGameRecordsGlobals();
    }
    static TColor Px(const TBitmap* b, int x, int y) { return b->Canvas()->Pixel(x, y); }
};

TEST_F(SymbolSetLife, NewTerrainSetOfEachGridKind)
{
    // Grid kinds 1 and 2 are expected to be hex shaped and kind 3 is not; the checks on HexShaped
    // and the corner pixel depend on this split.
    for (int kind = 1; kind <= 3; ++kind) {
        // The globals are reset on each pass so the new set is always TerrainSymbolSets[0] rather
        // than being appended.
        ResetSymbolSetsGlobals();
        const QString path = QelTest::ProgramDir() + "Kind" + QString::number(kind) + ".tst";
        ASSERT_TRUE(CreateNewTerrainSet(path, kind, {5, 10, 20}));
        const symbol_data& set = TerrainSymbolSets[0];
        EXPECT_EQ(set.Kind, 1);
        EXPECT_EQ(set.GridKind, kind);
        EXPECT_EQ(set.HexShaped, kind < 3 ? 1 : 0);
        EXPECT_EQ(set.ZoomCount, 3);
        EXPECT_EQ(set.StoredSymbolCount, 1);
        ASSERT_EQ(set.Symbols.size(), 1u);
        EXPECT_EQ(set.Symbols[0].Name, "Grid");
        // Each edge is size minus one, an inclusive coordinate: zoom sizes 5, 10 and 20 give 4, 9
        // and 19.
        EXPECT_EQ(set.Symbols[0].Right, std::vector<std::int32_t>({4, 9, 19}));
        EXPECT_EQ(set.DisplayOrder, std::vector<std::int32_t>({0}));
        EXPECT_EQ(TerrainSetFileName, path);
        EXPECT_TRUE(LocalFileExists(path));   // the set file itself, beside its sheets
        EXPECT_EQ(HexMasks.size(), 3u);
        EXPECT_EQ(HexStepX.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            // The same zoom sizes as passed above; sheet j is named with suffix -T(j+1), so the
            // 10-pixel sheet is -T2.
            const int c = j == 0 ? 5 : j == 1 ? 10 : 20;
            TBitmap sheet;
            ASSERT_TRUE(sheet.LoadFromFile(ToLocalPath(ChangeFileExt(path, "") + "-T" + QString::number(j + 1) + ".bmp")));
            EXPECT_EQ(sheet.Width(), c);
            EXPECT_EQ(sheet.Height(), c);
            EXPECT_EQ(Px(&sheet, c / 2, c / 2), clWhite);
            // On a hex grid the corner lies outside the hex and is black, while a square grid
            // fills the whole sheet with white.
            EXPECT_EQ(Px(&sheet, 0, 0), kind < 3 ? clBlack : clWhite) << kind << " " << c;
        }
    }
}

TEST_F(SymbolSetLife, ANewTerrainSetDropsThePreviousSetsLinks)
{
    const QString dir = QelTest::ProgramDir();
    ASSERT_TRUE(CreateNewTerrainSet(dir + "Old.tst", 3, {10}));
    // These link and rotation tables belong to the old set; creating another terrain set must
    // clear them rather than carry them over.
    RotatedSymbols = {{-1, -1, -1}, {0, -1, -1}};
    LineSymbolLinks = {{{1, NoLinkSymbol}}};
    LinkFileName = dir + "Old.qcx";
    AltFileName = dir + "Old.alt";

    ASSERT_TRUE(CreateNewTerrainSet(dir + "New.tst", 3, {10}));
    EXPECT_TRUE(RotatedSymbols.empty());
    EXPECT_TRUE(LineSymbolLinks.empty());
    EXPECT_TRUE(LinkFileName.isEmpty());
    EXPECT_TRUE(AltFileName.isEmpty());
    // No rotation list of the old set is written beside the new one.
    EXPECT_FALSE(LocalFileExists(dir + "New.alt"));
    EXPECT_TRUE(LocalFileExists(dir + "New.tst"));
}

TEST_F(SymbolSetLife, NewSetsNeverWriteOverAnExistingFile)
{
    // A file that blocks the default name; its content must stay untouched.
    ASSERT_TRUE(QelTest::WriteAll(QelTest::ProgramDir() + "NewSet.tst", "keep"));
    ASSERT_TRUE(CreateNewTerrainSet("", 1, {10}));
    EXPECT_EQ(TerrainSymbolSets[0].FileName, QelTest::ProgramDir() + "NewSet1.tst");
    EXPECT_EQ(QelTest::ReadAll(QelTest::ProgramDir() + "NewSet.tst"), "keep");
    EXPECT_TRUE(LocalFileExists(QelTest::ProgramDir() + "NewSet1-t1.BMP"));
    EXPECT_TRUE(LocalFileExists(QelTest::ProgramDir() + "NewSet1.tst"));

    ASSERT_TRUE(CreateNewUnitSet({10}, {10}));
    // The unit set gets NewSet.ust even though NewSet.tst exists, so a blocking .tst file does not
    // push unit sets to the next number.
    EXPECT_EQ(UnitSymbolSets[0].FileName, QelTest::ProgramDir() + "NewSet.ust");
    ASSERT_TRUE(CreateNewUnitSet({10}, {10}));   // the first one's sheets are on disk now
    EXPECT_EQ(UnitSymbolSets[1].FileName, QelTest::ProgramDir() + "NewSet1.ust");
    EXPECT_EQ(UnitSetFileName, QelTest::ProgramDir() + "NewSet1.ust");
}

TEST_F(SymbolSetLife, NewUnitSetIsAppendedAndMadeCurrent)
{
    // Two empty slots stand in front, so the new set must land at index 2 and become current.
    UnitSymbolSets.resize(2);
    ASSERT_TRUE(CreateNewUnitSet({40, 60}, {30, 45}));
    ASSERT_EQ(UnitSymbolSets.size(), 3u);
    EXPECT_EQ(CurUnitSet, 2);
    const symbol_data& set = UnitSymbolSets[2];
    EXPECT_EQ(set.Kind, 2);
    EXPECT_EQ(set.Symbols[0].Name, "Blank");
    EXPECT_EQ(set.Symbols[0].Right, std::vector<std::int32_t>({39, 59}));
    EXPECT_EQ(set.Symbols[0].Bottom, std::vector<std::int32_t>({29, 44}));
    EXPECT_EQ(set.WorkingOrder, std::vector<std::int32_t>({0}));
    EXPECT_EQ(set.Sheets[1].Sheet->Width(), 60);
    TBitmap sheet;
    // The file name takes the suffix of the second zoom level, so the sheet's height is the second
    // bottom size, 45.
    ASSERT_TRUE(sheet.LoadFromFile(ToLocalPath(SymbolSetsFolder + "NewSet-U2.bmp")));
    EXPECT_EQ(sheet.Height(), 45);

    // The width and height lists differ in length, and the second call passes no zoom levels at
    // all; both fail and leave the table at three sets.
    EXPECT_FALSE(CreateNewUnitSet({40, 60}, {30}));
    EXPECT_FALSE(CreateNewUnitSet({}, {}));
    EXPECT_EQ(UnitSymbolSets.size(), 3u);
}

TEST_F(SymbolSetLife, ReleaseKeepsGridKindAndHexFlag)
{
    ASSERT_TRUE(CreateNewTerrainSet("", 2, {10, 20}));
    // Kind 1 selects the terrain table. Release empties the contents and the hex masks but keeps
    // the grid shape.
    ReleaseSymbolSet(1, 0);
    const symbol_data& set = TerrainSymbolSets[0];
    EXPECT_EQ(set.Kind, 0);
    EXPECT_EQ(set.ZoomCount, 0);
    EXPECT_TRUE(set.Symbols.empty());
    EXPECT_TRUE(set.Sheets.empty());
    EXPECT_TRUE(set.FileName.isEmpty());
    EXPECT_TRUE(HexMasks.empty());
    EXPECT_EQ(set.GridKind, 2);
    EXPECT_EQ(set.HexShaped, 1);
    ReleaseSymbolSet(2, 0);   // no unit set: nothing happens
    // Sizing the sheet tables for an empty unit table is only expected to run without failing.
    SizeSheetTables(2, 0);
}

TEST_F(SymbolSetLife, RemovingAUnitSetKeepsTheOthersInMemoryAndRenumbers)
{
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(CreateNewUnitSet({10}, {10}));
    UnitSymbolSets[2].SetText = "unsaved edit";
    CurUnitSet = 2;
    GameObjects.resize(4);
    GameObjects[0].kind = 1;   // a unit of set 2
    GameObjects[0].symbolSet = 2;
    GameObjects[0].symbol = 0;
    GameObjects[1].kind = 4;   // a template of set 1 with a hidden symbol of set 2
    GameObjects[1].symbolSet = 1;
    GameObjects[1].symbol = 0;
    GameObjects[1].hiddenSymbolSet = 2;
    GameObjects[1].hiddenSymbol = 0;
    GameObjects[2].kind = 2;   // a card of set 1
    GameObjects[2].symbolSet = 1;
    GameObjects[3].kind = -1;   // a free slot
    GameObjects[3].symbolSet = -1;
    PlayerList.resize(1);
    PlayerList[0].hiddenPieceSymbolSet = 2;
    PlayerList[0].hiddenPieceSymbol = 0;
    PlayerList[0].stackSymbolSets = {1, 2};
    PlayerList[0].stackSymbols = {0, 0};

    // Sets 1 and 2 are still used by objects or players, so only set 0 can be removed.
    EXPECT_FALSE(CanRemoveSymbolSet(2, 1));
    EXPECT_FALSE(CanRemoveSymbolSet(2, 2));
    EXPECT_TRUE(CanRemoveSymbolSet(2, 0));
    const QString second = UnitSymbolSets[1].FileName;

    // Removing index 0 shifts every reference above it down by one: 2 becomes 1 and 1 becomes 0.
    // The -1 of a free slot is left as it is, and the current set moves from 2 to 1.
    RemoveUnitSet(2, 0);
    ASSERT_EQ(UnitSymbolSets.size(), 2u);
    EXPECT_EQ(UnitSymbolSets[0].FileName, second);
    // The set that moved keeps its unsaved text and loaded sheet, so sets are shifted in memory
    // and not reloaded from disk.
    EXPECT_EQ(UnitSymbolSets[1].SetText, "unsaved edit");
    ASSERT_NE(UnitSymbolSets[1].Sheets[0].Sheet.get(), nullptr);
    EXPECT_EQ(CurUnitSet, 1);
    EXPECT_EQ(GameObjects[0].symbolSet, 1);
    EXPECT_EQ(GameObjects[1].symbolSet, 0);
    EXPECT_EQ(GameObjects[1].hiddenSymbolSet, 1);
    EXPECT_EQ(GameObjects[2].symbolSet, 0);
    EXPECT_EQ(GameObjects[3].symbolSet, -1);
    EXPECT_EQ(PlayerList[0].hiddenPieceSymbolSet, 1);
    EXPECT_EQ(PlayerList[0].stackSymbolSets, std::vector<int>({0, 1}));

    // Removing the last set renumbers nothing.
    GameObjects[0].symbolSet = 0;
    GameObjects[1].hiddenSymbolSet = 0;
    PlayerList[0].hiddenPieceSymbolSet = 0;
    PlayerList[0].stackSymbolSets = {0, 0};
    // All references now point at set 0, so set 1 is unused and may go; the current set falls back
    // from 1 to 0.
    ASSERT_TRUE(CanRemoveSymbolSet(2, 1));
    RemoveUnitSet(2, 1);
    EXPECT_EQ(UnitSymbolSets.size(), 1u);
    EXPECT_EQ(CurUnitSet, 0);
    EXPECT_EQ(GameObjects[2].symbolSet, 0);
}

TEST_F(SymbolSetLife, TheTerrainSetCanGoOnlyWithoutAMap)
{
    ASSERT_TRUE(CreateNewTerrainSet("", 1, {10}));
    // A map with hexes still uses the terrain set, which blocks removal.
    MapData.MapHexCount = 12;
    EXPECT_FALSE(CanRemoveSymbolSet(1, 0));
    MapData.MapHexCount = 0;
    EXPECT_TRUE(CanRemoveSymbolSet(1, 0));
    // With kind 1 this call removes the terrain set and its hex masks.
    RemoveUnitSet(1, 0);
    EXPECT_TRUE(TerrainSymbolSets.empty());
    EXPECT_TRUE(HexMasks.empty());
}

}  // namespace
