// The design tool commands: each picks (or makes) the layer to edit, makes it the current layer,
// sets the tool mode and docks the design panel of that mode beside the map. With them: the
// current-layer operations and the hot-layer label of the panels, the side column that holds the
// docked panels, the layers window, the line/side prompt, the elevation display toggle and its
// keys, the removal of items at a location and the brush patterns of the sketch tool.
#pragma once

#include "state/Main_window.h"

#include <QString>

class QKeyEvent;
class TMainForm;

// ---- current layer ----
// " Layer: " + the current layer's name (" Layer: -" without one) into the first showing panel
// of Place Symbols, Lines, Sketch, Text, Elevation, Remove Items.
void UpdateHotLayerLabel(TMainForm* form);

// ---- panels and the side column ----
// Hides the elevation, lines, text and place-symbols panels.
void HideDesignPanels(TMainForm* form);
void ShowSidePanel(TMainForm* form);
// Hides the side column: the map panel takes its width back.
void HideSidePanel(TMainForm* form);
QString LineSidePromptText();
// The layer editing window; its chosen layer becomes current.
void EditLayersDialog(TMainForm* form);
// kind 1 symbols, 2 hex lines, 3 hex sides, 4 text at the location, in the scope of the
// remove-items panel; with undo a "Location Clear" step first.
void ClearHexItems(TMainForm* form, int kind, int location, bool undo);
// The brush patterns of the program folder's "brushes" folder; their number.
int LoadBrushPatterns(TMainForm* form);

// ---- command handlers ----
void MM_PlaceSymsClick(TMainForm* form);
void MM_PlaceTextClick(TMainForm* form);
void MM_PlaceHexLinesClick(TMainForm* form);
void MM_PlaceHexSidesClick(TMainForm* form);
void MM_SetHexElvClick(TMainForm* form);
void MM_RndMapSymsClick(TMainForm* form);
void MM_XBoardSymsClick(TMainForm* form);
void MM_XLinesClick(TMainForm* form);
void MM_XSidesClick(TMainForm* form);
void MM_XTextClick(TMainForm* form);
void MM_MapElvDispClick(TMainForm* form);
void MM_ViewEditLayersClick(TMainForm* form);
void Quick_XModeClick(TMainForm* form);

// ---- the sketch tool ----
// Starts editing an objects layer: no selected object, the other panels hidden, the layer
// current, the view at the layer's own zoom level (100 %) with the zoom locked, the sketch panel
// docked in the line tool (200) with the layer's objects listed, the layers window, and the
// status text "Select Vector".
void EnterSketchMode(TMainForm* form, int layer);
// "Sketch Mode" and "Set/Edit Sketch Layer": the current or top-most objects layer (a new one
// when the map has none).
void Quick_SketchClick(TMainForm* form);
// "Create New Sketch Layer For Current Zoom": a new objects layer at the base zoom level, on top.
void MM_NewSketchLayerClick(TMainForm* form);
// The key-down handler of the main window (keys are previewed): in tool mode 10 the key "1"
// lowers and "2" raises the elevation, while no edit box has the focus; Escape leaves the
// line-of-sight tool and the crop tool, and ends the line being drawn in the lines tool. True
// when it acted.
bool FormKeyDown(TMainForm* form, int key);
