// The sketch objects of objects layers (layer type 9) as the sketch tools and the layer windows
// use them: what a layer or an object is, the rows of the object list, and the operations that
// change an object's box or its place among the layer's objects. No window is needed for any of
// them; FillSketchObjectList also refreshes the sketch panel's list when the panel exists.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The zoom level stored with the first object of an objects layer; -1 when the slot is not an
// objects layer (or holds no object).
int GetObjectLayerZoomLevel(int layer);
// The kind of a sketch object (-1 header, 0 line, 1 rectangle, 2 ellipse, 3 text); -1 when the
// index is negative, the slot is not a layer slot, the layer is not an objects layer or the
// index is not below its object count.
int GetSketchObjectKind(int layer, int object);

// The rows of the object list of a layer, newest object first, header objects left out:
// "Line ", "Rectangle ", "Ellipse " or the object's text, then " (" x1 "," y1 ")" and, for a
// line, " - (" x2 "," y2 ")". `objects` receives the object index of each row. An invalid slot
// or a layer of another type gives no rows.
QStringList SketchObjectListRows(int layer, std::vector<std::int32_t>& objects);
// Refills SketchObjectRows (and SketchObjectRowTexts) from the layer, and the sketch panel's
// object list with them; "Delete" is enabled only when there are rows.
void FillSketchObjectList(int layer);

// ---- boxes and order ---------------------------------------------------------------------------

// True when the slot is an objects layer and the index one of its objects.
bool SketchObjectExists(int layer, int object);

// Stores the object's box at the zoom level (map pixels): a text object's box becomes a square
// of its displayed font size, at least 10; when both pairs are reversed the corners are
// exchanged (a pair reversed alone stays so, as a line drawn that way); the box is shifted back
// inside the map at that level, keeping its size. Both entries of the four corner lists take
// the values. Nothing for an object that does not exist.
void SetSketchObjectRect(int layer, int object, int zoomLevel, int x1, int y1, int x2, int y2);
// Copies every field of one object onto another of the layer; the destination gets its own copy
// of the source's brush bitmap (or none when the source has none).
void CopySketchObject(int from, int to, int layer);
// Exchanges two objects of the layer (each keeps its own brush bitmap).
void SwapSketchObjects(int a, int b, int layer);
// Removes the object: later objects move one place down. The only object of a layer becomes a
// header object (kind -1) instead, so that the layer keeps its zoom level.
void DeleteSketchObject(int object, int layer);
// Moves the object of list row `row` (SketchObjectRows) one row up, nearer the top of the
// drawing, or one row down, by exchanging it with the object of the neighbouring row; rows are
// bounded by the list, not by the object count. SketchObjectRows is refilled. The row the object
// now has, or -1 when nothing moved.
int MoveSketchObjectUp(int row, int layer);
int MoveSketchObjectDown(int row, int layer);
