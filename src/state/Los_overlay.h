// The line-of-sight line drawn over the map, and two small geometric helpers of the
// line-of-sight code.
#pragma once

#include <cstdint>

// Set by the line-of-sight window, read by the renderer.
extern std::uint8_t LosLineShown;     // 1: draw the line
extern std::int32_t LosLineMode;      // 1: a line between two locations (other values draw nothing)
extern std::int32_t LosLineFromHex;   // spotter location, -1 none
extern std::int32_t LosLineToHex;     // target location, -1 none

void ResetLosOverlayGlobals();

// px = x + cos(angle) * distance; py = y - sin(angle) * distance when flipY is set (screen y
// pointing down), y + sin(angle) * distance otherwise. Angle in degrees, counter-clockwise from east.
void PolarPoint(float x, float y, float angleDegrees, float distance, bool flipY, float& px, float& py);

// angle + 180 below 180, else angle - 180.
std::int32_t OppositeAngleInt(std::int32_t angle);
