/*
 * Builds, rebuilds and removes the scaled zoom slot that every loaded symbol set carries after its
 * defined levels. AddScaledZoomLevel drives the work. It picks a base level with
 * PickBaseZoomLevel, then either appends the slot with AppendZoomLevel or frees the old slot's
 * bitmaps. It stretches the base sheet, places every symbol's cell, rebuilds masks and the grid
 * overlay, scales line widths, text sizes, image layers and sketch layers, and repeats the sheet
 * work for each unit set. All state is global (symbol sets, MapLayers, LineDefs, hex tables,
 * ZoomLevel, CurUnitSet), so the slot must exist before SetSymbolRect and the mask builders run.
 * DropScaledZoomSlots trims everything back to ZoomCount.
 */
#include "symbols/Scaled_zoom.h"

#include "core/Layer_store.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "platform/Bitmap_routines.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"
#include "platform/Wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {


// Products of a value and the single-precision factor, computed in double precision.
int TruncTimes(int value, float factor) { return static_cast<int>(static_cast<double>(value) * static_cast<double>(factor)); }
// Rounds up, where TruncTimes rounds down: 7 x 1.5 = 10.5 gives 11 here and 10 there.
int CeilTimes(int value, float factor)
{
    return static_cast<int>(std::ceil(static_cast<double>(value) * static_cast<double>(factor)));
}

// For example, three defined levels with four sheets means the scaled slot is index 3.
bool HasScaledSlot(const symbol_data& set) { return static_cast<int>(set.Sheets.size()) > set.ZoomCount; }

bool HasCellAt(const symbol_data_struct& s, int slot)
{
    // Each of the four edge lists is checked on its own, so a slot missing from any of them gives
    // false instead of an index past the end.
    return slot >= 0 && slot < static_cast<int>(s.Left.size()) && slot < static_cast<int>(s.Right.size()) &&
           slot < static_cast<int>(s.Top.size()) && slot < static_cast<int>(s.Bottom.size());
}

// Symbol 0's cell width (kind 1) or height (kind 2) at a slot; -1 when it has none.
int Symbol0Extent(const symbol_data& set, int slot, bool height)
{
    if (set.Symbols.empty() || !HasCellAt(set.Symbols[0], slot)) return -1;
    const symbol_data_struct& s = set.Symbols[0];
    // Edges are inclusive, hence the +1: Left 0 and Right 31 give a width of 32.
    return height ? s.Bottom[slot] - s.Top[slot] + 1 : s.Right[slot] - s.Left[slot] + 1;
}

symbol_data* SetAt(int kind, int setIndex)
{
    // The terrain kind always means the first terrain set, whatever setIndex is; any other kind
    // indexes UnitSymbolSets, giving null out of range.
    if (kind == TerrainSetKind) return TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0];
    if (setIndex < 0 || setIndex >= static_cast<int>(UnitSymbolSets.size())) return nullptr;
    return &UnitSymbolSets[setIndex];
}

// Gives a per-zoom list a value for level k when it has none: each level added takes the value
// of the level before it (0 for an empty list). A value the list already holds for k (a line
// definition carries one for the scaled slot in its file) is kept, and the list does not grow.
void AppendCopyOfPrevious(std::vector<std::int32_t>& list, int k)
{
    while (k >= 0 && static_cast<int>(list.size()) <= k) list.push_back(list.empty() ? 0 : list.back());
}

// Makes sure a per-zoom list holds element `to`.
void GrowTo(std::vector<std::int32_t>& list, int to)
{
    // Pads with zeros and never shrinks; values already held are kept.
    if (static_cast<int>(list.size()) <= to) list.resize(static_cast<std::size_t>(to) + 1, 0);
}

