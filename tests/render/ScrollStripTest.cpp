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

    // The text layer left alone to draw texts: its texts gone and the grid, drawn over them,
    // hidden, so that a text's ink is what it writes; -1 without a text and a grid layer.
    static int TextLayerAlone()
    {
        int text = -1, grid = -1;
        for (std::size_t i = 0; i < MapLayers.size(); ++i) {
            if (MapLayers[i].LayerType == LayerText) text = int(i);
            if (MapLayers[i].LayerType == LayerGrid) grid = int(i);
        }
        if (text < 0 || grid < 0) return -1;
        MapLayers[std::size_t(grid)].LayerVisible = 0;
        for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(text)].HexTextLists[h].clear();
        return text;
    }

    // A large text hanging from its location by the anchor, at every zoom slot.
    static text_struct HangingText(const char* text, int size, int anchor, std::size_t zoomSlots)
    {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = QString::fromLatin1(text);
        t.FontSizes.assign(zoomSlots, size);
        t.TextAnchors.assign(zoomSlots, anchor);
        t.TextColour = 0xF0F040;
        return t;
    }

    // The ink of the texts of location h in the view: what a whole pass draws with them and not
    // without them. They are taken from the location.
    static QRect InkOfTexts(int textLayer, int h)
    {
        TBitmap with(ViewWidthPx, ViewHeightPx, pf24bit), without(ViewWidthPx, ViewHeightPx, pf24bit),
            hits(ViewWidthPx, ViewHeightPx, pf24bit), sketch(ViewWidthPx, ViewHeightPx, pf24bit);
        FreshPassForTests(&with, &hits, &sketch);
        MapLayers[std::size_t(textLayer)].HexTextLists[h].clear();
        FreshPassForTests(&without, &hits, &sketch);
        QRect ink;
        for (int y = 0; y < ViewHeightPx; ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(with.Image().constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(without.Image().constScanLine(y));
            for (int x = 0; x < ViewWidthPx; ++x)
                if (a[x] != b[x]) ink = ink.united(QRect(x, y, 1, 1));
        }
        return ink;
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

// The paths of a processor without sixteen-pixel masks draw what the others draw: a whole pass
// the same pixels, and every scroll a whole pass's.
TEST_P(ScrollStrips, WithoutSixteenPixelMasksTheSamePixels)
{
    ASSERT_TRUE(RedrawMap());
    const QImage wide = MapBuffer->Image().copy();
    draw_raster::ActWithoutSixteenPixelMasks(true);
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    const bool same = MapBuffer->Image() == wide;
    int inPlace = 0;
    const int failed = RunScrolls(46, 40, inPlace);
    draw_raster::ActWithoutSixteenPixelMasks(false);
    EXPECT_TRUE(same);
    EXPECT_EQ(failed, 0);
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

// The farthest-reaching text of the view hangs from a location that stays in view into one of
// a scroll's strips, its outermost ink on the strip's edge column (or row): the strip is drawn
// with it. A reach counted one pixel short would leave that column without the text, so the
// text's ink is put exactly there: the text's location is moved by whole locations till its ink
// lies outside the strip, then the strip is widened pixel by pixel (its bands grow with the
// widest line drawn, here one in every location) till its edge lies on the ink.
TEST_P(ScrollStrips, ATextWhoseInkEndsOnAStripsEdgeIsDrawnThere)
{
    struct Side {
        const char* name;
        int direction;    // the scroll: 0 right, 2 down
        int anchor;       // Center Left, Center Right, Upper Center, Lower Center: hangs that way
        bool startBand;   // the strip at the buffer's left (top) edge, else the one at its right (bottom)
        const char* text;
    };
    const Side sides[] = {
        {"leftmost ink in the last column of the band on the left", 0, 6, true, "Wide"},
        {"rightmost ink in the first column of the strip on the right", 0, 7, false, "Wide"},
        {"topmost ink in the last row of the band at the top", 2, 1, true, "Hg"},
        {"lowest ink in the first row of the strip at the bottom", 2, 0, false, "Hg"},
    };
    const int text = TextLayerAlone();
    ASSERT_GE(text, 0);
    const std::size_t zoomSlots = std::size_t(ZoomLevel) + 1;
    const int tuned = AddLineDef(0xC0C0C0, 1, std::vector<int>(zoomSlots, 1));
    const int widening = AddLayer(LayerHexLines);
    for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(widening)].HexLineLists[h] = {{std::uint8_t(tuned), 0x01, 0}};
    LayerDrawOrder.pop_back();   // drawn first, under the text
    LayerDrawOrder.insert(LayerDrawOrder.begin(), widening);
    const int top = ViewTopLeftHex;
    const ViewGeometry g = CurrentViewGeometry();
    ASSERT_TRUE(g.ok);
    const int viewCols = MapWinWidth / g.sX, viewRows = MapWinHeight / g.sY;

    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        const bool across = s.direction == 0;
        // The locations along the scroll that stay in view, in the order tried: from deep in the
        // strip away from it.
        const int r0 = top / kCols, c0 = top % kCols;
        const int first = (across ? c0 : r0) + 2, last = (across ? c0 + viewCols : r0 + viewRows) - 1;
        const int middle = across ? r0 + viewRows / 2 : c0 + viewCols / 2;
        int along = s.startBand ? first : last;
        int width = 1;
        bool placed = false;
        for (int tries = 0; tries < 400 && !placed; ++tries) {
            ASSERT_TRUE(along >= first && along <= last) << "no location puts the text's ink on the strip";
            ASSERT_LE(width, 255) << "the strip does not widen with the lines";
            const int h = across ? middle * kCols + along : along * kCols + middle;
            MapLayers[std::size_t(text)].HexTextLists[h] = {HangingText(s.text, across ? 36 : 64, s.anchor, zoomSlots)};
            LineDefs[std::size_t(tuned)].LineWidths.assign(zoomSlots, width);
            ViewTopLeftHex = top;
            ASSERT_TRUE(RedrawMap());
            ASSERT_TRUE(Scroll(s.direction, 1));
            const std::vector<TRect> strips = LastScrollStripsForTests();
            const bool same = QelTest::SameAsWholePass();
            const QRect ink = InkOfTexts(text, h);
            if (ink.isEmpty()) {   // wholly past the buffer's edge: a location farther in
                along += s.startBand ? 1 : -1;
                continue;
            }
            ASSERT_EQ(strips.size(), 2u) << "not drawn straight in";
            const TRect* strip = nullptr;
            for (const TRect& r : strips)
                if (s.startBand ? (across ? r.Left : r.Top) == 0 : (across ? r.Right : r.Bottom) == (across ? ViewWidthPx : ViewHeightPx))
                    strip = &r;
            ASSERT_NE(strip, nullptr);
            // How far the strip's edge lies short of the ink (negative: the ink lies deeper in it).
            const int gap = s.startBand ? (across ? ink.left() - (strip->Right - 1) : ink.top() - (strip->Bottom - 1))
                                        : (across ? strip->Left - ink.right() : strip->Top - ink.bottom());
            if (gap < 0) {   // as many locations away from the strip as the ink lies in it
                const int step = across ? g.sX : g.sY;
                along += (s.startBand ? 1 : -1) * ((step - 1 - gap) / step);
                continue;
            }
            if (gap > 0) {
                width += gap;
                continue;
            }
            placed = true;
            EXPECT_TRUE(same) << "the strip lacks the text's outermost ink (width " << width << ")";
            // The text reaches past its cell farther than any line: its reach is the one the
            // strip is drawn by.
            int x, y;
            GetHexScreenPos(h, x, y, false);
            x += BufferOffsetX;
            y += BufferOffsetY;
            const int overhang = s.anchor == 6 ? x - ink.left() : s.anchor == 7 ? ink.right() - (x + g.cell - 1)
                                 : s.anchor == 1 ? y - ink.top() : ink.bottom() - (y + g.cell - 1);
            EXPECT_GT(overhang, width + 2) << "a line reaches as far as the text";
        }
        EXPECT_TRUE(placed);
        for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(text)].HexTextLists[h].clear();
    }
}

