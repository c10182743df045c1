#include "mapstruct/Tile_seams.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "symbols/Map_checks.h"
#include "core/Map_file.h"
#include "core/Symbol_set_records.h"
#include "mapedit/Overlay_symbols.h"
#include "mapedit/Side_router.h"
#include "mapstruct/Tile_assembly.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace {

constexpr int kReach = 4;

bool OnMap(int h) { return h >= 0 && h < MapData.MapHexCount; }

const map_hexline_type_struct* LinesAt(int layer, int h)
{
    if (!IsValidLayerSlot(layer) || h < 0) return nullptr;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexLineLists;
    return static_cast<std::size_t>(h) < lists.size() ? &lists[static_cast<std::size_t>(h)] : nullptr;
}

const map_hexside_type_struct* SidesAt(int layer, int h)
{
    if (!IsValidLayerSlot(layer) || h < 0) return nullptr;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
    return static_cast<std::size_t>(h) < lists.size() ? &lists[static_cast<std::size_t>(h)] : nullptr;
}

// While a seam pass runs, the component of every location, worked out once.
std::vector<int> g_componentOf;

int Component(int h)
{
    if (h >= 0 && static_cast<std::size_t>(h) < g_componentOf.size()) return g_componentOf[static_cast<std::size_t>(h)];
    return ComponentAtHex(h);
}

// While a seam pass runs, each line type's class and same-class list, worked out once.
std::vector<int> g_classOf;
std::vector<std::vector<int>> g_sameClass;

bool ClassesCached(int type) { return type >= 0 && static_cast<std::size_t>(type) < g_classOf.size(); }

int ClassOf(int type) { return ClassesCached(type) ? g_classOf[static_cast<std::size_t>(type)] : LineDefClass(type); }

// The type's same-class list: the cached one while a seam pass runs, else worked out into `scratch`.
const std::vector<int>& SameClass(int type, std::vector<int>& scratch)
{
    if (ClassesCached(type)) return g_sameClass[static_cast<std::size_t>(type)];
    ListLineDefsOfSameClass(type, scratch);
    return scratch;
}

// While a seam pass runs, the paths BuildHexPath makes, kept by the step from start to end and
// the parity of the start (the row on hex rows, the column on hex columns). A path only ever
// depends on those: the centres' bearings and the steps are the same wherever the start lies, so
// a kept path, moved to a new start, is the path built there whenever it stays on the map.
struct KeptPath { bool known = false; std::vector<std::pair<int, int>> steps; };  // (column, row) from the start
bool g_pathsKept = false;
std::vector<KeptPath> g_paths;

constexpr int kPathReach = 7;  // a path of at most 8 locations moves at most 7 rows and 7 columns
constexpr int kPathSpan = 2 * kPathReach + 1;

// BuildHexPath(a, b, path), from the kept paths where one fits.
int PathBetween(int a, int b, std::vector<int>& path)
{
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (!g_pathsKept || cols <= 0 || !OnMap(a) || !OnMap(b)) return BuildHexPath(a, b, path);
    const int ar = a / cols, ac = a % cols, dr = b / cols - ar, dc = b % cols - ac;
    // Each step moves at most one row and one column: farther than that is never reached.
    if (std::abs(dr) > kPathReach || std::abs(dc) > kPathReach) {
        path.clear();
        return 0;
    }
    const int kind = MapGridKind();
    const int parity = kind == GridHexRows ? ar % 2 : (kind == GridHexColumns ? ac % 2 : 0);
    KeptPath& kept = g_paths[static_cast<std::size_t>(((dr + kPathReach) * kPathSpan + dc + kPathReach) * 2 + parity)];
    if (kept.known) {
        path.clear();
        for (const auto& [c, r] : kept.steps) {
            const int nc = ac + c, nr = ar + r;
            if (nc < 0 || nc >= cols || nr < 0 || nr >= rows) return BuildHexPath(a, b, path);  // leaves the map here
            path.push_back(nr * cols + nc);
        }
        return static_cast<int>(path.size());
    }
    const int n = BuildHexPath(a, b, path);
    // Only a path that was built keeps: every one of its locations is on the map.
    if (n > 0) {
        kept.known = true;
        kept.steps.clear();
        for (int h : path) kept.steps.emplace_back(h % cols - ac, h / cols - ar);
    }
    return n;
}

