// Operations that the tile-map forms call and whose own units are still to come. The unit that
// brings the real one removes the stand-in from here.
#pragma once

class TUVOPlotsmith;

// The tile composer's "Generate Tile Images": preview pictures for the tiles of TileFolder.
// Minimal for now: nothing.
void GenerateTileImages(TUVOPlotsmith* composer);