// The strip where the kept block and the new ground join reaches back from the kept block's end
// exactly as far as the drawing of the locations that join there: the farthest-reaching text
// of a joining location, hanging back over the kept block, has its outermost ink in the strip's
// first column (or row) on that side, and the scroll leaves the buffer as a whole pass does. A
// reach counted one pixel short leaves that column of the text out. Each scroll is tried with
// the text in the locations round the view's edge it scrolls onto (two rows or columns, as the
// odd ones are shifted on a hex grid): at least one of them is a joining location whose ink
// lies on the edge.
TEST_P(ScrollStrips, TheStripWhereLocationsJoinReachesBackAsFarAsTheirDrawing)
{
    struct Side {
        const char* name;
        int direction;   // the scroll, as Scroll takes it
        int anchor;      // Center Left, Center Right, Upper Center, Lower Center: hangs that way
        const char* text;
    };
    const Side sides[] = {
        {"leftmost ink in the first column of the strip joining on the right", 0, 6, "Wide"},
        {"rightmost ink in the last column of the strip joining on the left", 1, 7, "Wide"},
        {"topmost ink in the first row of the strip joining below", 2, 1, "Hg"},
        {"lowest ink in the last row of the strip joining above", 3, 0, "Hg"},
    };
    const int text = TextLayerAlone();
    ASSERT_GE(text, 0);
    const std::size_t zoomSlots = std::size_t(ZoomLevel) + 1;
    const int top = ViewTopLeftHex;
    const ViewGeometry g = CurrentViewGeometry();
    ASSERT_TRUE(g.ok);
    const int viewCols = MapWinWidth / g.sX, viewRows = MapWinHeight / g.sY;
    constexpr int kTried = 4;   // locations tried on each side of the view's edge, along the scroll

    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        const bool across = s.direction <= 1;
        const bool forward = s.direction == 0 || s.direction == 2;
        int onEdge = 0;
        for (int along = -kTried; along < kTried; ++along)
            for (int shift = 0; shift < 2; ++shift) {
                // The view's edge it scrolls onto, from the view's origin after the scroll.
                ViewTopLeftHex = top;
                Scroll(s.direction, 1);
                const int r0 = ViewTopLeftHex / kCols, c0 = ViewTopLeftHex % kCols;
                const int edge = across ? (forward ? c0 + viewCols : c0) : (forward ? r0 + viewRows : r0);
                const int middle = (across ? r0 + viewRows / 2 : c0 + viewCols / 2) + shift;
                const int row = across ? middle : edge + along, col = across ? edge + along : middle;
                if (row < 0 || row >= kRows || col < 0 || col >= kCols) continue;
                const int h = row * kCols + col;
                MapLayers[std::size_t(text)].HexTextLists[h] = {HangingText(s.text, across ? 36 : 64, s.anchor, zoomSlots)};
                ViewTopLeftHex = top;
                ASSERT_TRUE(RedrawMap());
                ASSERT_TRUE(Scroll(s.direction, 1));
                const std::vector<TRect> strips = LastScrollStripsForTests();
                EXPECT_TRUE(QelTest::SameAsWholePass()) << "text at " << h;
                const QRect ink = InkOfTexts(text, h);
                if (ink.isEmpty()) continue;
                ASSERT_FALSE(strips.empty()) << "not drawn straight in";
                // The join: the strip at the view's side the scroll goes to (the band on the other
                // side is left out where nothing that left reaches into the view).
                const TRect* join = nullptr;
                for (const TRect& r : strips)
                    if (across ? (forward ? r.Right == ViewWidthPx : r.Left == 0) : (forward ? r.Bottom == ViewHeightPx : r.Top == 0))
                        join = &r;
                ASSERT_NE(join, nullptr);
                const int inkEdge = across ? (forward ? ink.left() : ink.right()) : (forward ? ink.top() : ink.bottom());
                const int stripEdge = across ? (forward ? join->Left : join->Right - 1) : (forward ? join->Top : join->Bottom - 1);
                // The strip never ends short of the ink of a text that joined.
                if (inkEdge == stripEdge) ++onEdge;
            }
        EXPECT_GT(onEdge, 0) << "no joining text's ink on the strip's edge: the strip reaches back farther than the drawing";
    }
}

