#include "view/Render_links.h"

// Call points of the drawing pass into units that are not part of the view's drawing code.
// Each one is wired to its owner as that unit becomes part of the program.

// The game side's rebuild of the objects on the map and the unit-stack drawing: called when
// their units are linked into the program (weak references: absent, they are skipped).
void RebuildOnMapObjects() __attribute__((weak));
void DrawHexUnitImages(int location, int x, int y) __attribute__((weak));

namespace render_links {

const std::vector<std::int32_t>* HexGroupNumbersList()
{
    return nullptr;   // location group numbers: not built by this program yet
}

int SelectedSketchObjectIndex() { return -1; }

int SelectedSketchLayerSlot() { return -1; }

std::uint8_t LegacySetOptionValue() { return 0; }

void RebuildOnMapObjectsNow()
{
    if (RebuildOnMapObjects) RebuildOnMapObjects();
}

void DrawHexUnitImagesAt(int h, int x, int y)
{
    if (DrawHexUnitImages) DrawHexUnitImages(h, x, y);
}

}  // namespace render_links
