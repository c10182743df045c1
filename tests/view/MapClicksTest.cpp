// Presses, moves and releases on small maps of each grid kind through the main window's mouse
// handlers: every map design tool, its undo step undone by the Undo button back to the same map
// bytes, the read-outs, the pop-up items, zoom by click and crop corners.
#include "MapEditingFixture.h"

#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "core/Map_file.h"
#include "core/Sketch_records.h"
#include "mapedit/Map_undo.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TDsnPnl_RndTer.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "view/Map_clicks.h"
#include "view/Map_popup.h"
#include "view/Map_design_clicks.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <set>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class MapClicks : public MapEditing {
protected:
    void Undo() { form_->UnDoIt->click(); }
    QString Hint() const { return form_->UnDoIt->toolTip(); }
};

TEST_F(MapClicks, PlacingSymbolsFollowsTheOptionsAndUndoesToTheSameBytes)
{
    MakeMap(1, 6, 5);
    MM_PlaceSymsClick(form_.get());
    ASSERT_EQ(DesignMode, 1);
    EXPECT_EQ(CurrentLayer, symbols_);
    EXPECT_FALSE(DsnPnl_PlaceSyms->isHidden());
    EXPECT_EQ(DsnPnl_PlaceSyms->parentWidget(), form_->DockPanel);
    EXPECT_EQ(DsnPnl_PlaceSyms->lblHotLayer->text(), " Layer: Terrain");
    // The grid leaves out "<Sys" names; opening makes the selected row's symbol current.
    EXPECT_EQ(DsnPnl_PlaceSyms->SymGrid->rowCount(), 8);
    EXPECT_EQ(CurrentTerrainSymbol, 0);

    struct Case {
        const char* what;
        bool add, dupes;
        std::vector<std::int32_t> before;
        int symbol;
        std::vector<std::int32_t> after;
    };
    const Case cases[] = {
        {"add on top", true, false, {0}, 4, {0, 4}},
        {"replace the top", false, false, {0, 6}, 4, {0, 4}},
        {"replace on an empty location appends", false, false, {}, 4, {4}},
        {"a duplicate is refused", true, false, {4, 0}, 4, {4, 0}},
        {"a duplicate allowed", true, true, {4}, 4, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Syms(symbols_, 7) = c.before;
        DsnPnl_PlaceSyms->AddSyms->setChecked(c.add);
        DsnPnl_PlaceSyms->AllowDupes->setChecked(c.dupes);
        CurrentTerrainSymbol = c.symbol;
        const QByteArray saved = MapBytes();
        MapModified = 0;
        Press(7);
        EXPECT_EQ(Syms(symbols_, 7), c.after);
        EXPECT_EQ(MapModified, 1);
        EXPECT_EQ(Hint(), "Terrain Change");
        Undo();
        EXPECT_EQ(MapBytes(), saved);
        EXPECT_EQ(Syms(symbols_, 7), c.before);
    }
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
}

TEST_F(MapClicks, RandomAndCycleChoices)
{
    MakeMap(3, 5, 4);
    MM_PlaceSymsClick(form_.get());
    // Random: every pick is one of the three "Hill" symbols; the same seed gives the same picks.
    DsnPnl_PlaceSyms->CheckBox5->click();
    EXPECT_EQ(RandomizeSymbolChoice, 1);
    DsnPnl_PlaceSyms->AllowDupes->setChecked(true);
    CurrentTerrainSymbol = 4;
    std::vector<std::int32_t> picks;
    SeedPlayRandom(99);
    for (int h = 0; h < 12; ++h) {
        Press(h);
        picks.push_back(Syms(symbols_, h).back());
    }
    for (int p : picks) EXPECT_TRUE(p == 4 || p == 5 || p == 7) << p;
    EXPECT_GT(std::set<int>(picks.begin(), picks.end()).size(), 1u);
    SeedPlayRandom(99);
    for (int h = 0; h < 12; ++h) {
        Syms(symbols_, h) = {0};
        Press(h);
        EXPECT_EQ(Syms(symbols_, h).back(), picks[std::size_t(h)]);
    }
    // No duplicates with random on: a location holding the current symbol gets nothing.
    DsnPnl_PlaceSyms->AllowDupes->setChecked(false);
    Syms(symbols_, 13) = {4};
    Press(13);
    EXPECT_EQ(Syms(symbols_, 13), (std::vector<std::int32_t>{4}));
    DsnPnl_PlaceSyms->CheckBox5->click();
    EXPECT_EQ(RandomizeSymbolChoice, 0);

    // Cycle: Forest Light, Forest Heavy, Forests Mixed, Forest Light; another location starts again.
    DsnPnl_PlaceSyms->EraseCB->setChecked(true);
    DsnPnl_PlaceSyms->CvrTerCB->click();   // also unticks ERASE
    EXPECT_FALSE(DsnPnl_PlaceSyms->EraseCB->isChecked());
    CurrentTerrainSymbol = 1;
    Syms(symbols_, 2) = {0};
    Syms(symbols_, 3) = {0};
    std::vector<std::int32_t> tops;
    for (int i = 0; i < 4; ++i) {
        Press(2);
        tops.push_back(Syms(symbols_, 2).back());
    }
    EXPECT_EQ(tops, (std::vector<std::int32_t>{1, 2, 3, 1}));
    EXPECT_EQ(Syms(symbols_, 2).size(), 2u);   // the first press added on top of Open
    Press(3);
    EXPECT_EQ(Syms(symbols_, 3), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(MapClicks, EraseTakesTheTopSymbolOfTheTopVisibleLayer)
{
    MakeMap(2, 5, 4);
    const int upper = NewSymbolsLayer();
    LayerDrawOrder.push_back(upper);
    Syms(upper, 6) = {6};
    MM_PlaceSymsClick(form_.get());
    MapLayers[upper].LayerVisible = 0;
    Syms(symbols_, 6) = {0, 4};
    DsnPnl_PlaceSyms->EraseCB->setChecked(true);
    MapModified = 0;
    Press(6);
    EXPECT_EQ(Syms(symbols_, 6), (std::vector<std::int32_t>{0}));   // the switched-off layer is passed over
    EXPECT_EQ(Syms(upper, 6), (std::vector<std::int32_t>{6}));
    EXPECT_EQ(MapModified, 1);
    Undo();
    EXPECT_EQ(Syms(symbols_, 6), (std::vector<std::int32_t>{0, 4}));
}

TEST_F(MapClicks, PressesOutsideTheMapChangeNothingAndTakeNoStep)
{
    MakeMap(3, 4, 3);
    MM_PlaceSymsClick(form_.get());
    CurrentTerrainSymbol = 4;
    const QByteArray saved = MapBytes();
    form_->MapWinMouseMove(Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);   // beyond the last row
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);
    for (int mode : {1, 7, 10, 11, 101}) {
        SCOPED_TRACE(mode);
        DesignMode = mode;
        form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);
    }
    // Hex sides with no side marked.
    DesignMode = 8;
    CurrentLayer = sides_;
    HoverSideHex = -1;
    Press(5);
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_EQ(MapBytes(), saved);
    // Elevation tools write only into an elevation layer.
    DesignMode = 10;
    CurrentLayer = symbols_;
    Press(5);
    EXPECT_TRUE(MapData.MapUndoList.empty());
}

TEST_F(MapClicks, SymbolFillJoinsThroughTheBlockGrid)
{
    // Hex rows, 4 x 3. Pattern A = {0, 4} on (0,0), (1,0) and (1,1); (0,1) holds B. On the hex-row
    // grid (0,1) and (1,1) are neighbours of (0,0)... the block grid joins (1,0)-(1,1) through an edge.
    MakeMap(2, 4, 3);
    for (int h : {0, 1, 5}) Syms(symbols_, h) = {0, 4};
    Syms(symbols_, 4) = {6};
    Syms(symbols_, 8) = {0, 4};   // (0,2): touches (0,1) only, which is B: a separate area
    MM_PlaceSymsClick(form_.get());
    DsnPnl_PlaceSyms->SymFillCB->click();
    ASSERT_EQ(DesignMode, 3);
    CurrentTerrainSymbol = 6;
    const QByteArray saved = MapBytes();
    Press(0);
    for (int h : {0, 1, 5}) EXPECT_EQ(Syms(symbols_, h), (std::vector<std::int32_t>{0, 4, 6})) << h;
    EXPECT_EQ(Syms(symbols_, 8), (std::vector<std::int32_t>{0, 4}));
    EXPECT_EQ(Hint(), "Map Fill");
    EXPECT_EQ(HexGroupNumbers[0], HexGroupNumbers[5]);
    Undo();
    EXPECT_EQ(MapBytes(), saved);

    // A press outside the map fills the area of the last location (the plain {0} area).
    form_->MapWinMouseMove(Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);
    EXPECT_EQ(Syms(symbols_, 11), (std::vector<std::int32_t>{0, 6}));
    EXPECT_EQ(Syms(symbols_, 0), (std::vector<std::int32_t>{0, 4}));
}

TEST_F(MapClicks, ElevationSetPaintAndFill)
{
    MakeMap(1, 5, 4);
    MM_SetHexElvClick(form_.get());
    ASSERT_EQ(DesignMode, 10);
    EXPECT_EQ(CurrentLayer, elevation_);
    EXPECT_EQ(ElevationDisplayFlag, 1);
    CurrentElevation = 12;
    // (An undo reads the layers back: always look the list up afresh.)
    const auto E = [this]() -> std::vector<std::int32_t>& { return MapLayers[elevation_].HexElevations.Edit(); };
    const QByteArray saved = MapBytes();
    int x = 0, y = 0;
    CellOrigin(6, x, y);
    form_->MapWinMouseMove(Qt::NoModifier, x + 20, y + 20);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x + 20, y + 20);
    EXPECT_EQ(E()[6], 12);
    MoveTo(7);   // painting while held
    MoveTo(8);
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0);
    MoveTo(9);   // released: no more painting
    EXPECT_EQ(E()[7], 12);
    EXPECT_EQ(E()[8], 12);
    EXPECT_NE(E()[9], 12);
    EXPECT_EQ(MapData.MapUndoList.size(), 1u);
    EXPECT_EQ(Hint(), "Map elevation change");

    // A middle-button drag paints nothing.
    CellOrigin(10, x, y);
    form_->MapWinMouseMove(Qt::NoModifier, x + 20, y + 20);
    form_->MapWinMouseDown(Qt::MiddleButton, Qt::NoModifier, x + 20, y + 20);
    MoveTo(11);
    EXPECT_NE(E()[11], 12);
    form_->MapWinMouseUp(Qt::MiddleButton, Qt::NoModifier, 0, 0);
    Undo();
    EXPECT_EQ(MapBytes(), saved);

    // The fill on a map of one elevation sets every location.
    DesignMode = 11;
    CurrentElevation = 40;
    Press(0);
    EXPECT_EQ(std::count(E().begin(), E().end(), 40), 20);
    EXPECT_EQ(Hint(), "Elevation Fill");
    // Otherwise the connected area of the pressed elevation.
    E().assign(20, 0);
    for (int h : {2, 7, 12, 17}) E()[std::size_t(h)] = 9;   // column 2 splits the map
    CurrentElevation = 3;
    Press(0);
    EXPECT_EQ(E()[0], 3);
    EXPECT_EQ(E()[6], 3);
    EXPECT_EQ(E()[3], 0);
    EXPECT_EQ(E()[2], 9);
}

