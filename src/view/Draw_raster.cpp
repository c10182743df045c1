#include "view/Draw_raster.h"

#include "platform/Thin_line.h"
#include "view/Pixel_rows.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <unordered_map>

namespace draw_raster {

using namespace pixel_rows;

namespace {

// A picture turned into RGB32 words once and kept while its source is unchanged (a QImage's
// cache key changes with every write to it).
struct Converted {
    qint64 key = 0;
    QImage img;
};
std::unordered_map<const TBitmap*, Converted> g_sheets;
std::unordered_map<const TBitmap*, Converted> g_masks;

// The destination of the drawing pass under way: its rows found once for the whole pass (the
// pass is the only writer meanwhile, so they stay where they are). Only [x0, x1) x [y0, y1) is
// written: the whole bitmap, or the rectangle a clipped pass draws.
struct Target {
    TBitmap* b = nullptr;
    uchar* bits = nullptr;
    int W = 0, H = 0;
    qsizetype bpl = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Target g_pass;

bool TargetOf(TBitmap* dst, Target& t)
{
    if (g_pass.b && dst == g_pass.b) {
        t = g_pass;
        return true;
    }
    QImage& img = dst->Image();
    if (img.format() != QImage::Format_RGB32 || img.isNull()) return false;
    t = Target{dst, img.bits(), img.width(), img.height(), img.bytesPerLine(), 0, 0, img.width(), img.height()};
    return true;
}

// The sheet and mask of the last symbol copy, as RGB32 rows; kept for the pass only.
struct Source {
    const TBitmap* sheet = nullptr;
    const TBitmap* mask = nullptr;
    bool sameSize = false;
    const uchar* sbits = nullptr;
    qsizetype sbpl = 0;
    int sW = 0, sH = 0;
    const uchar* mbits = nullptr;
    qsizetype mbpl = 0;
    qint64 skey = 0, mkey = 0;
    const QImage* simg = nullptr;
    const QImage* mimg = nullptr;
};
Source g_src;

// The entry found last (reset whenever a cache is emptied).
const std::unordered_map<const TBitmap*, Converted>* lastCache = nullptr;
const TBitmap* lastBitmap = nullptr;
const Converted* lastEntry = nullptr;

const QImage& Rgb32Of(std::unordered_map<const TBitmap*, Converted>& cache, const TBitmap* b)
{
    const QImage& src = b->Image();
    if (src.format() == QImage::Format_RGB32) return src;
    // The same picture as the last time (every symbol of a pass shares the slot's mask).
    if (lastCache == &cache && lastBitmap == b && lastEntry && lastEntry->key == src.cacheKey() && !lastEntry->img.isNull())
        return lastEntry->img;
    if (cache.size() > 64) {
        cache.clear();
        lastEntry = nullptr;
        g_src = Source{};
    }
    Converted& e = cache[b];
    if (e.key != src.cacheKey() || e.img.isNull()) {
        e.img = src.convertToFormat(QImage::Format_RGB32);
        e.key = src.cacheKey();
    }
    lastCache = &cache;
    lastBitmap = b;
    lastEntry = &e;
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

// The pixels of one symbol cell sorted out once: where the mask is black the result is the sheet
// pixel (a copy run); where the mask is white over a black sheet pixel the destination stays;
// elsewhere the AND/OR rule is applied pixel by pixel.
struct CellRun {
    int row, x0, len;
    bool copy;
    bool plain;   // a copy run whose sheet pixels are all opaque: a plain copy of memory
};
struct CellKey {
    qint64 sheetKey, maskKey;
    int sx, sy, w, h;
    bool operator==(const CellKey&) const = default;
};
struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const
    {
        std::size_t v = std::size_t(k.sheetKey) * 1000003u ^ std::size_t(k.maskKey);
        for (int i : {k.sx, k.sy, k.w, k.h}) v = v * 31u + std::size_t(i);
        return v;
    }
};
// How a cell is written: by its runs, or, for a small cell (whose runs would be many and short),
// every pixel as d := (d AND keep) OR put: keep is all ones where the destination stays, zero
// where the sheet is copied and the mask where the rule applies; put is the opaque sheet pixel
// (zero where the destination stays).
struct CellPlan {
    std::vector<CellRun> runs;
    std::vector<int> rowRuns;   // runs [rowRuns[r], rowRuns[r + 1]) lie on row r
    std::vector<QRgb> keep, put;
};
constexpr int kSmallCellPixels = 16 * 16;
// The plans are emptied when they hold more cells or more bytes than these.
constexpr std::size_t kMaxCellPlans = 4096, kMaxCellPlanBytes = std::size_t(16) << 20;
std::size_t g_cellBytes = 0;
std::unordered_map<CellKey, CellPlan, CellKeyHash> g_cells;

// A small direct-mapped table in front of the map (emptied with it).
struct CellSlot {
    CellKey key{};
    const CellPlan* runs = nullptr;
};
CellSlot g_cellFront[256];

// Counts the times the plans were emptied (a plan found before is then gone).
std::uint64_t g_cellGen = 0;

void ClearCellRuns()
{
    ++g_cellGen;
    g_cells.clear();
    g_cellBytes = 0;
    for (CellSlot& e : g_cellFront) e = CellSlot{};
}

const CellPlan& CellRunsOf(const QImage& sheet, const QImage& mask, const CellKey& key)
{
    CellSlot& front = g_cellFront[std::size_t(key.sx * 31 + key.sy * 17 + key.w) & 255u];
    if (front.runs && front.key == key) return *front.runs;
    auto it = g_cells.find(key);
    if (it != g_cells.end()) {
        front = CellSlot{key, &it->second};
        return it->second;
    }
    if (g_cells.size() > kMaxCellPlans || g_cellBytes > kMaxCellPlanBytes) ClearCellRuns();
    CellPlan plan;
    std::vector<CellRun>& runs = plan.runs;
    const bool small = key.w * key.h <= kSmallCellPixels;
    if (small) {
        plan.keep.assign(std::size_t(key.w * key.h), 0xFFFFFFFFu);
        plan.put.assign(std::size_t(key.w * key.h), 0u);
    }
    plan.rowRuns.reserve(std::size_t(key.h) + 1);
    for (int r = 0; r < key.h; ++r) {
        plan.rowRuns.push_back(int(runs.size()));
        const auto* s = reinterpret_cast<const QRgb*>(sheet.constScanLine(key.sy + r)) + key.sx;
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(key.sy + r)) + key.sx;
        int i = 0;
        while (i < key.w) {
            auto kind = [&](int j) {   // 0 stays, 1 copy, 2 rule
                const QRgb mv = m[j] & 0xFFFFFFu;
                if (mv == 0) return 1;
                if (mv == 0xFFFFFFu && (s[j] & 0xFFFFFFu) == 0) return 0;
                return 2;
            };
            const int k = kind(i);
            int j = i + 1;
            while (j < key.w && kind(j) == k) ++j;
            if (k != 0) {
                bool plain = k == 1;
                for (int q = i; plain && q < j; ++q) plain = (s[q] & 0xFF000000u) == 0xFF000000u;
                runs.push_back({r, i, j - i, k == 1, plain});
                if (small)
                    for (int q = i; q < j; ++q) {
                        plan.keep[std::size_t(r * key.w + q)] = k == 1 ? 0u : m[q];
                        plan.put[std::size_t(r * key.w + q)] = s[q] | 0xFF000000u;
                    }
            }
            i = j;
        }
    }
    plan.rowRuns.push_back(int(runs.size()));
    g_cellBytes += (plan.keep.size() + plan.put.size()) * sizeof(QRgb) + plan.runs.size() * sizeof(CellRun) +
                   plan.rowRuns.size() * sizeof(int);
    const CellPlan& stored = g_cells.emplace(key, std::move(plan)).first->second;
    front = CellSlot{key, &stored};
    return stored;
}

// A whole cell written at (x, y) of the target by its plan.
void WritePlan(const Target& t, const Source& src, const CellPlan& plan, int x, int y, int w, int h, int sx, int sy)
{
    uchar* const dbits = t.bits + y * t.bpl + qsizetype(x) * 4;
    if (!plan.keep.empty()) {
        const QRgb* __restrict keep = plan.keep.data();
        const QRgb* __restrict put = plan.put.data();
        for (int r = 0; r < h; ++r, keep += w, put += w) KeepPutRow(reinterpret_cast<QRgb*>(dbits + r * t.bpl), keep, put, w);
        return;
    }
    const std::vector<CellRun>& runs = plan.runs;
    const uchar* const sbits = src.sbits + sy * src.sbpl + qsizetype(sx) * 4;
    const uchar* const mbits = src.mbits + sy * src.mbpl + qsizetype(sx) * 4;
    const qsizetype dbpl = t.bpl, sbpl = src.sbpl, mbpl = src.mbpl;
    const CellRun* const end = runs.data() + runs.size();
    for (const CellRun* run = runs.data(); run != end; ++run) {
        // The run's fields in locals: the pixel writes could otherwise alias them and keep the
        // loops from working on several pixels at a time.
        const int row = run->row, x0 = run->x0, len = run->len;
        QRgb* __restrict d = reinterpret_cast<QRgb*>(dbits + row * dbpl) + x0;
        const QRgb* __restrict s = reinterpret_cast<const QRgb*>(sbits + row * sbpl) + x0;
        if (run->plain) CopyRowPlain(d, s, len);
        else if (run->copy) CopyRowOpaque(d, s, len);
        else MaskRow(d, s, reinterpret_cast<const QRgb*>(mbits + row * mbpl) + x0, len);
    }
}

// The part [c0, c1) x [r0, r1) (cell pixels, inside the target) of a whole cell's plan written
// at (x, y), which may lie partly outside the target.
void WritePlanPart(const Target& t, const Source& src, const CellPlan& plan, int x, int y, int w, int sx, int sy,
                   int c0, int r0, int c1, int r1)
{
    if (!plan.keep.empty()) {
        for (int r = r0; r < r1; ++r) {
            const QRgb* __restrict keep = plan.keep.data() + r * w;
            const QRgb* __restrict put = plan.put.data() + r * w;
            QRgb* __restrict d = reinterpret_cast<QRgb*>(t.bits + (y + r) * t.bpl);
            for (int i = c0; i < c1; ++i) d[x + i] = (d[x + i] & keep[i]) | put[i];
        }
        return;
    }
    const uchar* const sbits = src.sbits + sy * src.sbpl + qsizetype(sx) * 4;
    const uchar* const mbits = src.mbits + sy * src.mbpl + qsizetype(sx) * 4;
    const CellRun* const first = plan.runs.data() + plan.rowRuns[std::size_t(r0)];
    const CellRun* const end = plan.runs.data() + plan.rowRuns[std::size_t(r1)];
    for (const CellRun* p = first; p != end; ++p) {
        const CellRun& run = *p;
        const int a = std::max(run.x0, c0), b = std::min(run.x0 + run.len, c1);
        if (a >= b) continue;
        QRgb* __restrict d = reinterpret_cast<QRgb*>(t.bits + (y + run.row) * t.bpl) + (x + a);
        const QRgb* __restrict s = reinterpret_cast<const QRgb*>(sbits + run.row * src.sbpl) + a;
        const int n = b - a;
        if (run.plain) CopyRowPlain(d, s, n);
        else if (run.copy) CopyRowOpaque(d, s, n);
        else MaskRow(d, s, reinterpret_cast<const QRgb*>(mbits + run.row * src.mbpl) + a, n);
    }
}

// The rectangles the pass under way keeps (none: all of it): what it writes elsewhere is thrown
// away, so a symbol copy is written inside them only.
std::vector<TRect> g_keep;

// The part of the w x h cell at (x, y) inside the kept rectangles, in cell pixels (the bounds of
// its parts); false when no pixel of it is kept.
bool KeptPart(int x, int y, int w, int h, int& c0, int& r0, int& c1, int& r1)
{
    c0 = r0 = 0;
    c1 = w;
    r1 = h;
    if (g_keep.empty()) return true;
    int a0 = w, b0 = h, a1 = 0, b1 = 0;
    for (const TRect& k : g_keep) {
        const int l = std::max(0, k.Left - x), t = std::max(0, k.Top - y);
        const int r = std::min(w, k.Right - x), b = std::min(h, k.Bottom - y);
        if (l >= r || t >= b) continue;
        a0 = std::min(a0, l);
        b0 = std::min(b0, t);
        a1 = std::max(a1, r);
        b1 = std::max(b1, b);
    }
    if (a0 >= a1 || b0 >= b1) return false;
    c0 = a0;
    r0 = b0;
    c1 = a1;
    r1 = b1;
    return true;
}

// The box [l, r] x [t, b] (inclusive) misses every rectangle the pass keeps: what is drawn
// inside it is thrown away.
bool MissesKept(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b)
{
    if (g_keep.empty()) return false;
    for (const TRect& k : g_keep)
        if (l < k.Right && r >= k.Left && t < k.Bottom && b >= k.Top) return false;
    return true;
}

// The plan of a whole cell, worked out once per cell, written at (x, y) of the target.
void WriteCellRuns(const Target& t, const Source& src, int x, int y, int w, int h, int sx, int sy)
{
    const CellKey key{src.skey, src.mkey, sx, sy, w, h};
    WritePlan(t, src, CellRunsOf(*src.simg, *src.mimg, key), x, y, w, h, sx, sy);
}

}  // namespace

void MaskedSymbolBlit(TBitmap* dst, int x, int y, int w, int h, const TBitmap* sheet,
                      const TBitmap* mask, int sx, int sy)
{
    if (!dst || !sheet || w <= 0 || h <= 0) return;
    // The usual case during a pass: the sheet of the last copy, the whole cell inside the target.
    if (mask && g_pass.b == dst && g_src.sheet == sheet && g_src.mask == mask && g_src.sameSize && g_src.mimg &&
        x >= g_pass.x0 && y >= g_pass.y0 && sx >= 0 && sy >= 0 && w <= g_pass.x1 - x && h <= g_pass.y1 - y &&
        w <= g_src.sW - sx && h <= g_src.sH - sy) {
        WriteCellRuns(g_pass, g_src, x, y, w, h, sx, sy);
        return;
    }
    Source src;
    if (g_pass.b && g_src.sheet == sheet && g_src.mask == mask) {
        src = g_src;
    } else {
        src.sheet = sheet;
        src.mask = mask;
        src.sameSize = !mask || (mask->Width() == sheet->Width() && mask->Height() == sheet->Height());
        if (src.sameSize) {
            const QImage& simg = Rgb32Of(g_sheets, sheet);
            src.simg = &simg;
            src.sbits = simg.constBits();
            src.sbpl = simg.bytesPerLine();
            src.sW = simg.width();
            src.sH = simg.height();
            src.skey = simg.cacheKey();
            if (mask) {
                const QImage& mimg = Rgb32Of(g_masks, mask);   // an 8-bit mask through its palette
                src.mimg = &mimg;
                src.mbits = mimg.constBits();
                src.mbpl = mimg.bytesPerLine();
                src.mkey = mimg.cacheKey();
            }
        }
        if (g_pass.b) g_src = src;
    }
    Target t;
    const bool rows = TargetOf(dst, t);
    if (!src.sameSize || !rows) {
        TRect d = Rect(x, y, x + w, y + h), s = Rect(sx, sy, sx + w, sy + h);
        if (rows) {
            // The part of the cell inside the target's writable rectangle, copied at its size.
            const int l = std::max(0, t.x0 - x), tp = std::max(0, t.y0 - y);
            const int r = std::min(w, t.x1 - x), b = std::min(h, t.y1 - y);
            if (l >= r || tp >= b) return;
            d = Rect(x + l, y + tp, x + r, y + b);
            s = Rect(sx + l, sy + tp, sx + r, sy + b);
        }
        if (mask) CanvasCopy(dst, d, mask, s, cmSrcAnd);
        CanvasCopy(dst, d, sheet, s, cmSrcPaint);
        return;
    }
    // Clip to the destination and to the source.
    int x0 = 0, y0 = 0, x1 = w, y1 = h;   // cell-relative range
    x0 = std::max({x0, t.x0 - x, -sx});
    y0 = std::max({y0, t.y0 - y, -sy});
    x1 = std::min({x1, t.x1 - x, src.sW - sx});
    y1 = std::min({y1, t.y1 - y, src.sH - sy});
    if (x0 >= x1 || y0 >= y1) return;

    const int n = x1 - x0;
    uchar* dbits = t.bits;
    const qsizetype dbpl = t.bpl;
    const uchar* sbits = src.sbits;
    const qsizetype sbpl = src.sbpl;

    if (!mask) {
        for (int r = y0; r < y1; ++r) {
            QRgb* __restrict d = reinterpret_cast<QRgb*>(dbits + (y + r) * dbpl) + x + x0;
            const QRgb* __restrict s = reinterpret_cast<const QRgb*>(sbits + (sy + r) * sbpl) + sx + x0;
            for (int i = 0; i < n; ++i) d[i] = (s[i] & 0xFFFFFFu) != 0 ? (s[i] | 0xFF000000u) : d[i];
        }
        return;
    }

    const uchar* mbits = src.mbits;
    const qsizetype mbpl = src.mbpl;
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) {
        // A whole cell: its runs, worked out once per cell.
        WriteCellRuns(t, src, x, y, w, h, sx, sy);
        return;
    }
    for (int r = y0; r < y1; ++r) {
        QRgb* __restrict d = reinterpret_cast<QRgb*>(dbits + (y + r) * dbpl) + x + x0;
        const QRgb* __restrict s = reinterpret_cast<const QRgb*>(sbits + (sy + r) * sbpl) + sx + x0;
        MaskRow(d, s, reinterpret_cast<const QRgb*>(mbits + (sy + r) * mbpl) + sx + x0, n);
    }
}

