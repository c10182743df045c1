/*
 * Answers and edits the cell rectangles that place each symbol on its set's per-zoom sheet
 * bitmaps, grows those sheets when symbols are added, and derives masks, hex-cell shapes and
 * per-zoom layout tables from them. Cells are stored per level as inclusive Left, Top, Right and
 * Bottom edges, and the sheet-end queries read the highest zoom level to find the last cell and
 * the row count. AddSymbols places new cells in reading order through a SheetEnd cache, checks
 * every grown sheet size, then redraws each sheet once. Terrain set 0 also drives HexMasks,
 * HexStepX, HexStepY and ZoomSideLayout, computed from its CellSizes and GridKind.
 */
#include "symbols/Symbol_sets.h"
#include "symbols/Hex_masks.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "platform/Array_routines.h"
#include "platform/Bitmap_routines.h"

#include <QImage>

#include <algorithm>
#include <unordered_map>
#include <utility>

// Clearing the set vectors frees their sheet bitmaps; the test failure counter goes back to -1, so
// AddSymbols never fails on purpose.
void ResetSymbolSetsGlobals()
{
    TerrainSymbolSets.clear();   // the sheet entries free their bitmaps
    UnitSymbolSets.clear();
    CurUnitSet = 0;
    SetAddSymbolFailureForTests(-1);
    HexMasks.clear();
    SymTransparentColor = 0x00FF00;
    HexStepX.clear();
    HexStepY.clear();
    ZoomSideLayout.clear();
    MissingSheetFlag = 0;
    LegacyStepTrim = 0;
    CellOutlineSegments = CellOutline_struct{};
}

namespace {

// False unless all four edge lists hold an entry for the level, so lists of unequal length never
// give a partial cell.
bool HasCell(const symbol_data_struct& s, int zoom)
{
    return zoom >= 0 && zoom < static_cast<int>(s.Left.size()) && zoom < static_cast<int>(s.Right.size())
           && zoom < static_cast<int>(s.Top.size()) && zoom < static_cast<int>(s.Bottom.size());
}

const symbol_data_struct* SymbolAt(const symbol_data* set, int symbol)
{
    // Null for a null set, a negative index, an index past the list, or any index of 63000 or
    // more.
    if (!set || symbol < 0 || symbol >= 63000 || symbol >= static_cast<int>(set->Symbols.size())) return nullptr;
    return &set->Symbols[symbol];
}

// Every pixel of the bitmap as a TColor, for reading.
QImage Rgb32Copy(const TBitmap* b) { return b->Image().convertToFormat(QImage::Format_RGB32); }

}  // namespace

void GetSymbolRect(int kind, int zoom, int symbol, int& left, int& right, int& top, int& bottom)
{
    // All four outputs are -1 when the set, symbol or level is missing. The output order is left,
    // right, top, bottom, and the edges are the stored inclusive ones.
    left = right = top = bottom = -1;
    const symbol_data_struct* s = SymbolAt(SetOfKind(kind), symbol);
    if (!s || !HasCell(*s, zoom)) return;
    left = s->Left[zoom];
    right = s->Right[zoom];
    top = s->Top[zoom];
    bottom = s->Bottom[zoom];
}

void SetSymbolRect(int kind, int zoom, int symbol, int left, int top, int right, int bottom)
{
    symbol_data* set = SetOfKind(kind);
    if (!set || zoom < 0 || symbol < 0 || symbol >= static_cast<int>(set->Symbols.size())) return;
    symbol_data_struct& s = set->Symbols[symbol];
    for (auto* list : {&s.Left, &s.Top, &s.Right, &s.Bottom})
        if (static_cast<int>(list->size()) <= zoom) list->resize(zoom + 1, 0);
    s.Left[zoom] = left;
    s.Top[zoom] = top;
    // Right and bottom arrive exclusive and are stored inclusive: left 0 with right 40 stores
    // Right 39.
    s.Right[zoom] = right - 1;
    s.Bottom[zoom] = bottom - 1;
}

void GetSymbolCellExtent(int kind, int setIndex, int symbol, int zoom, int& width, int& height)
{
    width = height = 0;
    const symbol_data_struct* s = SymbolAt(SetOfKindAt(kind, setIndex), symbol);
    if (!s || !HasCell(*s, zoom)) return;
    // Counts both edges, so Left 0 and Right 39 give width 40; zero when anything is missing.
    width = s->Right[zoom] - s->Left[zoom] + 1;
    height = s->Bottom[zoom] - s->Top[zoom] + 1;
}

