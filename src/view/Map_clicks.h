// The tool mode and what a press on the map window does in it.
//
// The map window's mouse events go to TMainForm::MapWinMouseDown, MapWinMouseMove and
// MapWinMouseUp (window pixels). A left press is dispatched on DesignMode in two passes: the
// modes up to 41 first, then the modes 101 to 1001 by the value DesignMode has afterwards (only
// zoom by click, mode 9, changes it to such a value, so a zoom click in a remove tool also
// removes). A right press opens the map pop-up in Map Creation and the game pop-up in a game
// mode. Every pointer move updates the read-outs of the information panel.
#pragma once

#include "state/Main_window.h"

class QWidget;
class TMainForm;

// The redraw after a change at one or two locations (the whole map is redrawn).
void RedrawAfterHexChange(TMainForm* form, int location, int second);
// A press of tool mode 32 on the location: the current location shows the select-units window
// again; an allowed step moves the selected units there and closes it. The map is redrawn.
void StructuredMovePress(TMainForm* form, int location);
// Puts a design panel into the side column's DockPanel (filling it) when it is not there yet.
void DockIntoSidePanel(TMainForm* form, QWidget* panel);
