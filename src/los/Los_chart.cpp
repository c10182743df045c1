/*
 * Turns a line-of-sight result into a cross-section chart. BuildChartSamples first merges runs of
 * samples so that about one fits each pixel column. DrawLOSCrossSection then paints ground,
 * terrain features, hexside strokes, the sight line and the end texts, and collects the codes it
 * drew. DrawLOSLegend lists those codes in a grid of three columns and four rows that can be
 * scrolled. ChartReadout maps a pixel column back to a merged sample, so it and the legend buttons
 * depend on the ChartX0, ChartX1, ChartStep, LegendCodes and LegendTopRow values that a draw
 * stores in the chart record.
 */
#include "los/Los_chart.h"

#include "core/Gen_colors.h"
#include "core/Global_defaults.h"
#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "core/Game_records.h"

#include <QPoint>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Codes at or above this value are sorted into the hexside lists by SplitSampleFeatures.
constexpr std::int32_t SideFlag = 0x8000;

// Ground fill for columns whose location reference is valid; the darker colour below is for
// columns off the map.
const TColor GroundOnMap = RGBToColor(128, 64, 0);
const TColor GroundOffMap = RGBToColor(75, 55, 35);
const TColor ChartRed = RGBToColor(255, 0, 0);
const TColor ChartGreen = RGBToColor(0, 255, 0);
const TColor LegendGrey = RGBToColor(192, 192, 192);

// The terrain-effects entry of a code, or none outside its table.
const los_ter_struct* EntryOf(std::int32_t code)
{
    // DecodeTerrainCode strips a flag bit from code; a flagged code is looked up in the line-type
    // table, an unflagged one in the symbol table, both by the stripped index.
    bool side = false;
    const bool flagged = DecodeTerrainCode(code, side);
    const std::vector<los_ter_struct>& table = flagged ? TecLineTypes : TecSymbols;
    if (code < 0 || code >= static_cast<std::int32_t>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(code)];
}

// True for samples that name a map location; reset samples carry index = the location count and so
// fall outside.
bool OnMapColumn(const lospath_struct& s)
{
    return s.loc.index >= 0 && s.loc.index < MapData.MapHexCount;
}

// Stable descending sort of codes by their heights.
void SortTallestFirst(std::vector<std::int32_t>& codes, std::vector<std::int32_t>& heights)
{
    // Sorts a permutation of indices rather than the pairs, so both vectors are reordered
    // together; stability keeps codes of equal height in their parsed order, which decides the
    // painting order.
    std::vector<std::size_t> order(codes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return heights[a] > heights[b]; });
    std::vector<std::int32_t> c, h;
    for (std::size_t k : order) {
        c.push_back(codes[k]);
        h.push_back(heights[k]);
    }
    codes.swap(c);
    heights.swap(h);
}

// Every chart text uses this 8-point face; only the colour and the bold style vary.
void UseFont(TCanvas* c, TColor colour, bool bold)
{
    c->Font.Name = QStringLiteral("DejaVu Sans");
    c->Font.Size = 8;
    c->Font.Color = colour;
    c->Font.Style = bold ? fsBold : 0;
}

// The union of code lists in order of first appearance, as MergeIntListText makes it, gathered
// once for a whole group of samples (most samples hold no code at all).
class CodeUnion {
public:
    // Empty text is skipped before parsing; each value is kept once, at the place where it first
    // appeared.
    void Add(const QString& text)
    {
        if (text.isEmpty()) return;
        for (std::int32_t v : ParseIntList(text))
            if (std::find(codes_.begin(), codes_.end(), v) == codes_.end()) codes_.push_back(v);
    }
    QString Text() const
    {
        QStringList parts;
        for (std::int32_t v : codes_) parts << QString::number(v);
        return parts.join(QStringLiteral(", "));
    }

private:
    std::vector<std::int32_t> codes_;
};

