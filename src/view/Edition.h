// The edition code of this build: 1 main product, 2 map-building edition, 3 tile-map edition,
// 4 professional edition. The edition's entry sets it before WinMain runs.
#pragma once

#include <cstdint>

extern std::int8_t Edition;
