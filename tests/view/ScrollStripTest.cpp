// A scroll whose strips every layer can draw clipped to them draws them straight into the view
// buffer: nothing outside the strips may be written, and every scroll leaves the buffer as a
// whole pass of the new view would.
#include "RenderFixture.h"
#include "WholePass.h"

#include "core/Sketch_records.h"
#include "state/Window_notify.h"
#include "render/Draw_raster.h"

#include <QImage>

#include <random>
#include <string>

using namespace rfx;

namespace {

constexpr TColor kMarker = 0x13579B;

using Case = GridZoomCase;

class ScrollStrips : public RenderTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        const Case& k = GetParam();
        MakeTerrainSet(k.gridKind, k.gridKind == 3 ? 0 : 1, {24}, 5);
        MakeMap(kCols, kRows);
        const int thin = AddLineDef(0x3060C0, 1, {1});
        const int wide = AddLineDef(0x10D0F0, 1, {5});
        const int dashed = AddLineDef(0x20A020, 4, {3});
        const int symbols = AddLayer(LayerSymbols);
        for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[symbols].HexSymbolLists[h] = {h % 5};
        AddPictureLayer();
        const int lines = AddLayer(LayerHexLines);
        const int sides = AddLayer(LayerHexSides);
        for (int h = 3; h < MapData.MapHexCount; h += 7) {
            const std::uint8_t type = std::uint8_t(h % 3 == 0 ? thin : h % 3 == 1 ? wide : dashed);
            MapLayers[lines].HexLineLists[h] = {{type, 0x11, 0x80}};
            MapLayers[sides].HexSideLists[h] = {{std::uint8_t(dashed), 0x05}};
        }
        const int heights = AddLayer(LayerElevation);
        for (int h = 0; h < MapData.MapHexCount; h += 3) MapLayers[heights].HexElevations[h] = h % 2 ? -1000000 - h : h;
        const int text = AddLayer(LayerText);
        for (int h = 5; h < MapData.MapHexCount; h += 13) {
            text_struct t;
            t.FontName = QStringLiteral("DejaVu Sans");
            t.Text = QStringLiteral("Label %1").arg(h);
            t.FontSizes = {8 + h % 5, 8 + h % 5};
            t.TextAnchors = {h % 9, h % 9};
            t.TextColour = 0xF0F0F0;
            MapLayers[text].HexTextLists[h] = {t};
        }
        MapLayers[AddLayer(LayerGrid)].GridSymbol = 4;
        // Sketch objects far from every view of the test: they are drawn with the canvas, which
        // does not clip itself, so the strips could not be drawn straight in near them.
        const int sketch = AddLayer(LayerObjects);
        MapLayers[sketch].LayerObjects = {MakeSketchHeaderObject(0)};
        for (int i = 0; i < 3; ++i) {
            vectortype_struct o;
            o.VecKind = i;
            o.VecLeft = {0, 20000 + i * 70};
            o.VecTop = {0, 20000};
            o.VecRight = {0, 20060 + i * 70};
            o.VecBottom = {0, 20040};
            o.PenWidths = {0, 2};
            MapLayers[sketch].LayerObjects.push_back(o);
        }
        if (k.scaled) AddScaledZoomLevel(k.percent, -1);
        // Cells of a few pixels: a larger window, so that the strips are a part of it.
        if (k.percent < 100) MakeView(400, 300);
        else MakeView(260, 190);
        ViewTopLeftHex = 4 * kCols + 4;
    }

    static bool Scroll(int direction, int n)
    {
        switch (direction) {
        case 0: return ScrollViewRight(n);
        case 1: return ScrollViewLeft(n);
        case 2: return ScrollViewDown(n);
        default: return ScrollViewUp(n);
        }
    }

    // Scrolls at random by 1, 2 or many steps; the steps after which the buffers differed from
    // a whole pass. `inPlace` counts the scrolls that drew their strips straight in.
    int RunScrolls(unsigned seed, int steps, int& inPlace)
    {
        std::mt19937 rng(seed);
        EXPECT_TRUE(RedrawMap());
        int failed = 0;
        inPlace = 0;
        for (int i = 0; i < steps; ++i) {
            const int n = rng() % 4 == 0 ? 3 + int(rng() % 4) : 1 + int(rng() % 2);
            Scroll(int(rng() % 4), n);
            if (!LastScrollStripsForTests().empty()) ++inPlace;
            if (!QelTest::SameAsWholePass()) ++failed;
        }
        return failed;
    }

    // The last scroll drew its strips straight in; outside them the buffer holds the marker put
    // there first, inside them the pixels of a whole pass.
    static void ExpectOnlyItsStripsWritten(const std::string& what)
    {
        const std::vector<TRect> strips = LastScrollStripsForTests();
        ASSERT_FALSE(strips.empty()) << what << ": not drawn straight in";
        TBitmap fresh(ViewWidthPx, ViewHeightPx, pf24bit), hits(ViewWidthPx, ViewHeightPx, pf24bit),
            sketch(ViewWidthPx, ViewHeightPx, pf24bit);
        FreshPassForTests(&fresh, &hits, &sketch);
        int outside = 0, inside = 0;
        for (int y = 0; y < ViewHeightPx; ++y)
            for (int x = 0; x < ViewWidthPx; ++x) {
                bool in = false;
                for (const TRect& r : strips) in = in || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
                const TColor px = Px(MapBuffer, x, y);
                if (in) inside += px != Px(&fresh, x, y);
                else outside += px != kMarker;
            }
        EXPECT_EQ(outside, 0) << what << ": pixels written outside the strips";
        EXPECT_EQ(inside, 0) << what << ": pixels unlike a whole pass";
    }

    static constexpr int kCols = 120, kRows = 90;
};

