/*
 * Works out grid geometry for maps whose layout comes from the first terrain symbol set: hex
 * columns, hex rows or squares. Locations are row-major indices (row * MapCols + column).
 * Neighbour moves come from a compile-time table of keypad-direction steps whose shape depends on
 * column or row parity, and the neighbour order from NeighbourDirections also gives the side
 * positions used for line bits and side owners. World coordinates use fixed cell sizes, so
 * centres, bearings and point-to-location conversion agree with one another.
 */
#include "core/Hex_layout.h"

#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "core/Symbol_set_records.h"
#include "state/View_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A location offset and whether the direction exists on the grid; a default Step means no move.
struct Step {
    int dc = 0;
    int dr = 0;
    bool exists = false;
};

// The step of keypad direction d (0..9) for a grid kind; `odd` is the column's parity on hex
// columns and the row's parity on hex rows.
constexpr Step StepOfKind(int kind, bool odd, int d)
{
    // Odd hex columns sit half a cell lower, so their diagonal steps reach one row further down:
    // from column 3 (odd) direction 3 is (+1,+1), from column 2 (even) it is (+1,0). Directions a
    // kind lacks, such as 4 and 6 on hex columns, give no step.
    switch (kind) {
    case GridHexColumns:
        switch (d) {
        case 1: return odd ? Step{-1, 1, true} : Step{-1, 0, true};
        case 2: return Step{0, 1, true};
        case 3: return odd ? Step{1, 1, true} : Step{1, 0, true};
        case 7: return odd ? Step{-1, 0, true} : Step{-1, -1, true};
        case 8: return Step{0, -1, true};
        case 9: return odd ? Step{1, 0, true} : Step{1, -1, true};
        default: return {};
        }
    // Odd hex rows sit half a cell to the right, so diagonals from an odd row land one column
    // further right than from an even row.
    case GridHexRows:
        switch (d) {
        case 1: return odd ? Step{0, 1, true} : Step{-1, 1, true};
        case 3: return odd ? Step{1, 1, true} : Step{0, 1, true};
        case 4: return Step{-1, 0, true};
        case 6: return Step{1, 0, true};
        case 7: return odd ? Step{0, -1, true} : Step{-1, -1, true};
        case 9: return odd ? Step{1, -1, true} : Step{0, -1, true};
        default: return {};
        }
    case GridSquares:
        switch (d) {
        case 1: return Step{-1, 1, true};
        case 2: return Step{0, 1, true};
        case 3: return Step{1, 1, true};
        case 4: return Step{-1, 0, true};
        case 6: return Step{1, 0, true};
        case 7: return Step{-1, -1, true};
        case 8: return Step{0, -1, true};
        case 9: return Step{1, -1, true};
        default: return {};
        }
    default: return {};
    }
}

// The same as a table, by grid kind (none and the three kinds), parity and direction: the
// neighbour steps are asked for at every step of the seam and routing passes.
constexpr int kStepKinds = GridSquares + 1, kStepDirections = 10;
struct StepTable {
    Step at[kStepKinds][2][kStepDirections];
};
// Filled at compile time from StepOfKind for every kind, both parities and directions 0 to 9.
constexpr StepTable MakeStepTable()
{
    StepTable t{};
    for (int kind = 0; kind < kStepKinds; ++kind)
        for (int odd = 0; odd < 2; ++odd)
            for (int d = 0; d < kStepDirections; ++d) t.at[kind][odd][d] = StepOfKind(kind, odd != 0, d);
    return t;
}
constexpr StepTable kSteps = MakeStepTable();

// Out-of-range kinds or directions answer a step that does not exist instead of reading outside
// the table.
Step StepOf(int kind, bool odd, int d)
{
    if (kind < 0 || kind >= kStepKinds || d < 0 || d >= kStepDirections) return {};
    return kSteps.at[kind][odd ? 1 : 0][d];
}

// A positive column count is checked first because callers divide by MapCols and take remainders
// by it.
bool OnMap(int location)
{
    return MapData.MapCols > 0 && IsValidHex(location);
}

// For one neighbour position: which mask byte each location's bit goes into (true means the A
// mask) and the bit itself.
struct BitsCell {
    bool aInA;
    std::uint8_t aBit;
    bool bInA;
    std::uint8_t bBit;
};

