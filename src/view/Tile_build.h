// Opening a set of tiles read from a tile-map source file, and the tile-map edition's unattended
// build: the set named in the BUILD hand-off is assembled and saved beside its source file.
#pragma once

#include <QString>

class TMainForm;

// What the restoring of a set does with a tile that cannot be opened.
enum class TileSetFailure {
    EmptyList,  // the set is given up: the component list is emptied (the composer's Load)
    SkipTile,   // the tile is left out, the others are kept (the composer's image regeneration)
    Stop,       // the registering stops there (the unattended build)
};

// After ReadTessellarSource answered 1: TessellarMapsSaved takes the records read; the first tile
// is opened as the map (LoadMap) and the others are registered, each record keeping the saved
// offsets and flags with its own header's size and grid kind. Tiles are looked for by FindTileFile
// beside sourcePath. Answers the index of the first tile that could not be opened, -1 when all
// were. MapFileName is left naming the first tile.
int RestoreTessellarSet(TMainForm* form, const QString& sourcePath, TileSetFailure rule);

// The BUILD run: the source HandOffBuildFile (an existing ".qg3" file, any case) is read and
// restored, assembled with BuildTessellarMap(1, 1, 1) and written beside it with the extension
// ".QM3" through the safe writer. Messages go to standard error (the dialog seam is switched to its
// unattended mode) and wait for nothing. True when the map was written; nothing is written after
// any failure, so an older ".QM3" stays as it was.
bool RunUnattendedTileBuild(TMainForm* form);