TEST_F(MapClicks, HexLineChainsAndRestarts)
{
    MakeMap(3, 5, 4);
    MM_PlaceHexLinesClick(form_.get());
    ASSERT_EQ(DesignMode, 7);
    EXPECT_EQ(form_->StatusBar->text(), " Hex Lines: Select Source Hex for Road");
    Press(6);   // the chain's first location: no step
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_EQ(LineTypeChosen, 2);
    EXPECT_EQ(form_->StatusBar->text(), " Hex Lines: Select connecting Hex for Road");
    const QByteArray saved = MapBytes();
    Press(7);
    const auto& lines = MapLayers[lines_].HexLineLists;
    EXPECT_EQ(lines[6].size(), 1u);
    EXPECT_EQ(lines[7].size(), 1u);
    EXPECT_EQ(Hint(), "Map lines change");
    Press(9);   // two cells away: no line, the chain restarts there
    EXPECT_TRUE(lines[9].empty());
    EXPECT_EQ(PendingHexLine[0].Location, 9);
    Press(14);  // one row down from 9
    EXPECT_EQ(lines[9].size(), 1u);
    EXPECT_EQ(lines[14].size(), 1u);
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(MapBytes(), saved);
}

// Escape pressed over the map, as the user presses it.
void PressEscape(TMainForm* f)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f->MapWin, &escape);
}

