#include "mapedit/Elevation_ops.h"

#include "core/Layer_store.h"
#include "platform/Array_routines.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool ParseWholeNumber(const QString& text, std::int32_t& value)
{
    if (!IsIntegerString(text)) return false;
    const bool negative = text.startsWith(QLatin1Char('-'));
    bool ok = false;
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
