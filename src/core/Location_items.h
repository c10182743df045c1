// The entries at one location of a layer: terrain symbols, hex lines, hex sides and texts.
//
// A layer argument is a slot of MapLayers; where a function says "layer or -1", a negative layer
// means every layer of the right kind in LayerDrawOrder. An operation on one location changes
// nothing (and answers false or 0) when the location lies outside the map or outside the layer's
// per-location list; no operation grows a layer's per-location list.
//
// The Add operations keep a map free of doubled lines and sides: unless the caller allows
// duplicates, an entry equal to one already at that location in any layer of the kind in the
// draw order is refused. The Append operations never test (copying, merging, moving items).
// Removal keeps the order of the remaining entries.
#pragma once

#include "core/Layer_store.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// ---- append, add, test, remove ---------------------------------------------------------------

bool AppendHexSymbol(int symbol, int location, int layer);
bool AppendHexLineEntry(const hxline_struct& entry, int location, int layer);
bool AppendHexSideEntry(const hxside_struct& entry, int location, int layer);

bool AddHexLine(int location, int lineType, int maskA, int maskB, int layer, bool duplicatesAllowed);
bool AddHexSide(int location, int sideType, int sideBits, int layer, bool duplicatesAllowed);

bool HexHasSymbol(int symbol, int location, int layer);
bool HexLineExists(int location, int lineType, int maskA, int maskB, int layer);
bool HexSideExists(int location, int sideType, int sideBits, int layer);

void RemoveHexSymbol(int symbol, int location, int layer);                 // every occurrence
void RemoveHexLineEntry(const hxline_struct& entry, int location, int layer);   // every equal entry
void RemoveHexSideEntry(const hxside_struct& entry, int location, int layer);
bool RemoveHexSideAt(int layer, int location, int position);

// ---- clearing a location ------------------------------------------------------------------------

void ClearHexSymbols(int location, int layer);   // layer or -1
void ClearHexLines(int location, int layer);
void ClearHexText(int location, int layer);
// Removes every side of the location, also those stored in the neighbours that own them. At
// the location itself an entry carrying one of its sides goes; in a neighbour only the shared
// side's bit is taken off the entry (its other sides stay), and the entry goes when no bit is
// left. Result: the number of entries removed or changed.
int ClearHexSides(int location, int layer);
void ClearHex(int location, int layer);          // symbols, lines, sides, texts

// ---- hex sides ----------------------------------------------------------------------------------

// Removes the first entry of the type sharing a bit with `sideBits`; else adds {type, bits} as the
// pending side and re-sorts the layer by draw priority. False for a location outside the map.
bool ToggleHexSide(int layer, int location, int sideBits, int sideType);
// Removes every entry of the type (negative: any type) sharing a bit with `sideBits`; their number.
int RemoveHexSideEntries(int layer, int location, int sideBits, int sideType);
// Every location's side list, highest draw priority first (SidePriorityTable).
void SortHexSidesByPriority(int layer);
// Priority slot 1..10 of the type in table 1 (LinePriorityTable) or 2 (SidePriorityTable); -1 when absent.
int LookupDrawPriority(int type, int table);

// ---- pending items of the lines panel ------------------------------------------------------------

// Appends PendingHexLine[0] at its location (no duplicate test). A layer with fewer locations than
// the map shows "Line Layer [n] Allocation Error:" with its location count and answers false.
bool AddHexLineSegment(int layer);
// Appends {type, bits} of PendingHexSide[0] at its location.
bool AddPendingHexSide(int layer);

// ---- texts and symbols -----------------------------------------------------------------------------

// Copies each entry whose Text equals `text` to the end of the destination location's list and,
// with removeFlag 1, removes it from the source. Result: the number of entries copied.
int MoveHexTextEntries(const QString& text, int srcLayer, int dstLayer, int srcLocation,
                       int dstLocation, int removeFlag);

// Replaces each symbol s below RotatedSymbols.size() by its flipped, mirrored or flipped-and-
// mirrored variant as the flags ask; a variant of -1 keeps s. False when neither flag is set or
// RotatedSymbols is empty.
bool SwapHexSymbolsForRotation(int layer, int location, bool flipped, bool mirrored);

// a == b, or (compareNames) both valid terrain symbols with equal names.
bool SymbolNamesEqual(int a, int b, bool compareNames);

// ---- read-out texts -------------------------------------------------------------------------------

// The names of the location's symbols, each followed by a blank ("? Sym:" + number for an index
// that is not in the terrain set); the lists receive the valid indices and their names.
QString DescribeHexSymbols(int layer, int location, std::vector<int>& symbols, std::vector<QString>& names);
// The names of the distinct line types, then of the side types not yet named (" Ln Err" for a
// type outside LineDefs), each followed by a blank.
QString DescribeHexLines(int lineLayer, int sideLayer, int location);
// Every text of the location, each followed by a blank.
QString DescribeHexText(int layer, int location);
