// Zoom and scrolling of the map view, driven through the main window: the origin after a zoom,
// the zoom limits and controls, the scroll bars, zoom by click, and the sample map zoomed through
// every percentage and level and scrolled to its edges.
#include "QelTest.h"
#include "MainFormFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Sample_data.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "view/View_buffers.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "WholePass.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

class Zoom : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Edition = 1;
        QDir().mkpath(ProgramFolder + "system");
        for (const char* f : {"xpal.bmp", "hand.png", "zoom.png"})
            QFile::copy(QelTest::BinDir() + "system/" + f, ProgramFolder + "system/" + f);
        form_ = std::make_unique<TMainForm>();
        ConnectZoomControls(form_.get());
    }

    // A map of square cells of 20, 40 and 60 pixels (the last level at 100 %) and a window of
    // cols x rows cells of 60, not shown, so that the sizes stay as set.
    void MakeSquareMap(int mapCols, int mapRows, int winCols, int winRows)
    {
        TerrainSymbolSets.resize(1);
        symbol_data& set = TerrainSymbolSets[0];
        set.Kind = 1;
        set.GridKind = 3;
        set.ZoomCount = 3;
        set.Symbols.resize(2);
        for (int c : {20, 40, 60}) {
            auto sheet = std::make_unique<TBitmap>(2 * c, c, pf24bit);
            sheet->Canvas()->Brush.Color = 0x3060A0;
            sheet->Canvas()->FillRect(Rect(0, 0, 2 * c, c));
            set.Sheets.emplace_back();
            set.Sheets.back().Sheet = std::move(sheet);
            for (int s = 0; s < 2; ++s) {
                set.Symbols[s].Left.push_back(s * c);
                set.Symbols[s].Top.push_back(0);
                set.Symbols[s].Right.push_back(s * c + c - 1);
                set.Symbols[s].Bottom.push_back(c - 1);
            }
        }
        SetZoomLevelCount(3);
        BuildHexMasks(3);
        BuildSheetMasks(1, -1);
        QelTest::SetMapSize(mapCols, mapRows);
        MapData.MapLoaded = 1;
        const int symbols = NewSymbolsLayer();
        for (auto& list : MapLayers[static_cast<std::size_t>(symbols)].HexSymbolLists) list = {0};
        MapWinWidth = winCols * 60;
        MapWinHeight = winRows * 60;
        AddScaledZoomLevel(100, -1);
        RefreshZoomedView(form_.get());
    }
    void SetOrigin(int col, int row)
    {
        ViewTopLeftHex = row * MapData.MapCols + col;
        RefreshZoomedView(form_.get());
    }
    int OriginCol() const { return ViewTopLeftHex % MapData.MapCols; }
    int OriginRow() const { return ViewTopLeftHex / MapData.MapCols; }
    QToolButton* B(const char* name) const { return form_->Button(QLatin1String(name)); }
    // The four zoom controls' enabled states: ZoomIn, QZmP, ZoomOut, QZmM.
    std::vector<bool> ControlStates() const
    {
        return {B("ZoomIn")->isEnabled(), B("QZmP")->isEnabled(), B("ZoomOut")->isEnabled(), B("QZmM")->isEnabled()};
    }
    // Distinct colours of the map window's picture.
    static std::size_t WindowColours()
    {
        std::set<TColor> colours;
        if (!MapWinBitmap) return 0;
        for (int y = 0; y < MapWinBitmap->Height(); y += 3)
            for (int x = 0; x < MapWinBitmap->Width(); x += 3) colours.insert(MapWinBitmap->Canvas()->Pixel(x, y));
        return colours.size();
    }

};

TEST_F(Zoom, ZoomingOutKeepsTheViewInsideTheRightAndBottomEdges)
{
    MakeSquareMap(40, 30, 12, 8);
    SetOrigin(32, 0);
    ViewTopLeftHex = 33;   // scrolled right to column 33
    SetZoom(form_.get(), 75, -1, 0);   // 45-pixel cells: 16 columns fit
    EXPECT_EQ(MapWinWidth / HexStepX[ZoomLevel], 16);
    EXPECT_EQ(OriginCol(), 24);
    EXPECT_EQ(OriginRow(), 0);

    // Zooming in leaves the far edges unclamped: the centre column stays in the middle. The
    // centre is that of the view before the zoom: 16 columns from 28 put it at 36.
    ViewTopLeftHex = 28;
    SetZoom(form_.get(), 100, -1, 1);   // 12 columns: 36 - 6 = 30
    EXPECT_EQ(OriginCol(), 30);
}

