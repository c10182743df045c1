// Elevation values and map text, and the text stamps the drawing pass writes them with.

#include "render/Draw_layers.h"

#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The pixels a text covers when written at (0, 0): runs of one row each.
struct TextSpan {
    int y, x0, x1;   // x1 exclusive
};
struct TextStamp {
    int w = 0, h = 0;
    bool direct = false;   // too large for a stamp: written with the canvas each time
    std::vector<TextSpan> spans;
    int left = 0, top = 0, right = 0, bottom = 0;   // the runs' bounds (right, bottom exclusive)
    // A small stamp is written pixel by pixel: the offsets of its pixels from (0, 0) in rows of
    // `inkStride` pixels, made for the rows of the first target it is written into.
    bool small = false;
    mutable qsizetype inkStride = 0;
    mutable std::vector<qsizetype> ink;
    // A small stamp at most 32 pixels wide: per row of its bounds, bit i set where it writes
    // pixel left + i.
    std::vector<std::uint32_t> rowBits;
};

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
TBitmap* g_scratch = nullptr;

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
    if (!g_scratch) g_scratch = new TBitmap(1, 1, pf24bit);
    return g_scratch;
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

const TextStamp& StampOf(const QString& text, const TFont& font)
{
    if (g_stampCount > kMaxStamps || g_spanCount > kMaxCachedSpans) {   // a bound on the memory the stamps take
        g_fonts.clear();
        ++g_stampEpoch;
        g_lastFont = 0;
        g_stampCount = 0;
        g_spanCount = 0;
        g_inkBytes = 0;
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
    TBitmap* b = Scratch();
    TCanvas* c = b->Canvas();
    c->Font = font;
    c->Font.Color = clWhite;
    c->Font.Orientation = 0;
    st.w = c->TextWidth(text);
    st.h = c->TextHeight(text);
    // A margin all round catches overhangs (italics, accents) outside the text's cell.
    const std::int64_t m = std::int64_t(st.h) + 4;
    const std::int64_t bw64 = std::int64_t(st.w) + 2 * m, bh64 = std::int64_t(st.h) + 2 * m;
    if (st.w < 0 || st.h < 0 || bw64 * bh64 > kMaxStampPixels) {
        st.direct = true;
        ++g_stampCount;
        ++g_stampEpoch;
        return *texts.insert(text, std::move(st));
    }
    const int bw = int(bw64), bh = int(bh64);
    if (b->Width() < bw || b->Height() < bh) b->SetSize(std::max(b->Width(), bw), std::max(b->Height(), bh));
    if (b->Width() < bw || b->Height() < bh) {   // no memory for the scratch
        delete g_scratch;
        g_scratch = nullptr;
        st.direct = true;
        ++g_stampCount;
        ++g_stampEpoch;
        return *texts.insert(text, std::move(st));
    }
    c->Brush.Style = bsSolid;
    c->Brush.Bitmap = nullptr;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, bw, bh));
    c->Brush.Style = bsClear;
    c->TextOut(m, m, text);
    const QImage& img = b->Image();
    for (int yy = 0; yy < bh; ++yy) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(yy));
        int xx = 0;
        while (xx < bw) {
            while (xx < bw && (row[xx] & 0xFFFFFFu) == 0) ++xx;
            if (xx >= bw) break;
            const int s = xx;
            while (xx < bw && (row[xx] & 0xFFFFFFu) != 0) ++xx;
            st.spans.push_back({yy - int(m), s - int(m), xx - int(m)});
        }
    }
    if (!st.spans.empty()) {
        st.left = st.top = std::numeric_limits<int>::max();
        st.right = st.bottom = std::numeric_limits<int>::min();
        for (const TextSpan& sp : st.spans) {
            st.left = std::min(st.left, sp.x0);
            st.right = std::max(st.right, sp.x1);
            st.top = std::min(st.top, sp.y);
            st.bottom = std::max(st.bottom, sp.y + 1);
        }
        const int iw = st.right - st.left, ih = st.bottom - st.top;
        if (iw * ih <= kMaxInkPixels && g_inkBytes + std::int64_t(iw) * ih * 8 <= kMaxInkBytes) {
            st.small = true;
            g_inkBytes += std::int64_t(iw) * ih * 8;   // at most one offset per pixel of its bounds
            if (iw <= 32) {
                st.rowBits.assign(std::size_t(ih), 0u);
                for (const TextSpan& sp : st.spans)
                    for (int i = sp.x0; i < sp.x1; ++i) st.rowBits[std::size_t(sp.y - st.top)] |= 1u << (i - st.left);
                g_inkBytes += std::int64_t(ih) * 4;
            }
        }
    }
    if (std::int64_t(b->Width()) * b->Height() > kKeepScratchPixels) {
        delete g_scratch;
        g_scratch = nullptr;
    }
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
    if (!st.small || x + st.left < out.Left || y + st.top < out.Top || x + st.right > out.Right ||
        y + st.bottom > out.Bottom)
        return false;
    if (!st.rowBits.empty() &&
        draw_raster::FillRowBits(bits, bpl, x + st.left, y + st.top, st.rowBits.data(), int(st.rowBits.size()), colour))
        return true;
    const qsizetype stride = bpl / qsizetype(sizeof(QRgb));
    if (st.inkStride != stride) {
        st.ink.clear();
        for (const TextSpan& sp : st.spans)
            for (int i = sp.x0; i < sp.x1; ++i) st.ink.push_back(qsizetype(sp.y) * stride + i);
        st.inkStride = stride;
    }
    QRgb* const at = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl) + x;
    for (const qsizetype o : st.ink) at[o] = colour;
    return true;
}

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
    const QRgb colour = TColorToQRgb(font.Color) | 0xFF000000u;
    if (WriteSmallStamp(bits, out, bpl, x, y, *st, colour)) return;
    if (x + st->left >= out.Left && y + st->top >= out.Top && x + st->right <= out.Right && y + st->bottom <= out.Bottom) {
        // Wholly inside the target: no clipping per run.
        for (const TextSpan& s : st->spans) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + (y + s.y) * bpl);
            std::fill(row + x + s.x0, row + x + s.x1, colour);
        }
        return;
    }
    for (const TextSpan& s : st->spans) {
        const int yy = y + s.y;
        if (yy < out.Top || yy >= out.Bottom) continue;
        const int a = std::max(out.Left, x + s.x0), b = std::min(out.Right, x + s.x1);
        if (a >= b) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + yy * bpl);
        for (int i = a; i < b; ++i) row[i] = colour;
    }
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

