#include "view/Draw_raster.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <unordered_map>

namespace draw_raster {

namespace {

// A picture turned into RGB32 words once and kept while its source is unchanged (a QImage's
// cache key changes with every write to it).
struct Converted {
    qint64 key = 0;
    QImage img;
};
std::unordered_map<const TBitmap*, Converted> g_sheets;
std::unordered_map<const TBitmap*, Converted> g_masks;

const QImage& Rgb32Of(std::unordered_map<const TBitmap*, Converted>& cache, const TBitmap* b)
{
    const QImage& src = b->Image();
    if (src.format() == QImage::Format_RGB32) return src;
    if (cache.size() > 64) cache.clear();
    Converted& e = cache[b];
    if (e.key != src.cacheKey() || e.img.isNull()) {
        e.img = src.convertToFormat(QImage::Format_RGB32);
        e.key = src.cacheKey();
    }
    return e.img;
}

void CanvasCopy(TBitmap* dst, const TRect& d, const TBitmap* src, const TRect& s, TCopyMode mode)
{
    TCanvas* c = dst->Canvas();
    const TCopyMode old = c->CopyMode;
    c->CopyMode = mode;
    c->CopyRect(d, src->Canvas(), s);
    c->CopyMode = old;
}

}  // namespace

void MaskedSymbolBlit(TBitmap* dst, int x, int y, int w, int h, const TBitmap* sheet,
                      const TBitmap* mask, int sx, int sy)
{
    if (!dst || !sheet || w <= 0 || h <= 0) return;
    QImage& dimg = dst->Image();
    const QImage& simgRaw = sheet->Image();
    const bool sameSize = !mask || (mask->Width() == sheet->Width() && mask->Height() == sheet->Height());
    if (dimg.format() != QImage::Format_RGB32 || !sameSize) {
        const TRect d = Rect(x, y, x + w, y + h), s = Rect(sx, sy, sx + w, sy + h);
        if (mask) CanvasCopy(dst, d, mask, s, cmSrcAnd);
        CanvasCopy(dst, d, sheet, s, cmSrcPaint);
        return;
    }
    // Clip to the destination and to the source.
    int x0 = 0, y0 = 0, x1 = w, y1 = h;   // cell-relative range
    x0 = std::max({x0, -x, -sx});
    y0 = std::max({y0, -y, -sy});
    x1 = std::min({x1, dimg.width() - x, simgRaw.width() - sx});
    y1 = std::min({y1, dimg.height() - y, simgRaw.height() - sy});
    if (x0 >= x1 || y0 >= y1) return;

    const QImage& simg = Rgb32Of(g_sheets, sheet);
    const int n = x1 - x0;
    uchar* dbits = dimg.bits();
    const qsizetype dbpl = dimg.bytesPerLine();
    const uchar* sbits = simg.constBits();
    const qsizetype sbpl = simg.bytesPerLine();

    if (!mask) {
        for (int r = y0; r < y1; ++r) {
            auto* d = reinterpret_cast<QRgb*>(dbits + (y + r) * dbpl) + x + x0;
            const auto* s = reinterpret_cast<const QRgb*>(sbits + (sy + r) * sbpl) + sx + x0;
            for (int i = 0; i < n; ++i)
                if ((s[i] & 0xFFFFFFu) != 0) d[i] = s[i] | 0xFF000000u;
        }
        return;
    }

    // The mask's pixels as AND words (an 8-bit mask through its palette).
    const QImage& mimg = Rgb32Of(g_masks, mask);
    const uchar* mbits = mimg.constBits();
    const qsizetype mbpl = mimg.bytesPerLine();
    for (int r = y0; r < y1; ++r) {
        auto* d = reinterpret_cast<QRgb*>(dbits + (y + r) * dbpl) + x + x0;
        const auto* s = reinterpret_cast<const QRgb*>(sbits + (sy + r) * sbpl) + sx + x0;
        const auto* m = reinterpret_cast<const QRgb*>(mbits + (sy + r) * mbpl) + sx + x0;
        for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) | s[i] | 0xFF000000u;
    }
}

namespace {

// The canvas's dash patterns of thin styled pens (on, off, on, off, ...).
const std::vector<int>& DashPattern(TPenStyle s)
{
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return solid;
    }
}

// The pixels of a wide line from (0, 0) to (dx, dy), as runs of one row each: the canvas renders
// a wide pen aliased with round ends, so the same segment covers the same pixels wherever it lies.
struct LineSpan {
    int y, x0, x1;
};
struct WideKey {
    int dx, dy, w;
    bool operator==(const WideKey&) const = default;
};
struct WideKeyHash {
    std::size_t operator()(const WideKey& k) const
    {
        return std::size_t(k.dx) * 73856093u ^ std::size_t(k.dy) * 19349663u ^ std::size_t(k.w) * 83492791u;
    }
};
std::unordered_map<WideKey, std::vector<LineSpan>, WideKeyHash> g_wide;

