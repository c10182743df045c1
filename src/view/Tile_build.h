// Opening a set of tiles read from a tile-map source file, and the tile-map edition's unattended
// build: the set named in the BUILD hand-off is assembled and saved beside its source file.
#pragma once

#include "state/Main_window.h"

#include <QString>

class TMainForm;

// The BUILD run: the source HandOffBuildFile (an existing ".qg3" file, any case) is read and
// restored, assembled with BuildTessellarMap(1, 1, 1) and written beside it with the extension
// ".QM3" through the safe writer. Messages go to standard error (the dialog seam is switched to its
// unattended mode) and wait for nothing. True when the map was written; nothing is written after
// any failure, so an older ".QM3" stays as it was.
bool RunUnattendedTileBuild(TMainForm* form);
