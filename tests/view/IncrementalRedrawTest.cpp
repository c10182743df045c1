// Scrolls and edits redraw only part of the view: after every step of a long random sequence the
// view buffer and both hit pictures must equal a whole pass of the same view, pixel for pixel.
#include "RenderFixture.h"
#include "StackFixture.h"

#include "game/Game_objects.h"
#include "game/Game_records.h"
#include "mapedit/Sketch_records.h"
#include "state/Window_notify.h"
#include "view/Renderer.h"
#include "view/Unit_stacks.h"

#include <QImage>

#include <random>
#include <set>
#include <string>

namespace {

using namespace rfx;

struct Case {
    const char* name;
    int gridKind;
    bool scaled;   // a scaled zoom slot instead of a level
};

class IncrementalRedraw : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ResetAll();
        ResetUnitStacksGlobals();
        const Case& k = GetParam();
        MakeTerrainSet(k.gridKind, k.gridKind == 3 ? 0 : 1, {24}, 5);
        MakeMap(kCols, kRows);
        road_ = AddLineDef(0x3060C0, 1, {5});
        dashed_ = AddLineDef(0x20A020, 4, {3});
        symbols_ = AddLayer(LayerSymbols);
        for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[symbols_].HexSymbolLists[h] = {h % 5};
        image_ = AddLayer(LayerImage);
        {
            map_image_struct im;
            QImage pic(90, 70, QImage::Format_RGB32);
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < pic.width(); ++x) pic.setPixel(x, y, qRgb(x * 2, y * 3, (x ^ y) & 0xFF));
            for (int i = 0; i < 2; ++i) {
                auto* b = new TBitmap(90, 70, pf24bit);
                b->Image() = pic.convertToFormat(b->Image().format());
                im.ImageBitmaps.push_back(b);
            }
            im.ImagePositions = {QPoint(130, 95), QPoint(130, 95)};
            MapLayers[image_].LayerImages.push_back(im);
        }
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

        if (k.scaled) AddScaledZoomLevel(150, -1);
        MakeView(260, 190);
        ViewTopLeftHex = 2 * kCols + 2;
    }
    void TearDown() override
    {
        ResetAll();
        ResetUnitStacksGlobals();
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

    // One step of the sequence through the renderer's calls; its name.
    const char* Step(std::mt19937& rng)
    {
        const int kind = int(rng() % 13);
        const int h = InView(rng);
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
            Keep({h});
            MapLayers[symbols_].HexSymbolLists[h] = {int(rng() % 5)};
            RedrawLocations({h});
            return "paint a symbol";
        case 6: {
            const int next = std::min(h + 1, MapData.MapHexCount - 1);
            Keep({h, next});
            MapLayers[lines_].HexLineLists[h] = {{std::uint8_t(road_), std::uint8_t(rng() & 0xFF), 0x08}};
            MapLayers[sides_].HexSideLists[next] = {{std::uint8_t(dashed_), std::uint8_t(rng() & 0xFF)}};
            RedrawLocations({h, next});
            return "draw a line and a side";
        }
        case 7:
            Keep({h});
            if (rng() % 3 == 0) MapLayers[text_].HexTextLists[h].clear();
            else MapLayers[text_].HexTextLists[h] = {Text(int(rng() % 1000))};
            RedrawLocations({h});
            return "place a text";
        case 8:
            Keep({h});
            MapLayers[elevation_].HexElevations[h] = int(rng() % 200000) - 100000;
            RedrawLocations({h});
            return "paint an elevation";
        case 9: {
            const int o = objects_[rng() % objects_.size()];
            const int from = GameObjects[std::size_t(o)].location;
            TakeObjectOffHex(o, false);
            PlaceObjectAtHex(o, h, true);
            RedrawLocations({from, h});
            return "move a stack";
        }
        case 10: {
            vectortype_struct& o = MapLayers[sketch_].LayerObjects[1 + rng() % 6];
            int l, t, r, b;
            GetSketchObjectRect(sketch_, int(&o - MapLayers[sketch_].LayerObjects.data()), l, t, r, b);
            const int dx = int(rng() % 41) - 20, dy = int(rng() % 41) - 20;
            for (auto* v : {&o.VecLeft, &o.VecRight}) (*v)[1] += dx;
            for (auto* v : {&o.VecTop, &o.VecBottom}) (*v)[1] += dy;
            keptLocations_.clear();
            const int m = 40;   // pen, text and handles
            RedrawRegion(Rect(std::min(l, l + dx) - m + BufferOffsetX, std::min(t, t + dy) - m + BufferOffsetY,
                              std::max(r, r + dx) + m + BufferOffsetX, std::max(b, b + dy) + m + BufferOffsetY));
            return "move a sketch object";
        }
        case 11:
            if (!keptLocations_.empty()) {
                MapLayers = keptLayers_;
                RedrawLocations(keptLocations_);
                keptLocations_.clear();
            }
            return "undo";
        default:
            keptLocations_.clear();
            MapLayers[text_ + int(rng() % 2)].LayerVisible ^= 1;
            RedrawMap();
            return "toggle a layer";
        }
    }
    // The layers before an edit of the locations: undone by putting them back (while no other
    // change came between).
    void Keep(const std::vector<int>& locations)
    {
        keptLayers_ = MapLayers;
        keptLocations_ = locations;
    }

    // The number of steps after which the buffers differed from a whole pass.
    int RunSequence(unsigned seed, int steps)
    {
        std::mt19937 rng(seed);
        EXPECT_TRUE(RedrawMap());
        TBitmap map(ViewWidthPx, ViewHeightPx, pf24bit), hits(ViewWidthPx, ViewHeightPx, pf24bit),
            sketch(ViewWidthPx, ViewHeightPx, pf24bit);
        int failed = 0;
        for (int i = 0; i < steps; ++i) {
            const char* what = Step(rng);
            FreshPassForTests(&map, &hits, &sketch);
            const bool same = MapBuffer->Image() == map.Image() && StackHitPicture()->Image() == hits.Image() &&
                              SketchHitPicture()->Image() == sketch.Image();
            if (!same) {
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
    std::vector<layer_struct> keptLayers_;
    std::vector<int> keptLocations_;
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
    // Both the scrolls and the edits draw parts of the view.
    EXPECT_TRUE(failedSteps_.count("scroll right") || failedSteps_.count("scroll left") ||
                failedSteps_.count("scroll up") || failedSteps_.count("scroll down"));
    EXPECT_TRUE(failedSteps_.count("paint a symbol") || failedSteps_.count("place a text") ||
                failedSteps_.count("draw a line and a side") || failedSteps_.count("move a stack"));
}

INSTANTIATE_TEST_SUITE_P(GridAndZoom, IncrementalRedraw,
                         ::testing::Values(Case{"SquaresLevel", 3, false}, Case{"SquaresScaled", 3, true},
                                           Case{"HexColumnsLevel", 1, false}, Case{"HexColumnsScaled", 1, true},
                                           Case{"HexRowsLevel", 2, false}, Case{"HexRowsScaled", 2, true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
