/*
 * Keeps the per-player data in step with PlayerList: adding a player grows the alliance lists and
 * facing sets, and deleting one removes his objects and renumbers every player reference in
 * objects, alliances, facing sets, force pools, card containers and the current player. It also
 * holds the default action-value definitions and per-object values, turn names and the replay
 * reset at the start of a game, small helpers that move and set items in integer lists, and two
 * text tests. State is the shared globals GameData, PlayerList, GameObjects and their siblings.
 */
#include "game/Game_utilities.h"

#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "symbols/Symbol_sets.h"
#include "state/Stack_marks.h"
#include "state/Window_notify.h"

#include <algorithm>

namespace {

// The facing set each player gets when none exists for him.
facing_set_struct DefaultFacingSet()
{
    facing_set_struct f;
    f.name = QStringLiteral("Default Set");
    f.mode = 0;
    f.flags = 2;
    f.fillColour = 65535;
    f.penColour = 255;
    int levels = GetZoomLevelCount(TerrainSetKind);
    if (levels < 1) levels = 3;
    // Size code 3 (the cell's own size) at every level: the stack drawing reads codes 1 to 5.
    f.sizes.assign(static_cast<std::size_t>(levels), 3);
    return f;
}

// A reference to a player after `removed` is gone: -1 for him, one lower for a later player.
int Renumbered(int ref, int removed)
{
    if (ref == removed) return -1;
    return ref > removed ? ref - 1 : ref;
}

}  // namespace

// ---- players ---------------------------------------------------------------------------------

int AddPlayer()
{
    players_struct p;
    // Numbered by the count before adding: with two players the new one is "Player 3".
    p.name = QStringLiteral("Player ") + QString::number(PlayerList.size() + 1);
    const int levels = GetZoomLevelCount(TerrainSetKind);
    // Without terrain zoom levels the two lists stay empty; PadPlayerZoomSettings can fill them
    // later.
    if (levels > 0) {
        p.stackDisplayMode.assign(static_cast<std::size_t>(levels), 1);
        p.stackMaxCount.assign(static_cast<std::size_t>(levels), 5);
    }
    PlayerList.push_back(std::move(p));
    const std::size_t count = PlayerList.size();
    // Alliance lists and facing sets are grown to the player count, never shrunk here.
    if (GameData.AllianceLists.size() < count) GameData.AllianceLists.resize(count);
    while (GameData.FacingSets.size() < count) GameData.FacingSets.push_back(DefaultFacingSet());
    return static_cast<int>(count) - 1;
}

void PadPlayerZoomSettings(int player, int levels)
{
    if (!IsValidPlayer(player) || levels <= 0) return;
    players_struct& p = PlayerList[static_cast<std::size_t>(player)];
    const std::size_t n = static_cast<std::size_t>(levels);
    // Only grows: existing values stay, new levels get display mode 1 and a maximum count of 5.
    if (p.stackDisplayMode.size() < n) p.stackDisplayMode.resize(n, 1);
    if (p.stackMaxCount.size() < n) p.stackMaxCount.resize(n, 5);
}

int AddGameMasterPlayer()
{
    const int p = AddPlayer();
    // A game master is an ordinary new player renamed and flagged.
    PlayerList[static_cast<std::size_t>(p)].name = QStringLiteral("GameMaster");
    PlayerList[static_cast<std::size_t>(p)].gameMaster = 1;
    return p;
}

