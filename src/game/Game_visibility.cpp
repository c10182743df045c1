#include "game/Game_visibility.h"

#include "game/Game_objects.h"
#include "game/Game_records.h"
#include "mapstruct/Grid_distance.h"
#include "state/View_state.h"

#include <algorithm>

namespace {

const units_struct& Obj(int object) { return GameObjects[static_cast<std::size_t>(object)]; }

const players_struct& Plr(int player) { return PlayerList[static_cast<std::size_t>(player)]; }

}  // namespace

int GetObjectVisibility(int object, int player)
{
    if (RevealAllObjects) return 2;
    if (!IsValidObject(object) || !IsValidPlayer(player)) return 0;
    const units_struct& o = Obj(object);
    if (Plr(player).gameMaster) return 2;
    if (o.owner == player) return 2;
    if (!IsValidPlayer(o.owner)) return 0;
    if (Plr(o.owner).useHiddenPieces == 0) return 2;
    if (player >= static_cast<int>(GameData.AllianceLists.size())) return 0;
    const std::vector<int>& allies = GameData.AllianceLists[static_cast<std::size_t>(player)].allies;
    if (std::find(allies.begin(), allies.end(), o.owner) != allies.end()) return 2;
    if (o.forcePool > -1) {
        if (o.forcePool >= static_cast<int>(GameData.ForcePoolList.size())) return 0;
        return GameData.ForcePoolList[static_cast<std::size_t>(o.forcePool)].piecesAlwaysHidden ? 0 : 2;
    }
    if (!IsValidLocation(o.location)) return 0;
    const int d = DistanceToNearestOwnUnit(player, object);
    if (d < 0) return 0;
    const players_struct& p = Plr(player);
    if (d <= p.searchShort) return 2;
    if (d <= p.searchLong) return 1;
    return 0;
}

int DistanceToNearestOwnUnit(int player, int object)
{
    if (!IsValidObject(object)) return -1;
    const int at = Obj(object).location;
    int best = 99999;
    for (const units_struct& own : GameObjects)
        if (own.owner == player && own.kind >= 0 && IsValidLocation(own.location))
            best = std::min(best, GridDistance(own.location, at));
    return best == 99999 ? -1 : best;
}

int GetVisibilityToAllPlayers(int object)
{
    if (RevealAllObjects) return 2;
    int lowest = 2;
    for (int p = 0; p < static_cast<int>(PlayerList.size()); ++p)
        if (!Plr(p).gameMaster) lowest = std::min(lowest, GetObjectVisibility(object, p));
    return lowest;
}

int GetObjectVisibilityToViewer(int object)
{
    if (RevealAllObjects) return 2;
    const int viewer = GameData.CurrentPlayer;
    if (IsValidPlayer(viewer)) return GetObjectVisibility(object, viewer);
    return GetVisibilityToAllPlayers(object);
}

bool OwnObjectsOnly()
{
    const int viewer = GameData.CurrentPlayer;
    if (!IsValidPlayer(viewer)) return true;
    if (Plr(viewer).gameMaster) return false;
    return std::any_of(PlayerList.begin(), PlayerList.end(), [](const players_struct& p) { return !p.password.isEmpty(); });
}

void GetVisibleObjectsAtHex(int location, std::vector<int>& objects, std::vector<QString>& texts, bool includeCards)
{
    objects.clear();
    texts.clear();
    if (location < 0 || location >= static_cast<int>(HexObjects.size())) return;
    for (int object : HexObjects[static_cast<std::size_t>(location)]) {
        if (!IsValidObject(object) || GetObjectVisibilityToViewer(object) == 0) continue;
        if (!includeCards && Obj(object).kind == 2) continue;
        objects.push_back(object);
        texts.push_back(GetObjectDescription(object, false, false));
    }
}
