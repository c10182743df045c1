// Scrolls and edits redraw only part of the view: after every step of a long random sequence,
// each made through the main window's own mouse handlers and commands, the view buffer and both
// hit pictures must equal a whole pass of the same view, pixel for pixel.
#include "MainFormFixture.h"
#include "../render/RenderFixture.h"
#include "WholePass.h"
#include "../render/StackFixture.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "core/Sketch_records.h"
#include "mapedit/forms/TDsnPnl_Text.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "view/Map_design_clicks.h"
#include "render/Renderer.h"
#include "view/Undo_command.h"
#include "render/Unit_stacks.h"
#include "view/mapmain.h"

#include <QImage>
#include <QLineEdit>

#include <random>
#include <set>
#include <string>

namespace {

using namespace rfx;

using Case = GridZoomCase;

class IncrementalRedraw : public MainFormFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ResetUnitStacksGlobals();
        form_ = std::make_unique<TMainForm>();
        form_->PopupMenus = false;
        DsnPnl_Text = new TDsnPnl_Text(form_.get());
        ProgramMode = 1;
        KeepLayerOrder = 1;   // the current layer is not drawn twice: the tools below change it
        const Case& k = GetParam();
        MakeTerrainSet(k.gridKind, k.gridKind == 3 ? 0 : 1, {24}, 5);
        MakeMap(kCols, kRows);
        road_ = AddLineDef(0x3060C0, 1, {5});
        dashed_ = AddLineDef(0x20A020, 4, {3});
        symbols_ = AddLayer(LayerSymbols);
        for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[symbols_].HexSymbolLists[h] = {h % 5};
        image_ = AddPictureLayer();
        lines_ = AddLayer(LayerHexLines);
        sides_ = AddLayer(LayerHexSides);
        for (int h = 3; h < MapData.MapHexCount; h += 11) {
            MapLayers[lines_].HexLineLists[h] = {{std::uint8_t(road_), 0x11, 0x80}};
            MapLayers[sides_].HexSideLists[h] = {{std::uint8_t(dashed_), 0x05}};
        }
        elevation_ = AddLayer(LayerElevation);
        for (int h = 0; h < MapData.MapHexCount; h += 3) MapLayers[elevation_].HexElevations[h] = h * 7 - 300;
        text_ = AddLayer(LayerText);
        for (int h = 5; h < MapData.MapHexCount; h += 17) MapLayers[text_].HexTextLists[h] = {Text(h)};
        grid_ = AddLayer(LayerGrid);
        MapLayers[grid_].GridSymbol = 4;
        sketch_ = AddLayer(LayerObjects);
        MapLayers[sketch_].LayerObjects = {MakeSketchHeaderObject(0)};
        for (int i = 0; i < 6; ++i) MapLayers[sketch_].LayerObjects.push_back(Sketch(i));

        sfx::MakeUnitSet(4, 30);
        CurUnitSet = 0;
        RebuildOnMapObjects();
        for (int i = 0; i < 8; ++i) {
            const int o = NewObject(1);
            GameObjects[std::size_t(o)].symbol = i % 4;
            GameObjects[std::size_t(o)].symbolSet = 0;
            GameObjects[std::size_t(o)].faceUp = 1;
            GameObjects[std::size_t(o)].facing = -1;
            PlaceObjectAtHex(o, 2 * kCols + 2 + i * 5 + (i % 3) * kCols, true);
            objects_.push_back(o);
        }
        PreDrawAllUnits();
        MapData.HighlightHexes = {kCols + 3, 4 * kCols + 9};
        MapData.HighlightColours = {0x00FFFF, 0xFF00FF};

