/*
 * Turns bitmaps by any angle, fills swatches, and builds the point lists of facing marks.
 * RotateBitmap sizes the target and fills it with the background before sampling, so target pixels
 * with no source pixel stay background. The marker and anchor routines come in pairs: the For
 * forms take a grid kind and cell size, and the plain forms look both up from the first terrain
 * symbol set at the zoom level. The bar, marker and anchor routines only fill the caller's list or
 * points; DrawArrowHead is the only one of the shape routines that draws.
 */
#include "render/Draw_shapes.h"

#include "state/Los_overlay.h"
#include "symbols/Symbol_sets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void RotateBitmap(double angle, const TBitmap* src, TBitmap* dst, TColor background)
{
    if (!src || !dst) return;
    // The angle is turned into radians and brought down by one full turn when it is above pi,
    // before the float sine and cosine are taken; angles at or below -pi are left as they are.
    float r = float(angle * kPi / 180.0);
    if (r > float(kPi)) r -= float(2.0 * kPi);
    const float c = std::cos(r);
    const float s = std::sin(r);
    const int W = src->Width();
    const int H = src->Height();

    // Corners of the turned source relative to the turned top-left corner.
    const double p1x = -H * double(s), p1y = H * double(c);
    const double p2x = W * double(c) - H * double(s), p2y = H * double(c) + W * double(s);
    const double p3x = W * double(c), p3y = W * double(s);
    const double minX = std::min({0.0, p1x, p2x, p3x});
    const double minY = std::min({0.0, p1y, p2y, p3y});
    const double maxX = std::max({p1x, p2x, p3x});
    const double maxY = std::max({p1y, p2y, p3y});

    // The bounding box of the turned picture, clamped to the source's diagonal plus one and never
    // negative. With angle 0, c = 1 and s = 0, so the corners are (0, H), (W, H) and (W, 0) and
    // the result is W x H.
    int newW = int(std::ceil(std::fabs(maxX) - minX));
    int newH = int(std::ceil(std::fabs(maxY) - minY));
    const int D = int(std::ceil(std::sqrt(double(W) * W + double(H) * H))) + 1;
    newW = std::max(0, std::min(newW, D));
    newH = std::max(0, std::min(newH, D));

    // The target is set to 24 bits, resized and filled before the source is checked, so an empty
    // source still leaves a background-filled target.
    dst->SetPixelFormat(pf24bit);
    dst->SetSize(newW, newH);
    TCanvas* dc = dst->Canvas();
    dc->Brush.Color = background;
    dc->FillRect(Rect(0, 0, newW, newH));
    if (W <= 0 || H <= 0) return;

    // A 24-bit source is read straight from its rows; any other format through its pixels.
    QImage srcImg = src->Image().convertToFormat(QImage::Format_RGB32);
    QImage& dimg = dst->Image();
    if (dimg.format() != QImage::Format_RGB32) {
        // Should not happen for a pf24bit bitmap; fall back to the canvas.
        for (int X = 0; X < newW; ++X)
            for (int Y = 0; Y < newH; ++Y) {
                const int sx = int((X + minX) * c + (Y + minY) * s);
                const int sy = int((Y + minY) * c - (X + minX) * s);
                if (sx >= 0 && sx < W && sy >= 0 && sy < H)
                    dc->SetPixel(X, Y, QRgbToTColor(srcImg.pixel(sx, sy)));
            }
        return;
    }
    // The rows found once (finding a row of the bitmap written to checks it is not shared, each time).
    uchar* const dbits = dimg.bits();
    const uchar* const sbits = srcImg.constBits();
    const qsizetype dbpl = dimg.bytesPerLine(), sbpl = srcImg.bytesPerLine();
    // Each target pixel is mapped back into the source by the inverse turn about the box corner
    // (minX, minY) and truncated toward zero. Pixels that land outside the source keep the
    // background. Working backwards this way gives every target pixel at most one sample and
    // leaves no holes.
    for (int X = 0; X < newW; ++X) {
        for (int Y = 0; Y < newH; ++Y) {
            const int sx = int((X + minX) * c + (Y + minY) * s);
            const int sy = int((Y + minY) * c - (X + minX) * s);
            if (sx >= 0 && sx < W && sy >= 0 && sy < H) {
                const auto* srow = reinterpret_cast<const QRgb*>(sbits + sy * sbpl);
                auto* drow = reinterpret_cast<QRgb*>(dbits + Y * dbpl);
                // Each copied pixel is forced opaque.
                drow[X] = srow[sx] | 0xFF000000u;
            }
        }
    }
}

