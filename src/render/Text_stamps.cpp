// The stamps texts are written from: the pixels of a text in a font found once and kept, per
// font and text and per text entry of the map, and their writing into a target's rows.

#include "render/Text_stamps.h"

#include "render/Draw_layers.h"
#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"
#include "render/Text_picture.h"
#include "state/View_state.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace text_units {

TextStampCaches g_stamps;

std::int64_t TextStampCaches::HeldBytes() const
{
    std::int64_t bytes = inkBytes + entryBytes + std::int64_t(entryIndex.capacity() * sizeof(EntrySlot));
    for (const FontStamps& f : fonts)
        for (const TextStamp& st : f.texts)
            bytes += std::int64_t(sizeof(TextStamp) + st.spans.capacity() * sizeof(TextSpan) +
                                  st.rowBits.capacity() * sizeof(std::uint32_t));
    if (scratch) bytes += std::int64_t(scratch->Width()) * scratch->Height() * 4;
    bytes += std::int64_t(loose.spans.capacity() * sizeof(TextSpan) + loose.rowBits.capacity() * sizeof(std::uint32_t));
    return bytes;
}

}  // namespace text_units

using namespace text_units;

namespace text_units {

QHash<QString, TextStamp>& TextsOf(const TFont& f)
{
    auto same = [&](const FontStamps& e) {
        return e.size == f.Size && e.style == f.Style &&
               ((e.name.constData() == f.Name.constData() && e.name.size() == f.Name.size()) || e.name == f.Name);
    };
    if (g_stamps.lastFont < g_stamps.fonts.size() && same(g_stamps.fonts[g_stamps.lastFont])) return g_stamps.fonts[g_stamps.lastFont].texts;
    for (std::size_t i = 0; i < g_stamps.fonts.size(); ++i)
        if (same(g_stamps.fonts[i])) {
            g_stamps.lastFont = i;
            return g_stamps.fonts[i].texts;
        }
    g_stamps.fonts.push_back(FontStamps{f.Name, f.Size, f.Style, {}});
    ++g_stamps.stampEpoch;
    g_stamps.lastFont = g_stamps.fonts.size() - 1;
    return g_stamps.fonts.back().texts;
}

TBitmap* Scratch()
{
    if (!g_stamps.scratch) g_stamps.scratch = std::make_unique<TBitmap>(1, 1, pf24bit);
    return g_stamps.scratch.get();
}



SharedText& SharedSlot(const QString& text)
{
    return g_stamps.shared[(reinterpret_cast<std::uintptr_t>(text.constData()) >> 4) & 1023u];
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

void FinishStamp(TextStamp& st, bool boundsKnown)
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
void ShapeStamp(const QString& text, const TFont& font, TextStamp& st, int knownW, int knownH)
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
        g_stamps.scratch.reset();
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
        g_stamps.scratch.reset();
    }
}

struct GlyphAtlas;
struct TextMeasure;
GlyphAtlas* AtlasOf(const TFont& f);
bool AtlasMeasure(GlyphAtlas& at, const QString& text, TextMeasure& m);
void AtlasStampOf(GlyphAtlas& at, const QString& text, TextStamp& st, bool& made);

