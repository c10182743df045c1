// The records of the symbol sets in memory: the set and symbol records, the program-wide set
// arrays and the terrain set's per-zoom measures, and the set references every floor reads.
//
// A set is named by kind: 1 the map's terrain set (TerrainSymbolSets[0]), 2 the current unit set
// (UnitSymbolSets[CurUnitSet]); symbol indices lie below 63000. Zoom slots: 0 .. ZoomCount - 1
// are the defined levels; a set may carry one more, the scaled slot, at index ZoomCount.
#pragma once

#include "platform/Graphics.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One alternate-view entry of a symbol (edited by the game's alternate-views window).
struct GameViewSyms_struct {
    std::int32_t AltSymbol = -1;   // the symbol shown in that view, -1 none
    std::int32_t AltValue = 0;
};

// One symbol: its name and its cell on every zoom slot's sheet (Right and Bottom inclusive).
struct symbol_data_struct {
    QString Name;
    std::vector<std::int32_t> Top;
    std::vector<std::int32_t> Bottom;
    std::vector<std::int32_t> Right;
    std::vector<std::int32_t> Left;
    std::int32_t BlackTransparent = 1;   // pure black pixels are see-through
    std::int32_t Spare = 0;              // kept from the file, unused
    std::vector<GameViewSyms_struct> GameViews;
};

// The sheet of one zoom slot and its 8-bit mask (255 where the sheet is pure black, else 0).
// Either may be null. The entry owns both bitmaps: they are freed with it (moving an entry moves
// them, and a pointer to either stays good; entries cannot be copied).
struct unit_symbol_struct {
    std::unique_ptr<TBitmap> Sheet;
    std::unique_ptr<TBitmap> Mask;

    void Free();   // frees both bitmaps
};

// The kind of a symbol set (symbol_data::Kind, kept in the set file): every symbol operation
// names its set by one, the terrain set or the current unit set.
enum SymbolSetKind : std::int32_t {
    NoSetKind = 0,            // a released record; no set chosen yet
    TerrainSetKind = 1,
    UnitSetKind = 2,
};
// One of the two kinds a set can have.
constexpr bool IsSymbolSetKind(int kind) { return kind == TerrainSetKind || kind == UnitSetKind; }

// The grid kind of a terrain set (symbol_data::GridKind, kept in the set, map and tile files);
// the map's grid is that of its terrain set. A unit set, and a map without a terrain set, have
// none.
enum GridKindValue : std::int32_t {
    NoGridKind = 0,
    GridHexColumns = 1,   // odd columns half a row lower
    GridHexRows = 2,      // odd rows half a column to the right
    GridSquares = 3,
};
// A grid kind not known (yet): what a reader gives before a set header is read, and the kind the
// creation dialog works with before a grid is chosen.
constexpr std::int32_t UnknownGridKind = -1;
// One of the three grids a map can have.
constexpr bool IsGridKind(int kind) { return kind >= GridHexColumns && kind <= GridSquares; }
// Hexagons are drawn for every kind below the squares.
constexpr bool IsHexGridKind(int kind) { return kind < GridSquares; }

// A symbol set (terrain .tst or unit .ust).
struct symbol_data {
    QString FileName;                      // full path of the set file
    QString SetText;                       // trailer text of the set file
    std::int32_t Kind = 0;                 // 1 terrain, 2 unit, 0 released
    std::int32_t HexShaped = 0;            // 1 hexagonal cells
    std::int32_t GridKind = 0;             // 1 hex columns, 2 hex rows, 3 squares
    std::int32_t ZoomCount = 0;            // defined zoom levels
    std::int32_t StoredSymbolCount = 0;    // symbol count as read from the file
    std::vector<std::int32_t> CellSizes;   // terrain set: cell size per zoom slot
    std::vector<QString> ViewNames;        // names of the alternate symbol views
    std::vector<symbol_data_struct> Symbols;
    std::vector<unit_symbol_struct> Sheets;   // one per zoom slot
    std::vector<std::int32_t> DisplayOrder;   // listing order
    std::vector<std::int32_t> WorkingOrder;   // the editor's copy of it; stored in the set file
};

// A point of ZoomSideLayout, in pixels from the cell's top-left corner.
struct SidePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const SidePoint&) const = default;
};

// The twelve end points of hex-line segments inside a cell: Points[0] is P1 (north-north-east),
// clockwise through Points[11], P12 (north-north-west).
struct ZoomSideRecord {
    std::uint8_t Built = 0;
    std::array<SidePoint, 12> Points{};
};

struct CellSegment {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const CellSegment&) const = default;
};

// The outline of one cell as up to 12 line segments (filled by BuildCellOutline).
struct CellOutline_struct {
    std::int32_t Count = 0;
    std::array<CellSegment, 12> Segments{};
};

// ---- program-wide values -------------------------------------------------------------------
extern std::vector<symbol_data> TerrainSymbolSets;   // element 0 is the map's terrain set
extern std::vector<symbol_data> UnitSymbolSets;      // the loaded unit sets
extern std::int8_t CurUnitSet;                       // current unit set
// CurUnitSet is a signed byte: at most this many unit sets are loaded at once.
constexpr int MaxUnitSymbolSets = 127;
extern std::vector<std::unique_ptr<TBitmap>> HexMasks;   // per terrain slot: white inside the cell shape
extern TColor SymTransparentColor;                   // stands for see-through pixels (0x00FF00)
extern std::vector<std::int32_t> HexStepX;           // per terrain slot: column distance
extern std::vector<std::int32_t> HexStepY;           // per terrain slot: row distance
extern std::vector<ZoomSideRecord> ZoomSideLayout;   // per terrain slot: hex-line end points
extern std::uint8_t MissingSheetFlag;                // a sheet file was missing at load
extern std::uint8_t LegacyStepTrim;                  // 1: both hex steps one pixel shorter still
extern CellOutline_struct CellOutlineSegments;

// ---- set references ------------------------------------------------------------------------
// The set a kind names (1: TerrainSymbolSets[0]; 2: UnitSymbolSets[CurUnitSet]); null when none.
symbol_data* SetOfKind(int kind);
// Kind 1: TerrainSymbolSets[0] whatever the index; other kinds: UnitSymbolSets[index], a negative
// index meaning CurUnitSet. Null when that set is not loaded.
symbol_data* SetOfKindAt(int kind, int setIndex);

// Normalises (kind, set index): kind other than 1: negative -> CurUnitSet, beyond the unit sets
// -> -1, true when then 0 or more; kind 1: false without a terrain set, an index outside the
// terrain sets becomes 0.
bool ResolveSetRef(int kind, int& setIndex);
// The number of symbols of the map's terrain set; 0 without one.
int TerrainSymbolCount();
// ZoomCount of the terrain set (kind 1) or of UnitSymbolSets[set]; 0 when not loaded.
int GetZoomLevelCount(int kind, int setIndex = -1);
// which != 0: first terrain symbol named "Grid Overlay"; 0: first whose upper-cased name is
// "OPEN". 0 when none matches.
int FindSpecialTerrainSymbol(int which);