TEST_F(MapClicks, EscapeEndsTheLineBeingDrawnAndLeavesTheCropTool)
{
    MakeMap(3, 12, 10);
    // A line: Escape takes the end marker away; the next press starts a new line, no segment.
    MM_PlaceHexLinesClick(form_.get());
    Press(6);
    Press(7);
    ASSERT_EQ(LineTypeChosen, 2);
    ASSERT_EQ(MapData.HighlightHexes, (std::vector<std::int32_t>{7}));
    PressEscape(form_.get());
    EXPECT_EQ(DesignMode, 7);
    EXPECT_EQ(LineTypeChosen, 1);
    EXPECT_EQ(MapData.HighlightHexes, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(form_->StatusBar->text(), " Hex Lines: Select Source Hex for Road");
    const auto& lines = MapLayers[lines_].HexLineLists;
    Press(8);   // next to the old end, yet only the start of a new line
    EXPECT_TRUE(lines[8].empty());
    EXPECT_EQ(lines[7].size(), 1u);
    EXPECT_EQ(LineTypeChosen, 2);

    // The crop tool, left after its first corner: the next click is an ordinary one.
    MapFileName = QelTest::ProgramDir() + "m.qm3";
    MM_CropMapClick(form_.get());
    Press(1 * 12 + 1);
    ASSERT_EQ(CropCorners.size(), 1u);
    PressEscape(form_.get());
    EXPECT_EQ(DesignMode, 0);
    EXPECT_TRUE(CropCorners.empty());
    EXPECT_TRUE(form_->StatusBar->text().isEmpty());
    Dialogs::ResetScript();
    Press(8 * 12 + 8);
    EXPECT_TRUE(Dialogs::Asked().empty());   // no "Confirm Map Crop"
    EXPECT_EQ(MapData.MapCols, 12);
    EXPECT_TRUE(CropCorners.empty());
}

TEST_F(MapClicks, SidesByPointerZonePerGridKindAndAtTheEdges)
{
    struct Case {
        int kind, location, dx, dy;
        int hex, bit;
    };
    // Cells of 50: kind 1 steps 40 x 49, kind 2 steps 50 x 39, kind 3 steps 50 x 50; 4 x 3 maps.
    const Case cases[] = {
        {3, 5, 25, 5, 5, 128},     // top third: own north side
        {3, 5, 25, 45, 9, 128},    // bottom third: the north side of the cell below
        {3, 9, 25, 45, -1, 0},     // ... none below the last row
        {3, 5, 3, 25, 5, 64},      // left edge: own west side
        {3, 5, 44, 25, 6, 64},     // right edge: the west side of the cell to the right
        {3, 7, 44, 25, -1, 0},     // ... none past the last column
        {1, 5, 30, 5, 5, 4},       // hex columns: north
        {1, 5, 3, 10, 5, 2},       // north-west
        {1, 5, 3, 40, 5, 1},       // south-west
        {1, 9, 30, 45, -1, 0},     // south edge on the last row
        {2, 5, 5, 25, 5, 16},      // hex rows: west
        {2, 5, 45, 25, 6, 16},     // east edge: the west side of the location to the right
        {2, 7, 45, 25, -1, 0},     // ... none past the last column
        {2, 5, 10, 3, 5, 32},      // north-west
        {2, 5, 40, 3, 2, 8},       // north-east: south-west side of the location above and right (odd row)
        {2, 1, 40, 3, -1, 0},      // ... none above row 0
        {2, 7, 40, 3, -1, 0},      // ... none past the end of an odd row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.location << " " << c.dx << "," << c.dy);
        ResetAll();
        MakeMap(c.kind, 4, 3);
        DesignMode = 8;
        HoverSideHex = -1;
        HoverSideBit = 0;
        int x = 0, y = 0;
        CellOrigin(c.location, x, y);
        UpdateHoverSide(form_.get(), x + c.dx, y + c.dy);
        EXPECT_EQ(HoverSideHex, c.hex);
        EXPECT_EQ(HoverSideBit, c.bit);
    }
}

TEST_F(MapClicks, SidePressTogglesTheMarkedSideAndTheMarkerInvertsTwice)
{
    MakeMap(3, 4, 3);
    MM_PlaceHexSidesClick(form_.get());
    ASSERT_EQ(DesignMode, 8);
    EXPECT_EQ(form_->StatusBar->text(), " Hex Sides: Select Hex to Add/Modify HexSides Road");
    const QImage before = MapWinBitmap->Image().copy();
    int x = 0, y = 0;
    CellOrigin(5, x, y);
    form_->MapWinMouseMove(Qt::NoModifier, x + 25, y + 5);
    EXPECT_EQ(HoverSideHex, 5);
    EXPECT_NE(MapWinBitmap->Image(), before);   // the marker is drawn
    ToggleHoverSideMarker(form_.get());
    EXPECT_EQ(MapWinBitmap->Image(), before);   // a second inversion restores the pixels
    ToggleHoverSideMarker(form_.get());

    const QByteArray saved = MapBytes();
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x + 25, y + 5);
    ASSERT_EQ(MapLayers[sides_].HexSideLists[5].size(), 1u);
    EXPECT_EQ(MapLayers[sides_].HexSideLists[5][0].SideBits, 128);
    EXPECT_EQ(Hint(), "Map side lines change");
    EXPECT_EQ(HoverSideHex, -1);   // the redraw forgot the marker
    Undo();
    EXPECT_EQ(MapBytes(), saved);
}