// Working lists of the per-location steps, kept from one location to the next so that a seam
// pass makes no lists of its own per location. Each is used by one function only, and none of
// those functions calls itself, directly or through another.
struct SeamScratch {
    std::vector<int> neighbours;           // JoinLineAtHex
    map_hexline_type_struct entries;       // JoinLineAtHex
    std::vector<int> linePath;             // JoinLineAtHex
    std::vector<int> sidePath;             // JoinSideRunsAtHex
    std::vector<int> candidate;            // FindLineContinuation, FindSideContinuation
    std::vector<int> sameClass;            // FindLineContinuation, FindSideContinuation
    std::vector<int> flagClass;            // GetHexSideFlags
};
SeamScratch g_scratch;

// The fewest locations a path from a to b can hold: each step moves at most one row and column.
std::size_t FewestPathLocations(int a, int b)
{
    const int cols = MapData.MapCols;
    return static_cast<std::size_t>(std::max(std::abs(a / cols - b / cols), std::abs(a % cols - b % cols))) + 1;
}

bool Accepted(const std::vector<int>& types, int type) { return std::find(types.begin(), types.end(), type) != types.end(); }

// The locations within GridDistance 4 of h, in index order.
template <typename F>
void ForEachNearby(int h, F f)
{
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (cols <= 0 || !OnMap(h)) return;
    const int r = h / cols, c = h % cols;
    // GridDistance is the ceiling of the square root: at most kReach exactly when the square of
    // the distance is at most kReach squared.
    for (int rr = std::max(0, r - kReach); rr <= std::min(rows - 1, r + kReach); ++rr)
        for (int cc = std::max(0, c - kReach); cc <= std::min(cols - 1, c + kReach); ++cc)
            if ((rr - r) * (rr - r) + (cc - c) * (cc - c) <= kReach * kReach) f(rr * cols + cc);
}

// Where a tile's left column and top row lie, for the seam scans.
template <typename F>
void ForEachSeamLocation(bool sides, F f)
{
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    const bool hexRows = MapGridKind() == GridHexRows;
    for (const uvo_maps_struct& m : TessellarMaps) {
        const int column = m.ColOffset + (sides && hexRows && m.Mirror != 0 ? 1 : 0);
        if (m.ColOffset == OffMapHex || column <= 0 || column >= cols) continue;
        for (int r = 0; r < rows; ++r) f(r * cols + column);
    }
    for (const uvo_maps_struct& m : TessellarMaps) {
        if (m.RowOffset <= 0 || m.RowOffset >= rows) continue;
        for (int c = 0; c < cols; ++c) f(m.RowOffset * cols + c);
    }
}

// The visits of one layer's seam pass. A location on the seams of several tiles is visited once
// for each of them; a visit reads only the layer's entries within `reach` rows and columns of the
// location, and it changes only the locations it appends to `touched` (it only ever adds
// entries). So a visit that added nothing and drew no random number does the same again, and
// adds nothing again, for as long as nothing within reach has gained an entry: such a visit is
// answered from its record, appending what it appended, and the results stay those of working
// every visit out.
class SeamVisits {
public:
    SeamVisits(int layer, bool sides, int reach) : layer_(layer), sides_(sides), reach_(reach)
    {
        const std::size_t count = static_cast<std::size_t>(std::max(MapData.MapHexCount, 0));
        known_.assign(count, 0);
        sizes_.assign(count, 0);
        if (!IsValidLayerSlot(layer)) return;
        const layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
        for (std::size_t h = 0; h < count; ++h)
            sizes_[h] = static_cast<std::uint32_t>(sides ? (h < l.HexSideLists.size() ? l.HexSideLists[h].size() : 0)
                                                         : (h < l.HexLineLists.size() ? l.HexLineLists[h].size() : 0));
    }

    template <typename F>
    void Visit(int h, std::vector<int>& touched, F visit)
    {
        if (!OnMap(h) || static_cast<std::size_t>(h) >= known_.size()) return visit();
        const std::size_t at = static_cast<std::size_t>(h);
        if (known_[at]) {
            if (const auto kept = appended_.find(h); kept != appended_.end())
                touched.insert(touched.end(), pool_.begin() + kept->second.first, pool_.begin() + kept->second.second);
            return;
        }
        const std::size_t from = touched.size();
        const std::uint64_t draws = RandomOrdersDrawn();
        visit();
        bool added = false;
        for (std::size_t i = from; i < touched.size(); ++i) added = Recount(touched[i]) || added;
        known_[at] = !added && RandomOrdersDrawn() == draws ? 1 : 0;
        if (!known_[at] || from == touched.size()) {
            appended_.erase(h);
            return;
        }
        const std::ptrdiff_t begin = static_cast<std::ptrdiff_t>(pool_.size());
        pool_.insert(pool_.end(), touched.begin() + static_cast<std::ptrdiff_t>(from), touched.end());
        appended_[h] = {begin, static_cast<std::ptrdiff_t>(pool_.size())};
    }

private:
    std::size_t EntriesAt(int h) const
    {
        if (sides_) {
            const map_hexside_type_struct* list = SidesAt(layer_, h);
            return list ? list->size() : 0;
        }
        const map_hexline_type_struct* list = LinesAt(layer_, h);
        return list ? list->size() : 0;
    }