// Outside the strips the buffer keeps a marker colour put there before the strips were drawn;
// inside them it equals a whole pass, in every direction and by one or several steps.
TEST_P(ScrollStrips, NothingOutsideTheStripsIsWritten)
{
    const std::pair<int, const char*> directions[] = {{0, "right"}, {2, "down"}, {1, "left"}, {3, "up"}};
    for (const int n : {1, 3}) {
        for (const auto& [direction, name] : directions) {
            MarkOutsideScrollStripsForTests(-1);
            ASSERT_TRUE(RedrawMap());
            MarkOutsideScrollStripsForTests(std::int64_t(kMarker));
            ASSERT_TRUE(Scroll(direction, n)) << name;
            ExpectOnlyItsStripsWritten(std::string(name) + " by " + std::to_string(n));
        }
    }
    MarkOutsideScrollStripsForTests(-1);
}

TEST_P(ScrollStrips, EveryScrollEqualsAWholePass)
{
    int inPlace = 0;
    EXPECT_EQ(RunScrolls(45, 120, inPlace), 0);
    EXPECT_GT(inPlace, 60);
}

// A reach counted too short leaves pixels of the old view standing: the comparison sees it.
TEST_P(ScrollStrips, AWrongReachIsCaught)
{
    SetWrongReachForTests(true);
    int inPlace = 0;
    EXPECT_GT(RunScrolls(45, 120, inPlace), 0);
}

// The band on the far side of a step covers the drawing of the locations that left there: a
// large text hanging past the leaving row (or column) into the view is wiped, and once no such
// text leaves the band is narrower again.
TEST_P(ScrollStrips, TheFarBandCoversWhatLeft)
{
    int text = -1;
    for (std::size_t i = 0; i < MapLayers.size(); ++i)
        if (MapLayers[i].LayerType == LayerText) text = int(i);
    ASSERT_GE(text, 0);
    const int top = ViewTopLeftHex;
    struct Step {
        int direction, anchor;   // lower centre: hangs below; lower right: reaches right
        bool down;
        const char* name;
    };
    for (const Step& s : {Step{2, 0, true, "down"}, Step{0, 2, false, "right"}}) {
        // Every location of the two rows (columns) before the view's first one gets the text.
        TextLists saved = MapLayers[text].HexTextLists;
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            const int along = s.down ? h / kCols : h % kCols;
            if (along != 2 && along != 3) continue;
            text_struct t;
            t.FontName = QStringLiteral("DejaVu Sans");
            t.Text = s.down ? QStringLiteral("Hg") : QStringLiteral("Wide");
            t.FontSizes = {28, 28};
            t.TextAnchors = {s.anchor, s.anchor};
            t.TextColour = 0xF0F040;
            MapLayers[text].HexTextLists[h] = {t};
        }
        ViewTopLeftHex = top;
        ASSERT_TRUE(RedrawMap());
        std::vector<int> bands;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Scroll(s.direction, 1)) << s.name;
            EXPECT_TRUE(QelTest::SameAsWholePass()) << s.name << " step " << i;
            const std::vector<TRect> strips = LastScrollStripsForTests();
            ASSERT_EQ(strips.size(), 2u) << s.name;
            const TRect& band = strips[1];
            bands.push_back(s.down ? band.Bottom - band.Top : band.Right - band.Left);
        }
        EXPECT_GT(bands[0], bands[2]) << s.name;
        MapLayers[text].HexTextLists = saved;
    }
}