const std::vector<LineSpan>& WideLineSpans(int dx, int dy, int w)
{
    const WideKey key{dx, dy, w};
    auto it = g_wide.find(key);
    if (it != g_wide.end()) return it->second;
    if (g_wide.size() > 4096) g_wide.clear();
    std::vector<LineSpan> spans;
    const QRect area(QPoint(std::min(0, dx) - w, std::min(0, dy) - w), QPoint(std::max(0, dx) + w, std::max(0, dy) + w));
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (!layer.isNull()) {
        layer.fill(0u);
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.translate(-area.left(), -area.top());
            p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(0, 0, dx, dy);
        }
        for (int y = 0; y < layer.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            int x = 0;
            while (x < layer.width()) {
                while (x < layer.width() && qAlpha(row[x]) < 128) ++x;
                const int start = x;
                while (x < layer.width() && qAlpha(row[x]) >= 128) ++x;
                if (x > start) spans.push_back({area.top() + y, area.left() + start, area.left() + x});
            }
        }
    }
    return g_wide.emplace(key, std::move(spans)).first->second;
}

}  // namespace

void CanvasLine(TBitmap* dst, int x1, int y1, int x2, int y2)
{
    if (!dst) return;
    TCanvas* c = dst->Canvas();
    QImage& img = dst->Image();
    if (img.format() != QImage::Format_RGB32 || img.isNull()) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
        return;
    }
    const TPen& pen = c->Pen;
    if (pen.Style != psClear) {
        const int W = img.width(), H = img.height();
        uchar* bits = img.bits();
        const qsizetype bpl = img.bytesPerLine();
        const QRgb colour = TColorToQRgb(pen.Color) | 0xFF000000u;
        auto put = [&](int x, int y, QRgb v) {
            if (x >= 0 && y >= 0 && x < W && y < H) reinterpret_cast<QRgb*>(bits + y * bpl)[x] = v;
        };
        if (pen.Width > 1) {
            for (const LineSpan& s : WideLineSpans(x2 - x1, y2 - y1, pen.Width)) {
                const int y = y1 + s.y;
                if (y < 0 || y >= H) continue;
                const int a = std::max(0, x1 + s.x0), b = std::min(W, x1 + s.x1);
                auto* row = reinterpret_cast<QRgb*>(bits + y * bpl);
                for (int x = a; x < b; ++x) row[x] = colour;
            }
        } else {
            // The canvas's thin line: from the start up to, not including, the end point, one pixel
            // per step i along the major axis, the minor coordinate i * minor / major rounded with
            // halves toward the start. Only steps inside the bitmap are visited.
            const std::vector<int>& pat = DashPattern(pen.Style);
            int total = 0;
            for (int v : pat) total += v;
            const bool opaque = c->Brush.Style == bsSolid && !c->Brush.Bitmap;
            const QRgb gap = TColorToQRgb(c->Brush.Color) | 0xFF000000u;
            const std::int64_t dx = std::abs(std::int64_t(x2) - x1), dy = std::abs(std::int64_t(y2) - y1);
            const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
            const bool xMajor = dx >= dy;
            const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
            const std::int64_t m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1;
            const int ms = xMajor ? sx : sy, ns = xMajor ? sy : sx;
            const std::int64_t limit = xMajor ? W : H;
            std::int64_t lo = 0, hi = major;
            if (ms > 0) {
                lo = std::max<std::int64_t>(lo, -m0);
                hi = std::min<std::int64_t>(hi, limit - m0);
            } else {
                lo = std::max<std::int64_t>(lo, m0 - limit + 1);
                hi = std::min<std::int64_t>(hi, m0 + 1);
            }
            for (std::int64_t i = lo; i < hi; ++i) {
                const std::int64_t k = (2 * minor * i + major - 1) / (2 * major);
                const std::int64_t m = m0 + ms * i, n = n0 + ns * k;
                const int px = int(xMajor ? m : n), py = int(xMajor ? n : m);
                if (total == 0) {
                    put(px, py, colour);
                    continue;
                }
                int p = int(i % total);
                bool on = true;
                for (std::size_t j = 0; j < pat.size(); ++j) {
                    if (p < pat[j]) {
                        on = j % 2 == 0;
                        break;
                    }
                    p -= pat[j];
                }
                if (on) put(px, py, colour);
                else if (opaque) put(px, py, gap);
            }
        }
    }
    c->MoveTo(x2, y2);
}

void ClearRasterCaches()
{
    g_sheets.clear();
    g_masks.clear();
    g_wide.clear();
}

}  // namespace draw_raster