void FillImage(TBitmap* image, TColor colour)
{
    if (!image) return;
    TCanvas* c = image->Canvas();
    c->Brush.Color = colour;
    c->FillRect(Rect(0, 0, image->Width(), image->Height()));
}

void DrawArrowHead(TCanvas* canvas, int x, int y, int angle, int length, int width, int penW,
                   TColor penColour, TColor fill)
{
    if (!canvas) return;
    // The base centre lies length pixels from the tip along a. The two base corners lie width / 2
    // pixels to each side at a ± 90, using integer halving (width 7 gives 3). The float corners
    // are truncated to whole pixels.
    const int a = OppositeAngleInt(angle);
    float bx, by, c1x, c1y, c2x, c2y;
    PolarPoint(float(x), float(y), float(a), float(length), true, bx, by);
    PolarPoint(bx, by, float(a + 90), float(width / 2), true, c1x, c1y);
    PolarPoint(bx, by, float(a - 90), float(width / 2), true, c2x, c2y);
    // With no pen width, the outline is one pixel wide in the fill colour, so it does not show as
    // a separate edge.
    if (penW >= 1) {
        canvas->Pen.Width = penW;
        canvas->Pen.Color = penColour;
    } else {
        canvas->Pen.Width = 1;
        canvas->Pen.Color = fill;
    }
    canvas->Pen.Style = psSolid;
    canvas->Brush.Color = fill;
    canvas->Brush.Style = bsSolid;
    // Clearing the brush bitmap stops a pattern left by an earlier drawing on this canvas from
    // standing in for the solid fill.
    canvas->Brush.Bitmap = nullptr;
    canvas->Polygon({QPoint(x, y), QPoint(int(c1x), int(c1y)), QPoint(int(c2x), int(c2y))});
}

void FacingBarPolygon(int x, int y, int w, int h, int angle, int t, std::vector<QPoint>& pts)
{
    pts.clear();
    // Only 360 itself becomes 0. Any other angle above 270, including those above 360, takes the
    // bottom-right bracket.
    if (angle == 360) angle = 0;
    if (angle < 0) return;
    const int L = x, R = x + w, T = y, B = y + h, hw = w / 2, hh = h / 2;
    // On the axes the mark is a bar t thick: inside the right and bottom edges for 0 and 270,
    // outside the top and left edges for 90 and 180. Between the axes it is an L-shaped bracket
    // round the corner, with arms half the side long. For x = y = 0, w = 20, h = 10, t = 2 and
    // angle 45, the points are (22, -2), (22, 5), (20, 5), (20, 0), (10, 0), (10, -2).
    if (angle == 0)
        pts = {{R - t, T}, {R, T}, {R, B}, {R - t, B}};
    else if (angle == 90)
        pts = {{L, T - t}, {R, T - t}, {R, T}, {L, T}};
    else if (angle == 180)
        pts = {{L - t, T}, {L, T}, {L, B}, {L - t, B}};
    else if (angle == 270)
        pts = {{L, B - t}, {R, B - t}, {R, B}, {L, B}};
    else if (angle < 90)
        pts = {{R + t, T - t}, {R + t, T + hh}, {R, T + hh}, {R, T}, {R - hw, T}, {R - hw, T - t}};
    else if (angle < 180)
        pts = {{L - t, T - t}, {L + hw, T - t}, {L + hw, T}, {L, T}, {L, T + hh}, {L - t, T + hh}};
    else if (angle < 270)
        pts = {{L - t, B + t}, {L - t, B - hh}, {L, B - hh}, {L, B}, {L + hw, B}, {L + hw, B + t}};
    else
        pts = {{R + t, B + t}, {R - hw, B + t}, {R - hw, B}, {R, B}, {R, B - hh}, {R + t, B - hh}};
}