void GetSymbolPixelSize(int kind, int zoom, int symbol, int setIndex, int& width, int& height)
{
    width = height = -1;
    const std::vector<symbol_data>& sets = kind == TerrainSetKind ? TerrainSymbolSets : UnitSymbolSets;
    // A negative index means terrain set 0 or the current unit set.
    if (setIndex < 0) setIndex = kind == TerrainSetKind ? 0 : CurUnitSet;
    if (setIndex < 0 || setIndex >= static_cast<int>(sets.size())) return;
    const symbol_data& set = sets[setIndex];
    if (symbol < 0 || symbol >= static_cast<int>(set.Symbols.size())) return;
    const symbol_data_struct& s = set.Symbols[symbol];
    if (!HasCell(s, zoom)) return;
    // Unlike GetSymbolCellExtent this is the plain edge difference, so Left 0 and Right 39 give
    // 39; -1 when anything is missing.
    width = s.Right[zoom] - s.Left[zoom];
    height = s.Bottom[zoom] - s.Top[zoom];
}

void GetZoomCellSize(int zoom, int& height, int& width)
{
    height = width = -1;
    // Reads symbol 0 of terrain set 0 (the Grid symbol of a new set); the outputs come height
    // first.
    if (TerrainSymbolSets.empty() || TerrainSymbolSets[0].Symbols.empty()) return;
    const symbol_data_struct& s = TerrainSymbolSets[0].Symbols[0];
    if (!HasCell(s, zoom)) return;
    height = s.Bottom[zoom] - s.Top[zoom] + 1;
    width = s.Right[zoom] - s.Left[zoom] + 1;
}

int GetLastSymbolSizes(int unitSet, std::vector<std::int32_t>& widths, std::vector<std::int32_t>& heights)
{
    widths.clear();
    heights.clear();
    // Returns -1 without a set or levels, 0 with no symbols (the lists then hold ZoomCount zeros),
    // otherwise ZoomCount; a level where the last symbol has no cell keeps 0.
    if (unitSet < 0) unitSet = CurUnitSet;
    if (unitSet < 0 || unitSet >= static_cast<int>(UnitSymbolSets.size())) return -1;
    const symbol_data& set = UnitSymbolSets[unitSet];
    const int z = set.ZoomCount;
    if (z <= 0) return -1;
    widths.assign(z, 0);
    heights.assign(z, 0);
    if (set.Symbols.empty()) return 0;
    const symbol_data_struct& last = set.Symbols.back();
    for (int i = 0; i < z; ++i) {
        if (!HasCell(last, i)) continue;
        widths[i] = last.Right[i] - last.Left[i] + 1;
        heights[i] = last.Bottom[i] - last.Top[i] + 1;
    }
    return z;
}

int FindLastSheetSymbol(int kind)
{
    const symbol_data* set = SetOfKind(kind);
    if (!set || set->Symbols.empty()) return -1;
    // Only the highest level is read. The winner has the greatest Top, then the greatest Left;
    // symbols without a cell there are skipped, yet one with a cell replaces a best that has none.
    // Cells at (Left, Top) (0,0), (40,0), (0,40) give index 2; a lone symbol gives 0.
    const int z = set->ZoomCount - 1;
    int best = 0;
    for (int i = 1; i < static_cast<int>(set->Symbols.size()); ++i) {
        const symbol_data_struct& s = set->Symbols[i];
        const symbol_data_struct& b = set->Symbols[best];
        if (!HasCell(s, z)) continue;
        if (!HasCell(b, z) || s.Top[z] > b.Top[z] || (s.Top[z] == b.Top[z] && s.Left[z] > b.Left[z])) best = i;
    }
    return best;
}

int CountSheetRows(int kind)
{
    const symbol_data* set = SetOfKind(kind);
    if (!set || set->Symbols.empty()) return 1;
    const int z = set->ZoomCount - 1;
    if (!HasCell(set->Symbols[0], z)) return 1;
    // Counts each rise of Top at the highest level in symbol order, so rows must appear top to
    // bottom: Tops 0, 0, 40, 40, 80 give 3. No symbols, or no cell for symbol 0, give 1.
    int rows = 1;
    int maxTop = set->Symbols[0].Top[z];
    for (std::size_t i = 1; i < set->Symbols.size(); ++i) {
        const symbol_data_struct& s = set->Symbols[i];
        if (HasCell(s, z) && s.Top[z] > maxTop) {
            ++rows;
            maxTop = s.Top[z];
        }
    }
    return rows;
}

int GetLastRowBottom(int kind, int zoom, int last, int count)
{
    const symbol_data* set = SetOfKind(kind);
    const symbol_data_struct* ls = SymbolAt(set, last);
    if (!ls || !HasCell(*ls, zoom)) return -1;
    // The row is every symbol among the first count whose Top equals the last symbol's, and the
    // result is its lowest bottom. A last cell with Top 40 and Bottom 79, plus a row mate ending
    // at 89, gives 89; -1 when the last symbol has no cell.
    int result = ls->Bottom[zoom];
    count = std::min<int>(count, static_cast<int>(set->Symbols.size()));
    for (int i = 0; i < count; ++i) {
        const symbol_data_struct& s = set->Symbols[i];
        if (HasCell(s, zoom) && s.Top[zoom] == ls->Top[zoom]) result = std::max(result, s.Bottom[zoom]);
    }
    return result;
}

// ---- adding a symbol ---------------------------------------------------------------------------

