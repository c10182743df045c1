/*
 * Tests the location information window over a small built map: SetUp makes a terrain set whose
 * symbols 0, 1 and 2 are named Clear, Woods and Town, a 4 by 4 map, line definitions 0 "Road" and
 * 1 "River", and sets ProgramMode to 1. Each test fills the lists of one or two locations in added
 * layers, sets MapData.SelectedHex, activates the window and compares rows as (name, kind, layer
 * name) triples. The delete buttons then edit the layer lists directly and set MapModified, and
 * the row lists are rebuilt from them. TearDown resets program state so no global leaks into the
 * next test.
 */
#include "QelTest.h"
#include "../render/RenderFixture.h"

#include "platform/Dialogs.h"
#include "view/forms/TMAPHexInfo.h"
#include "view/Utility_commands.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

class LocationInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        rfx::MakeTerrainSet(1, 1, {20}, 3);
        TerrainSymbolSets[0].Symbols[0].Name = "Clear";
        TerrainSymbolSets[0].Symbols[1].Name = "Woods";
        TerrainSymbolSets[0].Symbols[2].Name = "Town";
        rfx::MakeMap(4, 4);
        rfx::AddLineDef(clRed, 1, {2});
        LineDefs[0].LineName = "Road";
        rfx::AddLineDef(clBlue, 1, {2});
        LineDefs[1].LineName = "River";
        ProgramMode = 1;
    }
    void TearDown() override { QelTest::ResetProgramState(); }

    // Returns the three columns of row r as one list so a whole row is compared at once.
    static QStringList Row(const TMAPHexInfo& w, int r)
    {
        return {w.CellText(r, 0), w.CellText(r, 1), w.CellText(r, 2)};
    }
};

TEST_F(LocationInfo, RowsListEveryItemOfTheLocationInSlotOrder)
{
    const int L = 5;
    const int syms = rfx::AddLayer(LayerSymbols);
    MapLayers[std::size_t(syms)].LayerName = "Terrain";
    // Symbol indexes 1 and 2 name Woods and Town; 70000 and 3 fall outside the three symbols and
    // show as "Unknown".
    MapLayers[std::size_t(syms)].HexSymbolLists[L] = {1, 2, 70000, 3};
    const int lines = rfx::AddLayer(LayerHexLines);
    MapLayers[std::size_t(lines)].LayerName = "Roads";
    // Line type 0 is "Road" with direction bits 4 and 32; type 200 has no definition.
    MapLayers[std::size_t(lines)].HexLineLists[L] = {{0, 4, 32}, {200, 1, 0}};
    const int text = rfx::AddLayer(LayerText);
    MapLayers[std::size_t(text)].LayerName = "Names";
    text_struct t;
    t.Text = "Lonely Mill";
    MapLayers[std::size_t(text)].HexTextLists[L] = {t};
    MapData.SelectedHex = L;

    TMAPHexInfo w;
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), "Loc Information: 5");
    ASSERT_EQ(w.RowKind.size(), 7u);
    EXPECT_EQ(Row(w, 0), (QStringList{"Woods", "Symbol", "Terrain"}));
    EXPECT_EQ(Row(w, 1), (QStringList{"Town", "Symbol", "Terrain"}));
    EXPECT_EQ(Row(w, 2), (QStringList{"Unknown", "Symbol", "Terrain"}));   // 70000
    EXPECT_EQ(Row(w, 3), (QStringList{"Unknown", "Symbol", "Terrain"}));   // index 3: no such symbol
    EXPECT_EQ(Row(w, 4), (QStringList{"Road", "Hex Line NE  to SW ", "Roads"}));
    EXPECT_EQ(Row(w, 5), (QStringList{"Unknown", "Hex Line N ", "Roads"}));   // type 200: no definition
    EXPECT_EQ(Row(w, 6), (QStringList{"Lonely Mill", "Text", "Names"}));
    EXPECT_EQ(w.SelectedEntry, 0);
    EXPECT_TRUE(w.ClrHexBtn->isEnabled());

    // Deleting the last row moves the selection to the new last row.
    w.ObjGrd->setCurrentCell(6, 0);
    // Deleting row 6 of 7 leaves 6 rows, and the selection moves to row 5, the new last one.
    w.ClrElmBtnClick();
    EXPECT_EQ(w.RowKind.size(), 6u);
    EXPECT_EQ(w.ObjGrd->currentRow(), 5);
    EXPECT_EQ(MapModified, 1);
    // "Clear Type" on a symbol row empties the symbols of the location in every layer.
    w.ObjGrd->setCurrentCell(0, 0);
    // All four symbol rows of the location go, leaving the two line rows: 6 minus 4 gives 2.
    w.ClrSecBtnClick();
    EXPECT_TRUE(MapLayers[std::size_t(syms)].HexSymbolLists[L].empty());
    EXPECT_EQ(w.RowKind.size(), 2u);
    w.ClrHexBtnClick();
    EXPECT_TRUE(w.RowKind.empty());
    EXPECT_FALSE(w.ClrElmBtn->isEnabled());
    // An empty list still shows one blank row, with the delete button disabled.
    EXPECT_EQ(w.ObjGrd->rowCount(), 1);   // one blank row
}

