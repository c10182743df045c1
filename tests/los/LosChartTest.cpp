// The cross-section chart: the samples merged to the chart's width, the scale, the columns with
// their features and hexside walls, the line and its markers, the titles, the legend and the
// read-out.
#include "LosFixture.h"
#include "QelTest.h"

#include "core/Gen_colors.h"
#include "los/Los_chart.h"

#include <gtest/gtest.h>

using namespace LosFixture;

namespace {

// Sizes of the test's chart image, its plot width in pixels and the y of ground level 0. The tests
// below read ground, features and the line at offsets above or below Baseline.
constexpr int ChartW = 663, ChartH = 160, PlotW = 623, Baseline = 115;

// A line of n samples over locations 0, 1, 2, ... of an open map, ground 0, the line at 1, both
// ends one unit high, spotter at sample 1 and target at n - 2.
los_type_struct Line(int n)
{
    los_type_struct l;
    l.path.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        lospath_struct& s = l.path[static_cast<std::size_t>(i)];
        // Locations wrap at the map's location count, so lines longer than the 40 x 40 map (the
        // 10000-sample case) still name valid locations.
        s.loc = HexFromIndex(i % MapData.MapHexCount);
        s.los_elev = 1;
        s.in_loc_len = 25;
    }
    l.sample_count = n;
    l.spot_sample = 1;
    l.tgt_sample = n - 2;
    l.spot = l.path[1].loc;
    l.tgt = l.path[static_cast<std::size_t>(n - 2)].loc;
    l.spot_elev_agl = 1;
    l.tgt_elev_agl = 1;
    l.range = 1234;
    return l;
}

// Each test starts on a 40 x 40 map with three symbols and default chart entries: three for
// symbols and two for hexside line types. Tests that want a feature to stand or block write their
// own entry over one of them.
class LosChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeMap(1, 40, 40, {"OPEN", "Woods", "Town"});
        TecSymbols.assign(3, los_ter_struct{});
        TecLineTypes.assign(2, los_ter_struct{});
    }
    void Draw(const los_type_struct& line)
    {
        // The samples must be merged first, because the drawing and the legend read only
        // chart_.ChartLos and the other chart_ fields, never the line itself.
        BuildChartSamples(chart_, line, PlotW);
        DrawLOSCrossSection(chart_, image_, legend_);
    }
    TColor At(int x, int y) const { return image_.Canvas()->Pixel(x, y); }

    los_chart_struct chart_;
    TBitmap image_{ChartW, ChartH, pf24bit};
    TBitmap legend_{668, 80, pf24bit};
};

}  // namespace

TEST_F(LosChart, SamplesMergedToThePlotWidth)
{
    struct Case {
        int samples, pathLength, columns, step, x0, spot, tgt;
    };
    // Columns come from groups of ceil(samples / PlotW) samples. For example, 1000 / 623 rounds up
    // to pairs (500 columns), and 10000 / 623 rounds up to 17, giving 589 columns because 588 * 17
    // = 9996 leaves 4 for the last. Only 300 columns fit at 2 pixels each. The spotter and target
    // columns are their sample numbers divided by the group size, e.g. 9998 / 17 = 588.
    const Case cases[] = {
        {300, 300, 300, 2, 31, 1, 298},      // one sample a column
        {1000, 1000, 500, 1, 81, 0, 499},    // pairs: the end samples halved into their groups
        {1001, 1001, 501, 1, 80, 0, 499},
        {300, 1000, 300, 2, 31, 1, 298},     // a shorter line in a longer array
        {10000, 10000, 589, 1, 36, 0, 588},  // groups of 17
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        los_type_struct line = Line(c.pathLength);
        line.sample_count = c.samples;
        line.tgt_sample = c.samples - 2;
        // Samples at and past sample_count are filled with high ground and a code. The checks at
        // the end show that only the first sample_count samples are merged.
        for (int i = c.samples; i < c.pathLength; ++i) {
            line.path[static_cast<std::size_t>(i)].ground_elev = 1000;   // left over from a longer line
            line.path[static_cast<std::size_t>(i)].codes_text = "2";
        }
        Draw(line);
        EXPECT_EQ(chart_.ChartLos.sample_count, c.columns);
        EXPECT_EQ(chart_.ChartLos.path.size(), static_cast<std::size_t>(c.columns));
        EXPECT_EQ(chart_.ChartStep, c.step);
        EXPECT_EQ(chart_.ChartX0, c.x0);
        // The plotted span ends where the columns end: for 300 columns, 31 + 300 * 2 = 631.
        EXPECT_EQ(chart_.ChartX1, c.x0 + c.columns * c.step);
        EXPECT_EQ(chart_.ChartLos.spot_sample, c.spot);
        EXPECT_EQ(chart_.ChartLos.tgt_sample, c.tgt);
        for (const lospath_struct& s : chart_.ChartLos.path) {
            ASSERT_EQ(s.ground_elev, 0);
            ASSERT_TRUE(s.codes_text.isEmpty());
        }
    }
}

