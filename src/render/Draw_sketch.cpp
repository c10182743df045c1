// The sketch objects of objects layers.

#include "render/Draw_layers.h"

#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "render/Render_links.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Returns entry 1 of the list. A list with fewer than two entries yields 0 and sets ok false. ok
// is never set back to true, so several calls sharing one flag report whether any of the lists was
// short.
int Entry1(const std::vector<std::int32_t>& v, bool& ok)
{
    if (v.size() < 2) {
        ok = false;
        return 0;
    }
    return v[1];
}

// The displayed corners of an object minus the pass origin; false when its lists are short.
bool DisplayedRect(const RenderPass& pass, const vectortype_struct& o, int& L, int& T, int& R, int& B)
{
    // The pass origin is subtracted from each stored corner, giving corners in the target's
    // pixels.
    int ox, oy;
    PassOriginPx(pass, ox, oy);
    bool ok = true;
    L = Entry1(o.VecLeft, ok) - ox;
    T = Entry1(o.VecTop, ok) - oy;
    R = Entry1(o.VecRight, ok) - ox;
    B = Entry1(o.VecBottom, ok) - oy;
    return ok;
}

// Stored pen codes 1 to 4 map to dash, dot, dash-dot and clear; every other code, negative ones
// included, draws solid.
TPenStyle SketchPenStyle(int s)
{
    switch (s) {
    case 1: return psDash;
    case 2: return psDot;
    case 3: return psDashDot;
    case 4: return psClear;
    default: return psSolid;
    }
}

// The fill of a "Custom" brush: the object's own recoloured copy of its pattern; without one (a
// map just read, an object styled elsewhere) its pattern recoloured in the object's own pen and
// brush colours, made in scratch. Null when the pattern index lies outside the loaded patterns.
TBitmap* CustomBrushOf(const vectortype_struct& o, std::unique_ptr<TBitmap>& scratch)
{
    // Each call reuses the scratch bitmap, so a pointer returned from it stays good only until the
    // next call that recolours into it.
    if (o.ObjectBitmap && !o.ObjectBitmap->Empty()) return o.ObjectBitmap.get();
    if (o.CustomPattern < 0 || o.CustomPattern >= int(BrushPatternBitmaps.size())) return nullptr;
    const TBitmap* pattern = BrushPatternBitmaps[std::size_t(o.CustomPattern)].get();
    if (!pattern || pattern->Empty()) return nullptr;
    RecolourBrushPattern(pattern, TColor(o.PenColour), TColor(o.BrushColour), scratch);
    return scratch.get();
}

// The object is drawn by a pass near the rectangles (every object without rectangles): a line or
// shape whose corners and pen meet one of them, and any text. Its displayed corners and pen.
bool DrawnNear(const RenderPass& pass, const vectortype_struct& o, const std::vector<TRect>* clips, int& L, int& T, int& R,
               int& B, int& penW)
{
    // Objects of negative kind, and objects with a short corner list, are never drawn. A short
    // pen-width list is not checked and leaves the pen width at 0.
    if (o.VecKind < 0) return false;
    if (!DisplayedRect(pass, o, L, T, R, B)) return false;
    bool ok = true;
    penW = Entry1(o.PenWidths, ok);
    if (!clips || o.VecKind == SketchText) return true;
    // A line or shape draws within its corners and its pen.
    const std::int64_t m = std::abs(std::int64_t(penW)) + 2;
    const std::int64_t l = std::min(L, R) - m, t = std::min(T, B) - m, r = std::max(L, R) + m, b = std::max(T, B) + m;
    for (const TRect& c : *clips)
        if (l < c.Right && r > c.Left && t < c.Bottom && b > c.Top) return true;
    return false;
}

// The layer's selected object is shown with its handles.
bool SelectionShown(int slot)
{
    // MapLayers is indexed without a range check on slot; both callers check the range first.
    const layer_struct& layer = MapLayers[std::size_t(slot)];
    const int sel = render_links::SelectedSketchObjectIndex();
    return IsSketchDrawTool(DesignMode) && render_links::SelectedSketchLayerSlot() == slot && sel >= 0 &&
           sel < int(layer.LayerObjects.size()) && layer.LayerObjects[std::size_t(sel)].VecKind >= 0;
}

}  // namespace

bool SketchLayerDrawsNear(const RenderPass& pass, int slot, const std::vector<TRect>& clips)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return false;
    const layer_struct& layer = MapLayers[std::size_t(slot)];
    if (layer.LayerObjects.empty()) return false;
    int L, T, R, B, penW;
    for (const vectortype_struct& o : layer.LayerObjects)
        if (DrawnNear(pass, o, &clips, L, T, R, B, penW)) return true;
    // The selection handles are drawn regardless of the rectangles, so a shown selection on its
    // own counts as drawing near them.
    return SelectionShown(slot);
}