// The text's stamp in the font, kept; with `fromGlyphs` made from the font's glyphs where they
// can write it.
const TextStamp& StampOf(const QString& text, const TFont& font, bool fromGlyphs)
{
    if (g_stamps.stampCount > kMaxStamps || g_stamps.spanCount > kMaxCachedSpans) {   // a bound on the memory the stamps take
        for (const FontStamps& e : g_stamps.fonts)
            for (const TextStamp& st : e.texts) g_stamps.inkBytes -= st.inkBytes;
        g_stamps.fonts.clear();
        ++g_stamps.stampEpoch;
        g_stamps.lastFont = 0;
        g_stamps.stampCount = 0;
        g_stamps.spanCount = 0;
    }
    QHash<QString, TextStamp>& texts = TextsOf(font);
    SharedText& shared = SharedSlot(text);
    if (shared.stamp && shared.chars == text.constData() && shared.size == text.size() && shared.font == g_stamps.lastFont &&
        shared.epoch == g_stamps.stampEpoch)
        return *shared.stamp;
    if (g_stamps.lastStamp.stamp && g_stamps.lastStamp.epoch == g_stamps.stampEpoch && g_stamps.lastStamp.font == g_stamps.lastFont && *g_stamps.lastStamp.text == text)
        return *g_stamps.lastStamp.stamp;
    auto it = texts.constFind(text);
    if (it != texts.constEnd()) {
        g_stamps.lastStamp = LastStamp{&*it, &it.key(), g_stamps.lastFont, g_stamps.stampEpoch};
        if (it.key().constData() == text.constData()) shared = SharedText{text.constData(), text.size(), g_stamps.lastFont, g_stamps.stampEpoch, &*it};
        return *it;
    }

    TextStamp st;
    bool made = false;
    if (fromGlyphs)
        if (GlyphAtlas* at = AtlasOf(font)) AtlasStampOf(*at, text, st, made);
    if (!made) ShapeStamp(text, font, st);
    ++g_stamps.stampCount;
    g_stamps.spanCount += std::int64_t(st.spans.size());
    ++g_stamps.stampEpoch;
    return *texts.insert(text, std::move(st));
}

}  // namespace text_units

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

namespace text_units {

// A small stamp written at (x, y) pixel by pixel when it lies wholly inside the part of the
// target's rows that may be written (`out`: draw_raster::WritableRect); false (nothing written)
// otherwise; `end` is one past the last byte of the target's rows.
bool WriteSmallStamp(uchar* bits, const TRect& out, qsizetype bpl, const uchar* end, int x, int y, const TextStamp& st,
                     QRgb colour)
{
    if ((!st.small && st.rowBits.empty()) || !WritesPixels(st) || x + st.left < out.Left || y + st.top < out.Top ||
        x + st.right > out.Right || y + st.bottom > out.Bottom)
        return false;
    // Every column at once, where the processor can.
    if (!st.rowBits.empty() &&
        draw_raster::FillRowBits(bits, bpl, end, x + st.left, y + st.top, st.rowBits.data(), st.bottom - st.top, colour,
                                 st.rowWords))
        return true;
    if (!st.small) return false;
    const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
    if (st.inkStride != stride) {
        // At most one offset per pixel of its bounds, while the inks of all stamps together stay
        // within their bound (later stamps are written by their runs).
        const std::int64_t need = std::int64_t(st.right - st.left) * (st.bottom - st.top) * 8;
        if (st.inkStride == 0 && g_stamps.inkBytes + need > kMaxInkBytes) return false;
        if (st.inkStride == 0) {
            st.inkBytes = need;
            g_stamps.inkBytes += need;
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
void WriteStamp(uchar* bits, const TRect& out, qsizetype bpl, const uchar* end, int x, int y, const TextStamp& st,
                QRgb colour);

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
    WriteStamp(bits, out, bpl, bits + qsizetype(H) * bpl, x, y, *st, TColorToQRgb(font.Color) | 0xFF000000u);
}

// The stamp's row bits written at (x, y) inside `out` only: its rows cut to out's rows, and the
// bits of each column of 32 masked to out's columns (shifted so that the first pixel written is
// bit 0). False (nothing written) where the processor cannot write row bits.
bool WriteClippedRowBits(uchar* bits, const TRect& out, qsizetype bpl, const uchar* end, int x, int y, const TextStamp& st,
                         QRgb colour)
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
            if (!draw_raster::FillRowBits(bits, bpl, end, x0, top + r0, from + r0, r1 - r0, colour)) return false;
            continue;
        }
        const std::uint32_t keep = (hi == 32 ? ~0u : (1u << hi) - 1u) & (~0u << lo);
        for (int r = r0; r < r1; r += kChunk) {
            const int n = std::min(kChunk, r1 - r);
            std::uint32_t any = 0;
            for (int i = 0; i < n; ++i) any |= masked[i] = (from[r + i] & keep) >> lo;
            if (any && !draw_raster::FillRowBits(bits, bpl, end, x0 + lo, top + r, masked, n, colour)) return false;
        }
    }
    return true;
}

