// The values of other units that the drawing pass (and the scaled zoom rebuild) reads, in one
// place: the area fill tool's group numbers (symbols/Placed_symbols) and the sketch selection
// (core/Sketch_records), read where they are kept.
#pragma once

#include <cstdint>
#include <vector>

namespace render_links {

// Per-location group numbers of the area fill tool (empty when not built).
const std::vector<std::int32_t>* HexGroupNumbersList();
// The sketch object selected for editing and its layer (-1 none).
int SelectedSketchObjectIndex();
int SelectedSketchLayerSlot();

}  // namespace render_links
