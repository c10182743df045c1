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

// Fills the tile composer from TessellarMaps before it is shown. Minimal for now: nothing.
void PrepareTileBuilder(TUVOPlotsmith* composer);

// The unattended build of the tile-map edition's BUILD hand-off: reads HandOffBuildFile, opens
// its tiles, assembles and saves the map. Minimal for now: builds nothing.
void RunUnattendedTileBuild(TMainForm* form);

// ---- the map window's call points into units still to come --------------------------------------
// Game pieces and play (each answers as a map without pieces would).

// Tool modes 31 and 35 to 38 (placing cards, combat). Minimal: "not available yet".
void GamePlayPress(TMainForm* form, int mode, int location, int x, int y);
// The log-on window: sets CurrentPlayer (-1 the visitor). Minimal, showing no window: with no
// password in the game the first game master logs on (player 0 when there is none), otherwise
// the visitor.
void ShowPlayerLogOnWindow(TMainForm* form);
// Tool mode 41: the line-of-sight window for the two locations. Minimal: "not available yet".
void OpenLosWindowForPress(TMainForm* form, int spotter, int target);

// The play panels' own restores after a game undo of their step.
// The place-cards panel (kind 1000) and the select-objects window (1001) put themselves back from
// the step's lists; true when they did. Minimal: false (the common restore runs).
bool RestorePlaceCardsPanel(TDsnPnl_PlaceCards* panel, const std::vector<int>& listA, const std::vector<int>& listB);
bool RestoreSelectObjectsWindow(TGMESelectObjects* window, const std::vector<int>& listA, const std::vector<int>& listB);

// The lines panel's "Overlay Symbols".
// The symbol generation window for lines (1) or sides (2), shown modally and freed.
// Minimal: "not available yet".
void ShowLineSideSymsForm(TMainForm* form, int mode);

// Map utility commands whose windows are still to come. Each minimal one shows "not available
// yet" and changes nothing.
// The crop tool after a map (not a tile) passed the crop command's check: tool mode 300, no
// corners yet, CropMapName "New Map", the status "Select upper left corner of map to crop".
void BeginCropTool(TMainForm* form);
// The map size window, shown modally and freed (maps only; the command has refused tiles).
void ShowMapResizeWindow(TMainForm* form);
// The symbol generator for hex lines (after ExitDesignMode) and for hex sides.
void MM_GenLineSymsClick(TMainForm* form);
void MM_GenSideSymsClick(TMainForm* form);
// The line/side symbol link window and the symbol/elevation link window.
void MM_OverlaySymsClick(TMainForm* form);
void MM_AutoSetElevationShadingClick(TMainForm* form);
// The elevation check window, shown not modally.
void MM_VerifyElevationRangesClick(TMainForm* form);
// The rotation-symbol window.
void MM_ViewEditUvoRotationSymsClick(TMainForm* form);
// "Tessellar Plotsmith": MapModified := 1, the save question, then the tile composer prepared
// and shown (not modally) unless the question was cancelled, and a redraw.
void MN_TilewrightClick(TMainForm* form);

// Crop, location labels and layer windows.
// The crop name dialog; 1 on OK with the name. Minimal: "not available yet", cancelled (0).
int ShowCropNameDialog(TMainForm* form, QString& name);
void CropMapToSelection(const std::vector<std::int32_t>& corners, const QString& name);
// On hex rows a corner on an odd row moves one row up (or down from the first row).
int AlignCropCornerHex(int location);
