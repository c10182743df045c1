// Operations that the main window's start-up and shut-down call and whose own units are still to
// come. Each one here is minimal for now; it moves to its real unit when that unit is written.
// The unit that brings the real one removes the stand-in from here.
#pragma once


#include <QString>

#include <cstdint>
#include <vector>

class TMainForm;
class TUVOPlotsmith;
class TDsnPnl_PlaceCards;
class TGMESelectObjects;
class TGMEUnits;
class QWidget;

// Fills the tile composer from TessellarMaps before it is shown. Minimal for now: nothing.
void PrepareTileBuilder(TUVOPlotsmith* composer);

// The unattended build of the tile-map edition's BUILD hand-off: reads HandOffBuildFile, opens
// its tiles, assembles and saves the map. Minimal for now: builds nothing.
void RunUnattendedTileBuild(TMainForm* form);

// ---- the map window's call points into units still to come --------------------------------------
// Game pieces and play (each answers as a map without pieces would).

// Tool mode 31 (placing cards). Minimal: "not available yet".
void GamePlayPress(TMainForm* form, int mode, int location, int x, int y);

// The play panels' own restores after a game undo of their step.
// The place-cards panel (kind 1000) and the select-objects window (1001) put themselves back from
// the step's lists; true when they did. Minimal: false (the common restore runs).
bool RestorePlaceCardsPanel(TDsnPnl_PlaceCards* panel, const std::vector<int>& listA, const std::vector<int>& listB);
bool RestoreSelectObjectsWindow(TGMESelectObjects* window, const std::vector<int>& listA, const std::vector<int>& listB);

// Map utility commands whose windows are still to come. Each minimal one shows "not available
// yet" and changes nothing.
//
// "Tessellar Plotsmith": MapModified := 1, the save question, then the tile composer prepared
// and shown (not modally) unless the question was cancelled, and a redraw.
void MN_TilewrightClick(TMainForm* form);
