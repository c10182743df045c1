// Placing and moving objects, finding the objects under a window point through the hit bitmap,
// and the picture built when pieces are dragged.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "view/Unit_drag.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "symbols/Symbol_sets.h"
#include "state/Drag_state.h"
#include "state/View_state.h"
#include "view/View_buffers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

void SetMap(int cols, int rows)
{
    QelTest::SetMapSize(cols, rows);
    MapData.MapLoaded = 1;
}

TEST(PlaceOrMoveUnits_, TheModeTable)
{
    // By value: Placing 1, Moving 2, and every other value, WithoutUndo 3 among them, the same.
    struct Case { int mode; int steps; QString caption; bool setsMoved; };
    const Case cases[] = {
        {1, 1, QStringLiteral("Unit Placement"), false},
        {2, 1, QStringLiteral("Unit Movement"), true},
        {3, 0, {}, false},
        {4, 0, {}, false},
        {5, 0, {}, false},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        SetMap(5, 5);
        for (int i = 0; i < 5; ++i) {
            NewObject(1);
            O(i).location = i;
        }
        O(1).moved = 1;
        RebuildOnMapObjects();
        const std::vector<int> units = {3, 1, 0};
        PlaceOrMoveUnits(4, units, static_cast<PlaceMode>(c.mode));
        ASSERT_EQ(static_cast<int>(GameData.GameUndoStack.size()), c.steps) << c.mode;
        if (c.steps) {
            EXPECT_EQ(GameData.GameUndoStack[0].caption, c.caption);
        }
        for (int u : units) EXPECT_EQ(O(u).location, 4) << c.mode;
        EXPECT_EQ(O(0).moved, c.setsMoved ? 1 : 0) << c.mode;
        EXPECT_EQ(O(1).moved, 1) << c.mode;
        EXPECT_EQ(O(3).moved, c.setsMoved ? 1 : 0) << c.mode;
        // Object 4 stood there first; the moved ones follow in list order, the last drawn last.
        EXPECT_EQ(HexObjects[4], (std::vector<std::int32_t>{4, 3, 1, 0})) << c.mode;
        EXPECT_EQ(OnMapObjects.back(), 0);
    }
    // Moving a unit to where it stands makes it the last drawn there.
    PlaceOrMoveUnits(4, {4}, PlaceMode::WithoutUndo);
    EXPECT_EQ(HexObjects[4], (std::vector<std::int32_t>{3, 1, 0, 4}));
    // Outside the map: nothing at all, no undo step.
    for (int outside : {-1, 25, 63000}) {
        PlaceOrMoveUnits(outside, {2}, PlaceMode::Moving);
        EXPECT_EQ(O(2).location, 2);
        EXPECT_TRUE(GameData.GameUndoStack.empty());
        EXPECT_EQ(O(2).moved, 0);
    }
}

TEST(MoveObjectsToLocation_, PlacesWithoutAnUndoStep)
{
    SetMap(3, 3);
    for (int i = 0; i < 3; ++i) NewObject(2);
    O(0).location = 0;
    RebuildOnMapObjects();
    MoveObjectsToLocation(5, {1, 2}, true);
    MoveObjectsToLocation(5, {0}, false);   // not put last: keeps its place in the drawing order
    EXPECT_EQ(HexObjects[5], (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(HexObjects[0].empty());
    EXPECT_TRUE(GameData.GameUndoStack.empty());
}

// A hit bitmap drawn by hand: colour 5 at window point (1, 1), colour 7 at (2, 1), 0 elsewhere;
// the window's top-left lies at (2, 3) of the bitmap.
class HitBitmap : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMap(4, 4);
        for (int i = 0; i < 5; ++i) NewObject(i == 1 ? 2 : 1);
        for (int i = 0; i < 5; ++i) O(i).location = i == 0 ? 1 : i;
        RebuildOnMapObjects();
        TakeObjectOffHex(4, false);
        // The ids by hand, after the stack images gave theirs.
        O(0).hitId = 5;
        O(1).hitId = 5;   // a card drawn in the same stack
        O(2).hitId = 0;   // colour 0 is no piece, whatever the id
        O(3).hitId = 7;
        O(4).hitId = 7;   // has left the map: its id is stale
        ASSERT_EQ(OnMapObjects.size(), 5u);
        // The ids are set by hand after the stacks were composed (composing hands out its own).
        O(0).hitId = 5;
        O(1).hitId = 5;   // a card drawn in the same stack
        O(2).hitId = 0;   // colour 0 is no piece, whatever the id
        O(3).hitId = 7;
        O(4).hitId = 7;   // left the map above: its id is stale
        ObjectHitBitmapHolder.Hold(std::make_unique<TBitmap>(10, 10, pf24bit));
        ObjectHitBitmap->Canvas()->Brush.Color = clBlack;
        ObjectHitBitmap->Canvas()->FillRect(TRect{0, 0, 10, 10});
        ObjectHitBitmap->Canvas()->SetPixel(3, 4, 5);
        ObjectHitBitmap->Canvas()->SetPixel(4, 4, 7);
        BufferOffsetX = 2;
        BufferOffsetY = 3;
    }
};