// A view whose origin moved (a centring, as opening a game or placing a tile does) drawn whole
// while every cache is warm from the view before (drawn twice there: the second pass drew what
// the first kept) equals a pass from nothing, by two columns or rows each way, both at once,
// farther, and onto the map's first column and row (no column or row drawn beyond them).
TEST_P(ScrollStrips, AMovedViewEqualsAPassFromNothing)
{
    const ViewGeometry g = CurrentViewGeometry();
    ASSERT_TRUE(g.ok);
    const int viewCols = MapWinWidth / g.sX, viewRows = MapWinHeight / g.sY;
    struct Origin {
        const char* name;
        int col, row;
    };
    const Origin origins[] = {{"two columns right", 6, 4}, {"two columns left", 4, 4},  {"two rows down", 4, 6},
                              {"two rows up", 4, 4},       {"two of each", 6, 6},       {"four columns left", 2, 6},
                              {"the first column", 0, 6},  {"off the first column", 2, 6}, {"the first row", 2, 0},
                              {"off the first row", 2, 2}};
    ASSERT_EQ(ViewTopLeftHex, 4 * kCols + 4);
    auto warm = [] {
        ASSERT_TRUE(RedrawMap());
        const std::int64_t symbols = SymbolCopiesKeptUsed();
        ASSERT_TRUE(RedrawMap());
        EXPECT_GT(SymbolCopiesKeptUsed(), symbols) << "the second pass found its symbols anew";
    };
    warm();
    for (const Origin& o : origins) {
        SCOPED_TRACE(o.name);
        CentreViewOnHex((o.row + viewRows / 2) * kCols + o.col + viewCols / 2);
        ASSERT_EQ(ViewTopLeftHex, o.row * kCols + o.col);
        ASSERT_TRUE(RedrawMap());
        ResetDrawLayersGlobals();   // the pass compared with keeps nothing from before
        EXPECT_TRUE(QelTest::SameAsWholePass());
        warm();
    }
}