// Stretches one set's base sheet onto the slot's fresh sheet at width x height.
void StretchSheet(symbol_data& set, int base, int slot, int width, int height)
{
    std::unique_ptr<TBitmap>& sheet = set.Sheets[slot].Sheet;
    // The sheet is recreated as a blank 1 x 1 picture first, so an invalid base or a zero size
    // leaves that blank sheet in the slot rather than the old picture.
    RecreateBitmap(sheet, 1, 1, 24);
    const TBitmap* from = base >= 0 && base < static_cast<int>(set.Sheets.size()) ? set.Sheets[base].Sheet.get() : nullptr;
    if (!from || width <= 0 || height <= 0) return;
    // At the base's own size (a zoom by level) the slot shows the base sheet's pixels, shared
    // until either sheet is drawn on.
    if (width == from->Width() && height == from->Height() && from->PixelFormat() == pf24bit)
        sheet->ShareImage(from->Image(), pf24bit);
    else
        StretchBitmap(from, sheet.get(), width, height, false);
}

}  // namespace

void ResetScaledZoomGlobals() {}

// Terrain: the last level's cell width times the factor, cut down to a multiple of 5, then the
// first level at least that wide. Width 64 at factor 0.5 gives 32, then 30; with level widths 16,
// 32, 64 that is level 1. Units: the last level's height times the factor is the target, the first
// level at least that tall is chosen, and the factor is rewritten to reach the target from it.
// Heights 20, 40, 80 at 0.3 give target 24, level 1, factor 0.6.
int PickBaseZoomLevel(int kind, int setIndex, float& factor, int& size)
{
    const symbol_data* set = SetAt(kind, setIndex);
    // Factor and size are left untouched here.
    if (!set || set->ZoomCount < 1) return 0;
    const int last = set->ZoomCount - 1;
    if (kind == TerrainSetKind) {
        const int wLast = Symbol0Extent(*set, last, false);
        // With a factor of 1.0, or before the set has its scaled slot, the size stays the last
        // level's width and the last level is the base.
        if (factor != 1.0f && HasScaledSlot(*set)) {
            size = TruncTimes(wLast, factor);
            // For example 47 becomes 45.
            if (size % 5 != 0) size = size / 5 * 5;
            // Cells narrower than 5 pixels (a small set far zoomed out) would round to nothing
            // and leave the view without a step: 5 is the smallest scaled cell.
            if (size < 5) size = wLast < 5 ? wLast : 5;
            for (int z = 0; z < set->ZoomCount; ++z) {
                int h = -1, w = -1;
                GetZoomCellSize(z, h, w);
                if (w >= size) return z;
            }
            // No defined level is wide enough, so the last defined level is used.
            return last;
        }
        size = wLast;
        return last;
    }
    // A unit set without its scaled slot keeps the factor and scales from the last level.
    if (!HasScaledSlot(*set)) return last;
    const int hLast = Symbol0Extent(*set, last, true);
    const int target = TruncTimes(hLast, factor);
    int result = last;
    for (int z = 0; z < set->ZoomCount; ++z) {
        if (Symbol0Extent(*set, z, true) >= target) {
            result = z;
            break;
        }
    }
    // The factor is only rewritten for a level other than the last, since it already relates to
    // the last level.
    if (result != last) {
        const int h = Symbol0Extent(*set, result, true);
        if (h > 0) factor = static_cast<float>(target) / static_cast<float>(h);
    }
    return result;
}