void WriteStamp(uchar* bits, const TRect& out, qsizetype bpl, const uchar* end, int x, int y, const TextStamp& stamp,
                QRgb colour)
{
    const TextStamp* st = &stamp;
    if (WriteSmallStamp(bits, out, bpl, end, x, y, *st, colour)) return;
    const bool inside =
        x + st->left >= out.Left && y + st->top >= out.Top && x + st->right <= out.Right && y + st->bottom <= out.Bottom;
    // Crossing out's edge: written from the row bits when the processor can (every column or
    // none: the first column tells), else run by run.
    if (!inside && !st->rowBits.empty() && WriteClippedRowBits(bits, out, bpl, end, x, y, *st, colour)) return;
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

}  // namespace text_units

void StampText(TBitmap* dst, int x, int y, const QString& text, const TFont& font)
{
    StampTextWith(dst, x, y, text, font, nullptr);
}

std::int64_t TextStampScratchPixels()
{
    return g_stamps.scratch ? std::int64_t(g_stamps.scratch->Width()) * g_stamps.scratch->Height() : 0;
}

std::int64_t TextStampCachedSpans() { return g_stamps.spanCount; }



namespace text_units {
// ---- the stamps of text entries ------------------------------------------------------------------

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
    if (g_stamps.entryIndex.empty()) return nullptr;
    const std::size_t mask = g_stamps.entryIndex.size() - 1;
    for (std::size_t p = KeyHash(key) & mask;; p = (p + 1) & mask) {
        const EntrySlot& v = g_stamps.entryIndex[p];
        if (v.entry == 0) return nullptr;
        if (v.key == key) return &g_stamps.entries[v.entry - 1];
    }
}

void RebuildEntryIndex()
{
    std::size_t size = 1024;
    while (size < g_stamps.entries.size() * 2 + 2) size *= 2;
    g_stamps.entryIndex.assign(size, EntrySlot{});
    const std::size_t mask = size - 1;
    for (std::size_t e = 0; e < g_stamps.entries.size(); ++e) {
        std::size_t p = KeyHash(g_stamps.entries[e].key) & mask;
        while (g_stamps.entryIndex[p].entry != 0) p = (p + 1) & mask;
        g_stamps.entryIndex[p] = EntrySlot{g_stamps.entries[e].key, std::uint32_t(e + 1)};
    }
}

std::int64_t BytesOf(const EntryStamp& e)
{
    return std::int64_t(sizeof(EntryStamp)) + 2 * std::int64_t(sizeof(EntrySlot)) +
           std::int64_t(e.stamp.spans.capacity() * sizeof(TextSpan)) +
           std::int64_t(e.stamp.rowBits.capacity() * sizeof(std::uint32_t)) + 2 * e.text.size();
}


std::int64_t EntryBudget()
{
    if (g_stamps.budgetForTests > 0) return g_stamps.budgetForTests;
    return std::max(kLeastEntryBytes, kEntryBytesPerViewPixel * ViewPixels());
}

// What the entries' stamps hold against their budget, as HeldBytes counts it: their records,
// runs and bits, the inks, the index's room, and the scratch and the loose stamp beside them.
std::int64_t EntryHeldBytes()
{
    const TextStamp& loose = g_stamps.loose;
    return g_stamps.entryBytes + g_stamps.inkBytes + std::int64_t(g_stamps.entryIndex.capacity() * sizeof(EntrySlot)) +
           (g_stamps.scratch ? std::int64_t(g_stamps.scratch->Width()) * g_stamps.scratch->Height() * 4 : 0) +
           std::int64_t(loose.spans.capacity() * sizeof(TextSpan) + loose.rowBits.capacity() * sizeof(std::uint32_t));
}

