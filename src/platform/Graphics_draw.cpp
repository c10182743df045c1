// The drawing of TCanvas: lines, shapes, brushes, text and flood fills, with the Windows raster
// rules described in Graphics.h. Thin lines, rectangles and fills are rasterised here pixel by
// pixel; curves, wide lines and text are rendered by QPainter (antialiasing off) into a coverage
// layer whose pixels are then written in the pen, brush or font colour.
#include "platform/Graphics.h"

#include "platform/Graphics_raster.h"
#include "platform/Thin_line.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

// Builds the QFont a canvas draws with from Name, Size and Style.
QFont TFont::ToQFont() const
{
    QFont f(Name.isEmpty() ? QStringLiteral("DejaVu Sans") : Name);
    int px = 11;                                   // 8 points
    // A positive Size is points, converted at 96 dpi with rounding: 10 becomes 13 pixels and 12
    // becomes 16. A negative Size is a height in pixels, and 0 keeps the default of 11.
    if (Size > 0) px = (Size * 96 + 36) / 72;      // MulDiv(Size, 96, 72)
    else if (Size < 0) px = -Size;
    f.setPixelSize(std::max(px, 1));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    // Disabling antialiasing keeps glyph pixels fully on or off, so the coverage threshold in
    // Coverage does not thin or thicken text.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

namespace {

// pat alternates lengths of dash and gap, starting with a dash. DashOn tells whether step pos
// falls on a dash. With {3, 2}, pos 4 is in a gap and pos 7, which is 2 after the modulo, is on a
// dash.
bool DashOn(const std::vector<int>& pat, int pos)
{
    int total = 0;
    for (int v : pat) total += v;
    pos %= total;
    for (size_t i = 0; i < pat.size(); ++i) {
        if (pos < pat[i]) return i % 2 == 0;
        pos -= pat[i];
    }
    return true;
}

// Hatch patterns repeat every 8 pixels in both directions and are anchored at the bitmap's origin,
// so neighbouring fills line up.
bool HatchBit(TBrushStyle st, int x, int y)
{
    const int xm = x & 7, ym = y & 7;
    const bool h = ym == 0, v = xm == 0, f = xm == ym, b = xm + ym == 7;
    switch (st) {
    case bsHorizontal: return h;
    case bsVertical: return v;
    case bsFDiagonal: return f;
    case bsBDiagonal: return b;
    case bsCross: return h || v;
    case bsDiagCross: return f || b;
    // Styles with no hatch, such as bsSolid, set every pixel.
    default: return true;
    }
}

// Writes brush pixels (solid, hatch or pattern) into a surface.
class BrushFill {
public:
    // A non-empty brush bitmap is used as the pattern and takes precedence over Style.
    BrushFill(raster::Surface& s, const TBrush& b) : s_(s), b_(b), colour_(TColorToQRgb(b.Color))
    {
        if (b.Bitmap && !b.Bitmap->Empty()) pattern_ = std::make_unique<raster::Reader>(b.Bitmap->Image());
    }
    // A brush counts as empty only when it has no pattern and its style is bsClear.
    bool Empty() const { return !pattern_ && b_.Style == bsClear; }
    // Fills pixels x0 .. x1 - 1 of row y, clipped to the surface.
    void Span(int y, int x0, int x1)
    {
        if (y < 0 || y >= s_.H) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, s_.W);
        if (x0 >= x1) return;
        if (pattern_) {
            // The pattern is tiled from the bitmap's origin, not from the shape's corner.
            const int py = y % pattern_->H;
            for (int x = x0; x < x1; ++x) s_.Put(x, y, pattern_->Get(x % pattern_->W, py));
        } else if (b_.Style == bsSolid) {
            s_.FillSpan(y, x0, x1, colour_);
        } else if (b_.Style != bsClear) {
            for (int x = x0; x < x1; ++x)
                if (HatchBit(b_.Style, x, y)) s_.Put(x, y, colour_);
        }
    }

private:
    raster::Surface& s_;
    const TBrush b_;   // a copy: callers may pass a temporary brush
    QRgb colour_;
    std::unique_ptr<raster::Reader> pattern_;
};

// Renders with QPainter (aliased) into a transparent layer over `area` and calls span(y, x0, x1)
// for every run of covered pixels inside the bitmap.
template <class Paint, class SpanFn>
void Coverage(int bw, int bh, QRect area, Paint paint, SpanFn span)
{
    // Only the part of area inside the bitmap gets a layer, so shapes far off the bitmap cost
    // nothing.
    area = area.intersected(QRect(0, 0, bw, bh));
    if (area.isEmpty()) return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    // The layer starts fully transparent, so only what paint draws counts as covered.
    layer.fill(0u);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // With this translation, paint draws in bitmap coordinates.
        p.translate(-area.left(), -area.top());
        paint(p);
    }
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        int x = 0;
        while (x < layer.width()) {
            while (x < layer.width() && qAlpha(row[x]) < 128) ++x;
            const int start = x;
            while (x < layer.width() && qAlpha(row[x]) >= 128) ++x;
            // The span's end is exclusive, as every span callback here expects.
            if (x > start) span(area.top() + y, area.left() + start, area.left() + x);
        }
    }
}

