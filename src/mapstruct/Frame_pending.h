// Operations of the tile composer whose own units are still to come. Each one here is minimal
// for now; the unit that brings the real one removes the stand-in from here.
#pragma once

class TUVOPlotsmith;

// The load-tile dialog, shown modally over the composer: true on "Add Selected" with
// ChosenTileFile set, false when cancelled. Minimal for now: cancelled, ChosenTileFile empty.
bool ShowLoadTileDialog(TUVOPlotsmith* owner);
