// The cross-section chart of the line-of-sight window and its legend: the last evaluated line
// (LosResult) reduced to the chart's width, drawn as a side view with the ground, the terrain
// features and hexside walls in their terrain-effects colours, the line of sight and the heights
// of both ends; a legend names every terrain drawn; the read-out tells the values of a column.
//
// Terrain-effects entries are read only inside their tables: a code outside them stands for
// height 0 and black.
#pragma once

#include "los/Jex_losroutines.h"
#include "platform/Graphics.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct los_chart_struct {
    los_type_struct ChartLos;                   // LosResult with its samples merged to fit
    std::vector<std::int32_t> LegendCodes;      // terrain codes drawn, each once, in drawing order
    int LegendTopRow = 0;                       // first legend row shown
    std::array<int, 4> ChartMargin{10, 35, 10, 20};
    int ChartX0 = 0;                            // x of the first column
    int ChartX1 = 0;                            // x just after the last column
    int ChartStep = 1;                          // pixel width of a column
};

// ChartLos := source, its samples merged in groups so that at most about one column falls on
// each pixel of the plot width.
void BuildChartSamples(los_chart_struct& chart, const los_type_struct& source, int plotWidth);

// Ground plus the tallest feature height of the sample's codes, truncated.
std::int32_t SampleTopHeight(const lospath_struct& sample);

// The heights and colours the chart gives a terrain code (a symbol, a line type + 16384, a
// hexside type + 32768).
std::int32_t ChartCodeHeight(std::int32_t code);
TColor ChartCodeColour(std::int32_t code);

// The features of a column: terrain and line features, and hexsides, each with its height,
// sorted tallest first (equal heights keep their order).
struct chart_features_struct {
    std::vector<std::int32_t> featureCodes;
    std::vector<std::int32_t> featureHeights;
    std::vector<std::int32_t> sideCodes;
    std::vector<std::int32_t> sideHeights;
};
chart_features_struct SplitSampleFeatures(const los_chart_struct& chart, int column);

void AddLegendCode(los_chart_struct& chart, std::int32_t code);

// "LOS Cross Section" with the note its validity calls for.
QString ChartTitle(std::int32_t validity);

// The chart of ChartLos into `image` (its size is the chart's: 663 x 160 in the window); fills
// LegendCodes and sets ChartX0, ChartX1 and ChartStep. LegendTopRow goes back to 0 and the legend
// is drawn into `legend`.
void DrawLOSCrossSection(los_chart_struct& chart, TBitmap& image, TBitmap& legend);

// The legend from LegendTopRow: four rows of three cells at most.
void DrawLOSLegend(const los_chart_struct& chart, TBitmap& legend);
int LegendRowCount(const los_chart_struct& chart);
// Scroll buttons: shown with more than four rows; up from the second row, down while rows remain.
void LegendButtons(const los_chart_struct& chart, bool& shown, bool& upEnabled, bool& downEnabled);

// The four read-out lines of the column under chart x; false (lines unchanged) off the columns.
bool ChartReadout(const los_chart_struct& chart, int x, std::array<QString, 4>& lines);
