#include "render/Draw_raster.h"

#include "platform/Thin_line.h"
#include "render/Pixel_rows.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>
#include <unordered_map>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QEL3_WIDE_ROWS 1
#include <immintrin.h>
#else
#define QEL3_WIDE_ROWS 0
#endif

namespace draw_raster {

using namespace pixel_rows;

namespace {

// A picture turned into RGB32 words once and kept while its source is unchanged (a QImage's
// cache key changes with every write to it).
struct Converted {
    qint64 key = 0;
    QImage img;
};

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

// A fill of the pass's target with one colour that waits for the rows to be written: rows
// [next, y1) of the columns [x0, x1) are still to be filled. A symbol copy fills the rows down
// to its bottom edge first (the rows of the next copies are then written while they are still at
// hand); FinishFill fills the rest before any other drawing.
struct FillAheadState {
    bool on = false;
    QRgb colour = 0;
    int x0 = 0, x1 = 0, next = 0, y1 = 0;
    // A rectangle inside the fill's that it leaves out: a symbol copy writes every pixel of it
    // without reading what lies under it before any other drawing (empty: none).
    int outX0 = 0, outX1 = 0, outY0 = 0, outY1 = 0;
};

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
// A run as a whole cell writes it: byte offsets from the cell's corner in the target, the sheet
// and the mask.
struct PlanRun {
    qsizetype d, s, m;
    int len;
};
struct PlainRun {
    std::uint32_t d, s;
    int len;
};
struct CellPlan {
    std::vector<CellRun> runs;
    std::vector<int> rowRuns;   // runs [rowRuns[r], rowRuns[r + 1]) lie on row r
    std::vector<QRgb> keep, put;
    // The same words for a larger cell, made when it is first written cut sixteen pixels at a
    // time (a cut cell's rows then take no test per run).
    mutable std::vector<QRgb> cutKeep, cutPut;
    // The runs grouped by kind (plain copies, then opaque copies, then the rule: a cell's runs
    // do not overlap, so their order does not matter), for the row strides they were made for.
    mutable qsizetype dbpl = -1, sbpl = -1, mbpl = -1;
    mutable std::vector<PlanRun> byKind;
    mutable std::size_t plainEnd = 0, copyEnd = 0;
    // The plain copies of byKind [0, plainEnd) as smaller records, for the wide rows (empty when
    // an offset does not fit in them: byKind's are used).
    mutable std::vector<PlainRun> plain;
};
constexpr int kSmallCellPixels = 16 * 16;
// The plans are emptied when they hold more cells or more bytes than these.
constexpr std::size_t kMaxCellPlans = 4096, kMaxCellPlanBytes = std::size_t(16) << 20;

// A small direct-mapped table in front of the map (emptied with it).
struct CellSlot {
    CellKey key{};
    const CellPlan* runs = nullptr;
};

// The lattice's pixels whose every covering copy belongs to it repeat the same combined rule
// with the lattice's period: d := (d AND K) OR P (the copies' rules applied in turn give that
// form again). Its rows, one period tall and as wide as those pixels, are made once for the
// lattice's cell, steps and phase, and kept for the next redraw of the same view.
struct LatticeRun {
    int x0, len;
    bool copy;   // P copied: K all zero and P opaque but at the run's kept pixels
    int kept0 = 0, kept1 = 0;   // a copy run's pixels left as they are: kept[kept0 .. kept1)
};
// What a lattice's rows are made for: the cell, the steps, the width and the phase, while the
// plans stay.
struct LatticeKey {
    qint64 skey, mkey;
    int sx, sy, w, h, sX, sY, dxOdd, dyOdd, width, phaseX, phaseY;
    std::uint64_t gen;
    bool operator==(const LatticeKey&) const = default;
};
struct LatticeRows {
    bool made = false;
    LatticeKey key{};
    int period = 0;
    std::vector<QRgb> K, P;                // period rows of `width` pixels
    std::vector<LatticeRun> runs;          // the pixels not left as they are, by row
    std::vector<int> rowRuns;              // runs [rowRuns[r], rowRuns[r + 1]) lie on row r
    std::vector<int> kept;                 // the copy runs' pixels left as they are
    int maxKept = 0;                       // the most of them in one run
    // For rows written sixteen pixels at a time: per row, per group of sixteen pixels from the
    // row's start, bit i set where pixel i is a copy (the rule runs are written apart).
    std::vector<std::uint16_t> copyBits;
    int groups = 0;
    // Every pixel copied by those bits takes one colour (an outline drawn with one pen): the
    // rows are then written with it, without reading P.
    bool oneColour = false;
    QRgb colour = 0;
    // The rule runs alone, by row (what is left to write after a row's copies by their bits).
    std::vector<LatticeRun> rules;
    std::vector<int> rowRules;   // rules [rowRules[r], rowRules[r + 1]) lie on row r
    // With one colour, the copies as runs of it by row (offsets from the row's start), for rows
    // written by runs: [rowColourRuns[r], rowColourRuns[r + 1]) lie on row r. byRuns: they are
    // few enough to be written so (not many more than the copy runs, which go over short gaps).
    std::vector<ColouredRun> colourRuns;
    std::vector<int> rowColourRuns;
    bool byRuns = false;
};
// The colour runs are written in place of the copy runs while they are at most this many to one.
constexpr std::size_t kColourRunsToACopyRun = 2;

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

// Whether the copy runs of a lattice's cells cover every pixel inside it, found for a key.
struct CoverKey {
    qint64 skey = 0, mkey = 0;
    int w = 0, h = 0, sX = 0, sY = 0, dxOdd = 0, dyOdd = 0;
    std::vector<std::pair<int, int>> cells;   // sorted
    bool operator==(const CoverKey&) const = default;
};
struct CoverFound {
    CoverKey key;
    bool covers = false;
};

// What the fast paths keep, with its reset (ClearRasterCaches). Kept from pass to pass: the
// symbol sheets and masks turned into RGB32 words (one copy of each sheet drawn), the plans of
// the symbol cells (at most kMaxCellPlans of them and kMaxCellPlanBytes bytes), the rows of the
// last lattice of copies (one period of the view's width) and the pixels of wide line segments
// (at most kMaxKeptWideSpans runs). For the pass under way: its target, its waiting fill, the
// last sheet's rows and the rectangles it keeps.
struct RasterCaches {
    std::unordered_map<const TBitmap*, Converted> sheets;
    std::unordered_map<const TBitmap*, Converted> masks;
    // The entry found last (reset whenever a cache is emptied).
    const std::unordered_map<const TBitmap*, Converted>* lastCache = nullptr;
    const TBitmap* lastBitmap = nullptr;
    const Converted* lastEntry = nullptr;
    std::size_t cellBytes = 0;
    std::unordered_map<CellKey, CellPlan, CellKeyHash> cells;
    CellSlot cellFront[256];   // a small direct-mapped table in front of `cells` (emptied with it)
    std::uint64_t cellGen = 0;   // counts the times the plans were emptied (a plan found before is then gone)
    LatticeRows lattice;
    std::unordered_map<WideKey, std::vector<LineSpan>, WideKeyHash> wide;
    std::size_t wideSpans = 0;   // spans held by `wide`

    Target pass;
    FillAheadState fill;
    Source src;
    // The rectangles the pass under way keeps (none: all of it): what it writes elsewhere is
    // thrown away, so a symbol copy is written inside them only.
    std::vector<TRect> keep;

    std::int64_t fillsLeftOut = 0;   // tests: the waiting fills that left out a lattice's inside
    bool wideRowsOff = false;        // tests: sixteen pixels at a time turned off
    int rowBitsLanes = 0;            // tests: the row bits written so many pixels at a time (0: the most the processor can)

    // The last answers of the lattice cover test (the first cell alone, then all cells) and the
    // scratch lists of the lattice drawing, their room kept from pass to pass.
    CoverFound coverFirst, coverAll;
    std::vector<std::pair<int, int>> coverCells;
    std::vector<QRgb> latticeKept;   // a row's pixels left as they are, saved while it is written
};
RasterCaches g_raster;

// The ways of writing rows that tests may ask for (SetRowBitsLanesForTests): so many pixels at a time.
constexpr int kSixteenLanes = 16, kEightLanes = 8;




// The rows of the waiting fill above row y filled (y may lie past either end).
void FillRowsAbove(std::int64_t y)
{
    if (!g_raster.fill.on || y <= g_raster.fill.next) return;
    const int from = g_raster.fill.next, to = int(std::min<std::int64_t>(y, g_raster.fill.y1));
    const FillAheadState& f = g_raster.fill;
    if (f.outX0 < f.outX1 && f.outY0 < f.outY1) {
        // The rows beside the rectangle left out in part, the others whole.
        const int a = std::clamp(f.outY0, from, to), b = std::clamp(f.outY1, a, to);
        FillRect32(g_raster.pass.bits, g_raster.pass.bpl, f.x0, f.x1, from, a, f.colour);
        FillRect32(g_raster.pass.bits, g_raster.pass.bpl, f.x0, f.outX0, a, b, f.colour);
        FillRect32(g_raster.pass.bits, g_raster.pass.bpl, f.outX1, f.x1, a, b, f.colour);
        FillRect32(g_raster.pass.bits, g_raster.pass.bpl, f.x0, f.x1, b, to, f.colour);
    } else {
        FillRect32(g_raster.pass.bits, g_raster.pass.bpl, f.x0, f.x1, from, to, f.colour);
    }
    g_raster.fill.next = to;
    if (to >= g_raster.fill.y1) g_raster.fill.on = false;
}

bool TargetOf(TBitmap* dst, Target& t)
{
    if (g_raster.pass.b && dst == g_raster.pass.b) {
        t = g_raster.pass;
        return true;
    }
    QImage& img = dst->Image();
    if (img.format() != QImage::Format_RGB32 || img.isNull()) return false;
    t = Target{dst, img.bits(), img.width(), img.height(), img.bytesPerLine(), 0, 0, img.width(), img.height()};
    return true;
}


const QImage& Rgb32Of(std::unordered_map<const TBitmap*, Converted>& cache, const TBitmap* b)
{
    const QImage& src = b->Image();
    if (src.format() == QImage::Format_RGB32) return src;
    // The same picture as the last time (every symbol of a pass shares the slot's mask).
    if (g_raster.lastCache == &cache && g_raster.lastBitmap == b && g_raster.lastEntry &&
        g_raster.lastEntry->key == src.cacheKey() && !g_raster.lastEntry->img.isNull())
        return g_raster.lastEntry->img;
    if (cache.size() > 64) {
        cache.clear();
        g_raster.lastEntry = nullptr;
        g_raster.src = Source{};
    }
    Converted& e = cache[b];
    if (e.key != src.cacheKey() || e.img.isNull()) {
        e.img = src.convertToFormat(QImage::Format_RGB32);
        e.key = src.cacheKey();
    }
    g_raster.lastCache = &cache;
    g_raster.lastBitmap = b;
    g_raster.lastEntry = &e;
    return e.img;
}



void ClearCellRuns()
{
    ++g_raster.cellGen;
    g_raster.cells.clear();
    g_raster.cellBytes = 0;
    for (CellSlot& e : g_raster.cellFront) e = CellSlot{};
}

// The keep and put words of a run's n pixels from its sheet and mask pixels: a copy run keeps
// nothing under it, a rule run keeps what its mask lets through.
void RunWords(bool copy, const QRgb* s, const QRgb* m, int n, QRgb* keep, QRgb* put)
{
    for (int q = 0; q < n; ++q) {
        keep[q] = copy ? 0u : m[q];
        put[q] = s[q] | kOpaque;
    }
}

const CellPlan& CellRunsOf(const QImage& sheet, const QImage& mask, const CellKey& key)
{
    CellSlot& front = g_raster.cellFront[std::size_t(key.sx * 31 + key.sy * 17 + key.w) & 255u];
    if (front.runs && front.key == key) return *front.runs;
    auto it = g_raster.cells.find(key);
    if (it != g_raster.cells.end()) {
        front = CellSlot{key, &it->second};
        return it->second;
    }
    if (g_raster.cells.size() > kMaxCellPlans || g_raster.cellBytes > kMaxCellPlanBytes) ClearCellRuns();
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
                    RunWords(k == 1, s + i, m + i, j - i, &plan.keep[std::size_t(r * key.w + i)],
                             &plan.put[std::size_t(r * key.w + i)]);
            }
            i = j;
        }
    }
    plan.rowRuns.push_back(int(runs.size()));
    g_raster.cellBytes += (plan.keep.size() + plan.put.size()) * sizeof(QRgb) +
                   plan.runs.size() * (sizeof(CellRun) + sizeof(PlanRun) + sizeof(PlainRun)) + plan.rowRuns.size() * sizeof(int);
    const CellPlan& stored = g_raster.cells.emplace(key, std::move(plan)).first->second;
    front = CellSlot{key, &stored};
    return stored;
}

