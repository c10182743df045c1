// The layer drawers of a drawing pass: terrain symbols, the grid overlay, hex lines and hex
// sides (Draw_layers.cpp); elevation values (Draw_elevation.cpp); map text (Draw_text.cpp, from
// the stamps of Text_stamps.cpp, made from the glyphs of Glyph_atlas.cpp); image layers
// (Draw_images.cpp); sketch objects (Draw_sketch.cpp). Each routine takes the pass it draws for (its origin, its
// target, its hit picture and the rectangles it keeps); a per-location routine receives the
// location's top-left pixel of the pass (HexViewX/HexViewY) and draws at the current ZoomLevel
// into the pass's target.
//
// Per-zoom values (line widths, font sizes, text anchors, symbol cells, side layouts) are read
// only where their list has an entry for ZoomLevel; a missing entry draws nothing.
#pragma once

#include "platform/Graphics.h"
#include "render/Render_pass.h"

#include <QString>

#include <cstdint>
#include <vector>

// ---- symbols, grid overlay, hex lines, hex sides ------------------------------------------
// Copies the symbol's cell of the current zoom slot to (x, y): the sheet's mask with AND, then
// the sheet with OR, so pure black is see-through.
void DrawTerrainSymbol(const RenderPass& pass, int s, int x, int y);
// The same for the grid layer's symbol; nothing while MissingSheetFlag is set.
void DrawGridOverlaySymbol(const RenderPass& pass, int s, int x, int y);
// Every hex-line (hex-side) entry of the location, in list order. x or y -1: the position is
// taken from PassHexViewPos.
void DrawLayerHexLines(const RenderPass& pass, int slot, int h, int x, int y);
void DrawLayerHexSides(const RenderPass& pass, int slot, int h, int x, int y);
// One hex-line entry: a segment from the cell centre for each set bit.
void DrawHexLine(const RenderPass& pass, int x, int y, int t, std::uint8_t maskA, std::uint8_t maskB);
// One hex-side entry: a segment along the cell edge for each set bit.
void DrawHexSides(const RenderPass& pass, int x, int y, int t, std::uint8_t bits);
// One line on the pass's target: style 1 solid, 2 dotted, 3 dash-dot, 4 dashed, 5 dash-dot-dot; style 0
// or width 0 draws nothing; a patterned line wider than one pixel is drawn as that many 1-pixel
// lines side by side.
void DrawCanvasLine(const RenderPass& pass, int x1, int y1, int x2, int y2, TColor colour, int style, int w);

