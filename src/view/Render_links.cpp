#include "view/Render_links.h"

// Call points of the drawing pass into units that are not part of the view's drawing code.
// Each one is wired to its owner as that unit becomes part of the program.

namespace render_links {

const std::vector<std::int32_t>* HexGroupNumbersList()
{
    return nullptr;   // location group numbers: not built by this program yet
}

int SelectedSketchObjectIndex() { return -1; }

int SelectedSketchLayerSlot() { return -1; }

std::uint8_t LegacySetOptionValue() { return 0; }

// The unit-stack images are not built by this program yet: no objects on the map, no stacks to
// draw. The stack-image unit replaces these two bodies with calls to RebuildOnMapObjects and
// DrawHexUnitImages.
void RebuildOnMapObjectsNow() {}

void DrawHexUnitImagesAt(int, int, int) {}

// The same unit brings PreDrawAllUnits; the dragging of game pieces brings the drag image.
void PreDrawAllUnitsNow() {}

void DrawDragImageNow() {}

}  // namespace render_links