void ClearTextStampCache()
{
    g_lastStamp = LastStamp{};
    g_fonts.clear();
    ++g_stampEpoch;
    g_lastFont = 0;
    g_stampCount = 0;
    g_spanCount = 0;
    g_inkBytes = 0;
    delete g_scratch;
    g_scratch = nullptr;
}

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
};
constexpr int kLowestKnownValue = -512, kPastKnownValues = 4096;
std::vector<KnownElevation> g_elevationStamps;

// The value's stamp when it is known (null: look it up with ElevationStampOf).
const TextStamp* KnownElevationStamp(int v)
{
    if (v < kLowestKnownValue || v >= kPastKnownValues || g_elevationStamps.empty()) return nullptr;
    const KnownElevation& k = g_elevationStamps[std::size_t(v - kLowestKnownValue)];
    return k.stamp && k.epoch == g_stampEpoch ? k.stamp : nullptr;
}

const TextStamp& ElevationStampOf(int v, const QString& text, const TFont& font)
{
    if (v < kLowestKnownValue || v >= kPastKnownValues) return StampOf(text, font);
    if (g_elevationStamps.empty()) g_elevationStamps.resize(std::size_t(kPastKnownValues - kLowestKnownValue));
    KnownElevation& k = g_elevationStamps[std::size_t(v - kLowestKnownValue)];
    if (k.stamp && k.epoch == g_stampEpoch) return *k.stamp;
    const TextStamp& st = StampOf(text, font);
    k = KnownElevation{&st, g_stampEpoch};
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

void DrawElevationValue(int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !MapBuffer) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexElevations.size())) return;
    const int c = CellSizeNow();
    if (c < 20) return;
    const TFont f = ElevationFont();
    const int v = L.HexElevations[h];
    QString scratch;
    const QString& text = NumberText(v, scratch);
    const TextStamp& st = ElevationStampOf(v, text, f);
    StampTextWith(MapBuffer, x + c / 2 - st.w / 2, y + c / 2 - st.h / 2, text, f, &st);
}

