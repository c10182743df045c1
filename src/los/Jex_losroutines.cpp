/*
 * Line-of-sight engine over the map grid. BuildLosHexTable turns the map layers into HexRecords,
 * one record per location holding up to two terrain symbols, further symbols, and hexline and
 * hexside items that point into LegacyHexLines and LegacyHexSides; the table has to be filled
 * before any check, because InTable and every terrain lookup read it. A check casts a ray of
 * samples from the spotter's centre to the target's centre, with padding samples before and after,
 * and gives each sample a location, a ground elevation (interpolated toward neighbours and lowered
 * for curvature) and a length inside its location. LosBetweenHexes then draws the eye-to-eye line,
 * flags ground crossings, and sums terrain, hexside and range points into an obstruction from 0 to
 * 100, stored in a los_type_struct. ComputeLos runs a check with the global LosOptions and writes
 * the global LosResult.
 */
#include "los/Jex_losroutines.h"

#include "core/Global_defaults.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "core/Game_records.h"
#include "state/Los_overlay.h"
#include "platform/Random.h"
#include "symbols/Symbol_sets.h"
#include "platform/Array_routines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// The options and result used by ComputeLos; ResetLosRoutinesGlobals sets both back to their
// defaults.
los_type_struct LosResult;
los_options_struct LosOptions;

namespace {

// The value of an empty terrain1 or terrain2 slot; BuildLosHexTable fills each slot with the first
// symbol that takes it.
constexpr std::int32_t NoTerrain = 63000;
// Hexside codes are HexsideFlag plus a line type; DecodeTerrainCode removes these flags again.
constexpr std::int32_t HexsideFlag = 0x8000;
constexpr std::int32_t LineTypeFlag = 0x4000;
// The upper bound on the samples of one ray, padding included; CastLosRay widens the step until
// the ray fits under it.
constexpr int SampleLimit = 10000;
constexpr double DegToRad = std::numbers::pi / 180.0;
// In metres; used by EarthCurvatureDrop.
constexpr double EarthRadius = 6371000.0;

int LineTypeCount()
{
    return static_cast<int>(LineDefs.size());
}

// True for negative odd values too, since -1 % 2 is -1.
bool IsOdd(std::int32_t v)
{
    return v % 2 != 0;
}

bool InTable(std::int32_t index)
{
    return index >= 0 && index < static_cast<std::int32_t>(HexRecords.size());
}

hex_item_info_struct TableItem(std::int32_t ref, std::int32_t type)
{
    hex_item_info_struct item;
    item.item_ref = ref;
    item.item_type = type;
    item.item_flag = 0;
    // New items start with mark 255 and no link (-1); ref is a position in a legacy list or a
    // symbol, and type is the symbol or line type.
    item.item_mark = 255;
    item.item_link = -1;
    return item;
}

// The reset state of a sample past the ray in use.
void ClearSampleLocation(lospath_struct& s)
{
    s.loc.valid = 0;
    // MapHexCount is one past the last location, an index the table lookups reject when the table
    // was built for the current map.
    s.loc.index = MapData.MapHexCount;
    s.loc.column = -1;
    s.loc.row = -1;
    s.x = 0;
    s.y = 0;
}

void AppendOnce(std::vector<std::int32_t>& list, std::int32_t value)
{
    // A linear search that keeps the first-seen order.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

const los_ter_struct* TecEntry(std::int32_t code, bool lineType)
{
    const std::vector<los_ter_struct>& table = lineType ? TecLineTypes : TecSymbols;
    // Negative codes and codes past the table both give nullptr, which every caller checks.
    if (code < 0 || code >= static_cast<std::int32_t>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(code)];
}

// Does side owner `owner` carry a side of `type`... collects the types of the owner's sides
// that have the bit.
void SideTypesWithBit(std::int32_t owner, std::uint8_t bit, std::vector<std::int32_t>& types)
{
    types.clear();
    if (!InTable(owner)) return;
    for (const hex_item_info_struct& item : HexRecords[static_cast<std::size_t>(owner)].side_items) {
        if (item.item_ref < 0 || item.item_ref >= static_cast<std::int32_t>(LegacyHexSides.size())) continue;
        const HexSide_struct& side = LegacyHexSides[static_cast<std::size_t>(item.item_ref)];
        if (side.SideBits & bit) types.push_back(side.SideType);
    }
}

}  // namespace

void ResetLosRoutinesGlobals()
{
    LosResult = los_type_struct();
    LosOptions = los_options_struct();
}

// ---- the location table -----------------------------------------------------------------------

namespace {

// Appends the valid entries of one legacy list to the item lists of their locations, in list
// order: entries are counted per location first, so each list is sized once.
template <typename Entry, typename TypeOf, typename ListOf>
void BucketEntries(const std::vector<Entry>& entries, std::uint8_t kindBit, std::int32_t types, TypeOf typeOf,
                   ListOf listOf)
{
    // Works in three passes: count the valid entries per location, reserve room only in records
    // whose item_kinds has kindBit (the others are zeroed and so dropped), then append each entry
    // with its list position as the item's ref.
    const std::size_t count = HexRecords.size();
    std::vector<std::int32_t> perLocation(count, 0);
    for (const Entry& e : entries) {
        if (e.Location < 0 || static_cast<std::size_t>(e.Location) >= count || typeOf(e) >= types) continue;
        ++perLocation[static_cast<std::size_t>(e.Location)];
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (perLocation[i] == 0) continue;
        HexType_struct& rec = HexRecords[i];
        if (!(rec.item_kinds & kindBit)) {
            perLocation[i] = 0;
            continue;
        }
        listOf(rec).reserve(listOf(rec).size() + static_cast<std::size_t>(perLocation[i]));
    }
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const Entry& e = entries[j];
        if (e.Location < 0 || static_cast<std::size_t>(e.Location) >= count || typeOf(e) >= types) continue;
        if (perLocation[static_cast<std::size_t>(e.Location)] == 0) continue;
        listOf(HexRecords[static_cast<std::size_t>(e.Location)])
            .push_back(TableItem(static_cast<std::int32_t>(j), typeOf(e)));
    }
}

// The item lists of every record from the legacy lists.
void IndexTable()
{
    const std::int32_t symbols = TerrainSymbolCount();
    const std::int32_t types = LineTypeCount();
    const std::size_t count = HexRecords.size();
    for (HexType_struct& rec : HexRecords) {
        rec.more_terrain.clear();
        rec.side_items.clear();
        rec.line_items.clear();
    }
    // Every list is walked in order and each entry goes to its own location, so a location's
    // items keep the list order.
    for (const hexAtr_struct& a : LegacyHexAttributes) {
        if (a.location < 0 || static_cast<std::size_t>(a.location) >= count || a.symbol >= symbols) continue;
        HexRecords[static_cast<std::size_t>(a.location)].more_terrain.push_back(TableItem(a.symbol, a.symbol));
    }
    // Bit 1 marks records with lines and bit 4 records with sides, the same bits BuildLosHexTable
    // sets.
    BucketEntries(LegacyHexLines, 1, types, [](const HexLine_struct& l) { return std::int32_t(l.LineType); },
                  [](HexType_struct& r) -> std::vector<hex_item_info_struct>& { return r.line_items; });
    BucketEntries(LegacyHexSides, 4, types, [](const HexSide_struct& s) { return std::int32_t(s.SideType); },
                  [](HexType_struct& r) -> std::vector<hex_item_info_struct>& { return r.side_items; });
    LegacyHexAttributes.clear();
}

}  // namespace

