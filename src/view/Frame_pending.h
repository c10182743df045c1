// Operations that the main window's start-up and shut-down call and whose own units are still to
// come. Each one here is minimal for now; it moves to its real unit when that unit is written.
// The unit that brings the real one removes the stand-in from here.
#pragma once


#include <QString>

#include <cstdint>
#include <vector>

class TMainForm;
class TUVOPlotsmith;

// Fills the tile composer from TessellarMaps before it is shown. Minimal for now: nothing.
void PrepareTileBuilder(TUVOPlotsmith* composer);

// The unattended build of the tile-map edition's BUILD hand-off: reads HandOffBuildFile, opens
// its tiles, assembles and saves the map. Minimal for now: builds nothing.
void RunUnattendedTileBuild(TMainForm* form);

// The create-map window (TMAPCreateNew), shown modally by Create New Map/Tile and freed: with OK
// it has built the new map or tile in memory and set MapFileName, and the answer is true.
// Minimal for now: shows "not available yet" in the status panel and answers false.
bool ShowCreateNewMapForm(TMainForm* form);

// ---- the map window's call points into units still to come --------------------------------------
// Game pieces and play (each answers as a map without pieces would).

// The objects under a map-window point (filter -1 all, 1 units, 2 cards). Minimal: none.
std::vector<std::int32_t> ObjectsAtPoint(int filter, int x, int y);
// 0 when the logged-on player may not see the object. Minimal: 1.
int GetObjectVisibilityToViewer(int object);
// The game undo (op 1 push, 2 undo). Minimal: nothing undone (false).
bool GameUndo(int op);
// The game information grid for a location. Minimal: nothing.
void ShowLocationUnits(TMainForm* form, int location);
// Tool mode 0: a press on game pieces. Minimal: nothing.
void GamePiecePress(TMainForm* form, int location, int x, int y);
// True while game pieces are dragged. Minimal: false.
bool GamePiecesDragActive();
// The drop of dragged pieces. Minimal: nothing.
void GamePiecesDrop(TMainForm* form, int location, int x, int y);
// Tool modes 30 to 38 (placing, moving, combat). Minimal: "not available yet".
void GamePlayPress(TMainForm* form, int mode, int location, int x, int y);
// The game pop-up's items for the objects at the point. Minimal: every prepared item disabled.
void PrepareGamePopup(TMainForm* form, int x, int y);
// Tool mode 41: the line-of-sight window for the two locations. Minimal: "not available yet".
void OpenLosWindowForPress(TMainForm* form, int spotter, int target);

// Sketch tools (modes 200 to 205).
// The press of the sketch tools. Minimal: "not available yet".
void SketchPress(TMainForm* form, int mode, int x, int y);
// Pointer handling of the sketch tools; true when it ends the move handler. Minimal: false.
bool SketchPointerMove(TMainForm* form, int x, int y);
// The release of the sketch tools 200 to 203. Minimal: nothing.
void SketchRelease(TMainForm* form, int x, int y);
// The sketch panel's set-up when it docks. Minimal: nothing.
void SetupSketchPanel();
// The sketch panel's pen and brush colour swatches (colour grab). Minimal: nothing.
void SetSketchPenColour(std::uint32_t colour);
void SetSketchBrushColour(std::uint32_t colour);

// Design panels of lines, text, elevation and removal.
// Minimal: nothing.
void SetupLinesPanel(int kind);
// The text panel's location (set by the press in tool mode 4) and its set-up. Minimal: nothing.
void SetTextPanelLocation(int location);
void SetupTextPanel();
// The elevation panel's paint (0) or fill (1) mode. Minimal: tool mode 10 or 11 and its status.
void SetElevationPanelMode(TMainForm* form, int mode);
// The lines panel's "Erase" box. Minimal: not ticked.
bool LinesPanelEraseChecked();
// The remove-items panel's scope: 1 "Active Layer Only", 2 the visible layers, 3 every layer.
// Minimal: 1.
int RemoveItemsScope();
// The captions of the remove-items panel's second and third choices. Minimal: nothing.
void SetRemoveItemsCaptions(const QString& second, const QString& third);
// The elevation panel's up-down control moved by delta (the keys "1" and "2"). Minimal: steps
// CurrentElevation within 0 .. 63000.
void StepElevationControl(int delta);

// Crop, location labels and layer windows.
// The crop name dialog; 1 on OK with the name. Minimal: "not available yet", cancelled (0).
int ShowCropNameDialog(TMainForm* form, QString& name);
void CropMapToSelection(const std::vector<std::int32_t>& corners, const QString& name);
// On hex rows a corner on an odd row moves one row up (or down from the first row).
int AlignCropCornerHex(int location);
// The label of a location. Minimal: its index.
QString GetHexLabel(int location);
