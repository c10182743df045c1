// The tile files the load-tile dialog offers: the folder listed and what was found in it. The lists
// are parallel (one entry per tile) and kept between showings of the dialog.
#pragma once

#include <QString>
#include <QStringList>

// Full path of each listed tile file.
extern QStringList TileFileList;
// Its size text "(" columns "," rows ")".
extern QStringList TileSizeList;
// Its description from the header (may be empty).
extern QStringList TileInfoList;
// The folder listed, with a trailing separator. The tile composer sets it when it is created.
extern QString TileFolder;
// The tile chosen at the last showing of the load-tile dialog; empty when it was cancelled.
extern QString ChosenTileFile;

// All of the above back to empty (tests).
void ResetTileFileGlobals();