    // True when the location gained entries since last counted; the visits within reach of it
    // are then worked out again.
    bool Recount(int h)
    {
        if (!OnMap(h) || static_cast<std::size_t>(h) >= sizes_.size()) return false;
        const std::uint32_t n = static_cast<std::uint32_t>(EntriesAt(h));
        if (n == sizes_[static_cast<std::size_t>(h)]) return false;
        sizes_[static_cast<std::size_t>(h)] = n;
        const int cols = MapData.MapCols, rows = MapData.MapRows, r = h / cols, c = h % cols;
        const int c0 = std::max(0, c - reach_), c1 = std::min(cols - 1, c + reach_);
        for (int rr = std::max(0, r - reach_); rr <= std::min(rows - 1, r + reach_); ++rr)
            std::fill(known_.begin() + rr * cols + c0, known_.begin() + rr * cols + c1 + 1, 0);
        return true;
    }

    int layer_;
    bool sides_;
    int reach_;
    std::vector<unsigned char> known_;  // the last visit's record holds
    std::vector<std::uint32_t> sizes_;  // entries per location when last counted
    // What a known visit appended to `touched`, where it appended anything: a range of pool_.
    std::unordered_map<int, std::pair<std::ptrdiff_t, std::ptrdiff_t>> appended_;
    std::vector<int> pool_;
};

// How far a visit reads: a line visit the locations within kReach (the continuation search; the
// path lies between its ends); a side visit one more (the router reads the sides of both ends,
// some owned by their neighbours). One ring more is kept for safety.
constexpr int kLineVisitReach = kReach + 1;
constexpr int kSideVisitReach = kReach + 2;

}  // namespace

void JoinTessellarSeams(int addOverlays)
{
    std::vector<int> lineLocations, sideLocations;
    // As ComponentAtHex answers: each tile's rectangle in list order, the later over the earlier.
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    g_componentOf.assign(static_cast<std::size_t>(std::max(MapData.MapHexCount, 0)), 0);
    for (std::size_t i = 0; i < TessellarMaps.size(); ++i) {
        const uvo_maps_struct& m = TessellarMaps[i];
        if (m.ColOffset == OffMapHex || m.RowOffset == OffMapHex) continue;
        const int c1 = static_cast<int>(std::min<std::int64_t>(std::int64_t(m.ColOffset) + m.Cols, cols));
        const int r1 = static_cast<int>(std::min<std::int64_t>(std::int64_t(m.RowOffset) + m.Rows, rows));
        for (int r = std::max(m.RowOffset, 0); r < r1; ++r)
            for (int c = std::max(m.ColOffset, 0); c < c1; ++c) g_componentOf[static_cast<std::size_t>(r * cols + c)] = static_cast<int>(i);
    }
    g_classOf.resize(LineDefs.size());
    g_sameClass.resize(LineDefs.size());
    for (std::size_t t = 0; t < LineDefs.size(); ++t)
        g_classOf[t] = ListLineDefsOfSameClass(static_cast<int>(t), g_sameClass[t]);
    g_paths.assign(static_cast<std::size_t>(kPathSpan * kPathSpan * 2), KeptPath{});
    g_pathsKept = true;
    const std::vector<std::int32_t> order = LayerDrawOrder;
    for (std::int32_t s : order)
        if (IsValidLayerSlot(s) && MapLayers[static_cast<std::size_t>(s)].LayerType == LayerHexLines) JoinLineSeams(s, lineLocations);
    for (std::int32_t s : order)
        if (IsValidLayerSlot(s) && MapLayers[static_cast<std::size_t>(s)].LayerType == LayerHexSides) JoinSideSeams(s, sideLocations);
    g_componentOf.clear();
    g_classOf.clear();
    g_sameClass.clear();
    g_paths.clear();
    g_pathsKept = false;
    if (addOverlays) GenerateOverlaySymbols(lineLocations, sideLocations);
}

