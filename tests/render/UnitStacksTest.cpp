#include "StackFixture.h"

#include "game/Game_utilities.h"
#include "state/Window_notify.h"
#include "render/Renderer.h"

#include <algorithm>

using sfx::PieceColour;

namespace {

class UnitStacks : public sfx::StackImages {};

TEST_F(UnitStacks, OneUnitIsCentredWithItsMaskAndSilhouette)
{
    const int o = Put(1, 2, 9);
    ASSERT_EQ(HexUnitImages[9].size(), 3u);
    const TBitmap* pic = Image(9, 0);
    const TBitmap* mask = Image(9, 1);
    const TBitmap* hit = Image(9, 2);
    // 40 x 40 in a 50-pixel cell: 5 pixels in from the cell's corner.
    EXPECT_EQ(pic->Width(), 45);
    EXPECT_EQ(pic->Height(), 45);
    EXPECT_EQ(mask->Width(), 45);
    EXPECT_EQ(hit->Height(), 45);
    EXPECT_EQ(At(pic, 4, 4), clBlack);
    EXPECT_EQ(At(pic, 5, 5), PieceColour(2));
    EXPECT_EQ(At(pic, 44, 44), PieceColour(2));
    EXPECT_EQ(At(mask, 4, 20), clWhite);
    EXPECT_EQ(At(mask, 20, 20), clBlack);
    const int id = GameObjects[std::size_t(o)].hitId;
    EXPECT_GT(id, 0);
    EXPECT_EQ(At(hit, 20, 20), TColor(id));
    EXPECT_EQ(At(hit, 2, 20), clBlack);
    // A pure black pixel of the symbol shows what lies below and finds nothing.
    EXPECT_EQ(At(pic, 15, 15), clBlack);
    EXPECT_EQ(At(mask, 15, 15), clWhite);
    EXPECT_EQ(At(hit, 15, 15), clBlack);
}

TEST_F(UnitStacks, PiecesAreOffsetDiagonallyAndCardsAlongX)
{
    struct Case {
        int kind;
        int count;
        std::vector<int> offsets;   // top-left of piece k, from the centred position
        int width, height;
    };
    const Case cases[] = {
        {1, 5, {0, 3, 6, 9, 9}, 54, 54},
        {2, 3, {0, 3, 6}, 51, 45},
    };
    int location = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        location += 10;
        for (int k = 0; k < c.count; ++k) Put(c.kind, k + 1, location);
        const TBitmap* pic = Image(location, 0);
        EXPECT_EQ(pic->Width(), c.width);
        EXPECT_EQ(pic->Height(), c.height);
        for (int k = 0; k < c.count; ++k) {
            // Each piece's top-left corner lies beyond the pieces before it; the fifth covers the fourth.
            const int d = c.offsets[std::size_t(k)];
            const int top = c.kind == 1 && k == 3 ? 5 : k + 1;
            EXPECT_EQ(At(pic, 5 + d, c.kind == 2 ? 5 : 5 + d), PieceColour(top)) << k;
        }
    }
}

TEST_F(UnitStacks, FaceDownCardShowsSymbolZero)
{
    const int card = Put(2, 4, 3);
    GameObjects[std::size_t(card)].faceUp = 0;
    PreDrawHexUnits(3);
    EXPECT_EQ(At(Image(3, 0), 20, 20), PieceColour(0));
    GameObjects[std::size_t(card)].faceUp = 1;
    PreDrawHexUnits(3);
    EXPECT_EQ(At(Image(3, 0), 20, 20), PieceColour(4));
}

