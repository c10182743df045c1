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

// What ReadTileHeader answers.
enum TileHeaderCode {
    TileUsable = 1,
    TileNotATile = -1,        // missing, or a map file that is not a tile
    TileCannotOpen = -2,
    TileDamaged = -3,         // the header is cut short or holds values no map may have
    TileOtherSet = -4,        // drawn with another terrain set than the tiles already in use
    TileIsBuiltMap = -9,      // the map being built from the current tile-map source file
};

// Reads the header of a tile file. TileUsable with its columns, rows and description (empty for
// files written before descriptions were stored); else one of the negative codes above, with the
// outputs left alone. Shows nothing.
int ReadTileHeader(const QString& path, int& cols, int& rows, QString& description);

// Rebuilds the three lists from every "*.qm3" file (any letter case) of TileFolder itself (no
// sub-folders) that ReadTileHeader takes, sorted by file name ignoring case.
void ListTileFiles();

// The preview picture beside a tile: the tile's path with the extension ".BMP", found whatever
// the case of the extension on disk. Empty when there is none.
QString TilePreviewFile(const QString& tilePath);
