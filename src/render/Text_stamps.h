// What the units that write text share (renderer only): the stamps texts are written from, kept
// per font and per text (Text_stamps.cpp) and per map text entry; the glyph atlas they are made
// from (Glyph_atlas.cpp); and the pieces the elevation values (Draw_elevation.cpp) and the text
// layer (Draw_text.cpp) take from each other.
#pragma once

#include "core/Layer_store.h"
#include "platform/Graphics.h"
#include "render/Draw_raster.h"
#include "render/Render_pass.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace text_units {

// ---- stamps ---------------------------------------------------------------------------------------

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
    mutable std::int64_t inkBytes = 0;   // what the ink takes once made (counted in the caches' inkBytes)
};
constexpr int kMaxRowWords = 4;

// Whether the stamp writes any pixel.
inline bool WritesPixels(const TextStamp& st) { return st.right > st.left; }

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

// The stamp found last: a text is measured and then written, and both ask for its stamp. Its
// text is the cache's own key, and both stay where they are while no stamp is added or freed.
struct LastStamp {
    const TextStamp* stamp = nullptr;
    const QString* text = nullptr;
    std::size_t font = 0;
    std::uint64_t epoch = 0;
};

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

// ---- the stamps of text entries -------------------------------------------------------------------

// The stamps of the map's text entries, found by their entry (layer slot, location, index) and
// checked against the entry's text by where its characters lie: the stamp keeps a share of
// them, so while the entry's text has its characters at that place it is the same text. They
// take at most kEntryBytesPerViewPixel bytes per pixel of the view buffer: beyond it, those that
// left the view longest ago are dropped first, then those in view (a stamp's age: the last pass
// that drew or measured it, or that found it in view when stamps were dropped); those the pass
// under way drew stay, and a text that finds the budget full of them is written from a stamp
// made for it alone and not kept (a loose stamp).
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
// Open addressing by key, a power of two long: a slot holds the key with its entry + 1 (0: free),
// so that a probe reads no entry but the one found.
struct EntrySlot {
    std::uint64_t key = 0;
    std::uint32_t entry = 0;
};

// What the text units keep of their stamps, with its reset (ClearTextStampCache). Its memory is
// bounded: the stamps per font by kMaxStamps and kMaxCachedSpans (emptied beyond them), their
// inks by kMaxInkBytes, the scratch by kKeepScratchPixels after a large stamp, and the entries'
// stamps by EntryBudget() (kEntryBytesPerViewPixel bytes per pixel of the view, at least
// kLeastEntryBytes), with the loose stamp of one text beside them.
struct TextStampCaches {
    std::int64_t inkBytes = 0;   // what the inks of every stamp take
    std::vector<FontStamps> fonts;
    // Counts the changes that may move or free stamps (a stamp added, the cache emptied): a
    // stamp found under the same count is still where it was found.
    std::uint64_t stampEpoch = 1;
    std::size_t lastFont = 0;
    std::size_t stampCount = 0;
    std::int64_t spanCount = 0;
    std::unique_ptr<TBitmap> scratch;
    LastStamp lastStamp;
    SharedText shared[1024];

    std::vector<EntryStamp> entries;
    std::vector<EntrySlot> entryIndex;
    std::int64_t entryBytes = 0;
    std::uint64_t useTick = 1;
    // Counts the changes that may move, free or remake an entry's stamp (one stored, the stamps
    // swept or emptied): a stamp found under the same count is still where it was found.
    std::uint64_t entryEpoch = 1;
    std::int64_t madeFromGlyphs = 0, madeByShaper = 0;
    std::int64_t budgetForTests = 0;   // tests: the entries' budget (0: by the view)
    // The stamp of the text written last without keeping one; how many such were made.
    TextStamp loose;
    std::int64_t looseMade = 0;
    // The pass (useTick) whose stamps filled the budget: a sweep found nothing else to drop.
    std::uint64_t fullAtTick = 0;

    // The bytes it holds now (the stamps' runs, bits and inks, the entries and the scratch).
    std::int64_t HeldBytes() const;
};
extern TextStampCaches g_stamps;