#if QEL3_WIDE_ROWS
// Whether the processor writes sixteen pixels at once under a mask (tests may turn it off).
bool WideRows()
{
    static const bool has = __builtin_cpu_supports("avx512f");
    return has && !g_raster.wideRowsOff && (g_raster.rowBitsLanes == 0 || g_raster.rowBitsLanes == kSixteenLanes);
}

// Whether the processor writes eight pixels at once (tests may ask for another way).
bool EightRows()
{
    static const bool has = __builtin_cpu_supports("avx2");
    const int lanes = g_raster.rowBitsLanes;
    return has && !g_raster.wideRowsOff && (lanes == 0 || lanes == kEightLanes);
}

// The cells this wide are written eight pixels at a time where there are no sixteen-pixel masks
// (their rows are one to four groups of eight; a narrower cell's rows are written four at a time,
// a wider one's long runs as copies of memory).
constexpr int kEightCellMin = 8, kEightCellMax = 32;

// Each pixel's result of a run depends on that pixel alone, and writing it again changes
// nothing (d := s, d := s opaque and d := (d AND m) OR s opaque alike): a run of n >= 8 pixels
// takes groups of eight, the last over the ones before it.
__attribute__((target("avx2"), always_inline)) inline __m256i Load8(const QRgb* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"), always_inline)) inline void Store8(QRgb* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// d := s (or s opaque) over n >= 8 pixels eight at a time.
template <bool kOr>
__attribute__((target("avx2"), always_inline)) inline void CopyRowEight(QRgb* d, const QRgb* s, int n)
{
    const __m256i opaque = _mm256_set1_epi32(int(kOpaque));
    for (int i = 0; i < n - kEightLanes; i += kEightLanes) Store8(d + i, kOr ? _mm256_or_si256(Load8(s + i), opaque) : Load8(s + i));
    const int i = n - kEightLanes;
    Store8(d + i, kOr ? _mm256_or_si256(Load8(s + i), opaque) : Load8(s + i));
}

// d := (d AND m) OR s, opaque, over n >= 8 pixels eight at a time.
__attribute__((target("avx2"), always_inline)) inline void MaskRowEight(QRgb* d, const QRgb* s, const QRgb* m, int n)
{
    const __m256i opaque = _mm256_set1_epi32(int(kOpaque));
    for (int i = 0;; i += kEightLanes) {
        if (i > n - kEightLanes) i = n - kEightLanes;
        Store8(d + i, _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(Load8(d + i), Load8(m + i)), Load8(s + i)), opaque));
        if (i == n - kEightLanes) return;
    }
}

// A whole cell's runs eight pixels at a time (runs shorter than eight four at a time): the same
// pixels as the rows four at a time.
__attribute__((target("avx2"))) void WriteRunsEight(uchar* dbits, const uchar* sbits, const uchar* mbits, const PlanRun* run,
                                                    const PlanRun* plainEnd, const PlanRun* copyEnd, const PlanRun* end)
{
    for (; run != plainEnd; ++run) {
        QRgb* const d = reinterpret_cast<QRgb*>(dbits + run->d);
        const QRgb* const s = reinterpret_cast<const QRgb*>(sbits + run->s);
        if (run->len < kEightLanes) CopyRowOpaque(d, s, run->len);
        else CopyRowEight<false>(d, s, run->len);
    }
    for (; run != copyEnd; ++run) {
        QRgb* const d = reinterpret_cast<QRgb*>(dbits + run->d);
        const QRgb* const s = reinterpret_cast<const QRgb*>(sbits + run->s);
        if (run->len < kEightLanes) CopyRowOpaque(d, s, run->len);
        else CopyRowEight<true>(d, s, run->len);
    }
    for (; run != end; ++run) {
        QRgb* const d = reinterpret_cast<QRgb*>(dbits + run->d);
        const QRgb* const s = reinterpret_cast<const QRgb*>(sbits + run->s);
        const QRgb* const m = reinterpret_cast<const QRgb*>(mbits + run->m);
        if (run->len < kEightLanes) MaskRow(d, s, m, run->len);
        else MaskRowEight(d, s, m, run->len);
    }
}

// d := s over n >= 1 pixels, sixteen or eight at a time: a plain copy may write a pixel twice,
// so the last group overlaps the one before it instead of being cut; a short row is written
// under a mask (which neither reads nor writes the pixels it leaves out).
__attribute__((target("avx512f"), always_inline)) inline void CopyPlainWide(QRgb* d, const QRgb* s, int n)
{
    if (n >= 16) {
        for (int i = 0; i + 16 < n; i += 16) _mm512_storeu_si512(d + i, _mm512_loadu_si512(s + i));
        _mm512_storeu_si512(d + n - 16, _mm512_loadu_si512(s + n - 16));
    } else if (n >= 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 8)));
    } else {
        const __mmask16 k = __mmask16((1u << n) - 1u);
        _mm512_mask_storeu_epi32(d, k, _mm512_maskz_loadu_epi32(k, s));
    }
}

// d := s, opaque, over n >= 1 pixels sixteen at a time (the last group under a mask).
__attribute__((target("avx512f"), always_inline)) inline void CopyOpaqueWide(QRgb* d, const QRgb* s, int n)
{
    const __m512i opaque = _mm512_set1_epi32(int(kOpaque));
    for (; n > 16; n -= 16, d += 16, s += 16) _mm512_storeu_si512(d, _mm512_or_si512(_mm512_loadu_si512(s), opaque));
    const __mmask16 k = __mmask16((1u << n) - 1u);
    _mm512_mask_storeu_epi32(d, k, _mm512_or_si512(_mm512_maskz_loadu_epi32(k, s), opaque));
}

// d := (d AND m) OR s, opaque, over n >= 1 pixels sixteen at a time (the last group under a mask).
__attribute__((target("avx512f"), always_inline)) inline void MaskWide(QRgb* d, const QRgb* s, const QRgb* m, int n)
{
    const __m512i opaque = _mm512_set1_epi32(int(kOpaque));
    for (; n > 0; n -= 16, d += 16, s += 16, m += 16) {
        const __mmask16 k = n >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << n) - 1u);
        const __m512i v = _mm512_or_si512(_mm512_and_si512(_mm512_maskz_loadu_epi32(k, d), _mm512_maskz_loadu_epi32(k, m)),
                                          _mm512_or_si512(_mm512_maskz_loadu_epi32(k, s), opaque));
        _mm512_mask_storeu_epi32(d, k, v);
    }
}

// A whole cell's runs sixteen pixels at a time: the same pixels as the rows four at a time.
__attribute__((target("avx512f"))) void WriteRunsWide(uchar* dbits, const uchar* sbits, const uchar* mbits, const PlanRun* run,
                                                      const PlanRun* plainEnd, const PlanRun* copyEnd, const PlanRun* end)
{
    for (; run != plainEnd; ++run)
        CopyPlainWide(reinterpret_cast<QRgb*>(dbits + run->d), reinterpret_cast<const QRgb*>(sbits + run->s), run->len);
    for (; run != copyEnd; ++run)
        CopyOpaqueWide(reinterpret_cast<QRgb*>(dbits + run->d), reinterpret_cast<const QRgb*>(sbits + run->s), run->len);
    for (; run != end; ++run)
        MaskWide(reinterpret_cast<QRgb*>(dbits + run->d), reinterpret_cast<const QRgb*>(sbits + run->s),
                 reinterpret_cast<const QRgb*>(mbits + run->m), run->len);
}

// The runs [run, end) of the cell at (x, y) of the target cut to its columns [c0, c1), sixteen
// pixels at a time: `s` and `m` are the cell's first pixel in the sheet and the mask.
__attribute__((target("avx512f"))) void WriteCutRunsWide(uchar* dbits, qsizetype dbpl, int x, int y, const uchar* s,
                                                         qsizetype sbpl, const uchar* m, qsizetype mbpl,
                                                         const CellRun* run, const CellRun* end, int c0, int c1)
{
    for (; run != end; ++run) {
        const int a = std::max(run->x0, c0), b = std::min(run->x0 + run->len, c1);
        if (a >= b) continue;
        const int row = run->row;
        QRgb* const dp = reinterpret_cast<QRgb*>(dbits + (y + row) * dbpl) + (x + a);
        const QRgb* const sp = reinterpret_cast<const QRgb*>(s + row * sbpl) + a;
        if (run->plain) CopyPlainWide(dp, sp, b - a);
        else if (run->copy) CopyOpaqueWide(dp, sp, b - a);
        else MaskWide(dp, sp, reinterpret_cast<const QRgb*>(m + row * mbpl) + a, b - a);
    }
}

// d := (d AND keep) OR put over n >= 1 pixels sixteen at a time (the last group under a mask).
__attribute__((target("avx512f"), always_inline)) inline void KeepPutWide(QRgb* d, const QRgb* keep, const QRgb* put, int n)
{
    for (; n > 0; n -= 16, d += 16, keep += 16, put += 16) {
        const __mmask16 k = n >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << n) - 1u);
        // (d AND keep) OR put in one operation.
        const __m512i v = _mm512_ternarylogic_epi32(_mm512_maskz_loadu_epi32(k, d), _mm512_maskz_loadu_epi32(k, keep),
                                                    _mm512_maskz_loadu_epi32(k, put), 0xEA);
        _mm512_mask_storeu_epi32(d, k, v);
    }
}

// The rows [r0, r1) of a cell's keep and put words (w per row) cut to its columns [c0, c1),
// written at (x, y) of the target sixteen pixels at a time.
__attribute__((target("avx512f"))) void WriteCutWordsWide(uchar* dbits, qsizetype dbpl, int x, int y, const QRgb* keep,
                                                          const QRgb* put, int w, int c0, int r0, int c1, int r1)
{
    for (int r = r0; r < r1; ++r)
        KeepPutWide(reinterpret_cast<QRgb*>(dbits + (y + r) * dbpl) + (x + c0), keep + r * w + c0, put + r * w + c0, c1 - c0);
}
#endif