TEST_F(HitBitmap, ObjectsAtPointByColourAndFilter)
{
    struct Case { int filter, x, y; std::vector<int> objects; int units, cards; };
    const Case cases[] = {
        {-1, 1, 1, {0, 1}, 1, 1},
        {0, 1, 1, {0, 1}, 1, 1},
        {1, 1, 1, {0}, 1, 0},
        {2, 1, 1, {1}, 0, 1},
        {-1, 2, 1, {3}, 1, 0},      // object 4 left the map
        {-1, 0, 0, {}, 0, 0},       // colour 0
        {-1, 8, 1, {}, 0, 0},       // outside the hit bitmap
        {-1, -3, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> found = {99};
        int units = -1, cards = -1;
        EXPECT_EQ(ObjectsAtPoint(c.filter, c.x, c.y, found, units, cards), static_cast<int>(c.objects.size()));
        EXPECT_EQ(found, c.objects) << c.filter << " at " << c.x << "," << c.y;
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(cards, c.cards);
    }
    EXPECT_EQ(GetCardLocationAtPoint(1, 1), 1);
    EXPECT_EQ(GetCardLocationAtPoint(2, 1), -1);
    HexObjects.clear();   // lists not built: nothing
    EXPECT_TRUE(ObjectsAtPoint(-1, 1, 1).empty());
}

// One unit set: symbol 0 (the card back) red 10 x 10 with a black pixel at (3, 3), symbol 1
// green 10 x 10, symbol 2 blue 600 x 20 (wider than the work picture).
void MakeUnitSet()
{
    UnitSymbolSets.emplace_back();
    symbol_data& s = UnitSymbolSets.back();
    s.Kind = 2;
    s.ZoomCount = 1;
    auto sheet = std::make_unique<TBitmap>(620, 20, pf24bit);
    auto fill = [&](TRect r, TColor c) {
        sheet->Canvas()->Brush.Color = c;
        sheet->Canvas()->FillRect(r);
    };
    fill(TRect{0, 0, 10, 10}, clRed);
    sheet->Canvas()->SetPixel(3, 3, clBlack);
    fill(TRect{10, 0, 20, 10}, clLime);
    fill(TRect{20, 0, 620, 20}, clBlue);
    const TRect cells[] = {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 620, 20}};
    for (const TRect& r : cells) {
        symbol_data_struct sym;
        sym.Left = {r.Left};
        sym.Right = {r.Right - 1};
        sym.Top = {r.Top};
        sym.Bottom = {r.Bottom - 1};
        s.Symbols.push_back(sym);
    }
    s.Sheets.emplace_back();
    s.Sheets[0].Sheet = std::move(sheet);
    ZoomLevel = 0;
}

