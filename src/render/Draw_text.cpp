// Elevation values and map text, and the text stamps the drawing pass writes them with.

#include "render/Draw_layers.h"

#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The pixels a text covers when written at (0, 0): runs of one row each.
struct TextSpan {
    std::int16_t y, x0, x1;   // x1 exclusive (a stamp is at most kMaxStampPixels: they fit)
};
// The bits of a stamp's rows: up to kInlineWords held in place (a small text's bits come with
// its stamp's record, fetched together), more on the heap.
class RowBits {
public:
    static constexpr std::size_t kInlineWords = 16;
    RowBits() = default;
    // Only the words in use are copied (the rest of the inline words are never read).
    RowBits(const RowBits& o) : n_(o.n_), heap_(o.heap_) { CopyInline(o); }
    RowBits(RowBits&& o) noexcept : n_(o.n_), heap_(std::move(o.heap_)) { CopyInline(o); }
    RowBits& operator=(const RowBits& o)
    {
        n_ = o.n_;
        heap_ = o.heap_;
        CopyInline(o);
        return *this;
    }
    RowBits& operator=(RowBits&& o) noexcept
    {
        n_ = o.n_;
        heap_ = std::move(o.heap_);
        CopyInline(o);
        return *this;
    }
    void assign(std::size_t n, std::uint32_t v)
    {
        n_ = n;
        heap_.clear();
        if (n > kInlineWords) heap_.assign(n, v);
        else std::fill(inline_, inline_ + n, v);
    }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    std::size_t capacity() const { return heap_.capacity(); }   // beyond the record
    const std::uint32_t* data() const { return n_ > kInlineWords ? heap_.data() : inline_; }
    std::uint32_t& operator[](std::size_t i) { return n_ > kInlineWords ? heap_[i] : inline_[i]; }

private:
    void CopyInline(const RowBits& o)
    {
        if (n_ <= kInlineWords) std::copy(o.inline_, o.inline_ + n_, inline_);
    }
    std::size_t n_ = 0;
    std::uint32_t inline_[kInlineWords];   // the first n_ of them, while n_ <= kInlineWords
    std::vector<std::uint32_t> heap_;
};

struct TextStamp {
    int w = 0, h = 0;
    bool direct = false;   // too large for a stamp: written with the canvas each time
    // A small stamp is written pixel by pixel: the offsets of its pixels from (0, 0) in rows of
    // `inkStride` pixels, made for the rows of the first target it is written into.
    bool small = false;
    int left = 0, top = 0, right = 0, bottom = 0;   // the runs' bounds (right, bottom exclusive)
    // A stamp at most kMaxRowWords * 32 pixels wide: per column of 32 pixels of its bounds
    // (rowWords of them), per row, bit i set where it writes pixel left + 32 * column + i.
    int rowWords = 0;
    RowBits rowBits;
    // Its runs; a stamp made from glyphs that has row bits keeps none (its runs are read from
    // its bits: ForEachRun).
    std::vector<TextSpan> spans;
    mutable qsizetype inkStride = 0;
    mutable std::vector<qsizetype> ink;
    mutable std::int64_t inkBytes = 0;   // what the ink takes once made (counted in g_inkBytes)
};
constexpr int kMaxRowWords = 4;

// Whether the stamp writes any pixel.
bool WritesPixels(const TextStamp& st) { return st.right > st.left; }

// Calls run(y, x0, x1) for each run of the stamp's pixels (x1 exclusive), from its runs when it
// keeps them, else from its row bits (a run that crosses a column of 32 comes in two parts).
template <class Run>
void ForEachRun(const TextStamp& st, Run run)
{
    if (!st.spans.empty() || st.rowBits.empty()) {
        for (const TextSpan& sp : st.spans) run(int(sp.y), int(sp.x0), int(sp.x1));
        return;
    }
    const int ih = st.bottom - st.top;
    const std::uint32_t* bits = st.rowBits.data();
    for (int k = 0; k < st.rowWords; ++k)
        for (int r = 0; r < ih; ++r) {
            std::uint64_t b = bits[std::size_t(k) * std::size_t(ih) + std::size_t(r)];
            const int base = st.left + 32 * k;
            while (b) {
                const int a = __builtin_ctzll(b);
                const int n = __builtin_ctzll(~(b >> a));
                run(st.top + r, base + a, base + a + n);
                b &= ~(((std::uint64_t(1) << n) - 1u) << a);
            }
        }
}

// Stamps of at most this many pixels in their bounds are small, while the inks of all
// stamps together stay within kMaxInkBytes (later stamps are then written by their runs).
constexpr int kMaxInkPixels = 32 * 16;
constexpr std::int64_t kMaxInkBytes = std::int64_t(16) << 20;
std::int64_t g_inkBytes = 0;

// A text whose stamp would need a larger scratch than this is written with the canvas instead,
// which clips it to the target: a stamp pays for itself on the many small texts of a map, while
// a large one would cost a scratch far larger than the part of it any window shows, on every
// redraw that meets it first. After a stamp larger than kKeepScratchPixels the scratch is given
// back, so one large text does not hold its memory for the rest of the run.
constexpr std::int64_t kMaxStampPixels = 512LL * 512;
constexpr std::int64_t kKeepScratchPixels = 256LL * 256;
// The cache is emptied when it holds more stamps or more runs than these: the runs of a large
// text are many, and a map of many different large texts must not fill memory with them.
constexpr std::size_t kMaxStamps = 50000;
constexpr std::int64_t kMaxCachedSpans = 1LL << 18;

// Stamps per font (name, size, style), then per text; the last font used is looked at first.
struct FontStamps {
    QString name;
    int size = 0, style = 0;
    QHash<QString, TextStamp> texts;
};
std::vector<FontStamps> g_fonts;
// Counts the changes that may move or free stamps (a stamp added, the cache emptied): a stamp
// found under the same count is still where it was found.
std::uint64_t g_stampEpoch = 1;
std::size_t g_lastFont = 0;
std::size_t g_stampCount = 0;
std::int64_t g_spanCount = 0;
std::unique_ptr<TBitmap> g_scratch;

QHash<QString, TextStamp>& TextsOf(const TFont& f)
{
    auto same = [&](const FontStamps& e) {
        return e.size == f.Size && e.style == f.Style &&
               ((e.name.constData() == f.Name.constData() && e.name.size() == f.Name.size()) || e.name == f.Name);
    };
    if (g_lastFont < g_fonts.size() && same(g_fonts[g_lastFont])) return g_fonts[g_lastFont].texts;
    for (std::size_t i = 0; i < g_fonts.size(); ++i)
        if (same(g_fonts[i])) {
            g_lastFont = i;
            return g_fonts[i].texts;
        }
    g_fonts.push_back(FontStamps{f.Name, f.Size, f.Style, {}});
    ++g_stampEpoch;
    g_lastFont = g_fonts.size() - 1;
    return g_fonts.back().texts;
}

TBitmap* Scratch()
{
    if (!g_scratch) g_scratch = std::make_unique<TBitmap>(1, 1, pf24bit);
    return g_scratch.get();
}

// The stamp found last: a text is measured and then written, and both ask for its stamp. Its
// text is the cache's own key, and both stay where they are while no stamp is added or freed.
struct LastStamp {
    const TextStamp* stamp = nullptr;
    const QString* text = nullptr;
    std::size_t font = 0;
    std::uint64_t epoch = 0;
};
LastStamp g_lastStamp;

// Stamps found before, by where their text's characters lie: a cache key shares its characters
// with the text it was made from and keeps them alive, so a text whose characters lie at the
// same place (with the same length) is that key. Valid while no stamp is added or freed.
struct SharedText {
    const QChar* chars = nullptr;
    qsizetype size = 0;
    std::size_t font = 0;
    std::uint64_t epoch = 0;
    const TextStamp* stamp = nullptr;
};
SharedText g_shared[1024];

SharedText& SharedSlot(const QString& text)
{
    return g_shared[(reinterpret_cast<std::uintptr_t>(text.constData()) >> 4) & 1023u];
}

// The bounds of the stamp's runs, and the forms it is written in: the offsets of its pixels
// while the inks stay within their bound, the bits of its rows when it is narrow enough.
// With the bounds already set in `st` when `boundsKnown`.
// The bounds of the runs (right and bottom exclusive); the runs are not empty.
void BoundsOfSpans(const std::vector<TextSpan>& spans, int& left, int& top, int& right, int& bottom)
{
    left = top = std::numeric_limits<int>::max();
    right = bottom = std::numeric_limits<int>::min();
    for (const TextSpan& sp : spans) {
        left = std::min<int>(left, sp.x0);
        right = std::max<int>(right, sp.x1);
        top = std::min<int>(top, sp.y);
        bottom = std::max<int>(bottom, sp.y + 1);
    }
}

void FinishStamp(TextStamp& st, bool boundsKnown = false)
{
    if (st.spans.empty()) return;
    if (!boundsKnown) BoundsOfSpans(st.spans, st.left, st.top, st.right, st.bottom);
    const int iw = st.right - st.left, ih = st.bottom - st.top;
    st.small = iw * ih <= kMaxInkPixels;   // its ink is made when first written that way
    if (iw <= kMaxRowWords * 32) {
        st.rowWords = (iw + 31) / 32;
        st.rowBits.assign(std::size_t(st.rowWords) * std::size_t(ih), 0u);
        std::uint32_t* bits = &st.rowBits[0];
        for (const TextSpan& sp : st.spans) {
            const std::size_t row = std::size_t(sp.y - st.top);
            const int a0 = sp.x0 - st.left, b0 = sp.x1 - st.left;
            if (a0 < b0 && a0 / 32 == (b0 - 1) / 32) {   // within one column: most runs are
                const int n = b0 - a0;
                bits[std::size_t(a0 / 32) * std::size_t(ih) + row] |= (n == 32 ? ~0u : ((1u << n) - 1u)) << (a0 % 32);
                continue;
            }
            for (int a = a0, b = b0; a < b;) {
                const int word = a / 32, end = std::min(b, 32 * (word + 1));
                const int n = end - a;
                const std::uint32_t run = (n == 32 ? ~0u : ((1u << n) - 1u)) << (a % 32);
                bits[std::size_t(word) * std::size_t(ih) + row] |= run;
                a = end;
            }
        }
    }
}

// The text's stamp as the canvas writes it in the font (the shaper places its glyphs); direct
// when the scratch cannot hold it.
// With `knownW` and `knownH` (not negative) the text's TextWidth and TextHeight are taken as
// given.
void ShapeStamp(const QString& text, const TFont& font, TextStamp& st, int knownW = -1, int knownH = -1)
{
    TBitmap* b = Scratch();
    TCanvas* c = b->Canvas();
    c->Font = font;
    c->Font.Color = clWhite;
    c->Font.Orientation = 0;
    st.w = knownW >= 0 ? knownW : c->TextWidth(text);
    st.h = knownH >= 0 ? knownH : c->TextHeight(text);
    // A margin all round catches overhangs (italics, accents) outside the text's cell.
    const std::int64_t m = std::int64_t(st.h) + 4;
    const std::int64_t bw64 = std::int64_t(st.w) + 2 * m, bh64 = std::int64_t(st.h) + 2 * m;
    if (st.w < 0 || st.h < 0 || bw64 * bh64 > kMaxStampPixels) {
        st.direct = true;
        return;
    }
    const int bw = int(bw64), bh = int(bh64);
    if (b->Width() < bw || b->Height() < bh) b->SetSize(std::max(b->Width(), bw), std::max(b->Height(), bh));
    if (b->Width() < bw || b->Height() < bh) {   // no memory for the scratch
        g_scratch.reset();
        st.direct = true;
        return;
    }
    c->Brush.Style = bsSolid;
    c->Brush.Bitmap = nullptr;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, bw, bh));
    c->Brush.Style = bsClear;
    c->TextOut(int(m), int(m), text);
    const QImage& img = b->Image();
    for (int yy = 0; yy < bh; ++yy) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(yy));
        int xx = 0;
        while (xx < bw) {
            while (xx < bw && (row[xx] & 0xFFFFFFu) == 0) ++xx;
            if (xx >= bw) break;
            const int s = xx;
            while (xx < bw && (row[xx] & 0xFFFFFFu) != 0) ++xx;
            st.spans.push_back({std::int16_t(yy - int(m)), std::int16_t(s - int(m)), std::int16_t(xx - int(m))});
        }
    }
    FinishStamp(st);
    if (std::int64_t(b->Width()) * b->Height() > kKeepScratchPixels) {
        g_scratch.reset();
    }
}

