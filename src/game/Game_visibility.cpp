/*
 * Works out how much of a piece each player may see and how far a player's nearest own piece lies.
 * GetObjectVisibility applies its rules in a fixed order: reveal-all, game master, owner, the
 * owner's hidden-pieces flag, alliance, pool, and then search ranges. The viewer and all-players
 * answers build on it. Distances come from NearestWithin, which scans every object unless a
 * VisibilityListing is alive. While one is alive it uses a per-player index of held locations,
 * which IndexOf builds lazily and the outermost listing drops when it ends.
 */
#include "game/Game_visibility.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "mapstruct/Grid_distance.h"
#include "state/View_state.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// No bounds check: every caller passes an index already checked by IsValidPlayer or taken from the
// player list's own range.
const players_struct& Plr(int player) { return PlayerList[static_cast<std::size_t>(player)]; }

// Pieces in pools or hands, which are off the map, and freed slots give a player no search range.
bool IsOwnPieceOnMap(const units_struct& o, int player)
{
    return o.owner == player && !IsFreeObjectSlot(o.kind) && IsValidLocation(o.location);
}

// The locations that hold at least one piece of a player: a flag per location and their list.
struct own_pieces_index {
    bool built = false;
    std::vector<std::uint8_t> held;
    std::vector<int> locations;
};

// Count of live VisibilityListing objects; the index below is used only while it is above zero.
int ListingDepth = 0;
std::vector<own_pieces_index> ListingIndex;   // by player, while a listing lives

const own_pieces_index& IndexOf(int player)
{
    // Grows to the player count, so a player added during a listing still finds an unbuilt entry.
    if (ListingIndex.size() < PlayerList.size()) ListingIndex.resize(PlayerList.size());
    own_pieces_index& x = ListingIndex[static_cast<std::size_t>(player)];
    if (x.built) return x;
    x.built = true;
    // One flag per map location, so each held location enters the list once even when several
    // pieces share it.
    x.held.assign(static_cast<std::size_t>(std::max(MapData.MapHexCount, 0)), 0);
    for (const units_struct& o : GameObjects)
        if (IsOwnPieceOnMap(o, player) && !x.held[static_cast<std::size_t>(o.location)]) {
            x.held[static_cast<std::size_t>(o.location)] = 1;
            x.locations.push_back(o.location);
        }
    return x;
}

constexpr int NoPiece = -1;

// The distance from the location to the nearest piece of the player when it is at most limit,
// else NoPiece. Outside a listing every object is looked at; inside one, the locations within
// limit columns and rows (no farther location can be closer than limit) or the list of held
// locations, whichever is shorter.
int NearestWithin(int player, int at, int limit)
{
    // A negative limit, as when both search ranges are negative, searches nothing.
    if (limit < 0) return NoPiece;
    int best = NoPiece;
    const auto take = [&best](int d) {
        if (best == NoPiece || d < best) best = d;
    };
    if (ListingDepth == 0 || !IsValidPlayer(player)) {
        for (const units_struct& own : GameObjects)
            if (IsOwnPieceOnMap(own, player)) take(GridDistance(own.location, at));
        // This scan has no cutoff, so the limit is applied only to the final best distance.
        return best != NoPiece && best <= limit ? best : NoPiece;
    }
    const own_pieces_index& x = IndexOf(player);
    const int cols = MapData.MapCols;
    // The width of the square window. For example, limit 2 gives 5 × 5 = 25 cells; with 20 held
    // locations the list is scanned instead. With the huge limit from DistanceToNearestOwnUnit,
    // side is about 2^31 and its square still fits in long long, so the list scan is chosen.
    const long long side = 2LL * limit + 1;
    if (cols <= 0 || side * side >= static_cast<long long>(x.locations.size())) {
        for (int location : x.locations) take(GridDistance(location, at));
    } else {
        // Locations are row-major: with cols 10, location 34 is row 3, col 4, and limit 2 scans
        // rows 1–5, cols 2–6.
        const int row = at / cols, col = at % cols;
        const int count = static_cast<int>(x.held.size());
        const int rowFirst = std::max(0, row - limit), colFirst = std::max(0, col - limit);
        const int colLast = std::min(cols - 1, col + limit);
        for (int r = rowFirst; r <= row + limit && r <= (count - 1) / cols; ++r)
            for (int c = colFirst; c <= colLast; ++c) {
                const int location = r * cols + c;
                // Guards the last row, which may be only partly inside the map.
                if (location < count && x.held[static_cast<std::size_t>(location)]) take(GridDistance(location, at));
            }
    }
    // Window corners can lie farther than limit in grid distance, so the limit is checked again.
    return best != NoPiece && best <= limit ? best : NoPiece;
}

}  // namespace