TEST_F(LosChart, MergedSamplesAverageTheHeightsAndSumThePoints)
{
    // Each sample's ground equals its index, so column k merges samples 2k and 2k + 1.
    los_type_struct line = Line(1001);
    for (int i = 0; i < 1001; ++i) {
        lospath_struct& s = line.path[static_cast<std::size_t>(i)];
        s.ground_elev = static_cast<float>(i);
        s.block_pts = 1;
        s.dist = i;
        s.top_height = i % 7;
        s.codes_text = QString::number(i % 3);
    }
    BuildChartSamples(chart_, line, PlotW);
    const lospath_struct& first = chart_.ChartLos.path[0];
    EXPECT_FLOAT_EQ(first.ground_elev, 0.5f);
    EXPECT_FLOAT_EQ(first.block_pts, 2);
    EXPECT_EQ(first.dist, 0);   // (0 + 1) / 2
    EXPECT_EQ(first.codes_text, "0, 1");
    EXPECT_EQ(first.loc.index, 0);
    // Column 3 holds samples 6 and 7, with top heights 6 and 0. Top height keeps the larger one
    // rather than the average.
    EXPECT_EQ(chart_.ChartLos.path[3].top_height, 6);
    // The last column holds sample 1000 alone and keeps its ground.
    EXPECT_FLOAT_EQ(chart_.ChartLos.path.back().ground_elev, 1000);
    EXPECT_FLOAT_EQ(chart_.ChartLos.path.back().block_pts, 1);
}