// Works in two phases: it first finds each line or side layer's start positions and sizes the
// legacy lists, then walks the locations once, writing the legacy entries and building each record
// in full. It always returns true.
bool BuildLosHexTable()
{
    ClearHexRecords();
    LegacyHexAttributes.clear();
    const std::int32_t count = std::max<std::int32_t>(0, MapData.MapHexCount);
    const std::size_t n = static_cast<std::size_t>(count);
    const std::int32_t symbols = TerrainSymbolCount();
    const std::int32_t types = LineTypeCount();

    // The layers the table reads, in slot order (hidden layers too, free slots skipped). For a
    // line or side layer, start[loc] is the position in LegacyHexLines or LegacyHexSides of its
    // first entry at loc: the order layer by slot, then location, then entry.
    struct Source {
        const layer_struct* layer;
        std::vector<std::int32_t> start;
    };
    std::vector<Source> sources;
    std::int32_t lineCount = 0, sideCount = 0;
    for (const layer_struct& layer : MapLayers) {
        const LayerKind kind = layer.LayerType;
        // Only symbol, elevation, hexline and hexside layers feed the table.
        if (kind != LayerSymbols && kind != LayerElevation && kind != LayerHexLines && kind != LayerHexSides) continue;
        Source src{&layer, {}};
        if (kind == LayerHexLines || kind == LayerHexSides) {
            std::int32_t& running = kind == LayerHexLines ? lineCount : sideCount;
            const std::size_t m = kind == LayerHexLines ? layer.HexLineLists.size() : layer.HexSideLists.size();
            // With line lists of sizes 2, 0 and 3 at locations 0 to 2 and running at 0, start
            // becomes 0, 2, 2 and running ends at 5, where the next line layer begins. Locations
            // past the layer's lists get the final running value.
            src.start.resize(n);
            for (std::size_t loc = 0; loc < n; ++loc) {
                src.start[loc] = running;
                if (loc < m)
                    running += static_cast<std::int32_t>(kind == LayerHexLines ? layer.HexLineLists[loc].size()
                                                                               : layer.HexSideLists[loc].size());
            }
        }
        sources.push_back(std::move(src));
    }
    // Sized in advance so the walk below can write each entry at its own position.
    LegacyHexLines.assign(static_cast<std::size_t>(lineCount), HexLine_struct());
    LegacyHexSides.assign(static_cast<std::size_t>(sideCount), HexSide_struct());

    // One walk by location: each record is made, filled and indexed while it is at hand. A
    // location's items come in the order of their positions in the legacy lists, as a scan of
    // those lists would give them; the third and further symbols go to more_terrain directly, so
    // the list of them is empty at the end as after a separate indexing step.
    HexRecords.reserve(n);
    for (std::size_t loc = 0; loc < n; ++loc) {
        HexType_struct& rec = HexRecords.emplace_back();
        rec.terrain1 = NoTerrain;
        rec.terrain2 = NoTerrain;
        rec.item_kinds = 0;
        std::size_t validLines = 0, validSides = 0;
        for (const Source& src : sources) {
            const layer_struct& layer = *src.layer;
            switch (layer.LayerType) {
            case LayerSymbols:
                if (loc >= layer.HexSymbolLists.size()) break;
                // The first symbol fills terrain1 and the second terrain2, whatever their values.
                // Later symbols go to more_terrain only when below the symbol count, and the
                // others are dropped.
                for (std::int32_t sym : layer.HexSymbolLists[loc]) {
                    if (rec.terrain1 == NoTerrain)
                        rec.terrain1 = sym;
                    else if (rec.terrain2 == NoTerrain)
                        rec.terrain2 = sym;
                    else if (sym < symbols)
                        rec.more_terrain.push_back(TableItem(sym, sym));
                }
                break;
            case LayerElevation:
                if (loc >= layer.HexElevations.size()) break;
                // When several elevation layers cover a location, the one in the latest slot wins.
                rec.layer_elevation = layer.HexElevations[loc];
                rec.elevation = rec.layer_elevation;
                break;
            case LayerHexLines: {
                if (loc >= layer.HexLineLists.size()) break;
                std::int32_t j = src.start[loc];
                for (const hxline_struct& e : layer.HexLineLists[loc]) {
                    // Every entry is written, even one with a line type past the definitions, so
                    // positions match start[]; only valid types are counted.
                    LegacyHexLines[static_cast<std::size_t>(j++)] = {static_cast<std::int32_t>(loc), e.LineType, e.MaskA,
                                                                     e.MaskB};
                    // The kind bit is set even when none of the entries has a valid type.
                    rec.item_kinds |= 1;
                    if (e.LineType < types) ++validLines;
                }
                break;
            }
            case LayerHexSides: {
                if (loc >= layer.HexSideLists.size()) break;
                std::int32_t j = src.start[loc];
                for (const hxside_struct& e : layer.HexSideLists[loc]) {
                    LegacyHexSides[static_cast<std::size_t>(j++)] = {static_cast<std::int32_t>(loc), e.SideType,
                                                                     e.SideBits};
                    rec.item_kinds |= 4;
                    if (e.SideType < types) ++validSides;
                }
                break;
            }
            // Not among the sources.
            case LayerFree:
            case LayerText:
            case LayerGrid:
            case LayerImage:
            case LayerStoredImage:
            case LayerObjects: break;
            }
        }
        // A location without valid lines or sides keeps empty item lists.
        if (validLines == 0 && validSides == 0) continue;
        rec.line_items.reserve(validLines);
        rec.side_items.reserve(validSides);
        // Positions are counted again over all entries, skipped ones included, so each item's ref
        // is its entry's true position in the legacy list.
        for (const Source& src : sources) {
            const layer_struct& layer = *src.layer;
            if (layer.LayerType == LayerHexLines && validLines && loc < layer.HexLineLists.size()) {
                std::int32_t j = src.start[loc];
                for (const hxline_struct& e : layer.HexLineLists[loc]) {
                    if (e.LineType < types) rec.line_items.push_back(TableItem(j, e.LineType));
                    ++j;
                }
            } else if (layer.LayerType == LayerHexSides && validSides && loc < layer.HexSideLists.size()) {
                std::int32_t j = src.start[loc];
                for (const hxside_struct& e : layer.HexSideLists[loc]) {
                    if (e.SideType < types) rec.side_items.push_back(TableItem(j, e.SideType));
                    ++j;
                }
            }
        }
    }
    return true;
}

void IndexLosHexTable()
{
    IndexTable();
}

// For a 10-column map, index 23 gives column 3, row 2; index -1 gives column -1, row 0 and is not
// valid. With no columns, column and row are -1.
LosHexRef HexFromIndex(std::int32_t index)
{
    LosHexRef ref;
    ref.index = index;
    if (MapData.MapCols <= 0) {
        ref.column = -1;
        ref.row = -1;
        return ref;
    }
    ref.column = index % MapData.MapCols;
    ref.row = index / MapData.MapCols;
    ref.valid = index >= 0 && index < MapData.MapHexCount;
    return ref;
}

// Both the index range and the column and row are checked, because a column past the edge can
// still give an in-range index: column 12, row 0 on a 10-column map gives index 12.
LosHexRef HexFromXY(std::int32_t column, std::int32_t row)
{
    LosHexRef ref;
    ref.column = column;
    ref.row = row;
    ref.index = row * MapData.MapCols + column;
    ref.valid = ref.index >= 0 && ref.index < MapData.MapHexCount && column >= 0 && column < MapData.MapCols
                && row >= 0 && row < MapData.MapRows;
    return ref;
}

// Also rejects a reference whose index does not match its column and row, and one whose index is
// outside HexRecords.
bool IsHexRefValid(const LosHexRef& ref)
{
    return ref.valid && ref.index >= 0 && ref.index < MapData.MapHexCount && InTable(ref.index) && ref.column >= 0
           && ref.column < MapData.MapCols && ref.row >= 0 && ref.row < MapData.MapRows
           && ref.row * MapData.MapCols + ref.column == ref.index;
}