// A view moved by whole locations writes what its symbols, elevation and text layers kept of the
// view before, shifted, for the locations the two share, and finds the rest: moved by two
// columns, two rows, one column and one row (the odd and even columns or rows trade places),
// back by two and by one of each, onto the map's first column and row and off them, onto
// columns whose texts were never drawn (their stamps made during the pass), and back onto the
// row and column drawn round a view (texts left out there, never written), each view drawn
// equals a pass of it from nothing, and so does the view drawn again from what the moved pass
// kept.
TEST_P(ScrollStrips, AViewMovedByWholeLocationsWritesWhatItSharesShifted)
{
    int heights = -1, text = -1;
    for (int s = 0; s < int(MapLayers.size()); ++s) {
        if (MapLayers[std::size_t(s)].LayerType == LayerElevation) heights = s;
        if (MapLayers[std::size_t(s)].LayerType == LayerText) text = s;
    }
    ASSERT_GE(heights, 0);
    ASSERT_GE(text, 0);
    // Values a map's heights take (their stamps are kept), four-digit ones among them: wider
    // than their cells, cut at the view's edges.
    for (int h = 0; h < MapData.MapHexCount; ++h)
        MapLayers[std::size_t(heights)].HexElevations[std::size_t(h)] = h % 11 == 0 ? 4000 + h % 90 : h % 37;
    const bool values = CurrentViewGeometry().cell >= 20 && draw_raster::FillRowBitsList(nullptr, 0, nullptr, nullptr, 0);
    const bool texts = TextLayerDrawsAtZoom(text);
    struct View {
        const char* name;
        int col, row;
        bool drawnBefore;
    };
    const View views[] = {{"two columns right", 6, 4, true},
                          {"two rows down", 6, 6, true},
                          {"one column right", 7, 6, true},
                          {"one row down", 7, 7, true},
                          {"two of each back", 5, 5, true},
                          {"one of each back", 4, 4, true},
                          {"the first column and row", 0, 0, true},
                          {"off them", 3, 2, true},
                          {"onto columns not drawn before", 9, 2, false},
                          {"far onto ground not drawn before", 50, 40, false},
                          {"back two of each, onto the row and column drawn round that view", 48, 38, false}};
    const ViewGeometry g = CurrentViewGeometry();
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(ViewTopLeftHex, 4 * kCols + 4);
    const int start = ViewTopLeftHex;
    // Each view drawn before, twice (its texts' and values' stamps made, then every value's
    // found while no stamp is made), then the first one drawn and kept.
    for (int round = 0; round < 2; ++round)
        for (const View& v : views) {
            if (!v.drawnBefore) continue;
            ViewTopLeftHex = v.row * kCols + v.col;
            ASSERT_TRUE(RedrawMap());
        }
    ViewTopLeftHex = start;
    ASSERT_TRUE(RedrawMap());
    ASSERT_TRUE(RedrawMap());
    std::vector<QImage> drawn;
    int col = 4, row = 4;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        // The view has locations of the one before it: its layers write what they kept of those.
        const bool shares = std::abs(v.col - col) < ViewWidthPx / g.sX && std::abs(v.row - row) < ViewHeightPx / g.sY;
        col = v.col;
        row = v.row;
        const std::int64_t symbols = SymbolCopiesMovedUsed(), elevations = ElevationPassesMoved(),
                           placements = TextLayerPassesMoved();
        ViewTopLeftHex = v.row * kCols + v.col;
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(SymbolCopiesMovedUsed() - symbols, shares ? 1 : 0);
        EXPECT_EQ(ElevationPassesMoved() - elevations, shares && values ? 1 : 0);
        EXPECT_EQ(TextLayerPassesMoved() - placements, shares && texts ? 1 : 0);
        drawn.push_back(MapBuffer->Image().copy());
        // The view drawn again from what the moved pass kept (the texts and values it brought
        // in from the row and column round the view before among them) is the same.
        ASSERT_TRUE(RedrawMap());
        EXPECT_TRUE(drawn.back() == MapBuffer->Image()) << "drawn again from the moved pass's kept pass";
        // The next view moves from this one's pass, kept once it made no stamp and found
        // every value while none was made.
        for (int i = 0; i < (v.drawnBefore ? 0 : 1); ++i) ASSERT_TRUE(RedrawMap());
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(views[i].name);
        ResetDrawLayersGlobals();   // the pass compared with keeps nothing from before
        ViewTopLeftHex = views[i].row * kCols + views[i].col;
        ASSERT_TRUE(RedrawMap());
        EXPECT_TRUE(drawn[i] == MapBuffer->Image());
    }
}

