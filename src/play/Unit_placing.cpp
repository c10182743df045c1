/*
 * Lists what a player may place and places it. PlacePoolRows gives the pool rows,
 * OffMapUnitsOfPool gives the waiting units of one row, and PlaceSelectedUnits puts
 * PlaceUnitsSelection on a hex.
 */
#include "play/Unit_placing.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "core/Play_records.h"
#include "game/Player_rights.h"
#include "game/Replay_recording.h"

std::vector<int> PlacePoolRows(int player)
{
    std::vector<int> rows;
    GetPlayerForcePools(player, rows);
    // The Open Units row always comes last, after the player's pools.
    rows.push_back(-1);
    return rows;
}

int ListedPoolOfObject(int object)
{
    if (!IsValidObject(object)) return -2;
    const int pool = GameObjects[static_cast<std::size_t>(object)].forcePool;
    // With four pools, forcePool 2 lists as 2, while 7 or -5 lists as -1.
    return pool >= 0 && pool < static_cast<int>(GameData.ForcePoolList.size()) ? pool : -1;
}

std::vector<int> OffMapUnitsOfPool(int pool)
{
    std::vector<int> units;
    if (pool < -1 || pool >= static_cast<int>(GameData.ForcePoolList.size())) return units;
    // A side places its own units only, once the game has begun or where passwords guard the sides.
    const bool ownOnly = OwnObjectsOnly() || PlayRulesBindViewer();
    const int count = static_cast<int>(GameObjects.size());
    for (int i = 0; i < count; ++i) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(i)];
        if (IsFreeObjectSlot(o.kind) || o.kind == ObjectCard || o.kind == ObjectTemplate) continue;
        // Off the map means a location below 0 or at or beyond MapHexCount; with 100 hexes,
        // location 100 counts as off the map.
        if (o.location >= 0 && o.location < MapData.MapHexCount) continue;
        if (ListedPoolOfObject(i) != pool) continue;
        if (GetObjectVisibilityToViewer(i) == 0) continue;
        if (ownOnly && o.owner != GameData.CurrentPlayer) continue;
        units.push_back(i);
    }
    return units;
}

bool PlaceSelectedUnits(int location)
{
    if (PlaceUnitsSelection.empty() || !IsValidLocation(location)) return false;
    const std::vector<int> units = PlaceUnitsSelection;
    // Recorded before the units are placed, and in every program mode.
    RecordAddUnitsReplay(units, location);
    PlaceOrMoveUnits(location, units, PlaceMode::Placing);
    return true;
}
