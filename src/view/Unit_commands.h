// The main window's commands for units: "Place Units" (tool mode 30), "Units" (the units editor
// as one undo step), and the game pop-up's "Structured Unit Movement" (tool mode 32) and
// "Edit Units" (the editor for the location pressed).
#pragma once

class TMainForm;

// With a unit set loaded: hand cursor, the place-units status text, no highlight, tool mode 30.
void MM_PlaceUnitsClick(TMainForm* form);
// With a unit set loaded: an undo step "Edit Units", the editor shown modally without preselection
// or filter; the step is dropped again when nothing changed.
void MM_CreateUnitsClick(TMainForm* form);
// On a location of the map: it alone highlighted, the select-units window filled for it and shown,
// and tool mode 32 from there.
void gmePopMoveUnitsClick(TMainForm* form);
// With a unit set loaded: the editor filtered to the location pressed, shown modally; a redraw.
void gmePopEditUnitsClick(TMainForm* form);