// Maps pen styles to Qt's own dashes. Styles not listed, psInsideFrame among them, draw solid.
Qt::PenStyle QtPenStyle(TPenStyle s)
{
    switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Box around the points, grown by margin on every side; pts must not be empty.
QRect PointsBounds(const std::vector<QPoint>& pts, int margin)
{
    int l = pts[0].x(), r = l, t = pts[0].y(), b = t;
    for (const QPoint& p : pts) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines

namespace {

// Pixels x0 .. x1 - 1 of row y combined with c by exclusive-or (clipped).
void XorSpan(raster::Surface& s, int y, int x0, int x1, QRgb c)
{
    if (y < 0 || y >= s.H) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, s.W);
    // Only the colour bits are combined, so each pixel keeps its alpha.
    const QRgb bits = c & 0x00FFFFFFu;
    for (int x = x0; x < x1; ++x) s.Put(x, y, s.Get(x, y) ^ bits);
}

// One span or pixel in the pen's colour, as the pen's mode says.
void PenSpan(raster::Surface& s, const TPen& pen, int y, int x0, int x1, QRgb c)
{
    if (pen.Mode == pmXor) XorSpan(s, y, x0, x1, c);
    else s.FillSpan(y, x0, x1, c);
}

void PenPixel(raster::Surface& s, const TPen& pen, int x, int y, QRgb c)
{
    if (x < 0 || y < 0 || x >= s.W || y >= s.H) return;
    // Drawing a pixel twice in exclusive-or mode restores it, which is why segments leave out
    // their end pixel.
    if (pen.Mode == pmXor) s.Put(x, y, s.Get(x, y) ^ (c & 0x00FFFFFFu));
    else s.Put(x, y, c);
}

}  // namespace

// One segment with the canvas pen, continuing the dash pattern; the end pixel is not drawn.
// Kept out of the class so the header stays free of raster types.
static void PenSegment(TCanvas& c, raster::Surface& s, int& dashPos, int x0, int y0, int x1, int y1)
{
    // dashPos carries the position in the dash pattern from one segment to the next.
    const TPen& pen = c.Pen;
    if (pen.Style == psClear) return;
    const QRgb colour = TColorToQRgb(pen.Color);
    // Wide pens are drawn solid, with round caps, through QPainter; dash styles have no effect on
    // them.
    if (pen.Width > 1) {
        const int w = pen.Width;
        Coverage(s.W, s.H, QRect(QPoint(std::min(x0, x1) - w, std::min(y0, y1) - w), QPoint(std::max(x0, x1) + w, std::max(y0, y1) + w)),
                 [&](QPainter& p) {
                     p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                     p.drawLine(x0, y0, x1, y1);
                 },
                 [&](int y, int a, int b) { PenSpan(s, pen, y, a, b, colour); });
        return;
    }
    const std::vector<int>& pat = DashPattern(pen.Style);
    if (pat.empty()) {
        // A solid thin pen puts every pixel ThinLine visits.
        ThinLine(x0, y0, x1, y1, s.W, s.H, [&](std::int64_t, int x, int y) { PenPixel(s, pen, x, y, colour); });
        return;
    }
    int total = 0;
    for (int v : pat) total += v;
    // Gaps of a dashed line are painted in the brush colour when the brush is plain solid, and
    // left alone otherwise.
    const bool opaque = c.Brush.Style == bsSolid && !c.Brush.Bitmap;
    const QRgb gap = TColorToQRgb(c.Brush.Color);
    const int start = dashPos;
    ThinLine(x0, y0, x1, y1, s.W, s.H, [&](std::int64_t i, int x, int y) {
        if (DashOn(pat, int((start + i) % total))) PenPixel(s, pen, x, y, colour);
        else if (opaque) PenPixel(s, pen, x, y, gap);
    });
    // The segment covers max(|dx|, |dy|) steps, and the pattern continues from there. With a
    // period of 5, start 3 and a 10-step segment, the next segment starts at (3 + 10) % 5 = 3.
    const std::int64_t steps = std::max(std::abs(std::int64_t(x1) - x0), std::abs(std::int64_t(y1) - y0));
    dashPos = int((start + steps) % total);
}

// Starting a new path also restarts the dash pattern.
void TCanvas::MoveTo(int x, int y)
{
    pen_pos_ = QPoint(x, y);
    dash_pos_ = 0;
}

void TCanvas::LineTo(int x, int y)
{
    // The pen position moves even when there is no bitmap to draw on.
    if (owner_ && !owner_->Empty()) {
        raster::Surface s(owner_->Image());
        PenSegment(*this, s, dash_pos_, pen_pos_.x(), pen_pos_.y(), x, y);
    }
    pen_pos_ = QPoint(x, y);
}

void TCanvas::Polyline(const std::vector<QPoint>& pts)
{
    if (!owner_ || owner_->Empty() || pts.size() < 2) return;
    raster::Surface s(owner_->Image());
    // A wide pen draws the whole polyline in one QPainter pass, so joints are round and are not
    // drawn twice.
    if (Pen.Width > 1 && Pen.Style != psClear) {
        const QRgb colour = TColorToQRgb(Pen.Color);
        Coverage(s.W, s.H, PointsBounds(pts, Pen.Width + 1),
                 [&](QPainter& p) {
                     p.setPen(QPen(Qt::white, Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                     p.drawPolyline(pts.data(), int(pts.size()));
                 },
                 [&](int y, int a, int b) { PenSpan(s, Pen, y, a, b, colour); });
        return;
    }
    // Thin segments share one dash counter, which starts at 0 here and is independent of the
    // canvas's dash_pos_.
    int dash = 0;
    for (size_t i = 1; i < pts.size(); ++i) PenSegment(*this, s, dash, pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y());
}

// ---------------------------------------------------------------------------------------------
// Shapes

void TCanvas::FillRect(const TRect& r)
{
    // Fills Left .. Right - 1 by Top .. Bottom - 1 with the brush; the pen is not used.
    if (!owner_ || owner_->Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    raster::Surface s(owner_->Image());
    BrushFill fill(s, Brush);
    if (fill.Empty()) return;
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, s.H); ++y) fill.Span(y, r.Left, r.Right);
}

// Draws a one-pixel frame along the inside of r with the brush, not the pen.
void TCanvas::FrameRect(const TRect& r)
{
    if (!owner_ || owner_->Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    raster::Surface s(owner_->Image());
    BrushFill fill(s, Brush);
    if (fill.Empty()) return;
    fill.Span(r.Top, r.Left, r.Right);
    // A rectangle one row high has its single row drawn only once.
    if (r.Height() > 1) fill.Span(r.Bottom - 1, r.Left, r.Right);
    for (int y = std::max(r.Top + 1, 0); y < std::min(r.Bottom - 1, s.H); ++y) {
        fill.Span(y, r.Left, r.Left + 1);
        if (r.Width() > 1) fill.Span(y, r.Right - 1, r.Right);
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!owner_ || owner_->Empty()) return;
    // Corners can be given in either order.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A rectangle with no width or no height draws nothing.
    if (x1 == x2 || y1 == y2) return;
    raster::Surface s(owner_->Image());
    if (Pen.Mode == pmXor) {
        // Exclusive-or: a solid brush is combined like the pen (black leaves the inside alone).
        const QRgb inside = TColorToQRgb(Brush.Color);
        // Black would leave the inside unchanged under exclusive-or, so it is skipped.
        if (Brush.Style == bsSolid && !Brush.Bitmap && (inside & 0x00FFFFFFu) != 0)
            for (int y = std::max(y1 + 1, 0); y < std::min(y2 - 1, s.H); ++y) XorSpan(s, y, x1 + 1, x2 - 1, inside);
    }
    // In exclusive-or mode the brush was applied above, so a clear brush stands in for it here.
    BrushFill fill(s, Pen.Mode == pmXor ? TBrush{clBlack, bsClear, nullptr} : Brush);
    if (Pen.Style == psClear) {
        // Without a pen, the fill covers x1 .. x2 - 2 by y1 .. y2 - 2, one pixel short on the
        // right and bottom.
        if (!fill.Empty())
            for (int y = std::max(y1, 0); y < std::min(y2 - 1, s.H); ++y) fill.Span(y, x1, x2 - 1);
        return;
    }
    // With a pen, the fill covers only the inside of the outline.
    if (!fill.Empty())
        for (int y = std::max(y1 + 1, 0); y < std::min(y2 - 1, s.H); ++y) fill.Span(y, x1 + 1, x2 - 1);
    const int w = std::max(Pen.Width, 1);
    if (w == 1) {
        int dash = 0;
        // The outline runs through x2 - 1 and y2 - 1 and back to its start. Each segment leaves
        // out its end pixel, which the next segment draws, so every corner is drawn exactly once,
        // which matters in exclusive-or mode.
        const QPoint c[5] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}, {x1, y1}};
        for (int i = 1; i < 5; ++i) PenSegment(*this, s, dash, c[i - 1].x(), c[i - 1].y(), c[i].x(), c[i].y());
        return;
    }
    // A wide pen: bands of w pixels centred on the one-pixel outline (inside it for psInsideFrame).
    int ol, ot, orr, ob;
    if (Pen.Style == psInsideFrame) {
        ol = x1; ot = y1; orr = x2; ob = y2;
    } else {
        // With x1 = 10, x2 = 20 and w = 3, ol = 9 and orr = 21. The bands are then columns 9..11
        // and 18..20, centred on outline columns 10 and 19.
        ol = x1 - w / 2; ot = y1 - w / 2; orr = x2 - 1 - w / 2 + w; ob = y2 - 1 - w / 2 + w;
    }
    const QRgb colour = TColorToQRgb(Pen.Color);
    for (int y = std::max(ot, 0); y < std::min(ob, s.H); ++y) {
        // Rows in the top or bottom band are drawn full width; the rows between get only the left
        // and right bands.
        if (y < ot + w || y >= ob - w) {
            PenSpan(s, Pen, y, ol, orr, colour);
        } else {
            // The min and max keep the two bands inside ol .. orr when the frame is narrower than
            // two pen widths.
            PenSpan(s, Pen, y, ol, std::min(ol + w, orr), colour);
            PenSpan(s, Pen, y, std::max(orr - w, ol), orr, colour);
        }
    }
}

namespace {

// Fill with the brush, then outline with the pen, of a shape QPainter draws in the box
// (x1, y1) .. (x2 - 1, y2 - 1).
template <class Shape>
void PaintShape(raster::Surface& s, const TPen& pen, const TBrush& brush, QRect box, bool fillIt, Shape shape)
{
    // Paints shape twice into coverage layers: first as a filled area, then as an outline, so the
    // pen is drawn over the brush.
    const int w = std::max(pen.Width, 1);
    // The area is widened by the pen width plus one, so a wide outline centred on the box edge is
    // not cut off.
    const QRect area = box.adjusted(-w - 1, -w - 1, w + 1, w + 1);
    if (fillIt && pen.Mode == pmXor) {
        // Exclusive-or: a solid brush is combined like the pen (black leaves the inside alone).
        const QRgb inside = TColorToQRgb(brush.Color);
        // Black would leave the inside unchanged under exclusive-or, so it is skipped.
        if (brush.Style == bsSolid && !brush.Bitmap && (inside & 0x00FFFFFFu) != 0)
            Coverage(s.W, s.H, area,
                     [&](QPainter& p) {
                         p.setPen(Qt::NoPen);
                         p.setBrush(Qt::white);
                         shape(p, true);
                     },
                     [&](int y, int a, int b) { XorSpan(s, y, a, b, inside); });
    } else if (fillIt) {
        BrushFill fill(s, brush);
        if (!fill.Empty())
            Coverage(s.W, s.H, area,
                     [&](QPainter& p) {
                         p.setPen(Qt::NoPen);
                         p.setBrush(Qt::white);
                         shape(p, true);
                     },
                     [&](int y, int a, int b) { fill.Span(y, a, b); });
    }
    if (pen.Style == psClear) return;
    const QRgb colour = TColorToQRgb(pen.Color);
    Coverage(s.W, s.H, area,
             [&](QPainter& p) {
                 // Width 0 gives Qt's one-pixel cosmetic pen, which can use Qt's own dash styles;
                 // a wide pen is always solid.
                 QPen qp(Qt::white, w > 1 ? w : 0, w > 1 ? Qt::SolidLine : QtPenStyle(pen.Style), Qt::RoundCap, Qt::RoundJoin);
                 p.setPen(qp);
                 p.setBrush(Qt::NoBrush);
                 shape(p, false);
             },
             [&](int y, int a, int b) { PenSpan(s, pen, y, a, b, colour); });
}

// Orders both pairs so that x1 <= x2 and y1 <= y2.
void Normalise(int& x1, int& y1, int& x2, int& y2)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
}

// Qt angle (1/16 degree, counter-clockwise from east) of a point seen from the box centre.
int QtAngle16(const QRect& box, int x, int y)
{
    const double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
    // The y difference is negated because bitmap y grows downwards. Seen from a centre at (50,
    // 50), the point (100, 50) gives 0 and (50, 0) gives 90 degrees, which is 1440.
    double a = std::atan2(-(y - cy), x - cx) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360.0;
    return int(std::lround(a * 16));
}

}  // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!owner_ || owner_->Empty()) return;
    Normalise(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    raster::Surface s(owner_->Image());
    // The box is one pixel narrower and shorter than the area, because QPainter's aliased outline
    // of a rectangle reaches one pixel past its right and bottom edges. The ellipse therefore ends
    // at x2 - 1 and y2 - 1.
    const QRect box(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    PaintShape(s, Pen, Brush, QRect(x1, y1, x2 - x1, y2 - y1), true, [&](QPainter& p, bool) { p.drawEllipse(box); });
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h)
{
    if (!owner_ || owner_->Empty()) return;
    Normalise(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    raster::Surface s(owner_->Image());
    const QRect box(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    // w and h are the full width and height of the corner ellipses, and Qt takes radii, hence the
    // halving.
    PaintShape(s, Pen, Brush, QRect(x1, y1, x2 - x1, y2 - y1), true,
               [&](QPainter& p, bool) { p.drawRoundedRect(box, w / 2.0, h / 2.0); });
}

namespace {

// Arc and pie: the bounding box and the Qt start angle and span (sixteenths of a degree,
// counter-clockwise from the start point's ray to the end point's ray).
template <class Draw>
void ArcShape(TBitmap* owner, const TPen& pen, const TBrush& brush, bool fill, int x1, int y1, int x2, int y2,
              int x3, int y3, int x4, int y4, Draw draw)
{
    if (!owner || owner->Empty()) return;
    Normalise(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    raster::Surface s(owner->Image());
    const QRect box(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    const int a = QtAngle16(box, x3, y3);
    int span = QtAngle16(box, x4, y4) - a;
    // The span always runs counter-clockwise and is kept positive. From 1440 to 0 it is -1440 +
    // 5760 = 4320, that is 270 degrees. Equal start and end points give a full circle.
    if (span <= 0) span += 360 * 16;
    PaintShape(s, pen, brush, QRect(x1, y1, x2 - x1, y2 - y1), fill,
               [&](QPainter& p, bool) { draw(p, box, a, span); });
}

}  // namespace

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // An arc is outlined only; it is never filled with the brush.
    ArcShape(owner_, Pen, Brush, false, x1, y1, x2, y2, x3, y3, x4, y4,
             [](QPainter& p, const QRect& box, int a, int span) { p.drawArc(box, a, span); });
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    ArcShape(owner_, Pen, Brush, true, x1, y1, x2, y2, x3, y3, x4, y4,
             [](QPainter& p, const QRect& box, int a, int span) { p.drawPie(box, a, span); });
}

void TCanvas::Polygon(const std::vector<QPoint>& pts)
{
    if (!owner_ || owner_->Empty() || pts.size() < 2) return;
    raster::Surface s(owner_->Image());
    const QRect area = PointsBounds(pts, std::max(Pen.Width, 1) + 1);
    BrushFill fill(s, Brush);
    // At least three points are needed for an area. Overlapping parts are filled by the odd-even
    // rule.
    if (!fill.Empty() && pts.size() >= 3)
        Coverage(s.W, s.H, area,
                 [&](QPainter& p) {
                     p.setPen(Qt::NoPen);
                     p.setBrush(Qt::white);
                     p.drawPolygon(pts.data(), int(pts.size()), Qt::OddEvenFill);
                 },
                 [&](int y, int a, int b) { fill.Span(y, a, b); });
    if (Pen.Style == psClear) return;
    // A wide pen outlines the closed polygon in one QPainter pass.
    if (Pen.Width > 1) {
        const QRgb colour = TColorToQRgb(Pen.Color);
        Coverage(s.W, s.H, area,
                 [&](QPainter& p) {
                     p.setPen(QPen(Qt::white, Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                     p.setBrush(Qt::NoBrush);
                     p.drawPolygon(pts.data(), int(pts.size()));
                 },
                 [&](int y, int a, int b) { s.FillSpan(y, a, b, colour); });
        return;
    }
    int dash = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const QPoint& a = pts[i];
        // The modulo adds a closing segment from the last point back to the first.
        const QPoint& b = pts[(i + 1) % pts.size()];
        PenSegment(*this, s, dash, a.x(), a.y(), b.x(), b.y());
    }
}

// ---------------------------------------------------------------------------------------------
// Text

int TCanvas::TextWidth(const QString& text) { return QFontMetrics(Font.ToQFont()).horizontalAdvance(text); }

// The height is the font's line height, whatever the text is.
int TCanvas::TextHeight(const QString& text)
{
    Q_UNUSED(text);
    return QFontMetrics(Font.ToQFont()).height();
}

namespace {

// What the text written at (0, 0) (top-left of its cell, w x h) may cover: its ink's box and its
// cell, with two pixels to spare.
QRect TextInkBox(const QFontMetrics& fm, const QString& text, int w, int h)
{
    // boundingRect is measured from the baseline, so it is moved down by the ascent into cell
    // coordinates.
    return fm.boundingRect(text).translated(0, fm.ascent()).united(QRect(0, 0, w, h)).adjusted(-2, -2, 2, 2);
}

// The text at (x, y) (top-left of the cell), optionally clipped, with the background of its cell.
void DrawText(TCanvas& c, raster::Surface& s, int x, int y, const QString& text, const QRect* clip, bool cellBackground)
{
    const QFont f = c.Font.ToQFont();
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(text), h = fm.height(), ascent = fm.ascent();
    QTransform t;
    t.translate(x, y);
    // Orientation is in tenths of a degree, counter-clockwise. QTransform rotates clockwise when y
    // grows downwards, hence the minus sign.
    if (c.Font.Orientation != 0) t.rotate(-c.Font.Orientation / 10.0);
    const QRect cell(0, 0, w, h);
    // The part of the bitmap the text may reach, after the rotation.
    QRect area = t.mapRect(TextInkBox(fm, text, w, h));
    if (clip) area = area.intersected(*clip);
    // The background is painted only for a solid brush and text with some width.
    if (cellBackground && c.Brush.Style == bsSolid && w > 0) {
        const QRgb bg = TColorToQRgb(c.Brush.Color);
        if (c.Font.Orientation == 0) {
            QRect r(x, y, w, h);
            if (clip) r = r.intersected(*clip);
            // Unrotated, the cell is filled directly; right() is inclusive, hence the + 1.
            for (int yy = std::max(r.top(), 0); yy <= std::min(r.bottom(), s.H - 1); ++yy) s.FillSpan(yy, r.left(), r.right() + 1, bg);
        } else {
            // Rotated, the cell is rasterised through the same transform as the text, so
            // background and glyphs line up.
            Coverage(s.W, s.H, area,
                     [&](QPainter& p) {
                         p.setTransform(t, true);
                         p.setPen(Qt::NoPen);
                         p.setBrush(Qt::white);
                         p.drawRect(cell);
                     },
                     [&](int yy, int a, int b) { s.FillSpan(yy, a, b, bg); });
        }
    }
    if (text.isEmpty()) return;
    const QRgb fg = TColorToQRgb(c.Font.Color);
    Coverage(s.W, s.H, area,
             [&](QPainter& p) {
                 p.setTransform(t, true);
                 p.setFont(f);
                 p.setPen(Qt::white);
                 // Drawing at the ascent puts the top of the cell, not the baseline, at (x, y).
                 p.drawText(0, ascent, text);
             },
             [&](int yy, int a, int b) { s.FillSpan(yy, a, b, fg); });
}

}  // namespace

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (owner_ && !owner_->Empty()) {
        raster::Surface s(owner_->Image());
        DrawText(*this, s, x, y, text, nullptr, true);
    }
    // The pen position moves to the end of the text even when nothing could be drawn; MoveTo also
    // restarts the dash pattern.
    MoveTo(x + TextWidth(text), y);
}

// Finds, for each text, the pixel runs it would cover if drawn alone into its own bitmap, without
// painting anything. Many texts share each QPainter layer, and each run is given in its own
// bitmap's coordinates.
void TextOutRuns(const TFont& font, const std::vector<TextAlone>& texts, std::vector<std::vector<TextRun>>& runs)
{
    // Every text starts with an empty list of runs; an empty text keeps it empty.
    runs.assign(texts.size(), {});
    const QFont f = font.ToQFont();
    const QFontMetrics fm(f);
    const int ascent = fm.ascent();
    // Each text's part of its own bitmap, as DrawText finds it.
    std::vector<QRect> areas(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextAlone& t = texts[i];
        if (t.text.isEmpty()) continue;
        const QRect ink = TextInkBox(fm, t.text, fm.horizontalAdvance(t.text), fm.height());
        // The part is clipped to that text's own bitmap, of size width x height.
        areas[i] = ink.translated(t.x, t.y).intersected(QRect(0, 0, t.width, t.height));
    }
    // The parts side by side in layers of at most kLayerWidth pixels (a part wider than that in
    // a layer of its own); each text is clipped to its part, as a bitmap of its own would clip it.
    constexpr int kLayerWidth = 4096;
    // at holds each part's x offset within the layer it shares.
    std::vector<int> at(texts.size(), 0);
    for (std::size_t first = 0; first < texts.size();) {
        std::size_t past = first;
        int width = 0, height = 0;
        for (; past < texts.size(); ++past) {
            const QRect& a = areas[past];
            if (a.isEmpty()) continue;
            // A part that would push the layer past kLayerWidth starts the next layer, unless the
            // layer is still empty. Parts 3000 and 2000 wide therefore go into separate layers.
            if (width > 0 && width + a.width() > kLayerWidth) break;
            at[past] = width;
            width += a.width();
            height = std::max(height, a.height());
        }
        const std::size_t from = first;
        // first moves on before any continue, so a group with nothing to draw cannot make the loop
        // repeat.
        first = past;
        if (width == 0) continue;
        QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull()) continue;
        layer.fill(0u);
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setFont(f);
            p.setPen(Qt::white);
            for (std::size_t i = from; i < past; ++i) {
                const QRect& a = areas[i];
                if (a.isEmpty()) continue;
                p.resetTransform();   // the clip is set in the layer's own pixels
                // The clip keeps each text inside its own slot, so neighbouring parts cannot spill
                // into one another.
                p.setClipRect(QRect(at[i], 0, a.width(), a.height()));
                // Maps the text's cell origin (x, y) in its bitmap to layer position at[i] + x -
                // a.left(), y - a.top().
                p.translate(at[i] - a.left() + texts[i].x, texts[i].y - a.top());
                p.drawText(0, ascent, texts[i].text);
            }
        }
        for (std::size_t i = from; i < past; ++i) {
            const QRect& a = areas[i];
            if (a.isEmpty()) continue;
            for (int y = 0; y < a.height(); ++y) {
                // Each part's rows start at its own offset in the shared layer.
                const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y)) + at[i];
                int x = 0;
                while (x < a.width()) {
                    while (x < a.width() && qAlpha(row[x]) < 128) ++x;
                    const int start = x;
                    while (x < a.width() && qAlpha(row[x]) >= 128) ++x;
                    // Runs are converted back to bitmap coordinates, with an exclusive end.
                    if (x > start) runs[i].push_back({a.top() + y, a.left() + start, a.left() + x});
                }
            }
        }
    }
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text)
{
    if (!owner_ || owner_->Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    raster::Surface s(owner_->Image());
    // A solid brush fills the whole of r first; the text's own cell gets no background of its own.
    if (Brush.Style == bsSolid) {
        const QRgb bg = TColorToQRgb(Brush.Color);
        for (int yy = std::max(r.Top, 0); yy < std::min(r.Bottom, s.H); ++yy) s.FillSpan(yy, r.Left, r.Right, bg);
    }
    const QRect clip(r.Left, r.Top, r.Width(), r.Height());
    DrawText(*this, s, x, y, text, &clip, false);
}

// ---------------------------------------------------------------------------------------------
// Flood fill

void TCanvas::FloodFill(int x, int y, TColor c, TFillStyle style)
{
    // Fills the region around (x, y) with the brush. With fsSurface the region is the pixels equal
    // to c; otherwise it is the pixels that differ from c.
    if (!owner_ || owner_->Empty()) return;
    raster::Surface s(owner_->Image());
    if (x < 0 || y < 0 || x >= s.W || y >= s.H) return;
    BrushFill fill(s, Brush);
    if (fill.Empty()) return;
    // Compare with the colour as the bitmap can hold it (its nearest palette entry).
    const QRgb ref = s.Stored(TColorToQRgb(c)) & 0xFFFFFFu;
    const bool surface = style == fsSurface;
    auto inside = [&](int px, int py) { return ((s.Get(px, py) & 0xFFFFFFu) == ref) == surface; };
    // A seed pixel outside the region leaves the bitmap unchanged.
    if (!inside(x, y)) return;

    // Mark the area first (scan-line fill with an explicit stack of seeds), then paint it, so that
    // a brush that leaves pixels of the area's colour (hatch) cannot make the fill loop.
    const int W = s.W, H = s.H;
    // One mark byte per pixel of the bitmap; the marks stop any pixel from being taken twice.
    std::vector<std::uint8_t> mark(size_t(W) * size_t(H), 0);
    auto marked = [&](int px, int py) { return mark[size_t(py) * size_t(W) + size_t(px)] != 0; };
    std::vector<QPoint> stack;
    stack.push_back(QPoint(x, y));
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        const int py = p.y();
        // A seed can be pushed more than once, or overtaken by a run marked later, so stale seeds
        // are skipped.
        if (marked(p.x(), py) || !inside(p.x(), py)) continue;
        // Widens the seed pixel to the longest unmarked run of region pixels on its row.
        int l = p.x(), r = p.x();
        while (l > 0 && !marked(l - 1, py) && inside(l - 1, py)) --l;
        while (r < W - 1 && !marked(r + 1, py) && inside(r + 1, py)) ++r;
        std::fill(mark.begin() + std::ptrdiff_t(py) * W + l, mark.begin() + std::ptrdiff_t(py) * W + r + 1, std::uint8_t(1));
        // One seed is pushed for each run of open pixels directly above and below the run just
        // marked.
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= H) continue;
            bool inRun = false;
            for (int nx = l; nx <= r; ++nx) {
                const bool open = !marked(nx, ny) && inside(nx, ny);
                if (open && !inRun) stack.push_back(QPoint(nx, ny));
                inRun = open;
            }
        }
    }
    // The marked pixels are painted as horizontal spans, so the brush's hatch or pattern lines up
    // across rows.
    for (int py = 0; py < H; ++py) {
        const std::uint8_t* row = mark.data() + size_t(py) * size_t(W);
        int px = 0;
        while (px < W) {
            while (px < W && !row[px]) ++px;
            const int start = px;
            while (px < W && row[px]) ++px;
            if (px > start) fill.Span(py, start, px);
        }
    }
}
