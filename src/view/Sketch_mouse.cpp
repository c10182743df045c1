/*
 * Handles pointer input for the sketch tools on the map window. A press records either the handle
 * of the selected object that was grabbed or the start point of a new object. Pointer moves draw a
 * rubber-band outline from that state, and the release turns it into map coordinates inside one
 * undo step. The press mode, drag handle and start point live in MapVec and are shared by the
 * three calls, so a release depends on the press before it. The pick tool reads an object index
 * from a hit picture, and colour picking reads the map window's own pixels.
 */
#include "view/Sketch_mouse.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "mapedit/Sketch_objects.h"
#include "core/Sketch_records.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "platform/Graphics.h"
#include "render/Draw_layers.h"
#include "view/Map_feedback.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "view/mapmain.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <cstdlib>
#include <utility>

namespace {

void SetMapCursor(TMainForm* form, Qt::CursorShape shape)
{
    if (form && form->MapWin) form->MapWin->setCursor(shape);
}

// Maps a handle number to its cursor: 1 and 2 move the top or bottom edge, 3 and 4 a side, 5 with
// 8 and 6 with 7 the corners along each diagonal, and 10 moves the whole object.
Qt::CursorShape HandleCursor(int handle)
{
    switch (handle) {
    case 1: case 2: return Qt::SizeVerCursor;
    case 3: case 4: return Qt::SizeHorCursor;
    case 5: case 8: return Qt::SizeFDiagCursor;
    case 6: case 7: return Qt::SizeBDiagCursor;
    case 10: return Qt::DragMoveCursor;
    default: return Qt::ArrowCursor;
    }
}

// Forgets the outline of a drag that stores nothing.
void DropOutline(TMainForm* form)
{
    // A first pair of -1 means no outline is shown, so there is nothing to clear or repaint.
    if (RubberBandRect[0] == -1 && RubberBandRect[1] == -1) return;
    RubberBandRect = {-1, -1, -1, -1};
    RefreshMap(form);
}

}  // namespace

void SketchPress(TMainForm* form, int mode, int x, int y)
{
    if (mode == ToolSketchPick) {
        TBitmap* const hits = SketchHitPicture();
        if (!hits) return;
        // The hit picture is read in buffer coordinates, so the window point is shifted by the
        // buffer offset; a value v from 1000 up selects object v - 1000, for example 1003 selects
        // object 3.
        const TColor v = hits->Canvas()->Pixel(x + BufferOffsetX, y + BufferOffsetY);
        if (v == 0xFFFFFFFFu || v < 1000) return;   // no object there: the selection stays
        if (DsnPnl_Sketch) DsnPnl_Sketch->SelectSketchObject(static_cast<int>(v - 1000), true);
        return;
    }
    // The press mode is kept so that the release can check that it ends a press made in the same
    // tool.
    if (!IsSketchDrawTool(mode)) return;
    SetMapCursor(form, Qt::ArrowCursor);
    MapVec.SketchPressMode = mode;
    // A press on a handle of the selected object reshapes that object; anywhere else the press
    // point starts a new object.
    const int h = HitSketchHandle(x, y);
    if (h != 0) {
        MapVec.SketchDragHandle = h;
        return;
    }
    MapVec.SketchDragHandle = 0;
    MapVec.SketchDragStartX = x;
    MapVec.SketchDragStartY = y;
}