TEST_F(LosChart, ColumnsFeaturesWallsAndTheLine)
{
    // 300 columns of 2 pixels from x 31: ground 0, columns 100 .. 199 at ground 10.
    los_type_struct line = Line(300);
    // Columns 100 to 199 stand 10 units high, so with 5 pixels a unit, column 150's ground top is
    // at Baseline - 50.
    for (int i = 100; i < 200; ++i) line.path[static_cast<std::size_t>(i)].ground_elev = 10;
    TecSymbols[1] = Tec(0, 4);
    TecSymbols[1].blue = 255;
    TecLineTypes[1] = Tec(0, 6);
    TecLineTypes[1].green = 200;
    line.path[50].codes_text = "1";
    // 32769 is 0x8001: the hexside flag with line type 1, whose entry is 6 units high.
    line.path[60].codes_text = "32769";
    // An off-map column, so its ground is drawn in a colour of its own, below Baseline as at
    // x(250).
    line.path[250].loc.valid = 0;   // off the map
    line.path[250].loc.index = MapData.MapHexCount;
    Rebuild();
    Draw(line);
    const auto x = [](int column) { return 31 + 2 * column; };

    // A span of 10 units on 105 pixels: 5 pixels a unit (capped, not 10.5).
    EXPECT_EQ(At(x(150) + 1, Baseline - 49), RGBToColor(128, 64, 0));
    EXPECT_EQ(At(x(150) + 1, Baseline - 52), clBlack);
    EXPECT_EQ(At(x(250) + 1, Baseline + 5), RGBToColor(75, 55, 35));
    EXPECT_EQ(At(x(10) + 1, Baseline + 5), RGBToColor(128, 64, 0));
    // The woods: 4 units on the ground; the hexside wall: 6 units up from the ground line.
    EXPECT_EQ(At(x(50) + 1, Baseline - 15), RGBToColor(0, 0, 255));
    EXPECT_EQ(At(x(50) + 1, Baseline - 22), clBlack);
    // The 6-unit wall is 30 pixels tall but only one pixel wide, on the column's left edge; the
    // column's second pixel stays black.
    EXPECT_EQ(At(x(60), Baseline - 25), RGBToColor(0, 200, 0));
    EXPECT_EQ(At(x(60) + 1, Baseline - 25), clBlack);
    // The line at 1 unit over the ground of both ends: red on white, two pixels above the ground.
    const int y = Baseline - 2 - 5;
    // Column 80 lies on ground 0. White just above and below shows the line is one pixel thick.
    EXPECT_EQ(At(x(80), y), RGBToColor(255, 0, 0));
    EXPECT_EQ(At(x(80), y - 1), clWhite);
    EXPECT_EQ(At(x(80), y + 1), clWhite);
    // The legend names what was drawn, in drawing order.
    EXPECT_EQ(chart_.LegendCodes, (std::vector<std::int32_t>{1, 32769}));
    EXPECT_EQ(legend_.Canvas()->Pixel(15, 8), RGBToColor(0, 0, 255));    // the woods' swatch
    EXPECT_EQ(legend_.Canvas()->Pixel(30 + 192 + 14, 8), RGBToColor(0, 200, 0));   // the side's stroke
    EXPECT_EQ(legend_.Canvas()->Pixel(2, 60), RGBToColor(192, 192, 192));
}

TEST_F(LosChart, CodesOutsideTheTablesStandForNothing)
{
    // 99 is past the three symbols. 16390 is 0x4000 + 6, and 33000 is 0x8000 + 232, beyond both
    // tables. -1 is negative. None of them adds height, so the top is the sample's own ground of
    // 3.
    los_type_struct line = Line(300);
    line.path[40].codes_text = "99, 16390, 33000, -1";
    line.path[40].ground_elev = 3;
    EXPECT_EQ(SampleTopHeight(line.path[40]), 3);
    EXPECT_EQ(ChartCodeHeight(99), 0);
    EXPECT_EQ(ChartCodeColour(33000), clBlack);
    // With both tables empty the same codes still give the ground, and drawing them adds nothing
    // to the legend.
    TecSymbols.clear();
    TecLineTypes.clear();
    EXPECT_EQ(SampleTopHeight(line.path[40]), 3);
    Draw(line);
    EXPECT_TRUE(chart_.LegendCodes.empty());
}

TEST_F(LosChart, TitleByValidity)
{
    const std::pair<int, const char*> cases[] = {
        {0, "LOS Cross Section  (Low Fidelity)"},
        {1, "LOS Cross Section  (Complete Off-map section of LOS not shown)"},
        {2, "LOS Cross Section  (Complete Off-map section of LOS not shown)"},
        {3, "LOS Cross Section  (Complete Off-map sections of LOS not shown)"},
    };
    // Validity 0 gives the low-fidelity title; 1 and 2 give the singular off-map wording; 3 alone
    // gives the plural.
    for (const auto& [validity, title] : cases) EXPECT_EQ(ChartTitle(validity), QLatin1String(title));
}

