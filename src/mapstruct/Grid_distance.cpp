/*
 * Computes the straight-line distance between two location indices on the column grid.
 */
#include "mapstruct/Grid_distance.h"

#include "core/Layer_store.h"

#include <cmath>

int GridDistance(int a, int b)
{
    if (a == b) return 0;
    const int cols = MapData.MapCols;
    if (cols <= 0) return 0;
    const long long dc = static_cast<long long>(a % cols) - (b % cols);
    const long long dr = static_cast<long long>(a / cols) - (b / cols);
    // With MapCols 10, indices 0 and 23 give dc -3 and dr -2; the root of 13 is about 3.61, so the
    // result is 4.
    const float root = std::sqrt(static_cast<float>(dc * dc + dr * dr));
    return static_cast<int>(std::ceil(root));
}
