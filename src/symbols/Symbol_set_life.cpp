/*
 * Creates, sizes, releases and removes the symbol-set records kept in the global TerrainSymbolSets
 * and UnitSymbolSets. A new set starts as one placeholder symbol whose cell fills each zoom level,
 * with one sheet bitmap per level. It is saved at once, and its masks (and, for terrain, its
 * per-zoom step tables) are rebuilt afterwards. Releasing a set frees its sheet bitmaps before
 * clearing its records. Removing a unit set erases it and shifts down every game, player and
 * current-set index above it, so the remaining references still find their sets. Terrain set 0
 * alone also owns HexMasks, HexStepX and HexStepY.
 */
#include "symbols/Symbol_set_life.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Paths.h"
#include "core/Link_tables.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "symbols/Legacy_symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "platform/Bitmap_routines.h"


namespace {

// Indexes without a bounds check: every caller here reaches it only after ResolveSetRef has
// accepted the pair.
symbol_data& SetAt(int kind, int setIndex)
{
    return kind == TerrainSetKind ? TerrainSymbolSets[setIndex] : UnitSymbolSets[setIndex];
}

void FreeHexMasks() { HexMasks.clear(); }

}  // namespace

QString FreeNewSetPath(const QString& folder, int kind)
{
    const QString ext = kind == TerrainSetKind ? QStringLiteral(".tst") : QStringLiteral(".ust");
    // Counts up with no upper bound and returns the first name whose set file and whose sheet
    // files for positions 0 to 9 are all absent: with NewSet.tst present, NewSet1.tst is tried
    // next.
    for (int n = 0;; ++n) {
        const QString path = folder + QStringLiteral("NewSet") + (n == 0 ? QString() : QString::number(n)) + ext;
        bool taken = LocalFileExists(path);
        for (int j = 0; j < 10 && !taken; ++j) taken = LocalFileExists(SheetFileName(path, kind, j));
        if (!taken) return path;
    }
}

bool CreateNewTerrainSet(const QString& pathIn, int gridKind, const std::vector<std::int32_t>& cellSizes)
{
    // Each size becomes a c x c sheet and a cell whose right edge is c - 1, so zero or negative
    // sizes are refused before anything changes.
    if (cellSizes.empty()) return false;
    for (std::int32_t c : cellSizes)
        if (c < 1) return false;
    QString dir = ExtractFilePath(pathIn);
    if (dir.isEmpty()) dir = SymbolSetsFolder;
    QString path = pathIn;
    if (path.isEmpty())
        path = FreeNewSetPath(dir, TerrainSetKind);
    else if (ExtractFilePath(path).isEmpty())
        path = dir + path;   // a bare file name goes into the symbol-sets folder

    // Only set 0 is rebuilt; its fields are filled before SizeSheetTables, which reads ZoomCount
    // to size the sheet and hex-mask tables.
    if (TerrainSymbolSets.empty()) TerrainSymbolSets.resize(1);
    const int z = static_cast<int>(cellSizes.size());
    {
        symbol_data& set = TerrainSymbolSets[0];
        set.CellSizes = cellSizes;
        set.GridKind = gridKind;
        set.HexShaped = IsHexGridKind(gridKind) ? 1 : 0;
        set.ZoomCount = z;
        set.FileName = path;
        set.Kind = TerrainSetKind;
    }
    SizeSheetTables(TerrainSetKind, 0);
    // Any terrain sets after the first are dropped here.
    TerrainSymbolSets.resize(1);
    symbol_data& set = TerrainSymbolSets[0];
    set.StoredSymbolCount = 1;
    set.DisplayOrder = {0};
    set.WorkingOrder = {0};   // the old set's working order named symbols that are gone
    // The Grid cell covers the whole sheet of each level, with inclusive edges: size 40 gives Left
    // 0, Top 0, Right 39, Bottom 39.
    symbol_data_struct grid;
    grid.Name = QStringLiteral("Grid");
    grid.BlackTransparent = 1;
    for (int i = 0; i < z; ++i) {
        const int c = cellSizes[i];
        grid.Left.push_back(0);
        grid.Top.push_back(0);
        grid.Right.push_back(c - 1);
        grid.Bottom.push_back(c - 1);
    }
    set.Symbols.clear();
    set.Symbols.push_back(std::move(grid));

    for (int i = 0; i < z; ++i) {
        const int c = cellSizes[i];
        auto sheet = std::make_unique<TBitmap>(c, c, pf24bit);
        sheet->Canvas()->Brush.Style = bsSolid;
        sheet->Canvas()->Brush.Color = clWhite;
        sheet->Canvas()->FillRect(Rect(0, 0, c, c));
        // For a hex grid the drawn shape (black inside a black outline on white) is inverted,
        // leaving the hexagon white and its corners black.
        if (set.HexShaped == 1) {
            DrawHexMaskShape(c, gridKind, sheet.get());
            InvertBlackWhite(sheet.get());
        }
        set.Sheets[i].Sheet = std::move(sheet);
    }
    // The rotation variants and line links of the previous set name its symbols: they go before
    // the new set is saved (its ".alt" list is written from RotatedSymbols).
    RotatedSymbols.clear();
    LineSymbolLinks.clear();
    AltFileName.clear();
    LinkFileName.clear();

    TerrainSetFileName = set.FileName;
    // The save result is returned, but the tables below are built whether or not it succeeded.
    const bool saved = SaveSymbolSet(TerrainSetFileName, TerrainSetKind, -1, 1);
    // The step tables are needed by the view as soon as the set exists, the masks by the drawing.
    SetZoomLevelCount(z);
    BuildHexMasks(z);
    BuildSheetMasks(TerrainSetKind, 0);
    return saved;
}