// The plan's runs grouped by kind for the target's and the source's row strides.
void GroupRuns(const CellPlan& plan, const Target& t, const Source& src)
{
    plan.byKind.clear();
    for (const int kind : {0, 1, 2}) {
        for (const CellRun& r : plan.runs)
            if ((r.plain ? 0 : r.copy ? 1 : 2) == kind)
                plan.byKind.push_back({r.row * t.bpl + qsizetype(r.x0) * 4, r.row * src.sbpl + qsizetype(r.x0) * 4,
                                       r.row * src.mbpl + qsizetype(r.x0) * 4, r.len});
        if (kind == 0) plan.plainEnd = plan.byKind.size();
        if (kind == 1) plan.copyEnd = plan.byKind.size();
    }
    plan.plain.clear();
    bool fit = true;
    for (std::size_t i = 0; i < plan.plainEnd && fit; ++i) {
        const PlanRun& r = plan.byKind[i];
        fit = r.d >= 0 && r.s >= 0 && r.d <= qsizetype(UINT32_MAX) && r.s <= qsizetype(UINT32_MAX);
        plan.plain.push_back({std::uint32_t(r.d), std::uint32_t(r.s), r.len});
    }
    if (!fit) plan.plain.clear();
    plan.dbpl = t.bpl;
    plan.sbpl = src.sbpl;
    plan.mbpl = src.mbpl;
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
    const uchar* const sbits = src.sbits + sy * src.sbpl + qsizetype(sx) * 4;
    const uchar* const mbits = src.mbits + sy * src.mbpl + qsizetype(sx) * 4;
    if (plan.dbpl != t.bpl || plan.sbpl != src.sbpl || plan.mbpl != src.mbpl) GroupRuns(plan, t, src);
    // The run's fields are read into locals: the pixel writes could otherwise alias them and
    // keep the loops from working on several pixels at a time.
    const PlanRun* run = plan.byKind.data();
    const PlanRun* const plainEnd = run + plan.plainEnd;
    const PlanRun* const copyEnd = run + plan.copyEnd;
    const PlanRun* const end = run + plan.byKind.size();
#if QEL3_WIDE_ROWS
    if (WideRows()) {
        WriteRunsWide(dbits, sbits, mbits, run, plainEnd, copyEnd, end);
        return;
    }
    if (w >= kEightCellMin && w <= kEightCellMax && EightRows()) {
        WriteRunsEight(dbits, sbits, mbits, run, plainEnd, copyEnd, end);
        return;
    }
#endif
    for (; run != plainEnd; ++run) {
        const qsizetype d = run->d, s = run->s;
        CopyRowPlain(reinterpret_cast<QRgb*>(dbits + d), reinterpret_cast<const QRgb*>(sbits + s), run->len);
    }
    for (; run != copyEnd; ++run) {
        const qsizetype d = run->d, s = run->s;
        CopyRowOpaque(reinterpret_cast<QRgb*>(dbits + d), reinterpret_cast<const QRgb*>(sbits + s), run->len);
    }
    for (; run != end; ++run) {
        const qsizetype d = run->d, s = run->s, m = run->m;
        MaskRow(reinterpret_cast<QRgb*>(dbits + d), reinterpret_cast<const QRgb*>(sbits + s),
                reinterpret_cast<const QRgb*>(mbits + m), run->len);
    }
}

#if QEL3_WIDE_ROWS
// Cut cells this wide or less are written by their keep and put words (measured at 20 pixels:
// at 80 their runs are faster).
constexpr int kWordsWidth = 32;

// The keep and put words of a larger cell's plan from its runs and the cell's sheet and mask
// pixels at (sx, sy), as a small cell's plan has them.
void MakeCutWords(const CellPlan& plan, const Source& src, int w, int sx, int sy)
{
    const std::size_t n = std::size_t(w) * (plan.rowRuns.size() - 1);
    plan.cutKeep.assign(n, 0xFFFFFFFFu);
    plan.cutPut.assign(n, 0u);
    for (const CellRun& r : plan.runs) {
        const auto* s = reinterpret_cast<const QRgb*>(src.sbits + (sy + r.row) * src.sbpl) + sx + r.x0;
        const auto* m = reinterpret_cast<const QRgb*>(src.mbits + (sy + r.row) * src.mbpl) + sx + r.x0;
        RunWords(r.copy, s, m, r.len, plan.cutKeep.data() + std::size_t(r.row) * std::size_t(w) + r.x0,
                 plan.cutPut.data() + std::size_t(r.row) * std::size_t(w) + r.x0);
    }
    g_raster.cellBytes += 2 * n * sizeof(QRgb);
}
#endif