void DeletePlayer(int player)
{
    if (!IsValidPlayer(player)) return;
    PlayerList.erase(PlayerList.begin() + player);

    const StackMarksCollected collected;   // his pieces leave the map with one rebuild
    // Objects are deleted by the old number before any renumbering; renumbering first would give a
    // later player's objects this number and delete them too. DeleteObject keeps the slot, and
    // free slots are skipped.
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[static_cast<std::size_t>(i)].owner == player && !IsFreeObjectSlot(GameObjects[static_cast<std::size_t>(i)].kind))
            DeleteObject(i);
    // Every slot is renumbered, so the deleted player's slots get owner -1.
    for (units_struct& o : GameObjects) o.owner = Renumbered(o.owner, player);

    std::vector<alliance_struct>& alliances = GameData.AllianceLists;
    // His own list goes; in the others, entries naming him are dropped and later players shift
    // down.
    if (player < static_cast<int>(alliances.size())) alliances.erase(alliances.begin() + player);
    for (alliance_struct& a : alliances) {
        std::vector<int> kept;
        for (int ally : a.allies)
            if (ally != player) kept.push_back(Renumbered(ally, player));
        a.allies = std::move(kept);
    }

    std::vector<facing_set_struct>& facings = GameData.FacingSets;
    if (player < static_cast<int>(facings.size())) facings.erase(facings.begin() + player);

    for (force_pool_struct& p : GameData.ForcePoolList)
        if (p.controller != 200) p.controller = Renumbered(p.controller, player);
    for (card_class& g : CardContainers) g.owner = Renumbered(g.owner, player);
    // The current player becomes -1 when he was the one removed.
    SetCurrentPlayer(Renumbered(GameData.CurrentPlayer, player));
}

void SetCurrentPlayer(int player)
{
    // Setting the same player again sends no notice to the window.
    if (GameData.CurrentPlayer == player) return;
    GameData.CurrentPlayer = player;
    CurrentPlayerChangedInWindow();
}

void GetPlayerForcePools(int player, std::vector<int>& pools)
{
    pools.clear();
    if (!IsValidPlayer(player)) return;
    // A game master gets every pool; others get their own and those with controller 200.
    const bool master = PlayerList[static_cast<std::size_t>(player)].gameMaster != 0;
    const std::vector<force_pool_struct>& list = GameData.ForcePoolList;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const int c = list[static_cast<std::size_t>(i)].controller;
        if (master || c == player || c == 200) pools.push_back(i);
    }
}

void EnsureFacingSets()
{
    std::vector<facing_set_struct>& sets = GameData.FacingSets;
    const std::size_t players = PlayerList.size();
    if (sets.size() > players) {
        // The surplus sets' sizes are cleared before the sets are dropped.
        for (std::size_t i = players; i < sets.size(); ++i) sets[i].sizes.clear();
        sets.resize(players);
    }
    while (sets.size() < players) sets.push_back(DefaultFacingSet());
}

// ---- action values ---------------------------------------------------------------------------

void CreateDefaultActionValues()
{
    // Replaces every definition with twelve defaults, each of value type 1.
    ActionValueDefs.clear();
    for (const char* name : {"Attack", "Defend", "Movement", "Strength", "Points", "Value", "Display Priority",
                             "Elevation", "Facing", "Can Be Hidden", "Entry Turn", "Can Sight"}) {
        action_vals_struct d;
        d.name = QLatin1String(name);
        d.valueType = 1;
        ActionValueDefs.push_back(std::move(d));
    }
}

void SetObjectActionValue(int object, int definition, int valueType, int number, const QString& text)
{
    if (!IsValidObject(object)) return;
    std::vector<unit_action_vals_struct>& values = GameObjects[static_cast<std::size_t>(object)].actionValues;
    auto it = std::find_if(values.begin(), values.end(),
                           [definition](const unit_action_vals_struct& v) { return v.definition == definition; });
    // An object holds at most one entry per definition here; a missing one is appended.
    if (it == values.end()) {
        values.emplace_back();
        it = values.end() - 1;
    }
    it->definition = definition;
    // Type 1 stores the number, any other type the text; the other field keeps its value.
    if (valueType == 1) it->value = number;
    else it->text = text;
}

void SetClassActionValue(int unitClass, int definition, int valueType, int number, const QString& text)
{
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[static_cast<std::size_t>(i)].legacyClass == unitClass)
            SetObjectActionValue(i, definition, valueType, number, text);
}

