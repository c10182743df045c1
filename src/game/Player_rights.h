// What the logged-on player may act on and change, beside what he may see (Game_visibility.h).
//
// A player with game-master rights acts on everything. Any other player acts on his own units
// only, uses the force pools GetPlayerForcePools gives him, is offered no other player's hidden
// hand (Gme_card_stuff.h), and, once the game has begun (turn 1 or later), changes none of the
// values that decide what anyone sees or owns: search ranges, hidden pieces and their symbols,
// allies added, pool controllers and hidden pools, card groups' visibility and owners. A visitor
// acts on nothing. Cards lying on the board belong to the table: any player acts on them.
#pragma once

#include <QString>

#include <vector>

// True when a valid player is logged on and has game-master rights.
bool ViewerHasGameMasterRights();
// True once the game has begun (turn 1 or later) while the logged-on player has no game-master
// rights: he then acts on his own units and pools only, whether or not anybody has a password.
bool PlayRulesBindViewer();
// True while the logged-on player may change the values that decide what anyone sees or owns:
// with game-master rights, or before the game has begun.
bool ViewerMaySetSightValues();
// True when the logged-on player may move, flip, reorder, pool or send into combat the object, or
// change its flip partner: any object with game-master rights; his own units and templates; a card
// lying on the board. Nothing for a visitor; every object in a game without players.
bool ViewerCommandsObject(int object);
// True when the logged-on player commands every object standing at the location (cards included,
// hidden pieces too): only then may the stack's own order be given up for the standard one.
bool ViewerCommandsLocation(int location);
// The refusal shown when the user tries to act on an object he does not command:
// "<ID> <type> is not yours to command."
QString NotYoursToCommand(int object);
// The objects of the list the logged-on player commands, in list order.
std::vector<int> ObjectsViewerCommands(const std::vector<int>& objects);
// True when the pool is one the logged-on player may use (GetPlayerForcePools).
bool ViewerMayUsePool(int pool);