TEST_F(Zoom, ZoomingInAndBackOutKeepsTheCentre)
{
    MakeSquareMap(200, 150, 12, 8);
    MapData.SelectedHex = -1;
    ViewTopLeftHex = 40 * 200 + 60;
    for (int step = 0; step < 2; ++step) {
        for (int i = 0; i < 4; ++i) ZoomStepIn(form_.get());
        for (int i = 0; i < 4; ++i) ZoomStepOut(form_.get());
    }
    EXPECT_EQ(ZoomPercent, 100);
    EXPECT_EQ(OriginCol(), 60);
    EXPECT_EQ(OriginRow(), 40);
    // Once the view was scrolled, the next zoom keeps the new middle.
    ViewTopLeftHex = 40 * 200 + 100;
    ZoomStepIn(form_.get());
    ZoomStepOut(form_.get());
    EXPECT_EQ(OriginCol(), 100);
}

TEST_F(Zoom, TheSelectedLocationBecomesTheCentreAndTheOriginStaysEven)
{
    MakeSquareMap(40, 30, 10, 6);
    struct Case {
        int col, row, originCol, originRow;
    };
    // Column 7, row 5 with 10 x 6 visible: 2, 2. Column 8 gives 3, made even: 2; row 2 gives -1: 0.
    for (const Case& c : {Case{7, 5, 2, 2}, Case{8, 2, 2, 0}, Case{25, 20, 20, 16}}) {
        MapData.SelectedHex = c.row * 40 + c.col;
        SetZoom(form_.get(), 100, -1, 1);
        EXPECT_EQ(OriginCol(), c.originCol) << c.col;
        EXPECT_EQ(OriginRow(), c.originRow) << c.row;
        EXPECT_EQ(ScrollCol, c.originCol);
        EXPECT_EQ(form_->ScrollHorz->value(), c.originCol);
        EXPECT_EQ(form_->ScrollVert->value(), c.originRow);
    }
}