void FacingMarkerPolygonFor(int gridKind, int cellSize, int x, int y, int angle,
                            std::vector<QPoint>& pts)
{
    // The marker lies inset 2 pixels from the top-left corner, and its far corner is at x + s. pts
    // is neither cleared nor set for other grid kinds or unlisted angles, so whatever the caller
    // had in it stays.
    const int s = cellSize - 4;
    const int X0 = x + 2, Y0 = y + 2, X1 = x + s, Y1 = y + s;
    if (gridKind == GridHexColumns) {
        // The hex offsets are fractions of s, truncated: cellSize 44 gives s = 40, a = 8, b = 4, m
        // = 20 and m2 = 10. The two-point lists are single segments, and the three-point lists are
        // two joined segments.
        const int a = int(0.2 * s), b = int(0.1 * s), m = int(0.5 * s), m2 = m / 2;
        switch (angle) {
        case 0: pts = {{X1 - b, Y0 + m2}, {X1, Y0 + m}, {X1 - b, Y1 - m2}}; break;
        case 30: pts = {{X1 - a, Y0}, {X1, Y0 + m}}; break;
        case 60: pts = {{X0 + m, Y0}, {X1 - a, Y0}, {X1 - b, Y0 + m2}}; break;
        case 90: pts = {{X0 + a, Y0}, {X1 - a, Y0}}; break;
        case 120: pts = {{X0 + m, Y0}, {X0 + a, Y0}, {X0 + b, Y0 + m2}}; break;
        case 150: pts = {{X0 + a, Y0}, {X0, Y0 + m}}; break;
        case 180: pts = {{X0 + b, Y0 + m2}, {X0, Y0 + m}, {X0 + b, Y1 - m2}}; break;
        case 210: pts = {{X0, Y0 + m}, {X0 + a, Y1}}; break;
        case 240: pts = {{X0 + m, Y1}, {X0 + a, Y1}, {X0 + b, Y1 - m2}}; break;
        case 270: pts = {{X0 + a, Y1}, {X1 - a, Y1}}; break;
        case 300: pts = {{X0 + m, Y1}, {X1 - a, Y1}, {X1 - b, Y1 - m2}}; break;
        case 330: pts = {{X1 - a, Y1}, {X1, Y0 + m}}; break;
        default: break;
        }
    } else if (gridKind == GridSquares) {
        // q is about a quarter of s: s = 40 and s = 41 both give q = 10. Axis angles give a
        // 2-pixel bar in the middle of that side; diagonals give an L of 2-pixel arms q long in
        // that corner.
        const int q = (s - s / 2) / 2;
        switch (angle) {
        case 0: pts = {{X1, Y0 + q}, {X1, Y1 - q}, {X1 - 2, Y1 - q}, {X1 - 2, Y0 + q}}; break;
        case 45:
            pts = {{X1 - q, Y0}, {X1, Y0}, {X1, Y0 + q}, {X1 - 2, Y0 + q}, {X1 - 2, Y0 + 2}, {X1 - q, Y0 + 2}};
            break;
        case 90: pts = {{X0 + q, Y0}, {X1 - q, Y0}, {X1 - q, Y0 + 2}, {X0 + q, Y0 + 2}}; break;
        case 135:
            pts = {{X0, Y0}, {X0 + q, Y0}, {X0 + q, Y0 + 2}, {X0 + 2, Y0 + 2}, {X0 + 2, Y0 + q}, {X0, Y0 + q}};
            break;
        case 180: pts = {{X0, Y0 + q}, {X0 + 2, Y0 + q}, {X0 + 2, Y1 - q}, {X0, Y1 - q}}; break;
        case 225:
            pts = {{X0, Y1 - q}, {X0 + 2, Y1 - q}, {X0 + 2, Y1 - 2}, {X0 + q, Y1 - 2}, {X0 + q, Y1}, {X0, Y1}};
            break;
        case 270: pts = {{X0 + q, Y1 - 2}, {X1 - q, Y1 - 2}, {X1 - q, Y1}, {X0 + q, Y1}}; break;
        case 315:
            pts = {{X1, Y1 - q}, {X1, Y1}, {X1 - q, Y1}, {X1 - q, Y1 - 2}, {X1 - 2, Y1 - 2}, {X1 - 2, Y1 - q}};
            break;
        default: break;
        }
    }
}