TEST_F(MapClicks, RemovalToolsAndZoomByClickInARemoveTool)
{
    MakeMap(3, 6, 5);
    Syms(symbols_, 8) = {0, 4};
    MM_XBoardSymsClick(form_.get());
    ASSERT_EQ(DesignMode, 101);
    EXPECT_EQ(form_->StatusBar->text(), "Click Hex to Remove Terrain Symbols");
    const QByteArray saved = MapBytes();
    MapModified = 0;
    Press(8);
    EXPECT_TRUE(Syms(symbols_, 8).empty());
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(Hint(), "Location Clear");
    Undo();
    EXPECT_EQ(MapBytes(), saved);

    // "Active Layer Only" without a current layer clears nothing.
    CurrentLayer = -1;
    ClearHexItems(form_.get(), 1, 8, false);
    EXPECT_EQ(Syms(symbols_, 8), (std::vector<std::int32_t>{0, 4}));

    // Zoom by click: the press zooms in on the location and, back in the remove tool, removes there.
    CurrentLayer = symbols_;
    const int percent = ZoomPercent;
    ZoomInClick(form_.get());
    EXPECT_EQ(DesignMode, 9);
    Press(8);
    EXPECT_EQ(ZoomPercent, percent + 10);
    EXPECT_EQ(MapData.SelectedHex, 8);
    EXPECT_EQ(DesignMode, 101);
    EXPECT_TRUE(Syms(symbols_, 8).empty());
}