// Directions are laid out like a numeric keypad around 5, with rows growing downward. Column hexes
// have no 4 or 6 and row hexes have no 2 or 8; any unlisted direction leaves the position
// unchanged.
void StepHex(std::int32_t& column, std::int32_t& row, int direction)
{
    int dc = 0, dr = 0;
    switch (MapGridKind()) {
    case GridHexColumns: {
        // Odd columns sit half a hex lower: from column 3 direction 3 goes to column 4, one row
        // down, while from column 2 it goes to column 3 in the same row.
        const bool odd = IsOdd(column);
        switch (direction) {
        case 1: dc = -1; dr = odd ? 1 : 0; break;
        case 2: dr = 1; break;
        case 3: dc = 1; dr = odd ? 1 : 0; break;
        case 7: dc = -1; dr = odd ? 0 : -1; break;
        case 8: dr = -1; break;
        case 9: dc = 1; dr = odd ? 0 : -1; break;
        default: break;
        }
        break;
    }
    case GridHexRows: {
        const bool odd = IsOdd(row);
        switch (direction) {
        case 1: dc = odd ? 0 : -1; dr = 1; break;
        case 3: dc = odd ? 1 : 0; dr = 1; break;
        case 4: dc = -1; break;
        case 6: dc = 1; break;
        case 7: dc = odd ? 0 : -1; dr = -1; break;
        case 9: dc = odd ? 1 : 0; dr = -1; break;
        default: break;
        }
        break;
    }
    case GridSquares:
        switch (direction) {
        case 1: dc = -1; dr = 1; break;
        case 2: dr = 1; break;
        case 3: dc = 1; dr = 1; break;
        case 4: dc = -1; break;
        case 6: dc = 1; break;
        case 7: dc = -1; dr = -1; break;
        case 8: dr = -1; break;
        case 9: dc = 1; dr = -1; break;
        default: break;
        }
        break;
    default:
        break;
    }
    column += dc;
    row += dr;
}

LosHexRef NeighbourHex(const LosHexRef& ref, int direction)
{
    std::int32_t c = ref.column, r = ref.row;
    StepHex(c, r, direction);
    LosHexRef out;
    out.column = c;
    out.row = r;
    // Off-map neighbours keep their column and row but are invalid, with index MapHexCount.
    if (c >= 0 && c < MapData.MapCols && r >= 0 && r < MapData.MapRows) {
        out.valid = 1;
        out.index = r * MapData.MapCols + c;
    } else {
        out.valid = 0;
        out.index = MapData.MapHexCount;
    }
    return out;
}

// Meant for angles from 0 to under 360: 90 gives 270 and 270 gives 90.
double OppositeAngle(double angle)
{
    return angle < 180 ? angle + 180 : angle - 180;
}

// ---- the ray --------------------------------------------------------------------------------------

void HexCentreLos(const LosHexRef& ref, float& x, float& y)
{
    // Along the staggered axis, centres are 0.8 of the zoom apart. With zoom 100 and column hexes,
    // column 3, row 2 has its centre at x = 3*80+50 = 290 and y = 2*100+50+50 = 300.
    const std::int32_t z = MapData.LosZoomPercent;
    const std::int32_t h = z / 2;
    const std::int32_t s1 = static_cast<std::int32_t>(z * 0.8);
    const std::int32_t c = ref.column, r = ref.row;
    double cx, cy;
    switch (MapGridKind()) {
    case GridHexColumns:
        cx = double(c) * s1 + h;
        cy = double(r) * z + h + (IsOdd(c) ? h : 0);
        break;
    case GridHexRows:
        cx = double(c) * z + h + (IsOdd(r) ? h : 0);
        cy = double(r) * s1 + h;
        break;
    default:
        cx = double(c) * z + h;
        cy = double(r) * z + h;
        break;
    }
    x = static_cast<float>(cx);
    y = static_cast<float>(cy);
}

void HexCentreLosInt(const LosHexRef& ref, std::int32_t& x, std::int32_t& y)
{
    float fx, fy;
    HexCentreLos(ref, fx, fy);
    // Truncated toward zero.
    x = static_cast<std::int32_t>(fx);
    y = static_cast<std::int32_t>(fy);
}

namespace {

// The coarse column (grid kind 1) or row (grid kind 2) of a coordinate along the staggered axis.
std::int32_t StaggeredCoordinate(double v, double a, double s)
{
    // The first cell spans (0, a] and later cells are s wide. With a = 90 and s = 80, v = 200
    // gives trunc(110/80+1) = 2, v = 50 gives 0 and v = -10 gives -1.
    if (v > a) return static_cast<std::int32_t>(std::trunc((v - a) / s + 1));
    if (v > 0) return 0;
    return static_cast<std::int32_t>(std::trunc(v / s - 1));
}

std::int32_t PlainCoordinate(double v, double z)
{
    std::int32_t c = static_cast<std::int32_t>(std::trunc(v / z));
    // Negative values are moved down one cell: v = -30 with z 100 gives -1 rather than 0.
    if (v < 0) --c;
    return c;
}

}  // namespace

LosHexRef PointToHex(float x, float y)
{
    const std::int32_t z = MapData.LosZoomPercent;
    // With a zoom of 0 or less every point maps to the invalid reference at column -1, row -1.
    if (z <= 0) return HexFromXY(-1, -1);
    const std::int32_t h = z / 2;
    std::int32_t column, row;
    switch (MapGridKind()) {
    case GridHexColumns: {
        const double a = std::trunc(0.9 * z), s = std::trunc(0.8 * z);
        column = StaggeredCoordinate(x, a, s);
        const double yy = IsOdd(column) ? double(y) - h : double(y);
        row = PlainCoordinate(yy, z);
        break;
    }
    case GridHexRows: {
        // This grid kind rounds a and s half up, while column hexes truncate them.
        const double a = RoundHalfUp(0.9 * z), s = RoundHalfUp(0.8 * z);
        row = StaggeredCoordinate(y, a, s);
        const double xx = IsOdd(row) ? double(x) - h : double(x);
        column = PlainCoordinate(xx, z);
        break;
    }
    default:
        column = PlainCoordinate(x, z);
        row = PlainCoordinate(y, z);
        break;
    }
    // The coarse cell treats hexes as rectangles; the refinement hands points in the slanted
    // corners to the right neighbour.
    return RefineHexForPoint(x, y, HexFromXY(column, row));
}

// Points within d = trunc(0.3z) of the centre along the staggered axis stay in the cell. Farther
// out, the slanted edge moves from h out at the centre line to d out at h across. With z 100, d is
// 30, h 50 and k 0.4; a point 45 right of and 30 below the centre meets the edge at 50-12 = 38, so
// it goes to neighbour 3.
LosHexRef RefineHexForPoint(float x, float y, const LosHexRef& ref)
{
    const int kind = MapGridKind();
    if ((kind != GridHexColumns && kind != GridHexRows) || !ref.valid) return ref;
    const std::int32_t z = MapData.LosZoomPercent;
    std::int32_t cx, cy;
    HexCentreLosInt(ref, cx, cy);
    const double d = std::trunc(0.3 * z);
    const double h = z / 2;
    // Fraction of the slanted edge's run per unit across it.
    const double k = h > 0 ? (h - d) / h : 0;
    int direction = 0;
    if (kind == GridHexColumns) {
        if (x >= cx - d && x <= cx + d) return ref;
        const double across = y >= cy ? y - cy : cy - y;
        if (x > cx + d) {
            const double edgeX = cx + h - across * k;
            if (x >= edgeX) direction = y >= cy ? 3 : 9;
        } else {
            const double edgeX = cx - h + across * k;
            if (x < edgeX) direction = y >= cy ? 1 : 7;
        }
    } else {
        if (y >= cy - d && y <= cy + d) return ref;
        const double across = x >= cx ? x - cx : cx - x;
        if (y > cy + d) {
            const double edgeY = cy + h - across * k;
            if (y >= edgeY) direction = x >= cx ? 3 : 1;
        } else {
            const double edgeY = cy - h + across * k;
            if (y < edgeY) direction = x >= cx ? 9 : 7;
        }
    }
    return direction ? NeighbourHex(ref, direction) : ref;
}

