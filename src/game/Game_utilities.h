// Players, action values, turns and the small list utilities the game windows share.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// ---- players ---------------------------------------------------------------------------------

// The one way the logged-on player (GameData.CurrentPlayer, -1 nobody or a visitor) changes: when
// the value changes, the window is told, and every window that shows objects shows them again as
// the new viewer may see them, or empties.
void SetCurrentPlayer(int player);

// Appends "Player " + the new player count with the default values (one display entry per zoom
// level of the terrain set), an empty alliance list and a "Default Set" facing set; answers the
// new player's index.
int AddPlayer();
// AddPlayer, named "GameMaster" with game-master rights.
int AddGameMasterPlayer();
// Removes the player: his objects are freed, and every other reference to a player (owners,
// alliance lists and their entries, facing sets, pool controllers, card-group owners,
// CurrentPlayer) is renumbered; a reference to him is dropped or becomes -1 (a pool controller of
// 200, every player, stays).
void DeletePlayer(int player);
// The pools the player may use: those he or every player (200) controls; all for a game master.
void GetPlayerForcePools(int player, std::vector<int>& pools);
// One facing set per player: surplus sets are cut, missing ones appended as "Default Set".
void EnsureFacingSets();

// ---- action values ---------------------------------------------------------------------------

// ActionValueDefs := the twelve numeric defaults ("Attack" ... "Can Sight").
void CreateDefaultActionValues();
// Sets (or appends) the object's action value of the definition: the number for value type 1,
// else the text.
void SetObjectActionValue(int object, int definition, int valueType, int number, const QString& text);
// SetObjectActionValue for every object of the older-edition class.
void SetClassActionValue(int unitClass, int definition, int valueType, int number, const QString& text);
bool ActionValueInUse(int definition);

// ---- turns -----------------------------------------------------------------------------------

// A name for every turn from 0 to CurrentTurn; existing names stay.
void ExtendTurnNames();
// Turn 1, the turn names, and an empty replay log with a fresh start point.
void StartGame();
// Empties ReplayEntries and writes a new replay start point.
void ResetReplay();

// The player's per-zoom display lists grown to the levels: new levels show one symbol (1) with at
// most 5 per location. Longer lists are kept as they are; nothing for a player that is not valid.
void PadPlayerZoomSettings(int player, int levels);

// ---- integer lists ---------------------------------------------------------------------------

int IndexInList(int value, const std::vector<int>& list);
// Moves the item at from to position to (counted in the list without the item); nothing unless
// both lie within the list.
void MoveListItem(int from, int to, std::vector<int>& list);
// Moves the members of the list that are in the selection to the position (they end in reverse
// list order there).
void MoveItemsToPosition(std::vector<int>& list, const std::vector<int>& selection, int position);
// Moves the members of the list that are in the selection to the position, counted in the list
// without them (past its end: to the end); they stand there in list order.
void MoveItemsToPositionInOrder(std::vector<int>& list, const std::vector<int>& selection, int position);
// With add: appends the value unless present; without: removes it.
void SetIntListMember(int value, bool add, std::vector<int>& list);
void SetIntListMemberAlt(int value, std::vector<int>& list, std::uint8_t add);

// ---- tests -----------------------------------------------------------------------------------

// Digits only, the first character may be a sign (a lone sign counts); false for empty text.
bool IsIntegerText(const QString& text);
// True when the upper-cased extension of the name is ".GME".
bool IsGameFileName(const QString& fileName);