TEST(CreateDragImage_, HundredAndFiftyPiecesWithAFaceDownCardOnTop)
{
    SetMap(5, 5);
    MakeUnitSet();
    std::vector<int> pieces;
    for (int i = 0; i < 150; ++i) {
        pieces.push_back(NewObject(i == 149 ? 2 : 1));
        O(i).symbol = 1;
        O(i).location = 6;
    }
    O(149).faceUp = 0;
    RebuildOnMapObjects();
    EXPECT_EQ(CreateDragImage(pieces, 40, 50), 150);
    EXPECT_EQ(DraggedObjects, pieces);
    EXPECT_EQ(DragActive, 1);
    EXPECT_EQ(DragKind, 3);
    EXPECT_EQ(DragSourceHex, 6);
    EXPECT_EQ(DragStartX, 40);
    EXPECT_EQ(DragImageY, 50);
    ASSERT_TRUE(DragImage && DragMask);
    // Offsets grow 2 pixels a piece up to the 101st: the last ones share its row at 200.
    EXPECT_EQ(DragImage->Width(), 10);
    EXPECT_EQ(DragImage->Height(), 210);
    EXPECT_EQ(DragImage->Canvas()->Pixel(0, 199), clLime);
    EXPECT_EQ(DragImage->Canvas()->Pixel(0, 200), clRed);     // the card shows its back
    EXPECT_EQ(DragImage->Canvas()->Pixel(3, 203), clBlack);
    EXPECT_EQ(DragMask->Canvas()->Pixel(3, 203), clWhite);   // black stays see-through
    EXPECT_EQ(DragMask->Canvas()->Pixel(0, 200), clBlack);
    for (int p : pieces) EXPECT_EQ(O(p).location, -1);
    EXPECT_TRUE(HexObjects[6].empty());
}

TEST(CreateDragImage_, SelectionClippingAndSymbolsThatAreNotValid)
{
    SetMap(5, 5);
    MakeUnitSet();
    for (int i = 0; i < 4; ++i) {
        NewObject(2);
        O(i).location = 2;
        O(i).faceUp = 1;
        O(i).symbol = 2;
    }
    O(3).symbolSet = 7;   // no such set
    RebuildOnMapObjects();
    EXPECT_EQ(CreateDragImage({}, 1, 1), -1);   // nothing changes
    EXPECT_EQ(DragActive, 0);
    EXPECT_EQ(O(0).location, 2);

    SelectedHexObjects = {1, 2};   // the selection at the location of the first listed object
    EXPECT_EQ(CreateDragImage({0}, 1, 1), 2);
    EXPECT_EQ(DraggedObjects, (std::vector<int>{1, 2}));
    EXPECT_EQ(DragKind, 2);
    ASSERT_TRUE(DragImage);
    EXPECT_EQ(DragImage->Width(), 500);   // cut at the work picture
    EXPECT_EQ(DragImage->Height(), 22);
    EXPECT_EQ(O(0).location, 2);

    SelectedHexObjects.clear();
    EXPECT_EQ(CreateDragImage({3}, 1, 1), 1);
    EXPECT_EQ(DragImage, nullptr);   // nothing to draw
    EXPECT_EQ(DragMask, nullptr);
    EXPECT_EQ(O(3).location, -1);
}

}  // namespace

namespace {

TEST(CreateDragImage_, AFailedDragLeavesTheUndoStackAndFolderAsTheyWere)
{
    SetMap(5, 5);
    MakeUnitSet();
    for (int i = 0; i < 2; ++i) {
        NewObject(1);
        O(i).location = 7;
        O(i).symbol = 1;
    }
    RebuildOnMapObjects();
    BeginGameUndoStep(100, QStringLiteral("Unit Movement"));
    ASSERT_TRUE(PushGameUndo());
    ASSERT_EQ(CreateDragImage({0, 1}, 3, 3), 2);
    PlaceOrMoveUnits(DragSourceHex, DraggedObjects, PlaceMode::WithoutUndo);
    DiscardLastGameUndo();
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_FALSE(QFileInfo::exists(GameUndoFile(0)));
    EXPECT_EQ(HexObjects[7], (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(O(0).moved, 0);
}

}  // namespace