TEST_F(MapClicks, ReadOutsFollowThePointer)
{
    MakeMap(3, 6, 5);
    MapLayers[elevation_].HexElevations[8] = 5;
    Syms(symbols_, 8) = {0, 6};
    MoveTo(8);
    EXPECT_EQ(form_->MHI_Hex->text(), "LOC: (8) 8  (2,1)");
    EXPECT_EQ(form_->MapElv->text(), "ELEV: 5");
    EXPECT_TRUE(form_->TerMemo->toPlainText().startsWith("SYMS: Open Woods"));
    // With a map sheet the location's sheet label is shown.
    map_sheet_type_struct sheet;
    sheet.LastCol = 5;
    sheet.LastRow = 4;
    sheet.SheetName = "A";
    sheet.SheetOptions = 1 | 4 | 8 | 16 | 32;
    sheet.FirstColValue = sheet.FirstRowValue = 1;
    sheet.ColLabelSetting = sheet.RowLabelSetting = 2;
    MapSheets = {sheet};
    MoveTo(8);
    EXPECT_EQ(form_->MHI_Hex->text(), "LOC: (8) A 0203  (2,1)");
    MapSheets.clear();
    MoveTo(8);
    // Outside the map the read-outs keep their last text.
    form_->MapWinMouseMove(Qt::NoModifier, MapWinWidth - 2, MapWinHeight - 2);
    EXPECT_EQ(form_->MHI_Hex->text(), "LOC: (8) 8  (2,1)");
    // In the fill tool the pattern number is shown.
    DesignMode = 3;
    RebuildHexGroupNumbers();
    MoveTo(8);
    EXPECT_EQ(form_->MHI_Hex->text(), "LOC: (8) 8  (2,1) Sym Pattern: 2");
    // Nothing without a map.
    MapData.MapLoaded = 0;
    MoveTo(0);
    EXPECT_EQ(form_->MHI_Hex->text(), "LOC: (8) 8  (2,1) Sym Pattern: 2");
}