bool SketchPointerMove(TMainForm* form, int x, int y)
{
    // While handle 11 is set, the move ends here with true, and no outline or cursor change is
    // made.
    if (MapVec.SketchDragHandle == 11) return true;
    SetMapCursor(form, Qt::ArrowCursor);
    // The outline follows the pointer only while ButtonHeld is 1 and the press was made in the
    // current tool; otherwise only the cursor shows which handle lies under the pointer.
    const bool held = form && form->ButtonHeld == 1 && MapVec.SketchPressMode == DesignMode;
    if (!held) {
        if (MapVec.SelectedSketchObject >= 0) {
            const int h = HitSketchHandle(x, y);
            if (h != 0) SetMapCursor(form, HandleCursor(h));
        }
        return false;
    }
    const int handle = MapVec.SketchDragHandle;
    int x1 = MapVec.SketchDragStartX, y1 = MapVec.SketchDragStartY, x2 = x, y2 = y;
    // A reshape starts from the object's stored rectangle and moves only the edges named by the
    // handle; a new object's outline runs from the press point to the pointer.
    if (handle >= 1 && handle <= 10) {
        // The selected object may have gone since the press, so the selection is dropped and no
        // outline is drawn.
        if (!SketchObjectExists(MapVec.SelectedSketchLayer, MapVec.SelectedSketchObject)) {
            MapVec.SelectedSketchObject = -1;
            return false;
        }
        GetSketchObjectRect(MapVec.SelectedSketchLayer, MapVec.SelectedSketchObject, x1, y1, x2, y2);
        switch (handle) {
        case 1: y1 = y; break;
        case 2: y2 = y; break;
        case 3: x2 = x; break;
        case 4: x1 = x; break;
        case 5: x1 = x, y1 = y; break;
        case 6: x2 = x, y1 = y; break;
        case 7: x1 = x, y2 = y; break;
        case 8: x2 = x, y2 = y; break;
        case 10: {
            // A move keeps half the width and height around the pointer: (10,20)-(30,40) dragged
            // to (100,100) becomes (90,90)-(110,110); when the corners ran along the other
            // diagonal, the swap keeps that direction.
            const int w = std::abs(x1 - x2) / 2, h = std::abs(y1 - y2) / 2;
            const bool slant = (x1 < x2 && y1 > y2) || (x1 > x2 && y1 < y2);
            x1 = x - w;
            x2 = x + w;
            y1 = y - h;
            y2 = y + h;
            if (slant) std::swap(y1, y2);
            break;
        }
        default: break;
        }
    }
    DrawSketchRubberBand(form, x1, y1, x2, y2, 0, -1);
    return false;
}

