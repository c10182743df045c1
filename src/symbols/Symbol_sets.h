// Symbol sets in memory: the set and symbol records, the program-wide set arrays, cell
// rectangles and how a new symbol's cell is placed on the sheets, the sheet masks that make pure
// black see-through, the hex masks and cell outlines, and the terrain set's per-zoom measures
// (cell sizes, hex steps, hex-line end points).
//
// Every symbol operation names its set by kind: 1 the map's terrain set (TerrainSymbolSets[0]),
// 2 the current unit set (UnitSymbolSets[CurUnitSet]); symbol indices lie below 63000.
//
// Zoom slots: 0 .. ZoomCount - 1 are the defined levels; a set may carry one more, the scaled
// slot, at index ZoomCount. Every per-zoom list (Sheets, each symbol's cell lists, CellSizes,
// HexMasks, HexStepX, HexStepY, ZoomSideLayout) has one element per slot.
#pragma once

#include "core/Symbol_set_records.h"
#include "platform/Graphics.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Frees every set (sheets, masks, hex masks) and sets every value above to its start value.
void ResetSymbolSetsGlobals();

// ---- cells ---------------------------------------------------------------------------------
// The cell of a symbol of the kind's set: Left, Right, Top, Bottom (inclusive); all -1 for a
// symbol below 0 or of 63000 and above, or one that does not exist at that slot.
void GetSymbolRect(int kind, int zoom, int symbol, int& left, int& right, int& top, int& bottom);
// Stores a cell given with exclusive right and bottom (grows the symbol's cell lists to the slot).
void SetSymbolRect(int kind, int zoom, int symbol, int left, int top, int right, int bottom);
// Right - Left + 1 and Bottom - Top + 1; kind 1 reads the terrain set whatever the index.
void GetSymbolCellExtent(int kind, int setIndex, int symbol, int zoom, int& width, int& height);
// Right - Left and Bottom - Top (one less than the pixel counts); -1, -1 when out of range.
void GetSymbolPixelSize(int kind, int zoom, int symbol, int setIndex, int& width, int& height);
// Height and width of terrain symbol 0's cell at the slot; -1, -1 when there is none.
void GetZoomCellSize(int zoom, int& height, int& width);
// Per zoom level the width and height of the unit set's last symbol. Returns ZoomCount, -1 when
// the set has no levels, 0 when it has no symbols (the lists then hold zeros).
int GetLastSymbolSizes(int unitSet, std::vector<std::int32_t>& widths, std::vector<std::int32_t>& heights);
// The symbol whose cell comes last on the sheet of the last defined level; -1 when none.
int FindLastSheetSymbol(int kind);
// Rows of cells on the last defined level's sheet (1 for an empty set).
int CountSheetRows(int kind);
// Largest Bottom among symbols 0 .. count - 1 sharing the last symbol's Top at the slot; -1 when
// the last symbol has no cell.
int GetLastRowBottom(int kind, int zoom, int last, int count);

// Appends a symbol and places its cell on every zoom sheet (first row up to 50 cells, later rows
// up to the sheet's width). The new cell is pure black: see-through. Heights and widths per level;
// an empty list for the terrain set means its cell sizes. With the save flag the set file is saved
// with its sheets. Returns the new index, -1 when the kind is not 1 or 2 or when a sheet would
// grow past MaxBitmapPixels (refused with its message before anything changes). The masks are
// left to the caller (BuildSheetMasks).
// True when a sheet of width x height stays within what the set reader accepts; otherwise shows
// "The symbol sheet of zoom level n would be too large (W x H)." (n counted from 1) and is false.
bool SheetSizeAllowed(int zoom, std::int64_t width, std::int64_t height);
int AddSymbol(int kind, const QString& name, const std::vector<std::int32_t>& heights,
              const std::vector<std::int32_t>& widths, bool save);
// A symbol for AddSymbols: its name and its heights and widths per level (empty for the terrain
// set's cell sizes).
struct NewSymbol {
    QString name;
    std::vector<std::int32_t> heights, widths;
};
// Appends the symbols in order, each cell placed where AddSymbol would place it, with every sheet
// grown once for them all: the set and the files it saves are the same as after one AddSymbol
// per symbol. Returns the index of the first (the symbol count for an empty list), -1 when one of
// them would be refused, in which case nothing is added.
int AddSymbols(int kind, const std::vector<NewSymbol>& symbols, bool save);
// For tests: the next `calls` symbols added work and the one after fails (-1, nothing of its
// call added); -1 turns this off.
void SetAddSymbolFailureForTests(int calls);

// Rebuilds every sheet's Mask (255 where the sheet pixel is pure black). False when the
// reference does not resolve.
bool BuildSheetMasks(int kind, int setIndex = -1);

// ---- cell shapes and per-zoom tables --------------------------------------------------------
// Fills CellOutlineSegments for a cell of size c and the grid kind.
void BuildCellOutline(int cellSize, int gridKind);
// Draws the segments of CellOutlineSegments with the canvas's pen, each one's end pixel set to
// endColour (a line leaves its last pixel out).
void DrawCellOutlineSegments(TCanvas* canvas, TColor endColour);
// Paints the cell shape black (outline included) on white over (0, 0)-(c, c) of the bitmap.
void DrawHexMaskShape(int cellSize, int gridKind, TBitmap* bitmap);
// Pure black pixels become white, every other pixel black.
void InvertBlackWhite(TBitmap* bitmap);
// Recreates HexMasks for terrain slots 0 .. count - 1 (white inside the shape, black outside).
void BuildHexMasks(int count);
// Sizes and fills CellSizes, HexStepX, HexStepY and ZoomSideLayout for count slots of the terrain
// set. A count below 1 shows "QEL3: Zoom Max has not been set." and changes nothing.
void SetZoomLevelCount(int count);
// Fills ZoomSideLayout for the first count slots from CellSizes.
void BuildZoomSideLayout(int count);

// ---- sheet files ------------------------------------------------------------------------------
// The zoom slots in the order the set file and its sheet files store them: a terrain set's
// levels sorted by the width of symbol 0's cell (ascending, stable), a unit set's levels as held.
// Position j of that order is sheet file j + 1 and zoom level j after loading. Every routine that
// writes or reads sheets uses this order.
std::vector<int> SavedZoomOrder(int kind, int setIndex = -1);
// The sheet file of position j (0-based) of a set file: the path without its extension, "-t"
// (kind 1) or "-u" (kind 2), j + 1 and ".BMP".
QString SheetFileName(const QString& setPath, int kind, int position);