// Floor as the world routines take it: truncation, minus 1 for a negative value.
double WorldFloor(double v)
{
    const double t = std::trunc(v);
    return v < 0 ? t - 1 : t;
}

}  // namespace

// The order of each list fixes the neighbour index used by GetHexNeighbours, FindNeighbourIndex,
// GetSharedSideBits and GetHexSideOwners. The vectors are static, so the returned reference stays
// valid; any other kind answers an empty list.
const std::vector<int>& NeighbourDirections(int kind)
{
    static const std::vector<int> kind1{8, 9, 3, 2, 1, 7};   // N, NE, SE, S, SW, NW
    static const std::vector<int> kind2{9, 6, 3, 1, 4, 7};   // NE, E, SE, SW, W, NW
    static const std::vector<int> kind3{8, 9, 6, 3, 2, 1, 4, 7};   // N, NE, E, SE, S, SW, W, NW
    static const std::vector<int> none;
    switch (kind) {
    case GridHexColumns: return kind1;
    case GridHexRows: return kind2;
    case GridSquares: return kind3;
    default: return none;
    }
}

// NoGridKind until a terrain symbol set is loaded; only the first set decides the grid.
int MapGridKind()
{
    return TerrainSymbolSets.empty() ? NoGridKind : TerrainSymbolSets[0].GridKind;
}

bool MapHexShaped()
{
    return !TerrainSymbolSets.empty() && TerrainSymbolSets[0].HexShaped != 0;
}

// ---- neighbours and line bits ---------------------------------------------------------------------

namespace {

// HexInDirection(location, d) for each of the grid's directions in turn, the location's row,
// column and parity worked out once: visit(i, neighbour) for the i-th direction until it answers
// true. False when the location is off the map (every direction would give -1).
template <class Visit>
bool ForEachNeighbour(int location, Visit visit)
{
    const int kind = MapGridKind();
    const std::vector<int>& directions = NeighbourDirections(kind);
    if (!OnMap(location)) return false;
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    const int c = location % cols, r = location / cols;
    // Hex rows stagger by row and the others by column; squares get the same step for either
    // parity.
    const bool odd = kind == GridHexRows ? (r % 2 != 0) : (c % 2 != 0);
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const Step s = StepOf(kind, odd, directions[i]);
        const int nc = c + s.dc, nr = r + s.dr;
        // A neighbour off the grid is -1, never a location wrapped into the next row or column.
        const int n = !s.exists ? location : (nc < 0 || nc >= cols || nr < 0 || nr >= rows ? -1 : nr * cols + nc);
        if (visit(i, n)) break;
    }
    return true;
}

}  // namespace

void GetHexNeighbours(int location, std::vector<int>& neighbours)
{
    // Sized from the grid's direction list first, so an off-map location still gets one -1 per
    // direction, and a map with no grid kind gets an empty vector.
    neighbours.resize(NeighbourDirections(MapGridKind()).size());
    if (!ForEachNeighbour(location, [&](std::size_t i, int n) {
            neighbours[i] = n;
            return false;
        }))
        std::fill(neighbours.begin(), neighbours.end(), -1);
}

bool FindNeighbourIndex(int a, int b, int& position)
{
    position = -1;
    // A -1 target is refused so that an edge entry of -1 from the walk cannot be taken as a match.
    if (b < 0)
        return false;
    // The visitor returns true on a match, which stops the walk at the first matching position.
    ForEachNeighbour(a, [&](std::size_t i, int n) {
        if (n == b) position = static_cast<int>(i);
        return n == b;
    });
    return position >= 0;
}