namespace {
int g_addSymbolFailsIn = -1;   // tests: calls left before AddSymbol fails, -1 never

// Where the cells of a set end, kept up to date while a batch of symbols is appended: the answers
// of FindLastSheetSymbol, CountSheetRows and GetLastRowBottom for the set as it stands, from one
// pass over the symbols there before the batch and one step for each symbol added.
class SheetEnd {
public:
    // z_ is the highest level, as in the free functions; replaying the existing symbols through
    // Added makes the cache agree with them before the batch starts.
    SheetEnd(const symbol_data& set, int zoomLevels)
        : set_(set), z_(set.ZoomCount - 1), rowBottoms_(static_cast<std::size_t>(std::max(zoomLevels, 0)))
    {
        for (int i = 0; i < static_cast<int>(set.Symbols.size()); ++i) Added(i);
    }
    // Symbol i (the next one) now has its cells.
    void Added(int i)
    {
        const symbol_data_struct& s = set_.Symbols[static_cast<std::size_t>(i)];
        const bool cell = HasCell(s, z_);
        if (i == 0) {
            last_ = 0;
            // rowsCounted_ stays false when symbol 0 has no top-level cell, matching
            // CountSheetRows returning 1 then.
            rowsCounted_ = cell;
            rows_ = 1;
            maxTop_ = cell ? s.Top[z_] : 0;
        } else {
            const symbol_data_struct& b = set_.Symbols[static_cast<std::size_t>(last_)];
            if (cell && (!HasCell(b, z_) || s.Top[z_] > b.Top[z_] || (s.Top[z_] == b.Top[z_] && s.Left[z_] > b.Left[z_])))
                last_ = i;
            if (rowsCounted_ && cell && s.Top[z_] > maxTop_) {
                ++rows_;
                maxTop_ = s.Top[z_];
            }
        }
        // Per level, each row's top maps to its lowest bottom: cells at Top 0 ending at 39 and 44
        // store 44, so LastRowBottom is a lookup instead of a scan.
        for (int z = 0; z < static_cast<int>(rowBottoms_.size()); ++z) {
            if (!HasCell(s, z)) continue;
            auto [at, added] = rowBottoms_[static_cast<std::size_t>(z)].try_emplace(s.Top[z], s.Bottom[z]);
            if (!added) at->second = std::max(at->second, s.Bottom[z]);
        }
    }
    int LastSymbol() const { return last_; }              // FindLastSheetSymbol
    int Rows() const { return rowsCounted_ ? rows_ : 1; } // CountSheetRows
    // GetLastRowBottom(kind, zoom, LastSymbol(), symbol count).
    int LastRowBottom(int zoom) const
    {
        const symbol_data_struct* ls = SymbolAt(&set_, last_);
        // -1 when no symbol was added, when the last has no cell at that level, or when the level
        // is past those given to the constructor.
        if (!ls || !HasCell(*ls, zoom) || zoom >= static_cast<int>(rowBottoms_.size())) return -1;
        const auto& bottoms = rowBottoms_[static_cast<std::size_t>(zoom)];
        const auto at = bottoms.find(ls->Top[zoom]);
        return at == bottoms.end() ? ls->Bottom[zoom] : std::max(ls->Bottom[zoom], at->second);
    }

private:
    // Holds the set, not its symbols, and indexes them afresh, so appending symbols during the
    // batch leaves it usable.
    const symbol_data& set_;
    int z_;
    int last_ = -1;
    bool rowsCounted_ = false;
    int rows_ = 1;
    int maxTop_ = 0;
    std::vector<std::unordered_map<int, int>> rowBottoms_;   // per level: a cell top -> the lowest bottom of that row
};

}  // namespace

void SetAddSymbolFailureForTests(int calls) { g_addSymbolFailsIn = calls; }

// Both sides are raised to at least 1 and multiplied in 64 bits before the comparison with
// MaxBitmapPixels; a refusal shows a message naming the level counted from 1.
bool SheetSizeAllowed(int zoom, std::int64_t width, std::int64_t height)
{
    if (std::max<std::int64_t>(width, 1) * std::max<std::int64_t>(height, 1) <= MaxBitmapPixels) return true;
    Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("The symbol sheet of zoom level %1 would be too large (%2 x %3).")
                                                     .arg(zoom + 1)
                                                     .arg(width)
                                                     .arg(height));
    return false;
}

int AddSymbol(int kind, const QString& name, const std::vector<std::int32_t>& heights,
              const std::vector<std::int32_t>& widths, bool save)
{
    // Heights come before widths, here and in NewSymbol.
    return AddSymbols(kind, {NewSymbol{name, heights, widths}}, save);
}

