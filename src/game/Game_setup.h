// The operations behind the set-up editors of a game: the dashboard's labels and enabling rules,
// adding a unit set, writing the new game, the first game master, alliance lists, turn names and
// facing sets. The editor windows gather input and call these; nothing here shows a window.
#pragma once

#include <QString>

#include <vector>

// ---- the dashboard ---------------------------------------------------------------------------

// What the dashboard shows: its labels, the unit-set list and which buttons are enabled.
struct dashboard_view_struct {
    QString mapLabel;          // "Game Map/Board: " + map file name, or "... Not Selected"
    std::vector<QString> unitSets;
    QString playersLabel;      // "Players: n" or "Players:-"
    QString unitsLabel;        // "Units: n" or "Units: -"
    QString poolsLabel;        // "Force Pools: n" or "Force Pools: -"
    bool setMap = false;       // no object on the map
    bool players = false;      // a unit set
    bool cards = false;        // a unit set
    bool units = false;        // a unit set and a player
    bool pools = false;        // a unit set, a player and an object
    bool alliances = false;    // more than one player
    bool facings = false;      // a terrain set
    bool los = false;          // a terrain set
    bool createGame = false;   // a map with locations and a unit set
};
dashboard_view_struct DashboardView();

// Loads the unit set of the path by its extension (".SET" an older-edition set, ".UST" a unit
// set, any other nothing); then, when the game has no player, the first game master. True when
// a set was loaded.
bool AddDashboardUnitSet(const QString& path);

// When the game has no player: AddGameMasterPlayer, and, while nobody is logged on, the new game
// master logs on (whoever sets up a game is its master). Answers the new player or -1.
int EnsureGameMaster();

// Writes the game to the path (a normal save); only when that succeeded the game is open under
// that name. True when written.
bool WriteNewGame(const QString& path);

// ---- alliances ---------------------------------------------------------------------------------

// One alliance list per player (surplus lists dropped); allies that name no valid player, the
// player himself or an ally twice are dropped.
void PrepareAllianceLists();
// The player's allies that are valid players, in list order.
std::vector<int> ValidAllies(int player);
// Adds the ally to the player's list unless it is the player himself, not a valid player or
// already listed; true when added.
bool AddAlly(int player, int ally);
// Removes the entry of the row of ValidAllies(player); true when removed.
bool RemoveAllyAtRow(int player, int row);

// ---- turn names --------------------------------------------------------------------------------

// A new game's turn list: "SetUp (Turn 0)" when there is none.
void EnsureSetUpTurnName();
// Appends "Turn " + the new turn's number; answers that turn.
int AddTurnName();
// Removes the name of the turn (1 or later), the later names moving down; true when removed.
bool RemoveTurnName(int turn);

// ---- facing sets -------------------------------------------------------------------------------

// One facing set per player, each with one size per zoom level of the terrain set (missing
// entries 3; three levels when there is no terrain set).
void PrepareFacingSets();
// The mask of the boxes: 1 rotate; plus 2 overlay arrow, else 4 offset arrow; plus 8 piece edge,
// else 16 hex edge.
int FacingMask(bool rotate, bool overlayArrow, bool offsetArrow, bool pieceEdge, bool hexEdge);
// The editor's size rule: a size below 1 or above 5 becomes 3.
int FacingSizeShown(int size);