// Degrees counter-clockwise from east, with y growing downward, so a point straight below gives
// 270 and (0,0) to (10,-10) gives 45. The axis cases are returned exactly, and identical points
// give 0.
float BearingDegrees(float x1, float y1, float x2, float y2)
{
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    if (dx == 0 && dy == 0) return 0;
    if (dx == 0) return dy > 0 ? 270 : 90;
    if (dy == 0) return dx >= 0 ? 0 : 180;
    double a = std::atan2(-dy, dx) / DegToRad;
    if (a < 0) a += 360;
    return static_cast<float>(a);
}

void PolarOffset(float x, float y, float angleDegrees, float distance, float& px, float& py)
{
    PolarPoint(x, y, angleDegrees, distance, true, px, py);
}

void ResetLosSamples(std::vector<lospath_struct>& samples, int count)
{
    // Clears only the first count samples, bounded by the vector's size; positions and other
    // location fields are left as they are.
    const int n = std::min<int>(count, static_cast<int>(samples.size()));
    for (int i = 0; i < n; ++i) {
        lospath_struct& s = samples[static_cast<std::size_t>(i)];
        s.in_loc_len = 0;
        s.ground_elev = 0;
        s.los_elev = 0;
        s.block_pts = 0;
        s.loc.index = MapData.MapHexCount;
    }
}

// Walks from first to last in either direction. The k-th sample lies k spacings from the spotter's
// centre, truncated to whole units, so padding behind the spotter also gets a positive dist.
void ExtendLosSamples(los_type_struct& rec, int first, int last, float directionDegrees, std::int32_t sx,
                      std::int32_t sy, float spacing, bool curvature)
{
    const int stepDir = last >= first ? 1 : -1;
    float d = spacing;
    for (int i = first; stepDir > 0 ? i <= last : i >= last; i += stepDir) {
        lospath_struct& s = rec.path[static_cast<std::size_t>(i)];
        const double len = std::trunc(d);
        double px, py;
        PointAtAngle(sx, sy, directionDegrees, len, px, py);
        s.x = static_cast<float>(px);
        s.y = static_cast<float>(py);
        s.loc = PointToHex(s.x, s.y);
        s.dist = static_cast<std::int32_t>(len);
        SampleGroundElevation(rec.path, i, curvature);
        d += spacing;
    }
}

// Returns the distance from a point to the edge of the box along the bearing. Points on an edge
// are moved one unit inside, and bearings within a degree of an axis use the straight distance.
// Otherwise it takes the nearer of the two edge crossings: from the middle of a 0 to 100 box at 45
// degrees, both crossings are 50/0.707, about 70.7.
float BoxExitIntercept(float left, float top, float right, float bottom, float px, float py, float bearingDegrees)
{
    // A point that has already left the box (a sample past the narrowed edge) is taken at the
    // edge: the distance asked for lies ahead of it, never back to an edge it passed.
    double x = std::clamp<double>(px, std::min(left, right), std::max(left, right));
    double y = std::clamp<double>(py, std::min(top, bottom), std::max(top, bottom));
    if (x == left) x += 1;
    else if (x == right) x -= 1;
    if (y == top) y += 1;
    else if (y == bottom) y -= 1;
    const double b = bearingDegrees;
    if (b > 359 && b < 360) return static_cast<float>(std::fabs(right - x));
    if (b > 89 && b < 91) return static_cast<float>(std::fabs(y - top));
    if (b > 179 && b < 181) return static_cast<float>(std::fabs(x - left));
    if (b > 269 && b < 271) return static_cast<float>(std::fabs(bottom - y));
    const double c = std::cos(b * DegToRad), s = std::sin(b * DegToRad);
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double tx = c > 0 ? (right - x) / c : c < 0 ? (left - x) / c : inf;
    // Since y grows downward, a bearing with positive sine heads for the top edge.
    const double ty = s > 0 ? (y - top) / s : s < 0 ? (y - bottom) / s : inf;
    return static_cast<float>(std::fabs(std::min(tx, ty)));
}

// in_loc_len is the part of the ray credited to a sample's location. Within one location the whole
// spacing goes to the sample. On a change of location, the distance d from the previous sample to
// its location's box edge goes to this sample and the rest to the next one: with spacing 20 and d
// 8, this sample gets 8 and the next 12.
void SplitSampleAtHexEdge(los_type_struct& rec, int i, int count, float spacing, float bearingDegrees)
{
    std::vector<lospath_struct>& p = rec.path;
    if (i <= 0) {
        p[0].in_loc_len = 0;
        return;
    }
    lospath_struct& cur = p[static_cast<std::size_t>(i)];
    const lospath_struct& prev = p[static_cast<std::size_t>(i - 1)];
    if (LosEndpointEquals(cur.loc, prev.loc)) {
        cur.in_loc_len += spacing;
        return;
    }
    float cx, cy;
    HexCentreLos(prev.loc, cx, cy);
    const float half = 0.5f * MapData.LosZoomPercent;
    const float narrow = 0.9f * half;
    // The box is the previous location's cell, narrowed to 0.9 of the half-size along the
    // staggered axis.
    float hw = half, hh = half;
    if (MapGridKind() == GridHexColumns) hw = narrow;
    else if (MapGridKind() == GridHexRows) hh = narrow;
    const float d = BoxExitIntercept(cx - hw, cy - hh, cx + hw, cy + hh, prev.x, prev.y, bearingDegrees);
    if (d < spacing) {
        cur.in_loc_len += d;
        if (i + 1 < count) p[static_cast<std::size_t>(i + 1)].in_loc_len += spacing - d;
    } else {
        cur.in_loc_len += spacing;
    }
}

void ComputeSampleHexLengths(los_type_struct& rec, int count, float spacing, float bearingDegrees)
{
    // All lengths are zeroed before the split pass, because each split can add to the next sample
    // before that sample is visited; zeroing inside the same loop would lose that amount.
    for (int i = 0; i < count; ++i) rec.path[static_cast<std::size_t>(i)].in_loc_len = 0;
    for (int i = 0; i < count; ++i) SplitSampleAtHexEdge(rec, i, count, spacing, bearingDegrees);
}

void ResetSampleRange(int first, los_type_struct& rec)
{
    // clean_from is the first sample known to be reset. This clears the samples from first up to
    // clean_from, e.g. after a 300-sample ray a 200-sample ray clears 200 to 299, and then
    // clean_from becomes first.
    const int size = static_cast<int>(rec.path.size());
    first = std::max(first, 0);
    // Samples from clean_from on were reset before and not written since.
    const int end = std::min(std::max(rec.clean_from, first), size);
    for (int i = first; i < end; ++i) ClearSampleLocation(rec.path[static_cast<std::size_t>(i)]);
    rec.clean_from = std::min(first, size);
}

