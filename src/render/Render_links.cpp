#include "render/Render_links.h"

#include "core/Sketch_records.h"
#include "symbols/Placed_symbols.h"

// Call points of the drawing pass into units that are not part of the view's drawing code.
// Each one is wired to its owner as that unit becomes part of the program.

namespace render_links {

const std::vector<std::int32_t>* HexGroupNumbersList() { return &HexGroupNumbers; }

int SelectedSketchObjectIndex() { return MapVec.SelectedSketchObject; }

int SelectedSketchLayerSlot() { return MapVec.SelectedSketchLayer; }


}  // namespace render_links