TEST_F(MapClicks, RightPressPreparesTheMapPopup)
{
    MakeMap(3, 4, 3);
    QAction* clear = form_->Item("ClearCurrentLayer1");
    QAction* last = form_->Item("ClearLastEntered");
    ASSERT_TRUE(clear && last);
    CurrentLayer = -1;
    Press(5, Qt::RightButton);
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(MapData.SelectedHex, 5);
    EXPECT_EQ(form_->LastPopup, form_->mapMainPop);
    EXPECT_EQ(form_->ButtonHeld, 0);
    CurrentLayer = symbols_;
    DesignMode = 1;
    Press(6, Qt::RightButton);
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(last->isVisible());
    // A current layer of kind 4 leaves the item as it was.
    clear->setEnabled(false);
    CurrentLayer = elevation_;
    Press(6, Qt::RightButton);
    EXPECT_FALSE(clear->isEnabled());
    // Game Play: the game pop-up, its prepared items disabled with nobody logged on.
    ProgramMode = 3;
    Press(6, Qt::RightButton);
    EXPECT_EQ(form_->LastPopup, form_->gmeMainPop);
    EXPECT_FALSE(form_->Item("gmePopMoveUnits")->isEnabled());
    ProgramMode = 0;
    Press(6, Qt::RightButton);
    EXPECT_EQ(form_->LastPopup, nullptr);
}

TEST_F(MapClicks, CropCornersShowTheirStatusAndACancelledNameKeepsTheTool)
{
    MakeMap(2, 8, 6);
    DesignMode = 300;
    Press(3 * 8 + 4);
    EXPECT_EQ(form_->StatusBar->text(), "Select lower right corner of map to crop OR - EC");
    EXPECT_EQ(CropCorners.size(), 1u);
    QelTest::AllowUnansweredDialogs();
    Press(5 * 8 + 6);
    EXPECT_TRUE(CropCorners.empty());
    EXPECT_EQ(DesignMode, 300);
}

TEST_F(MapClicks, CropToolCutsTheMapOrKeepsTheToolWhenTheBoxIsRefused)
{
    MakeMap(3, 12, 10);
    MapFileName = QelTest::ProgramDir() + "m.qm3";
    CropMapName = "old name";
    CropCorners = {4};
    MM_CropMapClick(form_.get());
    EXPECT_EQ(DesignMode, 300);
    EXPECT_TRUE(CropCorners.empty());
    EXPECT_EQ(CropMapName, "New Map");
    EXPECT_EQ(form_->StatusBar->text(), "Select upper left corner of map to crop");
    // A box of one row is refused: the map stays and so does the tool.
    Press(1 * 12 + 1);
    Dialogs::QueueModal(1);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    Press(1 * 12 + 9);
    EXPECT_EQ(DesignMode, 300);
    EXPECT_TRUE(CropCorners.empty());
    EXPECT_EQ(MapData.MapCols, 12);
    // The next two clicks give a box that is cut and saved under the confirmed name.
    Press(1 * 12 + 1);
    Dialogs::QueueModal(1);
    Press(8 * 12 + 8);
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(MapData.MapCols, 7);
    EXPECT_EQ(MapData.MapRows, 7);
    EXPECT_EQ(MapFileName, QelTest::ProgramDir() + "New Map.qm3");
    EXPECT_TRUE(QFile::exists(MapFileName));
    EXPECT_EQ(MapModified, 0);
}

// A sketch object of the kind with both corners as defined and as displayed.
vectortype_struct SketchBox(int kind, int left, int top, int right, int bottom)
{
    vectortype_struct o;
    o.VecKind = kind;
    o.VecLeft = {left, left};
    o.VecTop = {top, top};
    o.VecRight = {right, right};
    o.VecBottom = {bottom, bottom};
    o.PenWidths = {1, 1};
    o.FontSizes = {10, 10};
    return o;
}