void DrawSketchLayer(const RenderPass& pass, int slot)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    layer_struct& layer = MapLayers[slot];
    if (layer.LayerObjects.empty()) return;
    const int count = int(layer.LayerObjects.size());
    std::unique_ptr<TBitmap> scratchBrush;
    for (int i = 0; i < count; ++i) {
        const vectortype_struct& o = layer.LayerObjects[i];
        int L, T, R, B, penW;
        if (!DrawnNear(pass, o, pass.clips, L, T, R, B, penW)) continue;
        // In the hits picture each object's pen and brush are both 1000 + its index, so a pixel
        // read back names the object drawn there.
        const TColor hit = TColor(1000 + i);
        // The same shape goes to the target and then, when there is one, to the hits picture, with
        // pen and brush set afresh for each.
        for (TBitmap* b : {pass.target, pass.hits}) {
            if (!b) continue;
            const bool overlay = (b == pass.hits);
            TCanvas* c = b->Canvas();
            c->Pen.Width = penW;
            c->Pen.Color = overlay ? hit : TColor(o.PenColour);
            c->Pen.Style = SketchPenStyle(o.PenStyle);
            c->Brush.Color = overlay ? hit : TColor(o.BrushColour);
            c->Brush.Bitmap = nullptr;
            switch (o.BrushStyle) {
            case 0: c->Brush.Style = bsSolid; break;
            case 1: c->Brush.Style = bsClear; break;
            case 2: c->Brush.Style = bsBDiagonal; break;
            case 3: c->Brush.Style = bsFDiagonal; break;
            case 4: c->Brush.Style = bsCross; break;
            case 5: c->Brush.Style = bsDiagCross; break;
            case 6: c->Brush.Style = bsHorizontal; break;
            case 7: c->Brush.Style = bsVertical; break;
            // Brush code 8 starts clear, so a shape with no usable pattern is drawn unfilled.
            case 8: {
                c->Brush.Style = bsClear;
                TBitmap* brush = CustomBrushOf(o, scratchBrush);
                if (brush) {
                    // The hit picture is filled in the hit colour: pattern colours there would
                    // read as other objects' hit values.
                    if (overlay) c->Brush.Style = bsSolid;
                    else c->Brush.Bitmap = brush;
                }
                break;
            }
            default: c->Brush.Style = bsSolid; break;
            }
            // Text objects draw nothing in this switch; they are drawn after both pictures by
            // DrawSketchText, which writes to both itself.
            switch (o.VecKind) {
            case SketchLine:
                c->MoveTo(L, T);
                c->LineTo(R, B);
                break;
            case SketchRectangle: c->Rectangle(L, T, R, B); break;
            case SketchEllipse: c->Ellipse(L, T, R, B); break;
            default: break;
            }
            c->Brush.Bitmap = nullptr;
        }
        if (o.VecKind == SketchText) {
            bool fok = true;
            const int size = Entry1(o.FontSizes, fok);
            DrawSketchText(pass, o.TextAngle, L, T, o.Text, TColor(o.PenColour), o.FontName, size, o.FontStyle, slot, i);
        }
    }
    // The selection is drawn after every object and on the target only, so its handles lie on top.
    if (SelectionShown(slot)) DrawSketchSelection(pass, render_links::SelectedSketchObjectIndex(), slot);
}

