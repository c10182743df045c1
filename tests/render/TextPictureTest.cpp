// A view whose texts need more stamps than their budget keeps: each text layer's whole pass is
// kept as a picture of what it wrote and written again on a redraw of the same view, over
// whatever the layers below it drew then. Every buffer equals the view drawn from nothing with
// every stamp kept.
#include "RenderFixture.h"

#include "render/Draw_layers.h"
#include "render/Draw_raster.h"

#include <QImage>

#include <functional>
#include <string>
#include <vector>

using namespace rfx;

namespace {

constexpr int kCols = 30, kRows = 24;
constexpr TColor kColours[] = {0x00C0FF, 0xF0F0F0, 0x2040E0, 0x10A010, 0xE020C0};

class TextPicture : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        MakeTerrainSet(1, 1, {20, 40}, 4);
        MakeMap(kCols, kRows);
        symbols_ = AddLayer(LayerSymbols);
        for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(symbols_)].HexSymbolLists[std::size_t(h)] = {h % 4};
        // Two text layers with a lines layer between them: each picture goes at its own place.
        texts_ = AddLayer(LayerText);
        const int line = AddLineDef(0x3060C0, 1, {5, 7});
        lines_ = AddLayer(LayerHexLines);
        for (int h = 0; h < MapData.MapHexCount; h += 2)
            MapLayers[std::size_t(lines_)].HexLineLists[std::size_t(h)] = {{std::uint8_t(line), 0x11, 0x80}};
        labels_ = AddLayer(LayerText);
        // Texts of several colours and sizes at every anchor, overlapping their neighbours and
        // cut at the view's edges; some with a pair the shaper writes as one glyph ("fi"), and a
        // second entry over the first in some locations.
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            std::vector<text_struct> list;
            list.reserve(2);
            list.push_back(Text(h % 3 == 0 ? QStringLiteral("fine %1").arg(h) : QStringLiteral("Ka%1").arg(h), 8 + h % 4,
                                h % 9, kColours[h % 5]));
            if (h % 7 == 0) list.push_back(Text(QStringLiteral("Wy"), 14, 8, kColours[(h + 2) % 5]));
            MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(h)] = list;
            MapLayers[std::size_t(labels_)].HexTextLists[std::size_t(h)] = {Text(QStringLiteral("L%1").arg(h), 9, 0, 0x000000)};
        }
        ZoomLevel = 0;
        MakeView(300, 200);
        ViewTopLeftHex = 2 * kCols + 2;
        // The budget: a fifth of what the view's stamps take (less than either layer's).
        SetTextEntryBudgetForTests(0);
        ResetDrawLayersGlobals();
        ASSERT_TRUE(RedrawMap());
        budget_ = TextStampsHeldBytes() / 5;
        ResetDrawLayersGlobals();
        SetTextEntryBudgetForTests(budget_);
    }
    void TearDown() override
    {
        SetTextEntryBudgetForTests(0);
        draw_raster::SetWideRowsForTests(true);
        RenderTest::TearDown();
    }

    // A few texts too large for a stamp, written with the canvas (they reach so far that a
    // scroll draws the whole view).
    void AddTextsTooLargeForAStamp()
    {
        for (int h = 40; h < MapData.MapHexCount; h += 97)
            MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(h)].push_back(
                Text(QStringLiteral("Very wide text %1").arg(h), 90, 8, kColours[h % 5]));
    }

    static text_struct Text(const QString& s, int size, int anchor, TColor colour)
    {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = s;
        t.FontSizes = {size, size + 4};
        t.TextAnchors = {anchor, anchor};
        t.TextColour = std::int32_t(colour);
        return t;
    }

    // The view drawn from nothing with every stamp kept (no picture made); every cache emptied
    // after it, the small budget set again.
    QImage FromNothing()
    {
        SetTextEntryBudgetForTests(0);
        ResetDrawLayersGlobals();
        const std::int64_t made = TextLayerPicturesMade();
        TBitmap map(ViewWidthPx, ViewHeightPx, pf24bit), hits(ViewWidthPx, ViewHeightPx, pf24bit),
            sketch(ViewWidthPx, ViewHeightPx, pf24bit);
        FreshPassForTests(&map, &hits, &sketch);
        EXPECT_EQ(TextLayerPicturesMade(), made) << "the pass from nothing kept a picture";
        ResetDrawLayersGlobals();
        SetTextEntryBudgetForTests(budget_);
        return map.Image().convertToFormat(QImage::Format_RGB32);
    }

    static QImage Shown() { return MapBuffer->Image().copy(); }
    static std::int64_t StampsMade() { return TextEntryStampsMade(true) + TextEntryStampsMade(false); }
    // The first location of the view's fourth row, three columns in.
    static int InView() { return ViewTopLeftHex + 3 * kCols + 3; }

    int symbols_ = -1, texts_ = -1, lines_ = -1, labels_ = -1;
    std::int64_t budget_ = 0;
};

