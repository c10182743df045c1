// The layout of the map grid: neighbours, shared line bits, side owners, keypad directions,
// short paths, location centres in a fixed world unit, angles and points, column letters and
// the 5 x 5 overview bitmap of the area fills.
//
// Grid kinds: 1 hex columns (odd columns half a row lower), 2 hex rows (odd rows half a column
// to the right), 3 squares with eight neighbours; read from the map's terrain set. Keypad
// directions: 8 north, 2 south, 4 west, 6 east, 7 north-west, 9 north-east, 1 south-west,
// 3 south-east. No routine wraps from one row's edge into the next row: a step off the map
// gives the routine's off-map value.
//
// World unit: centres are 80 apart between columns and 100 between rows on hex columns, 100 and
// 80 on hex rows, 100 both ways on squares.
#pragma once

#include "platform/Graphics.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The grid kind (1, 2 or 3) and hex-shaped flag of the map's terrain set; 0 without a terrain set.
int MapGridKind();
bool MapHexShaped();

// Neighbours in this order (-1 off the map): kind 1 N, NE, SE, S, SW, NW; kind 2 NE, E, SE, SW,
// W, NW; kind 3 N, NE, E, SE, S, SW, W, NW. A neighbour's place in the list is its position.
void GetHexNeighbours(int location, std::vector<int>& neighbours);
// The keypad directions of that list, in its order.
const std::vector<int>& NeighbourDirections(int kind);
bool FindNeighbourIndex(int a, int b, int& position);

// The line bits stored in a and in its neighbour b at the given position.
void GetSharedSideBits(int gridKind, bool hexShaped, int position, std::uint8_t& aMaskA,
                       std::uint8_t& aMaskB, std::uint8_t& bMaskA, std::uint8_t& bMaskB);
// -1 for a negative type or b not a neighbour of a; 0 when no bit applies; 1 when both entries
// were offered (AddHexLine without duplicates). Layer -1: the hex-lines layer GetOrCreateLayer
// gives (CurrentLayer is set to -1 first).
int AddHexLineBetween(int a, int b, int lineType, int layer);
int AddHexLineAlongPath(const std::vector<int>& path, int lineType, int layer, std::vector<int>& touched);

// Who stores each side of a location: records 1..6 on hex grids, 1..4 on squares; record 0 and
// unused records hold owner 63000; an off-map owner is -1.
struct SideOwner_struct {
    std::int32_t Owner = 63000;
    std::uint8_t Bit = 0;
};
void GetHexSideOwners(int location, std::array<SideOwner_struct, 7>& owners);

// The location one step away; the location itself for a direction the grid kind lacks (and 5);
// -1 for a direction outside 0..9, for a location off the map and for a step off the map.
int HexInDirection(int location, int direction);
// Keypad direction from a to adjacent b; 0 when equal; -1 when not adjacent (or off the map).
int DirectionBetweenHexes(int a, int b);
// The walk a .. b one step at a time toward b; its number of entries, 0 (and an empty list)
// when it would need more than 7 steps.
int BuildHexPath(int a, int b, std::vector<int>& path);

void HexCentreWorld(int location, double& x, double& y);
void GetHexCentrePoint(int location, int& x, int& y);
int HexBearingDegrees(int a, int b);
int DirectionTowardHex(int a, int b);

// Degrees 0 <= angle < 360, 0 east, 90 north (y grows downward).
double PointAngleDegrees(double x1, double y1, double x2, double y2);
double Atan2Positive(double y, double x);
double PointDistance(double x1, double y1, double x2, double y2);
void PointAtAngle(double x, double y, double angleDegrees, double length, double& outX, double& outY);
// PointAtAngle for many lengths along one angle, its cosine and sine worked out once: the points
// are those PointAtAngle gives.
struct AngleSteps {
    double cos = 1, sin = 0;
    bool upward = true;   // the angle below 180: y decreases along it
};
AngleSteps StepsAtAngle(double angleDegrees);
void PointAlong(const AngleSteps& steps, double x, double y, double length, double& outX, double& outY);
// MapHexCount when the point is off the map.
int WorldPointToHex(double x, double y);
bool SegmentsIntersect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, QPoint& crossing);
bool PointListContains(int x, int y, const std::vector<QPoint>& points);

// A..Z, AA..AZ, BA.. (0 is A); empty for a negative column.
void HexColumnToLetters(int column, QString& letters);
// The inverse (up to seven letters); -1 for an empty text or one beyond the integer range.
int LettersToHexColumn(const QString& letters);

// The overview bitmap: location (c, r) is the 5 x 5 block at (5c, 5r), sampled at (5c+2, 5r+2).
QPoint HexToOverviewPixel(int location);
void FillOverviewHex(int location, TColor colour, TBitmap* bitmap);
TColor GetOverviewHexPixel(int location, const TBitmap* bitmap);
// Surface flood fill from the block's sample pixel over the area of `colour`, with the canvas's brush.
void SetOverviewHexPixel(int location, TColor colour, TBitmap* bitmap);

// ScrollCol and ScrollRow from ViewTopLeftHex.
void SplitViewOrigin();
// Colour of pixel (n mod 16, n div 16) of PaletteBitmap; black without a palette.
TColor PaletteColour(int n);
