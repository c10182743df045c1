/*
 * Builds the set-up dashboard's view from the global game state and carries out the set-up
 * editors' changes: loading a unit set, adding the first game master, writing the new game,
 * editing alliance lists, turn names and facing sets. The functions share no state of their own;
 * each reads or writes GameData, PlayerList and the symbol-set lists directly. Alliance lists are
 * indexed by player, and ValidAllies and RemoveAllyAtRow number rows the same way, skipping
 * entries that name no valid player, so a row shown from one can be removed by the other.
 */
#include "game/Game_setup.h"

#include "platform/Paths.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <algorithm>

namespace {

QString CountLabel(const char* head, int count, const char* none)
{
    // A count of zero or less gives the none text; "Units: " with 4 gives "Units: 4".
    return count > 0 ? QLatin1String(head) + QString::number(count) : QLatin1String(none);
}

}  // namespace

// ---- the dashboard ---------------------------------------------------------------------------

dashboard_view_struct DashboardView()
{
    dashboard_view_struct v;
    const QString map = ExtractFileName(MapFileName);
    v.mapLabel = map.isEmpty() ? QStringLiteral("Game Map/Board: Not Selected") : QStringLiteral("Game Map/Board: ") + map;
    // One entry per loaded unit set, its file name without folder, in set order.
    for (const symbol_data& s : UnitSymbolSets) v.unitSets.push_back(ExtractFileName(s.FileName));
    const int players = static_cast<int>(PlayerList.size());
    const int units = CountObjectsOfKind(ObjectUnit);
    v.playersLabel = CountLabel("Players: ", players, "Players:-");
    v.unitsLabel = CountLabel("Units: ", units, "Units: -");
    v.poolsLabel = CountLabel("Force Pools: ", static_cast<int>(GameData.ForcePoolList.size()), "Force Pools: -");
    const bool sets = !UnitSymbolSets.empty();
    // Any slot that is not free counts, whether the object stands on the map or not.
    const bool objects = std::any_of(GameObjects.begin(), GameObjects.end(), [](const units_struct& o) { return !IsFreeObjectSlot(o.kind); });
    v.players = sets;
    v.cards = sets;
    v.units = sets && players > 0;
    v.pools = sets && players > 0 && objects;
    v.alliances = players > 1;
    v.facings = !TerrainSymbolSets.empty();
    v.los = !TerrainSymbolSets.empty();
    v.setMap = NoObjectsOnMap();
    v.createGame = MapAndUnitSetsReady();
    return v;
}

bool AddDashboardUnitSet(const QString& path)
{
    const QString ext = ExtractFileExt(path).toUpper();
    bool loaded = false;
    // The extension is compared in upper case, so ".set" and ".ust" load too; any other extension
    // leaves loaded false.
    if (ext == QLatin1String(".SET")) loaded = LoadLegacySymbolSet(path, 1, 1);
    else if (ext == QLatin1String(".UST")) loaded = LoadSymbolSet(path, UnitSetKind);
    // The game master is only considered after a successful load.
    if (loaded) EnsureGameMaster();
    return loaded;
}

int EnsureGameMaster()
{
    // A game that already has players gets no new one; -1 says so.
    if (!PlayerList.empty()) return -1;
    const int p = AddGameMasterPlayer();
    // An existing current player stays current; only a negative one is replaced by the new master.
    if (GameData.CurrentPlayer < 0) SetCurrentPlayer(p);
    return p;
}

bool WriteNewGame(const QString& path)
{
    // A failed or empty-path save leaves GameFileName and GameActive untouched.
    if (path.isEmpty() || !SaveGameFile(path, false)) return false;
    GameData.GameFileName = path;
    GameData.GameActive = 1;
    return true;
}

// ---- alliances ---------------------------------------------------------------------------------

void PrepareAllianceLists()
{
    std::vector<alliance_struct>& lists = GameData.AllianceLists;
    // Grows with empty lists or drops the surplus so list p belongs to player p.
    lists.resize(PlayerList.size());
    for (int p = 0; p < static_cast<int>(lists.size()); ++p) {
        std::vector<int> kept;
        // The first copy of each ally is kept in order: with three players, player 0's list {2, 0,
        // 2} becomes {2}, the self entry and the second 2 dropped.
        for (int ally : lists[static_cast<std::size_t>(p)].allies)
            if (IsValidPlayer(ally) && ally != p && std::find(kept.begin(), kept.end(), ally) == kept.end())
                kept.push_back(ally);
        lists[static_cast<std::size_t>(p)].allies = std::move(kept);
    }
}