void DrawSketchText(const RenderPass& pass, int angle, int x, int y, const QString& text, TColor colour,
                    const QString& fontName, int size, std::uint8_t style, int slot, int i)
{
    if (!pass.target) return;
    TFont f;
    f.Name = fontName;
    f.Size = -size;   // a pixel height
    f.Orientation = int(std::int64_t(angle) % 360) * 10;   // any stored angle, as a turn within one circle
    // Only the four listed style bits are kept; any other bits of the stored byte are dropped.
    f.Style = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);

    TCanvas* mc = pass.target->Canvas();
    // The map canvas's font and brush style are saved and put back, so later drawings in the pass
    // do not pick up the text's settings.
    const TFont savedMap = mc->Font;
    const TBrushStyle savedBrush = mc->Brush.Style;
    mc->Font = f;
    mc->Font.Color = colour;
    mc->Brush.Style = bsClear;
    mc->TextOut(x, y, text);
    // Measured while the text's font is still set, before the canvas font is restored.
    const int k = std::min(mc->TextWidth(text), mc->TextHeight(text));
    mc->Font = savedMap;
    mc->Brush.Style = savedBrush;

    // The stored right and bottom are reset so the stored corners span a square k pixels on a side
    // from the stored top-left. This writes to the layer's own data during drawing.
    if (slot >= 0 && slot < int(MapLayers.size()) && i >= 0 && i < int(MapLayers[slot].LayerObjects.size())) {
        vectortype_struct& o = MapLayers[slot].LayerObjects[i];
        if (o.VecLeft.size() >= 2 && o.VecTop.size() >= 2 && o.VecRight.size() >= 2 && o.VecBottom.size() >= 2) {
            o.VecRight[1] = o.VecLeft[1] + k;
            o.VecBottom[1] = o.VecTop[1] + k;
        }
    }

    if (pass.hits) {
        TCanvas* oc = pass.hits->Canvas();
        const TFont savedOv = oc->Font;
        const TBrushStyle savedOvBrush = oc->Brush.Style;
        oc->Font = f;
        // The text in the hits picture takes the object's hit colour, the same scheme as the
        // shapes in DrawSketchLayer.
        oc->Font.Color = TColor(1000 + i);
        oc->Brush.Style = bsClear;
        oc->TextOut(x, y, text);
        oc->Font = savedOv;
        oc->Brush.Style = savedOvBrush;
    }
}

void DrawSketchSelection(const RenderPass& pass, int i, int slot)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const layer_struct& layer = MapLayers[slot];
    if (i < 0 || i >= int(layer.LayerObjects.size())) return;
    const vectortype_struct& o = layer.LayerObjects[i];
    int L, T, R, B;
    if (!DisplayedRect(pass, o, L, T, R, B)) return;
    // Half the width and height place the middle handles. With reversed corners they are negative
    // and still reach the midpoint: L = 30 and R = 10 give hw = -10 and a middle at 20.
    const int hw = (R - L) / 2, hh = (B - T) / 2, s = SketchHandleSize;
    TCanvas* c = pass.target->Canvas();
    c->Pen.Color = clBlack;
    c->Pen.Width = 1;
    c->Brush.Bitmap = nullptr;
    c->Brush.Color = clWhite;   // the handles' fill
    auto square = [&](int px, int py) { c->Rectangle(px - s, py - s, px + s, py + s); };
    auto circle = [&](int px, int py) { c->Ellipse(px - s, py - s, px + s, py + s); };
    // A line gets dotted-outline squares at both ends and a circle at its middle. A rectangle or
    // ellipse gets a dotted frame one pixel outside its corners, then solid squares at its corners
    // and side middles and a circle at its centre. Text gets one circle at its top-left.
    switch (o.VecKind) {
    case SketchLine:
        c->Pen.Style = psDot;
        c->Brush.Style = bsSolid;
        square(L, T);
        square(R, B);
        circle(L + hw, T + hh);
        break;
    case SketchRectangle:
    case SketchEllipse:
        c->Pen.Style = psDot;
        c->Brush.Style = bsClear;
        c->Rectangle(L - 1, T - 1, R + 1, B + 1);
        c->Pen.Style = psSolid;
        c->Brush.Style = bsSolid;
        square(L, T);
        square(L + hw, T);
        square(L, T + hh);
        square(R, T);
        square(L, B);
        square(L + hw, B);
        square(R, T + hh);
        square(R, B);
        circle(L + hw, T + hh);
        break;
    case SketchText:
        c->Pen.Style = psSolid;
        c->Brush.Style = bsSolid;
        circle(L, T);
        break;
    default:
        break;
    }
}

void GetSketchObjectRect(int slot, int i, int& left, int& top, int& right, int& bottom)
{
    // All four stay -1 when the slot or index is out of range or a corner list is short.
    left = top = right = bottom = -1;
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& layer = MapLayers[slot];
    if (i < 0 || i >= int(layer.LayerObjects.size())) return;
    const vectortype_struct& o = layer.LayerObjects[i];
    int L, T, R, B;
    // Measured against the view's pass origin, whatever pass is drawing.
    if (!DisplayedRect(ViewPass(), o, L, T, R, B)) return;
    // A text's box is a square the size of its font, at least 10 pixels, from its top-left,
    // whatever its stored right and bottom say.
    if (o.VecKind == SketchText) {
        bool ok = true;
        const int m = std::max(Entry1(o.FontSizes, ok), 10);
        R = L + m;
        B = T + m;
    }
    left = L;
    top = T;
    right = R;
    bottom = B;
}