TEST_F(LosChart, LegendRowsAndScrollButtons)
{
    struct Case {
        int entries, topRow, rows;
        bool shown, up, down;
    };
    // The legend holds three entries a row (9 entries make 3 rows, 15 make 5) and shows four rows
    // at once. So the buttons appear only past four rows. With 5 rows, top row 0 can scroll down
    // only, and top row 1 reaches the end and can scroll up only.
    const Case cases[] = {
        {9, 0, 3, false, false, false},
        {12, 0, 4, false, false, false},
        {15, 0, 5, true, false, true},
        {15, 1, 5, true, true, false},
    };
    for (const Case& c : cases) {
        los_chart_struct chart;
        // Odd i adds symbol code i and even i adds hexside code 32768 + i. i = 0 gives 32768,
        // which the next line adds again without changing the row count.
        for (int i = 0; i < c.entries; ++i) AddLegendCode(chart, i % 2 ? i : 32768 + i);
        AddLegendCode(chart, 0 % 2 ? 0 : 32768);   // already there
        chart.LegendTopRow = c.topRow;
        bool shown = false, up = false, down = false;
        LegendButtons(chart, shown, up, down);
        EXPECT_EQ(LegendRowCount(chart), c.rows);
        EXPECT_EQ(shown, c.shown) << c.entries;
        EXPECT_EQ(up, c.up) << c.entries << " " << c.topRow;
        EXPECT_EQ(down, c.down) << c.entries << " " << c.topRow;
    }
}

TEST_F(LosChart, ReadOutOfTheColumnUnderThePointer)
{
    los_type_struct line = Line(300);
    lospath_struct& last = line.path[299];
    last.ground_elev = 2.4f;
    last.los_elev = 3.5f;
    last.codes_text = "1, 32769";
    lospath_struct& inSpan = line.path[150];
    inSpan.block_pts = 30;
    inSpan.object_pts = 10;
    inSpan.range_pts = 1.5f;
    inSpan.block_weighted = 12.5f;
    inSpan.top_height = 4;
    inSpan.in_loc_len = 33.9f;
    line.path[200].loc.valid = 0;
    line.path[200].loc.index = MapData.MapHexCount;
    Rebuild();
    Draw(line);

    std::array<QString, 4> lines;
    // ChartX1 - 1 is the second pixel of column 299, the last column. It lies past the target
    // column 298, so every terrain field reads n/a, while the sample's own ground, line height and
    // codes still show.
    ASSERT_TRUE(ChartReadout(chart_, chart_.ChartX1 - 1, lines));
    EXPECT_EQ(lines[0], "[299] LOC: 299   Elev=0 (Act G/L=2.4m)   Intrvl in hex: 25m");
    EXPECT_EQ(lines[1], "LOS Elev=3.5m  TerEl= n/a   Ter:n/a   Obj:n/a  Hxsde: n/a  Haze: n/a");
    EXPECT_EQ(lines[2], "Adj Total Terrain Pts Added: n/a");
    EXPECT_EQ(lines[3], "TEC Indexes: 1, 32769.");

    // Column 150 lies inside the span. Ter shows block points less object points (30 - 10 = 20),
    // TerEl shows the top height, Haze shows the range points, and the interval 33.9 is cut to 33.
    ASSERT_TRUE(ChartReadout(chart_, chart_.ChartX0 + 2 * 150 + 1, lines));
    EXPECT_EQ(lines[0], "[150] LOC: 150   Elev=0 (Act G/L=0.0m)   Intrvl in hex: 33m");
    EXPECT_EQ(lines[1], "LOS Elev=1.0m  TerEl= 4m   Ter:20%   Obj:10%  Hxsde: 0%  Haze: 1.5%");
    EXPECT_EQ(lines[2], "Adj Total Terrain Pts Added: 12.5%");
    EXPECT_EQ(lines[3], "TEC Indexes: .");

    // ChartX0 + 400 is the first pixel of column 200, the off-map column.
    ASSERT_TRUE(ChartReadout(chart_, chart_.ChartX0 + 2 * 200, lines));
    EXPECT_EQ(lines[0], "[200] LOC: Offmap   Elev= Out of Range   Intrvl in hex: 25m");

    // Outside [ChartX0, ChartX1) the read-out returns false and leaves the lines as they were.
    lines.fill("kept");
    EXPECT_FALSE(ChartReadout(chart_, chart_.ChartX1, lines));
    EXPECT_FALSE(ChartReadout(chart_, chart_.ChartX0 - 1, lines));
    EXPECT_EQ(lines[0], "kept");
}