// One decimal place, e.g. 12.34 gives "12.3".
QString Fixed(double v)
{
    return QString::number(v, 'f', 1);
}

// Three significant digits, e.g. 0.001234 gives "0.00123".
QString General(double v)
{
    return QString::number(v, 'g', 3);
}

}  // namespace

// Copies the result into chart.ChartLos and merges runs of g consecutive samples so the count fits
// plotWidth. With 1000 samples and plotWidth 400 the ratio is 0.4, so g = ceil(2.5) = 3, 334
// samples remain, and the spotter and target indices are divided by 3. Elevations, position and
// distance are averaged over a run; points, lengths and cumulative sums are added; top_height
// takes the maximum. When plotWidth is at least the count, g stays 1 and the samples are copied
// unchanged.
void BuildChartSamples(los_chart_struct& chart, const los_type_struct& source, int plotWidth)
{
    los_type_struct& out = chart.ChartLos;
    std::vector<lospath_struct> path;
    out = source;
    out.path.clear();
    // Only samples inside both sample_count and the array are read.
    const int count = std::min<int>(source.sample_count, static_cast<int>(source.path.size()));
    int g = 1;
    if (count > 0) {
        const double ratio = double(plotWidth) / count;
        if (ratio < 1) g = static_cast<int>(std::ceil(1.0 / ratio));
    }
    path.reserve(static_cast<std::size_t>(count / g + 1));
    for (int i = 0; i < count; i += g) {
        lospath_struct s = source.path[static_cast<std::size_t>(i)];
        const int last = std::min(i + g, count);
        CodeUnion codes, pcts;
        // The first sample's codes enter the union only when a merge follows, because a run of one
        // keeps its own text.
        if (last - i > 1) {
            codes.Add(s.codes_text);
            pcts.Add(s.pcts_text);
        }
        for (int k = i + 1; k < last; ++k) {
            const lospath_struct& m = source.path[static_cast<std::size_t>(k)];
            s.ground_elev += m.ground_elev;
            s.los_elev += m.los_elev;
            s.block_pts += m.block_pts;
            s.object_pts += m.object_pts;
            s.range_pts += m.range_pts;
            s.reserved += m.reserved;
            s.block_weighted += m.block_weighted;
            s.object_weighted += m.object_weighted;
            s.x += m.x;
            s.y += m.y;
            s.in_loc_len += m.in_loc_len;
            s.cum_block += m.cum_block;
            s.cum_object += m.cum_object;
            s.cum_range += m.cum_range;
            s.dist += m.dist;
            s.top_height = std::max(s.top_height, m.top_height);
            codes.Add(m.codes_text);
            pcts.Add(m.pcts_text);
        }
        const int merged = last - i;
        if (merged > 1) {
            s.codes_text = codes.Text();
            s.pcts_text = pcts.Text();
            s.ground_elev /= float(merged);
            s.los_elev /= float(merged);
            s.x /= float(merged);
            s.y /= float(merged);
            // Integer division, so the averaged distance is truncated toward zero.
            s.dist /= merged;
        }
        path.push_back(std::move(s));
    }
    out.path = std::move(path);
    out.sample_count = static_cast<std::int32_t>(out.path.size());
    out.spot_sample = source.spot_sample / g;
    out.tgt_sample = source.tgt_sample / g;
}

// Height above ground of the code's chart entry; 0 for a code outside its table.
std::int32_t ChartCodeHeight(std::int32_t code)
{
    const los_ter_struct* e = EntryOf(code);
    return e ? e->heightAgl : 0;
}

// Colour built from the entry's red, green and blue values; black outside the table.
TColor ChartCodeColour(std::int32_t code)
{
    const los_ter_struct* e = EntryOf(code);
    return e ? RGBToColor(e->red, e->green, e->blue) : clBlack;
}

