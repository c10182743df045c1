// The values of other units that the drawing pass (and the scaled zoom rebuild) reads, in one
// place: plain stand-ins until their units are written.
#pragma once

#include <cstdint>
#include <vector>

namespace render_links {

// Per-location group numbers of the area fill tool (empty when not built).
const std::vector<std::int32_t>* HexGroupNumbersList();
// The sketch object selected for editing and its layer (-1 none).
int SelectedSketchObjectIndex();
int SelectedSketchLayerSlot();
// The game side rebuilds the list of objects on the map.
void RebuildOnMapObjectsNow();
// The cached stack images of a location into MapBuffer and ObjectHitBitmap.
void DrawHexUnitImagesAt(int h, int x, int y);
// The unit-stack images of every location rebuilt for the current zoom slot (called by the
// scaled zoom rebuild while the game's per-location object lists exist).
void PreDrawAllUnitsNow();
// The image of a game piece being dragged, drawn into MapWinBitmap after the buffer is copied.
void DrawDragImageNow();

}  // namespace render_links

// Re-render the cached stack images of one location, or of every location, after the objects on
// the map changed. Plain stand-ins until the stack images are built (they do nothing yet); the
// unit that builds the images brings the real ones and removes these.
void PreDrawHexUnits(int location);
void PreDrawAllUnits();
