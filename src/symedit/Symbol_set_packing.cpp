/*
 * Re-packs symbol-set sheets and appends the symbols of another set file. PackedSheetSize computes
 * a level's layout without touching the set. DefragmentSymbolSet first checks every level's size,
 * then rebuilds each sheet from that layout, moves the cells and their rectangles, rebuilds the
 * masks and saves. Appending runs MergeSource::Read, then Refusal, then LoadSheets. After that,
 * MergeSymbolSet or MergeOneSymbol adds the symbols with sizes taken from the source rectangles
 * and copies their pixels from the source sheets.
 */
#include "symedit/Symbol_set_packing.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "core/Map_file.h"

#include <algorithm>
#include <memory>

namespace {

bool SaveEditedSet(int kind)
{
    // Any kind other than terrain is saved as the unit set.
    const bool saved = kind == TerrainSetKind ? SaveSymbolSet(TerrainSetFileName, TerrainSetKind, -1, 1) : SaveSymbolSet(UnitSetFileName, UnitSetKind, -1, 1);
    SymEditSetChanged = saved ? 0 : 1;
    return saved;
}

}  // namespace

void PackedSheetSize(const symbol_data& set, int zoom, int perRow, std::int64_t& width, std::int64_t& height,
                     std::vector<std::pair<int, int>>* positions)
{
    // -1 x -1 marks a missing level; an existing one is reset to 0 below.
    width = height = -1;
    if (positions) positions->clear();
    if (zoom < 0 || zoom >= set.ZoomCount) return;
    // A perRow of 3 is raised to MinSymbolsPerRow.
    const int k = std::max(perRow, MinSymbolsPerRow);
    width = height = 0;
    std::int64_t x = 0, y = 0, rowHeight = 0;
    const int n = static_cast<int>(set.Symbols.size());
    for (int i = 0; i < n; ++i) {
        const symbol_data_struct& s = set.Symbols[i];
        const bool has = zoom < static_cast<int>(s.Left.size()) && zoom < static_cast<int>(s.Right.size())
                         && zoom < static_cast<int>(s.Top.size()) && zoom < static_cast<int>(s.Bottom.size());
        // A symbol without this level, or with right below left, takes a 0 x 0 slot but still
        // counts toward its row.
        const std::int64_t w = has ? std::max<std::int64_t>(0, std::int64_t(s.Right[zoom]) - s.Left[zoom] + 1) : 0;
        const std::int64_t h = has ? std::max<std::int64_t>(0, std::int64_t(s.Bottom[zoom]) - s.Top[zoom] + 1) : 0;
        // The position is recorded before x advances, so it is the cell's own top-left.
        if (positions) positions->emplace_back(static_cast<int>(x), static_cast<int>(y));
        x += w;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
        // A row closes after every k-th symbol or at the last one. With k 10 and 12 symbols of 16
        // x 16, the first row closes at i 9 (y 16) and the last at i 11 (y 32), giving a 160 x 32
        // sheet.
        if ((i + 1) % k == 0 || i == n - 1) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
    }
    height = y;
}

