// After a game undo every stack on the map can be picked again, also where nothing changed.
#include "GameFormFixture.h"

#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_undo.h"
#include "game/Game_visibility.h"
#include "mapedit/Map_undo.h"
#include "state/View_state.h"
#include "render/Renderer.h"
#include "view/Undo_command.h"

#include <gtest/gtest.h>

namespace {

class GameUndoStacks : public GameForm {
protected:
    // A window pixel of the location where a press finds its stack, found on the drawn map.
    static bool PixelOf(int location, int& x, int& y)
    {
        int cx = 0, cy = 0;
        GetHexScreenPos(location, cx, cy, false);
        for (int dy = 0; dy < 60; dy += 2)
            for (int dx = 0; dx < 60; dx += 2)
                if (!ObjectsAtPoint(-1, cx + dx, cy + dy).empty()) {
                    x = cx + dx;
                    y = cy + dy;
                    return true;
                }
        return false;
    }
};

TEST_F(GameUndoStacks, AnUnchangedStackIsPickedAfterUndo)
{
    TMainForm* f = CreateWithGame();
    const int stack = Loc(22, 15), lone = Loc(10, 12);
    ViewTopLeftHex = Loc(9, 10);   // both in the window
    RefreshMap(f);
    int x = 0, y = 0;
    ASSERT_TRUE(PixelOf(stack, x, y));
    ASSERT_EQ(ObjectsAtPoint(-1, x, y).size(), 3u);

    // The blue unit moves one location with an undo step, and the move is undone.
    const std::vector<int> blue = HexObjects[static_cast<std::size_t>(lone)];
    ASSERT_EQ(blue.size(), 1u);
    BeginGameUndoStep(100, QStringLiteral("Move"));
    ASSERT_TRUE(PushGameUndo());
    GameObjects[static_cast<std::size_t>(blue[0])].location = lone + 1;
    RebuildHexObjectList(-1, true);
    RefreshMap(f);
    UnDoItClick(f);
    ASSERT_EQ(GameObjects[static_cast<std::size_t>(blue[0])].location, lone);

    EXPECT_EQ(ObjectsAtPoint(-1, x, y).size(), 3u);
    int bx = 0, by = 0;
    EXPECT_TRUE(PixelOf(lone, bx, by));
}

// An undo that takes a piece back out of the viewer's search range hides the piece it had shown.
TEST_F(GameUndoStacks, APieceHiddenAgainByUndoLeavesTheMap)
{
    TMainForm* f = CreateWithGame();
    const int lone = Loc(10, 12), scout = Loc(20, 14);
    // Blue hides his pieces; Red sees no farther than three cells and logs on.
    const int blueUnit = HexObjects[static_cast<std::size_t>(lone)].at(0);
    PlayerList[static_cast<std::size_t>(GameObjects[static_cast<std::size_t>(blueUnit)].owner)].useHiddenPieces = 1;
    const int redUnit = HexObjects[static_cast<std::size_t>(scout)].at(0);
    const int red = GameObjects[static_cast<std::size_t>(redUnit)].owner;
    PlayerList[static_cast<std::size_t>(red)].searchShort = 3;
    PlayerList[static_cast<std::size_t>(red)].searchLong = 3;
    LogOnAs(f, red);
    ViewTopLeftHex = Loc(9, 10);
    RebuildHexObjectList(-1, true);
    RefreshMap(f);
    int x = 0, y = 0;
    ASSERT_FALSE(PixelOf(lone, x, y)) << "hidden from the start";

    // Red's unit moves next to it with an undo step: the blue unit shows.
    BeginGameUndoStep(100, QStringLiteral("Move"));
    ASSERT_TRUE(PushGameUndo());
    GameObjects[static_cast<std::size_t>(redUnit)].location = lone + 2;
    RebuildHexObjectList(-1, true);
    RefreshMap(f);
    ASSERT_EQ(GetObjectVisibilityToViewer(blueUnit), 2);
    ASSERT_TRUE(PixelOf(lone, x, y));

    // The undo takes Red's unit back: the blue unit is hidden again, on the map too.
    UnDoItClick(f);
    ASSERT_EQ(GameObjects[static_cast<std::size_t>(redUnit)].location, scout);
    EXPECT_EQ(GetObjectVisibilityToViewer(blueUnit), 0);
    EXPECT_FALSE(PixelOf(lone, x, y));
    EXPECT_TRUE(ObjectsAtPoint(-1, x, y).empty());
}

}  // namespace