// The first pass over the view finds the budget full, draws each text layer into a picture and
// keeps it; a redraw writes the pictures and makes no stamp, also after the layers below and
// between them changed. Written with the processor's wide rows and pixel by pixel.
TEST_F(TextPicture, AWholeRedrawWithMoreTextsThanTheBudgetKeepsEqualsAPassFromNothing)
{
    AddTextsTooLargeForAStamp();
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide rows" : "pixel by pixel");
        draw_raster::SetWideRowsForTests(wide);
        const QImage before = FromNothing();
        // The symbols under the texts and the lines between the two text layers, changed.
        const SymbolLists symbols = MapLayers[std::size_t(symbols_)].HexSymbolLists;
        const LineEntryLists lines = MapLayers[std::size_t(lines_)].HexLineLists;
        auto change = [&](bool on) {
            MapLayers[std::size_t(symbols_)].HexSymbolLists = symbols;
            MapLayers[std::size_t(lines_)].HexLineLists = lines;
            if (!on) return;
            for (int k = InView(); k < InView() + 4; ++k) {
                MapLayers[std::size_t(symbols_)].HexSymbolLists[std::size_t(k)] = {3 - k % 4};
                MapLayers[std::size_t(lines_)].HexLineLists[std::size_t(k)] = {{0, 0x3F, 0x80}};
            }
        };
        change(true);
        const QImage after = FromNothing();
        ASSERT_NE(before, after);
        change(false);

        const std::int64_t made = TextLayerPicturesMade();
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(TextLayerPicturesMade() - made, 2) << "a picture for each text layer";
        EXPECT_LT(TextEntryStampBytes(), budget_);
        EXPECT_EQ(Shown(), before);
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(changed ? "the layers below changed" : "nothing changed");
            change(changed);
            const std::int64_t written = TextLayerPicturesWritten(), stamps = StampsMade();
            ASSERT_TRUE(RedrawMap());
            EXPECT_EQ(TextLayerPicturesWritten() - written, 2);
            EXPECT_EQ(StampsMade(), stamps);
            EXPECT_EQ(Shown(), changed ? after : before);
        }
        change(false);
    }
}

// Two views two columns apart drawn in turn, each finding the budget full: the texts beyond it
// are written from stamps made for them alone, whose inks (the stamps written pixel by pixel)
// go with them. What the stamps hold does not grow from round to round, and the stamps that
// fit stay kept.
TEST_F(TextPicture, StampsMadeBeyondTheBudgetHoldNothingOnceWritten)
{
    draw_raster::SetWideRowsForTests(false);
    const int here = ViewTopLeftHex, there = here + 2;
    auto round = [&] {
        for (const int top : {there, here}) {
            ViewTopLeftHex = top;
            ASSERT_TRUE(RedrawMap());
        }
    };
    round();
    round();
    const std::int64_t held = TextStampsHeldBytes();
    const std::size_t kept = TextEntryStampCount();
    ASSERT_GT(kept, 0u);
    constexpr int kRounds = 6;
    for (int i = 0; i < kRounds; ++i) round();
    EXPECT_LE(TextStampsHeldBytes(), held);
    EXPECT_GE(TextEntryStampCount(), kept);
    EXPECT_EQ(Shown(), FromNothing());
}

