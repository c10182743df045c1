/*
 * Lifts game pieces off the map and lets the pointer carry them to another location. A press
 * starts dragDropTimer. If the button is still held when the timer fires, the pieces the viewer
 * commands are taken from the press point or the select-objects window, an undo step is pushed and
 * the drawing order is saved. CreateDragImage then builds a picture and mask and removes the
 * pieces from the map. Moves only shift the picture, which DrawDragOverlay masks onto the map
 * bitmap. A drop elsewhere places the pieces; a drop on the source or off the map, or a cancel,
 * puts them back and drops the step.
 */
#include "view/Unit_drag.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Player_rights.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMESelectObjects.h"
#include "state/Drag_state.h"
#include "state/Stack_marks.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "render/Renderer.h"
#include "view/Map_blit.h"
#include "render/Unit_stacks.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QCursor>
#include <QRgb>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The scratch picture holds the stacked symbols; each further piece is drawn 2 pixels lower, at
// most 200, and anything past the bottom is cut off.
constexpr int kWorkWidth = 500;
constexpr int kWorkHeight = 1500;

// The sheet and cell of a unit symbol at the zoom slot; false when any part of it is missing.
bool UnitSymbolCell(int set, int symbol, int zoom, const TBitmap*& sheet, TRect& cell)
{
    if (set < 0 || set >= static_cast<int>(UnitSymbolSets.size()) || zoom < 0) return false;
    const symbol_data& s = UnitSymbolSets[static_cast<std::size_t>(set)];
    if (symbol < 0 || symbol >= static_cast<int>(s.Symbols.size())) return false;
    if (zoom >= static_cast<int>(s.Sheets.size()) || !s.Sheets[static_cast<std::size_t>(zoom)].Sheet) return false;
    const symbol_data_struct& sym = s.Symbols[static_cast<std::size_t>(symbol)];
    const auto z = static_cast<std::size_t>(zoom);
    if (z >= sym.Left.size() || z >= sym.Right.size() || z >= sym.Top.size() || z >= sym.Bottom.size()) return false;
    // Stored right and bottom are inclusive, hence the +1: Left 0 and Right 31 give a width of 32.
    // The cell is then clipped to the sheet.
    cell = TRect{sym.Left[z], sym.Top[z], sym.Right[z] + 1, sym.Bottom[z] + 1};
    sheet = s.Sheets[z].Sheet.get();
    const TRect whole{0, 0, sheet->Width(), sheet->Height()};
    cell.Left = std::max(cell.Left, whole.Left);
    cell.Top = std::max(cell.Top, whole.Top);
    cell.Right = std::min(cell.Right, whole.Right);
    cell.Bottom = std::min(cell.Bottom, whole.Bottom);
    return cell.Width() > 0 && cell.Height() > 0;
}

}  // namespace

