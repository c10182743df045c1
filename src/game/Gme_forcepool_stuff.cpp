/*
 * Manages force pools: GameData.ForcePoolList holds the pools, and each object names its pool by
 * index in its forcePool field, with -1 for none. Creating a pool appends to the list, while
 * deleting one shifts the list, so the objects' indices are renumbered to match. Assigning takes
 * units off the map before pooling them. The editor listings filter pools and units by the
 * logged-on player's rights and by what he may see.
 */
#include "game/Gme_forcepool_stuff.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_visibility.h"
#include "game/Player_rights.h"

#include <algorithm>

int NewForcePool()
{
    std::vector<force_pool_struct>& pools = GameData.ForcePoolList;
    force_pool_struct p;
    p.name = QStringLiteral("Force Pool ") + QString::number(pools.size() + 1);
    p.type = 1;
    p.valueA = -1;
    p.valueB = 0;
    p.controller = GameData.CurrentPlayer;
    p.piecesAlwaysHidden = 0;
    p.icon = QStringLiteral("forcepool.bmp");
    pools.push_back(std::move(p));
    // The new pool sits at index size - 1, so with two pools the new one is index 2 and the answer
    // is 3.
    return static_cast<int>(pools.size());
}

void DeleteForcePool(int pool)
{
    std::vector<force_pool_struct>& pools = GameData.ForcePoolList;
    if (pool < 0 || pool >= static_cast<int>(pools.size())) return;
    // The erase shifts later pools down one, so on deleting pool 1 of three, objects in pool 1 get
    // -1 and those in pool 2 get 1.
    pools.erase(pools.begin() + pool);
    for (units_struct& o : GameObjects) {
        if (o.forcePool == pool) o.forcePool = -1;
        else if (o.forcePool > pool) --o.forcePool;
    }
}

int AssignObjectsToForcePool(int pool, const std::vector<int>& objects)
{
    if (pool < 0 || pool >= static_cast<int>(GameData.ForcePoolList.size())) return -1;
    std::vector<int> units;
    // When filtering leaves no units, nothing is taken off the map.
    if (FilterUnits(objects, units) == 0) return 0;
    // Taken off the map before their pool is set, so a pooled unit has no location.
    RemoveObjectsFromMap(units);
    for (int u : units) GameObjects[static_cast<std::size_t>(u)].forcePool = pool;
    return 1;
}

void RemoveObjectsFromForcePools(const std::vector<int>& objects)
{
    for (int o : objects)
        if (IsValidObject(o)) GameObjects[static_cast<std::size_t>(o)].forcePool = -1;
}

void GetForcePoolObjects(int pool, std::vector<int>& objects)
{
    objects.clear();
    // Without this guard, pool -1 would list every object that is in no pool.
    if (pool < 0) return;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[static_cast<std::size_t>(i)].forcePool == pool) objects.push_back(i);
}

// ---- what the pool editor lists -----------------------------------------------------------------

void ListEditablePools(std::vector<int>& pools)
{
    pools.clear();
    const bool ownOnly = OwnObjectsOnly() || PlayRulesBindViewer();
    const int viewer = GameData.CurrentPlayer;
    for (int i = 0; i < static_cast<int>(GameData.ForcePoolList.size()); ++i) {
        const force_pool_struct& p = GameData.ForcePoolList[static_cast<std::size_t>(i)];
        if (p.type == 3) continue;
        // 200 stands for every player, so such pools stay listed.
        if (ownOnly && p.controller != viewer && p.controller != 200) continue;
        pools.push_back(i);
    }
}

void GetVisiblePoolObjects(int pool, std::vector<int>& objects)
{
    GetForcePoolObjects(pool, objects);
    // Kept alive while the list is filtered, as in ListPoolCandidates.
    const VisibilityListing listing;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](int o) { return GetObjectVisibilityToViewer(o) == 0; }),
                  objects.end());
}

void ListPoolCandidates(int playerFilter, std::vector<int>& units)
{
    units.clear();
    const int viewer = GameData.CurrentPlayer;
    const bool gameMaster = IsValidPlayer(viewer) && PlayerList[static_cast<std::size_t>(viewer)].gameMaster != 0;
    const bool ownOnly = OwnObjectsOnly() || PlayRulesBindViewer();
    const VisibilityListing listing;   // each player's pieces indexed once for the whole list
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(i)];
        if (o.kind != ObjectUnit) continue;  // cards, templates and free slots are never pooled
        // A game master who filters by himself still gets every player's units.
        if (playerFilter >= 0 && o.owner != playerFilter && !(gameMaster && playerFilter == viewer)) continue;
        if (ownOnly && o.owner != viewer) continue;
        // 0 means the viewer may not see the object.
        if (GetObjectVisibilityToViewer(i) == 0) continue;
        units.push_back(i);
    }
}