// After a change to a few of a text layer's texts its picture is brought up to date where they
// lie and written (the other layer's picture serves as it is); after a change of the stamps, the
// view or the zoom the pictures serve no more and the texts are found anew. Either way the view
// equals one drawn from nothing.
TEST_F(TextPicture, AnEditThenARedrawEqualsAPassFromNothing)
{
    AddTextsTooLargeForAStamp();
    auto entry = [&]() -> text_struct& { return MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(InView())][0]; };
    struct Change {
        const char* what;
        std::function<void()> apply;
        int pictures;   // the pictures the redraw writes
    };
    const Change changes[] = {
        {"nothing", [] {}, 2},
        {"a text", [&] { entry().Text = QStringLiteral("Wavy fish"); }, 2},
        {"a colour", [&] { entry().TextColour = 0x00FF00; }, 2},
        {"an anchor", [&] { entry().TextAnchors[0] = 4; }, 2},
        {"a size", [&] { entry().FontSizes[0] = 20; }, 2},
        {"a second entry", [&] {
             MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(InView())].push_back(entry());
             entry().TextColour = 0x102030;
         }, 2},
        {"the other layer's text", [&] {
             MapLayers[std::size_t(labels_)].HexTextLists[std::size_t(InView() + 1)] = {Text(QStringLiteral("Moved"), 12, 2, 0xFF0000)};
         }, 2},
        {"the stamps emptied", [] { ClearTextEntryStamps(); }, 0},
        {"the view", [] { ViewTopLeftHex += 2 * kCols + 2; }, 0},
        {"the zoom", [] {
             ZoomLevel = 1;
             MakeView(300, 200);
         }, 0},
    };
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const std::int64_t written = TextLayerPicturesWritten();
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(TextLayerPicturesWritten() - written, c.pictures);
        const QImage shown = Shown();
        EXPECT_EQ(shown, FromNothing());
        // The caches are empty again: the pictures made anew.
        ASSERT_TRUE(RedrawMap());
    }
}

// Edits of one text, then of a text over it, each redrawn as the program redraws after an edit
// (the parts of the view the location's drawing reaches, later the whole view), and undone again:
// the layer's picture is brought up to date where they lie, not drawn anew, and every view equals
// one drawn from nothing.
TEST_F(TextPicture, EditsAndTheirUndoRedrawnByPartsAndWholeEqualAPassFromNothing)
{
    AddTextsTooLargeForAStamp();
    const int first = InView(), over = InView() + 1;   // the text at `over` overlaps the first
    auto list = [&](int h) -> map_text_type_struct& { return MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(h)]; };
    struct Edit {
        const char* what;
        std::function<void(map_text_type_struct&)> apply;
    };
    const Edit edits[] = {
        {"typed longer", [](map_text_type_struct& l) { l[0].Text += QStringLiteral(" fifth"); }},
        {"shortened", [](map_text_type_struct& l) { l[0].Text.chop(2); }},
        {"emptied", [](map_text_type_struct& l) { l[0].Text.clear(); }},
        {"a colour", [](map_text_type_struct& l) { l[0].TextColour = 0x3080F0; }},
        {"a colour of its own", [](map_text_type_struct& l) { l[0].TextColour = 0x010203; }},
        {"an anchor", [](map_text_type_struct& l) { l[0].TextAnchors[0] = (l[0].TextAnchors[0] + 4) % 9; }},
        {"a size", [](map_text_type_struct& l) { l[0].FontSizes[0] = 17; }},
        {"too large for a stamp", [](map_text_type_struct& l) { l[0].FontSizes[0] = 90; }},
        {"bold", [](map_text_type_struct& l) { l[0].FontStyle ^= TextBold; }},
        {"a second entry", [](map_text_type_struct& l) {
             l.push_back(l[0]);
             l.back().TextColour = 0xF0F000;
             l.back().Text = QStringLiteral("Wide");
         }},
        {"all taken away", [](map_text_type_struct& l) { l.clear(); }},
    };
    const TextLists texts = MapLayers[std::size_t(texts_)].HexTextLists;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        const map_text_type_struct was = list(first), overWas = list(over);
        // The steps: an edit (or its undo) redrawn by parts, or the whole view redrawn.
        const std::vector<std::function<void()>> steps = {
            [&] { e.apply(list(first)); ASSERT_TRUE(RedrawLocations({first})); },
            [&] { ASSERT_TRUE(RedrawMap()); },
            [&] { e.apply(list(over)); ASSERT_TRUE(RedrawLocations({over})); },
            [&] { list(first) = was; ASSERT_TRUE(RedrawLocations({first})); },
            [&] { list(over) = overWas; ASSERT_TRUE(RedrawLocations({over})); },
            [&] { ASSERT_TRUE(RedrawMap()); },
        };
        std::vector<QImage> expected;
        for (const auto& step : steps) {
            step();
            expected.push_back(FromNothing());
        }
        ASSERT_EQ(MapLayers[std::size_t(texts_)].HexTextLists, texts);
        ResetDrawLayersGlobals();
        ASSERT_TRUE(RedrawMap());
        ASSERT_TRUE(RedrawMap());
        const std::int64_t made = TextLayerPicturesMade(), revised = TextLayerPictureLocationsRevised();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const std::int64_t written = TextLayerPicturesWritten();
            steps[i]();
            EXPECT_GT(TextLayerPicturesWritten(), written) << "the picture did not serve";
            EXPECT_EQ(Shown(), expected[i]);
        }
        EXPECT_EQ(TextLayerPicturesMade(), made) << "a picture was drawn anew";
        EXPECT_EQ(TextLayerPictureLocationsRevised() - revised, 4);
    }
}