int AddSymbols(int kind, const std::vector<NewSymbol>& symbols, bool save)
{
    // Returns the index of the first added symbol, or -1 with the set unchanged; an empty batch
    // returns the current count.
    if (!IsSymbolSetKind(kind)) return -1;
    symbol_data* set = SetOfKind(kind);
    if (!set) return -1;
    const int zc = GetZoomLevelCount(kind);
    const int first = static_cast<int>(set->Symbols.size());
    if (symbols.empty()) return first;
    if (g_addSymbolFailsIn >= 0) {
        // The test counter is spent per symbol. At 2, a batch of one leaves 1 and another leaves
        // 0, and the next batch fails and resets it to -1; a batch larger than what is left fails
        // at once.
        const bool fails = g_addSymbolFailsIn < static_cast<int>(symbols.size());
        g_addSymbolFailsIn = fails ? -1 : g_addSymbolFailsIn - static_cast<int>(symbols.size());
        if (fails) return -1;
    }
    // A size list shorter than the levels cannot place the cells.
    for (const NewSymbol& add : symbols) {
        // A terrain symbol with no heights takes the set's CellSizes for both sides, and its
        // widths are not read.
        const bool cellSizes = kind == TerrainSetKind && add.heights.empty();
        const std::size_t hs = cellSizes ? set->CellSizes.size() : add.heights.size();
        const std::size_t ws = cellSizes ? set->CellSizes.size() : add.widths.size();
        if (static_cast<int>(hs) < zc || static_cast<int>(ws) < zc) return -1;
    }

    // Every cell is placed in turn as if its symbol were the last one added: the records go in
    // first (the placement of each reads the cells before it) while the sheets only grow on paper.
    // A sheet that would outgrow what the set reader accepts refuses the whole addition, and the
    // records are taken out again.
    const int slotCount = std::max<int>(zc, static_cast<int>(set->Sheets.size()));
    std::vector<int> sheetW(static_cast<std::size_t>(std::max(zc, 0)), 0), sheetH(sheetW.size(), 0);
    std::vector<char> hasSheet(sheetW.size(), 0);
    for (int z = 0; z < zc; ++z) {
        const TBitmap* old = z < static_cast<int>(set->Sheets.size()) ? set->Sheets[z].Sheet.get() : nullptr;
        // When the set had no symbols, any old sheet is ignored and the level starts at size 0.
        if (!old || first == 0) continue;
        hasSheet[z] = 1;
        sheetW[z] = old->Width();
        sheetH[z] = old->Height();
    }
    // Undoes only the records; no sheet is touched before every size check has passed.
    auto takeBack = [&] {
        set->Symbols.resize(first);
        set->DisplayOrder.resize(first);
        set->WorkingOrder.resize(first);
    };
    SheetEnd sheetEnd(*set, zc);
    for (const NewSymbol& add : symbols) {
        const std::vector<std::int32_t>& heights = kind == TerrainSetKind && add.heights.empty() ? set->CellSizes : add.heights;
        const std::vector<std::int32_t>& widths = kind == TerrainSetKind && add.heights.empty() ? set->CellSizes : add.widths;
        // Read before this symbol is appended, so they describe the sheet as it stands.
        const int rows = sheetEnd.Rows();
        const int last = sheetEnd.LastSymbol();
        const int n = static_cast<int>(set->Symbols.size());
        struct Placement {
            int sx = 0, sy = 0, ex = 0, ey = 0, newW = 0, newH = 0;
        };
        std::vector<Placement> places(sheetW.size());
        bool newRow = false;
        // Levels go from the highest down because the row decision is taken once at the highest
        // level and then applies to every level, keeping the symbol on the same row everywhere.
        for (int z = zc - 1; z >= 0; --z) {
            const int W = (n == 0 || !hasSheet[z]) ? 0 : sheetW[z];
            const int H = (n == 0 || !hasSheet[z]) ? 0 : sheetH[z];
            const int w = widths[z];
            const int h = heights[z];
            int lastL, lastR, lastT, lastB;
            GetSymbolRect(kind, z, last, lastL, lastR, lastT, lastB);
            // A new row starts only when the cell would pass the sheet's right edge and the sheet
            // already has two rows or 50 symbols; otherwise the sheet widens. With width 400, last
            // Right 399, a 40-wide cell, one row and ten symbols, there is no new row: the cell
            // starts at 400 and the width becomes 440.
            if (z == zc - 1) newRow = (lastR + w > W) && (rows >= 2 || n >= 50);
            Placement& p = places[z];
            if (!newRow) {
                // For the first cell last is -1, so the cell starts at 0, 0.
                p.sx = (n == 0 || last < 0) ? 0 : lastR + 1;
                p.sy = (n == 0 || last < 0) ? 0 : lastT;
                p.ex = p.sx + w;
                p.ey = p.sy + h;
                p.newW = std::max(W, p.ex);
                p.newH = std::max(H, p.ey);
            } else {
                p.sx = 0;
                // The cell goes below the lowest bottom of the last row, and the height grows by
                // the cell: a last row ending at 79 on an 80-high sheet, with a 40-high cell,
                // gives Top 80 and height 120.
                p.sy = sheetEnd.LastRowBottom(z) + 1;
                p.ex = w;
                p.ey = p.sy + h;
                p.newW = std::max(W, w);
                p.newH = H + h;
            }
            // One refusal takes back every record of the batch, so a batch is added whole or not
            // at all.
            if (!SheetSizeAllowed(z, p.newW, p.newH)) {
                takeBack();
                return -1;
            }
        }
        // Cell lists for every slot the set carries (the scaled slot is refilled by its rebuild).
        symbol_data_struct rec;
        rec.Name = add.name;
        rec.BlackTransparent = 1;
        // Slots beyond the levels keep zero edges.
        rec.Left.assign(slotCount, 0);
        rec.Top.assign(slotCount, 0);
        rec.Right.assign(slotCount, 0);
        rec.Bottom.assign(slotCount, 0);
        set->Symbols.push_back(std::move(rec));
        set->DisplayOrder.push_back(n);
        set->WorkingOrder.push_back(n);
        for (int z = zc - 1; z >= 0; --z) {
            const Placement& p = places[z];
            // ex and ey are exclusive; SetSymbolRect stores them minus 1.
            SetSymbolRect(kind, z, n, p.sx, p.sy, p.ex, p.ey);
            // Sizes stay at least 1, so the next bitmap is never empty.
            sheetW[z] = std::max(p.newW, 1);
            sheetH[z] = std::max(p.newH, 1);
            hasSheet[z] = 1;
        }
        // Told after the record exists, so the next symbol is placed after this one.
        sheetEnd.Added(n);
    }

    // Each sheet grows once: the old picture in its corner, every new cell pure black, which is
    // the sheets' see-through value (the editor shows it in SymTransparentColor, and stores that
    // colour back as black).
    if (static_cast<int>(set->Sheets.size()) < zc) set->Sheets.resize(zc);
    const int end = static_cast<int>(set->Symbols.size());
    for (int z = zc - 1; z >= 0; --z) {
        const TBitmap* old = set->Sheets[z].Sheet.get();
        // A set that had no symbols copies nothing from its old sheet.
        const int W = (first == 0 || !old) ? 0 : old->Width();
        const int H = (first == 0 || !old) ? 0 : old->Height();
        auto sheet = std::make_unique<TBitmap>(sheetW[z], sheetH[z], pf24bit);
        TCanvas* c = sheet->Canvas();
        c->CopyMode = cmSrcCopy;
        if (old && W > 0 && H > 0) c->CopyRect(Rect(0, 0, W, H), old->Canvas(), Rect(0, 0, W, H));
        c->Brush.Style = bsSolid;
        c->Brush.Color = clBlack;
        for (int i = first; i < end; ++i) {
            const symbol_data_struct& s = set->Symbols[i];
            // Edges are inclusive, hence the +1 for the exclusive FillRect rectangle.
            c->FillRect(Rect(s.Left[z], s.Top[z], s.Right[z] + 1, s.Bottom[z] + 1));
        }
        // The editor cuts a hex-shaped cell to its mask: the level has one from now on.
        if (kind == TerrainSetKind && set->HexShaped == 1) EnsureHexMask(z);
        set->Sheets[z].Sheet = std::move(sheet);   // the new sheet replaces the old one
    }

    // The save result is not checked, and the scaled slot is rebuilt whether or not saving was
    // asked.
    if (save) SaveSymbolSet(set->FileName, kind, -1, 1);
    RebuildScaledZoomSlot();   // the new cells in the scaled slot too
    return first;
}