TEST_F(UnitStacks, FullRebuildNumbersStacksFromOneHundred)
{
    const int a = Put(1, 1, 2);
    const int b = Put(1, 2, 7);
    const int b2 = Put(2, 3, 7);
    const int c = Put(1, 3, 30);
    PreDrawAllUnits();
    EXPECT_EQ(GameObjects[std::size_t(a)].hitId, 100);
    EXPECT_EQ(GameObjects[std::size_t(b)].hitId, 101);
    EXPECT_EQ(GameObjects[std::size_t(b2)].hitId, 101);
    EXPECT_EQ(GameObjects[std::size_t(c)].hitId, 102);
    EXPECT_EQ(LastStackHitId(), 102);

    // Before the ids would leave the colours a pixel holds, every stack is numbered afresh.
    SetLastStackHitIdForTests(MaxStackHitId);
    PreDrawHexUnits(7);
    EXPECT_EQ(GameObjects[std::size_t(a)].hitId, 100);
    EXPECT_EQ(GameObjects[std::size_t(c)].hitId, 102);
    EXPECT_LE(LastStackHitId(), 102);
}

TEST_F(UnitStacks, EmptiedLocationAndInvalidSymbolsDrawNothing)
{
    const int o = Put(1, 1, 4);
    ASSERT_EQ(HexUnitImages[4].size(), 3u);
    TakeObjectOffHex(o, true);
    EXPECT_TRUE(HexUnitImages[4].empty());

    struct Case {
        int symbol, set;
    };
    for (const Case c : {Case{-1, 0}, Case{99, 0}, Case{1, 5}, Case{1, -1}}) {
        const int bad = Put(1, 1, 5);
        GameObjects[std::size_t(bad)].symbol = c.symbol;
        GameObjects[std::size_t(bad)].symbolSet = c.set;
        PreDrawHexUnits(5);
        EXPECT_TRUE(HexUnitImages[5].empty()) << c.symbol << " " << c.set;
        TakeObjectOffHex(bad, true);
    }
    // A bad piece in a stack takes no place in it.
    const int bad = Put(1, 1, 6);
    GameObjects[std::size_t(bad)].symbol = 99;
    Put(1, 2, 6);
    PreDrawHexUnits(6);
    EXPECT_EQ(Image(6, 0)->Width(), 45);
}

