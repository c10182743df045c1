/*
 * Storage and reset for the line-of-sight overlay (-1 meaning no location), plus polar-point and
 * opposite-angle arithmetic.
 */
#include "state/Los_overlay.h"

#include <cmath>
#include <numbers>

std::uint8_t LosLineShown = 0;
std::int32_t LosLineMode = 0;
std::int32_t LosLineFromHex = -1;
std::int32_t LosLineToHex = -1;

void ResetLosOverlayGlobals()
{
    LosLineShown = 0;
    LosLineMode = 0;
    LosLineFromHex = -1;
    LosLineToHex = -1;
}

void PolarPoint(float x, float y, float angleDegrees, float distance, bool flipY, float& px, float& py)
{
    // Degrees become radians here; for example, from (10, 10) at 90 degrees and distance 5, with
    // flipY set, the point is about (10, 5).
    const double rad = static_cast<double>(angleDegrees) * std::numbers::pi / 180.0;
    px = static_cast<float>(x + std::cos(rad) * distance);
    const double dy = std::sin(rad) * distance;
    py = static_cast<float>(flipY ? y - dy : y + dy);
}

std::int32_t OppositeAngleInt(std::int32_t angle)
{
    // For example, 90 gives 270 and 270 gives 90.
    return angle < 180 ? angle + 180 : angle - 180;
}