        if (k.scaled) AddScaledZoomLevel(k.percent, -1);
        // A window of fewer locations than the map at every zoom: each way can scroll.
        if (k.percent < 100) MakeView(110, 80);
        else MakeView(260, 190);
        ViewTopLeftHex = 2 * kCols + 2;
    }
    void TearDown() override
    {
        delete DsnPnl_Text;
        DsnPnl_Text = nullptr;
        ResetUnitStacksGlobals();
        MainFormFixture::TearDown();
    }

    static text_struct Text(int h)
    {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = QString(QStringLiteral("Label ")).repeated(1 + h % 3) + QString::number(h);
        t.FontSizes = {8 + h % 5, 8 + h % 5};
        t.TextAnchors = {h % 9, h % 9};
        t.TextColour = 0xF0F0F0;
        return t;
    }
    static vectortype_struct Sketch(int i)
    {
        vectortype_struct o;
        o.VecKind = i % 4 == 3 ? int(SketchText) : i % 3;
        o.VecLeft = {0, 40 + i * 70};
        o.VecTop = {0, 30 + i * 45};
        o.VecRight = {0, 40 + i * 70 + 60};
        o.VecBottom = {0, 30 + i * 45 + 40};
        o.PenWidths = {0, 1 + i % 3};
        o.PenColour = 0x0000FF;
        o.BrushColour = 0x00C0C0;
        o.BrushStyle = i % 2;
        o.Text = QStringLiteral("Sketch");
        o.FontName = QStringLiteral("DejaVu Sans");
        o.FontSizes = {0, 14};
        return o;
    }

    // A location of the view (or near it).
    int InView(std::mt19937& rng) const
    {
        const int c0 = ViewTopLeftHex % kCols, r0 = ViewTopLeftHex / kCols;
        const int c = std::min(kCols - 1, c0 + int(rng() % 12)), r = std::min(kRows - 1, r0 + int(rng() % 9));
        return r * kCols + c;
    }

    // The window pixel of the location's centre; false when it lies outside the window.
    static bool WindowPoint(int h, int& x, int& y)
    {
        GetHexScreenPos(h, x, y, true);
        return x >= 0 && y >= 0 && x < MapWinWidth && y < MapWinHeight;
    }
    // The pointer pressed at a window pixel, moved through the further pixels and released at the
    // last, as the main window gets them.
    void Drag(const std::vector<std::pair<int, int>>& points, bool holdForPieces = false)
    {
        const auto [x0, y0] = points.front();
        form_->MapWinMouseMove(Qt::NoModifier, x0, y0);
        form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x0, y0);
        if (holdForPieces) form_->dragDropTimerTimer();   // the button is still down when it fires
        for (std::size_t i = 1; i < points.size(); ++i)
            form_->MapWinMouseMove(Qt::NoModifier, points[i].first, points[i].second);
        const auto [x1, y1] = points.back();
        form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x1, y1);
    }
    void PressAt(int h)
    {
        int x, y;
        if (WindowPoint(h, x, y)) Drag({{x, y}});
    }
    // A tool chosen: as its command does, the view is drawn anew when the tool changes.
    void Tool(int mode, int layer)
    {
        if (DesignMode == mode && CurrentLayer == layer) return;
        DesignMode = mode;
        CurrentLayer = layer;
        RefreshMap(form_.get());
    }

    // One step of the sequence through the main window's handlers; its name.
    const char* Step(std::mt19937& rng)
    {
        const int kind = int(rng() % 13);
        const int h = InView(rng);
        const int gridKind = GetParam().gridKind;
        switch (kind) {
        case 0: ScrollViewRight(1 + int(rng() % 2)); return "scroll right";
        case 1: ScrollViewLeft(1 + int(rng() % 2)); return "scroll left";
        case 2: ScrollViewDown(1 + int(rng() % 2)); return "scroll down";
        case 3: ScrollViewUp(1 + int(rng() % 2)); return "scroll up";
        case 4: {
            const int n = 4 + int(rng() % 10);
            switch (rng() % 4) {
            case 0: ScrollViewRight(n); break;
            case 1: ScrollViewLeft(n); break;
            case 2: ScrollViewDown(n); break;
            default: ScrollViewUp(n); break;
            }
            return "scroll many";
        }
        case 5:
            Tool(1, symbols_);
            CurrentTerrainSymbol = int(rng() % 5);
            PressAt(h);
            return "paint a symbol";
        case 6: {
            // A line from the location to its right-hand neighbour, then a side of a third one.
            Tool(7, lines_);
            const int next = h % kCols + 1 < kCols ? h + 1 : h - 1;
            LineTypeChosen = 1;
            CurrentLineType = road_;
            PressAt(h);
            PressAt(next);
            Tool(8, sides_);
            CurrentLineType = dashed_;
            static const std::uint8_t squares[] = {64, 128}, columns[] = {1, 2, 4}, rows[] = {8, 16, 32};
            HoverSideHex = InView(rng);
            HoverSideBit = gridKind == 3 ? squares[rng() % 2] : gridKind == 1 ? columns[rng() % 3] : rows[rng() % 3];
            HexSideToolPress(form_.get());
            return "draw a line and a side";
        }
        case 7: {
            // The text tool's press opens the location's text; typing changes it.
            Tool(4, text_);
            SetTextPanelLocation(h);
            SetupTextPanel();
            DsnPnl_Text->LocText->setText(Text(int(rng() % 1000)).Text);
            DsnPnl_Text->LocTextChange();
            return "place a text";
        }
        case 8: {
            // A press, then a drag over the next locations of the row paints them all.
            Tool(10, elevation_);
            CurrentElevation = int(rng() % 200000) - 100000;
            std::vector<std::pair<int, int>> points;
            for (int i = 0; i < 3 && h + i < MapData.MapHexCount; ++i) {
                int x, y;
                if (WindowPoint(h + i, x, y)) points.emplace_back(x, y);
            }
            if (!points.empty()) Drag(points);
            return "paint an elevation";
        }
        case 9: {
            // A stack picked up and dropped on another location; with none in the window, one is
            // first put there (as a set-up command does, with a whole redraw).
            Tool(0, CurrentLayer);
            int o = objects_[rng() % objects_.size()], x0, y0, x1, y1;
            for (const int k : objects_)
                if (WindowPoint(GameObjects[std::size_t(k)].location, x0, y0)) o = k;
            if (!WindowPoint(GameObjects[std::size_t(o)].location, x0, y0)) {
                TakeObjectOffHex(o, false);
                PlaceObjectAtHex(o, InView(rng), true);
                RefreshMap(form_.get());
            }
            const int from = GameObjects[std::size_t(o)].location;
            if (WindowPoint(from, x0, y0) && WindowPoint(h, x1, y1)) Drag({{x0, y0}, {x1, y1}}, true);
            return "move a stack";
        }
        case 10: {
            // A sketch object selected and moved by its middle handle; one out of sight is first
            // put into the window (its panel's position fields do that with a whole redraw).
            const int i = 1 + int(rng() % 6);
            vectortype_struct& o = MapLayers[sketch_].LayerObjects[std::size_t(i)];
            Tool(200 + o.VecKind, sketch_);
            MapVec.SelectedSketchLayer = sketch_;
            MapVec.SelectedSketchObject = i;
            int ox, oy;
            GetViewOriginPx(ox, oy);
            const int px = 30 + int(rng() % 150) + ox, py = 30 + int(rng() % 100) + oy;
            if (o.VecLeft[1] - ox < 0 || o.VecTop[1] - oy < 0 || o.VecRight[1] - ox >= MapWinWidth ||
                o.VecBottom[1] - oy >= MapWinHeight) {
                o.VecRight[1] += px - o.VecLeft[1];
                o.VecBottom[1] += py - o.VecTop[1];
                o.VecLeft[1] = px;
                o.VecTop[1] = py;
            }
            RefreshMap(form_.get());   // the selection is shown as the object list shows it
            const int x = (o.VecLeft[1] + o.VecRight[1]) / 2 - ox, y = (o.VecTop[1] + o.VecBottom[1]) / 2 - oy;
            const int cx = o.VecKind == SketchText ? o.VecLeft[1] - ox + 2 : x;
            const int cy = o.VecKind == SketchText ? o.VecTop[1] - oy + 2 : y;
            const int dx = int(rng() % 41) - 20, dy = int(rng() % 41) - 20;
            Drag({{cx, cy}, {cx + dx, cy + dy}});
            return "move a sketch object";
        }
        case 11:
            UnDoItClick(form_.get());
            return "undo";
        default:
            MapLayers[text_ + int(rng() % 2)].LayerVisible ^= 1;
            RefreshMap(form_.get());
            return "toggle a layer";
        }
    }

    // The number of steps after which the buffers differed from a whole pass.
    int RunSequence(unsigned seed, int steps)
    {
        std::mt19937 rng(seed);
        EXPECT_TRUE(RedrawMap());
        int failed = 0;
        for (int i = 0; i < steps; ++i) {
            const char* what = Step(rng);
            if (!QelTest::SameAsWholePass()) {
                ++failed;
                failedSteps_.insert(what);
                if (expectSame_ && failed <= 3)
                    ADD_FAILURE() << "step " << i << " (" << what << ") view " << ViewTopLeftHex;
            }
        }
        return failed;
    }

    static constexpr int kCols = 40, kRows = 30;
    int road_ = -1, dashed_ = -1;
    int symbols_ = -1, image_ = -1, lines_ = -1, sides_ = -1, elevation_ = -1, text_ = -1, grid_ = -1, sketch_ = -1;
    std::vector<int> objects_;
    bool expectSame_ = true;
    std::set<std::string> failedSteps_;
};