TEST_F(LocationInfo, SidesStoredByANeighbourShowAndLoseOnlyTheSharedBits)
{
    // Hex columns: a location stores its SW 1, NW 2 and N 4 sides; its south side is the N side
    // of the location below.
    const int L = 5, below = 9;
    const int sides = rfx::AddLayer(LayerHexSides);
    MapLayers[std::size_t(sides)].LayerName = "Walls";
    MapLayers[std::size_t(sides)].HexSideLists[L] = {{0, 4}};
    // On 4 columns, below = 5 + 4; its entry with bits 4 | 1 shares only the N bit with L, and
    // type 99 on bit 2, its NW side, is not shown at L.
    MapLayers[std::size_t(sides)].HexSideLists[below] = {{1, 4 | 1}, {99, 2}};   // N and SW of the one below
    MapData.SelectedHex = L;
    TMAPHexInfo w;
    w.FormActivate();
    ASSERT_EQ(w.RowKind.size(), 2u);
    EXPECT_EQ(Row(w, 0), (QStringList{"Road", "Hex Side N ", "Walls"}));
    EXPECT_EQ(Row(w, 1), (QStringList{"River", "Hex Side S ", "Walls"}));   // only the shared bit
    EXPECT_EQ(w.RowLocation[1], below);

    w.ObjGrd->setCurrentCell(1, 0);
    // Deleting the shared row clears bit 4 of the entry below, turning 5 into 1; the entry stays,
    // and L's own list keeps its one entry.
    w.ClrElmBtnClick();
    ASSERT_EQ(MapLayers[std::size_t(sides)].HexSideLists[below].size(), 2u);
    EXPECT_EQ(MapLayers[std::size_t(sides)].HexSideLists[below][0].SideBits, 1);   // its own SW side stays
    EXPECT_EQ(MapLayers[std::size_t(sides)].HexSideLists[L].size(), 1u);
}

TEST_F(LocationInfo, ShortListsAndOtherModesAreSafe)
{
    const int text = rfx::AddLayer(LayerText);
    // Location 10 lies past the end of both short lists, so the window must list nothing rather
    // than read past them.
    MapLayers[std::size_t(text)].HexTextLists.resize(3);   // holds fewer locations than L
    const int syms = rfx::AddLayer(LayerSymbols);
    MapLayers[std::size_t(syms)].HexSymbolLists.resize(2);
    MapData.SelectedHex = 10;
    // In this mode the delete button is hidden and no entry is selected.
    ProgramMode = 3;
    TMAPHexInfo w;
    w.FormActivate();
    EXPECT_TRUE(w.RowKind.empty());
    EXPECT_TRUE(w.ClrElmBtn->isHidden());
    EXPECT_EQ(w.SelectedEntry, -1);
    w.ClrElmBtnClick();   // nothing to delete
    EXPECT_TRUE(w.RowKind.empty());
    // For sides, true gives the side named by the bits and false its opposite: bit 4 is N or S.
    EXPECT_EQ(HexLineTypeText(4, 32), "Hex Line NE  to SW ");
    EXPECT_EQ(HexSideTypeText(4, true), "Hex Side N ");
    EXPECT_EQ(HexSideTypeText(4, false), "Hex Side S ");
}

TEST_F(LocationInfo, TheCommandOpensOnlyForALocationOnTheMap)
{
    // 63000 lies outside the 16 locations, so no window is asked for; location 3 opens the modal
    // window once.
    MapData.SelectedHex = 63000;
    LocationInformation1Click(nullptr);
    EXPECT_TRUE(Dialogs::Asked().empty());
    MapData.SelectedHex = 3;
    Dialogs::QueueModal(1);
    LocationInformation1Click(nullptr);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].formName, "MAPHexInfo");
}

}  // namespace