void DrawElevationLayer(int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !MapBuffer) return;
    const int c = CellSizeNow();
    if (c < 20) return;
    // DrawElevationValue for each location, with the font and the cell found once.
    const TFont f = ElevationFont();
    const auto& values = MapLayers[slot].HexElevations;
    const int n = int(values.size());
    QString scratch;
    // The buffer's rows and the colour found once for the values written pixel by pixel.
    uchar* bits = nullptr;
    int W = 0, H = 0;
    qsizetype bpl = 0;
    const bool rows = draw_raster::TargetRows(MapBuffer, bits, W, H, bpl);
    const TRect out = draw_raster::WritableRect(MapBuffer);
    const QRgb colour = TColorToQRgb(f.Color) | 0xFF000000u;
    for (const int h : hexes) {
        if (h >= n) continue;
        const int v = values[std::size_t(h)];
        const TextStamp* st = KnownElevationStamp(v);
        const QString* text = nullptr;
        if (!st) {
            text = &NumberText(v, scratch);
            st = &ElevationStampOf(v, *text, f);
        }
        const int x = HexViewX[h] + c / 2 - st->w / 2, y = HexViewY[h] + c / 2 - st->h / 2;
        if (rows && WriteSmallStamp(bits, out, bpl, x, y, *st, colour)) continue;
        if (!text) text = &NumberText(v, scratch);
        StampTextWith(MapBuffer, x, y, *text, f, st);
    }
}

namespace {
void DrawEntry(int slot, int h, int i, int x, int y, TextReach* reach);
}

void DrawTextLayer(int slot, const std::vector<std::int32_t>& hexes, TextReach* reach)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !MapBuffer) return;
    const std::vector<map_text_type_struct>& lists = MapLayers[slot].HexTextLists;
    const int n = int(lists.size());
    constexpr std::size_t kAhead = 8;   // the entries of a later location, fetched early
    for (std::size_t i = 0; i < hexes.size(); ++i) {
        if (i + kAhead < hexes.size() && hexes[i + kAhead] < n) __builtin_prefetch(lists[std::size_t(hexes[i + kAhead])].data());
        const int h = hexes[i];
        if (h >= n || lists[std::size_t(h)].empty()) continue;
        const int count = int(lists[std::size_t(h)].size());
        for (int e = 0; e < count; ++e) DrawEntry(slot, h, e, HexViewX[h], HexViewY[h], reach);
    }
}

void DrawTextEntries(int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexTextLists.size())) return;
    const int n = int(L.HexTextLists[h].size());
    for (int i = 0; i < n; ++i) DrawTextEntry(slot, h, i, x, y);
}