// The part [c0, c1) x [r0, r1) (cell pixels, inside the target) of a whole cell's plan written
// at (x, y), which may lie partly outside the target.
void WritePlanPart(const Target& t, const Source& src, const CellPlan& plan, int x, int y, int w, int sx, int sy,
                   int c0, int r0, int c1, int r1)
{
#if QEL3_WIDE_ROWS
    // A cell up to kWordsWidth pixels wide by its words: a row takes one or two writes of them,
    // where its runs would take a test each. A wider cell's runs are longer, and its words
    // would take more room than its sheet's rows.
    if (WideRows() && w <= kWordsWidth) {
        if (plan.keep.empty() && plan.cutKeep.empty()) MakeCutWords(plan, src, w, sx, sy);
        const bool small = !plan.keep.empty();
        WriteCutWordsWide(t.bits, t.bpl, x, y, small ? plan.keep.data() : plan.cutKeep.data(),
                          small ? plan.put.data() : plan.cutPut.data(), w, c0, r0, c1, r1);
        return;
    }
#endif
    if (!plan.keep.empty()) {
        for (int r = r0; r < r1; ++r)
            KeepPutRow(reinterpret_cast<QRgb*>(t.bits + (y + r) * t.bpl) + x + c0, plan.keep.data() + r * w + c0,
                       plan.put.data() + r * w + c0, c1 - c0);
        return;
    }
    const uchar* const sbits = src.sbits + sy * src.sbpl + qsizetype(sx) * 4;
    const uchar* const mbits = src.mbits + sy * src.mbpl + qsizetype(sx) * 4;
    const CellRun* const first = plan.runs.data() + plan.rowRuns[std::size_t(r0)];
    const CellRun* const end = plan.runs.data() + plan.rowRuns[std::size_t(r1)];
#if QEL3_WIDE_ROWS
    if (WideRows()) {
        WriteCutRunsWide(t.bits, t.bpl, x, y, sbits, src.sbpl, mbits, src.mbpl, first, end, c0, c1);
        return;
    }
#endif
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


// The part of the w x h cell at (x, y) inside the kept rectangles, in cell pixels (the bounds of
// its parts); false when no pixel of it is kept.
bool KeptPart(int x, int y, int w, int h, int& c0, int& r0, int& c1, int& r1)
{
    c0 = r0 = 0;
    c1 = w;
    r1 = h;
    if (g_raster.keep.empty()) return true;
    int a0 = w, b0 = h, a1 = 0, b1 = 0;
    for (const TRect& k : g_raster.keep) {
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
    if (g_raster.keep.empty()) return false;
    for (const TRect& k : g_raster.keep)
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
    if (g_raster.fill.on && dst == g_raster.pass.b) FillRowsAbove(std::int64_t(y) + h);
    // The usual case during a pass: the sheet of the last copy, the whole cell inside the target.
    if (mask && g_raster.pass.b == dst && g_raster.src.sheet == sheet && g_raster.src.mask == mask && g_raster.src.sameSize && g_raster.src.mimg &&
        x >= g_raster.pass.x0 && y >= g_raster.pass.y0 && sx >= 0 && sy >= 0 && w <= g_raster.pass.x1 - x && h <= g_raster.pass.y1 - y &&
        w <= g_raster.src.sW - sx && h <= g_raster.src.sH - sy) {
        WriteCellRuns(g_raster.pass, g_raster.src, x, y, w, h, sx, sy);
        return;
    }
    Source src;
    if (g_raster.pass.b && g_raster.src.sheet == sheet && g_raster.src.mask == mask) {
        src = g_raster.src;
    } else {
        src.sheet = sheet;
        src.mask = mask;
        src.sameSize = !mask || (mask->Width() == sheet->Width() && mask->Height() == sheet->Height());
        if (src.sameSize) {
            const QImage& simg = Rgb32Of(g_raster.sheets, sheet);
            src.simg = &simg;
            src.sbits = simg.constBits();
            src.sbpl = simg.bytesPerLine();
            src.sW = simg.width();
            src.sH = simg.height();
            src.skey = simg.cacheKey();
            if (mask) {
                const QImage& mimg = Rgb32Of(g_raster.masks, mask);   // an 8-bit mask through its palette
                src.mimg = &mimg;
                src.mbits = mimg.constBits();
                src.mbpl = mimg.bytesPerLine();
                src.mkey = mimg.cacheKey();
            }
        }
        if (g_raster.pass.b) g_raster.src = src;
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

// Copies of one cell laid out as a lattice, in row order: copy (r, c) of `rows` x `cols` lies at
// (x0 + c * sX + (r odd ? dxOdd : 0), y0 + r * sY + (c odd ? dyOdd : 0)) - a grid of squares,
// of hex columns (dyOdd) or of hex rows (dxOdd).
struct Lattice {
    int x0 = 0, y0 = 0, cols = 0, rows = 0, sX = 0, sY = 0, dxOdd = 0, dyOdd = 0;
    // The steps after which its copies repeat (shifted columns or rows repeat every other one).
    std::int64_t PeriodX() const { return std::int64_t(sX) * (dyOdd != 0 ? 2 : 1); }
    std::int64_t PeriodY() const { return std::int64_t(sY) * (dxOdd != 0 ? 2 : 1); }
};

// The lattice the copies would be, from the first row's copies and the next row's first: false
// when they cannot be one.
bool LatticeSteps(const SymbolCopy* copies, int n, Lattice& l)
{
    if (n < 4) return false;
    int cols = 1;
    while (cols < n && copies[cols].x > copies[cols - 1].x) ++cols;
    if (cols < 2 || cols == n || n % cols != 0) return false;
    l.cols = cols;
    l.rows = n / cols;
    l.x0 = copies[0].x;
    l.y0 = copies[0].y;
    l.sX = copies[1].x - l.x0;
    l.dyOdd = copies[1].y - l.y0;
    l.sY = copies[cols].y - l.y0;
    l.dxOdd = copies[cols].x - l.x0;
    return l.sX > 0 && l.sY > 0;
}

bool LatticeOf(const SymbolCopy* copies, int n, Lattice& l, bool oneCell = true)
{
    if (!LatticeSteps(copies, n, l)) return false;
    const int sx = copies[0].sx, sy = copies[0].sy, cols = l.cols;
    const SymbolCopy* c = copies;
    for (int r = 0; r < l.rows; ++r)
        for (int k = 0; k < cols; ++k, ++c) {
            const std::int64_t x = std::int64_t(l.x0) + std::int64_t(k) * l.sX + ((r & 1) ? l.dxOdd : 0);
            const std::int64_t y = std::int64_t(l.y0) + std::int64_t(r) * l.sY + ((k & 1) ? l.dyOdd : 0);
            if (c->x != x || c->y != y || (oneCell && (c->sx != sx || c->sy != sy))) return false;
        }
    return true;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The pixels [ix0, ix1) x [iy0, iy1) of a W x H target that every copy of the unbounded lattice
// covering them belongs to the lattice of w x h cells, and the period its copies repeat with.
void LatticeInside(const Lattice& l, int w, int h, int W, int H, std::int64_t& ix0, std::int64_t& ix1, std::int64_t& iy0,
                   std::int64_t& iy1, std::int64_t& periodX, std::int64_t& periodY)
{
    ix0 = std::max<std::int64_t>(0, std::int64_t(l.x0) - l.sX + std::max(0, l.dxOdd) + w);
    ix1 = std::min<std::int64_t>(W, std::int64_t(l.x0) + std::int64_t(l.cols) * l.sX + std::min(0, l.dxOdd));
    iy0 = std::max<std::int64_t>(0, std::int64_t(l.y0) - l.sY + std::max(0, l.dyOdd) + h);
    iy1 = std::min<std::int64_t>(H, std::int64_t(l.y0) + std::int64_t(l.rows) * l.sY + std::min(0, l.dyOdd));
    periodX = l.PeriodX();
    periodY = l.PeriodY();
}

// Whether the copies' runs that ignore the pixels under them ("copy" runs) cover every pixel
// of the unbounded lattice whatever cell each place holds: the pixels that every cell's copy
// runs cover, moved to each place, leave no pixel of one period out. `found` holds the last
// answer, given again for the same steps and cells of the same sheet and mask.
bool CopyRunsCoverLattice(const Source& src, const Lattice& l, int w, int h, std::vector<std::pair<int, int>>& cells,
                          CoverFound& found)
{
    std::sort(cells.begin(), cells.end());
    CoverKey key{src.skey, src.mkey, w, h, l.sX, l.sY, l.dxOdd, l.dyOdd, cells};
    if (key == found.key) return found.covers;
    // The pixels of the cell that every cell's copy runs write.
    std::vector<std::uint8_t> core(std::size_t(w) * std::size_t(h), 1);
    std::vector<std::uint8_t> runs(core.size());
    for (const auto& [sx, sy] : cells) {
        std::fill(runs.begin(), runs.end(), std::uint8_t(0));
        const CellPlan& plan = CellRunsOf(*src.simg, *src.mimg, CellKey{src.skey, src.mkey, sx, sy, w, h});
        for (const CellRun& r : plan.runs)
            if (r.copy) std::fill_n(runs.begin() + std::ptrdiff_t(r.row) * w + r.x0, r.len, std::uint8_t(1));
        for (std::size_t i = 0; i < core.size(); ++i) core[i] &= runs[i];
    }
    const std::int64_t periodX = l.PeriodX(), periodY = l.PeriodY();
    bool covers = true;
    for (std::int64_t py = 0; py < periodY && covers; ++py)
        for (std::int64_t px = 0; px < periodX && covers; ++px) {
            // The places of the unbounded lattice whose cell may hold the pixel (px, py).
            bool hit = false;
            const std::int64_t k0 = FloorDiv(px - w - std::abs(l.dxOdd), l.sX), k1 = FloorDiv(px + std::abs(l.dxOdd), l.sX);
            const std::int64_t r0 = FloorDiv(py - h - std::abs(l.dyOdd), l.sY), r1 = FloorDiv(py + std::abs(l.dyOdd), l.sY);
            for (std::int64_t r = r0; r <= r1 && !hit; ++r)
                for (std::int64_t k = k0; k <= k1 && !hit; ++k) {
                    const std::int64_t dx = px - (k * l.sX + ((r & 1) ? l.dxOdd : 0));
                    const std::int64_t dy = py - (r * l.sY + ((k & 1) ? l.dyOdd : 0));
                    hit = dx >= 0 && dx < w && dy >= 0 && dy < h && core[std::size_t(dy * w + dx)];
                }
            covers = hit;
        }
    found = CoverFound{std::move(key), covers};
    return covers;
}

// Copies laid out as a lattice, one at each place of any cells, whose copy runs cover every
// pixel inside it: the waiting fill leaves that inside out (each of its pixels is written by a
// copy that ignores what lay under it; a copy before that one may read what the fill would have
// left, but what it writes there is written over).
void LeaveCoveredOutOfFill(const Source& src, int w, int h, const SymbolCopy* copies, int n)
{
    if (!g_raster.fill.on || !g_raster.keep.empty() || g_raster.fill.outX0 < g_raster.fill.outX1 || n < 4) return;
    Lattice l;
    if (!LatticeSteps(copies, n, l)) return;
    std::int64_t ix0, ix1, iy0, iy1, periodX, periodY;
    LatticeInside(l, w, h, g_raster.pass.W, g_raster.pass.H, ix0, ix1, iy0, iy1, periodX, periodY);
    ix0 = std::max<std::int64_t>(ix0, g_raster.fill.x0);
    ix1 = std::min<std::int64_t>(ix1, g_raster.fill.x1);
    iy0 = std::max<std::int64_t>(iy0, g_raster.fill.next);
    iy1 = std::min<std::int64_t>(iy1, g_raster.fill.y1);
    if (ix1 - ix0 < 2 * periodX || iy1 - iy0 < 2 * periodY) return;
    // The first copy's cell alone first: when its copy runs leave pixels out (symbols drawn
    // inside their locations' outlines), so do those of every cell together, and the copies
    // are not looked at.
    CoverFound& firstFound = g_raster.coverFirst;
    CoverFound& allFound = g_raster.coverAll;
    std::vector<std::pair<int, int>>& cells = g_raster.coverCells;
    if (copies[0].sx < 0 || copies[0].sy < 0 || copies[0].sx > src.sW - w || copies[0].sy > src.sH - h) return;
    cells.assign(1, {copies[0].sx, copies[0].sy});
    if (!CopyRunsCoverLattice(src, l, w, h, cells, firstFound) || !LatticeOf(copies, n, l, false)) return;
    // The cells the copies hold (a terrain layer uses few), all on the sheet.
    cells.clear();
    int lastSx = -1, lastSy = -1;
    for (int i = 0; i < n; ++i) {
        const SymbolCopy& c = copies[i];
        if (c.sx == lastSx && c.sy == lastSy) continue;
        lastSx = c.sx;
        lastSy = c.sy;
        if (c.sx < 0 || c.sy < 0 || c.sx > src.sW - w || c.sy > src.sH - h) return;
        if (std::find(cells.begin(), cells.end(), std::pair{c.sx, c.sy}) != cells.end()) continue;
        if (cells.size() == 64) return;
        cells.emplace_back(c.sx, c.sy);
    }
    if (!CopyRunsCoverLattice(src, l, w, h, cells, allFound)) return;
    g_raster.fill.outX0 = int(ix0);
    g_raster.fill.outX1 = int(ix1);
    g_raster.fill.outY0 = int(iy0);
    g_raster.fill.outY1 = int(iy1);
    ++g_raster.fillsLeftOut;
}

// A copy run goes on over gaps of at most this many pixels left as they are (their pixels are
// put back after the copy): a row of cells that overlap is then one copy, not one per cell.
constexpr int kMaxCopyGap = 4;

// The rule of each pixel of a cell from its plan: (keep, put) words.
void CellRules(const Source& src, const CellPlan& plan, int w, int h, int sx, int sy, std::vector<QRgb>& keep,
               std::vector<QRgb>& put)
{
    if (!plan.keep.empty()) {
        keep = plan.keep;
        put = plan.put;
        return;
    }
    keep.assign(std::size_t(w) * std::size_t(h), 0xFFFFFFFFu);
    put.assign(std::size_t(w) * std::size_t(h), 0u);
    for (const CellRun& run : plan.runs) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.sbits + (sy + run.row) * src.sbpl) + sx + run.x0;
        const QRgb* m = reinterpret_cast<const QRgb*>(src.mbits + (sy + run.row) * src.mbpl) + sx + run.x0;
        const std::size_t at = std::size_t(run.row) * std::size_t(w) + std::size_t(run.x0);
        for (int i = 0; i < run.len; ++i) {
            keep[at + std::size_t(i)] = run.copy ? 0u : m[i];
            put[at + std::size_t(i)] = s[i] | kOpaque;
        }
    }
}

// The lattice's repeated rows for the pixels [ix0, ix0 + width) x [iy0, ..) of the target.
const LatticeRows& LatticeRowsFor(const Source& src, const CellPlan& plan, const Lattice& l, int w, int h, int sx,
                                  int sy, int ix0, int iy0, int width, int periodX, int periodY)
{
    const int phaseX = int(((std::int64_t(ix0) - l.x0) % periodX + periodX) % periodX);
    const int phaseY = int(((std::int64_t(iy0) - l.y0) % periodY + periodY) % periodY);
    LatticeRows& k = g_raster.lattice;
    const LatticeKey key{src.skey, src.mkey, sx, sy, w, h, l.sX, l.sY, l.dxOdd, l.dyOdd, width, phaseX, phaseY, g_raster.cellGen};
    if (k.made && k.key == key) return k;
    k.made = true;
    k.key = key;
    k.period = periodY;

    // One period of the combined rule: the copies of the unbounded lattice that meet the tile
    // [ix0, ix0 + periodX) x [iy0, iy0 + periodY), applied in row order.
    std::vector<QRgb> keep, put;
    CellRules(src, plan, w, h, sx, sy, keep, put);
    std::vector<QRgb> tileK(std::size_t(periodX) * std::size_t(periodY), 0xFFFFFFFFu), tileP(tileK.size(), 0u);
    const std::int64_t tx0 = ix0, ty0 = iy0, tx1 = tx0 + periodX, ty1 = ty0 + periodY;
    const std::int64_t ox = std::abs(l.dxOdd), oy = std::abs(l.dyOdd);
    const std::int64_t rLo = FloorDiv(ty0 - l.y0 - h - oy, l.sY) - 1, rHi = FloorDiv(ty1 - l.y0 + oy, l.sY) + 1;
    const std::int64_t cLo = FloorDiv(tx0 - l.x0 - w - ox, l.sX) - 1, cHi = FloorDiv(tx1 - l.x0 + ox, l.sX) + 1;
    for (std::int64_t r = rLo; r <= rHi; ++r)
        for (std::int64_t c = cLo; c <= cHi; ++c) {
            const std::int64_t x = l.x0 + c * l.sX + ((r & 1) ? l.dxOdd : 0);
            const std::int64_t y = l.y0 + r * l.sY + ((c & 1) ? l.dyOdd : 0);
            const std::int64_t a0 = std::max(x, tx0), a1 = std::min(x + w, tx1);
            const std::int64_t b0 = std::max(y, ty0), b1 = std::min(y + h, ty1);
            for (std::int64_t py = b0; py < b1; ++py)
                for (std::int64_t px = a0; px < a1; ++px) {
                    const std::size_t from = std::size_t((py - y) * w + (px - x));
                    const std::size_t to = std::size_t((py - ty0) * periodX + (px - tx0));
                    tileP[to] = (tileP[to] & keep[from]) | put[from];
                    tileK[to] &= keep[from];
                }
        }

    // The period's rows repeated across the width, and their runs.
    k.K.resize(std::size_t(width) * std::size_t(periodY));
    k.P.resize(k.K.size());
    k.runs.clear();
    k.rowRuns.clear();
    k.kept.clear();
    k.maxKept = 0;
    for (int r = 0; r < periodY; ++r) {
        QRgb* K = k.K.data() + std::size_t(r) * std::size_t(width);
        QRgb* P = k.P.data() + std::size_t(r) * std::size_t(width);
        const QRgb* TK = tileK.data() + std::size_t(r) * std::size_t(periodX);
        const QRgb* TP = tileP.data() + std::size_t(r) * std::size_t(periodX);
        for (int x = 0, t = 0; x < width; ++x) {
            K[x] = TK[t];
            P[x] = TP[t];
            if (++t == periodX) t = 0;
        }
        k.rowRuns.push_back(int(k.runs.size()));
        auto kind = [&](int x) {   // 0 left as it is, 1 copy, 2 rule
            if (K[x] == 0xFFFFFFFFu && P[x] == 0) return 0;
            if (K[x] == 0 && (P[x] & kOpaque) == kOpaque) return 1;
            return 2;
        };
        for (int x = 0; x < width;) {
            const int kx = kind(x);
            int e = x + 1;
            while (e < width && kind(e) == kx) ++e;
            if (kx == 1) {
                // Further copies after short gaps join the run.
                const int kept0 = int(k.kept.size());
                for (;;) {
                    int g = e;
                    while (g < width && g - e <= kMaxCopyGap && kind(g) == 0) ++g;
                    if (g == e || g >= width || g - e > kMaxCopyGap || kind(g) != 1) break;
                    for (int q = e; q < g; ++q) k.kept.push_back(q);
                    e = g + 1;
                    while (e < width && kind(e) == 1) ++e;
                }
                k.runs.push_back({x, e - x, true, kept0, int(k.kept.size())});
                k.maxKept = std::max(k.maxKept, int(k.kept.size()) - kept0);
            } else if (kx == 2) {
                k.runs.push_back({x, e - x, false});
            }
            x = e;
        }
    }
    k.rowRuns.push_back(int(k.runs.size()));
    k.rules.clear();
    k.rowRules.clear();
    for (int r = 0; r < periodY; ++r) {
        k.rowRules.push_back(int(k.rules.size()));
        for (int q = k.rowRuns[std::size_t(r)]; q < k.rowRuns[std::size_t(r) + 1]; ++q)
            if (!k.runs[std::size_t(q)].copy) k.rules.push_back(k.runs[std::size_t(q)]);
    }
    k.rowRules.push_back(int(k.rules.size()));
    k.groups = (width + 15) / 16;
    k.copyBits.assign(std::size_t(k.groups) * std::size_t(periodY), 0);
    k.oneColour = true;
    bool any = false;
    for (int r = 0; r < periodY; ++r) {
        const QRgb* K = k.K.data() + std::size_t(r) * std::size_t(width);
        const QRgb* P = k.P.data() + std::size_t(r) * std::size_t(width);
        std::uint16_t* bits = k.copyBits.data() + std::size_t(r) * std::size_t(k.groups);
        for (int x = 0; x < width; ++x)
            if (K[x] == 0 && (P[x] & kOpaque) == kOpaque) {
                bits[x / 16] = std::uint16_t(bits[x / 16] | (1u << (x % 16)));
                if (!any) k.colour = P[x];
                k.oneColour = k.oneColour && P[x] == k.colour;
                any = true;
            }
    }
    k.colourRuns.clear();
    k.rowColourRuns.clear();
    if (k.oneColour)
        for (int r = 0; r < periodY; ++r) {
            k.rowColourRuns.push_back(int(k.colourRuns.size()));
            const std::uint16_t* bits = k.copyBits.data() + std::size_t(r) * std::size_t(k.groups);
            auto copied = [&](int x) { return (bits[x / 16] >> (x % 16)) & 1u; };
            for (int x = 0; x < width;) {
                if (!copied(x)) {
                    ++x;
                    continue;
                }
                int e = x + 1;
                while (e < width && copied(e) && e - x < std::numeric_limits<std::uint16_t>::max()) ++e;
                k.colourRuns.push_back({x, std::uint16_t(e - x), 0});
                x = e;
            }
        }
    k.rowColourRuns.push_back(int(k.colourRuns.size()));
    const std::size_t copyRuns = std::size_t(std::count_if(k.runs.begin(), k.runs.end(), [](const LatticeRun& r) { return r.copy; }));
    k.byRuns = k.oneColour && k.colourRuns.size() <= kColourRunsToACopyRun * copyRuns;
    return k;
}

#if QEL3_WIDE_ROWS
// A row's copies sixteen pixels at a time under their bits: the pixels left as they are are
// neither read nor written.
__attribute__((target("avx512f"))) void CopyBitsWide(QRgb* d, const QRgb* P, const std::uint16_t* bits, int groups)
{
    for (int g = 0; g < groups; ++g, d += 16, P += 16) {
        const std::uint16_t b = bits[g];
        if (b == 0xFFFFu) _mm512_storeu_si512(d, _mm512_loadu_si512(P));
        else if (b != 0) _mm512_mask_storeu_epi32(d, __mmask16(b), _mm512_maskz_loadu_epi32(__mmask16(b), P));
    }
}

// The same when every pixel copied takes one colour.
__attribute__((target("avx512f"))) void CopyColourBitsWide(QRgb* d, QRgb colour, const std::uint16_t* bits, int groups)
{
    const __m512i c = _mm512_set1_epi32(int(colour));
    for (int g = 0; g < groups; ++g, d += 16) _mm512_mask_storeu_epi32(d, __mmask16(bits[g]), c);
}
#endif

// MaskedSymbolBlits of copies of one cell laid out as a lattice, without kept rectangles: the
// pixels inside the lattice written once by its repeated rows, the copies along its border
// written outside them only. False (nothing written) when the copies are not such a lattice.
bool LatticeBlits(const Target& t, const Source& src, int w, int h, const SymbolCopy* copies, int n)
{
    if (!g_raster.keep.empty()) return false;
    const int sx = copies[0].sx, sy = copies[0].sy;
    if (sx < 0 || sy < 0 || sx > src.sW - w || sy > src.sH - h) return false;
    Lattice l;
    if (!LatticeOf(copies, n, l)) return false;
    std::int64_t ix0, ix1, iy0, iy1, periodX, periodY;
    LatticeInside(l, w, h, t.W, t.H, ix0, ix1, iy0, iy1, periodX, periodY);
    // Worth it when the inside repeats its period several times; its rows are at most the inside.
    if (ix1 - ix0 < 2 * periodX || iy1 - iy0 < 2 * periodY) return false;
    FinishFill();   // the inside is written row by row over the whole lattice at once

    const CellPlan& plan = CellRunsOf(*src.simg, *src.mimg, CellKey{src.skey, src.mkey, sx, sy, w, h});
    const int width = int(ix1 - ix0);
    const LatticeRows& rows = LatticeRowsFor(src, plan, l, w, h, sx, sy, int(ix0), int(iy0), width, int(periodX), int(periodY));
    std::vector<QRgb>& saved = g_raster.latticeKept;
    saved.resize(std::size_t(rows.maxKept));
    const int* const kept = rows.kept.data();
#if QEL3_WIDE_ROWS
    const bool wide = WideRows();
#else
    const bool wide = false;
#endif
    // One colour: where there are no sixteen-pixel masks its copies are written as its runs
    // while they are few (under masks its bits take fewer stores: a thin outline's runs are short).
    const bool byRuns = rows.byRuns && !wide;
    for (std::int64_t y = iy0, r = 0; y < iy1; ++y) {
        QRgb* const d = reinterpret_cast<QRgb*>(t.bits + qsizetype(y) * t.bpl) + ix0;
        const QRgb* const K = rows.K.data() + std::size_t(r) * std::size_t(width);
        const QRgb* const P = rows.P.data() + std::size_t(r) * std::size_t(width);
        const LatticeRun* const end = rows.runs.data() + rows.rowRuns[std::size_t(r) + 1];
        if (byRuns) {
            // The copies as runs of the colour, then the rules (the two share no pixel).
            const int c0 = rows.rowColourRuns[std::size_t(r)], c1 = rows.rowColourRuns[std::size_t(r) + 1];
            FillColouredRuns(d, rows.colourRuns.data() + c0, std::size_t(c1 - c0), &rows.colour);
            const LatticeRun* const rulesEnd = rows.rules.data() + rows.rowRules[std::size_t(r) + 1];
            for (const LatticeRun* run = rows.rules.data() + rows.rowRules[std::size_t(r)]; run != rulesEnd; ++run)
                KeepPutRow(d + run->x0, K + run->x0, P + run->x0, run->len);
            if (++r == rows.period) r = 0;
            continue;
        }
#if QEL3_WIDE_ROWS
        if (wide) {
            const std::uint16_t* const bits = rows.copyBits.data() + std::size_t(r) * std::size_t(rows.groups);
            if (rows.oneColour) CopyColourBitsWide(d, rows.colour, bits, rows.groups);
            else CopyBitsWide(d, P, bits, rows.groups);
            const LatticeRun* const rulesEnd = rows.rules.data() + rows.rowRules[std::size_t(r) + 1];
            for (const LatticeRun* run = rows.rules.data() + rows.rowRules[std::size_t(r)]; run != rulesEnd; ++run)
                KeepPutRow(d + run->x0, K + run->x0, P + run->x0, run->len);
            if (++r == rows.period) r = 0;
            continue;
        }
#endif
        for (const LatticeRun* run = rows.runs.data() + rows.rowRuns[std::size_t(r)]; run != end; ++run) {
            const int x0 = run->x0, len = run->len;
            if (run->copy) {
                const int k0 = run->kept0, k1 = run->kept1;
                for (int q = k0; q < k1; ++q) saved[std::size_t(q - k0)] = d[kept[q]];
                CopyRowPlain(d + x0, P + x0, len);
                for (int q = k0; q < k1; ++q) d[kept[q]] = saved[std::size_t(q - k0)];
            } else {
                KeepPutRow(d + x0, K + x0, P + x0, len);
            }
        }
        if (++r == rows.period) r = 0;
    }

    // Each copy's pixels outside the inside (and inside the target), in the copies' order. Only
    // the copies near the lattice's border have such pixels: all of a row whose cells reach
    // above or below the inside, else those of the row's start and end whose cells reach left
    // or right of it.
    auto border = [&](int i) {
        const int x = copies[i].x, y = copies[i].y;
        const int c0 = std::max(0, -x), r0 = std::max(0, -y);
        const int c1 = int(std::min<std::int64_t>(w, std::int64_t(t.W) - x));
        const int r1 = int(std::min<std::int64_t>(h, std::int64_t(t.H) - y));
        if (c0 >= c1 || r0 >= r1) return;
        // The inside in cell pixels.
        const std::int64_t a0 = ix0 - x, a1 = ix1 - x, b0 = iy0 - y, b1 = iy1 - y;
        if (a0 <= c0 && a1 >= c1 && b0 <= r0 && b1 >= r1) return;
        auto part = [&](std::int64_t pc0, std::int64_t pr0, std::int64_t pc1, std::int64_t pr1) {
            pc0 = std::max<std::int64_t>(pc0, c0);
            pr0 = std::max<std::int64_t>(pr0, r0);
            pc1 = std::min<std::int64_t>(pc1, c1);
            pr1 = std::min<std::int64_t>(pr1, r1);
            if (pc0 < pc1 && pr0 < pr1) WritePlanPart(t, src, plan, x, y, w, sx, sy, int(pc0), int(pr0), int(pc1), int(pr1));
        };
        part(c0, r0, c1, b0);                              // above the inside
        part(c0, std::max<std::int64_t>(b0, r0), a0, std::min<std::int64_t>(b1, r1));   // left of it
        part(a1, std::max<std::int64_t>(b0, r0), c1, std::min<std::int64_t>(b1, r1));   // right of it
        part(c0, b1, c1, r1);                              // below it
    };
    const std::int64_t yLo = std::min(0, l.dyOdd), yHi = std::max(0, l.dyOdd) + h;
    for (int r = 0; r < l.rows; ++r) {
        const int first = r * l.cols;
        const std::int64_t y = std::int64_t(l.y0) + std::int64_t(r) * l.sY;
        if (y + yLo < iy0 || y + yHi > iy1) {
            for (int k = 0; k < l.cols; ++k) border(first + k);
            continue;
        }
        const std::int64_t x = std::int64_t(l.x0) + ((r & 1) ? l.dxOdd : 0);
        int left = 0;   // the columns before it reach left of the inside
        while (left < l.cols && x + std::int64_t(left) * l.sX < ix0) ++left;
        int right = l.cols;   // those from it on reach right of it
        while (right > left && x + std::int64_t(right - 1) * l.sX + w > ix1) --right;
        for (int k = 0; k < left; ++k) border(first + k);
        for (int k = right; k < l.cols; ++k) border(first + k);
    }
    return true;
}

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

// The plans of the cells met so far in one MaskedSymbolBlits, by their place on the sheet (a
// layer uses few symbols); emptied whenever the plans themselves may have been (only a plan made
// or a copy made alone can empty them).
struct KnownPlans {
    struct Known {
        int sx = -1, sy = -1;
        const CellPlan* plan = nullptr;
        const QRgb* keep = nullptr;
        const QRgb* put = nullptr;
    };
    const Source& src;
    int w, h;
    std::uint64_t gen = g_raster.cellGen;
    Known known[256];

    KnownPlans(const Source& s, int cw, int ch) : src(s), w(cw), h(ch) {}
    void ForgetIfEmptied()
    {
        if (g_raster.cellGen == gen) return;
        for (Known& e : known) e = Known{};
        gen = g_raster.cellGen;
    }
    const Known& Of(int sx, int sy)
    {
        // A few places tried in turn (symbols whose first place is taken do not push each other out).
        const std::uint32_t at = (std::uint32_t(sx) * 0x9E3779B1u + std::uint32_t(sy) * 0x85EBCA77u) >> 24;
        for (std::uint32_t q = 0; q < 4; ++q) {
            const Known& e = known[(at + q) & 255u];
            if (e.sx == sx && e.sy == sy) return e;
            if (e.sx < 0) break;
        }
        return Add(sx, sy, at);
    }
    __attribute__((noinline)) const Known& Add(int sx, int sy, std::uint32_t at)
    {
        Known* free = &known[at];
        for (std::uint32_t q = 0; q < 4; ++q)
            if (known[(at + q) & 255u].sx < 0) {
                free = &known[(at + q) & 255u];
                break;
            }
        const CellPlan* plan = &CellRunsOf(*src.simg, *src.mimg, CellKey{src.skey, src.mkey, sx, sy, w, h});
        ForgetIfEmptied();
        *free = Known{sx, sy, plan, plan->keep.data(), plan->put.data()};
        return *free;
    }
};

// Where whole cells are written and kept (see WriteCopies): corner offsets from (ux0, uy0) up to
// (maxX, maxY), sheet cells up to (maxSx, maxSy), all unsigned.
struct WholePlaces {
    int ux0, uy0;
    unsigned maxX, maxY, maxSx, maxSy;
    bool Whole(const SymbolCopy& c) const
    {
        return unsigned(c.sx) <= maxSx && unsigned(c.sy) <= maxSy && unsigned(c.x - ux0) <= maxX &&
               unsigned(c.y - uy0) <= maxY;
    }
};

#if QEL3_WIDE_ROWS
// The copies from i on written sixteen pixels at a time while each is a whole cell written and
// kept (the usual case) by a larger cell's plan, in one loop: the index of the first copy that is
// not, or n.
__attribute__((target("avx512f"))) int WriteWholeCopiesWide(const Target& t, const Source& src, KnownPlans& known,
                                                            const WholePlaces& places, const SymbolCopy* copies, int i,
                                                            int n)
{
    const int w = known.w, h = known.h;
    for (; i < n; ++i) {
        const SymbolCopy& c = copies[i];
        if (g_raster.fill.on) FillRowsAbove(std::int64_t(c.y) + h);
        if (!places.Whole(c)) return i;
        const CellPlan& plan = *known.Of(c.sx, c.sy).plan;
        if (!plan.keep.empty() || plan.dbpl != t.bpl || plan.sbpl != src.sbpl || plan.mbpl != src.mbpl) {
            WritePlan(t, src, plan, c.x, c.y, w, h, c.sx, c.sy);
            continue;
        }
        uchar* const dbits = t.bits + c.y * t.bpl + qsizetype(c.x) * 4;
        const uchar* const sbits = src.sbits + c.sy * src.sbpl + qsizetype(c.sx) * 4;
        const PlanRun* run = plan.byKind.data();
        const PlanRun* const end = run + plan.byKind.size();
        if (!plan.plain.empty()) {
            for (const PlainRun& r : plan.plain)
                CopyPlainWide(reinterpret_cast<QRgb*>(dbits + r.d), reinterpret_cast<const QRgb*>(sbits + r.s), r.len);
            run += plan.plainEnd;
            if (run == end) continue;
        }
        const uchar* const mbits = src.mbits + c.sy * src.mbpl + qsizetype(c.sx) * 4;
        WriteRunsWide(dbits, sbits, mbits, run, plan.byKind.data() + plan.plainEnd, plan.byKind.data() + plan.copyEnd, end);
    }
    return n;
}
#endif

// The copies after the first of MaskedSymbolBlits, the sheet and mask set up for the pass. W > 0:
// the cells are W x W pixels and so have keep and put words (WriteSmallPlan); W == 0: any cell,
// written by its plan.
template <int W>
void WriteCopies(TBitmap* dst, int w, int h, const TBitmap* sheet, const TBitmap* mask, const SymbolCopy* copies, int n)
{
    const Target t = g_raster.pass;
    const Source src = g_raster.src;
    KnownPlans known(src, w, h);
    // Sheet cells and target places (unsigned: a negative one is out) of a whole cell.
    const unsigned maxSx = unsigned(src.sW - w), maxSy = unsigned(src.sH - h);
    const bool sheetFits = src.sW >= w && src.sH >= h;
    // Where a whole cell's corner lies when all of the cell is written and kept: inside the
    // target's writable part and the one rectangle kept (a clipped pass keeps its clip), as
    // offsets from the first such place (unsigned: a negative one is out); none when several
    // rectangles are kept.
    int ux0 = t.x0, uy0 = t.y0, ux1 = t.x1 - w, uy1 = t.y1 - h;
    if (g_raster.keep.size() == 1) {
        ux0 = std::max(ux0, g_raster.keep[0].Left);
        uy0 = std::max(uy0, g_raster.keep[0].Top);
        ux1 = std::min(ux1, g_raster.keep[0].Right - w);
        uy1 = std::min(uy1, g_raster.keep[0].Bottom - h);
    }
    const bool fits = sheetFits && (g_raster.keep.size() <= 1) && ux0 <= ux1 && uy0 <= uy1;
    const unsigned maxX = fits ? unsigned(ux1 - ux0) : 0u, maxY = fits ? unsigned(uy1 - uy0) : 0u;
#if QEL3_WIDE_ROWS
    const bool wholeWide = W == 0 && fits && WideRows();
    const WholePlaces places{ux0, uy0, maxX, maxY, maxSx, maxSy};
#endif
    for (int i = 1; i < n; ++i) {
#if QEL3_WIDE_ROWS
        if (wholeWide) {
            i = WriteWholeCopiesWide(t, src, known, places, copies, i, n);
            if (i == n) break;
        }
#endif
        const SymbolCopy& c = copies[i];
        if (g_raster.fill.on) FillRowsAbove(std::int64_t(c.y) + h);
        const bool onSheet = sheetFits && unsigned(c.sx) <= maxSx && unsigned(c.sy) <= maxSy;
        if (!onSheet) {
            MaskedSymbolBlit(dst, c.x, c.y, w, h, sheet, mask, c.sx, c.sy);
            known.ForgetIfEmptied();
            continue;
        }
        if (fits && unsigned(c.x - ux0) <= maxX && unsigned(c.y - uy0) <= maxY) {
            // The usual case: the whole cell written and kept.
            const KnownPlans::Known& k = known.Of(c.sx, c.sy);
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
        const CellPlan& plan = *known.Of(c.sx, c.sy).plan;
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
    if (!(mask && g_raster.pass.b == dst && g_raster.src.sheet == sheet && g_raster.src.mask == mask && g_raster.src.sameSize && g_raster.src.mimg)) {
        for (int i = 1; i < n; ++i) MaskedSymbolBlit(dst, copies[i].x, copies[i].y, w, h, sheet, mask, copies[i].sx, copies[i].sy);
        return;
    }
    // One cell at every place of a lattice (a grid layer): the first copy is written again with
    // the others, which leaves its pixels as they are (a copy's rule applied twice gives the
    // same pixel as once).
    if (LatticeBlits(g_raster.pass, g_raster.src, w, h, copies, n)) return;
    LeaveCoveredOutOfFill(g_raster.src, w, h, copies, n);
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
    auto it = g_raster.wide.find(key);
    if (it != g_raster.wide.end()) return it->second;
    if (g_raster.wide.size() > 4096 || g_raster.wideSpans > kMaxKeptWideSpans) {
        g_raster.wide.clear();
        g_raster.wideSpans = 0;
    }
    std::vector<LineSpan> spans;
    MakeWideLineSpans(dx, dy, w, area, spans);
    g_raster.wideSpans += spans.size();
    return g_raster.wide.emplace(key, std::move(spans)).first->second;
}

// Which steps of a thin line of the pen style draw (the pattern's on pixels), worked out once
// per style.
struct DashSteps {
    int total = 0;   // the pattern's length; 0 for a solid pen
    bool on[32] = {};
};

const DashSteps& DashStepsOf(TPenStyle style)
{
    // A table of constants, made on first use.
    static const std::array<DashSteps, psInsideFrame + 1> steps = [] {
        std::array<DashSteps, psInsideFrame + 1> made{};
        for (int i = psSolid; i <= psInsideFrame; ++i) {
            const std::vector<int>& pat = DashPattern(TPenStyle(i));
            DashSteps& d = made[std::size_t(i)];
            for (int v : pat) d.total += v;
            for (int q = 0, at = 0; q < int(pat.size()); ++q)
                for (int r = 0; r < pat[q] && at < 32; ++r) d.on[at++] = q % 2 == 0;
        }
        return made;
    }();
    const int i = (style >= psSolid && style <= psInsideFrame) ? int(style) : int(psSolid);
    return steps[std::size_t(i)];
}

// The segments with a pen of the colour, style and width into the target; `opaque`: the gaps of
// a patterned thin line are filled with `gap` (a solid brush).
void DrawSegs(const Target& t, QRgb colour, TPenStyle style, int width, bool opaque, QRgb gap, const LineSeg* segs, int n)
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
    const bool clipToKept = t.b && t.b == g_raster.pass.b && !g_raster.keep.empty();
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

void ThinLinePixels(TPenStyle style, const LineSeg* segs, int n, std::vector<QPoint>& out)
{
    const DashSteps& dash = DashStepsOf(style);
    // Drawn far from the edges, where the whole of each segment is visited.
    constexpr int kAway = 1 << 24;
    for (int q = 0; q < n; ++q) {
        const LineSeg& s = segs[q];
        ThinLine(s.x1 + kAway, s.y1 + kAway, s.x2 + kAway, s.y2 + kAway, 2 * kAway, 2 * kAway, [&](std::int64_t i, int x, int y) {
            if (dash.total == 0 || dash.on[i % dash.total]) out.push_back(QPoint(x - kAway, y - kAway));
        });
    }
}

bool WideLinePixels(int width, const LineSeg* segs, int n, std::vector<QPoint>& out)
{
    if (width < 2 || width > (1 << 24)) return false;
    std::vector<LineSpan> scratch;
    for (int q = 0; q < n; ++q) {
        const LineSeg& s = segs[q];
        const std::int64_t dx = std::int64_t(s.x2) - s.x1, dy = std::int64_t(s.y2) - s.y1;
        if (std::abs(dx) > (1 << 20) || std::abs(dy) > (1 << 20)) return false;
        const QRect area = WideLineArea(int(dx), int(dy), width);
        if (std::int64_t(area.width()) * area.height() > kMaxKeptWideArea) return false;
        // The spans DrawSegs writes for the segment (kept ones: the target's size plays no part).
        for (const LineSpan& sp : WideLineSpans(s.x1, s.y1, int(dx), int(dy), width, 0, 0, scratch))
            for (int x = sp.x0; x < sp.x1; ++x) out.push_back(QPoint(s.x1 + x, s.y1 + sp.y));
    }
    return true;
}

void CanvasLine(TBitmap* dst, int x1, int y1, int x2, int y2)
{
    const LineSeg seg{x1, y1, x2, y2};
    CanvasLines(dst, &seg, 1);
}

void BeginPass(TBitmap* dst, const std::vector<TRect>* keep)
{
    FinishFill();
    g_raster.pass = Target{};
    g_raster.src = Source{};
    g_raster.keep.clear();
    if (keep) g_raster.keep = *keep;
    Target t;
    if (dst && TargetOf(dst, t)) g_raster.pass = t;
}

bool BeginClippedPass(TBitmap* dst, const TRect& clip)
{
    BeginPass(dst);
    if (!g_raster.pass.b) return false;
    g_raster.pass.x0 = std::clamp(clip.Left, 0, g_raster.pass.W);
    g_raster.pass.y0 = std::clamp(clip.Top, 0, g_raster.pass.H);
    g_raster.pass.x1 = std::clamp(clip.Right, g_raster.pass.x0, g_raster.pass.W);
    g_raster.pass.y1 = std::clamp(clip.Bottom, g_raster.pass.y0, g_raster.pass.H);
    g_raster.keep = {Rect(g_raster.pass.x0, g_raster.pass.y0, g_raster.pass.x1, g_raster.pass.y1)};
    return true;
}

bool FillAhead(const TRect& r, QRgb colour)
{
    if (!g_raster.pass.b || g_raster.pass.x0 != 0 || g_raster.pass.y0 != 0 || g_raster.pass.x1 != g_raster.pass.W || g_raster.pass.y1 != g_raster.pass.H || !g_raster.keep.empty())
        return false;
    FinishFill();
    g_raster.fill.x0 = std::clamp(r.Left, 0, g_raster.pass.W);
    g_raster.fill.x1 = std::clamp(r.Right, g_raster.fill.x0, g_raster.pass.W);
    g_raster.fill.next = std::clamp(r.Top, 0, g_raster.pass.H);
    g_raster.fill.y1 = std::clamp(r.Bottom, g_raster.fill.next, g_raster.pass.H);
    g_raster.fill.colour = colour;
    g_raster.fill.on = g_raster.fill.x0 < g_raster.fill.x1 && g_raster.fill.next < g_raster.fill.y1;
    return true;
}

std::int64_t FillsLeftOut() { return g_raster.fillsLeftOut; }

void FinishFill()
{
    if (g_raster.fill.on) FillRowsAbove(g_raster.fill.y1);
    g_raster.fill = FillAheadState{};
}

void EndPass()
{
    FinishFill();
    g_raster.pass = Target{};
    g_raster.src = Source{};
    g_raster.keep.clear();
}

bool MissesKept(const TRect& r)
{
    return r.Left < r.Right && r.Top < r.Bottom && MissesKept(r.Left, r.Top, std::int64_t(r.Right) - 1, std::int64_t(r.Bottom) - 1);
}

bool KeepsAll() { return g_raster.keep.empty(); }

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
    if (dst && dst == g_raster.pass.b) return Rect(g_raster.pass.x0, g_raster.pass.y0, g_raster.pass.x1, g_raster.pass.y1);
    return dst ? Rect(0, 0, dst->Width(), dst->Height()) : Rect(0, 0, 0, 0);
}

namespace {
// The rows the write kRowBitsFetchAhead writes after writes[i] writes, and its bits, asked
// for ahead of time.
constexpr std::size_t kRowBitsFetchAhead = 6;
inline void FetchRowBitsWriteAhead(const uchar* bits, qsizetype bpl, const RowBitsWrite* writes, std::size_t i, std::size_t n)
{
    if (i + kRowBitsFetchAhead >= n) return;
    const RowBitsWrite& later = writes[i + kRowBitsFetchAhead];
    __builtin_prefetch(later.rowBits);
    const uchar* row = bits + qsizetype(later.y) * bpl + qsizetype(later.x) * 4;
    for (int r = 0; r < later.rows; ++r) __builtin_prefetch(row + qsizetype(r) * bpl, 1);
}

}  // namespace

#if QEL3_WIDE_ROWS
namespace {
__attribute__((target("avx512f"))) void FillRowBitsWide(uchar* bits, qsizetype bpl, int x, int y, const std::uint32_t* rowBits,
                                                        int rows, QRgb colour, int columns)
{
    const __m512i c = _mm512_set1_epi32(int(colour));
    const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
    QRgb* const top = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x;
    for (int k = 0; k < columns; ++k, rowBits += rows) {
        QRgb* row = top + 32 * k;
        for (int r = 0; r < rows; ++r, row += stride) {
            const std::uint32_t b = rowBits[r];
            if (b & 0xFFFFu) _mm512_mask_storeu_epi32(row, __mmask16(b & 0xFFFFu), c);
            if (b >> 16) _mm512_mask_storeu_epi32(row + 16, __mmask16(b >> 16), c);
        }
    }
}

// The writes in order, each a few writes after the rows it writes and its bits are fetched.
__attribute__((target("avx512f"))) void FillRowBitsListWide(uchar* bits, qsizetype bpl, const RowBitsWrite* writes,
                                                            std::size_t n, bool fetchAhead)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (fetchAhead) FetchRowBitsWriteAhead(bits, bpl, writes, i, n);
        const RowBitsWrite& w = writes[i];
        FillRowBitsWide(bits, bpl, w.x, w.y, w.rowBits, w.rows, w.colour, w.columns);
    }
}

}  // namespace
#endif

namespace {
// The same a pixel at a time, where the processor has no sixteen-pixel masks (eight-pixel masked
// stores are slow on some that have them: a store per pixel set costs less).
void FillRowBitsEach(uchar* bits, qsizetype bpl, int x, int y, const std::uint32_t* rowBits, int rows, QRgb colour,
                     int columns)
{
    const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
    QRgb* const top = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x;
    for (int k = 0; k < columns; ++k, rowBits += rows) {
        QRgb* row = top + 32 * k;
        for (int r = 0; r < rows; ++r, row += stride)
            for (std::uint32_t b = rowBits[r]; b != 0; b &= b - 1) row[std::countr_zero(b)] = colour;
    }
}

}  // namespace

#if QEL3_WIDE_ROWS
namespace {
__attribute__((target("avx512f"))) void FillRectWide(uchar* bits, qsizetype bpl, int x0, int x1, int y0, int y1,
                                                     QRgb colour)
{
    const __m512i c = _mm512_set1_epi32(int(colour));
    const int n = x1 - x0;
    const __mmask16 tail = __mmask16((1u << (n & 15)) - 1u);
    for (int y = y0; y < y1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x0;
        int i = 0;
        for (; i + 16 <= n; i += 16) _mm512_storeu_si512(row + i, c);
        if (tail) _mm512_mask_storeu_epi32(row + i, tail, c);
    }
}
}  // namespace
#endif

bool PixelGroupsWritable()
{
#if QEL3_WIDE_ROWS
    return WideRows();
#else
    return false;
#endif
}

#if QEL3_WIDE_ROWS
namespace {
__attribute__((target("avx512f"))) void FillPixelGroupsWide(QRgb* corner, const PixelGroup* groups, std::size_t n,
                                                            QRgb colour)
{
    const __m512i c = _mm512_set1_epi32(int(colour));
    for (std::size_t i = 0; i < n; ++i) _mm512_mask_storeu_epi32(corner + groups[i].offset, __mmask16(groups[i].bits), c);
}

// How many groups after the one being written a group's pixels are asked for: a kept pass's
// groups lie row by row over the whole view, so the pixels they write are seldom at hand (the
// eight-pixel writer reads them first and gains nothing by it).
constexpr std::size_t kGroupsFetchAhead = 48;

__attribute__((target("avx512f"))) void FillColouredGroupsWide(QRgb* corner, const ColouredGroup* groups, std::size_t n,
                                                               const QRgb* colours)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kGroupsFetchAhead < n) __builtin_prefetch(corner + groups[i + kGroupsFetchAhead].offset, 1);
        _mm512_mask_storeu_epi32(corner + groups[i].offset, __mmask16(groups[i].bits),
                                 _mm512_set1_epi32(int(colours[groups[i].colour])));
    }
}
}  // namespace
#endif

