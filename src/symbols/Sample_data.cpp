/*
 * Builds the sample content on disk: a terrain symbol set drawn from simple shapes, a unit set, a
 * sample map that uses every kind of layer, and the default layer configuration. For the tile
 * edition it builds a hex-rows terrain set and two tiles. Each builder fills the program-wide
 * stores (symbol sets, MapLayers, LayerDrawOrder, MapData, LineDefs) and then saves them through
 * the file routines. MakeSampleData and MakeTilewrightData therefore call ResetAllData and
 * ResetMapFileGlobals before and after, so none of the samples stays in memory. The terrain set is
 * built before the map or tiles that place its symbol indices. All art is drawn in CellPainter's
 * 60-unit coordinates and scaled to each level's cell size.
 */
#include "symbols/Sample_data.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "core/Side_files.h"
#include "core/Sketch_records.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"

#include <QDir>
#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Red goes in the low byte, green in the next and blue above: Rgb(16, 16, 16) = 16 + 4096 +
// 1048576 = 1052688.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r) + TColor(g) * 256 + TColor(b) * 65536; }

// Outlines are near-black: pure black is see-through on a sheet.
constexpr TColor kInk = Rgb(16, 16, 16);

// Draws in a cell of c pixels with coordinates given on a 60-pixel cell.
class CellPainter {
public:
    // Keeps only the bitmap's canvas pointer, so the bitmap must outlive the painter.
    CellPainter(TBitmap* bitmap, int width, int height) : cv_(bitmap->Canvas()), w_(width), h_(height) {}

    // Scales a 60-unit coordinate by integer division: on a 45-pixel cell, X(30) = 1350 / 60 = 22.
    int X(int v) const { return v * w_ / 60; }
    int Y(int v) const { return v * h_ / 60; }
    // Pen widths scale with the cell width but never drop below 1: width 2 gives 1 pixel on a
    // 30-pixel cell and 2 on a 60-pixel cell, and width 1 on a 30-pixel cell rounds to 0 and is
    // raised to 1.
    int Pen(int v) const { return std::max(1, v * w_ / 60); }

    void Fill(TColor colour)
    {
        cv_->Brush.Style = bsSolid;
        cv_->Brush.Color = colour;
        cv_->FillRect(Rect(0, 0, w_, h_));
    }
    void Box(int x1, int y1, int x2, int y2, TColor fill)
    {
        cv_->Brush.Style = bsSolid;
        cv_->Brush.Color = fill;
        // The right and bottom edges lie at least one pixel past the left and top, so a box that
        // scales to nothing still paints. Box(1, y, 2, ...) on a 24-pixel cell gives X(1) = X(2) =
        // 0 and is widened to 1 pixel.
        cv_->FillRect(Rect(X(x1), Y(y1), std::max(X(x2), X(x1) + 1), std::max(Y(y2), Y(y1) + 1)));
    }
    // Built from Line, so the frame's width scales with the cell like any other pen.
    void Frame(int x1, int y1, int x2, int y2, TColor pen, int width = 1)
    {
        Line(x1, y1, x2, y1, pen, width);
        Line(x2, y1, x2, y2, pen, width);
        Line(x2, y2, x1, y2, pen, width);
        Line(x1, y2, x1, y1, pen, width);
    }
    void Oval(int x1, int y1, int x2, int y2, TColor fill, TColor pen)
    {
        SetPen(pen, 1);
        cv_->Brush.Style = bsSolid;
        cv_->Brush.Color = fill;
        // The ellipse is kept at least 2 pixels across so that small cells still show a dot.
        cv_->Ellipse(X(x1), Y(y1), std::max(X(x2), X(x1) + 2), std::max(Y(y2), Y(y1) + 2));
    }
    void Shape(const std::vector<QPoint>& points, TColor fill, TColor pen)
    {
        std::vector<QPoint> scaled;
        // Every point is scaled like the other shapes before the polygon is drawn.
        for (const QPoint& p : points) scaled.emplace_back(X(p.x()), Y(p.y()));
        SetPen(pen, 1);
        cv_->Brush.Style = bsSolid;
        cv_->Brush.Color = fill;
        cv_->Polygon(scaled);
    }
    void Line(int x1, int y1, int x2, int y2, TColor pen, int width = 1)
    {
        SetPen(pen, Pen(width));
        cv_->MoveTo(X(x1), Y(y1));
        cv_->LineTo(X(x2), Y(y2));
    }

private:
    void SetPen(TColor colour, int width)
    {
        cv_->Pen.Color = colour;
        cv_->Pen.Width = width;
        cv_->Pen.Style = psSolid;
    }

    TCanvas* cv_;
    int w_;
    int h_;
};

// ---- terrain symbols ------------------------------------------------------------------------------

enum Terrain {
    // The enum order is the symbol order of the terrain set. MakeTerrainSet adds kTerrainNames in
    // this order and draws cell i with DrawTerrain(i), and the map and tiles place these values as
    // symbol indices. tTerrainCount sizes both arrays.
    tOpen, tWoods, tHills, tMountain, tDeepWater, tShallowWater, tMarsh, tSwamp, tTown, tCity,
    tDesert, tRough, tFields, tGridOverlay, tTerrainCount
};