void GetSharedSideBits(int gridKind, bool hexShaped, int position, std::uint8_t& aMaskA,
                       std::uint8_t& aMaskB, std::uint8_t& bMaskA, std::uint8_t& bMaskB)
{
    static const BitsCell hexColsSet[6] = {{true, 1, false, 128}, {true, 4, false, 32}, {true, 64, false, 2},
                                           {false, 128, true, 1}, {false, 32, true, 4}, {false, 2, true, 64}};
    static const BitsCell hexColsClear[6] = {{true, 1, false, 128}, {true, 8, false, 16}, {true, 32, false, 4},
                                             {false, 128, true, 1}, {false, 16, true, 8}, {false, 4, true, 32}};
    static const BitsCell hexRowsSet[6] = {{true, 4, false, 32}, {true, 16, false, 8}, {true, 64, false, 2},
                                           {false, 32, true, 4}, {false, 8, true, 16}, {false, 2, true, 64}};
    static const BitsCell hexRowsClear[6] = {{true, 2, false, 64}, {true, 16, false, 8}, {true, 128, false, 1},
                                             {false, 64, true, 2}, {false, 8, true, 16}, {false, 1, true, 128}};
    static const BitsCell squares[8] = {{true, 1, false, 128}, {true, 4, false, 32}, {true, 16, false, 8},
                                        {true, 64, false, 2},  {false, 128, true, 1}, {false, 32, true, 4},
                                        {false, 8, true, 16},  {false, 2, true, 64}};
    // The table is chosen by grid kind and by whether the symbols are hex-shaped, and its one
    // entry for position goes into the A or B mask of each side. An unknown kind or a position
    // outside the table leaves all four masks at 0.
    aMaskA = aMaskB = bMaskA = bMaskB = 0;
    const BitsCell* table = nullptr;
    int size = 6;
    if (gridKind == GridHexColumns)
        table = hexShaped ? hexColsSet : hexColsClear;
    else if (gridKind == GridHexRows)
        table = hexShaped ? hexRowsSet : hexRowsClear;
    else if (gridKind == GridSquares) {
        table = squares;
        size = 8;
    }
    if (!table || position < 0 || position >= size)
        return;
    const BitsCell& c = table[position];
    (c.aInA ? aMaskA : aMaskB) = c.aBit;
    (c.bInA ? bMaskA : bMaskB) = c.bBit;
}

// Returns -1 for a negative line type or when b is not a neighbour of a, and 0 when the position
// has no side bits. It returns 1 after both locations got their half of the line in the same layer
// slot.
int AddHexLineBetween(int a, int b, int lineType, int layer)
{
    if (lineType < 0)
        return -1;
    int position = -1;
    if (!FindNeighbourIndex(a, b, position))
        return -1;
    CurrentLayer = -1;
    // A layer of 0 or more is used as given; otherwise the hex-lines layer is fetched or made.
    const int slot = layer >= 0 ? layer : GetOrCreateLayer(LayerHexLines);
    std::uint8_t aA, aB, bA, bB;
    GetSharedSideBits(MapGridKind(), MapHexShaped(), position, aA, aB, bA, bB);
    if (aA == 0 && aB == 0 && bA == 0 && bB == 0)
        return 0;
    AddHexLine(a, lineType, aA, aB, slot, false);
    AddHexLine(b, lineType, bA, bB, slot, false);
    return 1;
}

// Each consecutive pair is joined and its result ignored, so pairs that are not neighbours add
// nothing. Every path location is appended to touched, which is not cleared first, and the answer
// is 1 in every case.
int AddHexLineAlongPath(const std::vector<int>& path, int lineType, int layer, std::vector<int>& touched)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            AddHexLineBetween(path[i - 1], path[i], lineType, layer);
        touched.push_back(path[i]);
    }
    return 1;
}

void GetHexSideOwners(int location, std::array<SideOwner_struct, 7>& owners)
{
    // Slot 0 stays default. Sides 1 to 6 (1 to 4 on squares) each name the location that holds the
    // side and its bit; some sides are held by this location and others by the neighbour across
    // them, which is -1 at the map edge.
    owners.fill(SideOwner_struct{});
    std::vector<int> n;
    GetHexNeighbours(location, n);
    const int own = location;
    switch (MapGridKind()) {
    case GridHexColumns:   // N, NE, SE, S, SW, NW
        owners[1] = {own, 4};
        owners[2] = {n[1], 1};
        owners[3] = {n[2], 2};
        owners[4] = {n[3], 4};
        owners[5] = {own, 1};
        owners[6] = {own, 2};
        break;
    case GridHexRows:   // NE, E, SE, SW, W, NW
        owners[1] = {n[0], 8};
        owners[2] = {n[1], 16};
        owners[3] = {n[2], 32};
        owners[4] = {own, 8};
        owners[5] = {own, 16};
        owners[6] = {own, 32};
        break;
    case GridSquares:   // N, NE, E, SE, S, SW, W, NW
        owners[1] = {own, 128};
        owners[2] = {n[2], 64};
        owners[3] = {n[4], 128};
        owners[4] = {own, 64};
        break;
    default: break;
    }
}

// ---- directions and paths ---------------------------------------------------------------------------