// The new slot's index is the sheet count before the append, which equals ZoomCount while the set
// has no scaled slot.
int AppendZoomLevel(int kind, int setIndex, int cellSize, int keepCount)
{
    symbol_data* set = SetAt(kind, setIndex);
    if (!set) return -1;
    const int k = static_cast<int>(set->Sheets.size());
    if (kind == TerrainSetKind) {
        // CellSizes is made exactly k long first, so the new size lands at index k.
        set->CellSizes.resize(static_cast<std::size_t>(k), 0);
        set->CellSizes.push_back(cellSize);
    }
    set->Sheets.emplace_back();
    if (kind == TerrainSetKind) {
        // The step lists are set to k + 1 entries, padding with zero or cutting; the mask list
        // only ever grows.
        HexStepX.resize(static_cast<std::size_t>(k) + 1, 0);
        HexStepY.resize(static_cast<std::size_t>(k) + 1, 0);
        if (static_cast<int>(HexMasks.size()) <= k) HexMasks.resize(static_cast<std::size_t>(k) + 1);
    }
    // keepCount 0 counts the slot as a defined level; AddScaledZoomLevel passes 1, so ZoomCount
    // stays and the slot is the extra one.
    if (keepCount == 0) set->ZoomCount = k + 1;
    for (symbol_data_struct& s : set->Symbols)
        for (auto* list : {&s.Left, &s.Top, &s.Right, &s.Bottom}) list->push_back(0);
    if (kind == TerrainSetKind) {
        for (layer_struct& layer : MapLayers) {
            if (layer.LayerType != LayerText) continue;
            for (map_text_type_struct& entries : layer.HexTextLists)
                for (text_struct& t : entries) {
                    AppendCopyOfPrevious(t.FontSizes, k);
                    AppendCopyOfPrevious(t.TextAnchors, k);
                }
        }
        for (linedefs_struct& d : LineDefs) AppendCopyOfPrevious(d.LineWidths, k);
    }
    return k;
}

// Both pointers are reset, so the slot can be refilled without freeing them again.
void ReleaseZoomSlotBitmaps(int kind, int setIndex, int slot)
{
    symbol_data* set = SetAt(kind, setIndex);
    if (!set || slot < 0) return;
    if (slot < static_cast<int>(set->Sheets.size())) set->Sheets[slot].Sheet.reset();
    if (kind == TerrainSetKind && slot < static_cast<int>(HexMasks.size())) HexMasks[slot].reset();
}

int FirstGridOverlaySymbol()
{
    if (TerrainSymbolSets.empty()) return -1;
    const int symbols = static_cast<int>(TerrainSymbolSets[0].Symbols.size());
    // Walks the draw order and skips layer numbers outside MapLayers and grid symbols outside the
    // set.
    for (int l : LayerDrawOrder) {
        if (l < 0 || l >= static_cast<int>(MapLayers.size())) continue;
        const layer_struct& layer = MapLayers[l];
        if (layer.LayerType == LayerGrid && layer.GridSymbol >= 0 && layer.GridSymbol < symbols) return layer.GridSymbol;
    }
    return -1;
}

void RedrawCellAsOutline(TBitmap* sheet, int left, int top, int w, int h, int gridKind, TColor colour)
{
    // Does nothing for a missing sheet or an empty cell.
    if (!sheet || w < 1 || h < 1) return;
    TBitmap work(w, h, pf24bit);
    TCanvas* wc = work.Canvas();
    wc->Brush.Style = bsSolid;
    wc->Brush.Color = clBlack;
    wc->FillRect(Rect(0, 0, w, h));
    // The outline is built for the cell width and drawn on a black work picture of the cell's own
    // size.
    BuildCellOutline(w, gridKind);
    wc->Pen.Color = colour;
    wc->Pen.Width = 1;
    wc->Pen.Style = psSolid;
    wc->Brush.Style = bsClear;
    wc->CopyMode = cmSrcCopy;
    DrawCellOutlineSegments(wc, colour);
    TCanvas* dc = sheet->Canvas();
    dc->CopyMode = cmSrcCopy;
    // The source copy replaces the whole cell, background included, so none of the old picture is
    // left.
    dc->CopyRect(Rect(left, top, left + w, top + h), wc, Rect(0, 0, w, h));
}

