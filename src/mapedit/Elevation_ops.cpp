/*
 * Edits and checks the per-hex values of an elevation layer: parsing typed whole numbers, scaling
 * every value by a percentage, finding hexes outside a range and setting one hex. Each layer
 * function refuses a slot that is invalid or whose layer is not an elevation layer.
 */
#include "mapedit/Elevation_ops.h"

#include "core/Layer_store.h"
#include "platform/Array_routines.h"
#include "state/View_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

bool ParseWholeNumber(const QString& text, std::int32_t& value)
{
    if (!IsIntegerString(text)) return false;
    const bool negative = text.startsWith(QLatin1Char('-'));
    bool ok = false;
    // The digits are parsed without the sign and negated afterwards, then range-checked:
    // "-2147483648" fits, "2147483648" fails instead of wrapping.
    const qlonglong digits = text.mid(negative ? 1 : 0).toLongLong(&ok);
    if (!ok) return false;
    const qlonglong n = negative ? -digits : digits;
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return false;
    value = static_cast<std::int32_t>(n);
    return true;
}

bool AdjustElevationsByPercent(int layer, int percent)
{
    if (!IsValidLayerSlot(layer) || MapLayers[static_cast<std::size_t>(layer)].LayerType != LayerElevation) return false;
    // For example, at 150% the factor is 1.5: 7 becomes 10.5 and then 11, -7 becomes -10.5 and
    // then -10, since ceil rounds towards positive; results are clamped to the int32 range.
    const float factor = static_cast<float>(percent * 0.01);
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t& e : MapLayers[static_cast<std::size_t>(layer)].HexElevations) {
        const float scaled = static_cast<float>(e) * factor;
        const double up = std::ceil(static_cast<double>(scaled));
        e = static_cast<std::int32_t>(std::clamp(up, low, high));
    }
    return true;
}

std::vector<int> HexesOutsideElevationRange(int layer, int lo, int hi)
{
    std::vector<int> found;
    if (!IsValidLayerSlot(layer) || MapLayers[static_cast<std::size_t>(layer)].LayerType != LayerElevation) return found;
    // The bounds may be given in either order.
    if (lo > hi) std::swap(lo, hi);
    const std::vector<std::int32_t>& elevations = MapLayers[static_cast<std::size_t>(layer)].HexElevations.Items();
    // Only hexes that both the map and the layer hold are checked.
    const int n = std::min(MapData.MapHexCount, static_cast<int>(elevations.size()));
    for (int h = 0; h < n; ++h)
        if (elevations[static_cast<std::size_t>(h)] < lo || elevations[static_cast<std::size_t>(h)] > hi) found.push_back(h);
    return found;
}

bool SetHexElevationValue(int layer, int location, std::int32_t value)
{
    if (!IsValidLayerSlot(layer) || MapLayers[static_cast<std::size_t>(layer)].LayerType != LayerElevation) return false;
    std::vector<std::int32_t>& elevations = MapLayers[static_cast<std::size_t>(layer)].HexElevations.Edit();
    if (location < 0 || location >= MapData.MapHexCount || static_cast<std::size_t>(location) >= elevations.size())
        return false;
    elevations[static_cast<std::size_t>(location)] = value;
    // The map is marked modified on every successful set, even when the value stays the same.
    MapModified = 1;
    return true;
}