bool CreateNewUnitSet(const std::vector<std::int32_t>& widths, const std::vector<std::int32_t>& heights)
{
    if (widths.empty() || widths.size() != heights.size()) return false;
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (widths[i] < 1 || heights[i] < 1) return false;
    if (static_cast<int>(UnitSymbolSets.size()) >= MaxUnitSymbolSets) return false;

    // The new set's index is the old count, taken before the append; the check above keeps it
    // below MaxUnitSymbolSets.
    CurUnitSet = static_cast<std::int8_t>(UnitSymbolSets.size());
    UnitSymbolSets.emplace_back();
    const int z = static_cast<int>(widths.size());
    {
        symbol_data& set = UnitSymbolSets[CurUnitSet];
        set.ZoomCount = z;
        set.FileName = FreeNewSetPath(SymbolSetsFolder, UnitSetKind);
        set.Kind = UnitSetKind;
    }
    SizeSheetTables(UnitSetKind, CurUnitSet);
    symbol_data& set = UnitSymbolSets[CurUnitSet];
    set.StoredSymbolCount = 1;
    symbol_data_struct blank;
    blank.Name = QStringLiteral("Blank");
    blank.BlackTransparent = 1;
    for (int i = 0; i < z; ++i) {
        blank.Left.push_back(0);
        blank.Top.push_back(0);
        // Widths 48 and heights 32 give a cell with Right 47 and Bottom 31.
        blank.Right.push_back(widths[i] - 1);
        blank.Bottom.push_back(heights[i] - 1);
    }
    set.Symbols.push_back(std::move(blank));
    set.DisplayOrder = {0};
    set.WorkingOrder = {0};

    for (int i = 0; i < z; ++i) {
        auto sheet = std::make_unique<TBitmap>(widths[i], heights[i], pf24bit);
        sheet->Canvas()->Brush.Style = bsSolid;
        sheet->Canvas()->Brush.Color = clWhite;
        sheet->Canvas()->FillRect(Rect(0, 0, widths[i], heights[i]));
        set.Sheets[i].Sheet = std::move(sheet);
    }
    UnitSetFileName = set.FileName;
    // On a failed save the set stays appended and current.
    const bool saved = SaveSymbolSet(UnitSetFileName, UnitSetKind, -1, 1);
    BuildSheetMasks(UnitSetKind, CurUnitSet);
    return saved;
}

void SizeSheetTables(int kind, int setIndex)
{
    if (!ResolveSetRef(kind, setIndex)) return;
    symbol_data& set = SetAt(kind, setIndex);
    // A negative ZoomCount gives no entries. For terrain set 0 the hex masks are emptied and the
    // step tables zeroed; SetZoomLevelCount fills them later.
    const int z = std::max(set.ZoomCount, 0);
    set.Sheets.clear();   // the entries own their bitmaps
    set.Sheets.resize(z);
    if (kind == TerrainSetKind && setIndex == 0) {
        FreeHexMasks();
        HexMasks.resize(z);
        HexStepX.assign(z, 0);
        HexStepY.assign(z, 0);
    }
}

void ReleaseSymbolSet(int kind, int setIndex)
{
    if (!ResolveSetRef(kind, setIndex)) return;
    FreeSheetBitmaps(kind, setIndex);
    ClearSymbolRecords(kind, setIndex);
}

void FreeSheetBitmaps(int kind, int setIndex)
{
    if (!ResolveSetRef(kind, setIndex)) return;
    SetAt(kind, setIndex).Sheets.clear();
    if (kind == TerrainSetKind && setIndex == 0) FreeHexMasks();
}