bool CastLosRay(const LosHexRef& spot, const LosHexRef& tgt, float step, int padCount, int z, bool curvature,
                los_type_struct& rec, LosRayLayout& layout)
{
    if (z <= 0 || !(step > 0) || padCount < 1 || MapData.MapCols <= 0) return false;
    std::int32_t sx, sy, tx, ty;
    HexCentreLosInt(spot, sx, sy);
    HexCentreLosInt(tgt, tx, ty);
    double bearing, distance;
    // When the spotter and target share a location, a random bearing and a distance from z/10 to
    // just under z/2 give the ray some length; with zoom 100, that is 10 to 49.
    if (LosEndpointEquals(spot, tgt)) {
        bearing = PlayRandomRaw() % 360;
        const int span = z * 4 / 10;
        distance = (span > 0 ? PlayRandomRaw() % span : 0) + z / 10;
    } else {
        bearing = BearingDegrees(sx, sy, tx, ty);
        distance = PointDistance(sx, sy, tx, ty);
    }
    if (!(distance > 0)) return false;
    // The fewest samples any step gives: refuse a pad count that leaves no room under the limit.
    const int fewest = distance < 5 ? static_cast<int>(std::ceil(distance)) : 5;
    if (static_cast<long long>(fewest) + 2LL * padCount >= SampleLimit) return false;

    const double back = OppositeAngle(bearing);
    const double inc = std::ceil(0.1 * step);
    double st = step;
    int n = 0;
    float spacing = 0, dx = 0, dy = 0;
    // Samples are ceil(distance/step), capped at the limit. Fewer than 5 are raised to 5, or to
    // one per unit when the distance is under 5; a distance of 1000 with step 10 gives 100 samples
    // 10 apart. While the total with padding reaches the limit, the step grows by a tenth of the
    // first step and the loop retries.
    for (;;) {
        const double nd = std::ceil(distance / st);
        n = nd > SampleLimit ? SampleLimit : static_cast<int>(nd);
        if (n < 5) {
            st = std::max(distance / 5, 1.0);
            n = distance < 5 ? static_cast<int>(std::ceil(distance)) : 5;
        }
        spacing = static_cast<float>(distance / n);
        PolarOffset(0, 0, static_cast<float>(bearing), spacing, dx, dy);
        if (n + 2 * padCount < SampleLimit) break;
        if (st < 1) st = 1;
        st += inc;
    }
    const int count = n + 2 * padCount;
    // The sample vector grows when needed and never shrinks.
    if (static_cast<int>(rec.path.size()) < count) rec.path.resize(static_cast<std::size_t>(count));
    ResetLosSamples(rec.path, count);
    rec.clean_from = std::max(rec.clean_from, count);

    // The spotter is sample padCount and the target padCount+n; the padding runs backward before
    // the spotter and on past the target.
    const int p = padCount;
    lospath_struct& s0 = rec.path[static_cast<std::size_t>(p)];
    s0.x = static_cast<float>(sx);
    s0.y = static_cast<float>(sy);
    s0.loc = spot;
    s0.dist = 0;
    s0.in_loc_len = 0;
    SampleGroundElevation(rec.path, p, curvature);
    ExtendLosSamples(rec, p - 1, 0, static_cast<float>(back), sx, sy, spacing, curvature);
    ExtendLosSamples(rec, p + 1, count - 1, static_cast<float>(bearing), sx, sy, spacing, curvature);
    ComputeSampleHexLengths(rec, count, spacing, static_cast<float>(bearing));

    layout.spot_sample = p;
    layout.tgt_sample = p + n;
    layout.sample_count = count;
    layout.step_dx = dx;
    layout.step_dy = dy;
    // The layout carries bearings in radians, though they are computed in degrees.
    layout.bearing = static_cast<float>(bearing * DegToRad);
    layout.back_bearing = static_cast<float>(back * DegToRad);
    layout.distance = static_cast<float>(distance);
    layout.spacing = spacing;
    return true;
}

// ---- ground ---------------------------------------------------------------------------------------