#if QEL3_WIDE_ROWS
namespace {
constexpr unsigned kEightBits = (1u << kEightLanes) - 1u;

// The set bits of `bits` written as pixels from p on, eight at a time without masked stores (slow
// on some processors): a group wholly set is stored, one with holes blended with what lies there
// (writing a pixel its own value again changes nothing), one reaching past `end` (one past the
// buffer's last pixel) written pixel by pixel.
__attribute__((target("avx2"), always_inline)) inline void WriteBitsEight(QRgb* p, std::uint32_t bits, const QRgb* end, QRgb colour,
                                                                          __m256i c, __m256i lane)
{
    for (; bits != 0; bits >>= kEightLanes, p += kEightLanes) {
        const unsigned h = bits & kEightBits;
        if (h == 0) continue;
        auto* v = reinterpret_cast<__m256i*>(p);
        if (end - p < kEightLanes) {
            for (unsigned e = h; e != 0; e &= e - 1) p[std::countr_zero(e)] = colour;
        } else if (h == kEightBits) {
            _mm256_storeu_si256(v, c);
        } else {
            const __m256i m = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(h)), lane), lane);
            _mm256_storeu_si256(v, _mm256_blendv_epi8(_mm256_loadu_si256(v), c, m));
        }
    }
}

// The same eight pixels at a time (WriteBitsEight), a half group after the other.
__attribute__((target("avx2"))) void FillColouredGroupsEight(QRgb* corner, const ColouredGroup* groups, std::size_t n,
                                                             const QRgb* colours, const QRgb* end)
{
    const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    for (std::size_t i = 0; i < n; ++i) {
        const QRgb colour = colours[groups[i].colour];
        const __m256i c = _mm256_set1_epi32(int(colour));
        WriteBitsEight(corner + groups[i].offset, groups[i].bits, end, colour, c, lane);
    }
}
}  // namespace
#endif