// Drops stamps until they hold three quarters of the budget (EntryHeldBytes): first those that
// left the view of the pass from `origin` (with a margin of two rows and columns) longest ago,
// then those in it; those the pass under way drew or measured stay (it may still write them).
// When they are all that is left, the budget is full for the rest of the pass (fullAtTick).
void SweepEntries(int origin)
{
    const std::int64_t budget = EntryBudget();
    const std::uint64_t now = g_stamps.useTick;
    const int cols = MapData.MapCols;
    const ViewGeometry g = CurrentViewGeometry();
    // Per stamp not used by this pass: whether it lies in view, then its age, then its place.
    struct Old {
        bool inView;
        std::uint64_t used;
        std::uint32_t entry;
        bool operator<(const Old& o) const
        {
            return inView != o.inView ? o.inView : used != o.used ? used < o.used : entry < o.entry;
        }
    };
    std::vector<Old> old;
    const bool view = cols > 0 && g.ok && g.sX > 0 && g.sY > 0 && origin >= 0;
    const int r0 = view ? origin / cols - 2 : 0, c0 = view ? origin % cols - 2 : 0;
    const int r1 = view ? r0 + ViewHeightPx / g.sY + 5 : 0, c1 = view ? c0 + ViewWidthPx / g.sX + 5 : 0;
    for (std::size_t e = 0; e < g_stamps.entries.size(); ++e) {
        EntryStamp& s = g_stamps.entries[e];
        if (s.used == now) continue;
        const int h = int(std::uint32_t(s.key));
        const bool in = view && h / cols >= r0 && h / cols < r1 && h % cols >= c0 && h % cols < c1;
        old.push_back({in, s.used, std::uint32_t(e)});
        if (in) s.used = now - 1;   // seen in view: younger than any that left it
    }
    std::sort(old.begin(), old.end());
    std::vector<bool> drop(g_stamps.entries.size(), false);
    std::size_t dropped = 0;
    // What is held once those dropped are gone (the index's room counted as it is now).
    std::int64_t held = EntryHeldBytes();
    for (; dropped < old.size() && held > budget * 3 / 4; ++dropped) {
        const EntryStamp& e = g_stamps.entries[old[dropped].entry];
        drop[old[dropped].entry] = true;
        held -= e.bytes + e.stamp.inkBytes;
        g_stamps.entryBytes -= e.bytes;
        g_stamps.inkBytes -= e.stamp.inkBytes;
    }
    if (dropped == old.size() && held > budget * 3 / 4) g_stamps.fullAtTick = now;
    std::size_t kept = 0;
    for (std::size_t e = 0; e < g_stamps.entries.size(); ++e)
        if (!drop[e]) {
            if (kept != e) g_stamps.entries[kept] = std::move(g_stamps.entries[e]);
            ++kept;
        }
    g_stamps.entries.resize(kept);
    ++g_stamps.entryEpoch;
    RebuildEntryIndex();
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
    e->used = g_stamps.useTick;
    return &e->stamp;
}

