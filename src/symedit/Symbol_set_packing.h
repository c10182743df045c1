// Re-packing the sheets of a symbol set (kind 1 the terrain set, 2 the current unit set) and
// appending the symbols of another set file to it.
//
// Packing: on every defined zoom level the symbols are laid out in index order, a chosen number
// to a row, with no gaps: every cell keeps its own width and height, a row is as high as its
// highest cell and the sheet as wide as its widest row. Cells of equal size give a plain grid.
#pragma once

#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The fewest symbols per row a packing takes (fewer are raised to it) and the most.
constexpr int MinSymbolsPerRow = 10;
constexpr int MaxSymbolsPerRow = 500;

// The size of the sheet the level would have packed with perRow symbols to a row (raised to
// MinSymbolsPerRow); -1 x -1 when the set or the level does not exist, 0 x 0 without symbols.
// The cells' places go to positions (x, y per symbol) when given.
void PackedSheetSize(const symbol_data& set, int zoom, int perRow, std::int64_t& width, std::int64_t& height,
                     std::vector<std::pair<int, int>>* positions = nullptr);

// Re-packs every defined level of the kind's set (perRow symbols to a row), rebuilds the sheet
// masks (and the scaled slot while a map is open) and saves the set with its sheets. Progress
// is told per level and symbol. An empty set is left alone (true). A layout whose sheet would
// be too large for the set reader is refused before anything changes (its message, false). A
// failed save is reported by the writer, marks the set as changed and gives false.
bool DefragmentSymbolSet(int kind, int perRow,
                         const std::function<void(int zoom, int symbol)>& progress = {});

// Another set file read for appending its symbols (never loaded as a set of its own).
struct MergeSource {
    QString path;
    int gridKind = UnknownGridKind;
    int hexShaped = -1;
    int zoomCount = 0;
    std::vector<symbol_data_struct> symbols;
    symbol_header_struct header;
    std::vector<std::int32_t> order;
    QString setText;
    std::vector<TBitmap> sheets;   // one per zoom level of the edited set

    // Reads the set file (no sheets). False when it cannot be read (the reader's message).
    bool Read(const QString& file, int kind);
    // "" when the set can be appended to the kind's set, else why not ("Sets cannot be merged.
    // Zoom Levels Differ." / "... Zoom Sizes Differ.").
    QString Refusal(int kind) const;
    // Reads one sheet per level of the edited set (SheetFileName, any letter case) and checks that
    // every symbol's cell lies on its sheet. False, with its message box, when there are no
    // symbols, a sheet is missing or damaged, or a cell lies outside its sheet or is empty.
    bool LoadSheets(int kind);
    // Left, right, top, bottom (inclusive) of a symbol at a level; all -1 for one that does not exist.
    void SymbolRect(int zoom, int symbol, int& left, int& right, int& top, int& bottom) const;
};

// Appends every symbol of the source (name, sizes and images; not its views or stored value) to
// the kind's set, in index order, telling progress after each. The sheets must be loaded. The
// symbols are added at once, every sheet grown once; one that would grow past the size limit
// refuses them all before anything is added (its message, false).
// Afterwards the display order is index order, the masks are rebuilt (the scaled slot too while
// a map is open) and the set is marked as changed. Nothing is saved.
bool MergeSymbolSet(int kind, const MergeSource& source, const std::function<void(int symbol)>& progress = {});
// Appends one symbol of the source: -1 when it could not be added.
int MergeOneSymbol(int kind, const MergeSource& source, int symbol);