const char* const kTerrainNames[tTerrainCount] = {
    "Open", "Woods", "Hills", "Mountain", "Deep Draft Water", "Shallow Draft Water", "Marsh", "Swamp",
    "Town", "City", "Desert", "Rough", "Fields", "Grid Overlay"};

constexpr TColor kGrass = Rgb(176, 206, 128);

// Draws three rows of chevrons 14 units apart, each 8 units wide, every 14 units while x is below
// 50. Odd rows start 6 units further right (x = 14 instead of 8), so the rows stagger.
void Waves(CellPainter& p, TColor colour)
{
    for (int row = 0; row < 3; ++row) {
        const int y = 16 + row * 14;
        for (int x = 8 + (row % 2) * 6; x < 50; x += 14) {
            p.Line(x, y, x + 4, y - 3, colour, 2);
            p.Line(x + 4, y - 3, x + 8, y, colour, 2);
        }
    }
}

// The trunk is drawn first and the crown over it, so only the trunk's lower part below the crown
// shows.
void Tree(CellPainter& p, int x, int y, int r)
{
    p.Box(x - 1, y + r - 2, x + 2, y + r + 4, Rgb(110, 80, 40));
    p.Oval(x - r, y - r, x + r, y + r, Rgb(46, 118, 52), Rgb(24, 72, 30));
}

void House(CellPainter& p, int x, int y, TColor wall, TColor roof)
{
    p.Box(x, y, x + 9, y + 7, wall);
    p.Frame(x, y, x + 9, y + 7, kInk);
    p.Shape({{x - 1, y}, {x + 5, y - 5}, {x + 11, y}}, roof, kInk);
}

// An index outside the enum falls to default and draws nothing, which leaves the bitmap as it was
// created.
void DrawTerrain(int symbol, CellPainter& p)
{
    switch (symbol) {
    case tOpen:
        p.Fill(kGrass);
        for (const QPoint q : {QPoint(15, 20), QPoint(38, 14), QPoint(26, 40), QPoint(44, 36), QPoint(18, 46)}) {
            p.Line(q.x(), q.y(), q.x() - 2, q.y() - 4, Rgb(110, 150, 70));
            p.Line(q.x(), q.y(), q.x() + 2, q.y() - 4, Rgb(110, 150, 70));
        }
        break;
    case tWoods:
        p.Fill(Rgb(128, 176, 96));
        Tree(p, 20, 18, 8);
        Tree(p, 40, 20, 8);
        Tree(p, 30, 36, 9);
        Tree(p, 16, 40, 6);
        Tree(p, 45, 40, 6);
        break;
    case tHills:
        p.Fill(Rgb(196, 186, 124));
        p.Shape({{6, 42}, {20, 20}, {34, 42}}, Rgb(160, 130, 76), Rgb(110, 86, 46));
        p.Shape({{24, 46}, {40, 22}, {56, 46}}, Rgb(170, 140, 84), Rgb(110, 86, 46));
        break;
    case tMountain:
        p.Fill(Rgb(176, 166, 146));
        p.Shape({{8, 48}, {28, 10}, {48, 48}}, Rgb(122, 112, 102), kInk);
        p.Shape({{22, 22}, {28, 10}, {34, 22}}, Rgb(244, 244, 250), kInk);
        p.Shape({{32, 48}, {44, 24}, {56, 48}}, Rgb(136, 126, 114), kInk);
        break;
    case tDeepWater:
        p.Fill(Rgb(48, 96, 184));
        Waves(p, Rgb(120, 160, 224));
        break;
    case tShallowWater:
        p.Fill(Rgb(118, 170, 222));
        Waves(p, Rgb(200, 224, 246));
        break;
    case tMarsh:
        p.Fill(Rgb(150, 190, 120));
        for (int x = 10; x < 52; x += 10) {
            p.Line(x, 44, x - 3, 30, Rgb(70, 110, 50));
            p.Line(x, 44, x + 3, 32, Rgb(70, 110, 50));
            p.Line(x - 4, 46, x + 5, 46, Rgb(60, 110, 200), 2);
        }
        break;
    case tSwamp:
        p.Fill(Rgb(110, 130, 80));
        p.Oval(10, 18, 30, 28, Rgb(80, 120, 180), Rgb(50, 80, 130));
        p.Oval(30, 34, 50, 44, Rgb(80, 120, 180), Rgb(50, 80, 130));
        Tree(p, 42, 18, 5);
        Tree(p, 18, 40, 5);
        break;
    case tTown:
        p.Fill(kGrass);
        House(p, 14, 22, Rgb(236, 220, 180), Rgb(180, 60, 48));
        House(p, 32, 18, Rgb(236, 220, 180), Rgb(170, 56, 44));
        House(p, 24, 36, Rgb(236, 220, 180), Rgb(190, 70, 52));
        break;
    case tCity:
        p.Fill(Rgb(168, 168, 160));
        for (int by = 12; by < 48; by += 12)
            for (int bx = 12; bx < 48; bx += 12) {
                const TColor block = ((bx + by) / 12) % 2 ? Rgb(196, 120, 96) : Rgb(120, 120, 136);
                p.Box(bx, by, bx + 9, by + 9, block);
                p.Frame(bx, by, bx + 9, by + 9, kInk);
            }
        break;
    case tDesert:
        p.Fill(Rgb(232, 212, 152));
        p.Line(8, 24, 22, 18, Rgb(200, 170, 110), 2);
        p.Line(22, 18, 34, 24, Rgb(200, 170, 110), 2);
        p.Line(26, 40, 40, 34, Rgb(200, 170, 110), 2);
        p.Line(40, 34, 52, 40, Rgb(200, 170, 110), 2);
        break;
    case tRough:
        p.Fill(Rgb(184, 174, 134));
        for (const QPoint q : {QPoint(16, 18), QPoint(36, 14), QPoint(26, 30), QPoint(44, 34), QPoint(18, 42), QPoint(34, 46)})
            p.Oval(q.x() - 4, q.y() - 3, q.x() + 4, q.y() + 3, Rgb(130, 124, 110), Rgb(80, 76, 66));
        break;
    case tFields:
        p.Fill(Rgb(206, 200, 104));
        for (int y = 10; y < 52; y += 8) p.Box(0, y, 60, y + 3, Rgb(170, 160, 70));
        break;
    case tGridOverlay:
        p.Fill(clBlack);   // see-through: only the outline is drawn below
        break;
    default:
        break;
    }
}