void FillColouredGroups(QRgb* corner, const ColouredGroup* groups, std::size_t n, const QRgb* colours, const QRgb* end)
{
#if QEL3_WIDE_ROWS
    if (WideRows()) {
        FillColouredGroupsWide(corner, groups, n, colours);
        return;
    }
    if (EightRows()) {
        FillColouredGroupsEight(corner, groups, n, colours, end);
        return;
    }
#else
    (void)end;
#endif
    for (std::size_t i = 0; i < n; ++i) {
        const QRgb colour = colours[groups[i].colour];
        for (std::uint32_t b = groups[i].bits; b != 0; b &= b - 1) corner[groups[i].offset + std::countr_zero(b)] = colour;
    }
}

namespace {
// A run of n >= 1 pixels of one colour, four pixels at a time (a store of two, or of one, for
// a run shorter than four): the first and the last pixels by stores that overlap.
inline void FillRunFours(QRgb* p, int n, QRgb colour)
{
    if (n >= 4) {
        const Px4 c = {colour, colour, colour, colour};
        for (int i = 0; i < n - 4; i += 4) Store4(p + i, c);
        Store4(p + n - 4, c);
        return;
    }
    if (n >= 2) {
        constexpr std::uint64_t kBothWords = 0x100000001ull;   // a word times this: the word twice
        const std::uint64_t two = std::uint64_t(colour) * kBothWords;
        std::memcpy(p, &two, sizeof two);
        std::memcpy(p + n - 2, &two, sizeof two);
        return;
    }
    p[0] = colour;
}
}  // namespace