TEST_P(IncrementalRedraw, EveryStepEqualsAWholePass) { EXPECT_EQ(RunSequence(45, 200), 0); }

// A reach counted too short leaves pixels of the old view standing: the comparison must see it.
TEST_P(IncrementalRedraw, AWrongReachIsCaught)
{
    SetWrongReachForTests(true);
    expectSame_ = false;
    EXPECT_GT(RunSequence(45, 200), 0);
    // Every kind of scroll and edit draws a part of the view only. With cells of a few pixels
    // a symbol, a line or a stack may not reach past its cell, and a wrong reach cannot show
    // there; a scroll's strips still need theirs.
    const bool smallCells = GetParam().percent < 100;
    for (const char* what : {"scroll right", "scroll left", "scroll up", "scroll down", "paint a symbol",
                             "draw a line and a side", "place a text", "paint an elevation", "move a stack",
                             "move a sketch object"})
        if (!smallCells || std::string(what).rfind("scroll", 0) == 0) {
            EXPECT_TRUE(failedSteps_.count(what)) << what;
        }
}

// A layer none of whose texts is large enough to be drawn at the zoom writes nothing; one text
// grown to the smallest drawn size with the text panel's size button shows at once, and the
// layer's texts put back as they were hide it again.
TEST_P(IncrementalRedraw, ATextGrownToTheSmallestDrawnSizeShowsWhereNoneWasDrawn)
{
    layer_struct& text = MapLayers[text_];
    const TextLists before = text.HexTextLists;
    const int h = ViewTopLeftHex + 2 * kCols + 2;
    text.HexTextLists[std::size_t(h)] = {Text(h)};
    for (int k = 0; k < MapData.MapHexCount; ++k)
        for (text_struct& t : text.HexTextLists[std::size_t(k)]) t.FontSizes.assign(t.FontSizes.size(), 5);
    const TextLists small = text.HexTextLists;
    ASSERT_TRUE(RedrawMap());
    const QImage hidden = MapBuffer->Image().copy();
    Tool(4, text_);
    SetTextPanelLocation(h);
    SetupTextPanel();
    DsnPnl_Text->ZoomColumn = BaseZoomLevel;
    DsnPnl_Text->ZmSzeUDClick(true);
    ASSERT_EQ(text.HexTextLists[std::size_t(h)].back().FontSizes[std::size_t(ZoomLevel)], 6);
    EXPECT_TRUE(QelTest::SameAsWholePass());
    EXPECT_NE(MapBuffer->Image(), hidden) << "the grown text is drawn";
    text.HexTextLists = small;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(MapBuffer->Image(), hidden) << "the texts put back are hidden again";
    text.HexTextLists = before;
}

