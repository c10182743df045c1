// Operations that the main window's start-up and shut-down call and whose own units are still to
// come. Each one here is minimal for now; it moves to its real unit when that unit is written.
// The unit that brings the real one removes the stand-in from here.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TMainForm;
class TUVOPlotsmith;
class TGMEUnits;
class QWidget;

// Fills the tile composer from TessellarMaps before it is shown. Minimal for now: nothing.
void PrepareTileBuilder(TUVOPlotsmith* composer);

// Map utility commands whose windows are still to come. Each minimal one shows "not available
// yet" and changes nothing.
//
// "Tessellar Plotsmith": MapModified := 1, the save question, then the tile composer prepared
// and shown (not modally) unless the question was cancelled, and a redraw.
void MN_TilewrightClick(TMainForm* form);
