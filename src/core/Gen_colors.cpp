/*
 * Packs red, green and blue one byte each into an integer, red lowest, and splits such an integer
 * back into its three parts.
 */
#include "core/Gen_colors.h"

std::uint32_t RGBToColor(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r + g * 256 + b * 65536);
}

void ColorToRGB(std::int64_t colour, int& r, int& g, int& b)
{
    const std::int64_t c = colour < 0 ? -colour : colour;
    r = static_cast<int>(c % 256);
    g = static_cast<int>((c / 256) % 256);
    b = static_cast<int>((c / 65536) % 256);
}