// Ground elevation plus the tallest listed code's height, truncated to an integer. The first code
// sets the starting value, so negative heights are kept; a sample with no codes yields its ground
// elevation.
std::int32_t SampleTopHeight(const lospath_struct& sample)
{
    bool any = false;
    std::int32_t top = 0;
    for (std::int32_t code : ParseIntList(sample.codes_text)) {
        const std::int32_t h = ChartCodeHeight(code);
        if (!any || h > top) top = h;
        any = true;
    }
    return static_cast<std::int32_t>(top + sample.ground_elev);
}

// Splits one merged sample's codes into hexside codes (at or above SideFlag) and other feature
// codes, each paired with its chart height and sorted tallest first. Shorter features are
// therefore painted later, over the taller ones. A column outside the path yields empty lists.
chart_features_struct SplitSampleFeatures(const los_chart_struct& chart, int column)
{
    chart_features_struct f;
    if (column < 0 || column >= static_cast<int>(chart.ChartLos.path.size())) return f;
    for (std::int32_t code : ParseIntList(chart.ChartLos.path[static_cast<std::size_t>(column)].codes_text)) {
        if (code >= SideFlag) {
            f.sideCodes.push_back(code);
            f.sideHeights.push_back(ChartCodeHeight(code));
        } else {
            f.featureCodes.push_back(code);
            f.featureHeights.push_back(ChartCodeHeight(code));
        }
    }
    SortTallestFirst(f.featureCodes, f.featureHeights);
    SortTallestFirst(f.sideCodes, f.sideHeights);
    return f;
}

// Keeps each legend code once, in the order it was first drawn.
void AddLegendCode(los_chart_struct& chart, std::int32_t code)
{
    if (std::find(chart.LegendCodes.begin(), chart.LegendCodes.end(), code) == chart.LegendCodes.end())
        chart.LegendCodes.push_back(code);
}

// Validity 3 means both ends are off the map and 1 or 2 means one end is; 0 adds the low-fidelity
// note, and any other value leaves the plain title.
QString ChartTitle(std::int32_t validity)
{
    QString t = QStringLiteral("LOS Cross Section");
    if (validity == 3) t += QStringLiteral("  (Complete Off-map sections of LOS not shown)");
    else if (validity == 1 || validity == 2) t += QStringLiteral("  (Complete Off-map section of LOS not shown)");
    else if (validity == 0) t += QStringLiteral("  (Low Fidelity)");
    return t;
}