int HexInDirection(int location, int direction)
{
    // Directions outside 0 to 9 and off-map locations give -1. A direction with no step on this
    // grid, such as 0 or 5, gives the location itself.
    if (direction < 0 || direction > 9 || !OnMap(location))
        return -1;
    const int cols = MapData.MapCols;
    const int c = location % cols;
    const int r = location / cols;
    const int kind = MapGridKind();
    const bool odd = kind == GridHexRows ? (r % 2 != 0) : (c % 2 != 0);
    const Step s = StepOf(kind, odd, direction);
    if (!s.exists)
        return location;
    const int nc = c + s.dc;
    const int nr = r + s.dr;
    if (nc < 0 || nc >= cols || nr < 0 || nr >= MapData.MapRows)
        return -1;   // off the map: never into the next row
    return nr * cols + nc;
}

int DirectionBetweenHexes(int a, int b)
{
    if (!OnMap(a) || !OnMap(b))
        return -1;
    if (a == b)
        return 0;
    // Only tests whether the grid has the direction at all; that does not depend on parity, so the
    // even-parity step is enough. Returns 0 for the same location and -1 when b is not a direct
    // neighbour.
    for (int d = 1; d <= 9; ++d)
        if (d != 5 && StepOf(MapGridKind(), false, d).exists && HexInDirection(a, d) == b)
            return d;
    return -1;
}

// Walks from a toward b, each step following b's bearing; path holds a first and b last, and a ==
// b answers 1. A walk that has not reached b within 8 entries is abandoned: the path is emptied
// and 0 returned.
int BuildHexPath(int a, int b, std::vector<int>& path)
{
    path.clear();
    path.push_back(a);
    int current = a;
    while (current != b) {
        current = HexInDirection(current, DirectionTowardHex(current, b));
        path.push_back(current);
        if (path.size() > 8) {
            path.clear();
            return 0;
        }
    }
    return static_cast<int>(path.size());
}

// ---- centres, bearings, points ---------------------------------------------------------------------

void HexCentreWorld(int location, double& x, double& y)
{
    x = y = 0;
    if (MapData.MapCols <= 0)
        return;
    const int c = location % MapData.MapCols;
    const int r = location / MapData.MapCols;
    switch (MapGridKind()) {
    // Hex columns are 80 wide and 100 tall, and odd columns sit 50 lower: on a 10-column map,
    // location 13 is column 3, row 1, centred at (280, 200).
    case GridHexColumns:
        x = c * 80.0 + 40;
        y = r * 100.0 + 50 + (c % 2 != 0 ? 50 : 0);
        break;
    case GridHexRows:
        x = c * 100.0 + 50 + (r % 2 != 0 ? 50 : 0);
        y = r * 80.0 + 40;
        break;
    case GridSquares:
        x = c * 100.0 + 50;
        y = r * 100.0 + 50;
        break;
    default: break;
    }
}

// Truncates the world centre toward zero.
void GetHexCentrePoint(int location, int& x, int& y)
{
    double fx, fy;
    HexCentreWorld(location, fx, fy);
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
}

// The bearing between the two integer centres, truncated to whole degrees; 0 when a equals b.
int HexBearingDegrees(int a, int b)
{
    if (a == b)
        return 0;
    int x1, y1, x2, y2;
    GetHexCentrePoint(a, x1, y1);
    GetHexCentrePoint(b, x2, y2);
    return static_cast<int>(PointAngleDegrees(x1, y1, x2, y2));
}

// Maps a bearing to a grid direction by sectors: hex columns use six 60-degree sectors counted
// from east, so 90 (straight up) gives 8. A map with no grid kind gives 0, which HexInDirection
// answers with the same location.
int DirectionTowardHex(int a, int b)
{
    const int d = HexBearingDegrees(a, b);
    switch (MapGridKind()) {
    case GridHexColumns:
        if (d < 60) return 9;
        if (d < 120) return 8;
        if (d < 180) return 7;
        if (d < 240) return 1;
        if (d < 300) return 2;
        return 3;
    case GridHexRows:
        if (d < 30 || d >= 331) return 6;
        if (d < 90) return 9;
        if (d < 150) return 7;
        if (d < 210) return 4;
        if (d < 270) return 1;
        return 3;
    case GridSquares:
        if (d < 23 || d >= 339) return 6;
        if (d < 68) return 9;
        if (d < 113) return 8;
        if (d < 158) return 7;
        if (d < 203) return 4;
        if (d < 248) return 1;
        if (d < 293) return 2;
        return 3;
    default: return 0;
    }
}