void RedrawGridOverlaySymbol(int slot)
{
    if (TerrainSymbolSets.empty()) return;
    symbol_data& set = TerrainSymbolSets[0];
    const int g = FirstGridOverlaySymbol();
    // No grid-overlay layer, or a slot without a sheet, leaves the sheet as it is.
    if (g < 0 || slot < 0 || slot >= static_cast<int>(set.Sheets.size())) return;
    TBitmap* sheet = set.Sheets[slot].Sheet.get();
    const symbol_data_struct& s = set.Symbols[g];
    if (!sheet || !HasCellAt(s, slot)) return;
    const int left = s.Left[slot], top = s.Top[slot];
    const int w = s.Right[slot] - left + 1, h = s.Bottom[slot] - top + 1;
    if (w < 1 || h < 1) return;

    // The colour of the right-most column that holds a pixel that is not black (its top-most
    // one), looked for from the right.
    TColor colour = 0x808080;
    const TCanvas* sc = sheet->Canvas();
    bool found = false;
    // Columns are scanned from the right, each from the top; the outer loop stops at the first
    // match, and the starting colour stays when none qualifies.
    for (int x = w - 1; x >= 0 && !found; --x) {
        for (int y = 0; y < h; ++y) {
            const TColor p = sc->Pixel(left + x, top + y);
            if (p != clBlack && p != 0xFFFFFFFF) {
                colour = p;
                found = true;
                break;
            }
        }
    }
    RedrawCellAsOutline(sheet, left, top, w, h, set.GridKind, colour);
}

void ScaleLineWidths(float factor, int from, int to)
{
    // A negative slot on either side does nothing.
    if (from < 0 || to < 0) return;
    for (linedefs_struct& d : LineDefs) {
        GrowTo(d.LineWidths, to);
        // GrowTo makes index `to` valid. With widths {2, 4} and factor 1.5, from 1 to 2, element 2
        // becomes 6; a `from` past the list leaves the padded 0.
        if (from < static_cast<int>(d.LineWidths.size())) d.LineWidths[to] = TruncTimes(d.LineWidths[from], factor);
    }
}

void ScaleLineAndTextSizes(float factor, int from, int to)
{
    if (from < 0 || to < 0) return;
    ScaleLineWidths(factor, from, to);
    // Only text layers listed in LayerDrawOrder are scaled.
    for (int l : LayerDrawOrder) {
        if (l < 0 || l >= static_cast<int>(MapLayers.size()) || MapLayers[l].LayerType != LayerText) continue;
        for (map_text_type_struct& entries : MapLayers[l].HexTextLists)
            for (text_struct& t : entries) ScaleTextSizeAt(t, factor, from, to);
    }
}