#if QEL3_WIDE_ROWS
namespace {
// Sixteen at a time: a run of up to sixteen pixels under a mask, a longer one by whole stores,
// the last over the ones before it.
__attribute__((target("avx512f"))) void FillColouredRunsWide(QRgb* corner, const ColouredRun* runs, std::size_t n,
                                                             const QRgb* colours)
{
    for (std::size_t i = 0; i < n; ++i) {
        const int len = runs[i].len;
        QRgb* const p = corner + runs[i].offset;
        const __m512i c = _mm512_set1_epi32(int(colours[runs[i].colour]));
        if (len <= kSixteenLanes) {
            _mm512_mask_storeu_epi32(p, __mmask16((1u << len) - 1u), c);
            continue;
        }
        for (int k = 0; k < len - kSixteenLanes; k += kSixteenLanes) _mm512_storeu_si512(p + k, c);
        _mm512_storeu_si512(p + len - kSixteenLanes, c);
    }
}

// Eight at a time without masked stores: a run of eight or more by whole stores, the last over
// the ones before it; a shorter one by two stores of four, of two or one store of one.
__attribute__((target("avx2"))) void FillColouredRunsEight(QRgb* corner, const ColouredRun* runs, std::size_t n,
                                                           const QRgb* colours)
{
    for (std::size_t i = 0; i < n; ++i) {
        const int len = runs[i].len;
        QRgb* const p = corner + runs[i].offset;
        const QRgb colour = colours[runs[i].colour];
        if (len < kEightLanes) {
            FillRunFours(p, len, colour);
            continue;
        }
        const __m256i c = _mm256_set1_epi32(int(colour));
        for (int k = 0; k < len - kEightLanes; k += kEightLanes) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + k), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + len - kEightLanes), c);
    }
}
}  // namespace
#endif