// The text's stamp in the font, kept; with `fromGlyphs` made from the font's glyphs where they
// can write it.
const TextStamp& StampOf(const QString& text, const TFont& font, bool fromGlyphs = false);
// The bounds of the runs (right and bottom exclusive); the runs are not empty.
void BoundsOfSpans(const std::vector<TextSpan>& spans, int& left, int& top, int& right, int& bottom);
// The stamp's bounds (unless `boundsKnown`) and the forms it is written in from its runs.
void FinishStamp(TextStamp& st, bool boundsKnown = false);
// The text's stamp as the canvas writes it in the font; direct when the scratch cannot hold it.
void ShapeStamp(const QString& text, const TFont& font, TextStamp& st, int knownW = -1, int knownH = -1);
// A small stamp written at (x, y) pixel by pixel when it lies wholly inside `out`; false
// (nothing written) otherwise. `end` is one past the last byte of the target's rows.
bool WriteSmallStamp(uchar* bits, const TRect& out, qsizetype bpl, const uchar* end, int x, int y, const TextStamp& st,
                     QRgb colour);
// The stamp (not direct) written at (x, y) in the colour, inside `out` only.
void WriteStamp(uchar* bits, const TRect& out, qsizetype bpl, const uchar* end, int x, int y, const TextStamp& st,
                QRgb colour);
// StampText with the text's stamp in the font when the caller has it (null: looked up).
void StampTextWith(TBitmap* dst, int x, int y, const QString& text, const TFont& font, const TextStamp* known);

// ---- the glyph atlas ------------------------------------------------------------------------------

struct GlyphAtlas;
// What a text writes: its size as TextWidth and TextHeight give it, whether it is written with
// the canvas (direct) and, else, the bounds of its pixels (none: left == right).
struct TextMeasure {
    int w = 0, h = 0;
    bool direct = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The atlas of the font; null when its texts go to the shaper.
GlyphAtlas* AtlasOf(const TFont& f);
// The measure of the text from the atlas's glyphs; false when the atlas cannot write it.
bool AtlasMeasure(GlyphAtlas& at, const QString& text, TextMeasure& m);
// The stamp of the text whose glyphs AtlasMeasure placed last for `m`.
void AtlasStamp(const TextMeasure& m, TextStamp& st);
// The text's stamp made from the atlas's glyphs (`made` false when it cannot be).
void AtlasStampOf(GlyphAtlas& at, const QString& text, TextStamp& st, bool& made);
TextMeasure MeasureOfStamp(const TextStamp& st);
// The text layer pass under way, for the glyphs its next texts need (made with those of the
// texts a few locations ahead): begun with the layer, its locations and the largest size its
// texts are drawn at; at the k-th location; ended.
void BeginPassAhead(int slot, const std::vector<std::int32_t>* hexes, int largest);
void PassAheadAt(std::size_t k);
void EndPassAhead();
// Empties the atlases.
void ClearGlyphAtlases();
// The bytes the atlases hold now.
std::int64_t GlyphAtlasBytes();

// ---- the entries' stamps ----------------------------------------------------------------------------

std::uint64_t EntryKey(int slot, int h, int i);
std::size_t KeyHash(std::uint64_t k);
// The entry's kept stamp for the text in the font (null: none kept).
const TextStamp* KeptEntryStamp(std::uint64_t key, const QString& text, const QString& fontName, int size, int style);
// The entry's stamp made (from the glyphs placed for `m`, else by the shaper) and kept, for a
// pass from `origin`; when the budget is full of the stamps of the pass under way, the loose
// stamp (valid till the next stamp is made).
const TextStamp& StoreEntryStamp(int origin, std::uint64_t key, const QString& text, const TFont& f,
                                 const TextMeasure* m);
// The loose stamp given up, the ink it made taken off what the inks hold.
void DropLooseStamp();
// The measure of an entry that has no kept stamp (see Text_stamps.cpp).
TextMeasure EntryMeasure(int origin, std::uint64_t key, const QString& text, const TFont& f, const TextStamp*& stamp,
                         bool& fromAtlas, bool keep);

// ---- shared by the elevation values and the text layer ---------------------------------------------

// The cell size of the current zoom slot (0 without one).
int CellSizeNow();
// The font style a text entry is written in.
int StyleOf(const text_struct& e);
// The pixels a text written at (tx, ty) touches; false when it writes nothing.
bool MeasureBox(const TextMeasure& m, int tx, int ty, TRect& box);
bool StampBox(const TextStamp& st, int tx, int ty, TRect& box);
// The text layer's kept passes forgotten (their texts' stamps are going).
void ForgetPlacements();
// The elevation layer's kept pass forgotten.
void ForgetKeptElevations();
// The bytes the elevation values and the text layer keep now.
std::int64_t ElevationCacheBytes();
std::int64_t TextLayerCacheBytes();

}  // namespace text_units