// A picture is drawn anew, and the view still equals one drawn from nothing, when more
// locations changed than are brought up to date one by one, and when a change of the lists
// reached them all at once (the locations that changed are then found by what their texts are).
TEST_F(TextPicture, ManyChangesOrAllListsReachedAtOnce)
{
    auto list = [&](int h) -> map_text_type_struct& { return MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(h)]; };
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    // Every text of the view's first six rows.
    for (int h = ViewTopLeftHex; h < ViewTopLeftHex + 6 * kCols; ++h) list(h)[0].TextColour ^= 0x0000FF;
    std::int64_t made = TextLayerPicturesMade();
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(TextLayerPicturesMade() - made, 1) << "the layer's picture was not drawn anew";
    const QImage many = Shown();
    EXPECT_EQ(many, FromNothing());
    // All of the lists reached at once, one text changed among them.
    ASSERT_TRUE(RedrawMap());
    for (map_text_type_struct& l : MapLayers[std::size_t(texts_)].HexTextLists.Edit())
        if (!l.empty()) l[0].Text = QString(l[0].Text.constData(), l[0].Text.size());   // the same text, elsewhere
    list(InView())[0].Text = QStringLiteral("Wavy fi");
    made = TextLayerPicturesMade();
    const std::int64_t revised = TextLayerPictureLocationsRevised();
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(TextLayerPicturesMade(), made);
    EXPECT_EQ(TextLayerPictureLocationsRevised() - revised, 1);
    EXPECT_EQ(Shown(), FromNothing());
}

