/*
 * Decides what the logged-on player (GameData.CurrentPlayer) may act on, going by his game-master
 * flag, the current turn, object kinds and owners, and his force pools. ViewerCommandsObject holds
 * the base rule. ViewerCommandsLocation and ObjectsViewerCommands apply it to every object at a
 * place or in a list. Every check reads the game records afresh on each call.
 */
#include "game/Player_rights.h"

#include "core/Game_records.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"

#include <algorithm>

bool ViewerHasGameMasterRights()
{
    const int viewer = GameData.CurrentPlayer;
    return IsValidPlayer(viewer) && PlayerList[static_cast<std::size_t>(viewer)].gameMaster != 0;
}

// At turn 0 nobody is bound.
bool PlayRulesBindViewer() { return GameData.CurrentTurn >= 1 && !ViewerHasGameMasterRights(); }

bool ViewerMaySetSightValues() { return !PlayRulesBindViewer(); }

bool ViewerCommandsObject(int object)
{
    if (!IsValidObject(object)) return false;
    if (PlayerList.empty()) return true;   // a game without sides: nothing is anybody's
    const int viewer = GameData.CurrentPlayer;
    // Tested before the game-master rights, so an invalid viewer is refused every object in a game
    // that has players.
    if (!IsValidPlayer(viewer)) return false;
    if (ViewerHasGameMasterRights()) return true;
    const units_struct& o = GameObjects[static_cast<std::size_t>(object)];
    // For a non-master, a card counts only while its location is not negative; other cards are
    // refused.
    if (o.kind == ObjectCard) return o.location >= 0;
    // Any other kind of object is refused to a non-master.
    return (o.kind == ObjectUnit || o.kind == ObjectTemplate) && o.owner == viewer;
}

bool ViewerCommandsLocation(int location)
{
    if (location < 0) return false;
    // Every object is scanned and free slots are skipped, so a location holding nothing answers
    // true.
    for (int object = 0; object < static_cast<int>(GameObjects.size()); ++object)
        if (Obj(object).location == location && !IsFreeObjectSlot(Obj(object).kind) && !ViewerCommandsObject(object))
            return false;
    return true;
}

QString NotYoursToCommand(int object)
{
    const QString name = IsValidObject(object) ? GetObjectDescription(object, false, false) : QStringLiteral("This piece");
    return name + QStringLiteral(" is not yours to command.");
}

std::vector<int> ObjectsViewerCommands(const std::vector<int>& objects)
{
    std::vector<int> commanded;
    for (int o : objects)
        if (ViewerCommandsObject(o)) commanded.push_back(o);
    return commanded;
}

bool ViewerMayUsePool(int pool)
{
    std::vector<int> pools;
    GetPlayerForcePools(GameData.CurrentPlayer, pools);
    // True only for a pool found in the list GetPlayerForcePools gives for the current player.
    return std::find(pools.begin(), pools.end(), pool) != pools.end();
}
