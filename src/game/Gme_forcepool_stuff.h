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

// ---- what the pool editor lists -----------------------------------------------------------------
// The pools the editor offers, in index order: every pool but the card pools of older games (type
// 3); while OwnObjectsOnly or the rules of play bind the viewer (PlayRulesBindViewer) only those of
// the logged-on player or of every player (200).
void ListEditablePools(std::vector<int>& pools);
// The objects of the pool that the logged-on player may see, in object order.
void GetVisiblePoolObjects(int pool, std::vector<int>& objects);
// The units the editor offers for a pool, in object order, with the player filter (-1 none): the
// units the viewer may see; with a filter only that player's, except that a game master choosing
// himself sees every unit; while OwnObjectsOnly or the rules of play bind the viewer only the
// logged-on player's own.
void ListPoolCandidates(int playerFilter, std::vector<int>& units);