TEST_F(UnitStacks, FacingArrowOfTheLoggedOnPlayer)
{
    PlayerList.resize(1);
    GameData.FacingSets.resize(1);
    facing_set_struct& fs = GameData.FacingSets[0];
    fs.mode = 1;
    fs.flags = 2;
    fs.sizes = {3};
    fs.fillColour = int(clYellow);
    fs.penColour = int(clRed);
    BaseZoomLevel = 0;
    const int o = Put(1, 0, 12);
    GameObjects[std::size_t(o)].facing = 90;

    auto markPixels = [](const TBitmap* pic, int& top, int& bottom, int& widest) {
        int count = 0;
        top = 1000, bottom = -1, widest = 0;
        for (int y = 0; y < pic->Height(); ++y) {
            int row = 0;
            for (int x = 0; x < pic->Width(); ++x) {
                const TColor p = pic->Canvas()->Pixel(x, y);
                if (p == clYellow || p == clRed) {
                    ++count;
                    ++row;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            widest = std::max(widest, row);
        }
        return count;
    };

    struct Case {
        int player, mode, flags;
        bool marks;
    };
    for (const Case c : {Case{-1, 1, 2, false}, Case{0, 0, 2, false}, Case{0, 1, 3, false}, Case{0, 1, 2, true}}) {
        GameData.CurrentPlayer = c.player;
        fs.mode = c.mode;
        fs.flags = c.flags;
        PreDrawHexUnits(12);
        int top = 0, bottom = 0, widest = 0;
        const int n = markPixels(Image(12, 0), top, bottom, widest);
        SCOPED_TRACE(c.player * 100 + c.mode * 10 + c.flags);
        if (!c.marks) {
            EXPECT_EQ(n, 0);
            continue;
        }
        // Centre (25, 25), tip 50 / 3 = 16 pixels above it, length 20, width 16.
        EXPECT_EQ(top, 9);
        EXPECT_NEAR(bottom - top, 20, 1);
        EXPECT_NEAR(widest, 16, 1);
    }
    // Without a size code for the zoom level there is no mark.
    fs.sizes.clear();
    PreDrawHexUnits(12);
    int top = 0, bottom = 0, widest = 0;
    EXPECT_EQ(markPixels(Image(12, 0), top, bottom, widest), 0);
}

TEST_F(UnitStacks, ANewPlayersFacingMarksShowAtEveryZoomLevel)
{
    // A terrain set of five levels when the player is added: his set has a size code per level.
    const int levels = TerrainSymbolSets[0].ZoomCount;
    TerrainSymbolSets[0].ZoomCount = 5;
    const int player = AddPlayer();
    TerrainSymbolSets[0].ZoomCount = levels;
    facing_set_struct& fs = GameData.FacingSets[std::size_t(player)];
    ASSERT_EQ(fs.sizes.size(), 5u);
    fs.mode = 1;
    GameData.CurrentPlayer = player;
    const int o = Put(1, 0, 12, player);
    GameObjects[std::size_t(o)].facing = 90;
    for (int level = 0; level < 5; ++level) {
        BaseZoomLevel = level;
        PreDrawHexUnits(12);
        const TBitmap* pic = Image(12, 0);
        int marked = 0;
        for (int y = 0; y < pic->Height(); ++y)
            for (int x = 0; x < pic->Width(); ++x) marked += pic->Canvas()->Pixel(x, y) == TColor(fs.fillColour);
        EXPECT_GT(marked, 0) << "level " << level;
    }
    BaseZoomLevel = 0;
}

TEST_F(UnitStacks, OverlappingStacksKeepEachOthersHitPixels)
{
    const int a = Put(1, 1, 0);
    const int b = Put(1, 2, 1);
    rfx::MakeView(200, 150);
    for (TBitmap* b : {MapBuffer, ObjectHitBitmap}) {
        b->Canvas()->Brush.Color = clBlack;
        b->Canvas()->FillRect(Rect(0, 0, b->Width(), b->Height()));
    }
    // The second stack's black margin (x 40 .. 44) lies over the first stack's right edge.
    DrawHexUnitImages(0, 0, 0);
    DrawHexUnitImages(1, 40, 0);
    EXPECT_EQ(At(ObjectHitBitmap, 42, 20), TColor(GameObjects[std::size_t(a)].hitId));
    EXPECT_EQ(At(ObjectHitBitmap, 50, 20), TColor(GameObjects[std::size_t(b)].hitId));
    EXPECT_EQ(At(MapBuffer, 42, 20), PieceColour(1));
    EXPECT_EQ(At(MapBuffer, 50, 20), PieceColour(2));
    // Where both are opaque the later one wins.
    DrawHexUnitImages(1, 20, 0);
    EXPECT_EQ(At(ObjectHitBitmap, 30, 20), TColor(GameObjects[std::size_t(b)].hitId));
}

TEST_F(UnitStacks, RendererDrawsStacksAndBuildsTheIndexOnce)
{
    const int o = NewObject(1);
    GameObjects[std::size_t(o)].symbol = 3;
    GameObjects[std::size_t(o)].location = 9;   // placed by a loader: not in the index yet
    HexObjects.clear();
    OnMapObjects.clear();
    rfx::MakeView(300, 250);
    ASSERT_TRUE(RedrawMap());
    ASSERT_EQ(OnMapObjects.size(), 1u);
    int x = 0, y = 0;
    GetHexScreenPos(9, x, y, false);
    EXPECT_EQ(At(MapBuffer, x + BufferOffsetX + 20, y + BufferOffsetY + 20), PieceColour(3));
    EXPECT_EQ(At(StackHitPicture(), x + BufferOffsetX + 20, y + BufferOffsetY + 20),
              TColor(GameObjects[std::size_t(o)].hitId));
    // Once built, an index that became empty is not rebuilt by a redraw.
    TakeObjectOffHex(o, true);
    OnMapObjects.clear();
    GameObjects[std::size_t(o)].location = 9;
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(OnMapObjects.empty());
}

TEST_F(UnitStacks, OrderBySideViewerFirstThenByPriority)
{
    PlayerList.resize(3);
    const int t0 = NewObject(4), t1 = NewObject(4);
    PlayerList[1].drawPriority = {t0, t1};   // t1 has the higher priority
    auto unit = [&](int owner, int templ) {
        const int o = NewObject(1);
        GameObjects[std::size_t(o)].owner = owner;
        GameObjects[std::size_t(o)].templateIndex = templ;
        GameObjects[std::size_t(o)].symbol = o;
        return o;
    };
    const int a = unit(0, -1), b = unit(1, t0), c = unit(2, -1), d = unit(1, t1), e = unit(7, -1);
    GameData.CurrentPlayer = 1;
    std::vector<int> objects{a, b, c, d, e}, symbols, sets;
    OrderHexUnitsBySide(objects, symbols, sets);
    // The priority is the template's position in the owner's list: the later template first.
    EXPECT_EQ(objects, (std::vector<int>{d, b, a, c, e}));
    EXPECT_EQ(symbols, (std::vector<int>{d, b, a, c, e}));
    EXPECT_EQ(sets.size(), 5u);
}

}  // namespace

namespace {

// The redraw copies a stack with its mask: MapBuffer (ObjectHitBitmap) keeps its pixel where the
// picture is black and takes the picture (hit image) elsewhere, cut at the buffer's edges.
TEST_F(UnitStacks, StackCopyMatchesTheMaskedCopyAtEveryPlace)
{
    Put(1, 1, 0);
    Put(1, 2, 0);
    const int hidden = Put(1, 3, 1, 1);   // drawn as a stand-in that nobody can hit
    PlayerList.resize(2);
    PlayerList[1].useHiddenPieces = 1;
    PlayerList[0].searchShort = PlayerList[0].searchLong = 0;   // the viewer sees no further than his own
    GameData.AllianceLists.resize(2);
    GameData.CurrentPlayer = 0;
    GameObjects[std::size_t(hidden)].hiddenSymbol = 4;
    PreDrawAllUnits();
    ASSERT_EQ(HexUnitImages[1].size(), 3u);
    ASSERT_EQ(GameObjects[std::size_t(hidden)].hitId, 0);
    rfx::MakeView(120, 90);
    const int w = MapBuffer->Width(), h = MapBuffer->Height();

    struct Case {
        int location, x, y;
    };
    const Case cases[] = {{0, 10, 10}, {0, -12, -7}, {1, w - 20, h - 15}, {1, -30, h - 44}, {0, w, 0}, {1, 30, 20}};
    TBitmap expectMap(w, h, pf24bit), expectHit(w, h, pf24bit);
    for (TBitmap* b : {MapBuffer, ObjectHitBitmap, &expectMap, &expectHit}) rfx::ClearBuffer(b, TColor(0x123456));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " at " << c.x << ", " << c.y);
        const std::vector<std::unique_ptr<TBitmap>>& images = HexUnitImages[std::size_t(c.location)];
        const TRect src = Rect(0, 0, images[0]->Width(), images[0]->Height());
        const TRect dest = Rect(c.x, c.y, c.x + src.Width(), c.y + src.Height());
        for (auto [target, source] : {std::pair{&expectMap, images[0].get()}, std::pair{&expectHit, images[2].get()}}) {
            target->Canvas()->CopyMode = cmSrcAnd;
            target->Canvas()->CopyRect(dest, images[1]->Canvas(), src);
            target->Canvas()->CopyMode = cmSrcPaint;
            target->Canvas()->CopyRect(dest, source->Canvas(), src);
        }
        DrawHexUnitImages(c.location, c.x, c.y);
        EXPECT_EQ(MapBuffer->Image(), expectMap.Image());
        EXPECT_EQ(ObjectHitBitmap->Image(), expectHit.Image());
    }
}

}  // namespace
