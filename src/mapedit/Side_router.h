// Routing a chain of hex sides of one type between two locations, along the location edges
// nearest the straight line that joins them (a wall or river bank that stops at one location is
// continued to another). Everything works in world units (Hex_layout.h), one cell 100 across.
//
// A side is named by its owner location and its side bit: hex columns SW 1, NW 2, N 4; hex rows
// SW 8, W 16, NW 32; squares W 64, N 128. The router never steps off the map or across a row end:
// a neighbour off the map has no sides, and a side whose owner is off the map does not exist.
#pragma once

#include <QPoint>

#include <cstdint>
#include <utility>
#include <vector>

struct HexSideRef {
    int Owner = -1;
    int Bit = 0;
    bool operator==(const HexSideRef&) const = default;
};
using SideChain = std::vector<HexSideRef>;

// The side between h and its neighbour in keypad direction d; false when there is none.
bool GetOwnedSideBit(int h, int d, HexSideRef& side);
// The sides of h for the directions 1 to 9, in that order.
SideChain ListHexSides(int h);
// The two end points of a side; (-1, -1) both for a bit the grid kind does not own.
void GetSideEndPoints(const HexSideRef& side, QPoint& first, QPoint& second);
// The sides that meet each end of a side (those whose owner is on the map).
void SidesAtSideEnds(const HexSideRef& side, SideChain& atFirst, SideChain& atSecond);

// True when the owner holds, in the layer, an entry of the type whose bits hold the side's bit.
bool SideHeld(const HexSideRef& side, int sideType, int layer);

// How many random orders the router has drawn so far (one for each enclosed location it opens):
// a caller that repeats a routing tells from it whether the routing drew any.
std::uint64_t RandomOrdersDrawn();

// While one lives, routings are repeated on one map whose size, grid and line definitions stay
// (a seam pass): the chains worked out are kept, and a routing between the same ends, of the
// same type and layer, that finds the side lists it reads as they were lays its chain again
// without working it out. A chain that drew a random order is never kept.
class RepeatedRoutes {
public:
    RepeatedRoutes();
    ~RepeatedRoutes();
    RepeatedRoutes(const RepeatedRoutes&) = delete;
    RepeatedRoutes& operator=(const RepeatedRoutes&) = delete;
};

// The router's steps.
std::vector<QPoint> CollectHexSideEnds(int h, int sideType, int layer);
// The first nearest pair (i outer, j inner; only a strictly smaller distance replaces it).
void NearestVertexPair(const std::vector<QPoint>& p, const std::vector<QPoint>& q, QPoint& a, QPoint& b,
                       double& distance);
SideChain StepSidesAlongLine(QPoint a, double angle, int range, int step);
SideChain SidesCrossedInHex(int h, QPoint a, QPoint e);
// Takes one side out of a location whose sides are all in the chain, until a pass opens none.
void OpenEnclosedLocations(SideChain& chain);
void AddChainEndSides(int src, QPoint a, int sideType, int dst, QPoint b, int dstType, int layer, SideChain& chain);
// Drops the sides between the first and the last that do not meet the chain at both ends.
void PruneDanglingSides(SideChain& chain);

// Lays sides of the type from src toward dst (the destination must hold a side of the type's
// class) and appends the owner of every side between the chain's two end sides to `touched`,
// added or already there. `verbose` is never set by the program; nothing is shown either way.
void RouteHexSideLine(int src, int dst, int sideType, int layer, std::vector<int>& touched, bool verbose);
// The same, giving back the chain it laid (both end sides included; empty when nothing was routed).
SideChain RouteHexSideChain(int src, int dst, int sideType, int layer, std::vector<int>& touched);