void FacingAnchorFor(int gridKind, int c, int i, int x, int y, int angle, int& px, int& py)
{
    // Zeroed first, so other grids, negative angles and angles missing from the switch all give
    // (0, 0).
    px = 0;
    py = 0;
    if (gridKind != GridHexColumns) return;
    // Every angle of 360 or more counts as 0, so 390 gives the east point, not the 30-degree one.
    if (angle >= 360) angle = 0;
    // Each point is a fixed fraction of c, moved i pixels inward, then truncated. With c = 40, i =
    // 3 and x = y = 0, angle 60 gives k = 6 and the point (26, 3).
    const int k = int(0.16 * c);
    auto T = [](double v) { return int(v); };
    switch (angle) {
    case 0: px = x + c - i; py = T(y + 0.5 * c); break;
    case 30: px = T(x + 0.9 * c - i); py = T(y + 0.4 * c); break;
    case 60: px = T(x + 0.5 * c + k); py = y + i; break;
    case 90: px = T(x + 0.5 * c); py = y + i; break;
    case 120: px = T(x + 0.5 * c - k); py = y + i; break;
    case 150: px = T(x + 0.1 * c + i); py = T(y + 0.4 * c); break;
    case 180: px = x + i; py = T(y + 0.5 * c); break;
    case 210: px = T(x + 0.1 * c + i); py = T(y + 0.6 * c); break;
    case 240: px = T(x + 0.5 * c - k); py = y + c - i; break;
    case 270: px = T(x + 0.5 * c); py = y + c - i; break;
    case 300: px = T(x + 0.5 * c + k); py = y + c - i; break;
    case 330: px = T(x + 0.9 * c - i); py = T(y + 0.6 * c); break;
    default: break;
    }
}

namespace {

void TerrainGridAndCell(int zoom, int& gridKind, int& cell)
{
    // Only the first terrain set is consulted. With no set, or with a zoom that has no cell size,
    // the grid kind is NoGridKind, so the callers set no marker and the anchor is (0, 0).
    gridKind = NoGridKind;
    cell = 0;
    if (TerrainSymbolSets.empty()) return;
    const symbol_data& set = TerrainSymbolSets[0];
    gridKind = set.GridKind;
    if (zoom >= 0 && zoom < int(set.CellSizes.size())) cell = set.CellSizes[zoom];
    else gridKind = NoGridKind;   // no cell size at that level: no marker
}

}  // namespace

void FacingMarkerPolygon(int x, int y, int zoom, int angle, std::vector<QPoint>& pts)
{
    int kind, cell;
    TerrainGridAndCell(zoom, kind, cell);
    FacingMarkerPolygonFor(kind, cell, x, y, angle, pts);
}

void FacingAnchor(int inset, int x, int y, int zoom, int angle, int& px, int& py)
{
    int kind, cell;
    TerrainGridAndCell(zoom, kind, cell);
    FacingAnchorFor(kind, cell, inset, x, y, angle, px, py);
}