bool BuildSheetMasks(int kind, int setIndex)
{
    if (!ResolveSetRef(kind, setIndex)) return false;
    symbol_data& set = kind == TerrainSetKind ? TerrainSymbolSets[setIndex] : UnitSymbolSets[setIndex];
    // A mask notes the key of the sheet picture it was made from (its pixels' identity): a sheet
    // not drawn on since keeps its mask (a zoom builds the masks of every level, and only its
    // own slot's sheet is new).
    const QString kMadeFrom = QStringLiteral("qel3-mask-of-sheet");
    for (unit_symbol_struct& entry : set.Sheets) {
        if (!entry.Sheet) {
            entry.Mask.reset();
            continue;
        }
        // The sheet's image cache key, written as text, is what a mask is matched against.
        const QString madeFrom = QString::number(std::as_const(*entry.Sheet).Image().cacheKey());
        // A mask is reused only when its size matches and its stored key equals the sheet's
        // current one.
        if (entry.Mask && entry.Mask->Width() == entry.Sheet->Width() && entry.Mask->Height() == entry.Sheet->Height() &&
            std::as_const(*entry.Mask).Image().text(kMadeFrom) == madeFrom)
            continue;
        entry.Mask.reset();
        const QImage src = Rgb32Copy(entry.Sheet.get());
        const int w = src.width();
        const int h = src.height();
        auto mask = std::make_unique<TBitmap>(w, h, pf8bit);
        for (int y = 0; y < h; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            std::uint8_t* out = mask->ScanLine(y);
            // 255 where the sheet pixel's RGB is exactly black (the see-through value), 0
            // elsewhere; alpha is ignored.
            for (int x = 0; x < w; ++x) out[x] = (in[x] & 0x00FFFFFFu) == 0 ? 255 : 0;
        }
        mask->Image().setText(kMadeFrom, madeFrom);
        entry.Mask = std::move(mask);
    }
    // False only when ResolveSetRef refuses the set; entries without a sheet lose their mask.
    return true;
}

