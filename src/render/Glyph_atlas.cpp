// The glyph atlas: the pictures of a font's glyphs and the advances of its pairs, made once, that
// the stamps of most map texts are made from without the shaper.

#include "render/Text_stamps.h"

#include "render/Draw_layers.h"
#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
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

using namespace text_units;

// ---- the glyph atlas ---------------------------------------------------------------------------

namespace text_units {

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
constexpr std::size_t kMaxAtlases = 32;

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

// A glyph of a text and where its picture goes (from the text's top-left).
struct PlacedGlyph {
    const GlyphPic* glyph;
    int x;
};

// What the atlas unit keeps, with its reset (ClearGlyphAtlases): at most kMaxAtlases atlases
// (each a font's glyph pictures and pair advances, kAtlasChars of each; beyond them all are made
// again when next needed), the text layer pass under way and the glyphs placed for the text
// measured last (one text's).
struct GlyphAtlasCaches {
    std::vector<std::unique_ptr<GlyphAtlas>> atlases;
    std::size_t lastAtlas = 0;
    PassAhead ahead;
    std::vector<PlacedGlyph> placed;
};
GlyphAtlasCaches g_atlas;

// The atlas of the font; null when its texts go to the shaper.
GlyphAtlas* AtlasOf(const TFont& f)
{
    if (f.Orientation != 0 || (f.Style & (fsUnderline | fsStrikeOut))) return nullptr;
    auto same = [&](const GlyphAtlas& a) {
        return a.font.Size == f.Size && a.font.Style == f.Style &&
               (a.font.Name.constData() == f.Name.constData() || a.font.Name == f.Name);
    };
    GlyphAtlas* a = nullptr;
    if (g_atlas.lastAtlas < g_atlas.atlases.size() && same(*g_atlas.atlases[g_atlas.lastAtlas])) {
        a = g_atlas.atlases[g_atlas.lastAtlas].get();
    } else {
        for (std::size_t i = 0; i < g_atlas.atlases.size() && !a; ++i)
            if (same(*g_atlas.atlases[i])) {
                g_atlas.lastAtlas = i;
                a = g_atlas.atlases[i].get();
            }
    }
    if (!a) {
        // A bound on their memory (each holds a font's glyphs and pairs): beyond it they are
        // made again when next needed.
        if (g_atlas.atlases.size() >= kMaxAtlases) g_atlas.atlases.clear();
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
        g_atlas.atlases.push_back(std::move(made));
        g_atlas.lastAtlas = g_atlas.atlases.size() - 1;
        a = g_atlas.atlases.back().get();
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
    if (!g_atlas.ahead.hexes || g_atlas.ahead.next < g_atlas.ahead.readyTo) return;
    const std::vector<std::int32_t>& hexes = *g_atlas.ahead.hexes;
    const std::size_t end = std::min(hexes.size(), g_atlas.ahead.next + kReadyAhead);
    g_atlas.ahead.readyTo = end;
    const TextLists& revised = MapLayers[std::size_t(g_atlas.ahead.slot)].HexTextLists;
    const std::vector<map_text_type_struct>& lists = revised.AsStored();
    const int z = ZoomLevel, largest = g_atlas.ahead.largest;
    const TextSlotSizes sizes = PendingTextSizesOf(revised, z);
    for (std::size_t k = g_atlas.ahead.next; k < end; ++k) {
        // A bound on one line for the shaper: the rest is made when a text there needs it.
        if (blocks.size() >= kBlocksAhead) {
            g_atlas.ahead.readyTo = k;
            return;
        }
        const std::size_t h = std::size_t(hexes[k]);
        if (h >= lists.size()) continue;
        for (const text_struct& e : lists[h]) {
            if (e.Text.isEmpty()) continue;
            int size = 0, anchor = 0;
            if (sizes.from >= 0) sizes.Of(e, size, anchor);
            else if (z >= 0 && z < int(e.FontSizes.size())) size = e.FontSizes[std::size_t(z)];
            else continue;
            size = std::min(size, largest);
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

// The text's measure from its glyphs, without making its stamp; false when the atlas cannot
// write it.
bool AtlasMeasure(GlyphAtlas& at, const QString& text, TextMeasure& m)
{
    if (!PlaceGlyphs(at, text, g_atlas.placed, m.w)) return false;
    m.h = at.height;
    // As ShapeStamp decides it: a text whose scratch would be too large is written directly.
    const std::int64_t margin = std::int64_t(m.h) + 4;
    m.direct = m.w < 0 || (std::int64_t(m.w) + 2 * margin) * (std::int64_t(m.h) + 2 * margin) > kMaxStampPixels;
    m.left = m.right = m.top = m.bottom = 0;
    bool any = false;
    for (const PlacedGlyph& p : g_atlas.placed) {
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
    for (const PlacedGlyph& p : g_atlas.placed)
        glyphRows = glyphRows && (p.glyph->spans.empty() || !p.glyph->rows.empty());
    if (glyphRows) {
        // The row bits from the glyphs' rows; no runs kept.
        st.small = iw * ih <= kMaxInkPixels;
        st.rowWords = (iw + 31) / 32;
        st.rowBits.assign(std::size_t(st.rowWords) * std::size_t(ih), 0u);
        std::uint32_t* bits = &st.rowBits[0];
        for (const PlacedGlyph& p : g_atlas.placed) {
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
    for (const PlacedGlyph& p : g_atlas.placed) n += p.glyph->spans.size();
    st.spans.resize(n);
    TextSpan* to = st.spans.data();
    for (const PlacedGlyph& p : g_atlas.placed) {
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

void BeginPassAhead(int slot, const std::vector<std::int32_t>* hexes, int largest)
{
    g_atlas.ahead = PassAhead{slot, hexes, 0, 0, largest};
}

void PassAheadAt(std::size_t k) { g_atlas.ahead.next = k; }

void EndPassAhead() { g_atlas.ahead = PassAhead{}; }

void ClearGlyphAtlases()
{
    g_atlas.atlases.clear();
    g_atlas.lastAtlas = 0;
}

std::int64_t GlyphAtlasBytes()
{
    std::int64_t bytes = std::int64_t(g_atlas.placed.capacity() * sizeof(PlacedGlyph));
    for (const std::unique_ptr<GlyphAtlas>& a : g_atlas.atlases) {
        bytes += std::int64_t(sizeof(GlyphAtlas) + a->glyphs.capacity() * sizeof(GlyphPic) +
                              a->pairs.capacity() * sizeof(std::unique_ptr<PairRow>));
        for (const GlyphPic& g : a->glyphs)
            bytes += std::int64_t(g.spans.capacity() * sizeof(TextSpan) + g.rows.capacity() * sizeof(std::uint64_t));
        for (const std::unique_ptr<PairRow>& r : a->pairs)
            if (r) bytes += std::int64_t(sizeof(PairRow));
    }
    return bytes;
}

}  // namespace text_units