std::int32_t GetEyeElevation(const LosHexRef& ref, std::int32_t heightAboveGround)
{
    // Saturates instead of wrapping: a height far outside any map stays the highest or the lowest.
    const std::int64_t e = std::int64_t(GetHexElevation(ref.index)) + heightAboveGround;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(e, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t EarthCurvatureDrop(std::int32_t elevation, double distance)
{
    if (distance < 100) return 0;
    const double r = EarthRadius + elevation;
    const double theta = distance / (2 * std::numbers::pi * r) * 360.0;
    if (theta >= 90) return static_cast<std::int32_t>(std::floor(r));
    return static_cast<std::int32_t>(std::floor(r - r * std::sin((90.0 - theta) * DegToRad)));
}

// The sample's ground is its location's elevation when it lies within a third of a hex of the
// centre. Farther out, two neighbours are chosen by the angle sector. The line from the first
// neighbour's centre through the sample meets the line from the centre to the second neighbour;
// the elevation there is interpolated from e0 toward e2, and then from that point toward e1 at the
// sample. Off-map neighbours use the centre and its elevation.
void SampleGroundElevation(std::vector<lospath_struct>& samples, int i, bool curvature)
{
    lospath_struct& s = samples[static_cast<std::size_t>(i)];
    const std::int32_t e0 = GetEyeElevation(s.loc, 0);
    s.ground_elev = static_cast<float>(e0);
    if (!s.loc.valid || !InTable(s.loc.index)) return;

    std::int32_t cx, cy;
    HexCentreLosInt(s.loc, cx, cy);
    const double px = s.x, py = s.y;
    // y up; written as cy - py so that a point level with the centre gives +0 and an angle of 180.
    const double dx = px - cx, dy = cy - py;
    const double third = MapData.LosZoomPercent / 3.0f;
    double ground = e0;
    if (std::fabs(std::trunc(dx)) > third || std::fabs(std::trunc(dy)) > third) {
        const int a = static_cast<int>(std::trunc(std::atan2(dy, dx) / DegToRad));
        int d1 = 0, d2 = 0;
        switch (MapGridKind()) {
        case GridHexColumns:
            // Sectors are 60 degrees wide: an angle of 45, up and to the right, takes neighbours 8
            // and 9.
            if (a >= 150 || a <= -150) { d1 = 1; d2 = 7; }
            else if (a >= 90) { d1 = 7; d2 = 8; }
            else if (a >= 30) { d1 = 8; d2 = 9; }
            else if (a >= -30) { d1 = 9; d2 = 3; }
            else if (a >= -90) { d1 = 3; d2 = 2; }
            else { d1 = 2; d2 = 1; }
            break;
        case GridHexRows:
            if (a >= 120) { d1 = 7; d2 = 4; }
            else if (a >= 60) { d1 = 9; d2 = 7; }
            else if (a >= 0) { d1 = 6; d2 = 9; }
            else if (a >= -60) { d1 = 3; d2 = 6; }
            else if (a >= -120) { d1 = 1; d2 = 3; }
            else { d1 = 4; d2 = 1; }
            break;
        case GridSquares:
            if (a >= 90) { d1 = 8; d2 = 4; }
            else if (a >= 0) { d1 = 6; d2 = 8; }
            else if (a >= -90) { d1 = 2; d2 = 6; }
            else { d1 = 4; d2 = 2; }
            break;
        default:
            break;
        }
        const LosHexRef n1 = NeighbourHex(s.loc, d1);
        const LosHexRef n2 = NeighbourHex(s.loc, d2);
        double e1 = e0, e2 = e0;
        double x1 = cx, y1 = cy, x2 = cx, y2 = cy;
        if (n1.valid) {
            std::int32_t ix, iy;
            HexCentreLosInt(n1, ix, iy);
            e1 = GetHexElevation(n1.index);
            x1 = ix;
            y1 = iy;
        }
        if (n2.valid) {
            std::int32_t ix, iy;
            HexCentreLosInt(n2, ix, iy);
            e2 = GetHexElevation(n2.index);
            x2 = ix;
            y2 = iy;
        }
        // Points less than a unit apart are pushed one unit away, and a parallel slope is moved by
        // 0.0001, so no division by zero occurs.
        if (std::fabs(py - y1) < 1) y1 = y1 < py ? std::trunc(py - 1) : std::trunc(py + 1);
        if (std::fabs(px - x1) < 1) x1 = x1 < px ? std::trunc(px - 1) : std::trunc(px + 1);
        if (y2 == cy) y2 = cy + 1;
        if (x2 == cx) x2 = cx + 1;
        const double m1 = (py - y1) / (px - x1);
        const double b1 = y1 - m1 * x1;
        double m2 = (y2 - cy) / (x2 - cx);
        const double b2 = y2 - m2 * x2;
        if (std::fabs(m1 - m2) < 0.0001) m2 = m2 <= m1 ? m1 - 0.0001 : m1 + 0.0001;
        const double xi = (b2 - b1) / (m1 - m2);
        const double yi = m2 * xi + b2;
        const double ci = std::hypot(xi - cx, yi - cy);
        const double cn2 = std::hypot(x2 - cx, y2 - cy);
        const double eI = e0 + (ci / cn2) * (e2 - e0);
        const double pi = std::hypot(px - xi, py - yi);
        double dd = std::hypot(x1 - xi, y1 - yi);
        if (dd < 1) dd = 1;
        if (dd < pi) dd = pi;
        ground = eI + (pi / dd) * (e1 - eI);
    }
    // The drop is taken at elevation 0 over the sample's distance from the spotter, so the padding
    // behind the spotter is lowered too.
    if (curvature) ground -= std::abs(EarthCurvatureDrop(0, s.dist));
    s.ground_elev = static_cast<float>(ground);
}

// ---- evaluation -----------------------------------------------------------------------------------

std::int32_t ComputeLos(std::int32_t spotIndex, std::int32_t spotHeight, std::int32_t tgtIndex,
                        std::int32_t tgtHeight, bool stopEarly)
{
    // Heights below 1 are raised to 1; the result is the obstruction, 0 to 100, truncated to an
    // integer.
    spotHeight = std::max(spotHeight, 1);
    tgtHeight = std::max(tgtHeight, 1);
    const LosHexRef spot = HexFromIndex(spotIndex);
    const LosHexRef tgt = HexFromIndex(tgtIndex);
    const float r = RunLos(spot, tgt, spotHeight, tgtHeight, stopEarly, LosOptions, LosResult);
    return static_cast<std::int32_t>(r);
}

float RunLos(const LosHexRef& spot, const LosHexRef& tgt, std::int32_t spotHeight, std::int32_t tgtHeight,
             bool stopEarly, los_options_struct options, los_type_struct& rec)
{
    const std::int32_t z = MapData.LosZoomPercent;
    // The step is step_pct percent of the zoom: 25 percent at zoom 100 gives 25. The padding is
    // asked to reach 1000 units.
    const float step = static_cast<float>(options.step_pct * 0.01 * z);
    return LosBetweenHexes(spot, tgt, step, z, 1000.0f, spotHeight, tgtHeight, float(options.spot_end_pct),
                           float(options.tgt_end_pct), static_cast<std::int32_t>(options.range_setting),
                           stopEarly, rec);
}

namespace {

// Heights above ground and positions the engine takes: far beyond any map's sizes the sample
// coordinates and elevations would leave the range of their types.
constexpr std::int64_t kLosHeightLimit = 10000000;

// Accepts references up to about four map sizes outside the map; nothing farther is cast.
bool WithinLosBounds(const LosHexRef& ref)
{
    const std::int64_t cols = std::max(MapData.MapCols, 0), rows = std::max(MapData.MapRows, 0);
    const std::int64_t count = std::max(MapData.MapHexCount, 0);
    const std::int64_t i = ref.index, c = ref.column, r = ref.row;
    return i >= -(4 * count + cols) && i <= 4 * count + cols && c >= -(4 * cols + 4) && c <= 4 * cols + 4 &&
           r >= -(4 * rows + 4) && r <= 4 * rows + 4;
}

bool WithinLosBounds(std::int32_t height) { return height >= -kLosHeightLimit && height <= kLosHeightLimit; }

// A check that has no layout: nothing is sampled and the line counts as blocked.
float RefuseLos(los_type_struct& rec)
{
    rec.complete = 0;
    rec.sample_count = 0;
    rec.spot_sample = 0;
    rec.tgt_sample = 0;
    rec.range = 0;
    rec.obstruction = 100;
    ResetSampleRange(0, rec);
    return 100;
}

}  // namespace

float LosBetweenHexes(const LosHexRef& spot, const LosHexRef& tgt, float step, std::int32_t z, float padDistance,
                      std::int32_t spotHeight, std::int32_t tgtHeight, float spotPct, float tgtPct,
                      std::int32_t rangeSetting, bool stopEarly, los_type_struct& rec)
{
    // The padding is at least two steps long.
    if (padDistance < 2 * step) padDistance = std::trunc(2 * step);
    rec.spot_elev_agl = spotHeight;
    rec.tgt_elev_agl = tgtHeight;
    rec.spot = spot;
    rec.tgt = tgt;
    rec.spot_end_pct = spotPct;
    rec.tgt_end_pct = tgtPct;
    rec.los_zoom = z;
    rec.complete = 1;
    rec.validity = 0;
    // Bit 1 marks a spotter outside the table and bit 2 a target outside it; the check still runs.
    if (!spot.valid || !InTable(spot.index)) rec.validity |= 1;
    if (!tgt.valid || !InTable(tgt.index)) rec.validity |= 2;
    rec.flags = 0;
    rec.spot_elev_abs = GetEyeElevation(spot, spotHeight);
    rec.tgt_elev_abs = GetEyeElevation(tgt, tgtHeight);

    if (z <= 0 || !(step > 0) || MapData.MapCols <= 0 || MapData.MapHexCount <= 0) return RefuseLos(rec);
    if (!WithinLosBounds(spot) || !WithinLosBounds(tgt) || !WithinLosBounds(spotHeight) || !WithinLosBounds(tgtHeight))
        return RefuseLos(rec);
    const double pads = std::ceil(double(padDistance) / step);
    if (!(pads < SampleLimit / 2)) return RefuseLos(rec);
    LosRayLayout layout;
    if (!CastLosRay(spot, tgt, step, static_cast<int>(pads), z, true, rec, layout)) return RefuseLos(rec);
    // CastLosRay set clean_from to at least the sample count, so this clears the samples a longer
    // earlier ray left past the end.
    ResetSampleRange(layout.sample_count, rec);

    rec.spacing = layout.spacing;
    rec.step_dx = layout.step_dx;
    rec.step_dy = layout.step_dy;
    rec.bearing = layout.bearing;
    rec.back_bearing = layout.back_bearing;
    rec.sample_count = layout.sample_count;
    rec.range = static_cast<std::int32_t>(layout.distance);
    rec.spot_sample = layout.spot_sample;
    rec.tgt_sample = layout.tgt_sample;

    float slope = 0;
    std::uint8_t flags = 0;
    if (BuildLosLine(rec.path, layout.spot_sample, spotHeight, layout.tgt_sample, tgtHeight, layout.sample_count,
                     stopEarly, slope))
        flags |= 2;
    rec.slope = slope;
    // A ground crossing with stopEarly skips the terrain count; rec.complete keeps the 1 set
    // above.
    if (stopEarly && flags) {
        rec.flags = flags;
        rec.obstruction = 100;
        return 100;
    }
    std::uint8_t complete = 0;
    float r = EvaluateLosSamples(rec.path, layout.sample_count, rangeSetting, layout.spot_sample,
                                 layout.tgt_sample, rec.range, spotPct, tgtPct, spot, tgt, stopEarly, complete);
    if (r >= 100) {
        flags |= 16;
        r = 100;
    } else if (r < 0) {
        r = 0;
    }
    if (flags) r = 100;
    rec.obstruction = static_cast<std::int32_t>(r);
    rec.complete = complete;
    rec.flags = flags;
    return r;
}

// A straight line from the spotter's eye to the target's eye, extended over the padding with the
// same slope. Spotter ground 100 with height 10 at sample 50 and target ground 130 with height 10
// at sample 80 give slope 1, so sample 60 is at 120. Only samples from spotter to target can count
// as a hit.
bool BuildLosLine(std::vector<lospath_struct>& samples, int spotSample, std::int32_t spotHeight, int tgtSample,
                  std::int32_t tgtHeight, int count, bool stopEarly, float& slope)
{
    const float e1 = samples[static_cast<std::size_t>(spotSample)].ground_elev + spotHeight;
    const float e2 = samples[static_cast<std::size_t>(tgtSample)].ground_elev + tgtHeight;
    slope = (e2 - e1) / float(tgtSample - spotSample);
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)].los_elev = e1 + float(i - spotSample) * slope;
    bool hit = false;
    for (int i = spotSample; i <= tgtSample; ++i) {
        const lospath_struct& s = samples[static_cast<std::size_t>(i)];
        if (s.los_elev < s.ground_elev) {
            hit = true;
            if (stopEarly) break;
        }
    }
    // The end values are set exactly, so rounding in the slope product cannot move them.
    samples[static_cast<std::size_t>(spotSample)].los_elev = e1;
    samples[static_cast<std::size_t>(tgtSample)].los_elev = e2;
    return hit;
}

