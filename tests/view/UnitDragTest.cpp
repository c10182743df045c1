/*
 * Tests of dragging pieces on the map window over the sample game: a left press arms a drag timer,
 * the timer firing lifts either the whole stack or just its top piece, pointer moves carry the
 * drag picture, and the release drops, cancels or does nothing. The fixture helpers turn a
 * location into its centre pixel and send the mouse events the map window would get, moving the
 * pointer before each press. Each case checks the location's piece list, the undo stack and its
 * file, and the shared drag state (DragActive, DraggedObjects, DragImage, DragMask). Looping tests
 * reset the form and call ResetAll after each case, so no drag or game state carries over to the
 * next one.
 */
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "game/Game_objects.h"
#include "game/Game_undo.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "state/Drag_state.h"
#include "view/Unit_drag.h"
#include "render/Renderer.h"
#include "state/Tool_state.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

class PieceDrag : public GameForm {
protected:
    // Opens the sample game centred on the location of the three-piece stack that the tests drag,
    // and draws the map so that screen positions match the view.
    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        CentreViewOnHex(Loc(22, 15));
        RefreshMap(f);
        return f;
    }
    // The window pixel of the location's centre.
    static void Centre(int location, int& x, int& y) { GetHexScreenPos(location, x, y, true); }
    // The pointer is moved before the button goes down, so the form's last pointer position is the
    // press point.
    static void Press(TMainForm* f, int location)
    {
        int x = 0, y = 0;
        Centre(location, x, y);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
    }
    static void MoveTo(TMainForm* f, int location)
    {
        int x = 0, y = 0;
        Centre(location, x, y);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
    }
    // Takes raw pixels rather than a location, so a test can drop off the map or at (0, 0).
    static void Release(TMainForm* f, int x, int y) { f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y); }
    static void ReleaseAt(TMainForm* f, int location)
    {
        int x = 0, y = 0;
        Centre(location, x, y);
        Release(f, x, y);
    }
};