void JoinLineSeams(int layer, std::vector<int>& lineLocations)
{
    SeamVisits visits(layer, false, kLineVisitReach);
    ForEachSeamLocation(false, [&](int h) {
        visits.Visit(h, lineLocations, [&] { JoinLineAtHex(layer, h, lineLocations); });
    });
}

void JoinSideSeams(int layer, std::vector<int>& sideLocations)
{
    const RepeatedRoutes repeated;
    SeamVisits visits(layer, true, kSideVisitReach);
    ForEachSeamLocation(true, [&](int h) {
        visits.Visit(h, sideLocations, [&] { JoinSideRunsAtHex(h, layer, sideLocations); });
    });
}

void JoinLineAtHex(int layer, int location, std::vector<int>& lineLocations)
{
    const map_hexline_type_struct* here = LinesAt(layer, location);
    if (!OnMap(location) || !here || here->empty()) return;
    const int ch = Component(location);
    std::vector<int>& neighbours = g_scratch.neighbours;
    GetHexNeighbours(location, neighbours);
    map_hexline_type_struct& entries = g_scratch.entries;
    entries.assign(here->begin(), here->end());  // entries laid below add to the location
    std::vector<int>& path = g_scratch.linePath;
    for (const hxline_struct& e : entries) {
        bool continued = false;
        for (int n : neighbours) {
            if (!OnMap(n) || n == location || Component(n) == ch) continue;
            const map_hexline_type_struct* there = LinesAt(layer, n);
            if (!there) continue;
            const bool sameType = std::any_of(there->begin(), there->end(), [&](const hxline_struct& x) { return x.LineType == e.LineType; });
            if (sameType && LinesConnectAcross(location, n, e.LineType, layer) == 1) {
                continued = true;
                break;
            }
        }
        if (continued) continue;
        if (FindLineContinuation(location, e.LineType, layer, path) > 0)
            AddHexLineAlongPath(path, e.LineType, layer, lineLocations);
    }
}

int FindLineContinuation(int location, int lineType, int layer, std::vector<int>& path)
{
    path.clear();
    const int ch = Component(location);
    const std::vector<int>& types = SameClass(lineType, g_scratch.sameClass);
    std::vector<int>& candidate = g_scratch.candidate;
    if (!IsValidLayerSlot(layer)) return 0;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexLineLists;
    ForEachNearby(location, [&](int k) {
        const map_hexline_type_struct* list = static_cast<std::size_t>(k) < lists.size() ? &lists[static_cast<std::size_t>(k)] : nullptr;
        if (!list || list->empty() || Component(k) == ch) return;
        // Every accepted entry of k builds the same path, and a later path of equal length wins:
        // one path for k answers for all of its entries.
        if (!path.empty() && FewestPathLocations(location, k) > path.size()) return;  // could not win
        if (std::none_of(list->begin(), list->end(), [&](const hxline_struct& e) { return Accepted(types, e.LineType); })) return;
        if (PathBetween(location, k, candidate) > 0 && (path.empty() || candidate.size() <= path.size())) path = candidate;
    });
    return static_cast<int>(path.size());
}

int LinesConnectAcross(int a, int b, int lineType, int layer)
{
    int position = -1;
    if (!FindNeighbourIndex(a, b, position)) return -1;
    if (layer < 0) {
        CurrentLayer = -1;
        layer = GetOrCreateLayer(LayerHexLines);
    }
    std::uint8_t aA = 0, aB = 0, bA = 0, bB = 0;
    GetSharedSideBits(MapGridKind(), MapHexShaped(), position, aA, aB, bA, bB);
    const int cls = ClassOf(lineType);
    auto counts = [&](const hxline_struct& e) {
        return e.LineType == lineType || (cls != 0 && ClassOf(e.LineType) == cls);
    };
    auto holds = [&](int h, std::uint8_t ma, std::uint8_t mb) {
        const map_hexline_type_struct* list = LinesAt(layer, h);
        return list && std::any_of(list->begin(), list->end(),
                                   [&](const hxline_struct& e) { return counts(e) && e.MaskA == ma && e.MaskB == mb; });
    };
    return holds(a, aA, aB) && holds(b, bA, bB) ? 1 : 0;
}