std::vector<int> ValidAllies(int player)
{
    std::vector<int> out;
    // Only the range of the lists is checked for player; entries are filtered by IsValidPlayer.
    if (player < 0 || player >= static_cast<int>(GameData.AllianceLists.size())) return out;
    for (int ally : GameData.AllianceLists[static_cast<std::size_t>(player)].allies)
        if (IsValidPlayer(ally)) out.push_back(ally);
    return out;
}

bool AddAlly(int player, int ally)
{
    if (!IsValidPlayer(player) || !IsValidPlayer(ally) || ally == player) return false;
    // The lists grow to reach the player, so an ally can be added before PrepareAllianceLists has
    // run.
    if (static_cast<int>(GameData.AllianceLists.size()) <= player) GameData.AllianceLists.resize(static_cast<std::size_t>(player) + 1);
    std::vector<int>& allies = GameData.AllianceLists[static_cast<std::size_t>(player)].allies;
    if (std::find(allies.begin(), allies.end(), ally) != allies.end()) return false;
    allies.push_back(ally);
    return true;
}

bool RemoveAllyAtRow(int player, int row)
{
    if (player < 0 || player >= static_cast<int>(GameData.AllianceLists.size()) || row < 0) return false;
    std::vector<int>& allies = GameData.AllianceLists[static_cast<std::size_t>(player)].allies;
    // Only valid entries advance seen, so row matches ValidAllies: with allies {5, 1, 2} and 5 not
    // a valid player, row 0 erases the 1 at index 1.
    int seen = -1;
    for (std::size_t i = 0; i < allies.size(); ++i) {
        if (!IsValidPlayer(allies[i])) continue;
        if (++seen == row) {
            allies.erase(allies.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// ---- turn names --------------------------------------------------------------------------------

void EnsureSetUpTurnName()
{
    // Only an empty list gets the set-up name; existing names stay.
    if (GameData.TurnNames.empty()) GameData.TurnNames.push_back({QStringLiteral("SetUp (Turn 0)")});
}

int AddTurnName()
{
    // The new turn's number is the list size: with only "SetUp (Turn 0)" the first call adds "Turn
    // 1" and answers 1.
    const int turn = static_cast<int>(GameData.TurnNames.size());
    GameData.TurnNames.push_back({QStringLiteral("Turn ") + QString::number(turn)});
    return turn;
}

bool RemoveTurnName(int turn)
{
    std::vector<turn_names_struct>& names = GameData.TurnNames;
    // Turn 0, the set-up turn, cannot be removed, nor can a turn past the end.
    if (turn < 1 || turn >= static_cast<int>(names.size())) return false;
    names.erase(names.begin() + turn);
    return true;
}

// ---- facing sets -------------------------------------------------------------------------------

void PrepareFacingSets()
{
    EnsureFacingSets();
    int levels = GetZoomLevelCount(TerrainSetKind);
    // No zoom levels (no terrain set) falls back to three, as DefaultFacingSet does.
    if (levels < 1) levels = 3;
    for (facing_set_struct& f : GameData.FacingSets)
        while (static_cast<int>(f.sizes.size()) < levels) f.sizes.push_back(3);
}

int FacingMask(bool rotate, bool overlayArrow, bool offsetArrow, bool pieceEdge, bool hexEdge)
{
    // Rotate, overlay arrow, offset arrow and hex edge give 1 + 2 + 16 = 19: offset is ignored
    // beside overlay, hex edge counts without piece edge.
    int mask = rotate ? 1 : 0;
    if (overlayArrow) mask += 2;
    else if (offsetArrow) mask += 4;
    if (pieceEdge) mask += 8;
    else if (hexEdge) mask += 16;
    return mask;
}

// 0 and 6 become 3; 1 to 5 pass unchanged.
int FacingSizeShown(int size) { return size < 1 || size > 5 ? 3 : size; }
