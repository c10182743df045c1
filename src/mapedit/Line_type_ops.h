// The list of line and side types (LineDefs) and everything that names a type by its number:
// the hex-line and hex-side entries of every layer, the two draw-priority tables, the current
// type and the pending line, the line/side-to-symbol links and the terrain effects of line
// types. Deleting or moving a type keeps all of them in step, so that nothing on the map changes
// its look but the lines and sides of a deleted type. Also the steps of a ten-slot priority table.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// At most this many types: type numbers are bytes, and 255 marks an empty priority slot.
constexpr int MaxLineTypes = 255;
constexpr int EmptyPrioritySlot = 255;

using PriorityTable = std::array<int, 10>;

// Removes type `type` (nothing when it is not a valid index): its entries leave every hex-line
// and hex-side layer, its priority slots become empty, its link row and its terrain-effects entry
// go where they exist, and every higher type number everywhere falls by one.
void DeleteLineTypeEverywhere(int type);
// Exchanges types i and j (both valid indices, else nothing): the definitions, and the two numbers
// in every entry, both priority tables, the current type, the pending line and side, the link rows
// and the terrain-effects entries.
void SwapLineTypeNumbers(int i, int j);

// Deleting or moving types is one undo step: the map snapshot of the step, and beside it the
// tables that number types but do not go into a map file (the links and the terrain effects).
// False when the snapshot could not be written (the change may still go ahead).
bool PushLineTypeUndoStep(const QString& caption);
// After a map undo: the tables kept with the step just undone come back, and every type number
// held outside the map (the tables, the current type, the pending line and side, the priority
// tables) is brought into the range of the restored LineDefs.
void LineTypesAfterUndo();
// The kept tables of the steps are dropped (a new document).
void ResetLineTypeUndoGlobals();

// The slot (1 to 10) a type without one takes: the highest empty one, else slot 1.
int HighestFreePrioritySlot(const PriorityTable& table);
// One arrow step of the type at `slot` (0 none) in the table; returns the new slot.
// Up: 10 stays; 0 takes HighestFreePrioritySlot; else exchanges with the slot above.
// Down: 0 stays; 1 leaves the table (slot emptied, 0); else exchanges with the slot below.
int StepPrioritySlot(PriorityTable& table, int slot, int type, bool up);
// Every slot empty.
void ClearPriorityTable(PriorityTable& table);
// Slot (1 to 10) of the type, 0 when it has none.
int PrioritySlotOf(const PriorityTable& table, int type);

// A per-zoom list (line widths, text sizes and anchors: one entry per zoom level of the terrain
// set plus the drawing slot) made long enough for those levels and for ZoomLevel; older files may
// hold shorter lists. Missing entries get `fill`.
void ExtendZoomList(std::vector<std::int32_t>& list, std::int32_t fill);