// Texts that hang far past one side of their cells (left, right, above, below: a side each
// round) and elevation values wider than their cells, on the locations that scroll into the
// view and out of it: each step equals a whole pass.
TEST_P(IncrementalRedraw, TextsHangingPastOneSideScrollInAndOut)
{
    layer_struct& text = MapLayers[text_];
    layer_struct& heights = MapLayers[elevation_];
    for (int h = 0; h < MapData.MapHexCount; ++h) heights.HexElevations[h] = h % 2 ? -1000000 - h : 7;
    for (const int anchor : {6, 7, 1, 0}) {
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            text.HexTextLists[h].clear();
            if (h % 4 != 0) continue;
            text_struct t = Text(h);
            t.Text = QStringLiteral("Label %1").arg(h);
            t.FontSizes = {9, 9};
            t.TextAnchors = {anchor, anchor};
            text.HexTextLists[h] = {t};
        }
        ViewTopLeftHex = 2 * kCols + 2;
        ASSERT_TRUE(RedrawMap());
        const std::pair<bool (*)(int), const char*> steps[] = {
            {ScrollViewRight, "right"}, {ScrollViewRight, "right"}, {ScrollViewDown, "down"},
            {ScrollViewDown, "down"},   {ScrollViewLeft, "left"},   {ScrollViewLeft, "left"},
            {ScrollViewUp, "up"},       {ScrollViewUp, "up"},       {ScrollViewRight, "right"}};
        for (const auto& [scroll, name] : steps) {
            EXPECT_TRUE(scroll(1)) << name;
            EXPECT_TRUE(QelTest::SameAsWholePass()) << "anchor " << anchor << ", scrolled " << name;
        }
    }
}

// The fill tools change an area of like locations and, while the symbol fill is the tool, the
// numbers of the areas shown on every location: each fill leaves the view as a whole pass would.
TEST_P(IncrementalRedraw, FillsOfAreasEqualAWholePass)
{
    std::mt19937 rng(7);
    RedrawMap();
    for (int i = 0; i < 12; ++i) {
        const bool symbols = i % 2 == 0;
        Tool(symbols ? 3 : 11, symbols ? symbols_ : elevation_);
        CurrentTerrainSymbol = int(rng() % 5);
        CurrentElevation = int(rng() % 5000);
        PressAt(InView(rng));
        EXPECT_TRUE(QelTest::SameAsWholePass()) << (symbols ? "symbol fill " : "elevation fill ") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(GridAndZoom, IncrementalRedraw, EveryGridAndZoom(), GridZoomName);

}  // namespace
