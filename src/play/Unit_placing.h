// Placing units that are not on the map: the force pools a player draws from, the units of a pool
// that wait off the map, and the placement itself.
//
// The lists shown to the logged-on player leave out what he may not see: an object whose
// visibility to the viewer is 0, and, while only own objects may be shown, every object of another
// owner.
#pragma once

#include <vector>

// The rows of the pool grid: the pools the player may use, then -1 for "Open Units".
std::vector<int> PlacePoolRows(int player);
// The pool of an object as the place-units list reads it: its force pool, -1 ("Open Units") when
// that is not a pool index. -2 for an object that is not valid.
int ListedPoolOfObject(int object);
// The units of the pool (-1 "Open Units") that stand off the map (location below 0 or not below
// MapHexCount), in store order; cards, templates and free slots never. A pool that is not -1 nor
// a pool index lists nothing. Without game-master rights, once the game has begun or while a
// password guards a side, only the viewer's own units are listed.
std::vector<int> OffMapUnitsOfPool(int pool);

// Puts PlaceUnitsSelection on the location: records the placement, pushes one undo step for all
// of them ("Unit Placement") and places them. Nothing, and false, with an empty selection or a
// location outside the map. The selection is left as it was (the panel's list refresh empties it).
bool PlaceSelectedUnits(int location);