// Scores every sample, but only those from spotter to target add to the totals. Every 100 units
// travelled, remain becomes the share still open, (100 - r)/100: after r = 40, a sample with 20
// block points adds 12. The floor of 10 percent (5 for objects) keeps each weight from dropping
// below that share, or below zero.
float EvaluateLosSamples(std::vector<lospath_struct>& samples, int count, std::int32_t rangeSetting,
                         int spotSample, int tgtSample, std::int32_t range, float spotPct, float tgtPct,
                         const LosHexRef& /*spot*/, const LosHexRef& /*tgt*/, bool stopEarly, std::uint8_t& complete)
{
    float cumRange = 0, cumBlock = 0, cumObject = 0;
    float remain = 1, travelled = 0, since = 0, r = 0;
    std::vector<std::int32_t> codes, pcts, sideCodes, seen;
    complete = 0;
    for (int i = 0; i < count; ++i) {
        lospath_struct& s = samples[static_cast<std::size_t>(i)];
        s.block_pts = 0;
        s.range_pts = 0;
        s.reserved = 0;
        s.top_height = 0;
        s.cum_block = 0;
        s.cum_object = 0;
        s.cum_range = 0;
        s.block_weighted = 0;
        s.object_weighted = 0;
        const std::int32_t hag = static_cast<std::int32_t>(s.los_elev - s.ground_elev);
        const float rangePts = rangeSetting > 0 ? GetRangePoints(s.los_elev, s.in_loc_len, rangeSetting) : 0;
        codes.clear();
        pcts.clear();
        const float t = GetSampleTerrainPoints(s.loc.index, hag, s.in_loc_len, codes, pcts, s.top_height);
        float hs = 0;
        sideCodes.clear();
        if (i > 0) {
            const lospath_struct& prev = samples[static_cast<std::size_t>(i - 1)];
            // Hexside points are counted only when both samples have length; line and ground at
            // the crossing are taken between them in proportion to their lengths.
            if (prev.in_loc_len > 0 && s.in_loc_len > 0) {
                const float f = s.in_loc_len / (prev.in_loc_len + s.in_loc_len);
                const float line = prev.los_elev + f * (s.los_elev - prev.los_elev);
                const float ground = prev.ground_elev + f * (s.ground_elev - prev.ground_elev);
                hs = GetHexsidePoints(prev.loc, s.loc, line - ground, s.in_loc_len, sideCodes);
            }
        }
        seen.clear();
        for (std::int32_t c : codes) AppendOnce(seen, c);
        for (std::int32_t c : sideCodes) AppendOnce(seen, c);
        s.codes_text = IntsToText(seen);
        s.pcts_text.clear();

        float factor = 1;
        // The first 50 units use the spotter's percentage and the last 50 before the range use the
        // target's; on a ray under 100 units long the target's wins.
        if (travelled <= 50) factor = 0.01f * spotPct;
        if (travelled >= range - 50) factor = 0.01f * tgtPct;
        const float terrainPart = std::min(factor * t, 500.0f);
        const float sidePart = std::min(hs, 500.0f);
        s.block_pts = std::min(terrainPart + sidePart, 1000.0f);
        s.object_pts = 0;
        s.range_pts = std::min(rangePts, 1000.0f);

        if (i >= spotSample && i <= tgtSample) {
            cumRange += s.range_pts;
            const float w = std::max(s.block_pts * remain, 0.1f * s.block_pts);
            cumBlock += w;
            const float wo = std::max(s.object_pts * remain, 0.05f * s.object_pts);
            cumObject += wo;
            s.cum_range = cumRange;
            s.cum_block = cumBlock;
            s.block_weighted = w;
            s.cum_object = cumObject;
            s.object_weighted = wo;
            r = cumBlock + cumRange;
            // An early return leaves complete at 0.
            if (stopEarly && r >= 100) return r;
            travelled += s.in_loc_len;
            since += s.in_loc_len;
            if (since >= 100) {
                remain = 0.01f * (100 - r);
                since = 0;
            }
        }
    }
    complete = 1;
    return r;
}

// A terrain counts only when it is at least as tall as the line's height above ground. Its points
// are scaled per 100 units of length: 20 points over 50 units give 10. topHeight is only raised,
// never reset.
float GetSampleTerrainPoints(std::int32_t index, std::int32_t hag, float length, std::vector<std::int32_t>& codes,
                             std::vector<std::int32_t>& pcts, std::int32_t& topHeight)
{
    codes.clear();
    pcts.clear();
    if (!InTable(index)) return 0;
    GetHexLosTerrains(HexFromIndex(index), false, codes, pcts);
    float sum = 0;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const los_ter_struct* e = TecEntry(codes[k], false);
        const std::int32_t h = e ? e->heightAgl : 0;
        topHeight = std::max(topHeight, h);
        if (e && h >= hag)
            sum += ScaleTerrainPoints(e->blockPoints * (1 - 0.01f * pcts[k]), false, length);
    }
    return sum;
}

// Offers terrain1, terrain2 and the further symbols once each, keeping only codes inside the
// symbol table; every percentage is 0. An in-table location always yields at least one code.
int GetHexLosTerrains(const LosHexRef& ref, bool /*includeLineTypes*/, std::vector<std::int32_t>& codes,
                      std::vector<std::int32_t>& pcts)
{
    codes.clear();
    pcts.clear();
    if (!IsHexRefValid(ref) || !ref.valid || !InTable(ref.index)) return 0;
    const HexType_struct& rec = HexRecords[static_cast<std::size_t>(ref.index)];
    const std::int32_t tecCount = static_cast<std::int32_t>(TecSymbols.size());
    auto offer = [&](std::int32_t code) {
        if (code >= 0 && code < tecCount && std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
            pcts.push_back(0);
        }
    };
    offer(rec.terrain1);
    offer(rec.terrain2);
    for (const hex_item_info_struct& item : rec.more_terrain) offer(item.item_ref);
    if (codes.empty()) {
        // The open-ground symbol stands for a location without charted terrain; only symbols the
        // set still has are looked at.
        std::int32_t code = 0;
        const std::int32_t n = std::min(tecCount, TerrainSymbolCount());
        for (std::int32_t i = 0; i < n; ++i) {
            const QString& name = TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(i)].Name;
            if (name.compare(QLatin1String("OPEN"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("Clear"), Qt::CaseInsensitive) == 0) {
                code = i;
                break;
            }
        }
        codes.push_back(code);
        pcts.push_back(0);
    }
    return static_cast<int>(codes.size());
}