// Texts in the row and column drawn round a view that lie wholly outside it are measured there
// and never stamped; a view moved back by two of each brings them in, and draws them as a pass
// from nothing does.
TEST_P(ScrollStrips, TextsMeasuredRoundAViewAndNeverStampedAreDrawnWhenAMoveBringsThemIn)
{
    int text = -1;
    for (std::size_t i = 0; i < MapLayers.size(); ++i)
        if (MapLayers[i].LayerType == LayerText) text = int(i);
    ASSERT_GE(text, 0);
    TextLists& lists = MapLayers[std::size_t(text)].HexTextLists;
    for (int h = 0; h < MapData.MapHexCount; ++h) lists[h].clear();
    const ViewGeometry g = CurrentViewGeometry();
    ASSERT_TRUE(g.ok);
    const int viewCols = MapWinWidth / g.sX, viewRows = MapWinHeight / g.sY;
    const int top = ViewTopLeftHex, r0 = top / kCols, c0 = top % kCols;
    ASSERT_GE(r0, 2);
    ASSERT_GE(c0, 2);
    const std::size_t zoomSlots = std::size_t(ZoomLevel) + 1;
    auto label = [&](int h, int anchor) {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = QStringLiteral("Out %1").arg(h);
        t.FontSizes.assign(zoomSlots, 10);
        t.TextAnchors.assign(zoomSlots, anchor);
        t.TextColour = 0xF0F040;
        lists[h] = {t};
    };
    // Above the cells of the row over the view, and left of those of the column before it.
    constexpr int kUpperCentre = 1, kCentreLeft = 6;
    for (int c = c0 - 1; c <= c0 + viewCols; ++c) label((r0 - 1) * kCols + c, kUpperCentre);
    for (int r = r0; r <= r0 + viewRows; ++r) label(r * kCols + c0 - 1, kCentreLeft);
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    ASSERT_TRUE(RedrawMap());
    const std::int64_t moved = TextLayerPassesMoved();
    ViewTopLeftHex = top - 2 * kCols - 2;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(TextLayerPassesMoved() - moved, TextLayerDrawsAtZoom(text) ? 1 : 0);
    const QImage drawn = MapBuffer->Image().copy();
    ResetDrawLayersGlobals();   // the pass compared with keeps nothing from before
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(drawn == MapBuffer->Image());
    // The texts show in the view moved to.
    for (int h = 0; h < MapData.MapHexCount; ++h) lists[h].clear();
    ASSERT_TRUE(RedrawMap());
    EXPECT_FALSE(drawn == MapBuffer->Image()) << "no text of the row or column round the view came into it";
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
