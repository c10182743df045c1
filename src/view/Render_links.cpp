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

void RebuildOnMapObjectsNow()
{
    // The game side's RebuildOnMapObjects goes here.
}

void DrawHexUnitImagesAt(int, int, int)
{
    // The unit-stack drawing (DrawHexUnitImages) goes here.
}

}  // namespace render_links