TEST_F(PieceDrag, ClickOrHoldFlatOrStacksAndWhereTheDropLands)
{
    // The ways a held press can end: dropped on another location, dropped back on the source,
    // released off the map, cancelled by Escape, or cancelled by the window losing focus.
    enum class End { Elsewhere, Source, OffMap, Escape, FocusLost };
    struct Case {
        const char* name;
        bool hold;
        int displayMode;   // 1 stacks, 0 flat
        End end;
        int moved;         // pieces at the target afterwards
    };
    // Only a drop elsewhere moves anything: in stack mode (1) all three pieces go, in flat mode
    // (0) just one, so the source keeps 3 - moved.
    const Case cases[] = {
        {"hold, stacks, elsewhere", true, 1, End::Elsewhere, 3},
        {"hold, flat, elsewhere", true, 0, End::Elsewhere, 1},
        {"click", false, 1, End::Elsewhere, 0},
        {"hold, back on the source", true, 1, End::Source, 0},
        {"hold, off the map", true, 1, End::OffMap, 0},
        {"hold, Escape", true, 1, End::Escape, 0},
        {"hold, focus lost", true, 0, End::FocusLost, 0},
    };
    const int source = Loc(22, 15), target = Loc(24, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm* f = Open();
        StackDisplayMode = c.displayMode;
        // Copies taken so that a cancelled drag can be shown to restore both the source's list and
        // the on-map order exactly.
        const std::vector<std::int32_t> before = HexObjects[std::size_t(source)];
        const std::vector<std::int32_t> orderBefore = OnMapObjects;
        ASSERT_EQ(before.size(), 3u);

        Press(f, source);
        // The press only arms the timer and highlights the source; nothing is lifted until the
        // timer fires.
        EXPECT_TRUE(f->dragDropTimer->isActive());
        ASSERT_FALSE(MapData.HighlightHexes.empty());
        EXPECT_EQ(MapData.HighlightHexes[0], source);
        // A click is released before the timer fires, so the late tick must start no drag and push
        // no undo step.
        if (!c.hold) {
            ReleaseAt(f, source);
            f->dragDropTimerTimer();
            EXPECT_FALSE(DragActive);
            EXPECT_EQ(HexObjects[std::size_t(source)], before);
            EXPECT_TRUE(GameData.GameUndoStack.empty());
            continue;
        }
        f->dragDropTimerTimer();
        EXPECT_FALSE(f->dragDropTimer->isActive());
        ASSERT_TRUE(DragActive);
        EXPECT_EQ(int(DraggedObjects.size()), c.displayMode == 1 ? 3 : 1);
        if (c.displayMode == 0) {
            EXPECT_EQ(DraggedObjects[0], before.back());   // the piece drawn on top
        }
        // The undo step exists as soon as the pieces are lifted, before any drop; every cancelling
        // end below must leave the stack empty again.
        EXPECT_EQ(GameData.GameUndoStack.size(), 1u);
        EXPECT_TRUE(MapData.HighlightHexes.empty() || MapData.HighlightHexes[0] < 0);

        // The picture follows the pointer with its top-left corner; its black parts show the map.
        MoveTo(f, target);
        EXPECT_EQ(DragImageX, MouseX);
        EXPECT_EQ(DragImageY, MouseY);

        switch (c.end) {
        case End::Elsewhere: ReleaseAt(f, target); break;
        case End::Source: ReleaseAt(f, source); break;
        // Far beyond any map pixel, so this release lands off the map.
        case End::OffMap: Release(f, 20000, 20000); break;
        case End::Escape: {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(f->MapWin, &esc);
            // The drag has already ended here, so a release at (0, 0) must drop nothing.
            Release(f, 0, 0);
            break;
        }
        case End::FocusLost: {
            QEvent lost(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(f, &lost);
            Release(f, 0, 0);
            break;
        }
        }
        EXPECT_FALSE(DragActive);
        EXPECT_TRUE(DraggedObjects.empty());
        if (c.moved > 0) {
            EXPECT_EQ(int(HexObjects[std::size_t(target)].size()), c.moved);
            EXPECT_EQ(int(HexObjects[std::size_t(source)].size()), 3 - c.moved);
            ASSERT_EQ(GameData.GameUndoStack.size(), 1u);
            EXPECT_EQ(GameData.GameUndoStack[0].caption, QStringLiteral("Unit Movement"));
            // A drop leaves the saved file of undo step 0, and the dropped pieces keep a moved
            // count of 0.
            EXPECT_TRUE(LocalFileExists(GameUndoFile(0)));
            for (int o : HexObjects[std::size_t(target)]) EXPECT_EQ(GameObjects[std::size_t(o)].moved, 0);
            // Undo puts them back.
            f->UnDoItClick();
            EXPECT_EQ(HexObjects[std::size_t(source)], before);
            EXPECT_TRUE(HexObjects[std::size_t(target)].empty());
        } else {
            EXPECT_EQ(HexObjects[std::size_t(source)], before);
            EXPECT_EQ(OnMapObjects, orderBefore);
            EXPECT_TRUE(GameData.GameUndoStack.empty());
            EXPECT_FALSE(LocalFileExists(GameUndoFile(0)));
        }
        // Whichever way the case ended, the source again holds its three piece pictures.
        EXPECT_EQ(HexUnitImages[std::size_t(source)].size(), 3u);
        form_.reset();
        ResetAll();
    }
}

TEST_F(PieceDrag, NoDragOnEmptyLocationsNorDuringAReplay)
{
    TMainForm* f = Open();
    // Without a replay, the press lands on an empty location; during a replay, it lands on the
    // stack itself. Neither may start a drag, and the later release must leave the stack's three
    // pieces where they are.
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        GameData.ReplayRunning = replay ? 1 : 0;
        Press(f, replay ? Loc(22, 15) : Loc(23, 13));
        f->dragDropTimerTimer();
        EXPECT_FALSE(DragActive);
        EXPECT_TRUE(GameData.GameUndoStack.empty());
        ReleaseAt(f, Loc(25, 15));
        EXPECT_EQ(HexObjects[std::size_t(Loc(22, 15))].size(), 3u);
    }
}

TEST_F(PieceDrag, OverlayKeepsTheMapUnderBlackPixels)
{
    TMainForm* f = Open();
    Press(f, Loc(22, 15));
    f->dragDropTimerTimer();
    ASSERT_TRUE(DragActive);
    ASSERT_TRUE(DragImage);
    // The map's own pixel at (5, 5) is read before any overlay is drawn over it.
    const TColor mapPixel = MapWinBitmap->Canvas()->Pixel(5, 5);
    // A picture that is black but for one pixel at (1, 1).
    DragImage->Canvas()->Brush.Color = clBlack;
    DragImage->Canvas()->FillRect(Rect(0, 0, DragImage->Width(), DragImage->Height()));
    DragImage->Canvas()->SetPixel(1, 1, clRed);
    DragMask->Canvas()->Brush.Color = clWhite;
    DragMask->Canvas()->FillRect(Rect(0, 0, DragMask->Width(), DragMask->Height()));
    DragMask->Canvas()->SetPixel(1, 1, clBlack);
    // With the picture's top-left corner at the pointer (4, 4), its only non-black pixel (1, 1)
    // falls on window pixel (5, 5). At (40, 40) the picture has moved away, so (5, 5) shows the
    // map again.
    f->MapWinMouseMove(Qt::NoModifier, 4, 4);
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(5, 5), clRed);
    f->MapWinMouseMove(Qt::NoModifier, 40, 40);
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(5, 5), mapPixel);
    // Ends the drag so the test leaves none running.
    CancelPieceDrag(f);
}