VisibilityListing::VisibilityListing()
{
    // Only the outermost listing clears, so an index from before cannot outlive moved pieces.
    if (ListingDepth++ == 0) ListingIndex.clear();
}

VisibilityListing::~VisibilityListing()
{
    if (--ListingDepth == 0) ListingIndex.clear();
}

int GetObjectVisibility(int object, int player)
{
    if (RevealAllObjects) return 2;
    if (!IsValidObject(object) || !IsValidPlayer(player)) return 0;
    const units_struct& o = ConstObj(object);
    if (Plr(player).gameMaster) return 2;
    if (o.owner == player) return 2;
    if (!IsValidPlayer(o.owner)) return 0;
    if (Plr(o.owner).useHiddenPieces == 0) return 2;
    // A player without an alliance entry gets 0 here, before pools and ranges are looked at.
    if (player >= static_cast<int>(GameData.AllianceLists.size())) return 0;
    const std::vector<int>& allies = GameData.AllianceLists[static_cast<std::size_t>(player)].allies;
    if (std::find(allies.begin(), allies.end(), o.owner) != allies.end()) return 2;
    // A pool decides only for the pieces still in it: a piece placed from a pool keeps its link
    // to the pool but stands on the map, where the search ranges decide.
    if (o.forcePool > -1 && !IsValidLocation(o.location)) {
        if (o.forcePool >= static_cast<int>(GameData.ForcePoolList.size())) return 0;
        return GameData.ForcePoolList[static_cast<std::size_t>(o.forcePool)].piecesAlwaysHidden ? 0 : 2;
    }
    if (!IsValidLocation(o.location)) return 0;
    const players_struct& p = Plr(player);
    // One search up to the larger range. With searchShort 3 and searchLong 6, a nearest piece at 2
    // gives 2, at 5 gives 1, and at 7 NearestWithin answers NoPiece, which gives 0.
    const int d = NearestWithin(player, o.location, std::max(p.searchShort, p.searchLong));
    if (d < 0) return 0;
    if (d <= p.searchShort) return 2;
    if (d <= p.searchLong) return 1;
    return 0;
}

int DistanceToNearestOwnUnit(int player, int object)
{
    if (!IsValidObject(object)) return -1;
    // Half of int's maximum lets any distance pass. NoPiece is -1, so a player with nothing on the
    // map also answers -1.
    return NearestWithin(player, ConstObj(object).location, std::numeric_limits<int>::max() / 2);
}

int GetVisibilityToAllPlayers(int object)
{
    if (RevealAllObjects) return 2;
    // Game masters are skipped; starting at 2 gives 2 when every player is a game master.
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
    // A logged-on ordinary player is limited to his own objects once any player has set a
    // password.
    return std::any_of(PlayerList.begin(), PlayerList.end(), [](const players_struct& p) { return !p.password.isEmpty(); });
}

void GetVisibleObjectsAtHex(int location, std::vector<int>& objects, std::vector<QString>& texts, bool includeCards)
{
    objects.clear();
    texts.clear();
    if (location < 0 || location >= static_cast<int>(HexObjects.size())) return;
    for (int object : HexObjects[static_cast<std::size_t>(location)]) {
        if (!IsValidObject(object) || GetObjectVisibilityToViewer(object) == 0) continue;
        if (!includeCards && ConstObj(object).kind == ObjectCard) continue;
        objects.push_back(object);
        // texts stays index-aligned with objects, since both are pushed together after the
        // filters.
        texts.push_back(GetObjectDescription(object, false, false));
    }
}