// The hex outline of a cell, in dark grey, on an otherwise black (see-through) cell.
void DrawGridOutline(TBitmap* cell, int c)
{
    // BuildCellOutline fills the shared CellOutlineSegments for this cell size, so that global
    // holds this cell's outline until the next call.
    BuildCellOutline(c, GridHexColumns);
    TCanvas* cv = cell->Canvas();
    cv->Pen.Color = Rgb(48, 48, 48);
    cv->Pen.Width = 1;
    cv->Pen.Style = psSolid;
    for (int k = 0; k < CellOutlineSegments.Count; ++k) {
        const CellSegment& s = CellOutlineSegments.Segments[static_cast<std::size_t>(k)];
        cv->MoveTo(s.x1, s.y1);
        cv->LineTo(s.x2, s.y2);
        // Each segment's end pixel is set by hand, so the points where segments meet are painted
        // as well.
        cv->SetPixel(s.x2, s.y2, Rgb(48, 48, 48));
    }
}

// Copies a drawn cell onto the sheet of level z at the symbol's cell.
void PutCell(symbol_data& set, int symbol, int z, const TBitmap& drawn)
{
    // Left to Right and Top to Bottom are inclusive, hence the + 1 on the target rectangle, and
    // the drawn cell is copied into that rectangle.
    const symbol_data_struct& s = set.Symbols[static_cast<std::size_t>(symbol)];
    TBitmap* sheet = set.Sheets[static_cast<std::size_t>(z)].Sheet.get();
    sheet->Canvas()->CopyMode = cmSrcCopy;
    sheet->Canvas()->CopyRect(Rect(s.Left[z], s.Top[z], s.Right[z] + 1, s.Bottom[z] + 1), drawn.Canvas(),
                              Rect(0, 0, drawn.Width(), drawn.Height()));
}

bool MakeTerrainSet(const QString& path, std::int32_t gridKind = GridHexColumns)
{
    // Three levels with cells of 30, 45 and 60 pixels; the last one matches kSketchLevel, the
    // level the sample map opens at.
    const std::vector<std::int32_t> cellSizes = {30, 45, 60};
    // Replaces any terrain set already loaded; the new set is always index 0.
    TerrainSymbolSets.clear();
    TerrainSymbolSets.resize(1);
    symbol_data& set = TerrainSymbolSets[0];
    set.FileName = path;
    set.Kind = TerrainSetKind;
    set.GridKind = gridKind;
    set.HexShaped = 1;
    set.ZoomCount = static_cast<std::int32_t>(cellSizes.size());
    set.StoredSymbolCount = 1;
    set.CellSizes = cellSizes;
    // The sheet tables are sized for the new set before AddSymbols adds the symbols.
    SizeSheetTables(TerrainSetKind, 0);
    BuildHexMasks(set.ZoomCount);
    std::vector<NewSymbol> terrain;
    // Terrain symbols pass empty size lists, unlike the unit symbols, which pass the level sizes.
    for (int i = 0; i < tTerrainCount; ++i) terrain.push_back(NewSymbol{QString::fromLatin1(kTerrainNames[i]), {}, {}});
    // A non-zero result from AddSymbols abandons the set before anything is drawn or saved.
    if (AddSymbols(TerrainSetKind, terrain, false) != 0) return false;
    SetZoomLevelCount(set.ZoomCount);
    BuildHexMasks(set.ZoomCount);

    for (int z = 0; z < set.ZoomCount; ++z) {
        const int c = cellSizes[static_cast<std::size_t>(z)];
        for (int i = 0; i < tTerrainCount; ++i) {
            TBitmap drawn(c, c, pf24bit);
            CellPainter painter(&drawn, c, c);
            DrawTerrain(i, painter);
            if (i == tGridOverlay) DrawGridOutline(&drawn, c);
            // Outside the hexagon the cell is black: see-through.
            drawn.Canvas()->CopyMode = cmSrcAnd;
            // Combining with the level's hex mask keeps the drawing inside the hexagon and blanks
            // the rest; the copy mode is put back to plain copy right after.
            drawn.Canvas()->CopyRect(Rect(0, 0, c, c), HexMasks[static_cast<std::size_t>(z)]->Canvas(), Rect(0, 0, c, c));
            drawn.Canvas()->CopyMode = cmSrcCopy;
            PutCell(set, i, z, drawn);
        }
    }
    // The sheet masks are built once, after every cell of every level has been placed, and before
    // the set is saved.
    BuildSheetMasks(TerrainSetKind, 0);
    return SaveSymbolSet(path, TerrainSetKind, 0, 1);
}

