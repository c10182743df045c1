// Operations on single symbols of a loaded set (kind 1 the terrain set, 2 the current unit set):
// copy, mirror, flip and delete on every zoom slot, the listing order, name lookups, and moving a
// symbol between its sheet cells and the symbol editor's working bitmaps (SymEditBitmaps).
#pragma once

#include "core/Symbol_set_records.h"
#include "platform/Graphics.h"

#include <QString>

#include <cstdint>
#include <vector>

// ---- symbol operations ------------------------------------------------------------------------
// Appends a copy under the new name (AddSymbol), copies every cell and saves the set with its
// sheets (SaveSymbolSet). The new index, or -1; when the save fails (reported by the writer) the
// copy is taken back and the answer is -1.
int CopySymbol(int kind, int symbol, const QString& newName);
// A copy of a symbol to make: the new symbol's name, and its picture turned top to bottom (flip),
// left to right (mirror) or both on the way.
struct SymbolCopy {
    int symbol = -1;
    QString name;
    bool flip = false;
    bool mirror = false;
};
// The copies as one batch: appended in order (AddSymbols, every sheet grown once), each cell
// holding its symbol's picture turned as asked, the masks rebuilt and the set saved once. The
// index of the first copy (the symbol count for none); -1, with nothing added, when a symbol does
// not exist, the batch is refused or the save fails (reported by the writer).
int CopySymbols(int kind, const std::vector<SymbolCopy>& copies);
// Reverses the symbol's cell left-right (mirror) or top-bottom (flip) on every sheet, rebuilds
// the masks and writes the sheets in place (SaveSymbolSetBitmaps). -1 for a kind other than 1 or
// 2 (or a symbol that does not exist); 0 when a sheet could not be written (reported, the cells
// stay reversed in memory); else 1.
int MirrorSymbolAllZooms(int kind, int symbol);
int FlipSymbolAllZooms(int kind, int symbol);
// Removes the symbol: its old cells are cross-hatched (the sheets keep their size), later symbols
// move down, and every reference is renumbered: both order lists, CurrentTerrainSymbol, the
// rotation variants, the line links, placed symbols and grid overlays (terrain set), game objects
// of every kind and players' hidden-piece and stack symbols (unit set), and the alternate views of
// the set's symbols. A reference to the deleted symbol becomes "none" (-1; 32000 in the line
// links). A renumbering of the open map's placed or grid symbols sets MapModified. False when
// nothing was deleted.
bool DeleteSymbol(int kind, int symbol);

// ---- listing order and lookups ------------------------------------------------------------------
// WorkingOrder := 0 .. S-1; DisplayOrder := the same (mode 0) or sorted by name (mode 1, locale
// order, case-sensitive, stable).
void BuildSymbolOrder(int mode, int kind);
// Swaps two WorkingOrder positions, then DisplayOrder := a copy of WorkingOrder.
void SwapSymbolOrder(int kind, int a, int b);
// The symbols of DisplayOrder in order. Terrain set: a negative filter lists all, 1 only
// IsListedTerrainSymbol ones, any other none. Indices that name no symbol are left out.
void ListSymbolsInDisplayOrder(int kind, int filter, std::vector<std::int32_t>& out);
// False for a terrain symbol whose name contains "<Sys" or "UnUsed" (case-sensitive).
bool IsListedTerrainSymbol(int kind, int symbol);
// The zoom slots in saved order (see SavedZoomOrder in Symbol_sets.h).
void GetSavedZoomOrder(int kind, int setIndex, std::vector<int>& out);
// Base-terrain code of a terrain symbol's exact name ("Open" 1 .. "Glacier" 15), else 0.
int GetBaseTerrainType(int symbol);
int BaseTerrainTypeOfName(const QString& name);

// ---- editing support (working bitmaps SymEditBitmaps, one per zoom slot) ---------------------
// Fills the working bitmaps with the symbol's cells; flag := BlackTransparent (0 in a hex-shaped
// terrain set). Unless raw, see-through black shows as SymTransparentColor and the outside of a
// hexagon is black.
void LoadSymbolForEditing(int kind, int symbol, int& blackTransparent, bool raw);
void MaskEditBitmaps(int kind, int symbol, int blackTransparent);
// Which colour of every working bitmap's pixels RecolorEditBitmaps turns into which.
enum class RecolorMode {
    BlackToTransparent = 1,    // black -> SymTransparentColor (after loading a symbol)
    TransparentToBlack = 2,    // SymTransparentColor -> black (before storing it)
    CornerToTransparent = 3,   // the colour of pixel (0, 0) of working bitmap 0 -> SymTransparentColor
    ColourToTransparent = 4,   // the colour given -> SymTransparentColor
};
void RecolorEditBitmaps(RecolorMode mode, TColor colour = 0);
// Copies each working bitmap into the symbol's cell, then rebuilds the masks.
void StoreEditedSymbol(int kind, int symbol);
// 24-bit copies of the symbol's cells as the sheets hold them, one per zoom slot (null where a
// slot has no cell).
std::vector<std::unique_ptr<TBitmap>> CopySymbolCells(int kind, int symbol);
// Puts one bitmap per zoom slot into the symbol's cells, then rebuilds the masks.
void PutSymbolCells(int kind, int symbol, const std::vector<std::unique_ptr<TBitmap>>& levels);
void FlipEditBitmap(TBitmap* bitmap);
void MirrorEditBitmap(TBitmap* bitmap);
bool IsBitmapBlackAndWhite(const TBitmap* bitmap);
// Every pure black pixel becomes SymEditBlackSubstitute.
void FillTransparentPixels(TBitmap* bitmap);