void SketchRelease(TMainForm* form, Qt::MouseButton button, int x, int y)
{
    // Clearing the press mode first means that every path out of the release leaves no press
    // pending.
    const int pressMode = MapVec.SketchPressMode;
    MapVec.SketchPressMode = -1;
    if (MapVec.SketchDragHandle == 11) {
        SetMapCursor(form, Qt::DragMoveCursor);
        MapVec.SketchDragHandle = 0;
        return;
    }
    // Only the release of a left press in this tool stores anything.
    if (button != Qt::LeftButton || pressMode != DesignMode || !IsSketchDrawTool(DesignMode)) {
        DropOutline(form);
        return;
    }
    const int handle = MapVec.SketchDragHandle;
    if (handle >= 1 && handle <= 10 &&
        !SketchObjectExists(MapVec.SelectedSketchLayer, MapVec.SelectedSketchObject)) {
        MapVec.SelectedSketchObject = -1;
        MapVec.SketchDragHandle = 0;
        DropOutline(form);
        return;
    }
    // What the drawing of the selected object reaches now (its handles go with the selection).
    std::vector<TRect> changed;
    // The old reach is taken before the change, so both where the object was and where it is now
    // get repainted.
    if (SketchObjectExists(MapVec.SelectedSketchLayer, MapVec.SelectedSketchObject))
        changed.push_back(SketchObjectReach(MapVec.SelectedSketchLayer, MapVec.SelectedSketchObject));
    int ox = 0, oy = 0;
    // Window pixels plus the view origin give the map pixels that are stored in the object.
    GetViewOriginPx(ox, oy);
    const int layer = GetOrCreateLayer(LayerObjects);
    if (layer < 0) {
        DropOutline(form);
        return;
    }
    CurrentLayer = layer;
    BeginUndoStep(UndoKindNone, QStringLiteral("Map Operation"));
    UndoOperation(MapUndoOp::Push);

    auto& objects = MapLayers[static_cast<std::size_t>(layer)].LayerObjects;
    int target = layer;
    int o = -1;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    const int px = x + ox, py = y + oy;
    // Handles 1 to 10 reshape the selected object, which may lie on a layer other than the objects
    // layer; any other value makes a new object.
    const bool fresh = handle < 1 || handle > 10;
    if (!fresh) {
        target = MapVec.SelectedSketchLayer;
        o = MapVec.SelectedSketchObject;
        const vectortype_struct& s = MapLayers[static_cast<std::size_t>(target)].LayerObjects[static_cast<std::size_t>(o)];
        // Only the first entry of each coordinate list is read, and it counts as 0 when the list
        // is empty.
        const auto at0 = [](const std::vector<std::int32_t>& v) { return v.empty() ? 0 : v[0]; };
        X1 = at0(s.VecLeft);
        Y1 = at0(s.VecTop);
        X2 = at0(s.VecRight);
        Y2 = at0(s.VecBottom);
        const int W = X2 - X1, H = Y2 - Y1;
        switch (handle) {
        case 1: Y1 = py; break;
        case 2: Y2 = py; break;
        case 3: X2 = px; break;
        case 4: X1 = px; break;
        case 5: X1 = px, Y1 = py; break;
        case 6: X2 = px, Y1 = py; break;
        case 7: X1 = px, Y2 = py; break;
        case 8: X2 = px, Y2 = py; break;
        case 10:
            // With W 20, H 10 and the pointer at map (100,50), the object becomes
            // (90,45)-(110,55).
            X1 = px - W / 2;
            Y1 = py - H / 2;
            X2 = px + W / 2;
            Y2 = py + H / 2;
            break;
        default: break;
        }
    } else {
        const int n = static_cast<int>(objects.size());
        // A layer whose single object has a negative kind reuses that slot, reset and given the
        // base zoom level, instead of growing to two entries.
        if (n == 1 && objects[0].VecKind < 0) {
            o = 0;
            const std::int32_t level = BaseZoomLevel;
            objects[0] = vectortype_struct{};
            objects[0].VecZoomLevel = level;
        } else {
            objects.emplace_back();
            o = n;
            objects.back().VecZoomLevel = BaseZoomLevel;
        }
        MapVec.SelectedSketchObject = o;
        MapVec.SelectedSketchLayer = layer;
        // The start point was kept in window pixels, so it gets the same origin shift as the
        // release point.
        X1 = MapVec.SketchDragStartX + ox;
        Y1 = MapVec.SketchDragStartY + oy;
        X2 = px;
        Y2 = py;
    }
    MapLayers[static_cast<std::size_t>(target)].LayerObjects[static_cast<std::size_t>(o)].VecKind = SketchToolKind(DesignMode);
    if (DsnPnl_Sketch) DsnPnl_Sketch->ApplySketchStyleToSelected();
    if (DesignMode == ToolSketchText) {
        // Text objects ignore the dragged size and take a square of the first font size from the
        // start corner, or a size of 0 when no font size is listed.
        const int s = SketchFontSizes.empty() ? 0 : SketchFontSizes[0];
        X2 = X1 + s;
        Y2 = Y1 + s;
    }
    SetSketchObjectRect(target, o, BaseZoomLevel, X1, Y1, X2, Y2);
    MapModified = 1;
    MapVec.SketchDragHandle = 0;
    MapVec.SketchDragStartX = X1;
    MapVec.SketchDragStartY = Y1;
    RubberBandRect = {-1, -1, -1, -1};
    changed.push_back(SketchObjectReach(target, o));
    RefreshMapRegions(form, changed);
    FillSketchObjectList(CurrentLayer);
    if (fresh && DsnPnl_Sketch && DsnPnl_Sketch->Sktch_LstBox->count() > 0) {
        // For a new object, row 0 is selected with the list's signals blocked, so this change
        // raises no selection signal.
        const QSignalBlocker quiet(DsnPnl_Sketch->Sktch_LstBox);
        DsnPnl_Sketch->Sktch_LstBox->setCurrentRow(0);
    }
}

void SketchPickColour(TMainForm*, Qt::MouseButton button, int x, int y)
{
    if (!MapWinBitmap || !DsnPnl_Sketch) return;
    // A pixel read of 0xFFFFFFFF is ignored; otherwise only the low 24 bits go into swatch 0 for
    // the left button and swatch 1 for any other button.
    const TColor c = MapWinBitmap->Canvas()->Pixel(x, y);
    if (c == 0xFFFFFFFFu) return;
    DsnPnl_Sketch->FillSwatch(button == Qt::LeftButton ? 0 : 1, c & 0xFFFFFF);
}