TEST_F(MapClicks, CropMovesSketchObjectsWithTheMapAndDropsThoseLeftOutside)
{
    // The box keeps columns 2..7 and rows 2..7 of a 12 x 10 map (both corners even, so no grid
    // moves them): the objects move up and left by two steps each way.
    for (int grid : {1, 2, 3}) {
        SCOPED_TRACE(grid);
        ResetAll();
        MakeMap(grid, 12, 10);
        MapFileName = QelTest::ProgramDir() + "m.qm3";
        QFile::remove(QelTest::ProgramDir() + "New Map.qm3");
        const int sx = HexStepX[0], sy = HexStepY[0];
        const int objectsLayer = NewObjectsLayer(0);
        LayerDrawOrder.push_back(objectsLayer);
        auto& objects = MapLayers[std::size_t(objectsLayer)].LayerObjects;
        // The first object stands for the layer's header; it lies wholly in the trimmed rows.
        objects[0] = SketchBox(SketchRectangle, 3 * sx, 0, 4 * sx, sy);
        objects.push_back(SketchBox(SketchLine, 3 * sx, 4 * sy, 5 * sx, 6 * sy));         // inside
        objects.push_back(SketchBox(SketchEllipse, sx, 3 * sy, 3 * sx, 4 * sy));          // over the left edge
        objects.push_back(SketchBox(SketchLine, 9 * sx, 8 * sy, 8 * sx + 1, 3 * sy));     // right of the box
        objects.push_back(SketchBox(SketchText, 4 * sx, 9 * sy, 4 * sx + 10, 9 * sy + 10)); // below it
        objects.push_back(SketchBox(SketchRectangle, 0, 0, sx, 2 * sy));                  // above and left
        MM_CropMapClick(form_.get());
        Press(2 * 12 + 2);
        Dialogs::QueueModal(1);
        Press(8 * 12 + 8);
        ASSERT_EQ(DesignMode, 0);
        ASSERT_EQ(MapData.MapCols, 6);
        ASSERT_EQ(MapData.MapRows, 6);
        const int dx = 2 * sx, dy = 2 * sy;
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(objects[0].VecKind, SketchHeaderObject);
        EXPECT_EQ(objects[0].VecZoomLevel, 0);
        const auto corners = [](const vectortype_struct& o) {
            return std::vector<int>{o.VecLeft[0], o.VecTop[0], o.VecRight[0], o.VecBottom[0]};
        };
        EXPECT_EQ(objects[1].VecKind, SketchLine);
        EXPECT_EQ(corners(objects[1]), (std::vector<int>{3 * sx - dx, 4 * sy - dy, 5 * sx - dx, 6 * sy - dy}));
        EXPECT_EQ(objects[2].VecKind, SketchEllipse);
        EXPECT_EQ(corners(objects[2]), (std::vector<int>{sx - dx, 3 * sy - dy, 3 * sx - dx, 4 * sy - dy}));
        // The saved map holds them where they now are.
        const QByteArray saved = MapBytes();
        QFile f(MapFileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), saved);
    }
}

TEST_F(MapClicks, RandomTerrainPanelPicksAndRandomizes)
{
    MakeMap(3, 4, 3);
    Syms(symbols_, 5) = {0, 4};
    MM_RndMapSymsClick(form_.get());
    ASSERT_EQ(DesignMode, 20);
    EXPECT_EQ(CurrentTerrainSymbol, -1);
    EXPECT_FALSE(DsnPnl_RndTer->isHidden());
    Press(5);
    EXPECT_EQ(CurrentTerrainSymbol, 0);
    Press(5);
    EXPECT_EQ(CurrentTerrainSymbol, 4);
    EXPECT_EQ(DsnPnl_RndTer->RndSymRB->text(), "Hill");
    DsnPnl_RndTer->RndSymRB->setChecked(true);
    for (auto& l : MapLayers[symbols_].HexSymbolLists) l = {4};
    MapModified = 0;
    DsnPnl_RndTer->RndmMap->click();
    EXPECT_EQ(Hint(), "Randomize terrain symbols");
    EXPECT_EQ(MapModified, 1);
    std::set<int> seen;
    for (const auto& l : MapLayers[symbols_].HexSymbolLists) seen.insert(l[0]);
    EXPECT_GT(seen.size(), 1u);
    for (int s : seen) EXPECT_TRUE(s == 4 || s == 5 || s == 7);
    Undo();
    EXPECT_EQ(Syms(symbols_, 3), (std::vector<std::int32_t>{4}));
    // Closing the panel leaves the tool.
    DsnPnl_RndTer->close();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(CurrentLayer, -1);
    EXPECT_TRUE(form_->VPanel->isHidden());
}

TEST_F(MapClicks, UndoButtonHintsAndTheElevationDisplay)
{
    MakeMap(3, 4, 3);
    BeginUndoStep(-1, "Terrain Change");
    UndoOperation(MapUndoOp::Push);
    BeginUndoStep(-1, "Location Clear");
    UndoOperation(MapUndoOp::Push);
    EXPECT_EQ(Hint(), "Location Clear");
    // With the elevation display on, the elevation layer is on after the undo whatever the snapshot said.
    ElevationDisplayFlag = 1;
    MapLayers[elevation_].LayerVisible = 0;
    Undo();
    EXPECT_EQ(Hint(), "Terrain Change");
    EXPECT_EQ(MapLayers[elevation_].LayerVisible, 1);
    // Program mode 0 runs the game undo: the map step stays.
    ProgramMode = 0;
    Undo();
    EXPECT_EQ(MapData.MapUndoList.size(), 1u);
    ProgramMode = 1;
    Undo();
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
}

