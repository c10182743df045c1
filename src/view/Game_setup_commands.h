// The main window's commands that set a game up: "Create New Game", "DashBoard" and the editors of
// the Games > Edit menu for players, alliances, facing definitions, turn names, the players' unit
// display settings and the game information pages.
#pragma once

class TMainForm;

// Offers to save, offers to clear the open map and symbol sets, starts an empty game and runs the
// dashboard in create mode; a game written by it opens in Game Creation, else Map Creation.
void MM_CreateGameClick(TMainForm* form);
// The dashboard of the open game.
void MM_DashBoardClick(TMainForm* form);
// The player editor after the game undo step "Edit Players".
void MM_EditPlayersClick(TMainForm* form);
// The alliances editor on the logged-on player after the game undo step "Edit Alliances".
void MM_AlliancesClick(TMainForm* form);
void MM_FacingDefsClick(TMainForm* form);
void MM_TurnNamesClick(TMainForm* form);
// "Player Unit Display Settings": the window shown modally; all stacks are drawn again when it
// changed a draw priority.
void MM_StackSymsClick(TMainForm* form);
// "Game Info Pages": the pages window, created, shown modally and destroyed.
void MM_GamePagesClick(TMainForm* form);
