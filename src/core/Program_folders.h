// The program's folders. Each ends in "/" (the program writes its paths Windows-style; see
// platform/Paths.h for how such a path becomes a local one).
//
// The program folder is the executable's folder when it is writable (the build's bin/ is a complete
// program folder); otherwise a per-user folder under the XDG data home, filled from the installed
// files on first start. WinMain finds it once (LocateProgramFolder); InitProgramFolders then sets
// the data folders below it and checks the tile-map edition's install layout.
#pragma once

#include "platform/Paths.h"  // ProgramFolder

#include <QString>

extern QString DataFolder;
extern QString MapsFolder;
extern QString SymbolSetsFolder;
extern QString GamesFolder;
extern QString DefaultTessellarSetFile;  // a file, not a folder (empty when none is installed)
// The folder of the tile-map files ("Symbol Set", "Tiles", "System"), ending in "/": DataFolder +
// "Tilewright/", or the tile-map edition's own folder shipped with the program when the data
// folder has none. Set by InitProgramFolders.
extern QString TileMapFolder;
// The folder of the installed files (the executable's folder), ending in "/"; set by
// LocateProgramFolder. Empty means ProgramFolder itself.
extern QString InstallFolder;

// The program folder for this run (ending in "/"): the executable's folder when writable, else
// "<XDG data home>/QEL3/", created and filled with the installed files that it lacks.
QString LocateProgramFolder();

// Copies every file under source that is missing under dest (folders included); existing files are
// left alone. Answers the number of files that could not be copied.
int FillProgramFolder(const QString& source, const QString& dest);

// Sets the folders for the current Edition below ProgramFolder (found with LocateProgramFolder
// when it is still empty). Editions 1, 2 and 4 create the missing folders (one level at a time;
// a failure shows its warning and the start goes on) and answer 1. The tile-map edition checks its
// install layout in InstallFolder (not in a per-user copy): the folder itself when it lies below
// "ZUL SHARED\TILEWRIGHT\", else its "Zul Shared/Tilewright/" folder; -1 neither, -2 no Tessellar
// symbol set, -3 no "Tiles" folder, -4 no "System\xpal.bmp" (the message "Tilewright" has been
// shown), else 1. Maps go into DataFolder + "Maps/", or into ProgramFolder + "Maps/" when the
// install is read-only.
int InitProgramFolders();

// The message of a failed install check (code -1 .. -4).
QString TilewrightInstallMessage(int code);

// Empties the data folder variables (tests); ProgramFolder, found once at start-up, stays.
void ResetProgramFoldersGlobals();