TEST_F(MapClicks, UndoRebuildsTheScaledZoomSlot)
{
    MakeMap(3, 6, 5);
    SetZoom(form_.get(), 150, -1, 1);
    const int step = HexStepX[std::size_t(ZoomLevel)];
    ASSERT_EQ(step, 75);
    BeginUndoStep(-1, "Terrain Change");
    UndoOperation(MapUndoOp::Push);
    MapVec.SelectedSketchObject = 1;
    Undo();
    EXPECT_EQ(ZoomPercent, 150);
    ASSERT_GT(TerrainSymbolSets[0].Sheets.size(), std::size_t(TerrainSymbolSets[0].ZoomCount));
    EXPECT_EQ(HexStepX[std::size_t(ZoomLevel)], 75);
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);
}

TEST_F(MapClicks, ToolCommandsMakeTheirLayersAndPrompts)
{
    MakeMap(3, 4, 3);
    // No text layer: the command makes one on top and makes it current.
    FreeLayer(text_);
    RebuildLayerOrder();
    LayerDrawOrder.erase(std::remove(LayerDrawOrder.begin(), LayerDrawOrder.end(), text_), LayerDrawOrder.end());
    MM_PlaceTextClick(form_.get());
    ASSERT_TRUE(IsValidLayerSlot(CurrentLayer));
    EXPECT_EQ(MapLayers[CurrentLayer].LayerType, LayerText);
    EXPECT_EQ(LayerDrawOrder.back(), CurrentLayer);
    EXPECT_EQ(DesignMode, 4);
    // Place Symbols from its menu item: opening the panel makes the selected row's symbol current.
    ClearDesignMode(form_.get());
    CurrentTerrainSymbol = 99;
    form_->Item("MM_PlaceSyms")->setEnabled(true);
    form_->Item("MM_PlaceSyms")->trigger();
    EXPECT_EQ(DesignMode, 1);
    EXPECT_EQ(CurrentTerrainSymbol, 0);
    EXPECT_EQ(form_->StatusBar->text(), "Click Hex to Place Terrain Open");
    // Without line definitions the prompts end in "?".
    LineDefs.clear();
    MM_PlaceHexSidesClick(form_.get());
    EXPECT_EQ(form_->StatusBar->text(), " Hex Sides: Select Hex to Add/Modify HexSides ?");
    // The elevation display toggle, and "n/a" without an elevation layer (none is made).
    MM_MapElvDispClick(form_.get());
    EXPECT_EQ(form_->Item("MM_MapElvDisp")->text(), "Elevation Layer is: Off");
    MM_MapElvDispClick(form_.get());
    EXPECT_EQ(form_->Item("MM_MapElvDisp")->text(), "Elevation Layer is: On");
    EXPECT_EQ(ElevationDisplayFlag, 1);
    // The keys "1" and "2" step the elevation in tool mode 10.
    MM_SetHexElvClick(form_.get());
    CurrentElevation = 4;
    EXPECT_TRUE(FormKeyDown(form_.get(), Qt::Key_2));
    EXPECT_EQ(CurrentElevation, 5);
    EXPECT_TRUE(FormKeyDown(form_.get(), Qt::Key_1));
    EXPECT_EQ(CurrentElevation, 4);
    DesignMode = 1;
    EXPECT_FALSE(FormKeyDown(form_.get(), Qt::Key_2));
    // Clear Design Mode: no tool at all.
    form_->Button("Quick_XMode")->setEnabled(true);
    form_->Button("Quick_XMode")->click();
    EXPECT_EQ(DesignMode, -1);
    EXPECT_EQ(CurrentLayer, -1);
}

}  // namespace

namespace {

TEST_F(MapClicks, BrushPatternsComeFromTheBrushesFolder)
{
    // This test's program folder has none; the build's program folder has the shipped ones.
    EXPECT_EQ(LoadBrushPatterns(form_.get()), 0);
    EXPECT_TRUE(BrushPatternBitmaps.empty());
    ProgramFolder = QelTest::BinDir();
    EXPECT_EQ(LoadBrushPatterns(form_.get()), 6);
    ASSERT_EQ(BrushPatternBitmaps.size(), 6u);
    EXPECT_EQ(BrushPatternBitmaps[0]->Width(), 16);
    // Some are black and white, so that a custom brush can take an object's own colours.
    int blackAndWhite = 0;
    for (const std::unique_ptr<TBitmap>& b : BrushPatternBitmaps) blackAndWhite += IsBitmapBlackAndWhite(b.get());
    EXPECT_GE(blackAndWhite, 2);
    EXPECT_LT(blackAndWhite, 6);
}

}  // namespace