int FindSideContinuation(int location, int sideType, int layer, std::vector<int>& path)
{
    path.clear();
    if (sideType == 2) return 0;
    const int ch = Component(location);
    const std::vector<int>& types = SameClass(sideType, g_scratch.sameClass);
    int found = -1;
    std::vector<int>& candidate = g_scratch.candidate;
    if (!IsValidLayerSlot(layer)) return -1;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
    ForEachNearby(location, [&](int k) {
        const map_hexside_type_struct* list = static_cast<std::size_t>(k) < lists.size() ? &lists[static_cast<std::size_t>(k)] : nullptr;
        if (!list || list->empty() || Component(k) == ch) return;
        // Every accepted entry of k builds the same path and only a strictly shorter one wins:
        // the first accepted entry of k is the only one that can.
        if (!path.empty() && FewestPathLocations(location, k) >= path.size()) return;  // could not win
        const auto e = std::find_if(list->begin(), list->end(), [&](const hxside_struct& x) { return Accepted(types, x.SideType); });
        if (e == list->end()) return;
        if (PathBetween(location, k, candidate) > 0 && (path.empty() || candidate.size() < path.size())) {
            path = candidate;
            found = e->SideType;
        }
    });
    return found;
}

void GetHexSideFlags(int location, int sideType, int layer, std::array<bool, 10>& flags, int classFlag)
{
    flags.fill(false);
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (!OnMap(location) || cols <= 0) return;
    const int* types = &sideType;
    std::size_t typeCount = 1;
    if (classFlag == 1) {
        const std::vector<int>& same = SameClass(sideType, g_scratch.flagClass);
        types = same.data();
        typeCount = same.size();
    }
    const int r = location / cols, c = location % cols;
    const int shift = r % 2 != 0 ? 1 : 0;
    auto at = [&](int rr, int cc) { return rr >= 0 && rr < rows && cc >= 0 && cc < cols ? rr * cols + cc : -1; };
    const int se = at(r + 1, c + shift), east = at(r, c + 1), ne = at(r - 1, c + shift);
    // A side is there when an entry of the type holds its bit: one entry may hold several sides.
    auto has = [&](int h, int u, int bit) {
        const map_hexside_type_struct* list = h >= 0 ? SidesAt(layer, h) : nullptr;
        return list && std::any_of(list->begin(), list->end(),
                                   [&](const hxside_struct& e) { return e.SideType == u && (e.SideBits & bit) != 0; });
    };
    for (std::size_t i = 0; i < typeCount; ++i) {
        const int u = types[i];
        flags[7] = flags[7] || has(location, u, 32);
        flags[4] = flags[4] || has(location, u, 16);
        flags[1] = flags[1] || has(location, u, 8);
        flags[3] = flags[3] || has(se, u, 32);
        flags[6] = flags[6] || has(east, u, 16);
        flags[9] = flags[9] || has(ne, u, 8);
    }
}

int CountSideLinksAcrossSeam(int location, int sideType, int layer)
{
    if (!OnMap(location)) return 0;
    std::array<bool, 10> f{}, g{};
    GetHexSideFlags(location, sideType, layer, f, 1);
    const int ch = Component(location);
    int count = 0;
    // The neighbour in direction d: distinct directions lead to distinct neighbours, so d is
    // the direction DirectionBetweenHexes gives for it.
    for (int d : NeighbourDirections(MapGridKind())) {
        const int n = HexInDirection(location, d);
        if (!OnMap(n) || n == location || Component(n) == ch) continue;
        GetHexSideFlags(n, sideType, layer, g, 1);
        switch (d) {
        case 4: count += (f[7] && g[9]) + (f[1] && g[3]); break;
        case 6: count += (f[9] && g[7]) + (f[3] && g[1]); break;
        case 7:
        case 9: count += (f[7] && g[4]) + (f[9] && g[4]); break;
        case 1:
        case 3: count += (f[1] && g[4]) + (f[3] && g[4]); break;
        default: break;
        }
    }
    return count;
}

void JoinSideRunsAtHex(int location, int layer, std::vector<int>& sideLocations)
{
    if (!IsValidHex(location) || !IsValidLayerSlot(layer)) return;
    std::vector<int>& path = g_scratch.sidePath;
    // By index: the routing may add entries here, and those are visited too.
    for (std::size_t i = 0;; ++i) {
        const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
        if (static_cast<std::size_t>(location) >= lists.size() || i >= lists[static_cast<std::size_t>(location)].size()) break;
        const int type = lists[static_cast<std::size_t>(location)][i].SideType;
        if (CountSideLinksAcrossSeam(location, type, layer) != 0) continue;
        FindSideContinuation(location, type, layer, path);
        if (!path.empty()) RouteHexSideLine(path.front(), path.back(), type, layer, sideLocations, false);
    }
}