int CreateDragImage(const std::vector<int>& objects, int x, int y)
{
    if (objects.empty()) return -1;
    DraggedObjects.clear();
    DragStartX = DragImageX = x;
    DragStartY = DragImageY = y;
    std::vector<int> list = objects;
    // When the window's selection stands on the same location as the first piece pressed, the
    // whole selection is dragged instead.
    if (!SelectedHexObjects.empty() && IsValidObject(SelectedHexObjects.front()) && IsValidObject(list.front()) &&
        Obj(SelectedHexObjects.front()).location == Obj(list.front()).location)
        list = SelectedHexObjects;
    // Only what the viewer commands goes with the pointer: another side's units stay.
    list = ObjectsViewerCommands(list);
    if (list.empty()) return -1;

    TBitmap work(kWorkWidth, kWorkHeight, pf24bit);
    work.Canvas()->Brush.Color = clBlack;
    work.Canvas()->Brush.Style = bsSolid;
    work.Canvas()->FillRect(TRect{0, 0, kWorkWidth, kWorkHeight});
    work.Canvas()->CopyMode = cmSrcCopy;
    int widest = 0, lowest = 0;
    bool sawUnit = false, sawOther = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int object = list[i];
        if (!IsValidObject(object)) continue;
        const units_struct& o = Obj(object);
        const int symbol = (o.kind == ObjectCard && o.faceUp == 0) ? 0 : o.symbol;   // a face-down card shows its back
        // Each piece sits 2 pixels below the one before it, so the third piece starts at row 4 and
        // the stack's depth shows.
        const int offset = 2 * static_cast<int>(std::min<std::size_t>(i, 100));
        const TBitmap* sheet = nullptr;
        TRect cell;
        if (UnitSymbolCell(o.symbolSet, symbol, ZoomLevel, sheet, cell)) {
            const int w = std::min(cell.Width(), kWorkWidth);
            const int h = std::min(cell.Height(), kWorkHeight - offset);
            if (h > 0) {
                work.Canvas()->CopyRect(TRect{0, offset, w, offset + h}, sheet->Canvas(),
                                        TRect{cell.Left, cell.Top, cell.Left + w, cell.Top + h});
                widest = std::max(widest, w);
                lowest = std::max(lowest, offset + h);
            }
        }
        // The first valid piece sets the source location and marks the drag active.
        if (DraggedObjects.empty()) {
            DragSourceHex = o.location;
            DragActive = 1;
        }
        DraggedObjects.push_back(object);
        (o.kind == ObjectUnit ? sawUnit : sawOther) = true;
        // DragKind is 1 for units only, 2 for other objects only, and 3 for a mix.
        DragKind = sawUnit && sawOther ? 3 : sawUnit ? 1 : 2;
    }

    DragImage.reset();
    DragMask.reset();
    if (widest > 0 && lowest > 0) {
        DragImage = std::make_unique<TBitmap>(widest, lowest, pf24bit);
        DragImage->Canvas()->CopyMode = cmSrcCopy;
        DragImage->Canvas()->CopyRect(TRect{0, 0, widest, lowest}, work.Canvas(), TRect{0, 0, widest, lowest});
        DragMask = std::make_unique<TBitmap>(widest, lowest, pf24bit);
        for (int row = 0; row < lowest; ++row) {
            const auto* src = reinterpret_cast<const QRgb*>(DragImage->ScanLine(row));
            auto* dst = reinterpret_cast<QRgb*>(DragMask->ScanLine(row));
            for (int col = 0; col < widest; ++col)
                dst[col] = (src[col] & 0xFFFFFF) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    // The pieces leave the map at once, so the source location redraws without them while they
    // follow the pointer.
    RemoveObjectsFromMap(DraggedObjects);
    return static_cast<int>(DraggedObjects.size());
}

namespace {

bool g_undoPushed = false;                 // the drag's undo step was pushed
std::vector<std::int32_t> g_drawOrderBefore; // OnMapObjects when the drag began

// Puts the dragged pieces back where they stood, in the drawing order they had, and drops the
// drag's undo step.
void PutPiecesBack()
{
    const int source = DragSourceHex;
    const StackMarksCollected collected;   // the stacks are rebuilt once, with the order back
    PlaceOrMoveUnits(source, DraggedObjects, PlaceMode::WithoutUndo);
    // The drawing order saved at the lift is restored, so the pieces regain their place in the
    // stack.
    OnMapObjects = g_drawOrderBefore;
    if (source >= 0 && source < static_cast<int>(HexObjects.size())) RebuildHexObjectList(source, true);
    // The step pushed at the lift is taken off again, since the pieces ended where they began.
    if (g_undoPushed) DiscardLastGameUndo();
    g_undoPushed = false;
}

// The select-objects window lists the objects under the window point when the viewer may see two
// or more of them, and shows; otherwise it closes.
void OfferObjectsAtPoint(int x, int y)
{
    if (!GMESelectObjects) return;
    const std::vector<int> objects = ObjectsAtPoint(AnyObjectKind, x, y);
    const int location = objects.empty() ? -1 : GameObjects[static_cast<std::size_t>(objects.front())].location;
    // The window opens only when two or more objects lie there and it lists more than one of them;
    // otherwise it closes, through FormClose when it is hidden.
    if (objects.size() > 1 && ShowObjectsAtHex(GMESelectObjects, objects, location) > 1) {
        GMESelectObjects->show();
        return;
    }
    if (GMESelectObjects->isVisible()) GMESelectObjects->close();
    else GMESelectObjects->FormClose();
}

// Ends the drag and redraws where the pieces left and where they went.
void EndDrag(TMainForm* form, const std::vector<int>& locations)
{
    DragActive = 0;
    DraggedObjects.clear();
    g_drawOrderBefore.clear();
    DragImage.reset();   // the picture under the pointer goes with the drag
    DragMask.reset();
    if (form && form->MapWin) form->MapWin->unsetCursor();
    RefreshMapLocations(form, locations);
}

}  // namespace

void GamePiecePress(TMainForm* form, int location, int, int)
{
    if (!form) return;
    // The press only arms the timer and highlights the location in white; whether this is a click
    // or a drag is decided when the timer fires.
    form->dragDropTimer->start();
    SetSingleHexHighlight(location, 0xFFFFFF);
    RefreshMapLocations(form, {location});
}

void TMainForm::dragDropTimerTimer()
{
    dragDropTimer->stop();
    if (ButtonHeld == 1) {
        if (GameData.ReplayRunning != 0 || DragActive) return;
        const bool windowShown = GMESelectObjects && GMESelectObjects->isVisible();
        std::vector<int> objects = ObjectsViewerCommands(windowShown ? SelectedHexObjects : ObjectsAtPoint(AnyObjectKind, PressX, PressY));
        // With StackDisplayMode 0, a press on a stack lifts only the last object in its list.
        if (!windowShown && StackDisplayMode == 0 && objects.size() > 1) objects = {objects.back()};
        if (objects.empty()) return;
        // The undo step is pushed and the drawing order saved before the lift, because
        // CreateDragImage removes the pieces from the map.
        g_undoPushed = PushPlaceOrMoveUndo(PlaceMode::Moving);
        SetSingleHexHighlight(-1, 0xFFFFFF);
        g_drawOrderBefore = OnMapObjects;
        // When nothing can be lifted, the step just pushed is taken back, so no empty undo step
        // remains.
        if (CreateDragImage(objects, PressX, PressY) < 0) {
            if (g_undoPushed) DiscardLastGameUndo();
            g_undoPushed = false;
            return;
        }
        RefreshMapLocations(this, {DragSourceHex});
        if (MapWin) MapWin->setCursor(Qt::ClosedHandCursor);
        return;
    }
    // A click: the pieces pressed are offered in the select-objects window (one or none close it).
    OfferObjectsAtPoint(PressX, PressY);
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

void GamePiecesDrop(TMainForm* form, int location, int x, int y)
{
    if (DragActive == 0) return;
    DragActive = 0;
    // A drop off the map or on the source location is no move, so the pieces go back.
    if (location < 0 || location >= MapData.MapHexCount || location == DragSourceHex) {
        PutPiecesBack();
    } else {
        const std::vector<int> moved = DraggedObjects;
        const StackMarksCollected collected;   // every stack is rebuilt once, for all the pieces
        PlaceOrMoveUnits(location, moved, PlaceMode::WithoutUndo);
        RecordPiecesMovedReplay(moved, location);
        // The pushed step now records this move, so the flag is cleared to keep a later
        // PutPiecesBack from discarding it.
        g_undoPushed = false;
        RebuildStacksAfterMove();
    }
    EndDrag(form, {DragSourceHex, location});
    // The window that lists a location follows the pieces to where they were dropped.
    if (GMESelectObjects && GMESelectObjects->isVisible()) OfferObjectsAtPoint(x, y);
}

void CancelPieceDrag(TMainForm* form)
{
    if (DragActive == 0) return;
    DragActive = 0;
    if (form) {
        // Clearing the held button and stopping the timer keep a pending timer from starting a new
        // drag.
        form->ButtonHeld = 0;
        form->dragDropTimer->stop();
    }
    PutPiecesBack();
    EndDrag(form, {DragSourceHex});
}

void DrawDragOverlay()
{
    if (DragActive == 0 || !DragImage || !DragMask || !MapWinBitmap || DragImage->Empty()) return;
    const int w = DragImage->Width(), h = DragImage->Height();
    TCanvas* c = MapWinBitmap->Canvas();
    const TCopyMode old = c->CopyMode;
    const TRect dest = Rect(DragImageX, DragImageY, DragImageX + w, DragImageY + h);
    // AND with the mask cuts the symbols' shape into the map, then OR with the picture paints them
    // in; the old copy mode is restored afterwards.
    c->CopyMode = cmSrcAnd;
    c->CopyRect(dest, DragMask->Canvas(), Rect(0, 0, w, h));
    c->CopyMode = cmSrcPaint;
    c->CopyRect(dest, DragImage->Canvas(), Rect(0, 0, w, h));
    c->CopyMode = old;
}

void ResetPieceDragGlobals()
{
    // Only the undo flag and the saved drawing order are reset here; the shared drag state is left
    // as it is.
    g_undoPushed = false;
    g_drawOrderBefore.clear();
}
