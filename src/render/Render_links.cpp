/*
 * Hands the drawing pass the area fill tool's group numbers by address, and the sketch selection's
 * object and layer read from MapVec.
 */
#include "render/Render_links.h"

#include "core/Sketch_records.h"
#include "symbols/Placed_symbols.h"

namespace render_links {

const std::vector<std::int32_t>* HexGroupNumbersList() { return &HexGroupNumbers; }

int SelectedSketchObjectIndex() { return MapVec.SelectedSketchObject; }

int SelectedSketchLayerSlot() { return MapVec.SelectedSketchLayer; }

}  // namespace render_links