// ---- cell shapes -------------------------------------------------------------------------------

void BuildCellOutline(int c, int gridKind)
{
    // The global outline is reset first, so c below 1 leaves it empty; add drops anything past 12
    // segments.
    CellOutlineSegments = CellOutline_struct{};
    auto add = [](int x1, int y1, int x2, int y2) {
        CellOutline_struct& o = CellOutlineSegments;
        if (o.Count < 12) o.Segments[o.Count++] = CellSegment{x1, y1, x2, y2};
    };
    if (c < 1) return;
    // e is the far edge, a the inset of the slanted corners, b its mirror and m the middle: c = 40
    // gives e 39, a 8, b 31, m 20.
    const int e = c - 1;
    const int a = c / 5;
    const int b = c - (a + 1);
    const int m = c / 2;
    if (gridKind == GridSquares) {
        add(0, 0, e, 0);
        add(0, 0, 0, e);
        add(0, e, e, e);
        add(e, 0, e, e);
        return;
    }
    // Sizes 5 and 10 use fixed segment lists for any grid kind except squares; size 10 uses the
    // column list for hex columns and the row list otherwise.
    if (c == 5) {
        add(1, 0, 3, 0);
        add(1, 4, 3, 4);
        add(0, 1, 0, 3);
        add(4, 1, 4, 3);
        return;
    }
    if (c == 10) {
        if (gridKind == GridHexColumns) {
            add(2, 0, 7, 0); add(2, 9, 7, 9); add(2, 0, 2, 1); add(1, 2, 1, 3);
            add(0, 4, 0, 5); add(1, 6, 1, 7); add(2, 8, 2, 9); add(7, 0, 7, 1);
            add(8, 2, 8, 3); add(9, 4, 9, 5); add(8, 6, 8, 7); add(7, 8, 7, 9);
        } else {
            add(0, 2, 0, 7); add(9, 2, 9, 7); add(0, 2, 1, 2); add(2, 1, 3, 1);
            add(4, 0, 5, 0); add(6, 1, 7, 1); add(8, 2, 9, 2); add(0, 7, 1, 7);
            add(2, 8, 3, 8); add(4, 9, 5, 9); add(6, 8, 7, 8); add(8, 7, 9, 7);
        }
        return;
    }
    // For c = 40 in columns the top and bottom run flat from x 8 to 31, and the slanted sides meet
    // at (39, 20) and (0, 20); rows give the same shape turned. Any other grid kind adds nothing.
    if (gridKind == GridHexColumns) {
        add(a, 0, b, 0);
        add(a, e, b, e);
        add(b, 0, e, m);
        add(b, e, e, m);
        add(a, 0, 0, m);
        add(a, e, 0, m);
    } else if (gridKind == GridHexRows) {
        add(0, a, 0, b);
        add(e, a, e, b);
        add(m, 0, e, a);
        add(m, 0, 0, a);
        add(m, e, e, b);
        add(m, e, 0, b);
    }
}

void DrawCellOutlineSegments(TCanvas* canvas, TColor endColour)
{
    // Each segment is drawn with the canvas's current pen, and its end point is then set to
    // endColour so it is coloured whether or not LineTo draws it.
    for (int k = 0; k < CellOutlineSegments.Count; ++k) {
        const CellSegment& s = CellOutlineSegments.Segments[static_cast<std::size_t>(k)];
        canvas->MoveTo(s.x1, s.y1);
        canvas->LineTo(s.x2, s.y2);
        canvas->SetPixel(s.x2, s.y2, endColour);
    }
}

void DrawHexMaskShape(int c, int gridKind, TBitmap* bitmap)
{
    if (!bitmap) return;
    TCanvas* cv = bitmap->Canvas();
    cv->CopyMode = cmSrcCopy;
    cv->Brush.Style = bsSolid;
    cv->Brush.Color = clWhite;
    cv->FillRect(Rect(0, 0, c, c));
    BuildCellOutline(c, gridKind);
    cv->Pen.Color = clBlack;
    cv->Pen.Width = 1;
    cv->Pen.Style = psSolid;
    DrawCellOutlineSegments(cv, clBlack);
    const int m = c / 2;
    cv->Brush.Color = clBlack;
    // With the outline closed, the fill turns the white inside black, leaving the shape black on
    // white. It is skipped when the centre is already black, as on an outline pixel. The brush is
    // left white afterwards.
    if (c >= 1 && cv->Pixel(m, m) == clWhite) cv->FloodFill(m, m, clWhite, fsSurface);
    cv->Brush.Color = clWhite;
}