// Degrees counter-clockwise from east with y growing downward, in the range [0, 360): (0,0) to
// (10,-10) is 45 and straight up is 90. The axis cases are answered exactly without atan2.
double PointAngleDegrees(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy < 0 ? 90 : 270;
    if (dy == 0)
        return dx < 0 ? 180 : 0;
    double deg = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    if (deg < 0)
        deg += 360;
    return deg;
}

// atan2 in radians, moved into the range [0, 2π).
double Atan2Positive(double y, double x)
{
    double a = std::atan2(y, x);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    const double dx = std::fabs(x2 - x1);
    const double dy = std::fabs(y2 - y1);
    if (dx == 0)
        return dy;
    if (dy == 0)
        return dx;
    return std::hypot(dx, dy);
}

// Keeps the angle's sine positive: below 180 the angle is used as it is and marked upward,
// otherwise 360 minus it is used. PointAlong subtracts or adds the y offset according to that
// flag.
AngleSteps StepsAtAngle(double angleDegrees)
{
    constexpr double toRad = std::numbers::pi / 180.0;
    const bool upward = angleDegrees < 180;
    const double a = upward ? angleDegrees * toRad : (360 - angleDegrees) * toRad;
    return AngleSteps{std::cos(a), std::sin(a), upward};
}

// Each offset is truncated toward zero before it is added: at 270 degrees with length 10 the point
// is (x, y + 10).
void PointAlong(const AngleSteps& steps, double x, double y, double length, double& outX, double& outY)
{
    outX = x + std::trunc(length * steps.cos);
    outY = steps.upward ? y - std::trunc(length * steps.sin) : y + std::trunc(length * steps.sin);
}

void PointAtAngle(double x, double y, double angleDegrees, double length, double& outX, double& outY)
{
    PointAlong(StepsAtAngle(angleDegrees), x, y, length, outX, outY);
}

// The inverse of HexCentreWorld with the same cell sizes: an odd column or row is shifted back by
// half a cell before the other coordinate is divided, so (280, 200) on a 10-column hex-column map
// gives location 13. Non-finite or very large points, points off the map and maps with no grid
// kind give MapHexCount, one past the last location.
int WorldPointToHex(double x, double y)
{
    const int count = MapData.MapHexCount;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
        return count;
    double col = 0, row = 0;
    switch (MapGridKind()) {
    case GridHexColumns:
        col = WorldFloor(x / 80);
        if (std::fmod(col, 2) != 0)
            y -= 50;
        row = WorldFloor(y / 100);
        break;
    case GridHexRows:
        row = WorldFloor(y / 80);
        if (std::fmod(row, 2) != 0)
            x -= 50;
        col = WorldFloor(x / 100);
        break;
    case GridSquares:
        col = WorldFloor(x / 100);
        row = WorldFloor(y / 100);
        break;
    default: return count;
    }
    if (col < 0 || col >= MapData.MapCols || row < 0 || row >= MapData.MapRows)
        return count;
    return static_cast<int>(row) * MapData.MapCols + static_cast<int>(col);
}