void ScaleImageLayersToZoom(float factor, int layer)
{
    for (int l : LayerDrawOrder) {
        // Layer -1 takes every layer of the draw order.
        if (layer >= 0 && l != layer) continue;
        if (l < 0 || l >= static_cast<int>(MapLayers.size()) || MapLayers[l].LayerType != LayerImage) continue;
        for (map_image_struct& im : MapLayers[l].LayerImages) {
            // Entries without a defined picture or position are skipped.
            if (im.ImageBitmaps.empty() || !im.ImageBitmaps[0] || im.ImagePositions.empty()) continue;
            // Grown so that element 1, the current-zoom copy, exists.
            if (im.ImageBitmaps.size() < 2) im.ImageBitmaps.resize(2);
            if (im.ImageMasks.size() < 2) im.ImageMasks.resize(2);
            if (im.ImagePositions.size() < 2) im.ImagePositions.resize(2);
            const TBitmap* picture = im.ImageBitmaps[0].get();
            // Rounded up: a 101-pixel picture at 0.5 becomes 51.
            const int W = CeilTimes(picture->Width(), factor);
            const int H = CeilTimes(picture->Height(), factor);
            // The previous zoom's copies are freed before the new ones are made.
            im.ImageBitmaps[1].reset();
            im.ImageMasks[1].reset();
            // A transparent image without a defined mask keeps none at this zoom either: the
            // drawer then takes black as see-through.
            const TBitmap* mask = im.ImageTransparent != 0 ? im.ImageMasks[0].get() : nullptr;
            im.ImageBitmaps[1] = std::make_unique<TBitmap>(0, 0, pf24bit);
            if (mask) im.ImageMasks[1] = std::make_unique<TBitmap>(0, 0, pf24bit);
            QImage keptBitmap, keptMask;
            // The defined picture is shared only at equal size and 24-bit format, with any mask of
            // matching size.
            if (W == picture->Width() && H == picture->Height() && picture->PixelFormat() == pf24bit
                && (!mask || (mask->Width() == W && mask->Height() == H))) {
                // Unscaled: the defined pictures themselves, shared rather than copied.
                im.ImageBitmaps[1]->ShareImage(picture->Image(), pf24bit);
                if (mask) im.ImageMasks[1]->ShareImage(mask->Image(), mask->PixelFormat());
            } else if (KeptScaledPicture(im, W, H, keptBitmap, keptMask) && keptMask.isNull() == !mask) {
                // The same picture at the same zoom before (a map read again, as by an undo).
                im.ImageBitmaps[1]->ShareImage(keptBitmap, pf24bit);
                if (mask) im.ImageMasks[1]->ShareImage(keptMask, pf24bit);
            } else {
                // Reached when no kept copy matches the size, or its mask's presence differs from
                // this entry's; the fresh stretch is kept for the next time.
                StretchBitmap(picture, im.ImageBitmaps[1].get(), W, H, false);
                if (mask) StretchBitmap(mask, im.ImageMasks[1].get(), W, H, false);
                KeepScaledPicture(im, im.ImageBitmaps[1]->Image(), mask ? im.ImageMasks[1]->Image() : QImage());
            }
            const QPoint p0 = im.ImagePositions[0];
            // The position also rounds up: (15, 7) at 0.5 gives (8, 4).
            im.ImagePositions[1] = QPoint(CeilTimes(p0.x(), factor), CeilTimes(p0.y(), factor));
        }
    }
}

void ScaleSketchLayersToZoom(float factor, int layer)
{
    // Empty lists are skipped; element 1 becomes element 0 times the factor, rounded up.
    auto scale = [factor](std::vector<std::int32_t>& list) {
        if (list.empty()) return;
        if (list.size() < 2) list.resize(2, 0);
        list[1] = CeilTimes(list[0], factor);
    };
    for (int l : LayerDrawOrder) {
        if (layer >= 0 && l != layer) continue;
        if (l < 0 || l >= static_cast<int>(MapLayers.size()) || MapLayers[l].LayerType != LayerObjects) continue;
        for (vectortype_struct& o : MapLayers[l].LayerObjects) {
            scale(o.VecLeft);
            scale(o.VecTop);
            scale(o.VecRight);
            scale(o.VecBottom);
            scale(o.PenWidths);
            // Only text objects have their font sizes scaled.
            if (o.VecKind == SketchText) scale(o.FontSizes);
        }
    }
}

// The inner lambda returns true only when the set had a scaled slot, and the terrain tables are
// trimmed only in that case.
void DropScaledZoomSlots()
{
    auto drop = [](symbol_data& set) {
        // A negative ZoomCount is treated as 0.
        const int z = std::max(set.ZoomCount, 0);
        if (static_cast<int>(set.Sheets.size()) <= z) return false;
        set.Sheets.resize(static_cast<std::size_t>(z));
        for (symbol_data_struct& s : set.Symbols)
            for (auto* list : {&s.Left, &s.Top, &s.Right, &s.Bottom})
                if (static_cast<int>(list->size()) > z) list->resize(static_cast<std::size_t>(z));
        return true;
    };
    if (!TerrainSymbolSets.empty() && drop(TerrainSymbolSets[0])) {
        symbol_data& T = TerrainSymbolSets[0];
        const std::size_t z = static_cast<std::size_t>(std::max(T.ZoomCount, 0));
        if (T.CellSizes.size() > z) T.CellSizes.resize(z);
        if (HexMasks.size() > z) HexMasks.resize(z);
        if (HexStepX.size() > z) HexStepX.resize(z);
        if (HexStepY.size() > z) HexStepY.resize(z);
        if (ZoomSideLayout.size() > z) ZoomSideLayout.resize(z);
    }
    for (symbol_data& U : UnitSymbolSets) drop(U);
    // Pulls the view back into the defined levels: with ZoomCount 3, ZoomLevel 3 becomes 2.
    if (!TerrainSymbolSets.empty() && ZoomLevel >= TerrainSymbolSets[0].ZoomCount)
        ZoomLevel = std::max(TerrainSymbolSets[0].ZoomCount - 1, 0);
}