// The entry's stamp made and kept (the glyphs of `atlas` placed by AtlasMeasure for it with
// `m`, else made by the shaper), for a pass from `origin`; the loose stamp when keeping it would
// take the stamps past their budget and the pass under way holds them (see SweepEntries).
const TextStamp& StoreEntryStamp(int origin, std::uint64_t key, const QString& text, const TFont& f,
                                 const TextMeasure* m)
{
    ++g_stamps.entryEpoch;
    auto make = [&](TextStamp& st) {
        if (m) {
            AtlasStamp(*m, st);
            ++g_stamps.madeFromGlyphs;
        } else {
            ShapeStamp(text, f, st);
            ++g_stamps.madeByShaper;
        }
    };
    auto keep = [&](EntryStamp& e) {
        e.text = text;
        e.fontName = f.Name;
        e.size = f.Size;
        e.style = f.Style;
        e.used = g_stamps.useTick;
        e.bytes = BytesOf(e);
        g_stamps.entryBytes += e.bytes;
    };
    if (EntryStamp* e = FindEntry(key)) {   // its text or font changed: made again in its place
        g_stamps.entryBytes -= e->bytes;
        g_stamps.inkBytes -= e->stamp.inkBytes;
        e->stamp = TextStamp{};
        make(e->stamp);
        keep(*e);
        return e->stamp;
    }
    auto scratchPixels = [] {
        return g_stamps.scratch ? std::int64_t(g_stamps.scratch->Width()) * g_stamps.scratch->Height() : 0;
    };
    const std::int64_t scratchBefore = scratchPixels();
    TextStamp st;
    make(st);
    // What keeping it adds: its record and the index's room doubled when it fills.
    const std::int64_t budget = EntryBudget();
    auto need = [&] {
        const bool grows = (g_stamps.entries.size() + 1) * 2 + 2 > g_stamps.entryIndex.size();
        return std::int64_t(sizeof(EntryStamp) + 2 * sizeof(EntrySlot) + st.spans.capacity() * sizeof(TextSpan) +
                            st.rowBits.capacity() * sizeof(std::uint32_t)) +
               2 * text.size() +
               (grows ? std::int64_t(std::max<std::size_t>(g_stamps.entryIndex.size(), 1024) * sizeof(EntrySlot)) : 0);
    };
    if (g_stamps.fullAtTick != g_stamps.useTick && EntryHeldBytes() + need() > budget) SweepEntries(origin);
    if (EntryHeldBytes() + need() > budget) {
        DropLooseStamp();
        g_stamps.loose = std::move(st);
        ++g_stamps.looseMade;
        // The shaper's scratch grew for it: the stamps kept last make room (none of them is
        // being written: the pass writes each as it finds it).
        if (scratchPixels() > scratchBefore && EntryHeldBytes() > budget) {
            while (!g_stamps.entries.empty() && EntryHeldBytes() > budget) {
                g_stamps.entryBytes -= g_stamps.entries.back().bytes;
                g_stamps.inkBytes -= g_stamps.entries.back().stamp.inkBytes;
                g_stamps.entries.pop_back();
            }
            RebuildEntryIndex();
        }
        return g_stamps.loose;
    }
    // Room for the stamps the budget holds, taken once: growing by steps would move every
    // record each time.
    if (g_stamps.entries.capacity() == 0)
        g_stamps.entries.reserve(std::size_t(budget / std::int64_t(sizeof(EntryStamp) + 64)));
    g_stamps.entries.emplace_back();
    EntryStamp& e = g_stamps.entries.back();
    e.key = key;
    if (g_stamps.entries.size() * 2 + 2 > g_stamps.entryIndex.size()) {
        RebuildEntryIndex();
    } else {
        const std::size_t mask = g_stamps.entryIndex.size() - 1;
        std::size_t p = KeyHash(key) & mask;
        while (g_stamps.entryIndex[p].entry != 0) p = (p + 1) & mask;
        g_stamps.entryIndex[p] = EntrySlot{key, std::uint32_t(g_stamps.entries.size())};
    }
    e.stamp = std::move(st);
    keep(e);
    return e.stamp;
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

void DropLooseStamp()
{
    g_stamps.inkBytes -= g_stamps.loose.inkBytes;
    g_stamps.loose = TextStamp{};
}

void ForgetPlacements();

void ClearEntryStamps()
{
    ForgetPlacements();
    ForgetTextPictures();
    for (const EntryStamp& e : g_stamps.entries) g_stamps.inkBytes -= e.stamp.inkBytes;
    g_stamps.entries.clear();
    ++g_stamps.entryEpoch;
    g_stamps.entryIndex.clear();
    g_stamps.entryBytes = 0;
    g_stamps.fullAtTick = 0;
    DropLooseStamp();
}

}  // namespace text_units

std::int64_t TextEntryStampBytes() { return g_stamps.entryBytes; }
std::size_t TextEntryStampCount() { return g_stamps.entries.size(); }
std::int64_t TextEntryStampBudget() { return EntryBudget(); }
std::int64_t TextStampsHeldBytes() { return g_stamps.HeldBytes(); }
std::int64_t TextCachesHeldBytes()
{
    return g_stamps.HeldBytes() + GlyphAtlasBytes() + TextLayerCacheBytes() + TextPictureBytes() + ElevationCacheBytes();
}
void SetTextEntryBudgetForTests(std::int64_t bytes) { g_stamps.budgetForTests = bytes; }
std::int64_t TextEntryStampsMade(bool fromGlyphs) { return fromGlyphs ? g_stamps.madeFromGlyphs : g_stamps.madeByShaper; }

void ClearTextEntryStamps() { ClearEntryStamps(); }

void ClearTextStampCache()
{
    g_stamps.lastStamp = LastStamp{};
    g_stamps.fonts.clear();
    ++g_stamps.stampEpoch;
    ForgetKeptElevations();
    g_stamps.lastFont = 0;
    g_stamps.stampCount = 0;
    g_stamps.spanCount = 0;
    ClearEntryStamps();
    g_stamps.inkBytes = 0;
    ClearGlyphAtlases();
    g_stamps.scratch.reset();
}
