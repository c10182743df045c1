/*
 * Draws passing feedback straight onto MapWinBitmap and asks the map window to repaint. It shows a
 * box listing the objects under the pointer, a rubber band following the sketch tools, and the
 * stack hit picture for debugging, and it tells which handle of the selected sketch object a point
 * is on. HoverBoxShown and HoverBoxKey record whether the box is up and for which location. The
 * rubber band is drawn with an XOR pen and its last shape is kept in RubberBandRect, so each call
 * draws the old shape again to remove it.
 */
#include "view/Map_feedback.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_visibility.h"
#include "core/Sketch_records.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/General_graphics.h"
#include "render/Renderer.h"
#include "view/Map_blit.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "view/mapmain.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// The system highlight colour, for the objects selected in the select-objects window.
TColor HighlightTextColour() { return QRgbToTColor(QGuiApplication::palette().color(QPalette::Highlight).rgb()); }

}  // namespace

// When no visible object is under the point, the box is marked gone (key -1) and the window is
// left as it is.
void DrawHoverBox(TMainForm* form, int x, int y, int location, int)
{
    if (!MapWinBitmap || MapWinBitmap->Empty()) return;
    std::vector<QString> lines;
    std::vector<TColor> colours;
    for (std::int32_t object : ObjectsAtPoint(AnyObjectKind, x, y)) {
        if (GetObjectVisibilityToViewer(object) == 0) continue;   // what the viewer may not see stays out
        lines.push_back(GetObjectDescription(object, false, false));
        const bool selected = std::find(SelectedHexObjects.begin(), SelectedHexObjects.end(), object) !=
                              SelectedHexObjects.end();
        colours.push_back(selected ? HighlightTextColour() : clSilver);
    }
    if (lines.empty()) {
        HoverBoxShown = 0;
        HoverBoxKey = -1;
        return;
    }
    // BlitMapBuffer runs before the box is drawn, so the box goes on top of what it puts there.
    BlitMapBuffer(form ? form->MapWin : nullptr);
    HoverBoxShown = 1;
    // More than 20 lines are cut to 20 plus a "* More..." line, so 35 objects show 20 lines and
    // the marker.
    if (lines.size() > 20) {
        lines.resize(21);
        colours.resize(21);
        lines[20] = QStringLiteral("* More...");
    }
    TCanvas* c = MapWinBitmap->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = 0x2C2C2C;
    c->Font.Name = QStringLiteral("SmallFonts");
    c->Font.Size = 7;
    // The box is as wide as the widest line with two spaces on each side, and as high as all the
    // lines plus 2.
    int width = 0, height = 2;
    for (const QString& l : lines) {
        width = std::max(width, c->TextWidth(QStringLiteral("  ") + l + QStringLiteral("  ")));
        height += c->TextHeight(l);
    }
    // The cell size passed to PlacePopupRect is the first terrain set's cell size at this zoom
    // capped at 15, or 15 when there is none.
    int cell = 15;
    if (!TerrainSymbolSets.empty() && ZoomLevel >= 0 &&
        ZoomLevel < static_cast<int>(TerrainSymbolSets[0].CellSizes.size()))
        cell = std::min(15, static_cast<int>(TerrainSymbolSets[0].CellSizes[static_cast<std::size_t>(ZoomLevel)]));
    int left = 0, top = 0;
    PlacePopupRect(x, y, width, height, cell, left, top);
    HoverBoxKey = location;
    c->CopyMode = cmSrcCopy;
    c->Pen.Mode = pmCopy;
    c->Pen.Style = psSolid;
    c->Pen.Width = 2;
    c->Pen.Color = clSilver;   // the outer frame
    c->Rectangle(left - 2, top - 2, left + width + 2, top + height + 2);
    // The black frame lies on the box's own edge, inside the silver one.
    c->Pen.Color = clBlack;
    c->Rectangle(left, top, left + width, top + height);
    int ty = top;
    // Text goes on with a clear brush, so the dark fill shows behind it.
    c->Brush.Style = bsClear;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        c->Font.Color = colours[i];
        c->TextOut(left + 1, ty + 1, QStringLiteral(" ") + lines[i] + QStringLiteral(" "));
        ty += c->TextHeight(lines[i]);
    }
    c->Brush.Style = bsSolid;
    c->Pen.Width = 1;
    if (form && form->MapWin) form->MapWin->update();
}

namespace {

// The line tool draws its bounding rectangle and the line itself, the rectangle and text tools a
// rectangle, and the ellipse tool an ellipse; other modes draw nothing.
void RubberBandShape(TCanvas* c, int x1, int y1, int x2, int y2)
{
    switch (DesignMode) {
    case ToolSketchLine:
        c->Rectangle(x1, y1, x2, y2);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
        break;
    case ToolSketchRectangle:
    case ToolSketchText: c->Rectangle(x1, y1, x2, y2); break;
    case ToolSketchEllipse: c->Ellipse(x1, y1, x2, y2); break;
    default: break;
    }
}

}  // namespace

