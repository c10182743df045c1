// The main window's game commands: opening, reopening and saving games, the player log-on and the
// player label, the game information grid beside the map, the status text, and the game pop-up
// of the map window with its piece commands.
//
// PopupObjects holds the units under the pointer when the game pop-up was last opened, else the
// cards there; PopupUnits and PopupCards keep both lists, so that the card items act on the
// cards and the unit items on the units of a location that holds both.
#pragma once

#include "state/Main_window.h"

#include <QString>

#include <cstdint>
#include <vector>

class TMainForm;

extern std::vector<std::int32_t> PopupObjects;
extern std::vector<std::int32_t> PopupUnits;
extern std::vector<std::int32_t> PopupCards;

// ---- opening and saving ------------------------------------------------------------------------
// "Open Game": asks to save, asks for a game file and opens it (not in editions 2 and 3).
void OpenGame(TMainForm* form);
// What Open Game does with the chosen file (nothing asked before): an older-edition game (".ops",
// any case) is imported, any other file read as a game; the game then open heads the recent list.
// A game that does not read leaves nothing open. True when a game is open from the file.
bool OpenGameFile(TMainForm* form, const QString& path);
// Opens a game of the older edition (".ops"): read whole first (a damaged file or a missing map
// changes nothing), new passwords asked for protected players (Cancel changes nothing), then the
// open document gives way to the game, converted and written as ".gme" beside the file, and that
// game is open. A failure after the document gave way leaves nothing open. True when imported.
bool ImportLegacyGame(TMainForm* form, const QString& path);
// After a game file was read: the game is open under the path, document state, program mode by
// the turn, its name in the game column and the view on its pieces; when the game has players
// they are drawn as the visitor sees them while the log-on window is up.
void GameOpened(TMainForm* form, const QString& path);
// The game branch of the Reopen entries: reads the entry (asked to save before); the entry keeps
// its place in the recent list. An older-edition entry (".ops") is imported, and the game written
// heads the list. A failed read leaves the no-document state.
void ReopenGameFile(TMainForm* form, const QString& entry);
// Saves to GameFileName, or asks for a name (SaveGameAs) when it has none or is of the older
// edition. 1 when written, 0 when cancelled or failed.
int SaveGame(TMainForm* form);
// Asks for a name (an older-edition name proposed as ".GME") and saves there; 1 when written.
// GameFileName changes only after a successful save.
int SaveGameAs(TMainForm* form);

// ---- players -----------------------------------------------------------------------------------
// The log-on window sets CurrentPlayer (-1 while it is up, and after "Visitor", "Cancel" or a
// close); then ApplyLoggedOnPlayer.
void LogOnPlayer(TMainForm* form);
// The window follows CurrentPlayer: the label, the Play, Edit and Mode items (fewer for -1), and
// every stack composed again for the new viewer.
void ApplyLoggedOnPlayer(TMainForm* form);
// Every stack composed again for the viewer, and the map redrawn.
void RedrawGamePieces(TMainForm* form);
// lblGmePlr := "Player: " + name + " (" + CurrentPlayer + ")"; the name is "Visitor" below 0.
void UpdatePlayerLabel(TMainForm* form);
// Label7 := "Turn: " + CurrentTurn in three digits or more ("Turn: 007").
void ShowCurrentTurn(TMainForm* form);

// ---- the information column and the status text ------------------------------------------------
// The game information grid for the location: the objects the viewer may see there (cards left
// out), else those of the first highlighted location outside the tools; one column per action
// value definition the listed objects use.
void ShowLocationUnits(TMainForm* form, int location);

// ---- the game pop-up ---------------------------------------------------------------------------
// Enables the pop-up's items by the pieces under the window point and the logged-on player,
// rebuilds the three submenus and fills PopupObjects, PopupUnits and PopupCards.
void PrepareGamePopup(TMainForm* form, int x, int y);
// "Move Cards To " (the cards at the point), "Move Units To " (the units at SelectedHex) and
// "Move All Cards To " (every card on the map), each with the card group or force pool of its
// submenu item.
void gmePopPickUpClick(TMainForm* form, int group);
// "Flip Top Card": the last card at the point turns over (one undo step, recorded).
void gmePopFlipCardClick(TMainForm* form);
// "Shuffle Cards": the cards at the point in a random order, on top, redrawn a few times.
void gmePopShuffleCardsClick(TMainForm* form);
// "Expand Selection": the select-objects window lists the pieces under the pointer.
void gmePopSelectCardsClick(TMainForm* form);
// The select-objects window lists the cards at the location and shows.
void ShowCardsAtHex(int location);
void gmePopSendToBoxClick(TMainForm* form, int pool);
void gmePopPickUpAllClick(TMainForm* form, int group);
// "Display Mode": stacks or flat.
void gmePopToggleDspMdeClick(TMainForm* form);

// Values of this unit back to their start (tests).
void ResetGameCommandsGlobals();

// ---- the card and pool editors -----------------------------------------------------------------
// The card groups editor on the decks, modal, then the map redrawn.
void EditCardGroups(TMainForm* form);
// "Cards": a game undo step "Edit Card Decks/Hands", then EditCardGroups.
void MM_CardsClick(TMainForm* form);
// "Force Pools": a game undo step "Force Pool Actions", then the pool editor, then a redraw.
void MM_EditPoolsClick(TMainForm* form);