// ---- whole layers -------------------------------------------------------------------------------
// The locations of a whole pass, a block of the map's rows and columns taken row by row, with
// their pixels (HexViewX/HexViewY) as they were then, and where each location's items begin in
// what the layer kept of the pass: what a layer keeps from its last pass serves again a pass of
// the same locations at the same pixels, and, shifted, the locations a pass over a moved view
// shares with it.
struct PassLocations {
    int top = 0, rows = 0, cols = 0, mapCols = 0;   // the block (rows 0: none)
    std::vector<std::int32_t> xs, ys;
    // Per location the index of its first item, and one past the last location's items; a
    // location whose items depend on more than its pixel (an item left out or cut at the edge
    // of what may be written) has kLocationRedone set: a moved pass finds its items anew.
    std::vector<std::uint32_t> first;
    static constexpr std::uint32_t kLocationRedone = 0x80000000u;
    // False (nothing taken) when the locations are not a block of the map.
    bool Take(const std::vector<std::int32_t>& from);
    bool Same(const std::vector<std::int32_t>& other) const;
    std::size_t Count() const { return xs.size(); }
    std::uint32_t FirstItem(std::size_t i) const { return first[i] & ~kLocationRedone; }
    bool Redone(std::size_t i) const { return (first[i] & kLocationRedone) != 0; }
};
// A run of a pass's locations, [begin, end) of its list: with `from` >= 0 the same locations
// at from.. of a kept pass, each at its kept pixel moved by the same (dx, dy); else locations
// the kept pass does not have at that shift.
struct PassRun {
    int begin, end, from;
};
// The runs of the pass `now` against the kept pass `kept`, in the order of now's list, with
// the shift from kept's pixels to now's; false when they share no location.
bool MovedPassRuns(const PassLocations& kept, const PassLocations& now, std::vector<PassRun>& runs, int& dx, int& dy);
// The pixels of the view buffer (at least one): what the layers keep of a pass is bounded per pixel.
std::int64_t ViewPixels();
// The layer's items at the locations (pixels in HexViewX/HexViewY), in order, as the routines
// per location draw them, with what every location shares found once for the layer.
void DrawSymbolsLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes);
// How many symbols layer passes drew the copies kept from the layer's last pass: for tests.
std::int64_t SymbolCopiesKeptUsed();
// How many drew the copies kept from a pass over another view, shifted, for the locations the
// two views share: for tests.
std::int64_t SymbolCopiesMovedUsed();
void DrawGridLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes);
// A whole pass of a lines or sides layer met a second time (the same locations at the same
// pixels, entries, line types and buffer rows) keeps the pixels it writes, and the passes of the
// same after it write those.
void DrawHexLinesLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes);
void DrawHexSidesLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes);
// How many lines or sides layer passes wrote the pixels kept from such a pass: for tests.
std::int64_t LinePassesKeptUsed();
// How far past their cell squares the pixels of a lines or sides layer's entries at the listed
// locations reach, as they are drawn into `target` at the current zoom (the same pixels wherever
// their cells lie); -1 when one of them would not be written as its pixels (the widest line
// type's bound holds then).
int LineEntriesReachOver(TBitmap* target, int slot, const std::vector<std::int32_t>& hexes);
void DrawElevationLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes);
// How many elevation layer passes wrote again the values kept from the layer's last pass: for tests.
std::int64_t ElevationPassesRepeated();
// How many wrote the values kept from a pass over another view, shifted, for the locations the
// two views share: for tests.
std::int64_t ElevationPassesMoved();
// How far the boxes of the texts drawn (TextEntryBox) reach from their locations' pixels: left
// of x and above y, right of x and below y (the most of every box); `any`: a text was drawn.
struct TextReach {
    bool any = false;
    int left = 0, up = 0, right = 0, down = 0;
};
// With `reach`, each text drawn also adds its box to it (a whole pass learns its texts' reach
// while it draws them); with the pass's clips, only the texts whose box meets one of them are drawn
// (with `view`, the locations of the whole pass of the view it draws a part of: written from the
// layer's picture of that view when one is kept).
void DrawTextLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes, TextReach* reach = nullptr,
                   const std::vector<std::int32_t>* view = nullptr);
// Some text of the layer is large enough to be written at the current zoom slot (false: the
// layer writes nothing there). Learnt once per state of the layer's texts.
bool TextLayerDrawsAtZoom(int slot);

// ---- elevation and text -----------------------------------------------------------------------
void DrawElevationValue(const RenderPass& pass, int slot, int h, int x, int y);
void DrawTextEntries(const RenderPass& pass, int slot, int h, int x, int y);
void DrawTextEntry(const RenderPass& pass, int slot, int h, int i, int x, int y);
// The box of the pixels the entry's text writes when its location lies at (x, y), overhangs
// included; false when the entry writes nothing. The entry's stamp is made and kept when it has
// none (a text is measured before it is drawn) for the pass.
bool TextEntryBox(const RenderPass& pass, int slot, int h, int i, int x, int y, TRect& box);
// How far past a cell of the given size a number of at most `chars` characters, centred in the
// cell in the font, can reach.
int CentredNumberReach(const TFont& font, int chars, int cell);
// How far past their cells the elevation values of the layer at the locations reach at the
// current zoom slot (their pixels as written).
int ElevationReachOver(int slot, const std::vector<std::int32_t>& hexes);