struct GlyphAtlas;
struct TextMeasure;
GlyphAtlas* AtlasOf(const TFont& f);
bool AtlasMeasure(GlyphAtlas& at, const QString& text, TextMeasure& m);
void AtlasStampOf(GlyphAtlas& at, const QString& text, TextStamp& st, bool& made);

// The text's stamp in the font, kept; with `fromGlyphs` made from the font's glyphs where they
// can write it.
const TextStamp& StampOf(const QString& text, const TFont& font, bool fromGlyphs = false)
{
    if (g_stampCount > kMaxStamps || g_spanCount > kMaxCachedSpans) {   // a bound on the memory the stamps take
        for (const FontStamps& e : g_fonts)
            for (const TextStamp& st : e.texts) g_inkBytes -= st.inkBytes;
        g_fonts.clear();
        ++g_stampEpoch;
        g_lastFont = 0;
        g_stampCount = 0;
        g_spanCount = 0;
    }
    QHash<QString, TextStamp>& texts = TextsOf(font);
    SharedText& shared = SharedSlot(text);
    if (shared.stamp && shared.chars == text.constData() && shared.size == text.size() && shared.font == g_lastFont &&
        shared.epoch == g_stampEpoch)
        return *shared.stamp;
    if (g_lastStamp.stamp && g_lastStamp.epoch == g_stampEpoch && g_lastStamp.font == g_lastFont && *g_lastStamp.text == text)
        return *g_lastStamp.stamp;
    auto it = texts.constFind(text);
    if (it != texts.constEnd()) {
        g_lastStamp = LastStamp{&*it, &it.key(), g_lastFont, g_stampEpoch};
        if (it.key().constData() == text.constData()) shared = SharedText{text.constData(), text.size(), g_lastFont, g_stampEpoch, &*it};
        return *it;
    }

    TextStamp st;
    bool made = false;
    if (fromGlyphs)
        if (GlyphAtlas* at = AtlasOf(font)) AtlasStampOf(*at, text, st, made);
    if (!made) ShapeStamp(text, font, st);
    ++g_stampCount;
    g_spanCount += std::int64_t(st.spans.size());
    ++g_stampEpoch;
    return *texts.insert(text, std::move(st));
}

}  // namespace

void MeasureText(const QString& text, const TFont& font, int& w, int& h)
{
    if (font.Orientation != 0) {
        TCanvas* c = Scratch()->Canvas();
        c->Font = font;
        w = c->TextWidth(text);
        h = c->TextHeight(text);
        return;
    }
    const TextStamp& st = StampOf(text, font);
    w = st.w;
    h = st.h;
}

namespace {

// A small stamp written at (x, y) pixel by pixel when it lies wholly inside the part of the
// target's rows that may be written (`out`: draw_raster::WritableRect); false (nothing written)
// otherwise.
bool WriteSmallStamp(uchar* bits, const TRect& out, qsizetype bpl, int x, int y, const TextStamp& st, QRgb colour)
{
    if ((!st.small && st.rowBits.empty()) || !WritesPixels(st) || x + st.left < out.Left || y + st.top < out.Top ||
        x + st.right > out.Right || y + st.bottom > out.Bottom)
        return false;
    // Every column at once, where the processor can.
    if (!st.rowBits.empty() &&
        draw_raster::FillRowBits(bits, bpl, x + st.left, y + st.top, st.rowBits.data(), st.bottom - st.top, colour,
                                 st.rowWords))
        return true;
    if (!st.small) return false;
    const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
    if (st.inkStride != stride) {
        // At most one offset per pixel of its bounds, while the inks of all stamps together stay
        // within their bound (later stamps are written by their runs).
        const std::int64_t need = std::int64_t(st.right - st.left) * (st.bottom - st.top) * 8;
        if (st.inkStride == 0 && g_inkBytes + need > kMaxInkBytes) return false;
        if (st.inkStride == 0) {
            st.inkBytes = need;
            g_inkBytes += need;
        }
        st.ink.clear();
        ForEachRun(st, [&](int ry, int x0, int x1) {
            for (int i = x0; i < x1; ++i) st.ink.push_back(qsizetype(ry) * stride + i);
        });
        st.inkStride = stride;
    }
    QRgb* const at = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x;
    for (const qsizetype o : st.ink) at[o] = colour;
    return true;
}

// The stamp (not direct) written at (x, y) in the colour, inside `out` only.
void WriteStamp(uchar* bits, const TRect& out, qsizetype bpl, int x, int y, const TextStamp& st, QRgb colour);

// StampText with the text's stamp in the font when the caller has it (null: looked up).
void StampTextWith(TBitmap* dst, int x, int y, const QString& text, const TFont& font, const TextStamp* known)
{
    if (!dst || text.isEmpty()) return;
    uchar* bits = nullptr;
    int W = 0, H = 0;
    qsizetype bpl = 0;
    const TextStamp* st = nullptr;
    if (font.Orientation == 0 && draw_raster::TargetRows(dst, bits, W, H, bpl)) {
        st = known ? known : &StampOf(text, font);
        if (st->direct) st = nullptr;
    }
    // What may be written: all of dst, or the rectangle of a clipped pass into it.
    const TRect out = draw_raster::WritableRect(dst);
    if (!st) {
        TCanvas* c = dst->Canvas();
        c->Font = font;
        const TBrushStyle old = c->Brush.Style;
        c->Brush.Style = bsClear;
        if (out.Left > 0 || out.Top > 0 || out.Right < dst->Width() || out.Bottom < dst->Height()) {
            c->TextRect(out, x, y, text);
            c->MoveTo(x + c->TextWidth(text), y);
        } else {
            c->TextOut(x, y, text);
        }
        c->Brush.Style = old;
        return;
    }
    WriteStamp(bits, out, bpl, x, y, *st, TColorToQRgb(font.Color) | 0xFF000000u);
}

// The stamp's row bits written at (x, y) inside `out` only: its rows cut to out's rows, and the
// bits of each column of 32 masked to out's columns (shifted so that the first pixel written is
// bit 0). False (nothing written) where the processor cannot write row bits.
bool WriteClippedRowBits(uchar* bits, const TRect& out, qsizetype bpl, int x, int y, const TextStamp& st, QRgb colour)
{
    const int ih = st.bottom - st.top, top = y + st.top;
    const int r0 = std::max(0, out.Top - top), r1 = std::min(ih, out.Bottom - top);
    if (r0 >= r1) return true;
    const std::uint32_t* const all = st.rowBits.data();
    constexpr int kChunk = 64;
    std::uint32_t masked[kChunk];
    for (int k = 0; k < st.rowWords; ++k) {
        const int x0 = x + st.left + 32 * k;   // the pixel of bit 0
        const int lo = std::max(0, out.Left - x0), hi = std::min(32, out.Right - x0);
        if (lo >= hi) continue;
        const std::uint32_t* from = all + std::size_t(k) * std::size_t(ih);
        if (lo == 0 && hi == 32) {
            if (!draw_raster::FillRowBits(bits, bpl, x0, top + r0, from + r0, r1 - r0, colour)) return false;
            continue;
        }
        const std::uint32_t keep = (hi == 32 ? ~0u : (1u << hi) - 1u) & (~0u << lo);
        for (int r = r0; r < r1; r += kChunk) {
            const int n = std::min(kChunk, r1 - r);
            std::uint32_t any = 0;
            for (int i = 0; i < n; ++i) any |= masked[i] = (from[r + i] & keep) >> lo;
            if (any && !draw_raster::FillRowBits(bits, bpl, x0 + lo, top + r, masked, n, colour)) return false;
        }
    }
    return true;
}

void WriteStamp(uchar* bits, const TRect& out, qsizetype bpl, int x, int y, const TextStamp& stamp, QRgb colour)
{
    const TextStamp* st = &stamp;
    if (WriteSmallStamp(bits, out, bpl, x, y, *st, colour)) return;
    const bool inside =
        x + st->left >= out.Left && y + st->top >= out.Top && x + st->right <= out.Right && y + st->bottom <= out.Bottom;
    // Crossing out's edge: written from the row bits when the processor can (every column or
    // none: the first column tells), else run by run.
    if (!inside && !st->rowBits.empty() && WriteClippedRowBits(bits, out, bpl, x, y, *st, colour)) return;
    if (inside) {
        // Wholly inside the target: no clipping per run.
        ForEachRun(*st, [&](int ry, int x0, int x1) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + (y + ry) * bpl);
            std::fill(row + x + x0, row + x + x1, colour);
        });
        return;
    }
    ForEachRun(*st, [&](int ry, int x0, int x1) {
        const int yy = y + ry;
        if (yy < out.Top || yy >= out.Bottom) return;
        const int a = std::max(out.Left, x + x0), b = std::min(out.Right, x + x1);
        if (a >= b) return;
        auto* row = reinterpret_cast<QRgb*>(bits + yy * bpl);
        for (int i = a; i < b; ++i) row[i] = colour;
    });
}

}  // namespace

void StampText(TBitmap* dst, int x, int y, const QString& text, const TFont& font)
{
    StampTextWith(dst, x, y, text, font, nullptr);
}

std::int64_t TextStampScratchPixels()
{
    return g_scratch ? std::int64_t(g_scratch->Width()) * g_scratch->Height() : 0;
}

std::int64_t TextStampCachedSpans() { return g_spanCount; }


// ---- elevation values and text entries ---------------------------------------------------------