void ClearSymbolRecords(int kind, int setIndex)
{
    if (!ResolveSetRef(kind, setIndex)) return;
    symbol_data& set = SetAt(kind, setIndex);
    set.FileName.clear();
    set.SetText.clear();
    set.Kind = NoSetKind;
    set.ZoomCount = 0;
    set.StoredSymbolCount = 0;
    set.CellSizes.clear();
    set.ViewNames.clear();
    set.Symbols.clear();
    set.DisplayOrder.clear();
    set.WorkingOrder.clear();
}

bool CanRemoveSymbolSet(int kind, int setIndex)
{
    // For terrain the index is not looked at: only an empty map allows removal.
    if (kind == TerrainSetKind) return MapData.MapHexCount <= 0;
    for (const units_struct& o : GameObjects) {
        if (o.kind <= NoObjectKind) continue;   // free slot
        if (o.symbolSet == setIndex) return false;
        if (o.hiddenSymbol >= 0 && o.hiddenSymbolSet == setIndex) return false;
    }
    for (const players_struct& p : PlayerList) {
        if (p.hiddenPieceSymbolSet == setIndex) return false;
        for (std::size_t k = 0; k < p.stackSymbolSets.size(); ++k) {
            // A stack entry counts when its symbol is missing or not negative: with
            // stackSymbolSets {2, 2} and stackSymbols {-1}, entry 0 is unused but entry 1 still
            // blocks set 2.
            const bool used = k >= p.stackSymbols.size() || p.stackSymbols[k] >= 0;
            if (used && p.stackSymbolSets[k] == setIndex) return false;
        }
    }
    return true;
}

void RemoveUnitSet(int kind, int setIndex)
{
    // This branch ignores setIndex and releases every terrain set, last first.
    if (kind == TerrainSetKind) {
        for (int i = static_cast<int>(TerrainSymbolSets.size()) - 1; i >= 0; --i) ReleaseSymbolSet(TerrainSetKind, i);
        TerrainSymbolSets.clear();
        FreeHexMasks();
        return;
    }
    if (setIndex < 0 || setIndex >= static_cast<int>(UnitSymbolSets.size())) return;
    // Copied first, because releasing the set clears its FileName.
    const QString removedFile = UnitSymbolSets[setIndex].FileName;
    const bool wasLast = setIndex == static_cast<int>(UnitSymbolSets.size()) - 1;
    ReleaseSymbolSet(UnitSetKind, setIndex);
    UnitSymbolSets.erase(UnitSymbolSets.begin() + setIndex);
    // Only indices above the removed one shift, so removing the last set leaves nothing to shift;
    // references equal to the removed index are not changed here.
    if (!wasLast) ReindexUnitSetRefs(setIndex);

    // The current set keeps pointing at the same set where it still exists.
    const int count = static_cast<int>(UnitSymbolSets.size());
    // With four sets, current 3 and set 1 removed, current becomes 2, the same set. With three
    // sets, current 2 and set 2 removed, it is clamped to 1; with none left it is 0.
    if (CurUnitSet > setIndex) --CurUnitSet;
    if (CurUnitSet >= count) CurUnitSet = static_cast<std::int8_t>(count > 0 ? count - 1 : 0);
    // The file name follows the new current set only when it named the removed one.
    if (!removedFile.isEmpty() && UnitSetFileName == removedFile)
        UnitSetFileName = count > 0 ? UnitSymbolSets[CurUnitSet].FileName : QString();
}

void ReindexUnitSetRefs(int removedIndex)
{
    // Removing 1 turns references 2 and 3 into 1 and 2 and leaves 0 alone; stack entries shift
    // whether or not their symbol is used.
    for (units_struct& o : GameObjects) {
        if (o.kind <= NoObjectKind) continue;   // free slot
        if (o.symbolSet > removedIndex) --o.symbolSet;
        if (o.hiddenSymbolSet > removedIndex) --o.hiddenSymbolSet;
    }
    for (players_struct& p : PlayerList) {
        if (p.hiddenPieceSymbolSet > removedIndex) --p.hiddenPieceSymbolSet;
        for (int& s : p.stackSymbolSets)
            if (s > removedIndex) --s;
    }
}

void ReleaseAllSymbolSets()
{
    // Released last to first; releasing terrain set 0 also frees the hex masks.
    for (int i = static_cast<int>(TerrainSymbolSets.size()) - 1; i >= 0; --i)
        ReleaseSymbolSet(TerrainSetKind, i);
    TerrainSymbolSets.clear();
    for (int i = static_cast<int>(UnitSymbolSets.size()) - 1; i >= 0; --i)
        ReleaseSymbolSet(UnitSetKind, i);
    UnitSymbolSets.clear();
    LegacySetOption = 0;   // the option of the legacy set last read goes with the sets
    SymEditSetChanged = 0;   // what was held only in memory went with the sets
}
