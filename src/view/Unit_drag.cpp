#include "view/Unit_drag.h"

#include "core/Layer_store.h"
#include "core/Map_undo.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_records.h"
#include "game/Game_undo.h"
#include "platform/Graphics.h"
#include "play/Play_records.h"
#include "play/Replay_recording.h"
#include "play/TGMESelectObjects.h"
#include "state/Drag_state.h"
#include "view/General_graphics.h"
#include "view/Renderer.h"
#include "view/Unit_stacks.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QCursor>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace {

bool g_undoPushed = false;                 // the drag's undo step was pushed
std::vector<std::int32_t> g_drawOrderBefore; // OnMapObjects when the drag began

// Puts the dragged pieces back where they stood, in the drawing order they had, and drops the
// drag's undo step.
void PutPiecesBack()
{
    const int source = DragSourceHex;
    PlaceOrMoveUnits(source, DraggedObjects, 5);
    OnMapObjects = g_drawOrderBefore;
    if (source >= 0 && source < static_cast<int>(HexObjects.size())) RebuildHexObjectList(source, true);
    if (g_undoPushed) DiscardLastGameUndo();
    g_undoPushed = false;
}

void EndDrag(TMainForm* form)
{
    DragActive = 0;
    DraggedObjects.clear();
    g_drawOrderBefore.clear();
    if (form && form->MapWin) form->MapWin->unsetCursor();
    RefreshMap(form);
}

}  // namespace

void GamePiecePress(TMainForm* form, int location, int, int)
{
    if (!form) return;
    form->dragDropTimer->start();
    SetSingleHexHighlight(location, 0xFFFFFF);
    RefreshMap(form);
}

void TMainForm::dragDropTimerTimer()
{
    dragDropTimer->stop();
    if (ButtonHeld == 1) {
        if (GameData.ReplayRunning != 0 || DragActive) return;
        const bool windowShown = GMESelectObjects && GMESelectObjects->isVisible();
        std::vector<int> objects = windowShown ? SelectedHexObjects : ObjectsAtPoint(-1, PressX, PressY);
        if (!windowShown && StackDisplayMode == 0 && objects.size() > 1) objects = {objects.back()};
        if (objects.empty()) return;
        BeginUndoStep(100, QStringLiteral("Unit Movement"));
        g_undoPushed = GameUndo(1);
        SetSingleHexHighlight(-1, 0xFFFFFF);
        g_drawOrderBefore = OnMapObjects;
        if (CreateDragImage(objects, PressX, PressY) < 0) {
            if (g_undoPushed) DiscardLastGameUndo();
            g_undoPushed = false;
            return;
        }
        RefreshMap(this);
        if (MapWin) MapWin->setCursor(Qt::ClosedHandCursor);
        return;
    }
    // A click: the select-objects window that lists the pieces comes with its own unit; until then
    // the press only highlights, and a click on one piece or none closes the window.
    const std::vector<int> objects = ObjectsAtPoint(-1, PressX, PressY);
    if (objects.size() <= 1 && GMESelectObjects && GMESelectObjects->isVisible()) GMESelectObjects->close();
    RefreshMap(this);
}

bool GamePiecesDragActive() { return DragActive != 0; }

void GamePiecesDragMove(TMainForm* form, int x, int y)
{
    if (!form || form->ButtonHeld != 1 || DragActive == 0) return;
    DragImageX = x;
    DragImageY = y;
    BlitMapBuffer(form->MapWin);
}

void GamePiecesDrop(TMainForm* form, int location, int, int)
{
    if (DragActive == 0) return;
    DragActive = 0;
    if (location < 0 || location >= MapData.MapHexCount || location == DragSourceHex) {
        PutPiecesBack();
    } else {
        const std::vector<int> moved = DraggedObjects;
        PlaceOrMoveUnits(location, moved, 4);
        RecordPiecesMovedReplay(moved, location);
        g_undoPushed = false;
        RebuildStacksAfterMove();
    }
    EndDrag(form);
}

void CancelPieceDrag(TMainForm* form)
{
    if (DragActive == 0) return;
    DragActive = 0;
    if (form) {
        form->ButtonHeld = 0;
        form->dragDropTimer->stop();
    }
    PutPiecesBack();
    EndDrag(form);
}

void DrawDragOverlay()
{
    if (DragActive == 0 || !DragImage || !DragMask || !MapWinBitmap || DragImage->Empty()) return;
    const int w = DragImage->Width(), h = DragImage->Height();
    TCanvas* c = MapWinBitmap->Canvas();
    const TCopyMode old = c->CopyMode;
    const TRect dest = Rect(DragImageX, DragImageY, DragImageX + w, DragImageY + h);
    c->CopyMode = cmSrcAnd;
    c->CopyRect(dest, DragMask->Canvas(), Rect(0, 0, w, h));
    c->CopyMode = cmSrcPaint;
    c->CopyRect(dest, DragImage->Canvas(), Rect(0, 0, w, h));
    c->CopyMode = old;
}

void ResetPieceDragGlobals()
{
    g_undoPushed = false;
    g_drawOrderBefore.clear();
}
