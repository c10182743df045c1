#include "view/Render_links.h"

#include "mapedit/Sketch_records.h"
#include "symbols/Placed_symbols.h"

// Call points of the drawing pass into units that are not part of the view's drawing code.
// Each one is wired to its owner as that unit becomes part of the program.

namespace render_links {

const std::vector<std::int32_t>* HexGroupNumbersList() { return &HexGroupNumbers; }

int SelectedSketchObjectIndex() { return MapVec.SelectedSketchObject; }

int SelectedSketchLayerSlot() { return MapVec.SelectedSketchLayer; }

// The unit-stack images are not built by this program yet: no objects on the map, no stacks to
// draw. The stack-image unit replaces these two bodies with calls to RebuildOnMapObjects and
// DrawHexUnitImages.
void RebuildOnMapObjectsNow() {}

void DrawHexUnitImagesAt(int, int, int) {}

// The same unit brings PreDrawAllUnits; the dragging of game pieces brings the drag image.
void PreDrawAllUnitsNow() {}

void DrawDragImageNow() {}

}  // namespace render_links

// The unit-stack images are not built yet: nothing to re-render.
void PreDrawHexUnits(int) {}

void PreDrawAllUnits() {}