namespace {

int CellSizeNow()
{
    if (TerrainSymbolSets.empty()) return 0;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return 0;
    return set.CellSizes[ZoomLevel];
}

// The decimal text of a value: the values a map's elevations usually take are made once and
// kept, so that a redraw makes no string per location; others are made into scratch.
const QString& NumberText(int v, QString& scratch)
{
    constexpr int kLowest = -512, kPastHighest = 4096;
    static std::vector<QString> texts;
    if (v < kLowest || v >= kPastHighest) {
        scratch = QString::number(v);
        return scratch;
    }
    if (texts.empty()) texts.resize(std::size_t(kPastHighest - kLowest));
    QString& t = texts[std::size_t(v - kLowest)];
    if (t.isNull()) t = QString::number(v);
    return t;
}

// The stamps of elevation values in the elevation font: found once per value and kept while no
// stamp moves, so that a redraw looks up no text per location.
struct KnownElevation {
    const TextStamp* stamp = nullptr;
    std::uint64_t epoch = 0;
    // What a layer writes of it, read here rather than from the stamp: its row bits (null when it
    // is not written from them), its ink's top-left from the cell's centre, its ink's size in
    // pixels and its columns of 32.
    const std::uint32_t* rowBits = nullptr;
    int inkX = 0, inkY = 0, inkW = 0, inkH = 0, words = 0;
};
constexpr int kLowestKnownValue = -512, kPastKnownValues = 4096;
std::vector<KnownElevation> g_elevationStamps;

const TextStamp& ElevationStampOf(int v, const QString& text, const TFont& font)
{
    if (v < kLowestKnownValue || v >= kPastKnownValues) return StampOf(text, font, true);
    if (g_elevationStamps.empty()) g_elevationStamps.resize(std::size_t(kPastKnownValues - kLowestKnownValue));
    KnownElevation& k = g_elevationStamps[std::size_t(v - kLowestKnownValue)];
    if (k.stamp && k.epoch == g_stampEpoch) return *k.stamp;
    const TextStamp& st = StampOf(text, font, true);
    k = KnownElevation{&st, g_stampEpoch};
    if (!st.rowBits.empty() && WritesPixels(st)) {
        k.rowBits = st.rowBits.data();
        k.inkX = st.left - st.w / 2;
        k.inkY = st.top - st.h / 2;
        k.inkW = st.right - st.left;
        k.inkH = st.bottom - st.top;
        k.words = st.rowWords;
    }
    return st;
}

TFont ElevationFont()
{
    TFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = 8;
    f.Style = fsBold;
    f.Color = clWhite;
    return f;
}

}  // namespace

int CentredNumberReach(const TFont& font, int chars, int cell)
{
    if (chars <= 0) return 0;
    int widest = 0, height = 0;
    for (const char* glyph : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "X"}) {
        int w, h;
        MeasureText(QString::fromLatin1(glyph), font, w, h);
        widest = std::max(widest, w);
        height = std::max(height, h);
    }
    // Each character at most as wide as the widest one, with a pixel to spare for spacing; the
    // stamps keep pixels up to a text height plus 4 outside the text's box.
    const int w = chars * (widest + 1), margin = height + 4;
    return std::max(0, std::max(w, height) / 2 + margin - cell / 2 + 1);
}

void DrawElevationValue(const RenderPass& pass, int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexElevations.size())) return;
    const int c = CellSizeNow();
    if (c < 20) return;
    const TFont f = ElevationFont();
    const int v = L.HexElevations[h];
    QString scratch;
    const QString& text = NumberText(v, scratch);
    const TextStamp& st = ElevationStampOf(v, text, f);
    StampTextWith(pass.target, x + c / 2 - st.w / 2, y + c / 2 - st.h / 2, text, f, &st);
}

namespace {

// The last whole pass of an elevation layer over the view, when every value was written from its
// known stamp, by its row bits or cut at the edge of what may be written: the writes, with what
// they depended on. A whole pass of the same locations at the same pixels, while the values keep
// their revision and no stamp has moved, writes them again without looking each value up (the
// view's values only, and at most a byte per pixel of it). Every value writes the one colour, so
// the order of the writes does not change a pixel.
struct KeptElevations {
    int slot = -1;
    std::uint64_t revision = 0, epoch = 0;
    int cell = 0;
    qsizetype bpl = 0;
    TRect out{};
    PassLocations locations;
    std::vector<draw_raster::RowBitsWrite> writes;
    // The values written otherwise: small stamps pixel by pixel, the others cut at the edge.
    struct Cut {
        const TextStamp* stamp;
        int x, y;
        bool small;
    };
    std::vector<Cut> cut;
};
KeptElevations g_keptElevations;
std::int64_t g_elevationPassesRepeated = 0;

}  // namespace

std::int64_t ElevationPassesRepeated() { return g_elevationPassesRepeated; }

void DrawElevationLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const int c = CellSizeNow();
    if (c < 20) return;
    // DrawElevationValue for each location, with the font and the cell found once.
    const TFont f = ElevationFont();
    const ElevationValues& values = std::as_const(MapLayers[std::size_t(slot)]).HexElevations;
    const int n = int(values.size());
    QString scratch;
    // The buffer's rows and the colour found once for the values written pixel by pixel.
    uchar* bits = nullptr;
    int W = 0, H = 0;
    qsizetype bpl = 0;
    const bool rows = draw_raster::TargetRows(pass.target, bits, W, H, bpl);
    const TRect out = draw_raster::WritableRect(pass.target);
    const QRgb colour = TColorToQRgb(f.Color) | 0xFF000000u;
    // The values of known stamps wholly inside what may be written go from their row bits in
    // lists, written in order before any other value is (a stamp found or made meanwhile may
    // move those listed).
    constexpr std::size_t kListed = 64;
    draw_raster::RowBitsWrite listed[kListed];
    std::size_t count = 0;
    const bool lists = rows && draw_raster::FillRowBitsList(bits, bpl, listed, 0);
    // A whole pass: the same as the layer's last one when nothing it depended on has changed;
    // else its writes are listed, to be kept when every value went from its row bits.
    const bool whole = lists && draw_raster::KeepsAll();
    const std::uint64_t revision = values.Revision();
    KeptElevations& kept = g_keptElevations;
    if (whole && kept.slot == slot && kept.revision == revision && kept.epoch == g_stampEpoch && kept.cell == c &&
        kept.bpl == bpl && kept.out == out && kept.locations.Same(hexes)) {
        draw_raster::FillRowBitsList(bits, bpl, kept.writes.data(), kept.writes.size());
        for (const KeptElevations::Cut& k : kept.cut) {
            if (k.small) WriteSmallStamp(bits, out, bpl, k.x, k.y, *k.stamp, colour);
            else WriteStamp(bits, out, bpl, k.x, k.y, *k.stamp, colour);
        }
        ++g_elevationPassesRepeated;
        return;
    }
    static std::vector<draw_raster::RowBitsWrite> made;
    static std::vector<KeptElevations::Cut> madeCut;
    made.clear();
    madeCut.clear();
    bool keepable = whole;
    auto flush = [&] {
        if (count == 0) return;
        draw_raster::FillRowBitsList(bits, bpl, listed, count);
        if (keepable) made.insert(made.end(), listed, listed + count);
        count = 0;
    };
    // The values, places and known stamps read through pointers found once (and again after a
    // stamp is made).
    const std::int32_t* const valueOf = values.data();
    const int *const viewX = HexViewX.data(), *const viewY = HexViewY.data();
    const KnownElevation* table = g_elevationStamps.empty() ? nullptr : g_elevationStamps.data();
    std::uint64_t epoch = g_stampEpoch;
    const std::uint64_t startEpoch = epoch;
    const int half = c / 2;
    for (const int h : hexes) {
        if (h >= n) continue;
        const int v = valueOf[h];
        const KnownElevation* known = nullptr;
        if (table && v >= kLowestKnownValue && v < kPastKnownValues) {
            const KnownElevation& k = table[v - kLowestKnownValue];
            if (k.stamp && k.epoch == epoch) known = &k;
        }
        if (known && known->rowBits && lists) {
            // The usual case: a known stamp, its ink wholly inside what may be written.
            const int x = viewX[h] + half + known->inkX, y = viewY[h] + half + known->inkY;
            if (x >= out.Left && y >= out.Top && x + known->inkW <= out.Right && y + known->inkH <= out.Bottom) {
                listed[count++] = {known->rowBits, x, y, std::int16_t(known->inkH), std::int16_t(known->words), colour};
                if (count == kListed) flush();
                continue;
            }
        }
        const TextStamp* st = known ? known->stamp : nullptr;
        const QString* text = nullptr;
        if (!st) {
            flush();
            keepable = false;
            text = &NumberText(v, scratch);
            st = &ElevationStampOf(v, *text, f);
            table = g_elevationStamps.empty() ? nullptr : g_elevationStamps.data();
            epoch = g_stampEpoch;
        }
        const int x = viewX[h] + half - st->w / 2, y = viewY[h] + half - st->h / 2;
        if (lists && !st->rowBits.empty() && WritesPixels(*st) && x + st->left >= out.Left && y + st->top >= out.Top &&
            x + st->right <= out.Right && y + st->bottom <= out.Bottom) {
            listed[count++] = {st->rowBits.data(), x + st->left, y + st->top, std::int16_t(st->bottom - st->top),
                               std::int16_t(st->rowWords), colour};
            if (count == kListed) flush();
            continue;
        }
        flush();
        if (rows && WriteSmallStamp(bits, out, bpl, x, y, *st, colour)) {
            if (keepable) madeCut.push_back({st, x, y, true});
            continue;
        }
        // Written from its stamp cut to what may be written (as StampTextWith writes it), or
        // else through the canvas: the pass is then not kept.
        if (keepable && rows && !st->direct && f.Orientation == 0) madeCut.push_back({st, x, y, false});
        else keepable = false;
        if (!text) text = &NumberText(v, scratch);
        StampTextWith(pass.target, x, y, *text, f, st);
        epoch = g_stampEpoch;
    }
    flush();
    if (!keepable || g_stampEpoch != startEpoch) return;
    // Kept while it takes no more than a byte per pixel of the view.
    const std::int64_t bytes = std::int64_t(made.size() * sizeof(draw_raster::RowBitsWrite) +
                                            madeCut.size() * sizeof(KeptElevations::Cut) +
                                            3 * hexes.size() * sizeof(std::int32_t));
    if (bytes > ViewPixels()) return;
    kept.slot = slot;
    kept.revision = revision;
    kept.epoch = g_stampEpoch;
    kept.cell = c;
    kept.bpl = bpl;
    kept.out = out;
    kept.locations.Take(hexes);
    kept.writes.assign(made.begin(), made.end());
    kept.cut.assign(madeCut.begin(), madeCut.end());
}

// ---- the glyph atlas ---------------------------------------------------------------------------