void DrawSketchRubberBand(TMainForm* form, int x1, int y1, int x2, int y2, int, int)
{
    if (!MapWinBitmap || MapWinBitmap->Empty()) return;
    TCanvas* c = MapWinBitmap->Canvas();
    // Pen and brush are restored at the end, so the XOR setup does not carry over into other
    // drawing on this canvas.
    const TPen savedPen = c->Pen;
    const TBrush savedBrush = c->Brush;
    c->Pen.Color = clWhite;
    c->Pen.Mode = pmXor;
    c->Pen.Width = 2;
    c->Pen.Style = psSolid;
    c->Brush.Color = clBlack;
    c->Brush.Style = bsSolid;
    if (MapBuffer) {
        MapBuffer->Canvas()->Pen.Style = psSolid;
        MapBuffer->Canvas()->Brush.Style = bsClear;
    }
    // RubberBandRect starting with -1, -1 means nothing is drawn yet. Otherwise the previous shape
    // is drawn again, which with the XOR pen removes it, before the new shape is drawn and stored.
    if (RubberBandRect[0] != -1 || RubberBandRect[1] != -1)
        RubberBandShape(c, RubberBandRect[0], RubberBandRect[1], RubberBandRect[2], RubberBandRect[3]);
    RubberBandShape(c, x1, y1, x2, y2);
    RubberBandRect = {x1, y1, x2, y2};
    c->Pen = savedPen;
    c->Brush = savedBrush;
    if (form && form->MapWin) form->MapWin->update();
}

// Returns 0 for no hit, 1 to 8 for a handle and 10 for the body of the selected sketch object, and
// only while the current layer is a non-empty objects layer.
int HitSketchHandle(int x, int y)
{
    if (MapVec.SelectedSketchObject < 0 || !IsValidLayerSlot(CurrentLayer)) return 0;
    const layer_struct& current = MapLayers[static_cast<std::size_t>(CurrentLayer)];
    if (current.LayerType != LayerObjects || current.LayerObjects.empty()) return 0;
    if (!IsValidLayerSlot(MapVec.SelectedSketchLayer)) return 0;
    const auto& objects = MapLayers[static_cast<std::size_t>(MapVec.SelectedSketchLayer)].LayerObjects;
    if (static_cast<std::size_t>(MapVec.SelectedSketchObject) >= objects.size()) return 0;
    const vectortype_struct& o = objects[static_cast<std::size_t>(MapVec.SelectedSketchObject)];
    // Each edge is the second value of its coordinate list, the first when there is only one, or 0
    // for an empty list.
    const auto at1 = [](const std::vector<std::int32_t>& v) { return v.size() > 1 ? v[1] : (v.empty() ? 0 : v[0]); };
    const int X1 = at1(o.VecLeft), Y1 = at1(o.VecTop), X2 = at1(o.VecRight), Y2 = at1(o.VecBottom);
    int ox = 0, oy = 0;
    GetViewOriginPx(ox, oy);
    const int px = x + ox, py = y + oy;
    const int h = SketchHandleSize;
    // A point more than the handle size outside the edge box is no hit, and a text object is hit
    // as a whole (10).
    if (px < std::min(X1, X2) - h || px > std::max(X1, X2) + h || py < std::min(Y1, Y2) - h || py > std::max(Y1, Y2) + h)
        return 0;
    if (o.VecKind == SketchText) return 10;
    const int cx = X1 + (X2 - X1) / 2, cy = Y1 + (Y2 - Y1) / 2;
    const auto in = [&](int hx, int hy) { return px >= hx - h && px <= hx + h && py >= hy - h && py <= hy + h; };
    const bool line = o.VecKind == SketchLine;
    // Handles 1 to 4 are the edge midpoints and 5 to 8 the corners; a line offers only 5 and 8,
    // its ends (X1, Y1) and (X2, Y2). The first square that holds the point wins, then the centre
    // gives 10. With edges 100, 50, 200, 150 and size 4, the point 150, 52 hits handle 1.
    const struct {
        int handle, hx, hy;
        bool onLine;
    } squares[] = {{1, cx, Y1, false}, {2, cx, Y2, false}, {3, X2, cy, false}, {4, X1, cy, false},
                   {5, X1, Y1, true},  {6, X2, Y1, false}, {7, X1, Y2, false}, {8, X2, Y2, true}};
    for (const auto& sq : squares)
        if ((!line || sq.onLine) && in(sq.hx, sq.hy)) return sq.handle;
    if (in(cx, cy)) return 10;
    return 0;
}

// Copies the window-sized part of the stack hit picture at the buffer offset over the window
// bitmap.
void btnDebugClick(TMainForm* form)
{
    TBitmap* const hits = StackHitPicture();
    if (!hits || !MapWinBitmap) return;
    TCanvas* c = MapWinBitmap->Canvas();
    c->CopyMode = cmSrcCopy;
    c->CopyRect(Rect(0, 0, MapWinWidth, MapWinHeight), hits->Canvas(),
                Rect(BufferOffsetX, BufferOffsetY, BufferOffsetX + MapWinWidth, BufferOffsetY + MapWinHeight));
    if (form && form->MapWin) form->MapWin->update();
}
