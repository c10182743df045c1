// Structured unit movement: the units of one location walked, a step at a time, to where they go,
// each step its own undo step and, in Game Play, its own replay entry; or put into a force pool.
// The state of the move is MoveUnitData (Play_records.h); the units moved are SelectedUnits.
//
// The units offered to the logged-on player are those of the location he may see (visibility not
// 0) and, while only own objects may be shown, only his own.
#pragma once

#include <vector>

// The units (kind 1) standing at the location that the viewer is offered, in drawing order: those
// he sees and commands (his own; every unit with game-master rights); any location when location
// is below 0.
std::vector<int> MovableUnitsAt(int location);
// A move starts at the location: SelectedUnits := MovableUnitsAt(location), the move is under way
// at the location, MovePath := [location] and the first highlight follows it.
void BeginStructuredMove(int location);
// True when the step from StructuredMoveHex to the location is allowed: a location of the map,
// and a neighbour of the current one while MoveAdjacentOnly is set.
bool StructuredStepAllowed(int location);

// What a press on the location does during a structured move.
enum class MoveStepResult { Nothing, ReopenSelection, Moved };
// The press of tool mode 32: the current location asks for the select-units window again; another
// allowed location with units selected moves them there (undo step "Unit Movement", the units
// marked as moved), extends MovePath and, in the Game Play mode, records the step.
MoveStepResult StructuredMoveStep(int location);
// Puts the selected units into the pool: one undo step (kind 200, "UnitMovement"), the units off
// the map with the pool set, -(pool + 1) appended to MovePath, and the move recorded as units put
// into the pool in the Game Play mode. False, nothing done, with nothing selected or a pool that is
// not valid.
bool MoveSelectedUnitsToPool(int pool);
// The move is over: not under way, nothing selected.
void FinishStructuredMove();
