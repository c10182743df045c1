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