// Paints the merged samples column by column as ground and features, then the elevation labels,
// the sight line, the end markers and texts, and finally redraws the legend from its first row. It
// writes ChartStep, ChartX0, ChartX1 and LegendCodes, which ChartReadout and the legend rely on.
void DrawLOSCrossSection(los_chart_struct& chart, TBitmap& image, TBitmap& legend)
{
    const los_type_struct& los = chart.ChartLos;
    const std::vector<lospath_struct>& path = los.path;
    const int n = std::min<int>(los.sample_count, static_cast<int>(path.size()));
    const int width = image.Width();
    const int height = image.Height();
    TCanvas* c = image.Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, width, height));

    // The vertical range: the on-map columns only; the line itself counts between its ends.
    double minV = -1, maxV = -1;
    bool haveMin = false, haveMax = false;
    const auto lower = [&](double v) {
        if (!haveMin || v < minV) minV = v;
        haveMin = true;
    };
    const auto raise = [&](double v) {
        if (!haveMax || v > maxV) maxV = v;
        haveMax = true;
    };
    for (int i = 0; i < n; ++i) {
        const lospath_struct& s = path[static_cast<std::size_t>(i)];
        if (!OnMapColumn(s)) continue;
        lower(s.ground_elev);
        raise(SampleTopHeight(s));
        if (i >= los.spot_sample && i <= los.tgt_sample) {
            lower(s.los_elev);
            raise(s.los_elev);
        }
    }
    // Also covers a path with no on-map column: both values stay -1, minV becomes -2, and the
    // scale below never divides by zero.
    if (!(minV < maxV)) minV = maxV - 1;
    const int verticalRoom = height - chart.ChartMargin[0] - chart.ChartMargin[1] - chart.ChartMargin[2];
    const int plotWidth = width - 2 * chart.ChartMargin[3];
    // Pixels per metre, capped at 5: with 300 pixels of room and a 40 m span, v = min(7.5, 5) = 5.
    const double v = std::min(double(verticalRoom) / (maxV - minV), 5.0);
    // Whole pixels per sample, at least 1, so more samples than plot pixels run past the plot
    // width.
    const int columnWidth = n > 0 ? std::max(plotWidth / n, 1) : 1;
    chart.ChartStep = columnWidth;
    const int baseline = height - 45;
    // Centres the columns but never starts left of x = 25: width 600 with 200 columns of 2 px
    // gives 300 - 200 = 100.
    chart.ChartX0 = std::max(static_cast<int>(std::trunc(width / 2 - double(n) * columnWidth / 2)), 25);

    chart.LegendCodes.clear();
    QPoint spotEye(chart.ChartX0, baseline), tgtEye(chart.ChartX0, baseline);
    int x = chart.ChartX0;
    c->Pen.Width = 1;
    c->Pen.Style = psSolid;
    for (int i = 0; i < n; ++i) {
        const lospath_struct& s = path[static_cast<std::size_t>(i)];
        // The last column reuses its own sample, so its top edge is flat; every other column
        // slopes to the next sample's ground.
        const lospath_struct& next = path[static_cast<std::size_t>(i + 1 < n ? i + 1 : i)];
        const int xn = x + columnWidth;
        const int yG = baseline - RoundHalfUp((s.ground_elev - minV) * v);
        const int yGn = baseline - RoundHalfUp((next.ground_elev - minV) * v);
        // The spotter's eye goes at the column after spot_sample and the target's at tgt_sample
        // itself; each sits 2 px above the ground plus its height scaled by v.
        if (i == los.spot_sample + 1)
            spotEye = QPoint(x, static_cast<int>(std::trunc(yG - 2 - los.spot_elev_agl * v)));
        if (i == los.tgt_sample) tgtEye = QPoint(x, static_cast<int>(std::trunc(yG - 2 - los.tgt_elev_agl * v)));

        c->Pen.Width = 1;
        c->Pen.Color = c->Brush.Color = s.loc.valid ? GroundOnMap : GroundOffMap;
        c->Brush.Style = bsSolid;
        // Ground polygon from 10 px below the baseline up to this sample's ground and the next
        // sample's ground.
        c->Polygon({QPoint(x, baseline + 10), QPoint(x, yG), QPoint(xn, yGn), QPoint(xn, baseline + 10)});

        // Only valid on-map samples get terrain. Each feature is a band of its height above the
        // sloped ground and enters the legend only when that height is positive.
        if (IsHexRefValid(s.loc) && s.loc.valid) {
            const chart_features_struct f = SplitSampleFeatures(chart, i);
            for (std::size_t k = 0; k < f.featureCodes.size(); ++k) {
                const std::int32_t h = f.featureHeights[k];
                if (h <= 0) continue;
                const double hp = h * v;
                AddLegendCode(chart, f.featureCodes[k]);
                c->Pen.Width = 1;
                c->Pen.Color = c->Brush.Color = ChartCodeColour(f.featureCodes[k]);
                c->Polygon({QPoint(x, yG - 1), QPoint(x, static_cast<int>(std::trunc(yG - hp))),
                            QPoint(xn, static_cast<int>(std::trunc(yGn - hp))), QPoint(xn, yGn - 1)});
            }
            // Hexside strokes are drawn only where LosEndpointDiffers reports a change from the
            // previous sample's location. Each is a vertical line a quarter of the column wide,
            // clamped to 1..4 px.
            if (i > 0 && LosEndpointDiffers(s.loc, path[static_cast<std::size_t>(i - 1)].loc)) {
                for (std::size_t k = 0; k < f.sideCodes.size(); ++k) {
                    const std::int32_t h = f.sideHeights[k];
                    if (h <= 0) continue;
                    c->Pen.Color = ChartCodeColour(f.sideCodes[k]);
                    c->Pen.Width = std::clamp(columnWidth / 4, 1, 4);
                    c->MoveTo(x, yG);
                    c->LineTo(x, static_cast<int>(std::trunc(yG - h * v)));
                    AddLegendCode(chart, f.sideCodes[k]);
                }
            }
        }
        x = xn;
    }
    chart.ChartX1 = x;

    // The elevation labels.
    c->Brush.Style = bsClear;
    c->Pen.Width = 1;
    UseFont(c, clWhite, false);
    const int t = c->TextHeight(QStringLiteral("Text")) / 2;
    c->TextOut(5, baseline - t, QString::number(static_cast<long long>(std::floor(minV))));
    // When the scaled span is under half the image height, maxV is raised so the top label sits at
    // half height: height 400, v 5 and a 20 m span give sp 100 < 200, so maxV = minV + 40 and sp =
    // 200.
    double span = std::trunc(maxV - minV);
    int sp = static_cast<int>(std::trunc(span * v));
    if (height / 2 > sp) {
        maxV = (height / 2) / v + minV;
        span = std::trunc(maxV - minV);
        sp = static_cast<int>(std::trunc(span * v));
    }
    c->TextOut(5, baseline - sp - t, QString::number(static_cast<long long>(std::floor(maxV))));
    const int low = baseline - t, high = baseline - sp - t;
    // The "Elev" caption is placed half way between the two elevation numbers.
    c->TextOut(5, low - (low - high) / 2, QStringLiteral("Elev"));

    // The line of sight, white under red.
    c->Pen.Style = psSolid;
    c->Pen.Color = clWhite;
    c->Pen.Width = 3;
    c->MoveTo(spotEye.x(), spotEye.y());
    c->LineTo(tgtEye.x(), tgtEye.y());
    c->Pen.Color = ChartRed;
    c->Pen.Width = 1;
    c->MoveTo(spotEye.x(), spotEye.y());
    c->LineTo(tgtEye.x(), tgtEye.y());

    // Markers are drawn unless both ends are off the map. Each box goes on the outer side of its
    // end: to the left when the other end lies to the right.
    if ((los.validity & 3) != 3) {
        const auto marker = [&](const QPoint& at, const QPoint& other, const QString& letter) {
            const int bx = at.x() < other.x() ? at.x() - 20 : at.x() + 8;
            const int by = at.y() - 7;
            c->Pen.Color = ChartRed;
            c->Pen.Width = 1;
            c->Brush.Style = bsSolid;
            c->Brush.Color = clWhite;
            c->Rectangle(bx, by, bx + 12, by + 14);
            c->Brush.Style = bsClear;
            UseFont(c, ChartRed, true);
            c->TextOut(bx + 2, by + 1, letter);
        };
        marker(spotEye, tgtEye, QStringLiteral("S"));
        marker(tgtEye, spotEye, QStringLiteral("T"));
    }

    // The heights of both ends and the range.
    c->Brush.Style = bsClear;
    UseFont(c, ChartGreen, true);
    // Returns 0 for a sample index outside the merged path.
    const auto groundAt = [&](int sample) {
        return sample >= 0 && sample < n ? path[static_cast<std::size_t>(sample)].ground_elev : 0.0f;
    };
    // One end: its location (or, off the map, the line's elevation as drawn) and its heights.
    const auto endLine = [&](int y, bool offMap, const char* asShown, const LosHexRef& end, const char* who, int sample,
                             std::int32_t agl) {
        const QString head = offMap ? QLatin1String(asShown)
                                    : QStringLiteral(" Loc: ") + QString::number(end.index) + QLatin1String(who);
        c->TextOut(10, y,
                   head + QString::number(static_cast<long long>(groundAt(sample) + agl)) +
                       QStringLiteral(" meters.  (") + QString::number(agl) + QStringLiteral("m AGL)"));
    };
    // Validity bit 1 marks the spotter off the map and bit 2 the target; for an off-map end, the
    // "as shown" text replaces the location number.
    endLine(baseline + 15, los.validity & 1, "LOS Elev at Left (as shown)=", los.spot, " Spotter Elevation = ",
            los.spot_sample, los.spot_elev_agl);
    endLine(baseline + 30, los.validity & 2, "LOS Elev at Right (as shown)=", los.tgt, " Target Elevation = ",
            los.tgt_sample, los.tgt_elev_agl);
    // The maximum range is ten thousand times LosZoomPercent metres; when that is not positive,
    // the label reads Unlimited.
    const long long maxRange = static_cast<long long>(MapData.LosZoomPercent) * 10000;
    const QString range = QStringLiteral("Act Range = ") + QString::number(los.range) + QStringLiteral(" m.") +
                          QStringLiteral("  (Max=") +
                          (maxRange > 0 ? QString::number(maxRange) + QStringLiteral(" m).") : QStringLiteral("Unlimited)."));
    c->TextOut(width - 10 - c->TextWidth(range), baseline + 30, range);
    const QString silhouette = QStringLiteral("Target Not Silhouetted");
    c->TextOut(width - 10 - c->TextWidth(silhouette), baseline + 15, silhouette);

    // Every new draw resets the legend to its first row before painting it.
    chart.LegendTopRow = 0;
    DrawLOSLegend(chart, legend);
}

