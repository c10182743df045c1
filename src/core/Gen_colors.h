// Packing and unpacking of colour values r + g * 256 + b * 65536 (the TColor layout of
// platform/Graphics.h).
#pragma once

#include <cstdint>

// r + g * 256 + b * 65536.
std::uint32_t RGBToColor(int r, int g, int b);
// Splits the absolute value of the colour: r = |c| mod 256, g = (|c| / 256) mod 256,
// b = (|c| / 65536) mod 256.
void ColorToRGB(std::int64_t colour, int& r, int& g, int& b);