// A drag under way when its game goes (another is opened, the game is undone to before the drag,
// the game data are cleared) ends with it: no picture is left, and the release drops nothing. A
// game saved on the way keeps the dragged pieces where they stood.
TEST_F(PieceDrag, TheReadOutsShowWhatADropAndAnUndoLeft)
{
    // No pointer move after the release or the Undo: the location panel still follows.
    TMainForm* f = Open();
    const int source = Loc(22, 15), target = Loc(24, 16);
    Press(f, source);
    f->dragDropTimerTimer();
    ASSERT_TRUE(DragActive);
    MoveTo(f, target);
    // Label4 reads the location under the pointer; the target is still empty while the pieces are
    // held.
    EXPECT_EQ(f->Label4->text(), "Empty Loc");
    ReleaseAt(f, target);
    ASSERT_EQ(HexObjects[std::size_t(target)].size(), 3u);
    EXPECT_EQ(f->Label4->text(), "Have Units");
    f->UnDoItClick();
    ASSERT_TRUE(HexObjects[std::size_t(target)].empty());
    EXPECT_EQ(f->Label4->text(), "Empty Loc");
}

TEST_F(PieceDrag, ADragEndsWithItsGame)
{
    enum class Ends { OtherGameOpened, Undone, GameCleared };
    const int source = Loc(22, 15), target = Loc(24, 16);
    for (Ends how : {Ends::OtherGameOpened, Ends::Undone, Ends::GameCleared}) {
        SCOPED_TRACE(int(how));
        TMainForm* f = Open();
        Dialogs::ResetScript();
        Press(f, source);
        f->dragDropTimerTimer();
        ASSERT_TRUE(DragActive);
        ASSERT_EQ(DraggedObjects.size(), 3u);
        ASSERT_TRUE(HexObjects[std::size_t(source)].empty());
        MoveTo(f, target);

        switch (how) {
        case Ends::OtherGameOpened:
            // A change of this kind makes the game differ from its file, so opening another game
            // asks whether to save; the second button is queued only when the map itself is also
            // modified.
            GameObjects[1].facing = (GameObjects[1].facing + 60) % 360;   // a change the game's file lacks
            Dialogs::QueueButton(1);   // "Yes": save the game first
            if (MapModified) Dialogs::QueueButton(2);
            Dialogs::QueueOpen(sample_);
            Dialogs::QueueModal(1);   // the log-on window
            OpenGame(f);
            // Every scripted answer was used up.
            EXPECT_EQ(Dialogs::PendingAnswers(), 0);
            EXPECT_EQ(GameData.GameActive, 1);
            // The game read back is the one saved: the three pieces stand on their location.
            EXPECT_EQ(HexObjects[std::size_t(source)].size(), 3u);
            break;
        case Ends::Undone:
            // While dragging, the map window carries a cursor of its own.
            ASSERT_TRUE(f->MapWin->testAttribute(Qt::WA_SetCursor));   // the closed hand
            f->UnDoItClick();
            EXPECT_EQ(HexObjects[std::size_t(source)].size(), 3u);
            EXPECT_TRUE(GameData.GameUndoStack.empty());
            EXPECT_FALSE(f->MapWin->testAttribute(Qt::WA_SetCursor));  // the plain pointer again
            EXPECT_EQ(f->Label4->text(), "Empty Loc");                 // the read-out of the target
            break;
        case Ends::GameCleared: ClearGameData(false, false); break;
        }
        EXPECT_FALSE(DragActive);
        EXPECT_TRUE(DraggedObjects.empty());
        EXPECT_EQ(DragImage, nullptr);
        EXPECT_EQ(DragMask, nullptr);

        // Clearing the game data can leave HexObjects empty, so the source is only read when it
        // exists.
        const std::vector<std::int32_t> before =
            HexObjects.empty() ? std::vector<std::int32_t>{} : HexObjects[std::size_t(source)];
        ReleaseAt(f, target);
        EXPECT_FALSE(DragActive);
        if (!HexObjects.empty()) {
            EXPECT_TRUE(HexObjects[std::size_t(target)].empty()) << "the release dropped pieces";
            EXPECT_EQ(HexObjects[std::size_t(source)], before);
        }
        // Whichever way the game went, no object stands on the target.
        for (const units_struct& o : GameObjects) EXPECT_NE(o.location, target);
        // Script, form and global state are reset so the next way of ending starts afresh.
        Dialogs::ResetScript();
        form_.reset();
        ResetAll();
    }
}

}  // namespace
