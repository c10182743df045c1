// Window-free steps of the elevation panel: reading a whole number typed into a box, and scaling
// every elevation of an elevation layer by a percentage.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A whole number (digits, optionally after one leading minus sign followed by a digit) that fits
// 32 bits: true with its value; anything else false, the value untouched.
bool ParseWholeNumber(const QString& text, std::int32_t& value);

// Every elevation e of the layer (kind 4) becomes the smallest integer not below e * percent / 100,
// worked in single precision (50 turns 5 into 3 and -5 into -2), kept within 32 bits. False when
// the slot is not an elevation layer.
bool AdjustElevationsByPercent(int layer, int percent);

// The locations, ascending, whose elevation in the layer (kind 4) lies below lo or above hi; the
// two bounds are exchanged when lo > hi. Empty for a slot that is not an elevation layer.
std::vector<int> HexesOutsideElevationRange(int layer, int lo, int hi);
// The location's elevation in the layer becomes the value; marks the map modified. False when the
// slot is not an elevation layer or the location is not one of its locations.
bool SetHexElevationValue(int layer, int location, std::int32_t value);
