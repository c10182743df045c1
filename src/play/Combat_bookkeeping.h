// Combat bookkeeping: the program keeps no combat tables. The players mark attackers and
// defenders (CombatAttackers, CombatDefenders in Play_records.h), enter the combat, which marks
// every combatant as having fought and records it, and then apply their own result to either side:
// remove units from the map, flip them, or move them. These are the steps without a window; the
// combat panel and the combat-unit selection window call them.
//
// Side numbers: 1 the attackers, 2 the defenders.
#pragma once

#include <vector>

// The list of the side (1 attackers, anything else defenders).
std::vector<int>& CombatSide(int side);

// The objects standing at the location, in store order and of any kind, that the viewer may see:
// a hidden piece is never offered, nor given away by its place in the list.
std::vector<int> CombatObjectsAt(int location);

// HighlightHexes and HighlightColours rebuilt from the two sides: each attacker's location once in
// green (0x00FF00), then each defender's location not yet listed in red (0x0000FF).
void RebuildCombatHighlights();

// Puts the object into the side's list (at its end) or takes it out; true when it is now in.
bool ToggleCombatant(int side, int object);
// Takes exactly the listed units out of the side's list; the others keep their order.
void RemoveFromCombatSide(int side, const std::vector<int>& units);

// Entering the combat: nothing (false) while either side is empty; otherwise every attacker and
// defender is marked as having fought and the combat start is recorded with both sides.
bool EnterCombat();

// After-combat "Remove": one game undo step (kind 100, "Remove Units", keeping both sides so that
// its undo puts them back), the units taken off the map, the removal recorded with the side (an
// empty list is recorded too), and the units taken out of the side's list.
void RemoveCombatUnits(int side, const std::vector<int>& units);
// After-combat "Flip": one game undo step (kind 100, "Flip Units", keeping both sides), each unit turned into its flip
// partner (a unit without a valid partner stays as it is), the flip recorded with the side and
// the units.
void FlipCombatUnits(int side, const std::vector<int>& units);
// A map click after an after-combat "Move": with SelectedUnits empty or a location off the map,
// nothing (false). Otherwise the selected units move there (undo step "Unit Movement", marked as
// moved), the location becomes the first highlighted location and the move is recorded with the
// side.
bool MoveCombatUnits(int side, int location);
