/*
 * Draws the marks a pass adds over its layers: highlight circles, the move trail, the line of
 * sight with its start and target markers, and group numbers centred in cells. It also reports how
 * far these marks reach past their cells. Every size follows the cell size of the first terrain
 * symbol set at ZoomLevel. Text is measured and written through the text stamp cache in one fixed
 * 8-point font. Positions are location centres from PassHexPos, and any entry below 0 is left out.
 */
#include "render/Draw_overlays.h"

#include "core/Layer_store.h"
#include "state/Los_overlay.h"
#include "core/Play_records.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <algorithm>

namespace {

// The cell size at the current zoom slot, or 0 when there is no symbol set or no entry for
// ZoomLevel. With 0, text marks never draw, because they need 24.
int CellSizeNow()
{
    if (TerrainSymbolSets.empty()) return 0;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return 0;
    return set.CellSizes[ZoomLevel];
}

// The centre of a location relative to the pass origin; false for an entry below 0 (a force
// pool or none), whose centre lies off the map.
bool CentreOf(const RenderPass& pass, int h, int& x, int& y)
{
    if (h < 0) {
        x = y = -1;
        return false;
    }
    PassHexPos(pass, h, x, y, true);
    return true;
}

TFont MarkFont(TColor colour)
{
    TFont f;
    f.Name = QStringLiteral("MS Sans Serif");
    f.Size = 8;
    f.Style = 0;
    f.Color = colour;
    return f;
}

// The text is offset by half its measured size. With w 30 and ht 13 at (100, 50), it starts at
// (85, 44).
void CentredText(const RenderPass& pass, int cx, int cy, const QString& text, const TFont& f)
{
    int w, ht;
    MeasureText(text, f, w, ht);
    StampText(pass.target, cx - w / 2, cy - ht / 2, text, f);
}

}  // namespace

// Follows DrawMapText's threshold: below a cell size of 24 nothing is drawn, so the reach is 0.
int GroupNumberReach(int chars)
{
    const int c = CellSizeNow();
    if (c < 24) return 0;
    return CentredNumberReach(MarkFont(clWhite), chars, c);
}

// With c 32, d is 40, so the circle passes the cell by 20 - 16 = 4. ZoomLevel + 4 is added to
// cover the pen, whose width is ZoomLevel + 2.
int HighlightReach()
{
    if (MapData.HighlightHexes.empty()) return 0;
    const int c = CellSizeNow();
    const int d = int(1.25 * c);
    return std::max(0, d / 2 - c / 2) + ZoomLevel + 4;
}

void DrawMapText(const RenderPass& pass, int x, int y, TColor, TColor, TColor, const QString& text)
{
    if (!pass.target) return;
    const int c = CellSizeNow();
    if (c < 24) return;
    CentredText(pass, x + c / 2, y + c / 2, text, MarkFont(clWhite));
}

void DrawHexHighlights(const RenderPass& pass)
{
    if (!pass.target) return;
    const std::vector<std::int32_t>& hexes = MapData.HighlightHexes;
    const std::vector<std::int32_t>& colours = MapData.HighlightColours;
    const int c = CellSizeNow();
    // With c 32, d is 40 and r is 20, so the ellipse's box spans cx - 20 to cx + 20.
    const int d = int(1.25 * c), r = d / 2;
    TCanvas* cv = pass.target->Canvas();
    for (std::size_t i = 0; i < hexes.size(); ++i) {
        const int h = hexes[i];
        if (h < 0 || h >= MapData.MapHexCount) continue;
        int cx, cy;
        CentreOf(pass, h, cx, cy);
        // A location left of or above the pass is skipped; the entries after it are still drawn.
        if (cx < 0 || cy < 0) continue;
        // The pen is set again for each entry because its colour follows the entry's index,
        // falling back to black past the end of HighlightColours. The clear brush keeps the cell
        // inside visible.
        cv->Pen.Width = ZoomLevel + 2;
        cv->Pen.Color = i < colours.size() ? TColor(colours[i]) : clBlack;
        cv->Pen.Style = psSolid;
        cv->Brush.Color = clBlack;
        cv->Brush.Style = bsClear;
        cv->Brush.Bitmap = nullptr;
        cv->Ellipse(cx - r, cy - r, cx - r + d, cy - r + d);
    }
}

void DrawPathLine(const RenderPass& pass)
{
    if (MovePath.size() < 2 || !pass.target) return;
    const int c = CellSizeNow();
    // The start dot is a third of the cell across, filled red.
    DrawHexMarker(pass, MovePath[0], c / 3, clRed, 2, clRed, bsSolid, clRed, QString());
    for (std::size_t k = 1; k < MovePath.size(); ++k) {
        int x1, y1, x2, y2;
        const bool a = CentreOf(pass, MovePath[k - 1], x1, y1);
        const bool b = CentreOf(pass, MovePath[k], x2, y2);
        // A segment is drawn only when both ends are map locations at non-negative pass
        // coordinates; it uses style 1 (solid) at width 3.
        if (a && b && x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0) DrawCanvasLine(pass, x1, y1, x2, y2, clRed, 1, 3);
    }
}

void DrawLosLine(const RenderPass& pass, int fromHex, int toHex)
{
    int x1, y1, x2, y2;
    if (!CentreOf(pass, fromHex, x1, y1) || !CentreOf(pass, toHex, x2, y2)) return;
    DrawCanvasLine(pass, x1, y1, x2, y2, clWhite, 1, 5);
}

void DrawLosMarkers(const RenderPass& pass)
{
    // Drawn only in mode 1, while shown, and with both ends set.
    if (LosLineShown == 0 || LosLineMode != 1 || !pass.target) return;
    if (LosLineFromHex < 0 || LosLineToHex < 0) return;
    const int c = CellSizeNow();
    DrawLosLine(pass, LosLineFromHex, LosLineToHex);
    DrawHexMarker(pass, LosLineFromHex, c, clRed, 2, clWhite, bsSolid, clRed, QStringLiteral("S"));
    DrawHexMarker(pass, LosLineToHex, c, clRed, 2, clWhite, bsSolid, clRed, QStringLiteral("T"));
}

void DrawHexMarker(const RenderPass& pass, int h, int d, TColor penColour, int penWidth, TColor brushColour,
                   TBrushStyle brushStyle, TColor fontColour, const QString& text)
{
    if (!pass.target) return;
    int cx, cy;
    if (!CentreOf(pass, h, cx, cy)) return;
    const int L = cx - d / 2, T = cy - d / 2;
    TCanvas* cv = pass.target->Canvas();
    cv->Pen.Width = penWidth;
    cv->Pen.Color = penColour;
    cv->Pen.Style = psSolid;
    cv->Brush.Color = brushColour;
    cv->Brush.Style = brushStyle;
    cv->Brush.Bitmap = nullptr;
    cv->Ellipse(L, T, L + d, T + d);
    // Text needs a circle of at least 8 pixels; the brush is cleared after the fill.
    if (d >= 8 && !text.isEmpty()) {
        cv->Brush.Style = bsClear;
        CentredText(pass, cx, cy, text, MarkFont(fontColour));
    }
}