void FillColouredRuns(QRgb* corner, const ColouredRun* runs, std::size_t n, const QRgb* colours)
{
#if QEL3_WIDE_ROWS
    if (WideRows()) {
        FillColouredRunsWide(corner, runs, n, colours);
        return;
    }
    if (EightRows()) {
        FillColouredRunsEight(corner, runs, n, colours);
        return;
    }
#endif
    if (g_raster.rowBitsLanes == 1) {   // tests: one by one
        for (std::size_t i = 0; i < n; ++i) std::fill_n(corner + runs[i].offset, runs[i].len, colours[runs[i].colour]);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) FillRunFours(corner + runs[i].offset, runs[i].len, colours[runs[i].colour]);
}

void FillPixelGroups(QRgb* corner, const PixelGroup* groups, std::size_t n, QRgb colour)
{
#if QEL3_WIDE_ROWS
    if (WideRows()) {
        FillPixelGroupsWide(corner, groups, n, colour);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        for (std::uint32_t b = groups[i].bits; b != 0; b &= b - 1) corner[groups[i].offset + std::countr_zero(b)] = colour;
}

#if QEL3_WIDE_ROWS
namespace {
// The same eight pixels at a time, the last eight overlapping the ones before (a fill may write
// a pixel twice); rows shorter than eight pixel by pixel.
__attribute__((target("avx2"))) void FillRectEight(uchar* bits, qsizetype bpl, int x0, int x1, int y0, int y1,
                                                   QRgb colour)
{
    const __m256i c = _mm256_set1_epi32(int(colour));
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x0;
        if (n < kEightLanes) {
            std::fill(row, row + n, colour);
            continue;
        }
        int i = 0;
        for (; i + kEightLanes <= n; i += kEightLanes) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), c);
        if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + n - kEightLanes), c);
    }
}
}  // namespace
#endif

void FillRect32(uchar* bits, qsizetype bpl, int x0, int x1, int y0, int y1, QRgb colour)
{
    if (x0 >= x1 || y0 >= y1) return;
#if QEL3_WIDE_ROWS
    if (WideRows()) {
        FillRectWide(bits, bpl, x0, x1, y0, y1, colour);
        return;
    }
    if (EightRows()) {
        FillRectEight(bits, bpl, x0, x1, y0, y1, colour);
        return;
    }
#endif
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl);
        std::fill(row + x0, row + x1, colour);
    }
}

#if QEL3_WIDE_ROWS
namespace {
// A column of row bits eight pixels at a time, each group that holds a set bit on its own
// (WriteBitsEight); `last` is one past the buffer's last pixel.
__attribute__((target("avx2"), always_inline)) inline void FillColumnEightEach(QRgb* row, qsizetype stride, const QRgb* last,
                                                                               const std::uint32_t* rowBits, int rows,
                                                                               QRgb colour, __m256i c, __m256i lane)
{
    for (int r = 0; r < rows; ++r, row += stride) WriteBitsEight(row, rowBits[r], last, colour, c, lane);
}

// Row bits eight pixels at a time, column by column; `end` is one past the buffer's last byte.
__attribute__((target("avx2"))) void FillRowBitsEight(uchar* bits, qsizetype bpl, const uchar* end, int x, int y,
                                                      const std::uint32_t* rowBits, int rows, QRgb colour, int columns)
{
    const __m256i c = _mm256_set1_epi32(int(colour));
    const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
    const QRgb* const last = reinterpret_cast<const QRgb*>(end);
    QRgb* const top = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x;
    for (int k = 0; k < columns; ++k, rowBits += rows) {
        QRgb* const row = top + 32 * k;
        // The groups from the first to the last that any row of the column sets: every row
        // blends each of them, the same steps row after row (a wholly set or empty group
        // blended is stored or left as it is), unless the last row's groups reach past the end.
        std::uint32_t any = 0;
        for (int r = 0; r < rows; ++r) any |= rowBits[r];
        if (any == 0) continue;
        const int g0 = std::countr_zero(any) / kEightLanes, g1 = (31 - std::countl_zero(any)) / kEightLanes;
        if (last - (row + qsizetype(rows - 1) * stride) < kEightLanes * (g1 + 1)) {
            FillColumnEightEach(row, stride, last, rowBits, rows, colour, c, lane);
            continue;
        }
        // Bit 8g + i of a row to the sign bit of lane i of group g (what the blend reads).
        const __m256i toSign[] = {_mm256_setr_epi32(31, 30, 29, 28, 27, 26, 25, 24), _mm256_setr_epi32(23, 22, 21, 20, 19, 18, 17, 16),
                                  _mm256_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)};
        QRgb* at = row;
        for (int r = 0; r < rows; ++r, at += stride) {
            const __m256i b = _mm256_set1_epi32(int(rowBits[r]));
            for (int g = g0; g <= g1; ++g) {
                const __m256 m = _mm256_castsi256_ps(_mm256_sllv_epi32(b, toSign[g]));
                auto* v = reinterpret_cast<__m256i*>(at + kEightLanes * g);
                _mm256_storeu_si256(v, _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_loadu_si256(v)),
                                                                         _mm256_castsi256_ps(c), m)));
            }
        }
    }
}

}  // namespace
#endif

namespace {
// Row bits written at all (tests may turn it off with the wide rows), and how.
enum class RowBitsWay { None, Sixteen, Eight, Each };
RowBitsWay RowBitsWayNow()
{
    if (g_raster.wideRowsOff) return RowBitsWay::None;
#if QEL3_WIDE_ROWS
    if (WideRows()) return RowBitsWay::Sixteen;
    if (EightRows()) return RowBitsWay::Eight;
#endif
    return RowBitsWay::Each;
}

void FillRowBitsBy(RowBitsWay way, uchar* bits, qsizetype bpl, const uchar* end, int x, int y,
                   const std::uint32_t* rowBits, int rows, QRgb colour, int columns)
{
    switch (way) {
    case RowBitsWay::None: return;
#if QEL3_WIDE_ROWS
    case RowBitsWay::Sixteen: FillRowBitsWide(bits, bpl, x, y, rowBits, rows, colour, columns); return;
    case RowBitsWay::Eight: FillRowBitsEight(bits, bpl, end, x, y, rowBits, rows, colour, columns); return;
#else
    case RowBitsWay::Sixteen:
    case RowBitsWay::Eight:
#endif
    case RowBitsWay::Each: FillRowBitsEach(bits, bpl, x, y, rowBits, rows, colour, columns); return;
    }
}
}  // namespace

bool FillRowBits(uchar* bits, qsizetype bpl, const uchar* end, int x, int y, const std::uint32_t* rowBits, int rows,
                 QRgb colour, int columns)
{
    const RowBitsWay way = RowBitsWayNow();
    if (way == RowBitsWay::None) return false;
    FillRowBitsBy(way, bits, bpl, end, x, y, rowBits, rows, colour, columns);
    return true;
}

bool FillRowBitsList(uchar* bits, qsizetype bpl, const uchar* end, const RowBitsWrite* writes, std::size_t n,
                     bool fetchAhead)
{
    const RowBitsWay way = RowBitsWayNow();
    if (way == RowBitsWay::None) return false;
#if QEL3_WIDE_ROWS
    if (way == RowBitsWay::Sixteen) {
        FillRowBitsListWide(bits, bpl, writes, n, fetchAhead);
        return true;
    }
#endif
    // The writes in order, each a few writes after the rows it writes and its bits are fetched.
    for (std::size_t i = 0; i < n; ++i) {
        if (fetchAhead) FetchRowBitsWriteAhead(bits, bpl, writes, i, n);
        const RowBitsWrite& w = writes[i];
        FillRowBitsBy(way, bits, bpl, end, w.x, w.y, w.rowBits, w.rows, w.colour, w.columns);
    }
    return true;
}

bool SetRowBitsLanesForTests(int lanes)
{
    g_raster.rowBitsLanes = lanes;
    const RowBitsWay way = RowBitsWayNow();
    switch (lanes) {
    case kSixteenLanes: return way == RowBitsWay::Sixteen;
    case 1: return way == RowBitsWay::Each;
#if QEL3_WIDE_ROWS
    case kEightLanes: return EightRows();
#endif
    default: return true;
    }
}

void ActWithoutSixteenPixelMasks(bool on) { g_raster.rowBitsLanes = on ? kEightLanes : 0; }

void SetWideRowsForTests(bool on)
{
#if QEL3_WIDE_ROWS
    g_raster.wideRowsOff = !on;
#else
    (void)on;
#endif
}

void ClearRasterCaches()
{
    EndPass();
    g_raster.lastEntry = nullptr;
    g_raster.lastBitmap = nullptr;
    g_raster.sheets.clear();
    g_raster.masks.clear();
    g_raster.wide.clear();
    g_raster.wideSpans = 0;
    ClearCellRuns();
    g_raster.coverFirst = CoverFound{};
    g_raster.coverAll = CoverFound{};
    std::vector<std::pair<int, int>>().swap(g_raster.coverCells);
    std::vector<QRgb>().swap(g_raster.latticeKept);
}

void CanvasCopy(TBitmap* dst, const TRect& d, const TBitmap* src, const TRect& s, TCopyMode mode)
{
    TCanvas* c = dst->Canvas();
    const TCopyMode old = c->CopyMode;
    c->CopyMode = mode;
    c->CopyRect(d, src->Canvas(), s);
    c->CopyMode = old;
}

}  // namespace draw_raster