TEST_F(Zoom, PercentLimitsAndTheZoomControls)
{
    MakeSquareMap(40, 30, 10, 6);
    const std::vector<bool> all = {true, true, true, true};
    EXPECT_EQ(ControlStates(), all);
    EXPECT_EQ(form_->lblZmScale->text(), "100%");

    SetZoom(form_.get(), 200, -1, 1);
    EXPECT_EQ(ControlStates(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(form_->lblZmScale->text(), "200%");
    EnableMapCommands(form_.get(), true);   // the map group switching on keeps the limit
    EXPECT_EQ(ControlStates(), (std::vector<bool>{false, false, true, true}));
    SetZoom(form_.get(), 210, -1, 1);   // beyond the limit: nothing changes
    EXPECT_EQ(ZoomPercent, 200);
    EXPECT_EQ(form_->lblZmScale->text(), "200%");
    EXPECT_EQ(TerrainSymbolSets[0].CellSizes[3], 120);

    SetZoom(form_.get(), 20, -1, 0);
    EXPECT_EQ(ControlStates(), all);   // 20 % still allows one step down
    ZoomStepOut(form_.get());
    EXPECT_EQ(ZoomPercent, 10);
    EXPECT_EQ(ControlStates(), (std::vector<bool>{true, true, false, false}));
    SetZoom(form_.get(), 5, -1, 0);
    EXPECT_EQ(ZoomPercent, 10);
    EXPECT_EQ(form_->lblZmScale->text(), "10%");

    ZoomLocked = 1;
    UpdateZoomControls(form_.get());
    EXPECT_EQ(ControlStates(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(Zoom, LevelModeStepsThroughTheDefinedLevels)
{
    MakeSquareMap(40, 30, 10, 6);
    ZoomByLevel = 1;
    SetZoom(form_.get(), -1, 0, 0);
    EXPECT_EQ(BaseZoomLevel, 0);
    EXPECT_EQ(form_->lblZmScale->text(), "1");
    EXPECT_EQ(ControlStates(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(HexStepX[ZoomLevel], 20);

    QZmPClick(form_.get());
    EXPECT_EQ(form_->lblZmScale->text(), "2");
    EXPECT_EQ(HexStepX[ZoomLevel], 40);
    QZmPClick(form_.get());
    EXPECT_EQ(BaseZoomLevel, 2);
    EXPECT_EQ(form_->lblZmScale->text(), "3");
    EXPECT_EQ(ControlStates(), (std::vector<bool>{false, false, true, true}));
    // Stepping past the last level (zoom by click does not look at the controls) changes nothing.
    ZoomStepIn(form_.get());
    EXPECT_EQ(BaseZoomLevel, 2);
    EXPECT_EQ(HexStepX[ZoomLevel], 60);
    ZoomOutClick(form_.get());
    ZoomOutClick(form_.get());
    ZoomOutClick(form_.get());
    EXPECT_EQ(BaseZoomLevel, 0);
    EXPECT_EQ(HexStepX[ZoomLevel], 20);
}

// Stepping through the levels with the buttons lays each level's view buffers out in the
// memory they had from the first level on (made with room for the larger levels), and every
// view is drawn as in buffers made new for it.
TEST_F(Zoom, TheViewBuffersKeepTheirMemoryFromLevelToLevel)
{
    MakeSquareMap(40, 30, 10, 6);
    ZoomByLevel = 1;
    SetZoom(form_.get(), -1, 0, 0);
    ResetViewBuffersGlobals();
    RefreshZoomedView(form_.get());
    auto memory = [] {
        return std::vector<const uchar*>{MapBuffer->Image().constBits(), OverlayBuffer->Image().constBits(),
                                         ObjectHitBitmap->Image().constBits()};
    };
    const std::vector<const uchar*> kept = memory();
    struct Shown {
        int level, top;
        QImage view;
    };
    std::vector<Shown> shown;
    for (int level : {1, 0, 1, 2, 0, 2}) {
        while (BaseZoomLevel > level) B("QZmM")->click();
        while (BaseZoomLevel < level) B("QZmP")->click();
        ASSERT_EQ(BaseZoomLevel, level);
        EXPECT_EQ(memory(), kept) << level;
        EXPECT_EQ(MapBuffer->Width(), MapWinWidth + HexStepX[ZoomLevel]);
        EXPECT_EQ(MapBuffer->Height(), MapWinHeight + HexStepY[ZoomLevel]);
        shown.push_back({level, ViewTopLeftHex, MapBuffer->Image().copy()});
    }
    // Each view again, in buffers made new for it.
    for (const Shown& s : shown) {
        SetZoom(form_.get(), -1, s.level, 0);
        ViewTopLeftHex = s.top;
        ResetViewBuffersGlobals();
        RefreshZoomedView(form_.get());
        EXPECT_EQ(MapBuffer->Image(), s.view) << s.level;
    }
}

// The view's zoom commands leave the texts' sizes at the scaled slot pending: the view drawn
// then equals one drawn from nothing with the sizes written, the texts read (as by a save) hold
// what a zoom that writes them gives, and a text changed after a zoom keeps its change. Zooms
// by level and by percentage, in and out and back; texts of every anchor, one whose sizes
// stop short of the base level, one empty.
TEST_F(Zoom, TextSizesAZoomLeavesPendingAreThoseItWouldWrite)
{
    MakeSquareMap(40, 30, 10, 6);
    const int slot = NewTextLayer();
    if (std::find(LayerDrawOrder.begin(), LayerDrawOrder.end(), slot) == LayerDrawOrder.end()) LayerDrawOrder.push_back(slot);
    TextLists& lists = MapLayers[std::size_t(slot)].HexTextLists;
    for (int h = 0; h < MapData.MapHexCount; h += 3) {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = QStringLiteral("Ab") + QString::number(h);
        t.TextColour = 0x10F0F0;
        t.FontSizes = {6 + h % 5, 9 + h % 7, 12 + h % 9};
        t.TextAnchors = {h % 9, (h + 3) % 9, (h + 5) % 9};
        if (h % 11 == 0) t.FontSizes.resize(1);   // no size at the larger levels
        if (h % 13 == 0) t.Text.clear();
        lists[std::size_t(h)] = {t};
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto saved = [&dir](const char* name) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_EQ(WriteMapFile(path), 1);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Step {
        int byLevel, level, percent;
    };
    const Step steps[] = {{1, 1, 0}, {1, 0, 0}, {1, 2, 0}, {1, 1, 0}, {1, 2, 0},
                          {0, -1, 70}, {0, -1, 50}, {0, -1, 130}, {0, -1, 70}, {0, -1, 30}};
    for (const Step& s : steps) {
        ZoomByLevel = s.byLevel;
        const int before = ZoomByLevel ? BaseZoomLevel : ZoomPercent;
        if (ZoomByLevel) SetZoom(form_.get(), -1, s.level, s.level > before);
        else SetZoom(form_.get(), s.percent, -1, s.percent > before);
        const std::string at = (ZoomByLevel ? "level " : "percent ") + std::to_string(ZoomByLevel ? s.level : s.percent);
        ASSERT_TRUE(TextSizesPending) << at;
        const QImage shown = MapBuffer->Image().copy();
        const QByteArray save = saved("pending.qm3");   // reads the texts
        EXPECT_FALSE(TextSizesPending) << at;
        const TextLists read = lists;
        // The same zoom with the sizes written into every text.
        AddScaledZoomLevel(ZoomByLevel ? 100 : s.percent, ZoomByLevel ? s.level : -1, TextSizing::Written);
        EXPECT_TRUE(read == lists) << at;
        EXPECT_EQ(save, saved("written.qm3")) << at;
        ResetDrawLayersGlobals();
        ResetRendererGlobals();
        RefreshZoomedView(form_.get());
        EXPECT_EQ(MapBuffer->Image(), shown) << at;
    }
    // A text's size at the view's slot changed after a zoom is drawn as changed, and stays.
    B("QZmP")->click();
    ASSERT_TRUE(TextSizesPending);
    const int h = ViewTopLeftHex + 2 * MapData.MapCols + 3;
    text_struct& t = lists[std::size_t(h)].emplace_back();
    t.FontName = QStringLiteral("DejaVu Sans");
    t.Text = QStringLiteral("Grown");
    t.FontSizes.assign(std::size_t(ZoomLevel) + 1, 8);
    t.TextAnchors.assign(std::size_t(ZoomLevel) + 1, 8);
    lists[std::size_t(h)].back().FontSizes[std::size_t(ZoomLevel)] = 30;
    RefreshMapLocations(form_.get(), {h});
    EXPECT_EQ(std::as_const(lists)[std::size_t(h)].back().FontSizes[std::size_t(ZoomLevel)], 30);
    EXPECT_TRUE(QelTest::SameAsWholePass());
}

// A location redrawn after a zoom to a smaller level (the region buffer laid out again in the
// memory of the larger one, which still holds that level's pixels) shows what a whole pass does.
TEST_F(Zoom, ALocationRedrawnAfterAZoomOutShowsWhatAWholePassDoes)
{
    MakeSquareMap(40, 30, 10, 6);
    symbol_data& set = TerrainSymbolSets[0];
    for (int z = 0; z < 3; ++z) {
        TCanvas* c = set.Sheets[std::size_t(z)].Sheet->Canvas();
        const int cell = set.CellSizes[std::size_t(z)];
        c->Brush.Color = TColor(0x201008 * (z + 1));
        c->FillRect(Rect(0, 0, cell, cell));
        c->Brush.Color = TColor(0x0830A0 + 0x300000 * z);
        c->FillRect(Rect(cell, 0, 2 * cell, cell));
    }
    BuildSheetMasks(1, -1);
    ZoomByLevel = 1;
    SetZoom(form_.get(), -1, 2, 1);
    const int h = 3 * MapData.MapCols + 4;
    std::size_t layer = 0;
    while (MapLayers[layer].LayerType != LayerSymbols) ++layer;
    MapLayers[layer].HexSymbolLists[h] = {1};
    RefreshMapLocations(form_.get(), {h});
    ASSERT_TRUE(QelTest::SameAsWholePass());
    while (BaseZoomLevel > 0) B("QZmM")->click();
    for (const int symbol : {0, 1}) {
        MapLayers[layer].HexSymbolLists[h] = {symbol};
        RefreshMapLocations(form_.get(), {h});
        EXPECT_TRUE(QelTest::SameAsWholePass()) << symbol;
    }
}

TEST_F(Zoom, ScrollBarsFollowTheViewAndMoveIt)
{
    MakeSquareMap(40, 30, 10, 6);
    EXPECT_TRUE(form_->ScrollHorz->isEnabled());
    EXPECT_EQ(form_->ScrollHorz->maximum(), 40 - 10 + 1);
    EXPECT_EQ(form_->ScrollVert->maximum(), 30 - 6 + 1);

    // Moving the horizontal bar from 4 to 1 scrolls left by 3 (made even: back to column 0).
    SetOrigin(4, 0);
    EXPECT_EQ(form_->ScrollHorz->value(), 4);
    form_->ScrollHorz->setValue(1);
    EXPECT_EQ(OriginCol(), 0);
    EXPECT_EQ(form_->ScrollHorz->value(), 0);
    // An odd step moves by the next even count.
    form_->ScrollVert->setValue(3);
    EXPECT_EQ(OriginRow(), 4);
    EXPECT_EQ(form_->ScrollVert->value(), 4);

    ScrollMap(form_.get(), "sideways", 2);   // any other direction does nothing
    EXPECT_EQ(OriginRow(), 4);
    ScrollMap(form_.get(), "up", 10);
    EXPECT_EQ(OriginRow(), 0);

    // A map narrower and lower than the window: both bars are disabled.
    ResetLayerStoreGlobals();
    ResetSymbolSetsGlobals();
    MakeSquareMap(8, 5, 10, 6);
    EXPECT_FALSE(form_->ScrollHorz->isEnabled());
    EXPECT_FALSE(form_->ScrollVert->isEnabled());
}

TEST_F(Zoom, ZoomByClickZoomsInOnThePressedLocationAndRestoresTheTool)
{
    MakeSquareMap(40, 30, 10, 6);
    SetZoom(form_.get(), 50, -1, 0);
    DesignMode = 4;
    form_->ZoomIn->click();
    EXPECT_EQ(DesignMode, 9);
    EXPECT_EQ(PrevDesignMode, 4);
    ZoomInClick(form_.get());   // a second press keeps the saved tool
    EXPECT_EQ(PrevDesignMode, 4);

    ZoomByClickPress(form_.get(), 20 * 40 + 30);
    EXPECT_EQ(DesignMode, 4);
    EXPECT_EQ(ZoomPercent, 60);
    EXPECT_EQ(MapData.SelectedHex, 20 * 40 + 30);
    const int vc = MapWinWidth / HexStepX[ZoomLevel], vr = MapWinHeight / HexStepY[ZoomLevel];
    EXPECT_EQ(OriginCol(), (30 - vc / 2) & ~1);
    EXPECT_EQ(OriginRow(), (20 - vr / 2) & ~1);
    EXPECT_EQ(form_->MapWin->cursor().shape(), ProgramCursor(HandCursor).shape());

    // The press itself on the map window: at 60 % the cells are 35 pixels wide.
    SetOrigin(0, 0);
    DesignMode = -1;
    form_->ZoomIn->click();
    const QPointF at(10 * 35 + 10, 5 * 35 + 10);
    // The press takes its location from the last pointer move.
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form_->MapWin, &move);
    QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(form_->MapWin, &right);
    EXPECT_EQ(DesignMode, 9);   // only the left button zooms
    QMouseEvent left(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->MapWin, &left);
    EXPECT_EQ(DesignMode, -1);
    EXPECT_EQ(ZoomPercent, 70);
    EXPECT_EQ(MapData.SelectedHex, 5 * 40 + 10);
    QApplication::sendEvent(form_->MapWin, &left);   // no longer zoom by click
    EXPECT_EQ(ZoomPercent, 70);
}

TEST_F(Zoom, NothingHappensWithoutAMap)
{
    SetZoom(form_.get(), 50, -1, 0);
    EXPECT_EQ(ZoomPercent, 100);
    EXPECT_FALSE(B("QZmP")->isEnabled());
    ScrollMap(form_.get(), "right", 2);
    EXPECT_EQ(ViewTopLeftHex, 0);
}

// The sample map in the shown main window: every percentage from 100 up to 200 and down to 10
// with the "+" and "-" buttons, every level, and scrolling to all four edges with the bars.
TEST_F(Zoom, TheSampleMapZoomsThroughEveryStepAndScrollsToItsEdges)
{
    const QString folder = ProgramFolder;
    ASSERT_TRUE(MakeSampleData(folder));
    form_->resize(1024, 720);
    form_->show();
    QApplication::processEvents();
    ASSERT_GT(MapWinWidth, 200);
    ASSERT_EQ(LoadMap(form_.get(), MapsFolder + SampleMapName, MapOpening::Tool), 1);
    EXPECT_EQ(ZoomPercent, 100);
    EXPECT_EQ(form_->lblZmScale->text(), "100%");
    EXPECT_TRUE(form_->ScrollHorz->isEnabled());
    EXPECT_GT(WindowColours(), 5u);
    EXPECT_TRUE(form_->ZoomIn->isEnabled());
    EXPECT_TRUE(form_->ZoomOut->isEnabled());

    // A larger window: the buffers and the scroll bars follow.
    const int cols = VisibleCols;
    const int barMax = form_->ScrollHorz->maximum();
    form_->resize(1200, 800);
    QApplication::processEvents();
    EXPECT_GT(VisibleCols, cols);
    EXPECT_EQ(ViewWidthPx, MapWinWidth + HexStepX[ZoomLevel]);
    EXPECT_EQ(form_->ScrollHorz->maximum(), SampleMapColumns - VisibleCols + 1);
    EXPECT_LT(form_->ScrollHorz->maximum(), barMax);

    QToolButton* plus = B("QZmP");
    QToolButton* minus = B("QZmM");
    for (int p = 110; p <= 200; p += 10) {
        plus->click();
        ASSERT_EQ(ZoomPercent, p);
        EXPECT_EQ(form_->lblZmScale->text(), QString::number(p) + "%");
        EXPECT_GT(WindowColours(), 5u) << p;
    }
    EXPECT_FALSE(plus->isEnabled());
    plus->click();
    EXPECT_EQ(ZoomPercent, 200);
    for (int p = 190; p >= 10; p -= 10) {
        minus->click();
        ASSERT_EQ(ZoomPercent, p);
        EXPECT_EQ(ViewTopLeftHex % SampleMapColumns % 2, 0);
        EXPECT_EQ(ViewTopLeftHex / SampleMapColumns % 2, 0);
        EXPECT_GT(WindowColours(), 5u) << p;
    }
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_FALSE(form_->ZoomOut->isEnabled());
    EXPECT_EQ(TerrainSymbolSets[0].CellSizes[static_cast<std::size_t>(ZoomLevel)], 5);

    ZoomByLevel = 1;
    SetZoom(form_.get(), -1, 0, 0);
    for (int level = 1; level < 3; ++level) {
        plus->click();
        EXPECT_EQ(BaseZoomLevel, level);
        EXPECT_EQ(TerrainSymbolSets[0].CellSizes[static_cast<std::size_t>(ZoomLevel)],
                  TerrainSymbolSets[0].CellSizes[static_cast<std::size_t>(level)]);
        EXPECT_EQ(form_->lblZmScale->text(), QString::number(level + 1));
    }
    EXPECT_FALSE(plus->isEnabled());

    // Scroll to the right and bottom edges with the bars, then back to the left and top.
    QScrollBar* h = form_->ScrollHorz;
    QScrollBar* v = form_->ScrollVert;
    ASSERT_TRUE(h->isEnabled());
    ASSERT_TRUE(v->isEnabled());
    const QImage topLeft = MapWinBitmap->Image().copy();
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    EXPECT_GE(ScrollCol + VisibleCols, SampleMapColumns);
    EXPECT_GE(ScrollRow + VisibleRows, SampleMapRows);
    EXPECT_EQ(ScrollCol % 2, 0);
    EXPECT_EQ(ScrollRow % 2, 0);
    EXPECT_NE(MapWinBitmap->Image(), topLeft);
    const int farCol = ScrollCol;
    ScrollMap(form_.get(), "right", 2);   // the last column shows already
    EXPECT_EQ(ScrollCol, farCol);
    h->setValue(0);
    v->setValue(0);
    EXPECT_EQ(ViewTopLeftHex, 0);
    EXPECT_EQ(MapWinBitmap->Image(), topLeft);
    EXPECT_TRUE(Dialogs::Asked().empty());
    form_->hide();
}

}  // namespace