// Three codes per row, rounded up: 7 codes give 3 rows.
int LegendRowCount(const los_chart_struct& chart)
{
    return static_cast<int>((chart.LegendCodes.size() + 2) / 3);
}

// Scroll buttons appear only with more than four rows. Up is enabled once past the first row; down
// is enabled while rows remain after the four shown. For example, 6 rows with top row 2 leave down
// disabled, because 2 + 4 = 6.
void LegendButtons(const los_chart_struct& chart, bool& shown, bool& upEnabled, bool& downEnabled)
{
    const int rows = LegendRowCount(chart);
    shown = rows > 4;
    upEnabled = shown && chart.LegendTopRow >= 1;
    downEnabled = shown && chart.LegendTopRow + 4 < rows;
}

// Draws up to four rows of three entries starting at LegendTopRow, and stops at the first index
// past the end of the list.
void DrawLOSLegend(const los_chart_struct& chart, TBitmap& legend)
{
    TCanvas* c = legend.Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = LegendGrey;
    c->FillRect(Rect(0, 0, legend.Width(), legend.Height()));
    UseFont(c, clBlack, false);
    // Each of the three columns holds a 30 px swatch area plus cw pixels of text.
    const int cw = (legend.Width() - 3 * 30) / 3;
    const int entries = static_cast<int>(chart.LegendCodes.size());
    for (int k = 0; k < 4; ++k) {
        const int row = chart.LegendTopRow + k;
        for (int col = 0; col < 3; ++col) {
            const int index = row * 3 + col;
            if (index < 0 || index >= entries) return;
            std::int32_t code = chart.LegendCodes[static_cast<std::size_t>(index)];
            const int x = (30 + cw) * col;
            const int y = 20 * k;
            // The colour is looked up before DecodeTerrainCode strips the flag, because
            // ChartCodeColour needs the flagged code to pick the right table.
            const TColor colour = ChartCodeColour(code);
            bool side = false;
            const bool typed = DecodeTerrainCode(code, side);
            // Unflagged codes get a filled swatch; flagged codes get a vertical stroke. The name
            // lookup uses the matching kind.
            if (!typed) {
                c->Pen.Style = psSolid;
                c->Pen.Width = 1;
                c->Pen.Color = clBlack;
                c->Brush.Style = bsSolid;
                c->Brush.Color = colour;
                c->Rectangle(x + 5, y + 2, x + 25, y + 15);
            } else {
                c->Pen.Style = psSolid;
                c->Pen.Width = 3;
                c->Pen.Color = colour;
                c->MoveTo(x + 14, y + 4);
                c->LineTo(x + 14, y + 13);
                c->Pen.Width = 1;
            }
            c->Brush.Style = bsClear;
            c->TextRect(Rect(x + 30, y, x + 30 + cw - 5, y + 20), x + 31, y + 2, TerrainName(code, typed ? 1 : 0));
        }
    }
}