// ---- unit symbols -----------------------------------------------------------------------------

const char* const kUnitNames[] = {"Infantry", "Armour", "Artillery", "Cavalry", "Headquarters", "Supply",
                                  "Engineers", "Recon"};
// Must equal the number of kUnitNames entries, which is 8.
constexpr int kUnitCount = 8;

void DrawUnit(int symbol, CellPainter& p)
{
    // Even and odd symbols get slightly different blues, so neighbouring symbols on a sheet can be
    // told apart.
    p.Fill(symbol % 2 ? Rgb(96, 136, 204) : Rgb(104, 150, 214));
    p.Frame(0, 0, 59, 59, kInk, 2);
    const TColor sign = Rgb(240, 240, 236);
    p.Box(14, 18, 46, 40, Rgb(72, 108, 176));
    p.Frame(14, 18, 46, 40, sign, 2);
    switch (symbol) {
    case 0:
        p.Line(14, 18, 46, 40, sign, 2);
        p.Line(14, 40, 46, 18, sign, 2);
        break;
    case 1: p.Oval(19, 22, 41, 36, Rgb(72, 108, 176), sign); break;
    case 2: p.Oval(26, 25, 34, 33, sign, sign); break;
    case 3: p.Line(14, 40, 46, 18, sign, 2); break;
    case 4:
        p.Line(14, 18, 14, 54, sign, 2);
        p.Box(16, 8, 30, 16, Rgb(200, 60, 50));
        break;
    case 5: p.Line(14, 34, 46, 34, sign, 2); break;
    case 6:
        p.Line(20, 24, 40, 24, sign, 2);
        p.Line(20, 24, 20, 34, sign, 2);
        p.Line(30, 24, 30, 34, sign, 2);
        p.Line(40, 24, 40, 34, sign, 2);
        break;
    // Symbol 7 and any higher index draw the diagonal with a dot.
    default:
        p.Line(14, 40, 46, 18, sign, 2);
        p.Oval(27, 26, 33, 32, sign, sign);
        break;
    }
    // Strength pips along the bottom.
    for (int k = 0; k <= symbol % 3; ++k) p.Box(24 + k * 6, 46, 28 + k * 6, 50, sign);
}

bool MakeUnitSet(const QString& path)
{
    const std::vector<std::int32_t> sizes = {24, 36, 48};
    UnitSymbolSets.clear();
    UnitSymbolSets.emplace_back();
    // The new set is the only unit set, so it becomes the current one.
    CurUnitSet = 0;
    symbol_data& set = UnitSymbolSets[0];
    set.FileName = path;
    set.Kind = UnitSetKind;
    set.ZoomCount = static_cast<std::int32_t>(sizes.size());
    set.StoredSymbolCount = 1;
    SizeSheetTables(UnitSetKind, 0);
    std::vector<NewSymbol> units;
    // Each unit passes the level sizes for both of NewSymbol's size lists.
    for (int i = 0; i < kUnitCount; ++i) units.push_back(NewSymbol{QString::fromLatin1(kUnitNames[i]), sizes, sizes});
    if (AddSymbols(UnitSetKind, units, false) != 0) return false;
    for (int z = 0; z < set.ZoomCount; ++z) {
        const int c = sizes[static_cast<std::size_t>(z)];
        for (int i = 0; i < kUnitCount; ++i) {
            TBitmap drawn(c, c, pf24bit);
            CellPainter painter(&drawn, c, c);
            DrawUnit(i, painter);
            PutCell(set, i, z, drawn);
        }
    }
    BuildSheetMasks(UnitSetKind, 0);
    // UnitSetFileName is set before the save, so it names the file even when the save fails.
    UnitSetFileName = path;
    return SaveSymbolSet(path, UnitSetKind, 0, 1);
}

// ---- the map ------------------------------------------------------------------------------------

int Loc(int col, int row) { return row * SampleMapColumns + col; }

// The sketch objects and the picture are placed at the largest level (cells of 60 pixels, the
// level a map opens at), in its map pixels: columns 48 apart, rows 59, odd columns half a row
// lower.
constexpr int kSketchLevel = 2;
// Example: CentrePx(34, 3) = (34 * 48 + 30, 3 * 59 + 0 + 30) = (1662, 207), and the odd column 35
// adds 29 to y.
QPoint CentrePx(int col, int row) { return QPoint(col * 48 + 30, row * 59 + (col % 2 ? 29 : 0) + 30); }