bool DefragmentSymbolSet(int kind, int perRow, const std::function<void(int, int)>& progress)
{
    symbol_data* set = SetOfKind(kind);
    if (!set) return false;
    if (set->Symbols.empty()) return true;
    // Only levels that have a sheet entry are packed.
    const int zc = std::min<int>(set->ZoomCount, static_cast<int>(set->Sheets.size()));
    // Every level must fit before any changes.
    for (int z = 0; z < zc; ++z) {
        std::int64_t w, h;
        PackedSheetSize(*set, z, perRow, w, h);
        if (!SheetSizeAllowed(z, w, h)) return false;
    }
    // The first sheet's pixel format is kept; new sheets are drawn in 24-bit and converted back at
    // the end.
    const TPixelFormat format = set->Sheets[0].Sheet ? set->Sheets[0].Sheet->PixelFormat() : pf24bit;
    const int n = static_cast<int>(set->Symbols.size());
    for (int z = 0; z < zc; ++z) {
        std::int64_t w, h;
        std::vector<std::pair<int, int>> at;
        PackedSheetSize(*set, z, perRow, w, h, &at);
        const TBitmap* old = set->Sheets[z].Sheet.get();
        // Raised to at least 1 x 1, so a layout of 0 x 0 still gives a bitmap.
        auto sheet = std::make_unique<TBitmap>(static_cast<int>(std::max<std::int64_t>(w, 1)),
                                               static_cast<int>(std::max<std::int64_t>(h, 1)), pf24bit);
        TCanvas* c = sheet->Canvas();
        c->Brush.Style = bsSolid;
        c->Brush.Color = clBlack;   // see-through
        c->FillRect(Rect(0, 0, sheet->Width(), sheet->Height()));
        c->CopyMode = cmSrcCopy;
        for (int i = 0; i < n; ++i) {
            int l, r, t, b;
            // The old rectangle must be read before SetSymbolRect overwrites it, or the copy would
            // take pixels from the new place on the old sheet.
            GetSymbolRect(kind, z, i, l, r, t, b);
            const int cw = std::max(0, r - l + 1);
            const int ch = std::max(0, b - t + 1);
            const int x = at[i].first;
            const int y = at[i].second;
            // Empty cells copy nothing but still get their new rectangle.
            if (old && cw > 0 && ch > 0) c->CopyRect(Rect(x, y, x + cw, y + ch), old->Canvas(), Rect(l, t, l + cw, t + ch));
            SetSymbolRect(kind, z, i, x, y, x + cw, y + ch);
            if (progress) progress(z, i);
        }
        if (format != pf24bit) sheet->SetPixelFormat(format);
        // The old sheet is released here, after every cell was copied from it.
        set->Sheets[z].Sheet = std::move(sheet);
    }
    // The terrain set passes -1 and a unit set passes the current unit set.
    BuildSheetMasks(kind, kind == TerrainSetKind ? -1 : CurUnitSet);
    if (static_cast<int>(set->Sheets.size()) > set->ZoomCount) RebuildScaledZoomSlot();
    return SaveEditedSet(kind);
}

// ---- appending another set ------------------------------------------------------------------------

bool MergeSource::Read(const QString& file, int kind)
{
    // Every field is reset first, so a failed read leaves nothing from an earlier source.
    path = file;
    gridKind = UnknownGridKind;
    hexShaped = -1;
    zoomCount = 0;
    symbols.clear();
    header = {};
    order.clear();
    setText.clear();
    sheets.clear();
    return ReadSymbolSetHeader(file, kind, gridKind, hexShaped, zoomCount, symbols, header, order, setText);
}

QString MergeSource::Refusal(int kind) const
{
    // Compares with the level count of the edited set.
    const int levels = kind == TerrainSetKind ? GetZoomLevelCount(TerrainSetKind, 0) : GetZoomLevelCount(UnitSetKind, CurUnitSet);
    if (zoomCount != levels) return QStringLiteral("Sets cannot be merged. Zoom Levels Differ.");
    if (kind == TerrainSetKind) {
        for (int z = 0; z < levels; ++z) {
            int l, r, t, b;
            // Only the width of the source's first symbol is compared with the cell width of each
            // terrain level; heights are not compared.
            SymbolRect(z, 0, l, r, t, b);
            int ch, cw;
            GetZoomCellSize(z, ch, cw);
            if (r - l + 1 != cw) return QStringLiteral("Sets cannot be merged. Zoom Sizes Differ.");
        }
    }
    return QString();
}

void MergeSource::SymbolRect(int zoom, int symbol, int& left, int& right, int& top, int& bottom) const
{
    left = right = top = bottom = -1;
    if (symbol < 0 || symbol >= static_cast<int>(symbols.size()) || zoom < 0) return;
    const symbol_data_struct& s = symbols[symbol];
    if (zoom >= static_cast<int>(s.Left.size()) || zoom >= static_cast<int>(s.Right.size())
        || zoom >= static_cast<int>(s.Top.size()) || zoom >= static_cast<int>(s.Bottom.size()))
        return;
    left = s.Left[zoom];
    right = s.Right[zoom];
    top = s.Top[zoom];
    bottom = s.Bottom[zoom];
}

