// The values of other units that the drawing pass reads, in one place (renderer only).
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

}  // namespace render_links

// Re-render the cached stack images of one location, or of every location, after the objects on
// the map changed. Plain stand-ins until the stack images are built (they do nothing yet); the
// unit that builds the images brings the real ones and removes these.
void PreDrawHexUnits(int location);
void PreDrawAllUnits();