// Takes the larger of the column and row differences: (28, 22) to (30, 23) gives 2.
int Distance(int c1, int r1, int c2, int r2) { return std::max(std::abs(c1 - c2), std::abs(r1 - r2)); }

// The first matching rule wins, so the order sets priority. Columns 37 and up are sea whatever
// else matches. (35, 3) is shallow water because 3 % 3 == 0. At distance 2 from the lake, (30, 22)
// is Swamp and (30, 23) is Marsh.
int TerrainAt(int c, int r)
{
    if (c >= 37) return tDeepWater;
    if (c == 36 || (c == 35 && r % 3 == 0)) return tShallowWater;
    if (Distance(c, r, 28, 22) <= 1) return tShallowWater;              // the lake
    if (Distance(c, r, 28, 22) == 2) return (c + r) % 2 ? tMarsh : tSwamp;
    if (Distance(c, r, 22, 6) == 0) return tMountain;
    if (Distance(c, r, 22, 6) <= 2) return tHills;
    if (c == 10 && r == 20) return tTown;
    if (c == 25 && r == 12) return tTown;
    if ((c == 18 || c == 19) && r == 24) return tCity;
    if (Distance(c, r, 18, 24) == 1 || Distance(c, r, 10, 20) == 1) return tFields;
    if (Distance(c, r, 11, 8) <= 3) return tWoods;
    if (c < 6 && r > 22) return tDesert;
    // A scatter of woods: (0, 0) gives 0 % 17 and matches none of the rules above, so it is woods.
    if ((c * 7 + r * 13) % 17 == 0) return tWoods;
    // A scatter of rough ground, checked after the woods scatter: (4, 1) gives 23 % 23 = 0 and 41
    // % 17 = 7, so it is rough.
    if ((c * 5 + r * 3) % 23 == 0) return tRough;
    return tOpen;
}

int ElevationOf(int terrain)
{
    switch (terrain) {
    case tDeepWater: return 0;
    case tShallowWater: case tMarsh: case tSwamp: return 1;
    case tHills: return 4;
    case tMountain: return 6;
    // Open and every other land terrain default to 2, between the water levels and the hills.
    default: return 2;
    }
}

linedefs_struct LineType(const char* name, TColor colour, int penStyle, std::vector<std::int32_t> widths)
{
    linedefs_struct d;
    d.LineName = QString::fromLatin1(name);
    // The colour is stored as a signed 32-bit value of the packed Rgb.
    d.LineColour = static_cast<std::int32_t>(colour);
    d.PenStyle = penStyle;
    d.LineWidths = std::move(widths);
    return d;
}

// The sample map's line and side types (index 0 Road, 1 River, 2 Railway, 3 Cliff, 4 Wall), with
// widths for the sample set's three levels and its scaled slot.
std::vector<linedefs_struct> SampleLineTypes()
{
    return {LineType("Road", Rgb(150, 100, 50), 1, {2, 3, 4, 4}),
            LineType("River", Rgb(60, 110, 220), 1, {2, 4, 5, 5}),
            LineType("Railway", Rgb(60, 60, 60), 4, {1, 2, 2, 2}),
            LineType("Cliff", Rgb(120, 80, 40), 1, {2, 3, 4, 4}),
            LineType("Wall", Rgb(90, 90, 90), 1, {1, 2, 3, 3})};
}

// A line of the type from a toward b, one neighbour at a time.
void LineToward(int a, int b, int lineType, int layer)
{
    // Each step adds one line between a location and its neighbour toward b. The loop stops at b,
    // after 200 steps, or when HexInDirection gives -1 or the same location, so a path that cannot
    // advance ends instead of looping.
    for (int steps = 0; a != b && steps < 200; ++steps) {
        const int next = HexInDirection(a, DirectionTowardHex(a, b));
        if (next < 0 || next == a) break;
        AddHexLineBetween(a, next, lineType, layer);
        a = next;
    }
}

text_struct Label(const char* text, TColor colour, int anchor)
{
    text_struct t;
    t.FontName = QStringLiteral("DejaVu Sans");
    t.Text = QString::fromLatin1(text);
    t.TextColour = static_cast<std::int32_t>(colour);
    // Each of the three lists has one entry per level of the sample set, growing with the level.
    t.FontSizes = {7, 9, 11};
    t.TextAnchors = {anchor, anchor, anchor};
    t.FontStyle = TextBold;
    return t;
}

vectortype_struct Sketch(std::int32_t kind, int left, int top, int right, int bottom, TColor pen)
{
    vectortype_struct o;
    o.VecKind = kind;
    o.VecZoomLevel = kSketchLevel;
    // Each two-entry coordinate list gets the same value twice, and the object is tied to
    // kSketchLevel.
    o.VecLeft = {left, left};
    o.VecTop = {top, top};
    o.VecRight = {right, right};
    o.VecBottom = {bottom, bottom};
    o.PenColour = static_cast<std::int32_t>(pen);
    o.PenWidths = {2, 2};
    o.PenStyle = 0;
    o.BrushStyle = 1;   // clear
    o.BrushColour = static_cast<std::int32_t>(clWhite);
    return o;
}