namespace {

// A map text is written from the pictures of its glyphs, each made once per font (name, size
// and style) as the canvas writes the character alone, placed where the shaper places them: a
// glyph's advance before the next character is learnt once per pair (kerning included), from
// the shaper laying out all the pairs of one character with a block of others at once. What a
// text needs that is not made yet is made for all of it together: its glyphs' pixels with one
// painter, the blocks of its pairs in one line for the shaper. A text
// whose characters are not all the atlas's (outside Latin, marks, controls, characters the
// font lacks), or with a pair the shaper writes as one glyph (a ligature), or in a font the
// atlas does not take (underlined or struck out, larger than kAtlasMaxPixels), is written by the
// shaper as before.
constexpr int kAtlasChars = 0x250;   // Basic Latin to Latin Extended-B
constexpr int kAtlasMaxPixels = 64;
constexpr int kPairBlock = 4;
constexpr std::int32_t kJoined = std::numeric_limits<std::int32_t>::min();

struct GlyphPic {
    bool made = false, usable = false;
    bool pictured = false;     // its pixels made (only a usable glyph's are)
    quint32 index = 0;        // in the font
    std::int32_t advance = 0;  // alone, in 1/64 pixel
    int left = 0, top = 0, right = 0, bottom = 0;   // the ink's bounds from the text's top-left; none: left == right
    std::vector<TextSpan> spans;
    // Per row from `top`, bit i set where it writes pixel left + i; empty when wider than 64.
    std::vector<std::uint64_t> rows;
};
struct PairRow {
    std::bitset<(kAtlasChars + kPairBlock - 1) / kPairBlock> probed;   // bit k: the block k of second characters is known
    std::int32_t advance[kAtlasChars] = {};   // before the second character, 1/64 pixel; kJoined: not the atlas's
};
struct GlyphAtlas {
    TFont font;
    bool usable = false;
    QFont qfont;
    QRawFont raw;
    int height = 0;
    quint32 space = 0;   // the space's glyph
    std::vector<GlyphPic> glyphs;
    std::vector<std::unique_ptr<PairRow>> pairs;
};
std::vector<std::unique_ptr<GlyphAtlas>> g_atlases;
std::size_t g_lastAtlas = 0;
constexpr std::size_t kMaxAtlases = 32;

// The atlas of the font; null when its texts go to the shaper.
GlyphAtlas* AtlasOf(const TFont& f)
{
    if (f.Orientation != 0 || (f.Style & (fsUnderline | fsStrikeOut))) return nullptr;
    auto same = [&](const GlyphAtlas& a) {
        return a.font.Size == f.Size && a.font.Style == f.Style &&
               (a.font.Name.constData() == f.Name.constData() || a.font.Name == f.Name);
    };
    GlyphAtlas* a = nullptr;
    if (g_lastAtlas < g_atlases.size() && same(*g_atlases[g_lastAtlas])) {
        a = g_atlases[g_lastAtlas].get();
    } else {
        for (std::size_t i = 0; i < g_atlases.size() && !a; ++i)
            if (same(*g_atlases[i])) {
                g_lastAtlas = i;
                a = g_atlases[i].get();
            }
    }
    if (!a) {
        // A bound on their memory (each holds a font's glyphs and pairs): beyond it they are
        // made again when next needed.
        if (g_atlases.size() >= kMaxAtlases) g_atlases.clear();
        auto made = std::make_unique<GlyphAtlas>();
        made->font = f;
        made->font.Color = clWhite;
        made->qfont = f.ToQFont();
        made->raw = QRawFont::fromFont(made->qfont);
        made->height = QFontMetrics(made->qfont).height();
        if (made->raw.isValid() && made->qfont.pixelSize() <= kAtlasMaxPixels) {
            const QList<quint32> sp = made->raw.glyphIndexesForString(QStringLiteral(" "));
            made->space = sp.size() == 1 ? sp[0] : 0;
            made->usable = made->space != 0;
        }
        made->glyphs.resize(kAtlasChars);
        made->pairs.resize(kAtlasChars);
        g_atlases.push_back(std::move(made));
        g_lastAtlas = g_atlases.size() - 1;
        a = g_atlases.back().get();
    }
    return a->usable ? a : nullptr;
}

// The margin round a glyph's cell in the bitmap its pixels are found in (as ShapeStamp's scratch:
// overhangs stay inside it).
int GlyphMargin(const GlyphAtlas& a) { return a.height + 4; }

// Learns, for each character of chars[0 .. n) not known yet, whether the atlas writes it, its
// glyph and its advance (not its pixels: GlyphPictures).
void KnowGlyphs(GlyphAtlas& a, const char16_t* chars, std::size_t n)
{
    std::optional<QFontMetricsF> fm;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t ch = chars[i];
        if (ch >= kAtlasChars) continue;
        GlyphPic& g = a.glyphs[ch];
        if (g.made) continue;
        g.made = true;
        const QChar q(ch);
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || q.isMark() || q.category() == QChar::Other_Format ||
            !a.raw.supportsCharacter(q))
            continue;
        const QList<quint32> index = a.raw.glyphIndexesForString(QString(q));
        if (index.size() != 1 || index[0] == 0) continue;
        if (!fm) fm.emplace(a.qfont);
        const qreal advance = fm->horizontalAdvance(q);
        // As ShapeStamp decides it: a character whose scratch would be too large is not the atlas's.
        const std::int64_t w = std::int64_t(std::ceil(advance)) + 1, m = GlyphMargin(a);
        if (w < 0 || (w + 2 * m) * (std::int64_t(a.height) + 2 * m) > kMaxStampPixels) continue;
        g.index = index[0];
        g.advance = std::int32_t(std::lround(advance * 64));
        g.usable = true;
    }
}

// The pixels of the usable glyphs of chars[0 .. n) not made yet, each as the canvas writes the
// character alone (in a bitmap of the font's measures), all found with one painter.
void GlyphPictures(GlyphAtlas& a, const char16_t* chars, std::size_t n)
{
    KnowGlyphs(a, chars, n);
    std::vector<TextAlone> alone;
    std::vector<char16_t> listed;
    const int m = GlyphMargin(a);
    const QFontMetricsF fm(a.qfont);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t ch = chars[i];
        if (ch >= kAtlasChars || !a.glyphs[ch].usable || a.glyphs[ch].pictured) continue;
        if (std::find(listed.begin(), listed.end(), ch) != listed.end()) continue;
        const int w = int(std::ceil(fm.horizontalAdvance(QChar(ch)))) + 1;
        alone.push_back(TextAlone{QString(QChar(ch)), m, m, w + 2 * m, a.height + 2 * m});
        listed.push_back(ch);
    }
    if (listed.empty()) return;
    std::vector<std::vector<TextRun>> runs;
    TextOutRuns(a.font, alone, runs);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        GlyphPic& g = a.glyphs[listed[i]];
        g.pictured = true;
        g.spans.clear();
        for (const TextRun& r : runs[i])
            g.spans.push_back({std::int16_t(r.y - m), std::int16_t(r.x0 - m), std::int16_t(r.x1 - m)});
        if (g.spans.empty()) continue;
        BoundsOfSpans(g.spans, g.left, g.top, g.right, g.bottom);
        if (g.right - g.left <= 64) {
            g.rows.assign(std::size_t(g.bottom - g.top), 0u);
            for (const TextSpan& sp : g.spans) {
                const int x = sp.x0 - g.left, w = sp.x1 - sp.x0;
                g.rows[std::size_t(sp.y - g.top)] |= (w == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << w) - 1u)) << x;
            }
        }
    }
}

// The block of second characters `block` of the first character `a`.
struct PairBlock {
    char16_t a;
    int block;
};

// The advances of each pair's first character before every character of its block, as the
// shaper lays out "ab " for every b of the blocks in one line (the spaces keep the pairs apart).
// When the line does not come out as one run of the font's glyphs (a fallback font, a break),
// each block is laid out alone; a block that still does not leaves its pairs to the shaper.
void ProbePairs(GlyphAtlas& at, const std::vector<PairBlock>& blocks)
{
    struct Listed {
        char16_t a, b;
    };
    std::vector<Listed> listed;
    QString line;
    for (const PairBlock& pb : blocks) {
        PairRow& row = *at.pairs[pb.a];
        row.probed.set(std::size_t(pb.block));
        const int first = pb.block * kPairBlock, past = std::min((pb.block + 1) * kPairBlock, kAtlasChars);
        std::vector<char16_t> seconds;
        for (int b = first; b < past; ++b) seconds.push_back(char16_t(b));
        KnowGlyphs(at, &pb.a, 1);
        KnowGlyphs(at, seconds.data(), seconds.size());
        const GlyphPic& ga = at.glyphs[pb.a];
        for (const char16_t b : seconds) {
            row.advance[b] = kJoined;
            if (!ga.usable || !at.glyphs[b].usable) continue;
            if (pb.a == u' ' || b == u' ') {   // a space is no kerning pair
                row.advance[b] = ga.advance;
                continue;
            }
            listed.push_back({pb.a, b});
            line += QChar(pb.a);
            line += QChar(b);
            line += QLatin1Char(' ');
        }
    }
    if (listed.empty()) return;
    QTextLayout layout(line, at.qfont);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = l.isValid() ? layout.glyphRuns() : QList<QGlyphRun>();
    if (runs.size() != 1) {
        if (blocks.size() > 1)
            for (const PairBlock& pb : blocks) ProbePairs(at, {pb});
        return;
    }
    const QList<quint32> idx = runs[0].glyphIndexes();
    const QList<QPointF> pos = runs[0].positions();
    const qsizetype n = std::min(idx.size(), pos.size());
    qsizetype j = 0;
    for (const Listed& p : listed) {
        if (j + 2 < n && idx[j] == at.glyphs[p.a].index && idx[j + 1] == at.glyphs[p.b].index && idx[j + 2] == at.space &&
            pos[j].y() == pos[j + 1].y()) {
            at.pairs[p.a]->advance[p.b] = std::int32_t(std::lround((pos[j + 1].x() - pos[j].x()) * 64));
            j += 3;
            continue;
        }
        while (j < n && idx[j] != at.space) ++j;   // shaped otherwise: skip to the pair's space
        ++j;
    }
}

int StyleOf(const text_struct& e);

// The text layer pass being drawn: when a text needs glyphs or pairs not made yet, those of the
// texts of the next kReadyAhead locations in the same font are made with them (a first pass over
// a view then paints and shapes a few times, not once per text that brings a new character).
struct PassAhead {
    int slot = -1;
    const std::vector<std::int32_t>* hexes = nullptr;
    std::size_t next = 0;      // the location being drawn
    std::size_t readyTo = 0;   // the locations before it are made ready
    int largest = 0;           // the size its texts are drawn at, at most (LargestDrawnSize)
};
PassAhead g_ahead;
constexpr std::size_t kReadyAhead = 512, kBlocksAhead = 256;

// Whether the character's glyph and pixels are not known yet.
bool GlyphMissing(const GlyphAtlas& at, char16_t ch)
{
    const GlyphPic& g = at.glyphs[ch];
    return !g.made || (g.usable && !g.pictured);
}

// Adds what the text needs and the atlas has not made yet: its characters' glyphs (each once,
// `seen`) and the blocks of its pairs. False when the atlas cannot write it at all.
bool AddMissing(GlyphAtlas& at, const QChar* c, qsizetype n, std::vector<char16_t>& chars,
                std::vector<std::uint8_t>& seen, std::vector<PairBlock>& blocks)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = c[i].unicode();
        if (ch >= kAtlasChars) return false;
        if (!seen[ch] && GlyphMissing(at, ch)) {
            seen[ch] = 1;
            chars.push_back(ch);
        }
        if (i + 1 == n) break;
        const char16_t next = c[i + 1].unicode();
        if (next >= kAtlasChars) return false;
        std::unique_ptr<PairRow>& row = at.pairs[ch];
        if (!row) row = std::make_unique<PairRow>();
        const int block = next / kPairBlock;
        if (!row->probed.test(std::size_t(block))) {
            const bool listed = std::any_of(blocks.begin(), blocks.end(),
                                            [&](const PairBlock& b) { return b.a == ch && b.block == block; });
            if (!listed) blocks.push_back({ch, block});
        }
    }
    return true;
}

// What the texts of the pass's next locations in the atlas's font need, made (once per stretch
// of locations).
void ReadyAhead(GlyphAtlas& at, std::vector<char16_t>& chars, std::vector<std::uint8_t>& seen,
                std::vector<PairBlock>& blocks)
{
    if (!g_ahead.hexes || g_ahead.next < g_ahead.readyTo) return;
    const std::vector<std::int32_t>& hexes = *g_ahead.hexes;
    const std::size_t end = std::min(hexes.size(), g_ahead.next + kReadyAhead);
    g_ahead.readyTo = end;
    const TextLists& lists = std::as_const(MapLayers[std::size_t(g_ahead.slot)]).HexTextLists;
    const int z = ZoomLevel, largest = g_ahead.largest;
    for (std::size_t k = g_ahead.next; k < end; ++k) {
        // A bound on one line for the shaper: the rest is made when a text there needs it.
        if (blocks.size() >= kBlocksAhead) {
            g_ahead.readyTo = k;
            return;
        }
        const std::size_t h = std::size_t(hexes[k]);
        if (h >= lists.size()) continue;
        for (const text_struct& e : lists[h]) {
            if (e.Text.isEmpty() || z < 0 || z >= int(e.FontSizes.size())) continue;
            const int size = std::min(e.FontSizes[std::size_t(z)], largest);
            if (size < 6 || size != at.font.Size || StyleOf(e) != at.font.Style) continue;
            if (e.FontName.constData() != at.font.Name.constData() && e.FontName != at.font.Name) continue;
            AddMissing(at, e.Text.constData(), e.Text.size(), chars, seen, blocks);
        }
    }
}