// ZoomLevel is saved and restored because AddScaledZoomLevel moves it onto the scaled slot.
void RebuildScaledZoomSlot()
{
    if (TerrainSymbolSets.empty() || !HasScaledSlot(TerrainSymbolSets[0])) return;
    const int level = ZoomLevel;
    if (ZoomByLevel) AddScaledZoomLevel(100, BaseZoomLevel);
    else AddScaledZoomLevel(ZoomPercent, -1);
    ZoomLevel = level;
}

void AddScaledZoomLevel(int percent, int baseLevel, TextSizing texts)
{
    if (TerrainSymbolSets.empty()) return;
    symbol_data& T = TerrainSymbolSets[0];
    // Needs a sheet for every defined level.
    if (T.ZoomCount < 1 || T.Symbols.empty() || static_cast<int>(T.Sheets.size()) < T.ZoomCount) return;
    const int last = T.ZoomCount - 1;
    // The last level's cell size divides the scale below, so it must be at least 1.
    if (last >= static_cast<int>(T.CellSizes.size()) || T.CellSizes[last] < 1) return;
    // The wait cursor is held for the whole rebuild.
    const WaitCursor wait;

    const bool hadSlot = HasScaledSlot(T);
    const int lastSize = T.CellSizes[last];
    const int slot = T.ZoomCount;
    int size = lastSize;
    const bool byLevel = baseLevel >= 0 && baseLevel < T.ZoomCount;

    // A percent of 150 gives 1.5.
    float factor = static_cast<float>(percent * 0.01);
    if (byLevel) {
        // Zoom by level: the slot is an exact copy of the chosen level (its cell size and so its
        // steps), not a product of a rounded factor.
        BaseZoomLevel = baseLevel;
        // Zooming by level scales by 1 from the chosen level's own cell size.
        size = T.CellSizes[baseLevel];
    } else {
        BaseZoomLevel = PickBaseZoomLevel(TerrainSetKind, 0, factor, size);
    }
    if (size < 1) size = 1;

    // The first call appends the slot without counting it; later calls free its old bitmaps and
    // reuse the same index.
    if (!hadSlot) AppendZoomLevel(TerrainSetKind, 0, size, 1);
    else ReleaseZoomSlotBitmaps(TerrainSetKind, 0, slot);

    // New cell size over the last level's: size 30 with lastSize 64 gives 0.46875.
    const float scale = byLevel ? 1.0f : static_cast<float>(size) / static_cast<float>(lastSize);
    ZoomPercent = percent;

    // The terrain sheet: every cell keeps its column and row and becomes size x size.
    const int base = BaseZoomLevel;
    const int cell = T.CellSizes[base] > 0 ? T.CellSizes[base] : 1;
    const TBitmap* baseSheet = T.Sheets[base].Sheet.get();
    // Cells form a grid: a 320 x 192 sheet with cell 64 holds 5 columns and 3 rows, so the slot's
    // sheet is 5 x size by 3 x size.
    const int cols = baseSheet ? baseSheet->Width() / cell : 0;
    const int rows = baseSheet ? baseSheet->Height() / cell : 0;
    StretchSheet(T, base, slot, cols * size, rows * size);
    for (int i = 0; i < static_cast<int>(T.Symbols.size()); ++i) {
        const symbol_data_struct& s = T.Symbols[i];
        if (!HasCellAt(s, base)) continue;
        // A symbol at Left 128 with cell 64 sits in column 2, so with size 30 its x is 60.
        const int x = (s.Left[base] / cell) * size;
        const int y = (s.Top[base] / cell) * size;
        SetSymbolRect(TerrainSetKind, slot, i, x, y, x + size, y + size);
    }
    const int count = static_cast<int>(T.Sheets.size());
    // The level count must include the slot before the hex masks are built for all count levels.
    SetZoomLevelCount(count);
    BuildHexMasks(count);
    // Runs after the stretch, so the outline replaces the stretched picture of that cell.
    RedrawGridOverlaySymbol(slot);
    BuildSheetMasks(TerrainSetKind, -1);
    // The texts' sizes are written now, or left for the renderer to work out for the texts it
    // draws until anything else reads them (a map of many texts is not rewritten on each zoom).
    if (texts == TextSizing::Pending && base < slot) {
        ScaleLineWidths(scale, base, slot);
        DeferScaledTextSizes(scale, base, slot);
    } else {
        ScaleLineAndTextSizes(scale, base, slot);
    }
    // Image and sketch layers always take the same scale, whatever the text sizing.
    ScaleImageLayersToZoom(scale, -1);
    ScaleSketchLayersToZoom(scale, -1);

    // Every unit set: its own scaled slot, the cells scaled from its base level.
    const std::int8_t savedUnitSet = CurUnitSet;
    for (int u = 0; u < static_cast<int>(UnitSymbolSets.size()); ++u) {
        CurUnitSet = static_cast<std::int8_t>(u);
        symbol_data& U = UnitSymbolSets[u];
        // Unit sets lacking sheets for their defined levels are skipped.
        if (U.ZoomCount < 1 || static_cast<int>(U.Sheets.size()) < U.ZoomCount) continue;
        const int slotU = U.ZoomCount;
        if (!HasScaledSlot(U)) AppendZoomLevel(UnitSetKind, u, -1, 1);
        else ReleaseZoomSlotBitmaps(UnitSetKind, u, slotU);
        // Each unit set starts from the terrain scale; PickBaseZoomLevel may change it to fit the
        // level it chooses.
        float f = scale;
        int unitSize = size;
        const int baseU = PickBaseZoomLevel(UnitSetKind, u, f, unitSize);
        const TBitmap* from = U.Sheets[baseU].Sheet.get();
        StretchSheet(U, baseU, slotU, from ? TruncTimes(from->Width(), f) : 0, from ? TruncTimes(from->Height(), f) : 0);
        for (int i = 0; i < static_cast<int>(U.Symbols.size()); ++i) {
            const symbol_data_struct& s = U.Symbols[i];
            if (!HasCellAt(s, baseU)) continue;
            const int L = s.Left[baseU], T0 = s.Top[baseU];
            const int w = s.Right[baseU] - L + 1, h = s.Bottom[baseU] - T0 + 1;
            // Position and extent are truncated separately: Left 40 and width 20 at 0.6 give x 24
            // and right edge 36.
            const int x = TruncTimes(L, f), y = TruncTimes(T0, f);
            SetSymbolRect(UnitSetKind, slotU, i, x, y, x + TruncTimes(w, f), y + TruncTimes(h, f));
        }
        BuildSheetMasks(UnitSetKind, u);
    }

    // The view now draws at the terrain set's scaled slot.
    ZoomLevel = count - 1;
    CurUnitSet = savedUnitSet;
    // Stack marks are only rebuilt when the map holds objects.
    if (!HexObjects.empty()) MarkAllStacksForRebuild();
}