void InvertBlackWhite(TBitmap* bitmap)
{
    // Exactly black pixels become white and every other colour becomes black, so a grey also ends
    // up black.
    if (!bitmap || bitmap->Empty()) return;
    QImage img = Rgb32Copy(bitmap);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    // 24- and 32-bit bitmaps take the image directly; any other format is restored after the image
    // is set.
    if (bitmap->PixelFormat() == pf24bit || bitmap->PixelFormat() == pf32bit) {
        bitmap->Image() = img;
    } else {
        const TPixelFormat f = bitmap->PixelFormat();
        bitmap->SetImage(img);
        bitmap->SetPixelFormat(f);
    }
}

namespace {

// The mask of a c x c cell of the terrain set's grid kind: white inside the shape, black outside.
std::unique_ptr<TBitmap> MakeHexMask(int c, int gridKind)
{
    auto mask = std::make_unique<TBitmap>(c, c, pf24bit);
    DrawHexMaskShape(c, gridKind, mask.get());
    InvertBlackWhite(mask.get());
    return mask;
}

int TerrainCellSize(const symbol_data& set, int z)
{
    // 0 for a level without a cell size, which the callers treat as no mask.
    return z >= 0 && z < static_cast<int>(set.CellSizes.size()) ? set.CellSizes[z] : 0;
}

// True when slot z's sheet is a picture that holds at least one whole cell of size c.
bool SheetHoldsCell(const symbol_data& set, int z, int c)
{
    if (z < 0 || z >= static_cast<int>(set.Sheets.size())) return false;
    const TBitmap* sheet = set.Sheets[z].Sheet.get();
    return sheet && !sheet->Empty() && c <= sheet->Width() && c <= sheet->Height();
}

void RebuildHexMasks(int count, bool onlyOnSheets)
{
    if (TerrainSymbolSets.empty()) return;
    const symbol_data& set = TerrainSymbolSets[0];
    if (count < 0) count = 0;
    // The mask list only grows. Each of the first count levels is reset, and a level without a
    // size (or, when asked, without a sheet holding a whole cell) stays empty.
    if (static_cast<int>(HexMasks.size()) < count) HexMasks.resize(count);
    for (int z = 0; z < count; ++z) {
        HexMasks[z].reset();
        const int c = TerrainCellSize(set, z);
        if (c < 1 || (onlyOnSheets && !SheetHoldsCell(set, z, c))) continue;
        HexMasks[z] = MakeHexMask(c, set.GridKind);
    }
}

}  // namespace

void BuildHexMasks(int count)
{
    RebuildHexMasks(count, false);
}

void BuildSheetHexMasks(int count)
{
    RebuildHexMasks(count, true);
}

bool EnsureHexMask(int z)
{
    if (TerrainSymbolSets.empty() || z < 0) return false;
    // An existing mask is kept; otherwise one is built if the level has a cell size, growing the
    // list to z + 1.
    if (z < static_cast<int>(HexMasks.size()) && HexMasks[z]) return true;
    const symbol_data& set = TerrainSymbolSets[0];
    const int c = TerrainCellSize(set, z);
    if (c < 1) return false;
    if (static_cast<int>(HexMasks.size()) <= z) HexMasks.resize(static_cast<std::size_t>(z) + 1);
    HexMasks[z] = MakeHexMask(c, set.GridKind);
    return true;
}

// ---- per-zoom tables -----------------------------------------------------------------------------

void SetZoomLevelCount(int count)
{
    // A count below 1 shows a message and leaves every table as it was.
    if (count < 1) {
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("QEL3: Zoom Max has not been set."));
        return;
    }
    if (TerrainSymbolSets.empty()) return;
    symbol_data& set = TerrainSymbolSets[0];
    // CellSizes is trimmed or padded with zeros, then refilled from symbol 0's inclusive width;
    // levels where symbol 0 has no cell keep their old size.
    set.CellSizes.resize(count, 0);
    HexStepY.resize(count, 0);
    HexStepX.resize(count, 0);
    ZoomSideLayout.resize(count);
    for (int z = 0; z < count; ++z) {
        if (!set.Symbols.empty() && HasCell(set.Symbols[0], z))
            set.CellSizes[z] = set.Symbols[0].Right[z] - set.Symbols[0].Left[z] + 1;
    }
    // Only level 0's flag is cleared; BuildZoomSideLayout sets the flag of each level it lays out.
    ZoomSideLayout[0].Built = 0;
    for (int z = 0; z < count; ++z) {
        HexStepX[z] = HexStepY[z] = set.CellSizes[z];
        if (set.HexShaped == 0) continue;
        // Hex columns step across by four fifths of the cell and down by one less than the cell: c
        // = 40 gives X 32 and Y 39, or X 31 and Y 38 with LegacyStepTrim. Hex rows give Y 40 * 4 /
        // 5 - 1 = 31 and X 40, or X 38 with LegacyStepTrim. Squares and sets without hex shape
        // step by the cell.
        if (set.GridKind == GridHexColumns) {
            HexStepX[z] = (HexStepX[z] * 4) / 5;
            if (LegacyStepTrim) {
                HexStepY[z] -= 2;
                HexStepX[z] -= 1;
            } else {
                HexStepY[z] -= 1;
            }
        } else if (set.GridKind == GridHexRows) {
            HexStepY[z] = (HexStepY[z] * 4) / 5;
            if (LegacyStepTrim) {
                HexStepX[z] -= 2;
                HexStepY[z] -= 1;
            } else {
                HexStepY[z] -= 1;
            }
        }
    }
    BuildZoomSideLayout(count);
}

