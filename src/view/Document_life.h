// The open document's life cycle. Three routines, and only these, change which document the
// window shows: a map replaces the open document, a game replaces it, or nothing is left open.
// Each resets in one place the undo stores, the file names, the program mode, the tool state and
// the windows that show the document; every command that opens, creates or closes calls one.
//
// The data are replaced before the routines run (ResetAllData, then the reader or the map
// creation fills the records): the routines make the window show what is now in memory.
#pragma once

#include "state/Main_window.h"

class TMainForm;

// A map (or tile) now in memory replaces the open document: nothing of the previous document is
// left to undo, the tools start afresh, and the window shows the map in Map Creation.
void MapReplacesDocument(TMainForm* form);
// A game now in memory (with its map) replaces the open document: as for a map, then the game is
// active, named by GameData.GameFileName, in Game Play from turn 1 on, else in Game Creation.
void GameReplacesDocument(TMainForm* form);
