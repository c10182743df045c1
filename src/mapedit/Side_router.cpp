#include "mapedit/Side_router.h"

#include "core/File_stuff.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "core/Symbol_set_records.h"
#include "symbols/Map_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <tuple>

namespace {

std::uint64_t g_ordersDrawn = 0;

bool OnMap(int h) { return h >= 0 && h < MapData.MapHexCount; }

bool InChain(const SideChain& chain, const HexSideRef& s) { return std::find(chain.begin(), chain.end(), s) != chain.end(); }

// The few sides of one location or one side end, held without allocating.
struct FewSides {
    std::array<HexSideRef, 9> at{};
    std::size_t n = 0;
    void push_back(const HexSideRef& s) { at[n++] = s; }
    void clear() { n = 0; }
    bool empty() const { return n == 0; }
    const HexSideRef* begin() const { return at.data(); }
    const HexSideRef* end() const { return at.data() + n; }
};

template <typename List>
bool AnyInChain(const List& sides, const SideChain& chain)
{
    return std::any_of(sides.begin(), sides.end(), [&](const HexSideRef& s) { return InChain(chain, s); });
}

// Per grid kind, in the order of their directions: the sides a location owns, and those its
// neighbour in that direction owns.
struct OwnedSide { int d; int bit; bool own; };
constexpr OwnedSide kOwnedHexColumns[] = {{1, 1, true}, {2, 4, false}, {3, 2, false}, {7, 2, true}, {8, 4, true}, {9, 1, false}};
constexpr OwnedSide kOwnedHexRows[] = {{1, 8, true}, {3, 32, false}, {4, 16, true}, {6, 16, false}, {7, 32, true}, {9, 8, false}};
constexpr OwnedSide kOwnedSquares[] = {{2, 128, false}, {4, 64, true}, {6, 64, false}, {8, 128, true}};

std::span<const OwnedSide> OwnedSides(int kind)
{
    switch (kind) {
    case GridHexColumns: return kOwnedHexColumns;
    case GridHexRows: return kOwnedHexRows;
    case GridSquares: return kOwnedSquares;
    default: return {};
    }
}

// The side of the row at h (on the map). Every direction of the tables is a step of its grid
// kind: only the neighbour's sides need the neighbour.
bool SideInDirection(int h, const OwnedSide& row, HexSideRef& side)
{
    if (row.own) {
        side = {h, row.bit};
        return true;
    }
    const int n = HexInDirection(h, row.d);
    if (n == h || !OnMap(n)) return false;
    side = {n, row.bit};
    return true;
}

// The sides of h for the directions 1 to 9, in that order.
FewSides SidesOf(int h)
{
    FewSides sides;
    if (!OnMap(h)) return sides;
    for (const OwnedSide& row : OwnedSides(MapGridKind())) {
        HexSideRef s;
        if (SideInDirection(h, row, s)) sides.push_back(s);
    }
    return sides;
}

// A location all of whose sides are in the chain.
bool Enclosed(int h, const SideChain& chain)
{
    if (!OnMap(h)) return false;
    const FewSides sides = SidesOf(h);
    return !sides.empty() && std::all_of(sides.begin(), sides.end(), [&](const HexSideRef& s) { return InChain(chain, s); });
}

// Opens one side of the enclosed location; false when every side of it is blocked.
bool OpenLocation(int h, SideChain& chain)
{
    static constexpr int kDirections[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    std::vector<HexSideRef> blocked;
    for (int d : kDirections) {
        const int n = HexInDirection(h, d);
        if (n == h || n < 0) continue;
        HexSideRef s;
        if (Enclosed(n, chain) && GetOwnedSideBit(h, d, s)) blocked.push_back(s);
    }
    std::vector<std::int32_t> order;
    RandomPermutation(8, order);
    ++g_ordersDrawn;
    for (std::int32_t i : order) {
        HexSideRef s;
        if (i < 0 || i >= 8 || !GetOwnedSideBit(h, kDirections[i], s)) continue;
        if (std::find(blocked.begin(), blocked.end(), s) != blocked.end()) continue;
        const auto at = std::find(chain.begin(), chain.end(), s);
        if (at == chain.end()) continue;
        chain.erase(at);
        return true;
    }
    return false;
}

// The first side of h with an end at the point whose owner holds the type.
bool FindSideAtVertex(int h, int sideType, int layer, QPoint p, HexSideRef& found)
{
    for (const HexSideRef& s : SidesOf(h)) {
        QPoint e1, e2;
        GetSideEndPoints(s, e1, e2);
        if ((e1 == p || e2 == p) && SideHeld(s, sideType, layer)) {
            found = s;
            return true;
        }
    }
    return false;
}

// The chains worked out while routings are repeated, by their ends, type and layer, with what
// each was worked out from.
struct KeptRoute {
    // The side lists it read, one after the other: the list of around[i].first is the entries
    // from around[i - 1].second (0 for the first) up to around[i].second.
    std::vector<std::pair<int, std::uint32_t>> around;
    std::vector<hxside_struct> entries;
    SideChain chain;
};
// The most lists a routing reads: each end and the owners of its sides.
constexpr std::size_t kMostListsAround = 2 * (1 + 9);
using RouteKey = std::tuple<int, int, int, int>;  // src, dst, side type, layer
int g_repeating = 0;
std::map<RouteKey, KeptRoute> g_kept;
// A routing's working lists, kept from one routing to the next so that a seam pass of thousands
// of routings makes them once (no routing calls another, and none of their users calls itself).
struct RoutingLists {
    std::vector<int> visited;      // StepSidesAlongLine: the locations met
    std::vector<int> candidates;   // OpenEnclosedLocations
    std::vector<QPoint> startPoints, endPoints;   // WorkOutChain: the ends' side ends
    std::vector<int> classTypes;                   // WorkOutChain: the side type's class
};
RoutingLists g_routing;

// The side lists a routing between src and dst reads: those of both ends and of the owners of
// their sides.
void ListsAround(int src, int dst, int layer, KeptRoute& route)
{
    std::vector<std::pair<int, std::uint32_t>>& out = route.around;
    out.clear();
    route.entries.clear();
    out.reserve(kMostListsAround);
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
    auto add = [&](int h) {
        if (h < 0 || static_cast<std::size_t>(h) >= lists.size()) return;
        if (std::any_of(out.begin(), out.end(), [h](const auto& kept) { return kept.first == h; })) return;
        const map_hexside_type_struct& list = lists[static_cast<std::size_t>(h)];
        route.entries.insert(route.entries.end(), list.begin(), list.end());
        out.emplace_back(h, static_cast<std::uint32_t>(route.entries.size()));
    };
    for (int end : {src, dst}) {
        add(end);
        for (const HexSideRef& s : SidesOf(end)) add(s.Owner);
    }
}

// The chain kept for the routing when the side lists it read are still as they were.
const KeptRoute* KeptRouteThatHolds(const RouteKey& key, int layer)
{
    if (g_repeating == 0) return nullptr;
    const auto kept = g_kept.find(key);
    if (kept == g_kept.end()) return nullptr;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
    const KeptRoute& route = kept->second;
    std::uint32_t from = 0;
    for (const auto& [h, end] : route.around) {
        if (static_cast<std::size_t>(h) >= lists.size()) return nullptr;
        const map_hexside_type_struct& list = lists[static_cast<std::size_t>(h)];
        if (list.size() != end - from || !std::equal(list.begin(), list.end(), route.entries.begin() + from)) return nullptr;
        from = end;
    }
    return &route;
}

SideChain WorkOutChain(int src, int dst, int sideType, int layer);

}  // namespace

RepeatedRoutes::RepeatedRoutes()
{
    ++g_repeating;
}

RepeatedRoutes::~RepeatedRoutes()
{
    if (--g_repeating == 0) g_kept.clear();
}

std::uint64_t RandomOrdersDrawn() { return g_ordersDrawn; }

bool GetOwnedSideBit(int h, int d, HexSideRef& side)
{
    if (!OnMap(h)) return false;
    for (const OwnedSide& row : OwnedSides(MapGridKind()))
        if (row.d == d) return SideInDirection(h, row, side);
    return false;
}

SideChain ListHexSides(int h)
{
    const FewSides sides = SidesOf(h);
    return SideChain(sides.begin(), sides.end());
}

void GetSideEndPoints(const HexSideRef& side, QPoint& first, QPoint& second)
{
    first = second = QPoint(-1, -1);
    if (!OnMap(side.Owner)) return;
    int cx = 0, cy = 0;
    GetHexCentrePoint(side.Owner, cx, cy);
    const int l = cx - 50, t = cy - 50, r = l + 100, b = t + 100;
    const int kind = MapGridKind();
    auto set = [&](QPoint p, QPoint q) { first = p; second = q; };
    if (kind == GridHexColumns) {
        if (side.Bit == 1) set({l, cy}, {l + 20, b});
        else if (side.Bit == 2) set({l, cy}, {l + 20, t});
        else if (side.Bit == 4) set({l + 20, t}, {r - 20, t});
    } else if (kind == GridHexRows) {
        if (side.Bit == 8) set({l + 50, b}, {l, b - 20});
        else if (side.Bit == 16) set({l, t + 20}, {l, b - 20});
        else if (side.Bit == 32) set({l, t + 20}, {l + 50, t});
    } else if (kind == GridSquares) {
        if (side.Bit == 64) set({l, t}, {l, b});
        else if (side.Bit == 128) set({l, t}, {r, t});
    }
}

namespace {

template <typename List>
void EndsOf(const HexSideRef& side, List& atFirst, List& atSecond)
{
    atFirst.clear();
    atSecond.clear();
    const int h = side.Owner;
    if (!OnMap(h)) return;
    // Only the neighbours the side's ends need are looked up, each once.
    std::array<int, 10> neighbour;
    neighbour.fill(-2);
    auto dir = [&](int d) {
        if (neighbour[static_cast<std::size_t>(d)] == -2) neighbour[static_cast<std::size_t>(d)] = HexInDirection(h, d);
        return neighbour[static_cast<std::size_t>(d)];
    };
    auto add = [](List& list, int owner, int bit) {
        if (OnMap(owner)) list.push_back({owner, bit});
    };
    switch (MapGridKind()) {
    case GridHexColumns:
        if (side.Bit == 1) { add(atFirst, dir(2), 4); add(atFirst, dir(2), 2); add(atSecond, h, 2); add(atSecond, dir(1), 4); }
        else if (side.Bit == 2) { add(atFirst, h, 1); add(atFirst, dir(1), 4); add(atSecond, h, 4); add(atSecond, dir(8), 1); }
        else if (side.Bit == 4) { add(atFirst, h, 2); add(atFirst, dir(8), 1); add(atSecond, dir(9), 2); add(atSecond, dir(9), 1); }
        break;
    case GridHexRows:
        if (side.Bit == 8) { add(atFirst, dir(3), 32); add(atFirst, dir(3), 16); add(atSecond, h, 16); add(atSecond, dir(1), 32); }
        else if (side.Bit == 16) { add(atFirst, h, 8); add(atFirst, dir(1), 32); add(atSecond, h, 32); add(atSecond, dir(7), 8); }
        else if (side.Bit == 32) { add(atFirst, h, 16); add(atFirst, dir(7), 8); add(atSecond, dir(9), 8); add(atSecond, dir(9), 16); }
        break;
    case GridSquares:
        if (side.Bit == 64) {
            add(atFirst, dir(2), 128); add(atFirst, dir(2), 64); add(atFirst, dir(1), 128);
            add(atSecond, h, 128); add(atSecond, dir(4), 128); add(atSecond, dir(8), 64);
        } else if (side.Bit == 128) {
            add(atFirst, h, 64); add(atFirst, dir(4), 128); add(atFirst, dir(8), 64);
            add(atSecond, dir(9), 64); add(atSecond, dir(6), 128); add(atSecond, dir(6), 64);
        }
        break;
    default: break;
    }
}

FewSides CrossedIn(int h, QPoint a, QPoint e)
{
    FewSides crossed;
    int cx = 0, cy = 0;
    GetHexCentrePoint(h, cx, cy);
    for (const HexSideRef& s : SidesOf(h)) {
        QPoint p1, p2, at;
        GetSideEndPoints(s, p1, p2);
        if (SegmentsIntersect(a.x(), a.y(), e.x(), e.y(), p1.x(), p1.y(), p2.x(), p2.y(), at) ||
            SegmentsIntersect(a.x(), a.y(), e.x(), e.y(), p1.x(), p1.y(), cx, cy, at) ||
            SegmentsIntersect(a.x(), a.y(), e.x(), e.y(), p2.x(), p2.y(), cx, cy, at))
            crossed.push_back(s);
    }
    return crossed;
}

}  // namespace

void SidesAtSideEnds(const HexSideRef& side, SideChain& atFirst, SideChain& atSecond)
{
    EndsOf(side, atFirst, atSecond);
}

bool SideHeld(const HexSideRef& side, int sideType, int layer)
{
    if (!IsValidLayerSlot(layer) || side.Owner < 0) return false;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
    if (static_cast<std::size_t>(side.Owner) >= lists.size()) return false;
    for (const hxside_struct& e : lists[static_cast<std::size_t>(side.Owner)])
        if (e.SideType == sideType && (e.SideBits & side.Bit) != 0) return true;
    return false;
}

namespace {

// The most side ends of one location: two for each of its sides.
constexpr std::size_t kMostSideEnds = 2 * 9;

void CollectSideEndsInto(int h, int sideType, int layer, std::vector<QPoint>& points)
{
    points.clear();
    points.reserve(kMostSideEnds);
    for (const HexSideRef& s : SidesOf(h)) {
        if (!SideHeld(s, sideType, layer)) continue;
        QPoint e1, e2;
        GetSideEndPoints(s, e1, e2);
        for (const QPoint& p : {e1, e2})
            if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    }
}

}  // namespace

std::vector<QPoint> CollectHexSideEnds(int h, int sideType, int layer)
{
    std::vector<QPoint> points;
    CollectSideEndsInto(h, sideType, layer, points);
    return points;
}

void NearestVertexPair(const std::vector<QPoint>& p, const std::vector<QPoint>& q, QPoint& a, QPoint& b,
                       double& distance)
{
    if (p.empty() || q.empty()) return;
    a = p[0];
    b = q[0];
    distance = PointDistance(a.x(), a.y(), b.x(), b.y());
    for (const QPoint& i : p)
        for (const QPoint& j : q) {
            const double d = PointDistance(i.x(), i.y(), j.x(), j.y());
            if (d < distance) {
                a = i;
                b = j;
                distance = d;
            }
        }
}

// Room for the sides a routing between neighbouring tiles usually crosses.
constexpr std::size_t kChainRoom = 16;

SideChain StepSidesAlongLine(QPoint a, double angle, int range, int step)
{
    SideChain chain;
    if (step <= 0) return chain;
    const AngleSteps along = StepsAtAngle(angle);
    double ex = 0, ey = 0;
    PointAlong(along, a.x(), a.y(), range, ex, ey);
    const QPoint e(static_cast<int>(ex), static_cast<int>(ey));
    std::vector<int>& visited = g_routing.visited;
    visited.clear();
    chain.reserve(kChainRoom);
    int dist = 0;
    do {
        dist += step;
        double px = 0, py = 0;
        PointAlong(along, a.x(), a.y(), dist, px, py);
        const int h = WorldPointToHex(px, py);
        if (OnMap(h) && std::find(visited.begin(), visited.end(), h) == visited.end()) {
            visited.push_back(h);
            for (const HexSideRef& s : CrossedIn(h, a, e))
                if (!InChain(chain, s)) chain.push_back(s);
        }
    } while (dist < range);
    return chain;
}

SideChain SidesCrossedInHex(int h, QPoint a, QPoint e)
{
    const FewSides crossed = CrossedIn(h, a, e);
    return SideChain(crossed.begin(), crossed.end());
}

void OpenEnclosedLocations(SideChain& chain)
{
    std::vector<int>& candidates = g_routing.candidates;
    for (;;) {
        candidates.clear();
        for (const HexSideRef& s : chain)
            if (std::find(candidates.begin(), candidates.end(), s.Owner) == candidates.end()) candidates.push_back(s.Owner);
        bool opened = false;
        for (int h : candidates) {
            if (Enclosed(h, chain) && OpenLocation(h, chain)) {
                opened = true;
                break;
            }
        }
        if (!opened) return;  // none enclosed, or none that can be opened
    }
}

void AddChainEndSides(int src, QPoint a, int sideType, int dst, QPoint b, int dstType, int layer, SideChain& chain)
{
    // The end sides are held once, at the ends, so that they are never laid again.
    HexSideRef s;
    if (FindSideAtVertex(src, sideType, layer, a, s)) {
        chain.erase(std::remove(chain.begin(), chain.end(), s), chain.end());
        chain.insert(chain.begin(), s);
    }
    if (FindSideAtVertex(dst, dstType, layer, b, s)) {
        if (!(chain.size() == 1 && chain.front() == s)) {
            const bool startIsIt = !chain.empty() && chain.front() == s;
            chain.erase(std::remove(chain.begin() + (startIsIt ? 1 : 0), chain.end(), s), chain.end());
            if (!startIsIt) chain.push_back(s);
        }
    }
}

void PruneDanglingSides(SideChain& chain)
{
    // The sides meeting each end of each side in the chain, worked out once: they follow their
    // side as the chain shrinks.
    std::vector<std::pair<FewSides, FewSides>> ends(chain.size());
    for (std::size_t i = 1; i + 1 < chain.size(); ++i) EndsOf(chain[i], ends[i].first, ends[i].second);
    bool removed = true;
    while (removed) {
        removed = false;
        std::size_t i = 1;
        while (i + 1 < chain.size()) {
            if (AnyInChain(ends[i].first, chain) && AnyInChain(ends[i].second, chain)) {
                ++i;
            } else {
                chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
                ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
}

namespace {

// The chain from src toward dst, both end sides included; empty when there is none. It reads
// only the side lists ListsAround names.
SideChain WorkOutChain(int src, int dst, int sideType, int layer)
{
    const int dstType = FindSameClassSideInHex(sideType, dst, layer, g_routing.classTypes);
    if (dstType < 0) return {};
    std::vector<QPoint>& startPoints = g_routing.startPoints;
    std::vector<QPoint>& endPoints = g_routing.endPoints;
    CollectSideEndsInto(src, sideType, layer, startPoints);
    if (startPoints.empty()) return {};
    CollectSideEndsInto(dst, dstType, layer, endPoints);
    if (endPoints.empty()) return {};
    QPoint a, b;
    double d = 0;
    NearestVertexPair(startPoints, endPoints, a, b, d);
    const double angle = PointAngleDegrees(a.x(), a.y(), b.x(), b.y());
    SideChain chain = StepSidesAlongLine(a, angle, static_cast<int>(std::trunc(d)), 10);
    OpenEnclosedLocations(chain);
    AddChainEndSides(src, a, sideType, dst, b, dstType, layer, chain);
    PruneDanglingSides(chain);
    return chain;
}

}  // namespace

SideChain RouteHexSideChain(int src, int dst, int sideType, int layer, std::vector<int>& touched)
{
    if (!OnMap(src) || !OnMap(dst) || !IsValidLayerSlot(layer)) return {};
    SideChain chain;
    const RouteKey key{src, dst, sideType, layer};
    if (const KeptRoute* kept = KeptRouteThatHolds(key, layer)) {
        chain = kept->chain;
    } else {
        const std::uint64_t draws = g_ordersDrawn;
        chain = WorkOutChain(src, dst, sideType, layer);
        // A chain that took a random order is the draw's, not the map's: never kept.
        if (g_repeating > 0 && g_ordersDrawn == draws) {
            KeptRoute& route = g_kept[key];
            ListsAround(src, dst, layer, route);
            route.chain = chain;
        } else if (g_repeating > 0) {
            g_kept.erase(key);
        }
    }
    for (std::size_t i = 1; i + 1 < chain.size(); ++i) {
        AddHexSide(chain[i].Owner, sideType, chain[i].Bit, layer, false);
        touched.push_back(chain[i].Owner);
    }
    return chain;
}

void RouteHexSideLine(int src, int dst, int sideType, int layer, std::vector<int>& touched, bool /*verbose*/)
{
    RouteHexSideChain(src, dst, sideType, layer, touched);
}