// Makes ready what placing the text's glyphs needs: the pixels of its characters and the blocks
// of its pairs, each missing part for all of the text at once (one painter, one line to shape),
// with those of the texts ahead in the pass.
void PrepareGlyphs(GlyphAtlas& at, const QChar* c, qsizetype n)
{
    bool missing = false;
    for (qsizetype i = 0; i < n && !missing; ++i) {
        const char16_t ch = c[i].unicode();
        if (ch >= kAtlasChars) return;   // the shaper writes the text
        missing = GlyphMissing(at, ch);
        if (i + 1 < n) {
            const char16_t next = c[i + 1].unicode();
            if (next >= kAtlasChars) return;
            const std::unique_ptr<PairRow>& row = at.pairs[ch];
            missing = missing || !row || !row->probed.test(std::size_t(next / kPairBlock));
        }
    }
    if (!missing) return;
    std::vector<char16_t> chars;
    std::vector<std::uint8_t> seen(kAtlasChars, 0);
    std::vector<PairBlock> blocks;
    if (!AddMissing(at, c, n, chars, seen, blocks)) return;
    ReadyAhead(at, chars, seen, blocks);
    if (!chars.empty()) GlyphPictures(at, chars.data(), chars.size());
    if (!blocks.empty()) ProbePairs(at, blocks);
}

// A glyph of a text and where its picture goes (from the text's top-left).
struct PlacedGlyph {
    const GlyphPic* glyph;
    int x;
};

// The text's glyphs with their places and its width (as TextWidth); false when the atlas
// cannot write it (the shaper does).
bool PlaceGlyphs(GlyphAtlas& at, const QString& text, std::vector<PlacedGlyph>& out, int& w)
{
    out.clear();
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    PrepareGlyphs(at, c, n);
    std::int64_t pen = 0;   // 1/64 pixel
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = c[i].unicode();
        if (ch >= kAtlasChars) return false;
        const GlyphPic& g = at.glyphs[ch];
        if (!g.usable || !g.pictured) return false;
        std::int32_t adv = g.advance;
        if (i + 1 < n) {
            const char16_t next = c[i + 1].unicode();
            if (next >= kAtlasChars) return false;
            adv = at.pairs[ch]->advance[next];
            if (adv == kJoined) return false;
        }
        // The painter writes a glyph at the whole pixel at or left of its place.
        out.push_back({&g, int(pen >= 0 ? pen / 64 : -((-pen + 63) / 64))});
        pen += adv;
    }
    w = int((pen + 32) >= 0 ? (pen + 32) / 64 : -((-(pen + 32) + 63) / 64));
    return true;
}