// The codes returned carry HexsideFlag. Points are not scaled by length, and a side counts only
// when it is at least as tall as the line where it is crossed.
float GetHexsidePoints(const LosHexRef& a, const LosHexRef& b, float crossingHeight, float /*length*/,
                       std::vector<std::int32_t>& codes)
{
    codes.clear();
    if (LosEndpointEquals(a, b) || a.index == b.index) return 0;
    if (!a.valid || !InTable(a.index) || !b.valid || !InTable(b.index)) return 0;
    const int d = DirectionBetweenHexes(a.index, b.index);
    std::vector<std::int32_t> sideCodes, pcts;
    GetHexsideCodes(a, b, d, sideCodes, pcts);
    float sum = 0;
    for (std::size_t k = 0; k < sideCodes.size(); ++k) {
        const los_ter_struct* e = TecEntry(sideCodes[k] - HexsideFlag, true);
        if (!e) continue;
        codes.push_back(sideCodes[k]);
        if (e->heightAgl >= crossingHeight) sum += (100 - pcts[k]) * 0.01f * e->blockPoints;
    }
    return sum;
}

// Each location owns some of its sides, marked by bits on its side items, and the side between a
// and b is read from whichever owns it. A column hex owns its lower-left (1), upper-left (2) and
// top (4) sides; a row hex owns its lower-left (8), left (16) and upper-left (32); a square owns
// its left (64) and top (128).
int GetHexsideCodes(const LosHexRef& a, const LosHexRef& b, int direction, std::vector<std::int32_t>& codes,
                    std::vector<std::int32_t>& pcts)
{
    codes.clear();
    pcts.clear();
    if (LineDefs.empty() || !IsHexRefValid(a) || !IsHexRefValid(b)) return 0;
    const std::int32_t cols = MapData.MapCols;
    std::int32_t owner = -1;
    std::uint8_t bit = 0;
    std::vector<std::int32_t> types;
    auto listAll = [&](const std::vector<std::int32_t>& found) {
        for (std::int32_t t : found) {
            codes.push_back(HexsideFlag + t);
            pcts.push_back(0);
        }
    };
    switch (MapGridKind()) {
    case GridHexColumns:
        switch (direction) {
        case 1: owner = a.index; bit = 1; break;
        case 2: owner = b.index; bit = 4; break;
        case 3: owner = b.index; bit = 2; break;
        case 7: owner = a.index; bit = 2; break;
        case 8: owner = a.index; bit = 4; break;
        case 9: owner = b.index; bit = 1; break;
        default: return 0;
        }
        break;
    case GridHexRows:
        switch (direction) {
        case 1: owner = a.index; bit = 8; break;
        case 3: owner = b.index; bit = 32; break;
        case 4: owner = a.index; bit = 16; break;
        case 6: owner = b.index; bit = 16; break;
        case 7: owner = a.index; bit = 32; break;
        case 9: owner = b.index; bit = 8; break;
        default: return 0;
        }
        break;
    case GridSquares: {
        // A diagonal step crosses a corner: a type counts when both sides meeting there carry it.
        std::int32_t o1 = -1, o2 = -1;
        std::uint8_t b1 = 0, b2 = 0;
        switch (direction) {
        case 2: owner = a.index + cols; bit = 128; break;
        case 4: owner = a.index; bit = 64; break;
        case 6: owner = a.index + 1; bit = 64; break;
        case 8: owner = a.index; bit = 128; break;
        case 1: o1 = a.index; b1 = 64; o2 = a.index + cols; b2 = 128; break;
        case 3: o1 = a.index + 1; b1 = 64; o2 = a.index + cols; b2 = 128; break;
        case 7: o1 = a.index; b1 = 64; o2 = a.index; b2 = 128; break;
        case 9: o1 = a.index; b1 = 128; o2 = a.index + 1; b2 = 64; break;
        default: return 0;
        }
        if (o1 >= 0) {
            if (!InTable(o1) || !InTable(o2)) return 0;
            std::vector<std::int32_t> first, second, both;
            SideTypesWithBit(o1, b1, first);
            SideTypesWithBit(o2, b2, second);
            for (std::int32_t t : first)
                if (std::find(second.begin(), second.end(), t) != second.end()) AppendOnce(both, t);
            listAll(both);
            return static_cast<int>(codes.size());
        }
        break;
    }
    default:
        return 0;
    }
    if (!InTable(owner)) return 0;
    SideTypesWithBit(owner, bit, types);
    listAll(types);
    return static_cast<int>(codes.size());
}

// Only lines at elevation 100 or below earn range points, which give the length as a percentage of
// the setting: 50 units with setting 1000 give 5.
float GetRangePoints(float lineElevation, float length, std::int32_t rangeSetting)
{
    if (lineElevation > 100 || rangeSetting <= 0) return 0;
    return length * 100 / rangeSetting;
}

// Always reports flag false and pct 100.
std::int32_t GetTecBlockingPoints(std::int32_t code, bool lineType, bool& flag, std::int32_t& pct)
{
    flag = false;
    pct = 100;
    return TecBlockingPoints(code, lineType);
}

std::int32_t TecBlockingPoints(std::int32_t code, bool lineType)
{
    const los_ter_struct* e = TecEntry(code, lineType);
    return e ? e->blockPoints : 0;
}

// Line types are taken as they are; other terrain is scaled per 100 units of length.
float ScaleTerrainPoints(float points, bool lineType, float length)
{
    return lineType ? points : points * 0.01f * length;
}

// Digits build a number capped at the 32-bit maximum, commas end it and any other character is
// skipped. "1,,2" gives 1, 0, 2; "1,2," gives 1, 2; "-5" gives 5; empty text gives nothing.
std::vector<std::int32_t> ParseIntList(const QString& text)
{
    std::vector<std::int32_t> out;
    std::int64_t current = 0;
    bool any = false;
    for (QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            current = std::min<std::int64_t>(current * 10 + (ch.unicode() - '0'), std::numeric_limits<std::int32_t>::max());
            any = true;
        } else if (ch == QLatin1Char(',')) {
            out.push_back(static_cast<std::int32_t>(current));
            current = 0;
            any = false;
        }
    }
    if (any) out.push_back(static_cast<std::int32_t>(current));
    return out;
}

// Keeps the target's values in their order, including any duplicates, and adds the new values from
// text that are not yet present.
void MergeIntListText(QString& target, const QString& text)
{
    std::vector<std::int32_t> merged = ParseIntList(target);
    for (std::int32_t v : ParseIntList(text))
        if (std::find(merged.begin(), merged.end(), v) == merged.end()) merged.push_back(v);
    target = IntsToText(merged);
}

// The hexside flag is tested first, so a code with both flags loses only that one; plain symbol
// codes return false unchanged.
bool DecodeTerrainCode(std::int32_t& code, bool& isHexside)
{
    isHexside = false;
    if (code & HexsideFlag) {
        code &= ~HexsideFlag;
        isHexside = true;
        return true;
    }
    if (code & LineTypeFlag) {
        code &= ~LineTypeFlag;
        return true;
    }
    return false;
}

// Kind 0 names terrain symbols and kind 1 names line types; anything else, or an index out of
// range, gives "UnKnown Terrain".
QString TerrainName(std::int32_t index, int kind)
{
    if (kind == 0 && index >= 0 && index < TerrainSymbolCount())
        return TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(index)].Name;
    if (kind == 1 && index >= 0 && index < LineTypeCount()) return LineDefs[static_cast<std::size_t>(index)].LineName;
    return QStringLiteral("UnKnown Terrain");
}

void GetLosLocationExtras(const LosHexRef& /*ref*/, std::array<std::int32_t, 7>& extras)
{
    extras.fill(0);
}