// A compass rose on black (see-through) for the picture layer.
bool MakeCompassPicture(const QString& path)
{
    // Drawn on a 64-pixel bitmap with 60-unit coordinates, so the shapes are scaled up slightly.
    TBitmap b(64, 64, pf24bit);
    CellPainter p(&b, 64, 64);
    p.Fill(clBlack);
    p.Oval(8, 8, 52, 52, Rgb(236, 230, 210), kInk);
    p.Shape({{30, 6}, {36, 30}, {30, 26}, {24, 30}}, Rgb(190, 40, 36), kInk);
    p.Shape({{30, 54}, {36, 30}, {30, 34}, {24, 30}}, Rgb(70, 70, 80), kInk);
    p.Line(8, 30, 52, 30, kInk, 1);
    // The result is whether the file was written; MakeMap gives up when it fails.
    return b.SaveToFile(path);
}

bool MakeMap(const QString& path)
{
    // Starts from empty layers and an empty draw order, so the map holds only the layers made
    // below.
    ClearMapLayers();
    LayerDrawOrder.clear();
    MapData.MapCols = SampleMapColumns;
    MapData.MapRows = SampleMapRows;
    MapData.MapHexCount = SampleMapColumns * SampleMapRows;
    MapKind = 1;
    MapDescription = QStringLiteral("Sample map: every kind of layer on 40 x 30 hex columns.");
    // The first eight draw-sequence entries are set to their own index.
    for (int i = 0; i < 8; ++i) TerrainDrawSequence[static_cast<std::size_t>(i)] = i;
    LineDefs = SampleLineTypes();

    const int symbols = NewSymbolsLayer();
    MapLayers[static_cast<std::size_t>(symbols)].LayerName = QStringLiteral("Surface Terrain");
    const int grid = NewGridLayer();
    // The grid layer draws the set's tGridOverlay symbol, the black, see-through cell with the hex
    // outline.
    MapLayers[static_cast<std::size_t>(grid)].GridSymbol = tGridOverlay;
    const int elevation = NewElevationLayer();
    // Elevations are filled in but hidden.
    MapLayers[static_cast<std::size_t>(elevation)].LayerVisible = 0;
    const int sides = NewHexSidesLayer();
    const int lines = NewHexLinesLayer();
    const int image = NewImageLayer();
    const int sketch = NewObjectsLayer(kSketchLevel);
    const int text = NewTextLayer();
    // Lists the layers from the bottom up: terrain first, text on top.
    LayerDrawOrder = {symbols, grid, elevation, sides, lines, image, sketch, text};
    // No layer is current in the saved map.
    CurrentLayer = -1;

    layer_struct& elev = MapLayers[static_cast<std::size_t>(elevation)];
    for (int r = 0; r < SampleMapRows; ++r)
        for (int c = 0; c < SampleMapColumns; ++c) {
            const int t = TerrainAt(c, r);
            // Each location gets exactly one base-terrain symbol, and its elevation comes from
            // that same terrain.
            AppendHexSymbol(t, Loc(c, r), symbols);
            elev.HexElevations[static_cast<std::size_t>(Loc(c, r))] = ElevationOf(t);
        }

    // Roads between the towns and the city, a river to the lake and on to the sea, a railway.
    LineToward(Loc(10, 20), Loc(25, 12), 0, lines);
    // Road, river and railway use LineDefs indices 0, 1 and 2 from SampleLineTypes.
    LineToward(Loc(10, 20), Loc(18, 24), 0, lines);
    LineToward(Loc(25, 12), Loc(36, 12), 0, lines);
    LineToward(Loc(6, 0), Loc(14, 14), 1, lines);
    LineToward(Loc(14, 14), Loc(27, 21), 1, lines);
    LineToward(Loc(29, 23), Loc(37, 27), 1, lines);
    LineToward(Loc(0, 18), Loc(10, 20), 2, lines);

    // A cliff along the south of the hills, a wall around the city.
    for (int c = 19; c <= 25; ++c) AddHexSide(Loc(c, 10), 3, 4, sides, false);
    // Type 4 is the Wall line type.
    for (int r = 23; r <= 25; ++r) AddHexSide(Loc(17, r), 4, 1 | 2, sides, false);
    for (int c = 17; c <= 20; ++c) AddHexSide(Loc(c, 23), 4, 4, sides, false);

    layer_struct& labels = MapLayers[static_cast<std::size_t>(text)];
    // Labels go into the per-location text lists of the text layer: the towns, the city, the wood
    // and the sea.
    labels.HexTextLists[static_cast<std::size_t>(Loc(10, 20))].push_back(Label("Millford", Rgb(30, 30, 30), 0));
    labels.HexTextLists[static_cast<std::size_t>(Loc(25, 12))].push_back(Label("Hillcrest", Rgb(30, 30, 30), 0));
    labels.HexTextLists[static_cast<std::size_t>(Loc(18, 24))].push_back(Label("Port Ashby", Rgb(120, 20, 20), 0));
    labels.HexTextLists[static_cast<std::size_t>(Loc(11, 8))].push_back(Label("Dark Wood", Rgb(20, 70, 30), 8));
    labels.HexTextLists[static_cast<std::size_t>(Loc(38, 5))].push_back(Label("Grey Sea", Rgb(220, 230, 250), 8));

    const QString picture = ExtractFilePath(path) + QString::fromLatin1(SampleImageName);
    // If the picture cannot be written, the map is abandoned before it is saved.
    if (!MakeCompassPicture(picture)) return false;
    map_image_struct img;
    img.ImageLevel = kSketchLevel;
    img.ImageTransparent = 1;
    img.ImageFile = QString::fromLatin1(SampleImageName);   // found in the map's folder
    // The compass sits at (1662, 207) in largest-level map pixels, and the same point is used for
    // all three levels.
    const QPoint compass = CentrePx(34, 3);
    img.ImagePositions = {compass, compass, compass};
    MapLayers[static_cast<std::size_t>(image)].LayerImages.push_back(img);
    MapLayers[static_cast<std::size_t>(image)].LayerName = QStringLiteral("Compass");

    layer_struct& notes = MapLayers[static_cast<std::size_t>(sketch)];
    notes.LayerName = QStringLiteral("Notes");
    const QPoint city = CentrePx(18, 24), lake = CentrePx(28, 22), town = CentrePx(10, 20);
    // The city centre is CentrePx(18, 24) = (894, 1446), so the rectangle spans x 854 to 982 and y
    // 1406 to 1516.
    notes.LayerObjects.push_back(Sketch(SketchRectangle, city.x() - 40, city.y() - 40, city.x() + 88, city.y() + 70,
                                        Rgb(200, 40, 40)));
    notes.LayerObjects.push_back(Sketch(SketchEllipse, lake.x() - 130, lake.y() - 150, lake.x() + 130, lake.y() + 150,
                                        Rgb(40, 80, 200)));
    notes.LayerObjects.push_back(Sketch(SketchLine, town.x() - 200, town.y() - 160, town.x() - 30, town.y() - 30,
                                        Rgb(40, 40, 40)));
    // The title uses fixed map pixels near the top-left corner and does not depend on any
    // location.
    vectortype_struct title = Sketch(SketchText, 40, 20, 300, 50, Rgb(20, 20, 20));
    title.Text = QStringLiteral("Sample Map");
    title.FontName = QStringLiteral("DejaVu Sans");
    title.FontSizes = {20, 20};
    title.FontStyle = SketchBold;
    notes.LayerObjects.push_back(title);

    // The map names its set as the program folder's layout has it, so that the file is the same
    // wherever the folder lies; the set is found in the program folder tree.
    TerrainSetFileName = QStringLiteral("Symbol Sets\\") + QString::fromLatin1(SampleTerrainSetName);
    // WriteMapFile reports success as 1, and any other value becomes false.
    return WriteMapFile(path) == 1;
}