// ---- image layers and sketch objects ------------------------------------------------------------
// The visible parts of the layer's images for the pass, whose block of locations is W x H pixels.
void DrawImageLayer(const RenderPass& pass, int slot, int W, int H);
// The same, writing only inside `clip` (target pixels).
void DrawImageLayerClipped(const RenderPass& pass, int slot, int W, int H, const TRect& clip);
// Every object of an objects layer on the pass's target and, in its hit colour 1000 + index, on
// its hit picture; then the selection handles while a sketch tool is active. With the pass's
// clips, the lines and shapes that touch none of them (target pixels) are left out.
void DrawSketchLayer(const RenderPass& pass, int slot);
// DrawSketchLayer would draw something for a pass that keeps the rectangles.
bool SketchLayerDrawsNear(const RenderPass& pass, int slot, const std::vector<TRect>& clips);
void DrawSketchText(const RenderPass& pass, int angle, int x, int y, const QString& text, TColor colour,
                    const QString& fontName, int size, std::uint8_t style, int slot, int i);
void DrawSketchSelection(const RenderPass& pass, int i, int slot);
// The object's rectangle in view pixels (relative to ViewTopLeftHex); all -1 when the index is
// not below the object count.
void GetSketchObjectRect(int slot, int i, int& left, int& top, int& right, int& bottom);

// ---- text stamps ---------------------------------------------------------------------------------
// The text written at (x, y) on the bitmap as TCanvas::TextOut with a clear brush writes it, from
// a cache of the text's pixels (the canvas draws without antialiasing, so the result is the same).
// Fonts with an orientation are drawn directly.
void StampText(TBitmap* dst, int x, int y, const QString& text, const TFont& font);
// TextWidth and TextHeight of the text in the font, from the same cache.
void MeasureText(const QString& text, const TFont& font, int& w, int& h);
// Empties every text cache: the stamps, those of the map's text entries and the glyphs.
void ClearTextStampCache();
// The stamps of the map's text entries: emptied (the glyphs they are made from stay; the text
// layers' kept passes and pictures go with them); the bytes they take, their count, and the
// bytes they may hold (by the size of the view buffer): beyond them stamps are dropped, those
// out of view first, and a text the pass under way finds no room for keeps none.
void ClearTextEntryStamps();
std::int64_t TextEntryStampBytes();
std::size_t TextEntryStampCount();
std::int64_t TextEntryStampBudget();
// The entry stamps made so far, from glyphs or by the shaper.
std::int64_t TextEntryStampsMade(bool fromGlyphs);
// Tests only: the entry stamps' budget in bytes (0: by the view buffer's size).
void SetTextEntryBudgetForTests(std::int64_t bytes);
std::int64_t TextStampsHeldBytes();
std::int64_t TextCachesHeldBytes();
// What the layer drawers keep from pass to pass (kept symbol copies, kept line and side passes,
// the thin entries' pixels and their scratch lists), in bytes.
std::int64_t LayerCachesHeldBytes();
// How many whole passes of a text layer wrote the texts kept from its last pass over the same view.
std::int64_t TextLayerPassesRepeated();
// How many wrote the texts kept from a pass over another view, shifted, for the locations the
// two views share: for tests.
std::int64_t TextLayerPassesMoved();
// How many whole passes of a text layer wrote the picture kept from its last pass over the same
// view, and how many pictures were kept: for tests.
std::int64_t TextLayerPicturesWritten();
std::int64_t TextLayerPicturesMade();
// How many locations kept pictures were brought up to date at, after their texts changed, and
// how many texts of other locations that drew: for tests.
std::int64_t TextLayerPictureLocationsRevised();
std::int64_t TextLayerPictureTextsRedrawn();
// The pixels of the stamps' scratch bitmap now held (0 when none).
std::int64_t TextStampScratchPixels();
// The runs of pixels the cached stamps hold, all texts together.
std::int64_t TextStampCachedSpans();

void ResetDrawLayersGlobals();
