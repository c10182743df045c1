// Feedback drawn straight onto the map window's picture between redraws: the box listing the game
// objects under the pointer, the outline of a sketch object being drawn or dragged, the hit test
// of the selected sketch object's handles, and the Debug button's view of the object-hit bitmap.
#pragma once

class TMainForm;

// kind 1 (the pointer move): the objects under (x, y) as a list box beside the pointer.
void DrawHoverBox(TMainForm* form, int x, int y, int location, int kind);
// Erases the last outline (RubberBandRect) and draws the new one with an exclusive-or pen, by
// the tool mode: 200 a rectangle and the line, 201 and 203 a rectangle, 202 an ellipse.
void DrawSketchRubberBand(TMainForm* form, int x1, int y1, int x2, int y2, int style, int colour);
// The handle of the selected sketch object under a window point: 1..8 corners and edges (a line
// has 5 its start, 8 its end), 10 the centre or a text object, 0 none.
int HitSketchHandle(int x, int y);
// The Debug button: the shown part of ObjectHitBitmap onto the map window.
void btnDebugClick(TMainForm* form);
