// Operations that the main window's start-up and shut-down call and whose own units are still to
// come. Each one here is minimal for now; it moves to its real unit when that unit is written.
// The unit that brings the real one removes the stand-in from here.
#pragma once


#include <QString>

class TMainForm;
class TUVOPlotsmith;

// Lists the brush pattern bitmaps of "brushes\". Minimal for now: leaves the list empty.
void LoadBrushPatterns(TMainForm* form);

// Hides the side panel of the design panels. Minimal for now: hides VPanel.
void HideSidePanel(TMainForm* form);

// Fills the tile composer from TessellarMaps before it is shown. Minimal for now: nothing.
void PrepareTileBuilder(TUVOPlotsmith* composer);

// The caption of the elevation display item. Minimal for now: "Elevation Layer is:Off".
void UpdateElevationMenuCaption(TMainForm* form);

// True when a switched-on layer of the kind exists. Minimal for now: looks at MapLayers only.
bool IsLayerTypeVisible(int kind);

// The unattended build of the tile-map edition's BUILD hand-off: reads HandOffBuildFile, opens
// its tiles, assembles and saves the map. Minimal for now: builds nothing.
void RunUnattendedTileBuild(TMainForm* form);

// The create-map window (TMAPCreateNew), shown modally by Create New Map/Tile and freed: with OK
// it has built the new map or tile in memory and set MapFileName, and the answer is true.
// Minimal for now: shows "not available yet" in the status panel and answers false.
bool ShowCreateNewMapForm(TMainForm* form);

// The About window, shown modally and freed. Minimal for now: an empty window "About ".
void ShowAboutWindow(TMainForm* form);