// A small tile on the tile-map edition's set: terrain symbols and the grid, nothing else.
// The second sample tile: hills and a town by a road of fields, rough ground at its corners.
int SecondTileTerrain(int c, int r)
{
    if (Distance(c, r, 4, 5) <= 1) return tTown;
    if (Distance(c, r, 8, 3) <= 1) return tHills;
    if (r == 7) return tFields;
    if ((c + r) % 9 == 0) return tRough;
    return tOpen;
}

bool MakeTile(const QString& path, const QString& setName, bool second = false)
{
    ClearMapLayers();
    LayerDrawOrder.clear();
    // The tile has its own size, so its locations are indexed with SampleTileColumns rather than
    // Loc.
    MapData.MapCols = SampleTileColumns;
    MapData.MapRows = SampleTileRows;
    MapData.MapHexCount = SampleTileColumns * SampleTileRows;
    MapKind = 3;
    MapDescription = second ? QStringLiteral("Second sample tile: hills and a town among fields on hex rows.")
                            : QStringLiteral("Sample tile: open ground, woods and a lake on hex rows.");
    for (int i = 0; i < 8; ++i) TerrainDrawSequence[static_cast<std::size_t>(i)] = i;
    const int symbols = NewSymbolsLayer();
    MapLayers[static_cast<std::size_t>(symbols)].LayerName = QStringLiteral("Surface Terrain");
    const int grid = NewGridLayer();
    MapLayers[static_cast<std::size_t>(grid)].GridSymbol = tGridOverlay;
    LayerDrawOrder = {symbols, grid};
    CurrentLayer = -1;
    for (int r = 0; r < SampleTileRows; ++r)
        for (int c = 0; c < SampleTileColumns; ++c) {
            int t = tOpen;
            // The second tile takes SecondTileTerrain; the first tile has a lake at (8, 6), woods
            // at (2, 2), a scatter of fields and open ground elsewhere.
            if (second) t = SecondTileTerrain(c, r);
            else if (Distance(c, r, 8, 6) <= 1) t = tShallowWater;
            else if (Distance(c, r, 2, 2) <= 1) t = tWoods;
            else if ((c * 7 + r * 3) % 11 == 0) t = tFields;
            AppendHexSymbol(t, r * SampleTileColumns + c, symbols);
        }
    // The tile names the set by the relative name from the caller, not the absolute path used to
    // build it.
    TerrainSetFileName = setName;
    return WriteMapFile(path) == 1;
}

