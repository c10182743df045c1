// The sketch tools on the map window (tool modes 200 to 205): a press grabs a handle of the
// selected object or starts a new one, the outline follows the pointer while the left button is
// held, and the release stores the new or reshaped object with one undo step "Map Operation".
// A press with the pick tool (205) selects the object under the pointer; mode 204 takes colours.
#pragma once

#include <Qt>

class TMainForm;

// A left press in modes 200 to 203 (handle or start point) and 205 (pick) at window pixels.
void SketchPress(TMainForm* form, int mode, int x, int y);
// The pointer moving in modes 200 to 204: cursor by handle, outline while the button is held.
// True when the move handler ends here (an object was just picked).
bool SketchPointerMove(TMainForm* form, int x, int y);
// The release in modes 200 to 203. It stores or reshapes only after a left press in the same
// tool; any other release stores nothing.
void SketchRelease(TMainForm* form, Qt::MouseButton button, int x, int y);
// Mode 204: the colour of the map window's pixel into the pen (left) or brush swatch.
void SketchPickColour(TMainForm* form, Qt::MouseButton button, int x, int y);