namespace {

// Where and in which font the entry writes its text; false when it writes nothing.
bool TextEntryLayout(int slot, int h, int i, int x, int y, TFont& f, int& tx, int& ty, int& w, int& ht,
                     const TextStamp** stamp = nullptr)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !MapBuffer) return false;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexTextLists.size())) return false;
    const map_text_type_struct& list = L.HexTextLists[h];
    if (i < 0 || i >= int(list.size())) return false;
    const text_struct& e = list[i];
    if (e.Text.isEmpty()) return false;
    if (ZoomLevel < 0 || ZoomLevel >= int(e.FontSizes.size()) || ZoomLevel >= int(e.TextAnchors.size())) return false;
    int size = e.FontSizes[ZoomLevel];
    if (size < 6) return false;
    // Drawn no taller than the map buffer's larger side: a larger text shows no more of itself
    // in the window, and its glyphs would cost memory and time by their size. The entry keeps
    // its size.
    const int maxPx = std::max(MapBuffer->Width(), MapBuffer->Height());
    size = int(std::min<std::int64_t>(size, std::max<std::int64_t>(6, std::int64_t(maxPx) * 72 / 96)));
    const int anchor = e.TextAnchors[ZoomLevel];
    if (anchor < 0 || anchor > 8) return false;

    f = TFont();
    f.Name = e.FontName;
    f.Size = size;
    f.Style = ((e.FontStyle & TextBold) ? fsBold : 0) | ((e.FontStyle & TextItalic) ? fsItalic : 0) |
              ((e.FontStyle & TextUnderline) ? fsUnderline : 0);
    f.Color = TColor(e.TextColour);
    // As MeasureText measures it (the font has no orientation), keeping the stamp for the writing.
    const TextStamp& st = StampOf(e.Text, f);
    w = st.w;
    ht = st.h;
    if (stamp) *stamp = &st;
    const int c = CellSizeNow();
    const int cx = x + c / 2, cy = y + c / 2;
    tx = 0;
    ty = 0;
    switch (anchor) {
    case 0: tx = cx - w / 2; ty = y + c; break;        // Lower Center
    case 1: tx = cx - w / 2; ty = y - ht; break;       // Upper Center
    case 2: tx = cx; ty = y + c; break;                // Lower Right
    case 3: tx = cx; ty = y - ht; break;               // Upper Right
    case 4: tx = cx - w; ty = y - ht; break;           // Upper Left
    case 5: tx = cx - w; ty = y + c; break;            // Lower Left
    case 6: tx = x - w; ty = cy - ht / 2; break;       // Center Left
    case 7: tx = x + c; ty = cy - ht / 2; break;       // Center Right
    default: tx = cx - w / 2; ty = cy - ht / 2; break; // Hex Center
    }
    return true;
}

}  // namespace

namespace {

// The pixels a stamp written at (tx, ty) touches: its runs' bounds; a text written with the
// canvas may touch anything up to the stamps' margin for overhangs round its box. False when
// the stamp writes nothing.
bool StampBox(const TextStamp& st, int tx, int ty, TRect& box)
{
    if (st.direct) {
        const int m = std::max(st.h, 0) + 4;
        box = Rect(tx - m, ty - m, tx + std::max(st.w, 0) + m, ty + std::max(st.h, 0) + m);
        return true;
    }
    if (st.spans.empty()) return false;
    box = Rect(tx + st.left, ty + st.top, tx + st.right, ty + st.bottom);
    return true;
}

// DrawTextEntry, adding the box of what it writes to `reach` when given.
void DrawEntry(int slot, int h, int i, int x, int y, TextReach* reach)
{
    TFont f;
    int tx, ty, w, ht;
    const TextStamp* st = nullptr;
    if (!TextEntryLayout(slot, h, i, x, y, f, tx, ty, w, ht, &st)) return;
    TRect box;
    if (reach && StampBox(*st, tx, ty, box)) {
        reach->left = reach->any ? std::max(reach->left, x - box.Left) : x - box.Left;
        reach->up = reach->any ? std::max(reach->up, y - box.Top) : y - box.Top;
        reach->right = reach->any ? std::max(reach->right, box.Right - x) : box.Right - x;
        reach->down = reach->any ? std::max(reach->down, box.Bottom - y) : box.Bottom - y;
        reach->any = true;
    }
    StampTextWith(MapBuffer, tx, ty, MapLayers[slot].HexTextLists[h][i].Text, f, st);
}

}  // namespace

void DrawTextEntry(int slot, int h, int i, int x, int y) { DrawEntry(slot, h, i, x, y, nullptr); }

bool TextEntryBox(int slot, int h, int i, int x, int y, TRect& box)
{
    TFont f;
    int tx, ty, w, ht;
    const TextStamp* st = nullptr;
    if (!TextEntryLayout(slot, h, i, x, y, f, tx, ty, w, ht, &st)) return false;
    return StampBox(*st, tx, ty, box);
}

int ElevationReachOver(int slot, const std::vector<std::int32_t>& hexes)
{
    const int c = CellSizeNow();
    if (slot < 0 || slot >= int(MapLayers.size()) || c < 20) return 0;
    const std::vector<std::int32_t>& values = MapLayers[std::size_t(slot)].HexElevations;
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
    return reach;
}