void BuildZoomSideLayout(int count)
{
    if (TerrainSymbolSets.empty()) return;
    const symbol_data& set = TerrainSymbolSets[0];
    // Levels past CellSizes are not laid out; a set counts as square when its grid is squares or
    // it is not hex-shaped.
    count = std::min<int>(count, static_cast<int>(set.CellSizes.size()));
    if (static_cast<int>(ZoomSideLayout.size()) < count) ZoomSideLayout.resize(count);
    const bool square = set.GridKind == GridSquares || set.HexShaped == 0;
    auto T = [](double v) { return static_cast<std::int32_t>(v); };   // truncates toward zero
    for (int z = 0; z < count; ++z) {
        const int c = set.CellSizes[z];
        const double d = c;
        // Twelve points go round the cell from just right of top centre, clockwise with y pointing
        // down, and they use c rather than c - 1 as the far edge.
        std::array<SidePoint, 12>& p = ZoomSideLayout[z].Points;
        if (square) {
            p = {{{3 * c / 4, 0}, {c, 0}, {c, c / 4}, {c, 3 * c / 4}, {c, c}, {3 * c / 4, c},
                  {c / 4, c}, {0, c}, {0, 3 * c / 4}, {0, c / 4}, {0, 0}, {c / 4, 0}}};
        } else if (set.GridKind == GridHexColumns) {
            // For hex columns c = 40 gives p15 6, p05 2, p125 5 and half 20, so the points run
            // (34, 5), (36, 10), (38, 15), (38, 25), (36, 30), (34, 35) down the right side and
            // mirror them up the left.
            const double p15 = 0.15 * d, p05 = 0.05 * d, p125 = 0.125 * d, half = 0.5 * d;
            p = {{{T(d - p15), T(p125)}, {9 * c / 10, c / 4}, {T(d - p05), T(half - p125)},
                  {T(d - p05), T(half + p125)}, {9 * c / 10, 3 * c / 4}, {T(d - p15), T(d - p125)},
                  {T(p15), T(d - p125)}, {c / 10, 3 * c / 4}, {T(p05), T(half + p125)},
                  {T(p05), T(half - p125)}, {c / 10, c / 4}, {T(p15), T(p125)}}};
        } else {
            const double p15 = 0.15 * d, p05 = 0.05 * d, half = 0.5 * d;
            p = {{{T(half + p15), T(p05)}, {3 * c / 4, c / 10}, {T(d - p15), T(p15)},
                  {T(d - p15), T(d - p15)}, {3 * c / 4, 9 * c / 10}, {T(half + p15), T(d - p05)},
                  {T(half - p15), T(d - p05)}, {c / 4, 9 * c / 10}, {T(p15), T(d - p15)},
                  {T(p15), T(p15)}, {c / 4, c / 10}, {T(half - p15), T(p05)}}};
        }
        ZoomSideLayout[z].Built = 1;
    }
}

// ---- sheet files -------------------------------------------------------------------------------

std::vector<int> SavedZoomOrder(int kind, int setIndex)
{
    std::vector<int> order;
    // Any kind other than the unit kind is treated as terrain.
    if (!ResolveSetRef(kind == UnitSetKind ? UnitSetKind : TerrainSetKind, setIndex)) return order;
    if (kind == UnitSetKind) {
        // Unit sheets keep level order.
        for (int z = 0; z < UnitSymbolSets[setIndex].ZoomCount; ++z) order.push_back(z);
        return order;
    }
    const symbol_data& set = TerrainSymbolSets[setIndex];
    std::vector<std::int32_t> keys;
    for (int z = 0; z < set.ZoomCount; ++z) {
        order.push_back(z);
        int w = -1;
        if (!set.Symbols.empty() && HasCell(set.Symbols[0], z))
            w = set.Symbols[0].Right[z] - set.Symbols[0].Left[z] + 1;
        keys.push_back(w);
    }
    // Terrain levels are ordered by symbol 0's width, with -1 for a level without a cell; widths
    // 40, 20, 80 give 1, 0, 2.
    SortIntsAscendingWith(keys, order);
    return order;
}

QString SheetFileName(const QString& setPath, int kind, int position)
{
    // The extension is dropped and a 1-based position added: sets/NewSet.tst at position 0 gives
    // sets/NewSet-t1.BMP.
    return ChangeFileExt(setPath, QString()) + (kind == TerrainSetKind ? QStringLiteral("-t") : QStringLiteral("-u"))
           + QString::number(position + 1) + QStringLiteral(".BMP");
}