// What a text writes: its size as TextWidth and TextHeight give it, whether it is written with
// the canvas (direct) and, else, the bounds of its pixels (none: left == right).
struct TextMeasure {
    int w = 0, h = 0;
    bool direct = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<PlacedGlyph> g_placed;

// The text's measure from its glyphs, without making its stamp; false when the atlas cannot
// write it.
bool AtlasMeasure(GlyphAtlas& at, const QString& text, TextMeasure& m)
{
    if (!PlaceGlyphs(at, text, g_placed, m.w)) return false;
    m.h = at.height;
    // As ShapeStamp decides it: a text whose scratch would be too large is written directly.
    const std::int64_t margin = std::int64_t(m.h) + 4;
    m.direct = m.w < 0 || (std::int64_t(m.w) + 2 * margin) * (std::int64_t(m.h) + 2 * margin) > kMaxStampPixels;
    m.left = m.right = m.top = m.bottom = 0;
    bool any = false;
    for (const PlacedGlyph& p : g_placed) {
        const GlyphPic& g = *p.glyph;
        if (g.left == g.right) continue;
        m.left = any ? std::min(m.left, p.x + g.left) : p.x + g.left;
        m.right = any ? std::max(m.right, p.x + g.right) : p.x + g.right;
        m.top = any ? std::min(m.top, g.top) : g.top;
        m.bottom = any ? std::max(m.bottom, g.bottom) : g.bottom;
        any = true;
    }
    return true;
}

// The text's stamp from its glyphs (the glyphs placed by the AtlasMeasure just before).
void AtlasStamp(const TextMeasure& m, TextStamp& st)
{
    st.w = m.w;
    st.h = m.h;
    st.direct = m.direct;
    if (st.direct) return;
    if (m.left == m.right) return;   // writes no pixel
    // The runs' bounds are the placed glyphs' bounds, measured already.
    st.left = m.left;
    st.top = m.top;
    st.right = m.right;
    st.bottom = m.bottom;
    const int iw = st.right - st.left, ih = st.bottom - st.top;
    bool glyphRows = iw <= kMaxRowWords * 32;
    for (const PlacedGlyph& p : g_placed)
        glyphRows = glyphRows && (p.glyph->spans.empty() || !p.glyph->rows.empty());
    if (glyphRows) {
        // The row bits from the glyphs' rows; no runs kept.
        st.small = iw * ih <= kMaxInkPixels;
        st.rowWords = (iw + 31) / 32;
        st.rowBits.assign(std::size_t(st.rowWords) * std::size_t(ih), 0u);
        std::uint32_t* bits = &st.rowBits[0];
        for (const PlacedGlyph& p : g_placed) {
            const GlyphPic& g = *p.glyph;
            if (g.rows.empty()) continue;
            const int off = p.x + g.left - st.left, word = off / 32, shift = off % 32;
            const std::size_t r0 = std::size_t(g.top - st.top);
            const std::size_t rows = g.rows.size();
            // A glyph's rows hold no bit past its ink's width: most lie within one or two words
            // of the stamp's rows (the ink lies inside the stamp's bounds).
            const int reach = shift + (g.right - g.left);
            std::uint32_t* const col = bits + std::size_t(word) * std::size_t(ih) + r0;
            if (reach <= 32) {
                for (std::size_t r = 0; r < rows; ++r) col[r] |= std::uint32_t(g.rows[r] << shift);
                continue;
            }
            if (reach <= 64) {
                for (std::size_t r = 0; r < rows; ++r) {
                    const std::uint64_t v = g.rows[r] << shift;
                    col[r] |= std::uint32_t(v);
                    col[std::size_t(ih) + r] |= std::uint32_t(v >> 32);
                }
                continue;
            }
            for (std::size_t r = 0; r < rows; ++r) {
                const unsigned __int128 v = static_cast<unsigned __int128>(g.rows[r]) << shift;
                for (int k = 0; k < 3 && word + k < st.rowWords; ++k)
                    if (const auto part = std::uint32_t(v >> (32 * k)))
                        bits[std::size_t(word + k) * std::size_t(ih) + r0 + r] |= part;
            }
        }
        return;
    }
    std::size_t n = 0;
    for (const PlacedGlyph& p : g_placed) n += p.glyph->spans.size();
    st.spans.resize(n);
    TextSpan* to = st.spans.data();
    for (const PlacedGlyph& p : g_placed) {
        const auto dx = std::int16_t(p.x);
        for (const TextSpan& sp : p.glyph->spans) *to++ = {sp.y, std::int16_t(sp.x0 + dx), std::int16_t(sp.x1 + dx)};
    }
    FinishStamp(st, true);
}

// The text's stamp from the atlas's glyphs; `made` false (nothing made) when they cannot write it.
void AtlasStampOf(GlyphAtlas& at, const QString& text, TextStamp& st, bool& made)
{
    TextMeasure m;
    made = AtlasMeasure(at, text, m);
    if (made) AtlasStamp(m, st);
}

TextMeasure MeasureOfStamp(const TextStamp& st)
{
    TextMeasure m;
    m.w = st.w;
    m.h = st.h;
    m.direct = st.direct;
    if (!st.direct && WritesPixels(st)) {
        m.left = st.left;
        m.top = st.top;
        m.right = st.right;
        m.bottom = st.bottom;
    }
    return m;
}

// ---- the stamps of text entries ------------------------------------------------------------------

// The stamps of the map's text entries, found by their entry (layer slot, location, index) and
// checked against the entry's text by where its characters lie: the stamp keeps a share of
// them, so while the entry's text has its characters at that place it is the same text. The
// stamps stay while they are in view; beyond kEntryBytesPerViewPixel bytes per pixel of the view
// buffer, those that left the view longest ago are dropped (a stamp's age: the last pass that
// drew or measured it, or that found it in view when stamps were dropped).
constexpr std::int64_t kEntryBytesPerViewPixel = 4;
constexpr std::int64_t kLeastEntryBytes = std::int64_t(4) << 20;

struct EntryStamp {
    std::uint64_t key = 0;
    std::uint64_t used = 0;
    int size = 0, style = 0;
    QString text, fontName;
    TextStamp stamp;
    std::int64_t bytes = 0;
};
std::vector<EntryStamp> g_entries;
// Open addressing by key, a power of two long: a slot holds the key with its entry + 1 (0: free),
// so that a probe reads no entry but the one found.
struct EntrySlot {
    std::uint64_t key = 0;
    std::uint32_t entry = 0;
};
std::vector<EntrySlot> g_entryIndex;
std::int64_t g_entryBytes = 0, g_nextSweep = 0;
std::uint64_t g_useTick = 1;
// Counts the changes that may move, free or remake an entry's stamp (one stored, the stamps
// swept or emptied): a stamp found under the same count is still where it was found.
std::uint64_t g_entryEpoch = 1;
std::int64_t g_madeFromGlyphs = 0, g_madeByShaper = 0;

std::uint64_t EntryKey(int slot, int h, int i)
{
    return (std::uint64_t(std::uint16_t(slot)) << 48) ^ (std::uint64_t(std::uint32_t(i)) << 32) ^ std::uint32_t(h);
}

std::size_t KeyHash(std::uint64_t k)
{
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    return std::size_t(k);
}

EntryStamp* FindEntry(std::uint64_t key)
{
    if (g_entryIndex.empty()) return nullptr;
    const std::size_t mask = g_entryIndex.size() - 1;
    for (std::size_t p = KeyHash(key) & mask;; p = (p + 1) & mask) {
        const EntrySlot& v = g_entryIndex[p];
        if (v.entry == 0) return nullptr;
        if (v.key == key) return &g_entries[v.entry - 1];
    }
}

void RebuildEntryIndex()
{
    std::size_t size = 1024;
    while (size < g_entries.size() * 2 + 2) size *= 2;
    g_entryIndex.assign(size, EntrySlot{});
    const std::size_t mask = size - 1;
    for (std::size_t e = 0; e < g_entries.size(); ++e) {
        std::size_t p = KeyHash(g_entries[e].key) & mask;
        while (g_entryIndex[p].entry != 0) p = (p + 1) & mask;
        g_entryIndex[p] = EntrySlot{g_entries[e].key, std::uint32_t(e + 1)};
    }
}

std::int64_t BytesOf(const EntryStamp& e)
{
    return std::int64_t(sizeof(EntryStamp)) + 2 * std::int64_t(sizeof(EntrySlot)) +
           std::int64_t(e.stamp.spans.capacity() * sizeof(TextSpan)) +
           std::int64_t(e.stamp.rowBits.capacity() * sizeof(std::uint32_t)) + 2 * e.text.size();
}

std::int64_t g_budgetForTests = 0;

std::int64_t EntryBudget()
{
    if (g_budgetForTests > 0) return g_budgetForTests;
    return std::max(kLeastEntryBytes, kEntryBytesPerViewPixel * ViewPixels());
}

// Drops the stamps that left the view longest ago until they take three quarters of the budget;
// those of locations in the view of the pass from `origin` (with a margin of two rows and
// columns) stay whatever they take.
void SweepEntries(int origin)
{
    const std::int64_t budget = EntryBudget();
    const int cols = MapData.MapCols;
    const ViewGeometry g = CurrentViewGeometry();
    if (cols > 0 && g.ok && g.sX > 0 && g.sY > 0 && origin >= 0) {
        const int r0 = origin / cols - 2, c0 = origin % cols - 2;
        const int r1 = r0 + ViewHeightPx / g.sY + 5, c1 = c0 + ViewWidthPx / g.sX + 5;
        for (EntryStamp& e : g_entries) {
            const int h = int(std::uint32_t(e.key));
            const int r = h / cols, c = h % cols;
            if (r >= r0 && r < r1 && c >= c0 && c < c1) e.used = g_useTick;
        }
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> old;
    for (std::size_t e = 0; e < g_entries.size(); ++e)
        if (g_entries[e].used < g_useTick) old.emplace_back(g_entries[e].used, std::uint32_t(e));
    std::sort(old.begin(), old.end());
    std::vector<bool> drop(g_entries.size(), false);
    for (const auto& [used, e] : old) {
        if (g_entryBytes <= budget * 3 / 4) break;
        drop[e] = true;
        g_entryBytes -= g_entries[e].bytes;
        g_inkBytes -= g_entries[e].stamp.inkBytes;
    }
    std::size_t kept = 0;
    for (std::size_t e = 0; e < g_entries.size(); ++e)
        if (!drop[e]) {
            if (kept != e) g_entries[kept] = std::move(g_entries[e]);
            ++kept;
        }
    g_entries.resize(kept);
    ++g_entryEpoch;
    RebuildEntryIndex();
    g_nextSweep = std::max(budget, g_entryBytes + budget / 4);
}

bool SameEntryText(const EntryStamp& e, const QString& text, const QString& fontName, int size, int style)
{
    return e.text.constData() == text.constData() && e.text.size() == text.size() && e.size == size &&
           e.style == style && (e.fontName.constData() == fontName.constData() || e.fontName == fontName);
}

// The entry's kept stamp for the text in the font (null: none kept).
const TextStamp* KeptEntryStamp(std::uint64_t key, const QString& text, const QString& fontName, int size, int style)
{
    EntryStamp* e = FindEntry(key);
    if (!e || !SameEntryText(*e, text, fontName, size, style)) return nullptr;
    e->used = g_useTick;
    return &e->stamp;
}

// The entry's stamp made and kept (the glyphs of `atlas` placed by AtlasMeasure for it with
// `m`, else made by the shaper), for a pass from `origin`.
const TextStamp& StoreEntryStamp(int origin, std::uint64_t key, const QString& text, const TFont& f,
                                 const TextMeasure* m)
{
    ++g_entryEpoch;
    EntryStamp* e = FindEntry(key);
    if (e) {
        g_entryBytes -= e->bytes;
        g_inkBytes -= e->stamp.inkBytes;
        e->stamp = TextStamp{};
    } else {
        if (g_entryBytes > std::max(g_nextSweep, EntryBudget())) SweepEntries(origin);
        // Room for the stamps the budget holds, taken once: growing by steps would move every
        // record each time.
        if (g_entries.capacity() == 0)
            g_entries.reserve(std::size_t(EntryBudget() / std::int64_t(sizeof(EntryStamp) + 64)));
        g_entries.emplace_back();
        e = &g_entries.back();
        e->key = key;
        if (g_entries.size() * 2 + 2 > g_entryIndex.size()) {
            RebuildEntryIndex();
        } else {
            const std::size_t mask = g_entryIndex.size() - 1;
            std::size_t p = KeyHash(key) & mask;
            while (g_entryIndex[p].entry != 0) p = (p + 1) & mask;
            g_entryIndex[p] = EntrySlot{key, std::uint32_t(g_entries.size())};
        }
    }
    e->text = text;
    e->fontName = f.Name;
    e->size = f.Size;
    e->style = f.Style;
    e->used = g_useTick;
    if (m) {
        AtlasStamp(*m, e->stamp);
        ++g_madeFromGlyphs;
    } else {
        ShapeStamp(text, f, e->stamp);
        ++g_madeByShaper;
    }
    e->bytes = BytesOf(*e);
    g_entryBytes += e->bytes;
    return e->stamp;
}

// The measure of an entry that has no kept stamp: from its glyphs (its stamp made and kept from
// them with `keep`, else none made), else from the stamp the shaper makes for it (kept).
// `stamp`: the kept stamp, null when none was made.
TextMeasure EntryMeasure(int origin, std::uint64_t key, const QString& text, const TFont& f, const TextStamp*& stamp, bool& fromAtlas,
                         bool keep)
{
    fromAtlas = false;
    TextMeasure m;
    if (GlyphAtlas* at = AtlasOf(f); at && AtlasMeasure(*at, text, m)) {
        if (keep) {
            stamp = &StoreEntryStamp(origin, key, text, f, &m);
            return MeasureOfStamp(*stamp);
        }
        stamp = nullptr;
        fromAtlas = true;
        return m;
    }
    stamp = &StoreEntryStamp(origin, key, text, f, nullptr);
    return MeasureOfStamp(*stamp);
}

void ForgetPlacements();

void ClearEntryStamps()
{
    ForgetPlacements();
    for (const EntryStamp& e : g_entries) g_inkBytes -= e.stamp.inkBytes;
    g_entries.clear();
    ++g_entryEpoch;
    g_entryIndex.clear();
    g_entryBytes = 0;
    g_nextSweep = 0;
}

}  // namespace

std::int64_t TextEntryStampBytes() { return g_entryBytes; }
std::size_t TextEntryStampCount() { return g_entries.size(); }
std::int64_t TextEntryStampBudget() { return EntryBudget(); }
void SetTextEntryBudgetForTests(std::int64_t bytes) { g_budgetForTests = bytes; }
std::int64_t TextEntryStampsMade(bool fromGlyphs) { return fromGlyphs ? g_madeFromGlyphs : g_madeByShaper; }

void ClearTextEntryStamps() { ClearEntryStamps(); }

void ClearTextStampCache()
{
    g_lastStamp = LastStamp{};
    g_fonts.clear();
    ++g_stampEpoch;
    g_keptElevations = KeptElevations{};
    g_lastFont = 0;
    g_stampCount = 0;
    g_spanCount = 0;
    ClearEntryStamps();
    g_inkBytes = 0;
    g_atlases.clear();
    g_lastAtlas = 0;
    g_scratch.reset();
}

namespace {
// The rows of the target a text layer writes into, found once for the layer.
struct TextTarget {
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    TRect out;
    bool rows = false;
};

TextTarget TargetOf(TBitmap* dst)
{
    TextTarget t;
    int W = 0, H = 0;
    t.rows = draw_raster::TargetRows(dst, t.bits, W, H, t.bpl);
    t.out = draw_raster::WritableRect(dst);
    return t;
}

bool DrawEntry(const RenderPass& pass, int slot, int h, int i, int x, int y, TextReach* reach, const TextTarget& target);
}

namespace {
// The largest text size of a layer's entries at each zoom slot, learnt by reading all its
// entries once and kept while its text lists keep their revision (they take a new one whenever
// they may change): a layer none of whose texts reaches size 6 at a zoom writes nothing there,
// and is passed without reading an entry.
struct LayerSizes {
    bool known = false;
    const TextLists* lists = nullptr;
    std::uint64_t revision = 0;
    std::vector<std::int32_t> largest;   // per zoom slot
};
std::vector<LayerSizes> g_layerSizes;

const LayerSizes& SizesOf(int slot)
{
    if (g_layerSizes.size() < MapLayers.size()) g_layerSizes.resize(MapLayers.size());
    LayerSizes& k = g_layerSizes[std::size_t(slot)];
    const TextLists& lists = std::as_const(MapLayers[std::size_t(slot)]).HexTextLists;
    if (k.known && k.lists == &lists && k.revision == lists.Revision()) return k;
    k.known = true;
    k.lists = &lists;
    k.revision = lists.Revision();
    k.largest.clear();
    for (const map_text_type_struct& list : lists)
        for (const text_struct& e : list) {
            if (e.Text.isEmpty()) continue;
            if (k.largest.size() < e.FontSizes.size()) k.largest.resize(e.FontSizes.size(), 0);
            for (std::size_t z = 0; z < e.FontSizes.size(); ++z) k.largest[z] = std::max(k.largest[z], e.FontSizes[z]);
        }
    return k;
}
}  // namespace

bool TextLayerDrawsAtZoom(int slot)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return false;
    const LayerSizes& k = SizesOf(slot);
    return ZoomLevel >= 0 && ZoomLevel < int(k.largest.size()) && k.largest[std::size_t(ZoomLevel)] >= 6;
}

namespace {

// The top-left pixel of a text of w x ht pixels at the anchor, for the location at (x, y) with
// cells of c pixels; false for an anchor that writes nothing.
bool AnchorPlace(int anchor, int x, int y, int c, int w, int ht, int& tx, int& ty)
{
    const int cx = x + c / 2, cy = y + c / 2;
    switch (anchor) {
    case 0: tx = cx - w / 2; ty = y + c; return true;        // Lower Center
    case 1: tx = cx - w / 2; ty = y - ht; return true;       // Upper Center
    case 2: tx = cx; ty = y + c; return true;                // Lower Right
    case 3: tx = cx; ty = y - ht; return true;               // Upper Right
    case 4: tx = cx - w; ty = y - ht; return true;           // Upper Left
    case 5: tx = cx - w; ty = y + c; return true;            // Lower Left
    case 6: tx = x - w; ty = cy - ht / 2; return true;       // Center Left
    case 7: tx = x + c; ty = cy - ht / 2; return true;       // Center Right
    case 8: tx = cx - w / 2; ty = cy - ht / 2; return true;  // Hex Center
    default: return false;
    }
}

// The size a text is drawn at: no taller than the target's larger side (a larger text shows no
// more of itself in the window, and its glyphs would cost memory and time by their size; the
// entry keeps its size).
int LargestDrawnSize(const TBitmap* target)
{
    const int maxPx = std::max(target->Width(), target->Height());
    return int(std::max<std::int64_t>(6, std::int64_t(maxPx) * 72 / 96));
}

int StyleOf(const text_struct& e)
{
    return ((e.FontStyle & TextBold) ? fsBold : 0) | ((e.FontStyle & TextItalic) ? fsItalic : 0) |
           ((e.FontStyle & TextUnderline) ? fsUnderline : 0);
}

// A whole text layer's pass: the texts with kept stamps are placed first and written a few
// texts later, so that their stamps' bits and the target's rows are fetched meanwhile; a text
// that needs more (a stamp to make, the canvas) is written by DrawEntry after those waiting.
// A text a pass wrote with a kept stamp: the stamp, where and in which colour.
struct PlacedText {
    const TextStamp* stamp;
    int x, y;
    QRgb colour;
};

class TextLayerPass {
public:
    // With `placed`, the texts written with kept stamps are listed there in the order written,
    // and every text's box is added to `reach` (which must then be given).
    TextLayerPass(const RenderPass& pass, int slot, const TextTarget& target, TextReach* reach,
                  std::vector<PlacedText>* placed = nullptr)
        : pass_(pass), slot_(slot), target_(target), reach_(reach), clips_(pass.clips), placed_(placed),
          cell_(CellSizeNow()), largest_(LargestDrawnSize(pass.target))
    {
    }
    ~TextLayerPass() { Flush(); }