bool MergeSource::LoadSheets(int kind)
{
    sheets.clear();
    // A source without symbols loads no sheets.
    if (symbols.empty()) return false;
    const int levels = kind == TerrainSetKind ? GetZoomLevelCount(TerrainSetKind, 0) : GetZoomLevelCount(UnitSetKind, CurUnitSet);
    sheets.resize(static_cast<std::size_t>(std::max(levels, 0)));
    for (int z = 0; z < levels; ++z) {
        const QString name = SheetFileName(path, kind, z);
        if (!LocalFileExists(name)) {
            // Any failure clears all sheets, so non-empty sheets mean every level loaded and every
            // cell checked, which MergeSymbolSet relies on.
            sheets.clear();
            Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Merge symbol file not found."));
            return false;
        }
        if (!sheets[z].LoadFromFile(name)) {
            sheets.clear();
            Dialogs::MessageBox(QStringLiteral("File Error"),
                                QStringLiteral("The symbol sheet %1 is damaged and was not read.").arg(ToLocalPath(name)));
            return false;
        }
        // Every cell whole on its sheet, or the merge would copy what is not there.
        for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
            int l, r, t, b;
            SymbolRect(z, i, l, r, t, b);
            // This also rejects missing rectangles (all -1) and empty ones (right below left).
            if (l < 0 || t < 0 || r < l || b < t || r >= sheets[z].Width() || b >= sheets[z].Height()) {
                sheets.clear();
                Dialogs::MessageBox(QStringLiteral("File Error"),
                                    QStringLiteral("The symbol sheet %1 does not hold the cell of symbol %2 (%3).")
                                        .arg(ToLocalPath(name))
                                        .arg(i)
                                        .arg(symbols[i].Name));
                return false;
            }
        }
    }
    return true;
}

namespace {

// The sizes of a source symbol's cells, one per level of the loaded sheets.
NewSymbol MergedSymbol(const MergeSource& source, int symbol)
{
    const int levels = static_cast<int>(source.sheets.size());
    NewSymbol add{source.symbols[symbol].Name, std::vector<std::int32_t>(levels), std::vector<std::int32_t>(levels)};
    for (int z = 0; z < levels; ++z) {
        int l, r, t, b;
        source.SymbolRect(z, symbol, l, r, t, b);
        // Inclusive bounds to sizes: left 10, right 25 gives width 16.
        add.widths[z] = r - l + 1;
        add.heights[z] = b - t + 1;
    }
    return add;
}

// The source symbol's picture into the cell of symbol `added` on every level.
void CopyMergedCells(int kind, const MergeSource& source, int symbol, int added)
{
    symbol_data* set = SetOfKind(kind);
    for (int z = 0; z < static_cast<int>(source.sheets.size()); ++z) {
        int l, r, t, b, nl, nr, nt, nb;
        source.SymbolRect(z, symbol, l, r, t, b);
        GetSymbolRect(kind, z, added, nl, nr, nt, nb);
        TBitmap* sheet = z < static_cast<int>(set->Sheets.size()) ? set->Sheets[z].Sheet.get() : nullptr;
        // Levels without a sheet in the edited set are skipped.
        if (!sheet) continue;
        sheet->Canvas()->CopyMode = cmSrcCopy;
        // The source cell keeps its size; only its top-left moves to the new symbol's rectangle.
        sheet->Canvas()->CopyRect(Bounds(nl, nt, r - l + 1, b - t + 1), source.sheets[z].Canvas(), Bounds(l, t, r - l + 1, b - t + 1));
    }
}

}  // namespace

int MergeOneSymbol(int kind, const MergeSource& source, int symbol)
{
    const NewSymbol add = MergedSymbol(source, symbol);
    // AddSymbol takes heights before widths.
    const int added = AddSymbol(kind, add.name, add.heights, add.widths, false);
    if (added < 0) return -1;
    CopyMergedCells(kind, source, symbol, added);
    return added;
}

bool MergeSymbolSet(int kind, const MergeSource& source, const std::function<void(int)>& progress)
{
    symbol_data* set = SetOfKind(kind);
    // The loaded sheets must match the edited set's zoom count, which LoadSheets ensures for the
    // same set.
    if (!set || source.sheets.empty() || static_cast<int>(source.sheets.size()) != set->ZoomCount) return false;
    // All symbols are added at once (each sheet grown once); a refusal adds none of them.
    std::vector<NewSymbol> add;
    add.reserve(source.symbols.size());
    for (int i = 0; i < static_cast<int>(source.symbols.size()); ++i) add.push_back(MergedSymbol(source, i));
    const int first = AddSymbols(kind, add, false);
    // A refusal adds no symbol.
    if (first < 0) return false;
    for (int i = 0; i < static_cast<int>(source.symbols.size()); ++i) {
        CopyMergedCells(kind, source, i, first + i);
        if (progress) progress(i);
    }
    // The display order is rebuilt in index order.
    BuildSymbolOrder(0, kind);
    set->StoredSymbolCount = static_cast<std::int32_t>(set->Symbols.size());
    BuildSheetMasks(kind, kind == TerrainSetKind ? -1 : CurUnitSet);
    if (static_cast<int>(set->Sheets.size()) > set->ZoomCount) RebuildScaledZoomSlot();
    // Only marked as changed; saving is left to the caller.
    SymEditSetChanged = 1;
    return true;
}