namespace {

// A small square cell's plan (its keep and put words) written at d, the cell's first pixel,
// with the size known when compiled: each row is its first W % 4 pixels one by one and then
// groups of four, with no loop, each pixel written once. Rows that end with a group of four
// over the one before them (as the plans' rows do) took half again the time at 5 pixels and a
// fifth more at 10, where the copies of neighbouring locations overlap and follow one another.
template <int W>
inline void WriteSmallPlan(uchar* d, qsizetype bpl, const QRgb* __restrict keep, const QRgb* __restrict put)
{
    constexpr int kSingles = W % 4;
#pragma GCC unroll 10
    for (int r = 0; r < W; ++r, d += bpl, keep += W, put += W) {
        QRgb* __restrict p = reinterpret_cast<QRgb*>(d);
#pragma GCC unroll 4
        for (int i = 0; i < kSingles; ++i) p[i] = (p[i] & keep[i]) | put[i];
#pragma GCC unroll 2
        for (int g = kSingles; g < W; g += 4) Store4(p + g, (Load4(p + g) & Load4(keep + g)) | Load4(put + g));
    }
}

// The copies after the first of MaskedSymbolBlits, the sheet and mask set up for the pass. W > 0:
// the cells are W x W pixels and so have keep and put words (WriteSmallPlan); W == 0: any cell,
// written by its plan.
template <int W>
void WriteCopies(TBitmap* dst, int w, int h, const TBitmap* sheet, const TBitmap* mask, const SymbolCopy* copies, int n)
{
    const Target t = g_pass;
    const Source src = g_src;
    // The plans of the cells met so far in this call, by their place on the sheet (a layer uses
    // few symbols); emptied whenever the plans themselves may have been (only a plan made or a
    // copy made alone can empty them).
    struct Known {
        int sx = -1, sy = -1;
        const CellPlan* plan = nullptr;
        const QRgb* keep = nullptr;
        const QRgb* put = nullptr;
    };
    Known known[64];
    std::uint64_t gen = g_cellGen;
    auto forgetIfEmptied = [&] {
        if (g_cellGen == gen) return;
        for (Known& e : known) e = Known{};
        gen = g_cellGen;
    };
    auto planOf = [&](int sx, int sy) -> const Known& {
        Known& k = known[std::size_t(sx * 7 + sy * 3) & 63u];
        if (k.sx != sx || k.sy != sy) {
            const CellPlan* plan = &CellRunsOf(*src.simg, *src.mimg, CellKey{src.skey, src.mkey, sx, sy, w, h});
            forgetIfEmptied();
            k = Known{sx, sy, plan, plan->keep.data(), plan->put.data()};
        }
        return k;
    };
    // Sheet cells and target places (unsigned: a negative one is out) of a whole cell.
    const unsigned maxSx = unsigned(src.sW - w), maxSy = unsigned(src.sH - h);
    const bool sheetFits = src.sW >= w && src.sH >= h;
    const bool fits = sheetFits && t.W >= w && t.H >= h;
    const unsigned maxX = unsigned(t.W - w), maxY = unsigned(t.H - h);
    const bool keepAll = g_keep.empty();
    for (int i = 1; i < n; ++i) {
        const SymbolCopy& c = copies[i];
        const bool onSheet = sheetFits && unsigned(c.sx) <= maxSx && unsigned(c.sy) <= maxSy;
        if (!onSheet) {
            MaskedSymbolBlit(dst, c.x, c.y, w, h, sheet, mask, c.sx, c.sy);
            forgetIfEmptied();
            continue;
        }
        if (keepAll && fits && unsigned(c.x) <= maxX && unsigned(c.y) <= maxY) {
            // The usual case: the whole cell inside the target, all of it kept.
            const Known& k = planOf(c.sx, c.sy);
            if constexpr (W > 0)
                WriteSmallPlan<W>(t.bits + c.y * t.bpl + qsizetype(c.x) * 4, t.bpl, k.keep, k.put);
            else
                WritePlan(t, src, *k.plan, c.x, c.y, w, h, c.sx, c.sy);
            continue;
        }
        // The cell's plan, written where the target has it and keeps it.
        int c0, r0, c1, r1;
        if (!KeptPart(c.x, c.y, w, h, c0, r0, c1, r1)) continue;
        c0 = std::max(c0, t.x0 - c.x);
        r0 = std::max(r0, t.y0 - c.y);
        c1 = std::min(c1, t.x1 - c.x);
        r1 = std::min(r1, t.y1 - c.y);
        if (c0 >= c1 || r0 >= r1) continue;
        const CellPlan& plan = *planOf(c.sx, c.sy).plan;
        if (c0 != 0 || r0 != 0 || c1 != w || r1 != h)
            WritePlanPart(t, src, plan, c.x, c.y, w, c.sx, c.sy, c0, r0, c1, r1);
        else
            WritePlan(t, src, plan, c.x, c.y, w, h, c.sx, c.sy);
    }
}

}  // namespace

