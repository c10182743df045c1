#include "view/Draw_raster.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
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

void CanvasLine(TBitmap* dst, int x1, int y1, int x2, int y2)
{
    if (!dst) return;
    TCanvas* c = dst->Canvas();
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

void ClearRasterCaches()
{
    g_sheets.clear();
    g_masks.clear();
}

}  // namespace draw_raster
