// Distances between map locations.
#pragma once

// The distance of two locations in cells on the grid of indices (row = index / MapCols, column =
// the rest): 0 for the same location, else the square root of dcol^2 + drow^2 taken in single
// precision and rounded up. A plain distance, not a count of hex steps. Without columns (no map)
// the answer is 0.
int GridDistance(int a, int b);