    void Entry(const text_struct& e, int h, int i, int x, int y)
    {
        if (!Place(e, h, i, x, y)) {
            Flush();
            const std::uint64_t epoch = g_entryEpoch;
            if (DrawEntry(pass_, slot_, h, i, x, y, reach_, target_)) allPlaced_ = false;
            // A stamp made: the pass is not kept, so it lists nothing more.
            if (g_entryEpoch != epoch && placed_) {
                allPlaced_ = false;
                placed_->clear();
                placed_ = nullptr;
            }
        }
    }

    // Whether every text of the pass that wrote pixels was written with a kept stamp.
    bool AllPlaced() const { return allPlaced_; }
    int Cell() const { return cell_; }
    int Largest() const { return largest_; }

    void Flush()
    {
        while (count_ > 0) WriteOldest();
    }

private:
    struct Waiting {
        const TextStamp* stamp;
        int x, y;
        QRgb colour;
    };
    static constexpr std::size_t kWaiting = 8;

    // True when the entry is written by the pass (placed, or known to write nothing); false when
    // DrawEntry has to write it.
    bool Place(const text_struct& e, int h, int i, int x, int y)
    {
        if (e.Text.isEmpty()) return true;
        const int z = ZoomLevel;
        if (z < 0 || z >= int(e.FontSizes.size()) || z >= int(e.TextAnchors.size())) return true;
        int size = e.FontSizes[std::size_t(z)];
        if (size < 6) return true;
        size = std::min(size, largest_);
        const int anchor = e.TextAnchors[std::size_t(z)];
        if (anchor < 0 || anchor > 8) return true;
        if (!target_.rows) return false;
        const TextStamp* st = KeptEntryStamp(EntryKey(slot_, h, i), e.Text, e.FontName, size, StyleOf(e));
        if (!st || st->direct) return false;
        if (!WritesPixels(*st)) return true;   // writes no pixel
        int tx = 0, ty = 0;
        AnchorPlace(anchor, x, y, cell_, st->w, st->h, tx, ty);
        const TRect box = Rect(tx + st->left, ty + st->top, tx + st->right, ty + st->bottom);
        if (clips_) {
            bool meets = false;
            for (const TRect& c : *clips_)
                meets = meets || (box.Left < c.Right && box.Right > c.Left && box.Top < c.Bottom && box.Bottom > c.Top);
            if (!meets) return true;
        }
        if (reach_) {
            TextReach& r = *reach_;
            r.left = r.any ? std::max(r.left, x - box.Left) : x - box.Left;
            r.up = r.any ? std::max(r.up, y - box.Top) : y - box.Top;
            r.right = r.any ? std::max(r.right, box.Right - x) : box.Right - x;
            r.down = r.any ? std::max(r.down, box.Bottom - y) : box.Bottom - y;
            r.any = true;
        }
        const TRect& out = target_.out;
        if (box.Right <= out.Left || box.Left >= out.Right || box.Bottom <= out.Top || box.Top >= out.Bottom) return true;
        if (count_ == kWaiting) WriteOldest();
        waiting_[(first_ + count_) % kWaiting] = Waiting{st, tx, ty, TColorToQRgb(TColor(e.TextColour)) | 0xFF000000u};
        if (placed_) placed_->push_back(PlacedText{st, tx, ty, waiting_[(first_ + count_) % kWaiting].colour});
        ++count_;
        // What the write will read and write, fetched now; a clipped pass writes rows its other
        // layers have just written (they are at hand already).
        if (!st->rowBits.empty()) {
            __builtin_prefetch(st->rowBits.data());
            if (st->rowBits.size() > 16) __builtin_prefetch(st->rowBits.data() + 16);
        }
        if (clips_) return true;
        const int r0 = std::max(box.Top, out.Top), r1 = std::min(box.Bottom, out.Bottom);
        const int c0 = std::max(box.Left, out.Left), c1 = std::min(box.Right, out.Right) - 1;
        for (int r = r0; r < r1; ++r) {
            const uchar* row = target_.bits + qsizetype(r) * target_.bpl;
            __builtin_prefetch(row + qsizetype(c0) * 4, 1);
            if ((c0 >> 4) != (c1 >> 4)) __builtin_prefetch(row + qsizetype(c1) * 4, 1);
        }
        return true;
    }

    void WriteOldest()
    {
        const Waiting& w = waiting_[first_];
        WriteStamp(target_.bits, target_.out, target_.bpl, w.x, w.y, *w.stamp, w.colour);
        first_ = (first_ + 1) % kWaiting;
        --count_;
    }

    const RenderPass& pass_;
    int slot_;
    const TextTarget& target_;
    TextReach* reach_;
    const std::vector<TRect>* clips_;
    std::vector<PlacedText>* placed_;
    bool allPlaced_ = true;
    int cell_, largest_;
    Waiting waiting_[kWaiting];
    std::size_t first_ = 0, count_ = 0;
};

// Fetches the kept stamp's record of the entry (by the first slot its key hashes to).
void PrefetchEntry(std::uint64_t key)
{
    if (g_entryIndex.empty()) return;
    const std::uint32_t v = g_entryIndex[KeyHash(key) & (g_entryIndex.size() - 1)].entry;
    if (v == 0) return;
    const char* at = reinterpret_cast<const char*>(&g_entries[v - 1]);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
    __builtin_prefetch(at + 192);
}

// The last whole pass of a text layer over the view, when every text was written with a kept
// stamp: the locations with their pixels, what the pass depended on, and the texts it wrote in
// their order. A whole pass of the same locations at the same pixels, while nothing it depended
// on has changed, writes those again without finding each text (the view's texts only: the
// list is as large as the view's texts).
struct KeptPlacement {
    int slot = -1;
    std::uint64_t revision = 0, entryEpoch = 0;
    int zoom = 0, cell = 0, largest = 0;
    qsizetype bpl = 0;
    TRect out{};
    PassLocations locations;
    TextReach reach;
    std::vector<PlacedText> placed;
    // Beside each text placed, its row bits' write when it has them and lies wholly inside what
    // may be written (else no columns: written as any stamp).
    std::vector<draw_raster::RowBitsWrite> writes;
    // Those writes' row bits, copied one after another in the order they are written (the
    // stamps' own lie apart in memory: read in turn, a redraw waits on each).
    std::vector<std::uint32_t> bits;
};
constexpr std::size_t kKeptPlacements = 4;
std::vector<KeptPlacement> g_placements;   // the layers passed last at the back
std::int64_t g_placementsWritten = 0;

KeptPlacement* FindPlacement(int slot, std::uint64_t revision, const TextTarget& target, int cell, int largest,
                             const std::vector<std::int32_t>& hexes)
{
    for (KeptPlacement& k : g_placements)
        if (k.slot == slot && k.revision == revision && k.entryEpoch == g_entryEpoch && k.zoom == ZoomLevel &&
            k.cell == cell && k.largest == largest && k.bpl == target.bpl && k.out == target.out &&
            k.locations.Same(hexes))
            return &k;
    return nullptr;
}

// Writes the kept pass's texts again, each a few texts after its stamp's bits and the target's
// rows are fetched.
void WritePlacement(const KeptPlacement& k, const TextTarget& target)
{
    const std::size_t n = k.placed.size();
    for (std::size_t i = 0; i < n;) {
        // A run of texts written from their row bits in one go, else a text written as any stamp.
        std::size_t end = i;
        while (end < n && k.writes[end].columns > 0) ++end;
        if (end > i && draw_raster::FillRowBitsList(target.bits, target.bpl, &k.writes[i], end - i, false)) {
            i = end;
            continue;
        }
        end = std::max(end, i + 1);
        for (; i < end; ++i) {
            const PlacedText& p = k.placed[i];
            WriteStamp(target.bits, target.out, target.bpl, p.x, p.y, *p.stamp, p.colour);
        }
    }
}

// The row bits' write of each text placed that has them and lies wholly inside `out`.
void PlanWrites(KeptPlacement& k)
{
    k.writes.clear();
    k.writes.reserve(k.placed.size());
    std::size_t words = 0;
    for (const PlacedText& p : k.placed) {
        const TextStamp& st = *p.stamp;
        const bool inside = WritesPixels(st) && p.x + st.left >= k.out.Left && p.y + st.top >= k.out.Top &&
                            p.x + st.right <= k.out.Right && p.y + st.bottom <= k.out.Bottom;
        if (inside && !st.rowBits.empty()) {
            k.writes.push_back({st.rowBits.data(), p.x + st.left, p.y + st.top, std::int16_t(st.bottom - st.top),
                                std::int16_t(st.rowWords), p.colour});
            words += std::size_t(st.bottom - st.top) * std::size_t(st.rowWords);
        } else {
            k.writes.push_back({nullptr, 0, 0, 0, 0, 0});
        }
    }
    // The row bits copied in writing order, each write pointed at its copy.
    k.bits.clear();
    k.bits.reserve(words);
    for (draw_raster::RowBitsWrite& w : k.writes) {
        if (w.columns <= 0) continue;
        const std::size_t n = std::size_t(w.rows) * std::size_t(w.columns);
        const std::size_t at = k.bits.size();
        k.bits.insert(k.bits.end(), w.rowBits, w.rowBits + n);
        w.rowBits = k.bits.data() + at;
    }
}

void AddReach(TextReach& to, const TextReach& r)
{
    if (!r.any) return;
    to.left = to.any ? std::max(to.left, r.left) : r.left;
    to.up = to.any ? std::max(to.up, r.up) : r.up;
    to.right = to.any ? std::max(to.right, r.right) : r.right;
    to.down = to.any ? std::max(to.down, r.down) : r.down;
    to.any = true;
}

void KeepPlacement(KeptPlacement&& k)
{
    for (std::size_t i = 0; i < g_placements.size(); ++i)
        if (g_placements[i].slot == k.slot) {
            g_placements.erase(g_placements.begin() + std::ptrdiff_t(i));
            break;
        }
    if (g_placements.size() >= kKeptPlacements) g_placements.erase(g_placements.begin());
    g_placements.push_back(std::move(k));
}

void ForgetPlacements() { g_placements.clear(); }

}  // namespace

std::int64_t TextLayerPassesRepeated() { return g_placementsWritten; }

namespace {

}  // namespace

void DrawTextLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes, TextReach* reach)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target || !TextLayerDrawsAtZoom(slot)) return;
    ++g_useTick;
    const TextTarget target = TargetOf(pass.target);
    const int largest = LargestDrawnSize(pass.target);
    const TextLists& lists = std::as_const(MapLayers[std::size_t(slot)]).HexTextLists;
    const int n = int(lists.size());
    const std::size_t count = hexes.size();
    // A whole pass: the same as the layer's last one when nothing it depended on has changed.
    const bool whole = !pass.clips && target.rows;
    KeptPlacement made;
    const std::uint64_t epoch = g_entryEpoch;
    if (whole) {
        if (const KeptPlacement* k = FindPlacement(slot, lists.Revision(), target, CellSizeNow(), largest, hexes)) {
            WritePlacement(*k, target);
            ++g_placementsWritten;
            if (reach) AddReach(*reach, k->reach);
            return;
        }
    }
    if (whole) made.placed.reserve(count);
    TextLayerPass layerPass(pass, slot, target, whole ? &made.reach : reach, whole ? &made.placed : nullptr);
    // What the entries of later locations need, fetched in steps: a location's list first, then
    // its first entry's sizes and anchors and the slot of its stamp's key, then the stamp's record.
    constexpr std::size_t kListAhead = 24, kFieldsAhead = 12, kStampAhead = 6;
    g_ahead = PassAhead{slot, &hexes, 0, 0, largest};
    for (std::size_t k = 0; k < count; ++k) {
        g_ahead.next = k;
        if (k + kListAhead < count && hexes[k + kListAhead] < n) {
            const char* at = reinterpret_cast<const char*>(lists[std::size_t(hexes[k + kListAhead])].data());
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
        }
        if (k + kFieldsAhead < count && hexes[k + kFieldsAhead] < n) {
            const int later = hexes[k + kFieldsAhead];
            const map_text_type_struct& list = lists[std::size_t(later)];
            if (!list.empty()) {
                __builtin_prefetch(list[0].FontSizes.data());
                __builtin_prefetch(list[0].TextAnchors.data());
                if (!g_entryIndex.empty())
                    __builtin_prefetch(&g_entryIndex[KeyHash(EntryKey(slot, later, 0)) & (g_entryIndex.size() - 1)]);
            }
        }
        if (k + kStampAhead < count && hexes[k + kStampAhead] < n && !lists[std::size_t(hexes[k + kStampAhead])].empty())
            PrefetchEntry(EntryKey(slot, hexes[k + kStampAhead], 0));
        const int h = hexes[k];
        if (h >= n) continue;
        const map_text_type_struct& list = lists[std::size_t(h)];
        const int entries = int(list.size());
        for (int e = 0; e < entries; ++e) layerPass.Entry(list[std::size_t(e)], h, e, HexViewX[h], HexViewY[h]);
    }
    g_ahead = PassAhead{};
    layerPass.Flush();
    if (!whole) return;
    if (reach) AddReach(*reach, made.reach);
    // Kept only when no stamp was made, moved or freed meanwhile (the list points at them), and
    // while it takes no more than the stamps may per pixel of the view.
    if (!layerPass.AllPlaced() || g_entryEpoch != epoch) return;
    made.out = target.out;
    PlanWrites(made);
    const std::int64_t bytes = std::int64_t(made.placed.size() * (sizeof(PlacedText) + sizeof(draw_raster::RowBitsWrite)) +
                                            made.bits.size() * sizeof(std::uint32_t) + 3 * count * sizeof(std::int32_t));
    if (bytes > kEntryBytesPerViewPixel * ViewPixels()) return;
    made.slot = slot;
    made.revision = lists.Revision();
    made.entryEpoch = g_entryEpoch;
    made.zoom = ZoomLevel;
    made.cell = layerPass.Cell();
    made.largest = layerPass.Largest();
    made.bpl = target.bpl;
    made.locations.Take(hexes);
    KeepPlacement(std::move(made));
}

void DrawTextEntries(const RenderPass& pass, int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexTextLists.size())) return;
    const int n = int(L.HexTextLists[h].size());
    for (int i = 0; i < n; ++i) DrawTextEntry(pass, slot, h, i, x, y);
}

namespace {

// Where and in which colour the entry writes its text; false when it writes nothing. `m` is its
// measure, `stamp` its kept stamp (null: not made yet; `fromAtlas` then tells that its glyphs
// are placed for AtlasStamp). `f` is its font, its name set only when `named`. With `keep` the
// stamp of a text measured from its glyphs is made and kept at once (it is about to be drawn).
bool TextEntryLayout(const RenderPass& pass, int slot, int h, int i, int x, int y, TFont& f, bool& named, TColor& colour,
                     int& tx, int& ty, TextMeasure& m, const TextStamp*& stamp, bool& fromAtlas, bool keep)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return false;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexTextLists.size())) return false;
    const map_text_type_struct& list = L.HexTextLists[h];
    if (i < 0 || i >= int(list.size())) return false;
    const text_struct& e = list[i];
    if (e.Text.isEmpty()) return false;
    if (ZoomLevel < 0 || ZoomLevel >= int(e.FontSizes.size()) || ZoomLevel >= int(e.TextAnchors.size())) return false;
    int size = e.FontSizes[ZoomLevel];
    if (size < 6) return false;
    size = std::min(size, LargestDrawnSize(pass.target));
    const int anchor = e.TextAnchors[ZoomLevel];
    if (anchor < 0 || anchor > 8) return false;

    const int style = StyleOf(e);
    const std::uint64_t key = EntryKey(slot, h, i);
    colour = TColor(e.TextColour);
    f.Size = size;
    f.Style = style;
    f.Color = colour;
    // The font's name is set only when the text has no kept stamp.
    if (const TextStamp* kept = KeptEntryStamp(key, e.Text, e.FontName, size, style)) {
        stamp = kept;
        fromAtlas = false;
        named = false;
        m = MeasureOfStamp(*kept);
    } else {
        f.Name = e.FontName;
        named = true;
        m = EntryMeasure(pass.origin, key, e.Text, f, stamp, fromAtlas, keep);
    }
    tx = 0;
    ty = 0;
    AnchorPlace(anchor, x, y, CellSizeNow(), m.w, m.h, tx, ty);
    return true;
}

// The pixels a text written at (tx, ty) touches: its pixels' bounds; a text written with the
// canvas may touch anything up to the stamps' margin for overhangs round its box. False when
// the text writes nothing.
bool MeasureBox(const TextMeasure& m, int tx, int ty, TRect& box)
{
    if (m.direct) {
        const int margin = std::max(m.h, 0) + 4;
        box = Rect(tx - margin, ty - margin, tx + std::max(m.w, 0) + margin, ty + std::max(m.h, 0) + margin);
        return true;
    }
    if (m.left == m.right) return false;
    box = Rect(tx + m.left, ty + m.top, tx + m.right, ty + m.bottom);
    return true;
}

bool StampBox(const TextStamp& st, int tx, int ty, TRect& box) { return MeasureBox(MeasureOfStamp(st), tx, ty, box); }

// DrawTextEntry, adding the box of what it writes to `reach` when given; with the pass's clips,
// an entry whose box meets none of them is left out (its stamp is not made). True when it wrote
// pixels.
bool DrawEntry(const RenderPass& pass, int slot, int h, int i, int x, int y, TextReach* reach, const TextTarget& target)
{
    const std::vector<TRect>* clips = pass.clips;
    TFont f;
    bool named = false;
    TColor colour;
    int tx, ty;
    TextMeasure m;
    const TextStamp* st = nullptr;
    bool fromAtlas = false;
    if (!TextEntryLayout(pass, slot, h, i, x, y, f, named, colour, tx, ty, m, st, fromAtlas, false)) return false;
    TRect box;
    if (!MeasureBox(m, tx, ty, box)) return false;
    if (clips) {
        bool meets = false;
        for (const TRect& c : *clips)
            meets = meets || (box.Left < c.Right && box.Right > c.Left && box.Top < c.Bottom && box.Bottom > c.Top);
        if (!meets) return false;
    }
    if (reach) {
        reach->left = reach->any ? std::max(reach->left, x - box.Left) : x - box.Left;
        reach->up = reach->any ? std::max(reach->up, y - box.Top) : y - box.Top;
        reach->right = reach->any ? std::max(reach->right, box.Right - x) : box.Right - x;
        reach->down = reach->any ? std::max(reach->down, box.Bottom - y) : box.Bottom - y;
        reach->any = true;
    }
    // Wholly outside what may be written: nothing to write (and no stamp to make).
    if (box.Right <= target.out.Left || box.Left >= target.out.Right || box.Bottom <= target.out.Top ||
        box.Top >= target.out.Bottom)
        return false;
    if (st && !st->direct && target.rows &&
        WriteSmallStamp(target.bits, target.out, target.bpl, tx, ty, *st, TColorToQRgb(colour) | 0xFF000000u))
        return true;
    const text_struct& e = std::as_const(MapLayers[std::size_t(slot)]).HexTextLists[std::size_t(h)][std::size_t(i)];
    if (!named) f.Name = e.FontName;
    if (!st) st = &StoreEntryStamp(pass.origin, EntryKey(slot, h, i), e.Text, f, fromAtlas ? &m : nullptr);
    StampTextWith(pass.target, tx, ty, e.Text, f, st);
    return true;
}

}  // namespace

void DrawTextEntry(const RenderPass& pass, int slot, int h, int i, int x, int y)
{
    if (pass.target) DrawEntry(pass, slot, h, i, x, y, nullptr, TargetOf(pass.target));
}

bool TextEntryBox(const RenderPass& pass, int slot, int h, int i, int x, int y, TRect& box)
{
    TFont f;
    bool named = false;
    TColor colour;
    int tx, ty;
    TextMeasure m;
    const TextStamp* st = nullptr;
    bool fromAtlas = false;
    // A text is measured before it is drawn (the reach of a pass): its stamp is made now, so
    // that the drawing finds it.
    if (!TextEntryLayout(pass, slot, h, i, x, y, f, named, colour, tx, ty, m, st, fromAtlas, true)) return false;
    return MeasureBox(m, tx, ty, box);
}

int ElevationReachOver(int slot, const std::vector<std::int32_t>& hexes)
{
    const int c = CellSizeNow();
    if (slot < 0 || slot >= int(MapLayers.size()) || c < 20) return 0;
    const ElevationValues& revised = std::as_const(MapLayers[std::size_t(slot)]).HexElevations;
    // The answer for the same values at the same locations and cell, given again.
    static struct {
        int slot = -1, cell = 0, reach = 0;
        std::uint64_t revision = 0;
        std::vector<std::int32_t> hexes;
    } last;
    if (last.slot == slot && last.cell == c && last.revision == revised.Revision() && last.hexes == hexes) return last.reach;
    const std::vector<std::int32_t>& values = revised.Items();
    const int n = int(values.size());
    const TFont f = ElevationFont();
    // The reach of each value met, kept for the values a map's elevations usually take while the
    // cell stays (a value's pixels are those of its text in the one elevation font).
    constexpr int kLowest = -512, kPastHighest = 4096;
    static std::vector<std::int16_t> known;   // -1: not known yet
    static int knownCell = 0;
    if (known.empty() || knownCell != c) {
        known.assign(std::size_t(kPastHighest - kLowest), -1);
        knownCell = c;
    }
    auto reachOf = [&](int v) {
        QString scratch;
        const QString& text = NumberText(v, scratch);
        const TextStamp& st = ElevationStampOf(v, text, f);
        TRect box;
        if (!StampBox(st, c / 2 - st.w / 2, c / 2 - st.h / 2, box)) return 0;
        return std::max({0, -box.Left, -box.Top, box.Right - c, box.Bottom - c});
    };
    int reach = 0;
    for (const int h : hexes) {
        if (h < 0 || h >= n) continue;
        const int v = values[std::size_t(h)];
        if (v < kLowest || v >= kPastHighest) {
            reach = std::max(reach, reachOf(v));
            continue;
        }
        std::int16_t& k = known[std::size_t(v - kLowest)];
        if (k < 0) k = std::int16_t(std::min(reachOf(v), 0x7FFF));
        reach = std::max<int>(reach, k);
    }
    last.slot = slot;
    last.cell = c;
    last.revision = revised.Revision();
    last.hexes = hexes;
    last.reach = reach;
    return reach;
}