void MaskedSymbolBlits(TBitmap* dst, int w, int h, const TBitmap* sheet, const TBitmap* mask,
                       const SymbolCopy* copies, int n)
{
    if (!dst || !sheet || w <= 0 || h <= 0 || n <= 0) return;
    // The first copy sets up the sheet for the pass; the others share it.
    MaskedSymbolBlit(dst, copies[0].x, copies[0].y, w, h, sheet, mask, copies[0].sx, copies[0].sy);
    if (!(mask && g_pass.b == dst && g_src.sheet == sheet && g_src.mask == mask && g_src.sameSize && g_src.mimg)) {
        for (int i = 1; i < n; ++i) MaskedSymbolBlit(dst, copies[i].x, copies[i].y, w, h, sheet, mask, copies[i].sx, copies[i].sy);
        return;
    }
    // Small square cells (the whole map at a small zoom: many copies of few pixels) by their size.
    // Larger ones are written faster by their plans' rows (measured at 15 pixels).
    static_assert(10 * 10 <= kSmallCellPixels, "the small cells' plans have keep and put words");
    switch (w == h ? w : 0) {
    case 1: WriteCopies<1>(dst, w, h, sheet, mask, copies, n); break;
    case 2: WriteCopies<2>(dst, w, h, sheet, mask, copies, n); break;
    case 3: WriteCopies<3>(dst, w, h, sheet, mask, copies, n); break;
    case 4: WriteCopies<4>(dst, w, h, sheet, mask, copies, n); break;
    case 5: WriteCopies<5>(dst, w, h, sheet, mask, copies, n); break;
    case 6: WriteCopies<6>(dst, w, h, sheet, mask, copies, n); break;
    case 7: WriteCopies<7>(dst, w, h, sheet, mask, copies, n); break;
    case 8: WriteCopies<8>(dst, w, h, sheet, mask, copies, n); break;
    case 9: WriteCopies<9>(dst, w, h, sheet, mask, copies, n); break;
    case 10: WriteCopies<10>(dst, w, h, sheet, mask, copies, n); break;
    default: WriteCopies<0>(dst, w, h, sheet, mask, copies, n); break;
    }
}