// Maps a pixel column to a merged sample and fills four text lines; for example, ChartX0 25,
// ChartStep 3 and x 40 give sample 5. Returns false when x lies outside the drawn columns or the
// index exceeds the samples. Between spotter and target, values show as percents with three
// significant digits; outside that span they read n/a.
bool ChartReadout(const los_chart_struct& chart, int x, std::array<QString, 4>& lines)
{
    if (x < chart.ChartX0 || x >= chart.ChartX1 || chart.ChartStep <= 0) return false;
    const los_type_struct& los = chart.ChartLos;
    const int n = std::min<int>(los.sample_count, static_cast<int>(los.path.size()));
    const int i = (x - chart.ChartX0) / chart.ChartStep;
    if (i < 0 || i >= n) return false;
    const lospath_struct& s = los.path[static_cast<std::size_t>(i)];
    const bool span = los.spot_sample <= i && i <= los.tgt_sample;
    const QString na = QStringLiteral("n/a");
    const auto pct = [&](double value) { return span ? General(value) + QStringLiteral("%") : na; };

    QString elev;
    // On-map samples show the location's table elevation when the reference is valid and lies
    // within HexRecords, otherwise the truncated ground; the sampled ground follows with one
    // decimal.
    if (s.loc.index >= 0 && s.loc.index < MapData.MapHexCount) {
        const bool inTable = s.loc.valid && s.loc.index < static_cast<int>(HexRecords.size());
        elev = QString::number(inTable ? HexRecords[static_cast<std::size_t>(s.loc.index)].elevation
                                       : static_cast<std::int32_t>(s.ground_elev)) +
               QStringLiteral(" (Act G/L=") + Fixed(s.ground_elev) + QStringLiteral("m)");
    } else {
        elev = QStringLiteral(" Out of Range");
    }
    lines[0] = QStringLiteral("[") + QString::number(i) + QStringLiteral("] ") + QStringLiteral("LOC: ") +
               (s.loc.valid ? QString::number(s.loc.index) : QStringLiteral("Offmap")) + QStringLiteral("   Elev=") +
               elev + QStringLiteral("   Intrvl in hex: ") +
               QString::number(static_cast<long long>(std::floor(s.in_loc_len))) + QStringLiteral("m");
    // Terrain is shown as block_pts minus object_pts, and the hexside figure is reserved truncated
    // to a whole number.
    lines[1] = QStringLiteral("LOS Elev=") + Fixed(s.los_elev) + QStringLiteral("m") + QStringLiteral("  TerEl= ") +
               (span ? QString::number(s.top_height) + QStringLiteral("m") : na) + QStringLiteral("   Ter:") +
               pct(s.block_pts - s.object_pts) + QStringLiteral("   Obj:") + pct(s.object_pts) +
               QStringLiteral("  Hxsde: ") + pct(std::trunc(s.reserved)) + QStringLiteral("  Haze: ") + pct(s.range_pts);
    lines[2] = QStringLiteral("Adj Total Terrain Pts Added: ") + pct(s.block_weighted);
    QStringList codes;
    for (std::int32_t code : ParseIntList(s.codes_text)) codes << QString::number(code);
    lines[3] = QStringLiteral("TEC Indexes: ") + codes.join(QStringLiteral(", ")) + QStringLiteral(".");
    return true;
}
