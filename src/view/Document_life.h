// The open document's life cycle. Three routines, and only these, change which document the
// window shows: a map replaces the open document, a game replaces it, or nothing is left open.
// Each resets in one place the undo stores, the file names and the modified flag, the program mode,
// the tool state and the windows that show the document; every command that opens, creates or
// closes calls one.
//
// The data are replaced before the routines run (ResetAllData, then the reader or the map
// creation fills the records): the routines name what is now in memory and make the window show
// it.
#pragma once

#include "state/Main_window.h"

#include <QString>

#include <cstdint>

class TMainForm;

// The name a map takes when it replaces the open document.
struct MapDocumentName {
    QString file;               // MapFileName: the file it is saved to
    std::int32_t modified = 0;  // MapModified: it holds changes no file has
    QString convertedFrom;      // the older-format file it was converted from: until its first
                                // save a conversion is pending (LegacyConversionPending)
};

// A map (or tile) now in memory replaces the open document: it takes the name (a file of its own,
// so no name is asked for), nothing of the previous document is left to undo, the tools start
// afresh, and the window shows the map in Map Creation; then what the opening adds (MapOpening).
// While the tile composer builds a map unattended the window is left as it is: the map is only
// named.
void MapReplacesDocument(TMainForm* form, const MapDocumentName& name, MapOpening opening);
// A game now in memory (with its map) replaces the open document: as for a map, then the game is
// active, named by GameData.GameFileName, in Game Play from turn 1 on, else in Game Creation.
void GameReplacesDocument(TMainForm* form);