namespace {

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
std::size_t g_wideSpans = 0;   // spans held by g_wide
// A segment whose covering area is larger than this is not kept: its spans are made for the
// part of the target it reaches, each time.
constexpr std::int64_t kMaxKeptWideArea = 256LL * 256;
constexpr std::size_t kMaxKeptWideSpans = 1u << 20;

// The spans of the wide line from (0, 0) to (dx, dy) inside `area` (segment coordinates).
void MakeWideLineSpans(int dx, int dy, int w, const QRect& area, std::vector<LineSpan>& spans)
{
    spans.clear();
    if (area.isEmpty()) return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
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

QRect WideLineArea(int dx, int dy, int w)
{
    return QRect(QPoint(std::min(0, dx) - w, std::min(0, dy) - w), QPoint(std::max(0, dx) + w, std::max(0, dy) + w));
}

// The spans of a wide segment starting at (x1, y1) that can reach a W x H target; kept for
// small segments (the same segment covers the same pixels wherever it lies), made for the
// target's part of large ones into `scratch`.
const std::vector<LineSpan>& WideLineSpans(int x1, int y1, int dx, int dy, int w, int W, int H,
                                           std::vector<LineSpan>& scratch)
{
    const QRect area = WideLineArea(dx, dy, w);
    if (std::int64_t(area.width()) * area.height() > kMaxKeptWideArea) {
        MakeWideLineSpans(dx, dy, w, area.intersected(QRect(-x1, -y1, W, H)), scratch);
        return scratch;
    }
    const WideKey key{dx, dy, w};
    auto it = g_wide.find(key);
    if (it != g_wide.end()) return it->second;
    if (g_wide.size() > 4096 || g_wideSpans > kMaxKeptWideSpans) {
        g_wide.clear();
        g_wideSpans = 0;
    }
    std::vector<LineSpan> spans;
    MakeWideLineSpans(dx, dy, w, area, spans);
    g_wideSpans += spans.size();
    return g_wide.emplace(key, std::move(spans)).first->second;
}

// Which steps of a thin line of the pen style draw (the pattern's on pixels), worked out once
// per style.
struct DashSteps {
    int total = 0;   // the pattern's length; 0 for a solid pen
    bool on[32] = {};
};

const DashSteps& DashStepsOf(TPenStyle style)
{
    static DashSteps steps[psInsideFrame + 1];
    static bool made[psInsideFrame + 1] = {};
    const int i = (style >= psSolid && style <= psInsideFrame) ? int(style) : int(psSolid);
    if (!made[i]) {
        const std::vector<int>& pat = DashPattern(TPenStyle(i));
        DashSteps& d = steps[i];
        for (int v : pat) d.total += v;
        for (int q = 0, at = 0; q < int(pat.size()); ++q)
            for (int r = 0; r < pat[q] && at < 32; ++r) d.on[at++] = q % 2 == 0;
        made[i] = true;
    }
    return steps[i];
}

// The segments with a pen of the colour, style and width into the target; `opaque`: the gaps of
// a patterned thin line are filled with `gap` (a solid brush).
void DrawSegs(const Target& t, QRgb colour, TPenStyle style, int width, bool opaque, QRgb gap, const LineSeg* segs, int n)
{
    {
        const int W = t.W, H = t.H;
        const int X0 = t.x0, Y0 = t.y0, X1 = t.x1, Y1 = t.y1;   // what may be written
        uchar* bits = t.bits;
        const qsizetype bpl = t.bpl;
        auto put = [&](int x, int y, QRgb v) {
            if (x >= X0 && y >= Y0 && x < X1 && y < Y1) reinterpret_cast<QRgb*>(bits + y * bpl)[x] = v;
        };
        const DashSteps& dash = DashStepsOf(style);
        const int total = dash.total;
        const bool* const on = dash.on;
        std::vector<LineSpan> wideScratch;
        // Into the pass's target, a segment whose covering box misses the kept rectangles is
        // left out (each segment starts its dash pattern afresh, so the others do not change).
        const bool clipToKept = t.b && t.b == g_pass.b && !g_keep.empty();
        const std::int64_t reachOut = std::min(std::max(width, 1), 1 << 24);
        for (int q = 0; q < n; ++q) {
            const int x1 = segs[q].x1, y1 = segs[q].y1, x2 = segs[q].x2, y2 = segs[q].y2;
            if (clipToKept && MissesKept(std::min<std::int64_t>(x1, x2) - reachOut, std::min<std::int64_t>(y1, y2) - reachOut,
                                         std::max<std::int64_t>(x1, x2) + reachOut, std::max<std::int64_t>(y1, y2) + reachOut))
                continue;
            if (width > 1) {
                // A segment whose covering area misses the target draws nothing.
                const int pw = std::min(width, 1 << 24);
                const std::int64_t wd = pw;
                if (std::max<std::int64_t>(x1, x2) + wd < X0 || std::min<std::int64_t>(x1, x2) - wd >= X1 ||
                    std::max<std::int64_t>(y1, y2) + wd < Y0 || std::min<std::int64_t>(y1, y2) - wd >= Y1)
                    continue;
                for (const LineSpan& s : WideLineSpans(x1, y1, x2 - x1, y2 - y1, pw, W, H, wideScratch)) {
                    const int y = y1 + s.y;
                    if (y < Y0 || y >= Y1) continue;
                    const int a = std::max(X0, x1 + s.x0), b = std::min(X1, x1 + s.x1);
                    auto* row = reinterpret_cast<QRgb*>(bits + y * bpl);
                    for (int x = a; x < b; ++x) row[x] = colour;
                }
            } else if (std::min(x1, x2) >= X0 && std::min(y1, y2) >= Y0 && std::max(x1, x2) < X1 && std::max(y1, y2) < Y1) {
                // A thin line wholly inside the target (the usual case): the same steps as
                // ThinLine from its first pixel, written without a test per pixel.
                const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
                const bool xMajor = adx >= ady;
                const int major = xMajor ? adx : ady, add = 2 * (xMajor ? ady : adx), den = 2 * major;
                const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
                const qsizetype stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? stride : -stride;
                const qsizetype stepMajor = xMajor ? stepX : stepY, stepMinor = xMajor ? stepY : stepX;
                QRgb* const first = reinterpret_cast<QRgb*>(bits + y1 * bpl) + x1;
                auto walk = [&](auto plot) {
                    QRgb* p = first;
                    int rem = major - 1;
                    for (int i = 0; i < major; ++i) {
                        plot(p);
                        p += stepMajor;
                        rem += add;
                        if (rem >= den) {
                            rem -= den;
                            p += stepMinor;
                        }
                    }
                };
                if (total == 0 && y1 == y2) {
                    // A solid level line: the pixels from x1 up to x2, x2 left out.
                    QRgb* const row = reinterpret_cast<QRgb*>(bits + y1 * bpl);
                    if (x1 < x2) std::fill(row + x1, row + x2, colour);
                    else std::fill(row + x2 + 1, row + x1 + 1, colour);
                } else if (total == 0 && x1 == x2) {
                    QRgb* p = first;
                    for (int i = 0; i < major; ++i, p += stepMajor) *p = colour;
                } else if (total == 0) {
                    walk([&](QRgb* p) { *p = colour; });
                } else {
                    int pos = 0;
                    walk([&](QRgb* p) {
                        if (on[pos]) *p = colour;
                        else if (opaque) *p = gap;
                        if (++pos == total) pos = 0;
                    });
                }
            } else {
                // The canvas's thin line, each segment starting its dash pattern afresh.
                int pos = -1;
                ThinLine(x1, y1, x2, y2, W, H, [&](std::int64_t i, int px, int py) {
                    if (total == 0) {
                        put(px, py, colour);
                        return;
                    }
                    if (pos < 0) pos = int(i % total);
                    if (on[pos]) put(px, py, colour);
                    else if (opaque) put(px, py, gap);
                    if (++pos == total) pos = 0;
                });
            }
        }
    }
}

}  // namespace

void CanvasLines(TBitmap* dst, const LineSeg* segs, int n)
{
    if (!dst || n <= 0) return;
    TCanvas* c = dst->Canvas();
    Target t;
    if (!TargetOf(dst, t)) {
        for (int q = 0; q < n; ++q) {
            c->MoveTo(segs[q].x1, segs[q].y1);
            c->LineTo(segs[q].x2, segs[q].y2);
        }
        return;
    }
    const TPen& pen = c->Pen;
    if (pen.Style != psClear)
        DrawSegs(t, TColorToQRgb(pen.Color) | 0xFF000000u, pen.Style, pen.Width, c->Brush.Style == bsSolid && !c->Brush.Bitmap,
                 TColorToQRgb(c->Brush.Color) | 0xFF000000u, segs, n);
    c->MoveTo(segs[n - 1].x2, segs[n - 1].y2);
}

bool ThinLines(TBitmap* dst, TColor colour, TPenStyle style, const LineSeg* segs, int n)
{
    Target t;
    if (!dst || style == psClear || !TargetOf(dst, t)) return false;
    if (n > 0) DrawSegs(t, TColorToQRgb(colour) | 0xFF000000u, style, 1, false, 0, segs, n);
    return true;
}

void CanvasLine(TBitmap* dst, int x1, int y1, int x2, int y2)
{
    const LineSeg seg{x1, y1, x2, y2};
    CanvasLines(dst, &seg, 1);
}

void BeginPass(TBitmap* dst, const std::vector<TRect>* keep)
{
    g_pass = Target{};
    g_src = Source{};
    g_keep.clear();
    if (keep) g_keep = *keep;
    Target t;
    if (dst && TargetOf(dst, t)) g_pass = t;
}

bool BeginClippedPass(TBitmap* dst, const TRect& clip)
{
    BeginPass(dst);
    if (!g_pass.b) return false;
    g_pass.x0 = std::clamp(clip.Left, 0, g_pass.W);
    g_pass.y0 = std::clamp(clip.Top, 0, g_pass.H);
    g_pass.x1 = std::clamp(clip.Right, g_pass.x0, g_pass.W);
    g_pass.y1 = std::clamp(clip.Bottom, g_pass.y0, g_pass.H);
    g_keep = {Rect(g_pass.x0, g_pass.y0, g_pass.x1, g_pass.y1)};
    return true;
}

void EndPass()
{
    g_pass = Target{};
    g_src = Source{};
    g_keep.clear();
}

bool TargetRows(TBitmap* dst, uchar*& bits, int& W, int& H, qsizetype& bpl)
{
    Target t;
    if (!dst || !TargetOf(dst, t)) return false;
    bits = t.bits;
    W = t.W;
    H = t.H;
    bpl = t.bpl;
    return true;
}

TRect WritableRect(const TBitmap* dst)
{
    if (dst && dst == g_pass.b) return Rect(g_pass.x0, g_pass.y0, g_pass.x1, g_pass.y1);
    return dst ? Rect(0, 0, dst->Width(), dst->Height()) : Rect(0, 0, 0, 0);
}

void ClearRasterCaches()
{
    EndPass();
    lastEntry = nullptr;
    lastBitmap = nullptr;
    g_sheets.clear();
    g_masks.clear();
    g_wide.clear();
    g_wideSpans = 0;
    ClearCellRuns();
}

}  // namespace draw_raster
