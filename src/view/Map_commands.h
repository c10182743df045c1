// The map file commands of the File menu and the map tool buttons: Open Map, Open Tile, Create
// New Map/Tile, Save Map/Tile, Save Map/Tile As, Close and the five Reopen entries; the save
// prompt that every command replacing the open document asks first; the map loader; and the
// recent-file list at the head of RecentFiles and in the Reopen menu.
#pragma once

#include "state/Main_window.h"

#include <QString>

#include <cstdint>

class TMainForm;

// 1 while the open map was converted from the older ".MAP" format and has not been saved since:
// the first save in the current format asks before replacing a file of the new name.
extern std::int32_t LegacyConversionPending;
// The ".MAP" file the open map was converted from, while LegacyConversionPending: it moves into
// "QEL3 Auto Preserve" after the first successful save of the converted map.
extern QString LegacyMapSourceFile;

// Asks for a file name and saves there; true when written.
bool SaveMapAs(TMainForm* form);
// The save dialog of the map's kind (a tile's when MapKind is 3), asking before an existing file
// is replaced; "" when cancelled.
QString AskMapSaveName();
// Writes the map under the path and makes it the map's name (the converted source preserved, the
// recent list and caption updated); true when written.
bool SaveMapUnder(TMainForm* form, const QString& path);

// Puts the path first in RecentFiles (dropping an entry equal to it ignoring case), rebuilds the
// Reopen menu and saves the list.
void AddRecentFile(TMainForm* form, const QString& path);
// Shows the first five of RecentFiles in the Reopen menu (MapA1 .. MapE1, with the separator N5).
void FillReopenMenu(TMainForm* form);
// Reopens entry index (0 .. 4) of RecentFiles.
void ReopenFile(TMainForm* form, int index);
// A file named on the command line opens as the menu command for its kind opens the chosen file
// (asking first to save what is open, which at start-up is nothing): a game (".gme") or an
// older-edition game (".ops") as Open Game does (not in editions 2 and 3, which have no game
// commands), anything else as Open Map does.
void OpenFileByKind(TMainForm* form, const QString& path);

// ---- handlers ----
void OpenMapFileClick(TMainForm* form);
void OpenTileClick(TMainForm* form);
// Asks to save, then runs the create-map window (TMAPCreateNew) modally.
void CreateNewMap1Click(TMainForm* form);
// After the create-map window closed: with a map created, FinishNewMap; after a failed attempt
// that had already given up the open map, the program is left with no document.
void AfterCreateNewMapDialog(TMainForm* form, bool created, bool failedAttempt);
// The steps after the create-map window has built the new map: state, first save, menus.
void FinishNewMap(TMainForm* form);
void SB_SaveMapClick(TMainForm* form);
void MM_SaveMapAsClick(TMainForm* form);
void MM_CloseMapClick(TMainForm* form);
// "Load HexLine Definitions From Map": the line types of a map chosen in the open dialog.
void MM_ImportLineDefsFromMapClick(TMainForm* form);
// Maps > Utilities > "Save Layer and Line Configuration": the open map's layers (in draw order)
// and line definitions become the configuration every new map starts with.
void MM_SaveLayerAndLineConfigClick(TMainForm* form);
// Maps > Utilities > "Export Line/Side Definitions To Symbol Set": the line definitions go to the
// ".ldf" beside the terrain set.
void MM_ExportLineDefsToSymSetClick(TMainForm* form);
// Maps > Hex Numbering > "Add/Modify Hex Numbering": the map-sheet window, modally.
void MM_AddEditHexNumberingClick(TMainForm* form);

// Values of this unit back to their start (tests).
void ResetMapCommandsGlobals();