// A sketch object near a strip (drawn with the canvas) or a highlight sends the scroll through
// the region buffer, which leaves the same pixels.
TEST_P(ScrollStrips, ObjectsThatDoNotClipThemselvesTakeTheRegionBuffer)
{
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(ScrollViewRight(1));
    EXPECT_FALSE(LastScrollStripsForTests().empty());
    MapData.HighlightHexes = {ViewTopLeftHex + 2 * kCols + 3};
    MapData.HighlightColours = {0x00FFFF};
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(ScrollViewRight(1));
    EXPECT_TRUE(LastScrollStripsForTests().empty());
    EXPECT_TRUE(QelTest::SameAsWholePass());
    MapData.HighlightHexes.clear();
    MapData.HighlightColours.clear();
    // The outline of a rectangle round the whole view meets every strip.
    layer_struct& sketch = MapLayers[LayerDrawOrder.back()];
    int ox, oy;
    GetViewOriginPx(ox, oy);
    vectortype_struct& frame = sketch.LayerObjects[2];
    ASSERT_EQ(frame.VecKind, int(SketchRectangle));
    frame.BrushStyle = 1;   // clear
    frame.VecLeft[1] = ox - 100;
    frame.VecTop[1] = oy - 100;
    frame.VecRight[1] = ox + ViewWidthPx + 100;
    frame.VecBottom[1] = oy + ViewHeightPx + 100;
    ASSERT_TRUE(RedrawMap());
    for (const int direction : {0, 2, 1, 3}) {
        EXPECT_TRUE(Scroll(direction, 1));
        EXPECT_TRUE(LastScrollStripsForTests().empty()) << direction;
        EXPECT_TRUE(QelTest::SameAsWholePass()) << direction;
    }
}

// Shapes, lines, symbol cells of a mask unlike their sheet and a text too large to be kept as a
// stamp, drawn in a pass clipped to a rectangle: inside it the pixels of an unclipped drawing,
// outside it nothing written.
TEST_F(RenderTest, AClippedPassWritesOnlyInsideItsRectangle)
{
    auto* sheet = new TBitmap(60, 30, pf24bit);
    auto* mask = new TBitmap(40, 30, pf8bit);   // narrower than the sheet: copied with the canvas
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) sheet->Canvas()->SetPixel(x, y, TColor((x * 4) | (y * 8) << 8));
        for (int x = 0; x < 40; ++x) mask->ScanLine(y)[x] = (x + y) % 3 == 0 ? 255 : 0;
    }
    TFont big;
    big.Name = QStringLiteral("DejaVu Sans");
    big.Size = -40;
    big.Color = 0x20F0F0;
    const QString text = QStringLiteral("A label too wide to be kept as a stamp").repeated(5);
    const TRect clip = Rect(70, 35, 190, 120);
    auto draw = [&](TBitmap* b) {
        const draw_raster::LineSeg segs[] = {{5, 5, 290, 190}, {0, 80, 300, 80}, {150, 0, 150, 200}, {-40, 150, 400, 20}};
        b->Canvas()->Pen.Color = 0x3060C0;
        for (const int w : {1, 5}) {
            b->Canvas()->Pen.Width = w;
            draw_raster::CanvasLines(b, segs, 4);
        }
        EXPECT_TRUE(draw_raster::ThinLines(b, 0xC0C000, psDot, segs, 4));
        for (const auto& [x, y] : {std::pair{50, 20}, {100, 60}, {175, 110}, {10, 100}})
            draw_raster::MaskedSymbolBlit(b, x, y, 30, 30, sheet, mask, 0, 0);
        StampText(b, -30, 50, text, big);
    };
    TBitmap whole(300, 200, pf24bit), clipped(300, 200, pf24bit);
    ClearBuffer(&whole, kMarker);
    ClearBuffer(&clipped, kMarker);
    draw_raster::BeginPass(&whole);
    draw(&whole);
    draw_raster::EndPass();
    ASSERT_TRUE(draw_raster::BeginClippedPass(&clipped, clip));
    EXPECT_EQ(draw_raster::WritableRect(&clipped).Left, clip.Left);
    draw(&clipped);
    draw_raster::EndPass();
    int outside = 0, inside = 0, drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            const TColor px = Px(&clipped, x, y);
            if (!in) outside += px != kMarker;
            else inside += px != Px(&whole, x, y), drawn += px != kMarker;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 0);
    EXPECT_GT(drawn, 2000);
    delete sheet;
    delete mask;
}

INSTANTIATE_TEST_SUITE_P(GridAndZoom, ScrollStrips, EveryGridAndZoom(), GridZoomName);

}  // namespace
