// Putting game objects on map locations and moving them between locations; finding the objects
// under a map-window point through the hidden hit bitmap; the picture that follows the pointer
// while pieces are dragged.
#pragma once

#include <vector>

// How PlaceOrMoveUnits puts objects down: placing from the place-units panel, moving (structured
// and combat moves), or without an undo step (the replay, the drop of a drag and the return of a
// failed drag, which took the drag's step when it began).
enum class PlaceMode { Placing = 1, Moving = 2, WithoutUndo = 3 };

// Puts every listed object on the location, in list order, each becoming the last drawn there.
// Placing and Moving first push a game undo step, kind UndoKindPlaceOrMove, "Unit Placement" or
// "Unit Movement"; Moving also marks the objects as moved. WithoutUndo places without an undo
// step and leaves the moved flags. A location outside the map does nothing.
void PlaceOrMoveUnits(int location, const std::vector<int>& objects, PlaceMode mode);
// Begins and pushes the game undo step of putting pieces down, kind UndoKindPlaceOrMove:
// "Unit Placement" for Placing, else "Unit Movement" (also the step a drag of pieces takes when it
// begins). True when it was pushed.
bool PushPlaceOrMoveUndo(PlaceMode mode);
// Puts each object on the location (PlaceObjectAtHex with putLast), then re-renders the
// location's stack. No undo step.
void MoveObjectsToLocation(int location, const std::vector<int>& objects, bool putLast);

// The objects standing on the map whose stack is drawn in the hit bitmap under the window point
// (x, y), in drawing order; filter 1 units only, 2 cards only, anything else all kinds. Colour 0
// and points outside the hit bitmap find nothing. Answers the number found; units and cards
// count the units (kind 1) and cards (kind 2) among them.
int ObjectsAtPoint(int filter, int x, int y, std::vector<int>& objects, int& units, int& cards);
// The same, the objects alone.
std::vector<int> ObjectsAtPoint(int filter, int x, int y);
// The location of the first card under the window point; -1 when there is none.
int GetCardLocationAtPoint(int x, int y);