bool ActionValueInUse(int definition)
{
    return std::any_of(GameObjects.begin(), GameObjects.end(), [definition](const units_struct& o) {
        return std::any_of(o.actionValues.begin(), o.actionValues.end(),
                           [definition](const unit_action_vals_struct& v) { return v.definition == definition; });
    });
}

// ---- turns -----------------------------------------------------------------------------------

void ExtendTurnNames()
{
    std::vector<turn_names_struct>& names = GameData.TurnNames;
    // A new list starts with the set-up name; then names are added until CurrentTurn has one:
    // CurrentTurn 3 with one name adds "Turn 1", "Turn 2", "Turn 3".
    if (names.empty()) names.push_back({QStringLiteral("Turn 0 (SetUp Phase)")});
    while (static_cast<int>(names.size()) <= GameData.CurrentTurn)
        names.push_back({QStringLiteral("Turn ") + QString::number(names.size())});
}

void StartGame()
{
    // The turn is set before the names are extended so the list reaches turn 1.
    GameData.CurrentTurn = 1;
    TurnChangedInWindow();
    ExtendTurnNames();
    // The replay starts afresh from the game as it stands at turn 1.
    ResetReplay();
}

void ResetReplay()
{
    ReplayEntries.clear();
    CreateReplayStartPoint();
}

// ---- integer lists ---------------------------------------------------------------------------

int IndexInList(int value, const std::vector<int>& list)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void MoveListItem(int from, int to, std::vector<int>& list)
{
    const int n = static_cast<int>(list.size());
    // Either index out of range does nothing; {a, b, c, d} from 0 to 2 gives {b, c, a, d}.
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    const int item = list[static_cast<std::size_t>(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, item);
}

void MoveItemsToPosition(std::vector<int>& list, const std::vector<int>& selection, int position)
{
    std::vector<int> chosen;
    // Selected items are taken in list order and moved one by one, so the last moved ends at
    // position: {1, 2, 3, 4} with selection {1, 3} and position 3 gives {2, 3, 4, 1}, then {2, 4,
    // 1, 3}.
    for (int v : list)
        if (IndexInList(v, selection) >= 0) chosen.push_back(v);
    for (int v : chosen) MoveListItem(IndexInList(v, list), position, list);
}

void MoveItemsToPositionInOrder(std::vector<int>& list, const std::vector<int>& selection, int position)
{
    std::vector<int> chosen, rest;
    // The selected items keep their list order and go in as one block before the rest's
    // position-th item: {1, 2, 3, 4}, selection {1, 3}, position 1 gives {2, 1, 3, 4}; a position
    // past the end appends.
    for (int v : list) (IndexInList(v, selection) >= 0 ? chosen : rest).push_back(v);
    // Nothing selected or a negative position leaves the list unchanged.
    if (chosen.empty() || position < 0) return;
    const auto at = rest.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(rest.size()));
    rest.insert(at, chosen.begin(), chosen.end());
    list = std::move(rest);
}

void SetIntListMember(int value, bool add, std::vector<int>& list)
{
    if (add) {
        // Adding never makes a duplicate; removing erases every copy of the value.
        if (IndexInList(value, list) < 0) list.push_back(value);
    } else {
        list.erase(std::remove(list.begin(), list.end(), value), list.end());
    }
}

void SetIntListMemberAlt(int value, std::vector<int>& list, std::uint8_t add) { SetIntListMember(value, add != 0, list); }

// ---- tests -----------------------------------------------------------------------------------

bool IsIntegerText(const QString& text)
{
    if (text.isEmpty()) return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'))) continue;
        return false;
    }
    return true;
}

// The extension is compared in upper case, so ".gme" also counts.
bool IsGameFileName(const QString& fileName) { return ExtractFileExt(fileName).toUpper() == QLatin1String(".GME"); }