// Scrolls (their strips drawn straight in, the texts beyond the budget without a kept stamp)
// and region redraws after a change under the texts and to one of them, from a view whose
// pictures are kept, then a whole redraw of the view reached: each buffer equals the view it
// shows drawn from nothing.
TEST_F(TextPicture, StripsAndRegionsOfAViewBeyondTheBudgetEqualAPassFromNothing)
{
    struct Step {
        const char* what;
        std::function<void()> apply;
        bool strips;   // drawn straight into the buffer
    };
    auto region = [&](bool text) {
        const int h = InView();
        if (text) MapLayers[std::size_t(texts_)].HexTextLists[std::size_t(h)][0].Text = QStringLiteral("Edited fi");
        else MapLayers[std::size_t(symbols_)].HexSymbolLists[std::size_t(h)] = {3 - h % 4};
        ASSERT_TRUE(RedrawLocations({h}));
    };
    const Step steps[] = {
        {"right", [] { ASSERT_TRUE(ScrollViewRight(1)); }, true},
        {"down", [] { ASSERT_TRUE(ScrollViewDown(1)); }, true},
        {"a symbol under texts", [&] { region(false); }, false},
        {"left", [] { ASSERT_TRUE(ScrollViewLeft(1)); }, true},
        {"a text", [&] { region(true); }, false},
        {"up", [] { ASSERT_TRUE(ScrollViewUp(1)); }, true},
        {"right by three", [] { ASSERT_TRUE(ScrollViewRight(3)); }, true},
        {"the whole view", [] { ASSERT_TRUE(RedrawMap()); }, false},
        {"the whole view again", [] { ASSERT_TRUE(RedrawMap()); }, false},
    };
    // The views each step shows, drawn from nothing; then the same steps from the same map.
    const TextLists texts = MapLayers[std::size_t(texts_)].HexTextLists;
    const SymbolLists symbols = MapLayers[std::size_t(symbols_)].HexSymbolLists;
    const int origin = ViewTopLeftHex;
    std::vector<QImage> expected;
    for (const Step& s : steps) {
        s.apply();
        expected.push_back(FromNothing());
    }
    MapLayers[std::size_t(texts_)].HexTextLists = texts;
    MapLayers[std::size_t(symbols_)].HexSymbolLists = symbols;
    ViewTopLeftHex = origin;
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    ASSERT_TRUE(RedrawMap());
    const std::int64_t written = TextLayerPicturesWritten();
    EXPECT_GT(written, 0);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        steps[i].apply();
        if (steps[i].strips) {
            EXPECT_FALSE(LastScrollStripsForTests().empty()) << "not drawn straight in";
        }
        EXPECT_EQ(Shown(), expected[i]);
    }
    EXPECT_GT(TextLayerPicturesWritten(), written) << "the view reached kept no picture";
}

// Zooms by percentage leave the texts' sizes at the scaled slot pending (written into no text, so
// the lists keep their revision): each zoom's view gets pictures of its own (a layer keeps one,
// of the view it drew last), a redraw there writes them, and every view equals one drawn from
// nothing, also once the sizes are written into the texts.
TEST_F(TextPicture, ZoomsThatLeaveTheTextSizesPendingKeepAPictureForEachView)
{
    ZoomByLevel = 0;
    AddScaledZoomLevel(100, -1);   // the scaled slot made, as a loaded set carries it
    auto zoomTo = [](int percent) {
        AddScaledZoomLevel(percent, -1, TextSizing::Pending);
        MakeView(300, 200);
        ZoomByLevel = 0;
        ZoomPercent = percent;
    };
    const int percents[] = {100, 150, 100, 125, 150};
    std::vector<QImage> expected;
    for (const int p : percents) {
        zoomTo(p);
        expected.push_back(FromNothing());
    }
    ResetDrawLayersGlobals();
    for (std::size_t i = 0; i < std::size(percents); ++i) {
        SCOPED_TRACE("percent " + std::to_string(percents[i]));
        zoomTo(percents[i]);
        ASSERT_TRUE(TextSizesPending);
        const std::int64_t made = TextLayerPicturesMade();
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(TextLayerPicturesMade() - made, 2) << "a picture of another zoom was written";
        EXPECT_EQ(Shown(), expected[i]);
        const std::int64_t written = TextLayerPicturesWritten();
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(TextLayerPicturesWritten() - written, 2);
        EXPECT_EQ(Shown(), expected[i]);
        EXPECT_TRUE(TextSizesPending) << "the renderer wrote the sizes into the texts";
    }
    // The sizes written into the texts: the last view again, drawn anew.
    SettlePendingTextSizes();
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Shown(), expected.back());
    DropScaledZoomSlots();
}

}  // namespace