// The layers and line types every new map starts with: the base terrain filled in, the grid over
// it, elevations (hidden), sides, lines, a symbols layer for features and the map's text on top.
// The line types carry a width for every level a set may have, growing with the level.
bool WriteDefaultLayerConfig()
{
    ClearMapLayers();
    LayerDrawOrder.clear();
    // The configuration describes layers only, so the location counts are zeroed.
    MapData.MapCols = 0;
    MapData.MapRows = 0;
    MapData.MapHexCount = 0;
    // The set a new map falls back to without this file: the two never differ.
    std::vector<std::uint8_t> kinds, onFlags;
    std::vector<QString> names;
    // Fills three parallel lists: the layer kind, its on flag and its name.
    DefaultLayerSet(kinds, onFlags, names);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int slot = NewLayerOfType(kinds[i]);
        // A layer that cannot be made is skipped, so the draw order holds only the slots that
        // exist.
        if (slot < 0) continue;
        MapLayers[static_cast<std::size_t>(slot)].LayerName = names[i];
        MapLayers[static_cast<std::size_t>(slot)].LayerVisible = onFlags[i];
        LayerDrawOrder.push_back(slot);
    }

    LineDefs = SampleLineTypes();
    for (linedefs_struct& d : LineDefs) {
        const std::int32_t base = d.LineWidths.empty() ? 1 : d.LineWidths[0];
        d.LineWidths.clear();
        // Widths grow by one every two levels from the first width: a base of 2 gives 2, 2, 3, 3,
        // 4, and so on. A type with no widths starts from 1.
        for (int level = 0; level < DefaultConfigLevels; ++level) d.LineWidths.push_back(base + level / 2);
    }
    // The system folder is created under ProgramFolder before saving, and failing to create it
    // fails the whole step.
    if (!QDir().mkpath(ProgramFolder + QStringLiteral("system"))) return false;
    return SaveDefaultLayerConfig() == 1;
}

}  // namespace

bool MakeTilewrightData(const QString& programFolder)
{
    // Adds a trailing slash when the caller left it off.
    const QString folder = (programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/')) +
                           QStringLiteral("Zul Shared/Tilewright/");
    // All three subfolders are created before any data is reset or built.
    for (const char* sub : {"Symbol Set", "Tiles", "System"})
        if (!QDir().mkpath(folder + QLatin1String(sub))) return false;
    ResetAllData();
    ResetMapFileGlobals();
    const QString set = folder + QStringLiteral("Symbol Set/") + QString::fromLatin1(TilewrightSetName);
    // The tile set uses hex rows instead of the default hex columns.
    bool ok = MakeTerrainSet(set, GridHexRows);
    if (ok) {
        TerrainSetFileName = set;
        const QString setName = QStringLiteral("Symbol Set\\") + QString::fromLatin1(TilewrightSetName);
        // The second tile is built only when the first one was written.
        ok = MakeTile(folder + QStringLiteral("Tiles/") + QString::fromLatin1(SampleTileName), setName) &&
             MakeTile(folder + QStringLiteral("Tiles/") + QString::fromLatin1(SecondSampleTileName), setName, true);
    }
    // The reset runs whether or not the steps succeeded, so a failed build leaves no partial data
    // in memory.
    ResetAllData();
    ResetMapFileGlobals();
    return ok;
}

bool MakeSampleData(const QString& programFolder)
{
    ProgramFolder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    // InitProgramFolders runs under the main edition, so the main edition's folders are laid out.
    // The caller's edition is put back before the result is checked.
    const std::int8_t edition = Edition;
    Edition = EditionMain;
    const int folders = InitProgramFolders();
    Edition = edition;
    // A negative result from InitProgramFolders fails the build before any data is touched.
    if (folders < 0) return false;

    ResetAllData();
    ResetMapFileGlobals();
    const QString terrain = SymbolSetsFolder + QString::fromLatin1(SampleTerrainSetName);
    bool ok = MakeTerrainSet(terrain);
    if (ok) {
        TerrainSetFileName = terrain;
        // The unit set is built only after the terrain set succeeded.
        ok = MakeUnitSet(SymbolSetsFolder + QString::fromLatin1(SampleUnitSetName));
    }
    // The map is built while the terrain set made above is still loaded, since it places that
    // set's symbol indices.
    if (ok) ok = MakeMap(MapsFolder + QString::fromLatin1(SampleMapName));
    // The sample data is released before the configuration is written, so the configuration is
    // written with no symbol set loaded.
    ResetAllData();
    ResetMapFileGlobals();
    if (ok) ok = WriteDefaultLayerConfig();
    ResetAllData();
    ResetMapFileGlobals();
    return ok;
}
