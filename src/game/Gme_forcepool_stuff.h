// Force pools: named groups of units held off the board (GameData.ForcePoolList). A unit in a pool
// has no location; an object's pool field is -1 or a pool index.
#pragma once

#include <vector>

// Appends "Force Pool " + the new number of pools (type 1, value A -1, value B 0, controlled by the
// logged-on player, not hidden, icon "forcepool.bmp"); answers the new number of pools.
int NewForcePool();
// Removes the pool: its objects get no pool, the objects of later pools move down one index.
void DeleteForcePool(int pool);
// Takes the units (kind 1) of the list off the map into the pool. -1 pool not valid, 0 the list
// holds no unit, else 1.
int AssignObjectsToForcePool(int pool, const std::vector<int>& objects);
// The listed objects get no pool (they stay off the board).
void RemoveObjectsFromForcePools(const std::vector<int>& objects);
// Every object of the pool, in object order (any kind).
void GetForcePoolObjects(int pool, std::vector<int>& objects);