// Intersects the two segments' lines in slope-intercept form, taking a vertical segment by its x;
// two vertical segments or equal slopes give false. The crossing is rounded and must fall inside
// both segments' bounding boxes, and crossing is set whenever a point was computed, even when
// false is returned.
bool SegmentsIntersect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, QPoint& crossing)
{
    const bool v1 = x1 == x2;
    const bool v2 = x3 == x4;
    if (v1 && v2)
        return false;
    double x = 0, y = 0;
    const double m1 = v1 ? 0 : double(y2 - y1) / double(x2 - x1);
    const double b1 = y1 - m1 * x1;
    const double m2 = v2 ? 0 : double(y4 - y3) / double(x4 - x3);
    const double b2 = y3 - m2 * x3;
    if (v1) {
        x = x1;
        y = m2 * x + b2;
    } else if (v2) {
        x = x3;
        y = m1 * x + b1;
    } else {
        if (m1 == m2)
            return false;
        x = (b2 - b1) / (m1 - m2);
        y = m2 * x + b2;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
        return false;   // nearly parallel: the lines meet far outside any map
    // Half up for non-negative values, truncation toward zero for negative ones.
    auto round = [](double v) { return v >= 0 ? static_cast<int>(std::floor(v + 0.5)) : static_cast<int>(v); };
    const int ix = round(x);
    const int iy = round(y);
    crossing = QPoint(ix, iy);
    auto inside = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    return inside(ix, x1, x2) && inside(iy, y1, y2) && inside(ix, x3, x4) && inside(iy, y3, y4);
}

bool PointListContains(int x, int y, const std::vector<QPoint>& points)
{
    for (const QPoint& p : points)
        if (p.x() == x && p.y() == y)
            return true;
    return false;
}

// ---- column letters -------------------------------------------------------------------------------

void HexColumnToLetters(int column, QString& letters)
{
    letters.clear();
    if (column < 0)
        return;
    // Letters count in bijective base 26: column 0 is A, 25 is Z and 26 is AA. Column 27 gives n =
    // 28, which splits into B and then A, so AB.
    std::int64_t n = std::int64_t(column) + 1;
    while (n > 0) {
        const int digit = static_cast<int>((n - 1) % 26);
        letters.prepend(QChar(char16_t('A' + digit)));
        n = (n - 1) / 26;
    }
}

int LettersToHexColumn(const QString& letters)
{
    // At most the first 7 letters are read, so the sum fits in 64 bits. Each letter adds its code
    // minus 64 (A is 1) and the total is lowered by one: AB gives 1 * 26 + 2 - 1 = 27; an empty
    // string or a value outside int gives -1.
    const int n = static_cast<int>(std::min<qsizetype>(letters.size(), 7));
    if (n == 0)
        return -1;
    std::int64_t sum = 0;
    for (int k = 0; k < n; ++k)
        sum = sum * 26 + (letters[k].unicode() - 64);
    sum -= 1;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(sum);
}

// ---- overview bitmap ---------------------------------------------------------------------------------

QPoint HexToOverviewPixel(int location)
{
    if (MapData.MapCols <= 0 || location < 0)
        return QPoint(0, 0);
    // Each location is a 5-by-5 pixel cell in row-major order: location 13 on a 10-column map
    // starts at (15, 5).
    return QPoint(5 * (location % MapData.MapCols), 5 * (location / MapData.MapCols));
}

void FillOverviewHex(int location, TColor colour, TBitmap* bitmap)
{
    if (!bitmap)
        return;
    const QPoint p = HexToOverviewPixel(location);
    TCanvas* c = bitmap->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = colour;
    c->FillRect(Rect(p.x(), p.y(), p.x() + 5, p.y() + 5));
}

TColor GetOverviewHexPixel(int location, const TBitmap* bitmap)
{
    if (!bitmap)
        return 0xFFFFFFFF;
    const QPoint p = HexToOverviewPixel(location);
    // The cell's centre pixel, at offset (2, 2), stands for the whole cell.
    return bitmap->Canvas()->Pixel(p.x() + 2, p.y() + 2);
}

void SetOverviewHexPixel(int location, TColor colour, TBitmap* bitmap)
{
    if (!bitmap)
        return;
    const QPoint p = HexToOverviewPixel(location);
    // Flood-fills on the canvas from the cell's centre pixel, instead of painting the 5-by-5
    // square with a brush as FillOverviewHex does.
    bitmap->Canvas()->FloodFill(p.x() + 2, p.y() + 2, colour, fsSurface);
}

// ---- view origin and palette ---------------------------------------------------------------------------

void SplitViewOrigin()
{
    if (MapData.MapCols <= 0) {
        ScrollCol = ScrollRow = 0;
        return;
    }
    // ViewTopLeftHex is a location index, split like every location: the column is the remainder
    // and the row the quotient.
    ScrollCol = ViewTopLeftHex % MapData.MapCols;
    ScrollRow = ViewTopLeftHex / MapData.MapCols;
}

TColor PaletteColour(int n)
{
    if (!PaletteBitmap || n < 0)
        return clBlack;
    // The palette bitmap holds 16 colours per row, so n = 20 is the pixel at (4, 1). A pixel of
    // 0xFFFFFFFF and a missing bitmap both give clBlack.
    const TColor c = PaletteBitmap->Canvas()->Pixel(n % 16, n / 16);
    return c == 0xFFFFFFFF ? clBlack : c;
}
