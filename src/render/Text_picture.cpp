// The kept pictures of the text layers' whole passes: made from what a pass drew into a bitmap of
// its own, written over the target on a redraw of the same view.

#include "render/Text_picture.h"

#include "core/Layer_store.h"
#include "render/Draw_layers.h"
#include "render/Draw_raster.h"
#include "state/View_state.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace text_units {

// The picture of one layer's pass: per row of the target the span [lo, hi) holding every pixel a
// text wrote, its indices from `at` on in `indices` (one byte a pixel), and the colour of each
// index (0: none written).
// What a text of a picture's pass was written from, beside its location's pixel: its text (a
// share of the entry's: while the entry's text has its characters at the same place it is the
// same text), font (by its place in the picture's fonts), style, colour, and size and anchor at
// the pass's zoom slot as the pass read them.
struct PictureText {
    QString text;
    std::int32_t size = 0, anchor = 0;
    std::uint32_t colour = 0;
    std::uint16_t font = 0;
    std::uint8_t style = 0;
    bool sized = false;   // false: the slot gives it no size (it writes nothing)
};
// A box of the target's pixels (right, bottom exclusive; empty: right <= left).
struct PictureBox {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

struct KeptTextPicture {
    TextPassKey key;
    PassLocations locations;
    TextReach reach;
    std::array<QRgb, kTextPictureColours + 1> colours{};
    int colourCount = 0;   // indices 1.. in use
    struct Row {
        std::uint32_t at;
        std::int32_t lo, hi;
    };
    std::vector<Row> rows;
    std::vector<std::uint8_t> indices;
    // The aids of an edit (none: the layer is drawn anew after any change of its texts): per
    // pixel of the rows' spans (laid out as `indices`) the place + 1 in the pass of the location
    // whose texts wrote it last (0: none); per location of the pass the box its texts write and
    // where their records begin in `texts` (one past the last location's at the end); the fonts
    // the records name.
    std::vector<std::uint16_t> writers;
    std::vector<PictureBox> boxes;
    std::vector<std::uint32_t> firstText;
    std::vector<PictureText> texts;
    std::vector<QString> fonts;

    bool Editable() const { return !boxes.empty(); }
    std::int64_t Bytes() const
    {
        return std::int64_t(sizeof(KeptTextPicture) + rows.capacity() * sizeof(Row) + indices.capacity() +
                            (locations.xs.capacity() + locations.ys.capacity() + locations.first.capacity()) *
                                sizeof(std::int32_t)) +
               AidBytes();
    }
    std::int64_t AidBytes() const
    {
        return std::int64_t(writers.capacity() * sizeof(std::uint16_t) + boxes.capacity() * sizeof(PictureBox) +
                            firstText.capacity() * sizeof(std::uint32_t) + texts.capacity() * sizeof(PictureText) +
                            fonts.capacity() * sizeof(QString));
    }
};
// The pictures of at most this many layers are kept (the layers passed last).
constexpr std::size_t kKeptTextPictures = 4;
// Passes found to write more colours than a picture holds, remembered so that each is not drawn
// twice again (the last few).
constexpr std::size_t kRefusedPasses = 4;

// What the picture unit keeps, with its reset (ForgetTextPictures, from ClearTextStampCache): the
// pictures of the layers passed last (at most kTextPictureBytesPerViewPixel bytes per pixel of
// the view together), and the passes refused.
struct TextPictureCaches {
    std::vector<KeptTextPicture> pictures;   // passed last at the back
    std::vector<TextPassKey> refused;
    std::int64_t written = 0, made = 0;   // tests: pictures written, pictures kept
    std::int64_t revised = 0, redrawn = 0;   // tests: locations brought up to date, other locations' texts drawn for it
};
TextPictureCaches g_textPictures;

namespace {

std::int64_t PictureBound() { return kTextPictureBytesPerViewPixel * ViewPixels(); }
std::int64_t AidBound() { return kTextPictureAidBytesPerViewPixel * ViewPixels(); }
// The largest coordinate a box of the aids holds, and the most locations their writers tell apart.
constexpr int kMostBoxCoordinate = std::numeric_limits<std::int16_t>::max();
constexpr std::size_t kMostWriterLocations = std::numeric_limits<std::uint16_t>::max() - 1;

// The most a picture of the key over `locations` locations takes.
std::int64_t MostBytes(const TextPassKey& key, std::size_t locations)
{
    return std::int64_t(sizeof(KeptTextPicture)) + std::int64_t(key.height) * std::int64_t(sizeof(KeptTextPicture::Row)) +
           std::int64_t(key.width) * key.height + std::int64_t(locations) * 3 * std::int64_t(sizeof(std::int32_t));
}

// The colours of a pass by index, found by an open table twice as long as the indices.
class ColourIndex {
public:
    // The colour's index, given one when new; 0 when the colours are full.
    std::uint8_t Of(QRgb c)
    {
        if (c == last_) return lastIndex_;
        std::size_t p = std::uint32_t(c * kSpread) >> (32 - kBits);
        while (slots_[p].colour != 0 && slots_[p].colour != c) p = (p + 1) & (kSlots - 1);
        if (slots_[p].colour == 0) {
            if (count_ == kTextPictureColours) return 0;
            slots_[p] = {c, std::uint8_t(++count_)};
            colours_[count_] = c;
        }
        last_ = c;
        lastIndex_ = slots_[p].index;
        return lastIndex_;
    }
    const std::array<QRgb, kTextPictureColours + 1>& Colours() const { return colours_; }
    int Count() const { return count_; }

private:
    // Slots: 2^kBits, twice the indices; a colour's first slot from the top bits of its product
    // with 2^32 / the golden ratio (near colours land apart).
    static constexpr int kBits = 9;
    static constexpr std::size_t kSlots = std::size_t(1) << kBits;
    static constexpr std::uint32_t kSpread = 0x9E3779B1u;
    struct Slot {
        QRgb colour;
        std::uint8_t index;
    };
    std::array<Slot, kSlots> slots_{};
    std::array<QRgb, kTextPictureColours + 1> colours_{};
    int count_ = 0;
    QRgb last_ = 0;
    std::uint8_t lastIndex_ = 0;
};

// The first and one past the last pixel of the row that is not 0 (lo == hi: none).
void SpanOf(const QRgb* row, int w, std::int32_t& lo, std::int32_t& hi)
{
    int a = 0, b = w;
    while (a < b && row[a] == 0) ++a;
    while (b > a && row[b - 1] == 0) --b;
    lo = a;
    hi = b;
}

// The picture's rows [y0, y1) written over the target's rows, columns [x0, x1) only.
void WriteRows(const KeptTextPicture& p, uchar* bits, int y0, int y1, int x0, int x1)
{
    const QRgb* const colours = p.colours.data();
    for (int y = std::max(y0, 0); y < std::min(y1, p.key.height); ++y) {
        const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
        const int lo = std::max(r.lo, x0), hi = std::min(r.hi, x1);
        if (lo >= hi) continue;
        const std::uint8_t* at = p.indices.data() + r.at + (lo - r.lo);
        QRgb* const row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * p.key.bpl) + lo;
        const int n = hi - lo;
        int x = 0;
        // A word of indices at a time, skipped at once where no text wrote.
        constexpr int kAtOnce = int(sizeof(std::uint64_t));
        for (; x + kAtOnce <= n; x += kAtOnce) {
            std::uint64_t word;
            std::memcpy(&word, at + x, sizeof word);
            if (word == 0) continue;
            for (int i = 0; i < kAtOnce; ++i)
                if (const std::uint8_t c = at[x + i]) row[x + i] = colours[c];
        }
        for (; x < n; ++x)
            if (const std::uint8_t c = at[x]) row[x] = colours[c];
    }
}

// ---- bringing a picture up to date after an edit ------------------------------------------------

// The entry's record as a pass at the slot of `sizes` reads it; false when the fonts are full.
bool RecordOf(const text_struct& e, const TextSlotSizes& sizes, std::vector<QString>& fonts, PictureText& r)
{
    std::size_t f = 0;
    while (f < fonts.size() && fonts[f] != e.FontName) ++f;
    if (f == fonts.size()) {
        if (fonts.size() > std::numeric_limits<std::uint16_t>::max()) return false;
        fonts.push_back(e.FontName);
    }
    r.text = e.Text;
    r.font = std::uint16_t(f);
    r.style = e.FontStyle;
    r.colour = std::uint32_t(e.TextColour);
    r.size = r.anchor = 0;
    r.sized = sizes.Of(e, r.size, r.anchor);
    return true;
}

// Whether the entry is written as its record says; a record of the same characters lying
// elsewhere takes a share of the entry's (the next look finds them at once).
bool Unchanged(PictureText& r, const text_struct& e, const TextSlotSizes& sizes, const std::vector<QString>& fonts)
{
    int size = 0, anchor = 0;
    const bool sized = sizes.Of(e, size, anchor);
    if (sized != r.sized || (sized && (size != r.size || anchor != r.anchor))) return false;
    if (std::uint32_t(e.TextColour) != r.colour || e.FontStyle != r.style) return false;
    const QString& font = fonts[r.font];
    if ((font.constData() != e.FontName.constData() || font.size() != e.FontName.size()) && font != e.FontName) return false;
    if (e.Text.constData() == r.text.constData() && e.Text.size() == r.text.size()) return true;
    if (e.Text != r.text) return false;
    r.text = e.Text;
    return true;
}

// The records of the location's entries (none when the lists do not reach it).
bool RecordsOf(int h, const std::vector<map_text_type_struct>& lists, const TextSlotSizes& sizes,
               std::vector<QString>& fonts, std::vector<PictureText>& into)
{
    if (h < 0 || h >= int(lists.size())) return true;
    for (const text_struct& e : lists[std::size_t(h)]) {
        into.emplace_back();
        if (!RecordOf(e, sizes, fonts, into.back())) return false;
    }
    return true;
}

// The colour's index in the picture, given one when new; 0 when its colours are full.
std::uint8_t IndexOfColour(KeptTextPicture& p, QRgb c)
{
    for (int i = 1; i <= p.colourCount; ++i)
        if (p.colours[std::size_t(i)] == c) return std::uint8_t(i);
    if (p.colourCount == kTextPictureColours) return 0;
    p.colours[std::size_t(++p.colourCount)] = c;
    return std::uint8_t(p.colourCount);
}

// The picture without its aids (an edit then draws it anew).
void DropAids(KeptTextPicture& p)
{
    p.writers = {};
    p.boxes = {};
    p.firstText = {};
    p.texts = {};
    p.fonts = {};
}

PictureBox BoxOf(const TRect& r)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top) return PictureBox{};
    return PictureBox{std::int16_t(r.Left), std::int16_t(r.Top), std::int16_t(r.Right), std::int16_t(r.Bottom)};
}

// The rows from `top` given room in their spans for the columns [lo, hi) each needs (`need`,
// lo >= hi: none); false when the picture would outgrow its bound.
bool WidenRows(KeptTextPicture& p, int top, const std::vector<std::pair<int, int>>& need)
{
    bool wider = false;
    for (std::size_t i = 0; i < need.size() && !wider; ++i) {
        const auto& [lo, hi] = need[i];
        const KeptTextPicture::Row& r = p.rows[std::size_t(top) + i];
        wider = lo < hi && (lo < r.lo || hi > r.hi || r.lo >= r.hi);
    }
    if (!wider) return true;
    std::vector<KeptTextPicture::Row> rows = p.rows;
    std::uint64_t total = 0;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        KeptTextPicture::Row& r = rows[y];
        if (y >= std::size_t(top) && y < std::size_t(top) + need.size()) {
            const auto& [lo, hi] = need[y - std::size_t(top)];
            if (lo < hi) {
                if (r.lo >= r.hi) r.lo = lo, r.hi = hi;
                else r.lo = std::min(r.lo, lo), r.hi = std::max(r.hi, hi);
            }
        }
        r.at = std::uint32_t(total);
        total += std::uint64_t(r.hi - r.lo);
    }
    const std::int64_t grown = std::int64_t(total) - std::int64_t(p.indices.size());
    if (total > std::numeric_limits<std::uint32_t>::max() || p.Bytes() + 3 * grown > PictureBound() + AidBound()) return false;
    std::vector<std::uint8_t> indices(total, 0);
    std::vector<std::uint16_t> writers(total, 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const KeptTextPicture::Row& was = p.rows[y];
        const KeptTextPicture::Row& r = rows[y];
        const std::size_t n = std::size_t(was.hi - was.lo), to = r.at + std::size_t(was.lo - r.lo);
        if (n == 0) continue;
        std::memcpy(indices.data() + to, p.indices.data() + was.at, n);
        std::memcpy(writers.data() + to, p.writers.data() + was.at, n * sizeof(std::uint16_t));
    }
    p.rows = std::move(rows);
    p.indices = std::move(indices);
    p.writers = std::move(writers);
    return true;
}

// What a revision of a picture draws locations' texts with: a scratch of the target's size
// (every pixel 0 but where a location's texts were drawn last), and the pass into it.
struct ReviseScratch {
    std::unique_ptr<TBitmap> bitmap;
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    RenderPass pass;

    // The text written at the pixel: its number + 1 among those drawn (0: none).
    std::uint32_t At(int x, int y) const { return reinterpret_cast<const QRgb*>(bits + qsizetype(y) * bpl)[x] & 0xFFFFFFu; }
    void Clear(const TRect& box)
    {
        for (int y = box.Top; y < box.Bottom; ++y)
            std::memset(bits + qsizetype(y) * bpl + qsizetype(box.Left) * qsizetype(sizeof(QRgb)), 0,
                        std::size_t(box.Right - box.Left) * sizeof(QRgb));
    }
};

// Location k of the pass's texts drawn into the scratch, with the indices of their colours; false
// (the scratch cleared) when the picture's colours are full.
bool DrawLocation(KeptTextPicture& p, ReviseScratch& s, const std::vector<std::int32_t>& hexes, std::size_t k,
                  std::vector<std::uint8_t>& indices, TRect& box)
{
    std::vector<QRgb> colours;
    DrawLocationWrites(s.pass, p.key.slot, hexes[k], p.locations.xs[k], p.locations.ys[k], colours, box);
    indices.resize(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        if ((indices[i] = IndexOfColour(p, colours[i])) == 0) {
            if (box.Right > box.Left) s.Clear(box);
            return false;
        }
    return true;
}

// Location k of the pass drawn as its texts are now, where its texts wrote before and write now:
// the pixels a later location wrote stay; the others it writes take its colour; those only its
// texts wrote before take those of the locations before it that write them (drawn for it, the
// nearest first), or none. The locations before k are as their texts are now.
bool ReviseLocation(KeptTextPicture& p, ReviseScratch& s, const std::vector<std::int32_t>& hexes, std::size_t k,
                    const std::vector<map_text_type_struct>& lists, const TextSlotSizes& sizes)
{
    std::vector<std::uint8_t> indices;
    TRect now;
    if (!DrawLocation(p, s, hexes, k, indices, now)) return false;
    const bool writes = now.Right > now.Left && now.Bottom > now.Top;
    // Room in the spans for what it writes now.
    if (writes) {
        std::vector<std::pair<int, int>> need(std::size_t(now.Bottom - now.Top), {0, 0});
        for (int y = now.Top; y < now.Bottom; ++y) {
            int lo = now.Left, hi = now.Right;
            while (lo < hi && s.At(lo, y) == 0) ++lo;
            while (hi > lo && s.At(hi - 1, y) == 0) --hi;
            need[std::size_t(y - now.Top)] = {lo, hi};
        }
        if (!WidenRows(p, now.Top, need)) {
            s.Clear(now);
            return false;
        }
    }
    const PictureBox was = p.boxes[k];
    TRect all = now;
    if (!was.Empty()) {
        if (!writes) all = Rect(was.left, was.top, was.right, was.bottom);
        else all = Rect(std::min<int>(all.Left, was.left), std::min<int>(all.Top, was.top), std::max<int>(all.Right, was.right),
                        std::max<int>(all.Bottom, was.bottom));
    }
    const std::uint16_t self = std::uint16_t(k + 1);
    // The pixels only its texts wrote before and write no more, as y << 16 | x.
    std::vector<std::uint32_t> left;
    for (int y = all.Top; y < all.Bottom; ++y) {
        const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
        const bool inNow = writes && y >= now.Top && y < now.Bottom;
        for (int x = std::max(all.Left, r.lo); x < std::min(all.Right, r.hi); ++x) {
            const std::size_t at = r.at + std::size_t(x - r.lo);
            const std::uint16_t w = p.writers[at];
            if (w > self) continue;
            const std::uint32_t n = inNow && x >= now.Left && x < now.Right ? s.At(x, y) : 0;
            if (n) {
                p.writers[at] = self;
                p.indices[at] = indices[n - 1];
            } else if (w == self) {
                left.push_back(std::uint32_t(y) << 16 | std::uint32_t(x));
            }
        }
    }
    if (writes) s.Clear(now);
    // Its records and box as its texts are now.
    std::vector<PictureText> records;
    if (!RecordsOf(hexes[k], lists, sizes, p.fonts, records)) return false;
    const std::uint32_t b = p.firstText[k], e = p.firstText[k + 1];
    p.texts.erase(p.texts.begin() + std::ptrdiff_t(b), p.texts.begin() + std::ptrdiff_t(e));
    p.texts.insert(p.texts.begin() + std::ptrdiff_t(b), std::make_move_iterator(records.begin()),
                   std::make_move_iterator(records.end()));
    const std::int64_t delta = std::int64_t(records.size()) - std::int64_t(e - b);
    for (std::size_t j = k + 1; j < p.firstText.size(); ++j) p.firstText[j] = std::uint32_t(std::int64_t(p.firstText[j]) + delta);
    p.boxes[k] = BoxOf(now);
    if (writes) {
        const int x = p.locations.xs[k], y = p.locations.ys[k];
        TextReach& to = p.reach;
        to.left = to.any ? std::max(to.left, x - now.Left) : x - now.Left;
        to.up = to.any ? std::max(to.up, y - now.Top) : y - now.Top;
        to.right = to.any ? std::max(to.right, now.Right - x) : now.Right - x;
        to.down = to.any ? std::max(to.down, now.Bottom - y) : now.Bottom - y;
        to.any = true;
    }
    // The pixels left: from the nearest location before it whose texts write them (a location
    // whose box misses the bounds of those pixels is passed at once).
    TRect bounds{};
    auto boundsOfLeft = [&] {
        bounds = Rect(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0);
        for (const std::uint32_t at : left) {
            const int y = int(at >> 16), x = int(at & 0xFFFFu);
            bounds = Rect(std::min(bounds.Left, x), std::min(bounds.Top, y), std::max(bounds.Right, x + 1),
                          std::max(bounds.Bottom, y + 1));
        }
    };
    boundsOfLeft();
    for (std::size_t j = k; j-- > 0 && !left.empty();) {
        const PictureBox& box = p.boxes[j];
        if (box.Empty() || box.right <= bounds.Left || box.left >= bounds.Right || box.bottom <= bounds.Top ||
            box.top >= bounds.Bottom)
            continue;
        bool meets = false;
        for (std::size_t i = 0; i < left.size() && !meets; ++i) {
            const int y = int(left[i] >> 16), x = int(left[i] & 0xFFFFu);
            meets = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        }
        if (!meets) continue;
        TRect drawn;
        if (!DrawLocation(p, s, hexes, j, indices, drawn)) return false;
        ++g_textPictures.redrawn;
        std::size_t kept = 0;
        for (const std::uint32_t at : left) {
            const int y = int(at >> 16), x = int(at & 0xFFFFu);
            const std::uint32_t n = x >= drawn.Left && x < drawn.Right && y >= drawn.Top && y < drawn.Bottom ? s.At(x, y) : 0;
            if (!n) {
                left[kept++] = at;
                continue;
            }
            const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
            const std::size_t i = r.at + std::size_t(x - r.lo);
            p.writers[i] = std::uint16_t(j + 1);
            p.indices[i] = indices[n - 1];
        }
        left.resize(kept);
        boundsOfLeft();
        if (drawn.Right > drawn.Left) s.Clear(drawn);
    }
    for (const std::uint32_t at : left) {
        const int y = int(at >> 16), x = int(at & 0xFFFFu);
        const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
        const std::size_t i = r.at + std::size_t(x - r.lo);
        p.writers[i] = 0;
        p.indices[i] = 0;
    }
    ++g_textPictures.revised;
    return true;
}

// The picture of the view of `hexes` made before the layer's texts changed, brought up to date
// at the locations whose texts changed (found by their records) in the pass's order; false (the
// picture then serves no more) when it has no aids, too many changed, or it cannot be done.
bool RevisePicture(KeptTextPicture& p, const RenderPass& pass, const TextPassKey& key, const std::vector<std::int32_t>& hexes)
{
    if (!p.Editable() || key.slot < 0 || key.slot >= int(MapLayers.size())) return false;
    const TextLists& revised = MapLayers[std::size_t(key.slot)].HexTextLists;
    const std::vector<map_text_type_struct>& lists = revised.AsStored();
    const TextSlotSizes sizes = PendingTextSizesOf(revised, key.zoom);
    const int n = int(lists.size());
    std::vector<std::size_t> changed;
    // Location k of the pass: whether its texts are written as their records say.
    auto unchanged = [&](std::size_t k) {
        const int h = hexes[k];
        const map_text_type_struct* list = h >= 0 && h < n ? &lists[std::size_t(h)] : nullptr;
        const std::size_t entries = list ? list->size() : 0;
        const std::uint32_t b = p.firstText[k];
        bool same = p.firstText[k + 1] - b == entries;
        for (std::size_t i = 0; i < entries && same; ++i) same = Unchanged(p.texts[b + i], (*list)[i], sizes, p.fonts);
        return same;
    };
    const std::size_t count = hexes.size();
    std::vector<std::uint32_t> touched;
    if (revised.ChangedSince(p.key.revision, touched)) {
        // The lists tell which locations were reached for a change: those of the pass looked at.
        const PassLocations& at = p.locations;
        const int r0 = at.top / at.mapCols, c0 = at.top % at.mapCols;
        for (const std::uint32_t h : touched) {
            const int r = int(h) / at.mapCols - r0, c = int(h) % at.mapCols - c0;
            if (r < 0 || r >= at.rows || c < 0 || c >= at.cols) continue;
            const std::size_t k = std::size_t(r) * std::size_t(at.cols) + std::size_t(c);
            if (k < count && hexes[k] == int(h) && !unchanged(k)) changed.push_back(k);
        }
        // In the pass's order, each once.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        if (changed.size() > kMostRevisedLocations) return false;
    } else {
        // Else every location of the pass looked at. What the entries of later locations are
        // read from is fetched in steps (each location's entries, their sizes and anchors lie
        // apart in memory): a location's entries first, then its first entry's sizes and anchors.
        constexpr std::size_t kEntriesAhead = 24, kSizesAhead = 12;
        for (std::size_t k = 0; k < count; ++k) {
            if (const std::size_t a = k + kEntriesAhead; a < count && hexes[a] >= 0 && hexes[a] < n) {
                const char* at = reinterpret_cast<const char*>(lists[std::size_t(hexes[a])].data());
                __builtin_prefetch(at);
                __builtin_prefetch(at + 64);
            }
            if (const std::size_t a = k + kSizesAhead; a < count && hexes[a] >= 0 && hexes[a] < n) {
                const map_text_type_struct& later = lists[std::size_t(hexes[a])];
                if (!later.empty()) {
                    __builtin_prefetch(later[0].FontSizes.data());
                    __builtin_prefetch(later[0].TextAnchors.data());
                }
            }
            if (unchanged(k)) continue;
            changed.push_back(k);
            if (changed.size() > kMostRevisedLocations) return false;
        }
    }
    if (!changed.empty()) {
        ReviseScratch s;
        s.bitmap = TextLayerScratch(key.width, key.height, key.bpl);
        int W = 0, H = 0;
        if (!s.bitmap || !draw_raster::TargetRows(s.bitmap.get(), s.bits, W, H, s.bpl) || s.bpl != key.bpl) return false;
        s.pass = RenderPass{pass.origin, s.bitmap.get(), nullptr, nullptr};
        for (const std::size_t k : changed)
            if (!ReviseLocation(p, s, hexes, k, lists, sizes)) return false;
        if (p.Bytes() > PictureBound() + AidBound()) return false;
    }
    p.key.revision = key.revision;
    return true;
}

}  // namespace

bool WriteKeptTextPicture(const RenderPass& pass, const TextPassKey& key, const std::vector<std::int32_t>& hexes,
                          uchar* bits, TextReach* reach, const std::vector<TRect>* clips)
{
    // The layer's pictures of texts it no longer has never serve again (a revision is not taken
    // twice), but one of this view, brought up to date where its texts changed.
    auto& kept = g_textPictures.pictures;
    for (auto i = kept.begin(); i != kept.end();) {
        const bool stale = i->key.slot == key.slot && i->key.revision != key.revision &&
                           !(i->key.SameView(key) && i->locations.Same(hexes) && RevisePicture(*i, pass, key, hexes));
        i = stale ? kept.erase(i) : i + 1;
    }
    auto it = std::find_if(kept.begin(), kept.end(),
                           [&](const KeptTextPicture& p) { return p.key == key && p.locations.Same(hexes); });
    if (it == kept.end()) return false;
    const KeptTextPicture& p = *it;
    if (clips) {
        for (const TRect& c : *clips) WriteRows(p, bits, c.Top, c.Bottom, c.Left, c.Right);
    } else {
        WriteRows(p, bits, 0, key.height, 0, key.width);
    }
    if (reach && p.reach.any) {
        TextReach& to = *reach;
        to.left = to.any ? std::max(to.left, p.reach.left) : p.reach.left;
        to.up = to.any ? std::max(to.up, p.reach.up) : p.reach.up;
        to.right = to.any ? std::max(to.right, p.reach.right) : p.reach.right;
        to.down = to.any ? std::max(to.down, p.reach.down) : p.reach.down;
        to.any = true;
    }
    // Passed last: kept longest.
    std::rotate(it, it + 1, g_textPictures.pictures.end());
    ++g_textPictures.written;
    return true;
}

bool TextPictureMayBeMade(const TextPassKey& key, std::size_t locations)
{
    if (key.width <= 0 || key.height <= 0 || MostBytes(key, locations) > PictureBound()) return false;
    return std::find(g_textPictures.refused.begin(), g_textPictures.refused.end(), key) == g_textPictures.refused.end();
}

std::unique_ptr<TBitmap> TextLayerScratch(int width, int height, qsizetype bpl)
{
    if (width <= 0 || height <= 0 || bpl < qsizetype(width) * qsizetype(sizeof(QRgb))) return nullptr;
    void* memory = std::calloc(std::size_t(bpl) * std::size_t(height), 1);
    if (!memory) return nullptr;
    auto layer = std::make_unique<TBitmap>();
    {
        const QImage pixels(static_cast<uchar*>(memory), width, height, bpl, QImage::Format_RGB32,
                            [](void* m) { std::free(m); }, memory);
        layer->SetImage(pixels);
    }
    return layer;
}

void KeepTextPicture(const TextPassKey& key, const std::vector<std::int32_t>& hexes, const TextReach& reach,
                     const TBitmap& layer, uchar* bits, const std::vector<PictureWrite>& writes,
                     const std::vector<TRect>& boxes)
{
    const QImage& from = layer.Image();
    const int w = key.width, h = key.height;
    // What the pass wrote at a pixel of the layer (null: nothing).
    const std::size_t count = writes.size();
    auto writeAt = [&](QRgb c) -> const PictureWrite* {
        const std::size_t n = c & 0xFFFFFFu;
        return c != 0 && n >= 1 && n <= count ? &writes[n - 1] : nullptr;
    };
    // The texts written over the target, each row's span and the colours found.
    std::vector<KeptTextPicture::Row> rows(static_cast<std::size_t>(h));
    ColourIndex index;
    bool fits = true;
    std::uint32_t total = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        KeptTextPicture::Row& r = rows[std::size_t(y)];
        SpanOf(src, w, r.lo, r.hi);
        r.at = total;
        total += std::uint32_t(r.hi - r.lo);
        QRgb* dst = reinterpret_cast<QRgb*>(bits + qsizetype(y) * key.bpl);
        for (int x = r.lo; x < r.hi; ++x)
            if (src[x]) {
                const PictureWrite* wr = writeAt(src[x]);
                if (!wr) {   // not a text of the pass: nothing to keep a picture of
                    fits = false;
                    continue;
                }
                dst[x] = wr->colour;
                fits = fits && index.Of(wr->colour) != 0;
            }
    }
    if (!fits) {
        if (g_textPictures.refused.size() >= kRefusedPasses) g_textPictures.refused.erase(g_textPictures.refused.begin());
        g_textPictures.refused.push_back(key);
        return;
    }
    KeptTextPicture p;
    p.key = key;
    p.reach = reach;
    if (!p.locations.Take(hexes)) return;
    p.rows = std::move(rows);
    p.indices.resize(total);
    // The aids of an edit, while the pass's locations and pixels fit them and their bound.
    const std::size_t locations = hexes.size();
    const std::int64_t aids = std::int64_t(total) * std::int64_t(sizeof(std::uint16_t)) +
                              std::int64_t(locations) * std::int64_t(sizeof(PictureBox) + sizeof(std::uint32_t)) +
                              std::int64_t(count) * std::int64_t(sizeof(PictureText));
    bool editable = locations <= kMostWriterLocations && w <= kMostBoxCoordinate && h <= kMostBoxCoordinate &&
                    boxes.size() == locations && key.slot >= 0 && key.slot < int(MapLayers.size()) && aids <= AidBound();
    if (editable) p.writers.resize(total);
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
        std::uint8_t* to = p.indices.data() + r.at - r.lo;
        std::uint16_t* by = editable ? p.writers.data() + r.at - r.lo : nullptr;
        for (int x = r.lo; x < r.hi; ++x) {
            const PictureWrite* wr = writeAt(src[x]);
            to[x] = wr ? index.Of(wr->colour) : 0;
            if (by) by[x] = wr ? std::uint16_t(wr->location + 1) : 0;
        }
    }
    p.colours = index.Colours();
    p.colourCount = index.Count();
    if (editable) {
        const TextLists& revised = MapLayers[std::size_t(key.slot)].HexTextLists;
        const std::vector<map_text_type_struct>& lists = revised.AsStored();
        const TextSlotSizes sizes = PendingTextSizesOf(revised, key.zoom);
        p.boxes.reserve(locations);
        p.firstText.reserve(locations + 1);
        p.texts.reserve(count);
        for (std::size_t k = 0; k < locations && editable; ++k) {
            p.boxes.push_back(BoxOf(boxes[k]));
            p.firstText.push_back(std::uint32_t(p.texts.size()));
            editable = RecordsOf(hexes[k], lists, sizes, p.fonts, p.texts);
        }
        p.firstText.push_back(std::uint32_t(p.texts.size()));
        if (!editable || p.AidBytes() > AidBound()) DropAids(p);
    }
    // The layer's picture before replaced; the oldest dropped while the new one does not fit,
    // then the aids of the oldest while the new one's do not.
    auto& kept = g_textPictures.pictures;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptTextPicture& k) { return k.key.slot == key.slot; }),
               kept.end());
    const std::int64_t bound = PictureBound();
    auto pictures = [&] {
        std::int64_t bytes = 0;
        for (const KeptTextPicture& k : kept) bytes += k.Bytes() - k.AidBytes();
        return bytes;
    };
    auto aidBytes = [&] {
        std::int64_t bytes = 0;
        for (const KeptTextPicture& k : kept) bytes += k.AidBytes();
        return bytes;
    };
    if (p.Bytes() - p.AidBytes() > bound) return;
    while (!kept.empty() && (kept.size() >= kKeptTextPictures || pictures() + p.Bytes() - p.AidBytes() > bound))
        kept.erase(kept.begin());
    for (auto k = kept.begin(); k != kept.end() && aidBytes() + p.AidBytes() > AidBound(); ++k) DropAids(*k);
    if (aidBytes() + p.AidBytes() > AidBound()) DropAids(p);
    kept.push_back(std::move(p));
    ++g_textPictures.made;
}

void ForgetTextPictures()
{
    g_textPictures.pictures.clear();
    g_textPictures.refused.clear();
}

std::int64_t TextPictureBytes()
{
    std::int64_t bytes = std::int64_t(g_textPictures.pictures.capacity() * sizeof(KeptTextPicture) +
                                      g_textPictures.refused.capacity() * sizeof(TextPassKey));
    for (const KeptTextPicture& p : g_textPictures.pictures) bytes += p.Bytes() - std::int64_t(sizeof(KeptTextPicture));
    return bytes;
}

}  // namespace text_units

std::int64_t TextLayerPicturesWritten() { return text_units::g_textPictures.written; }
std::int64_t TextLayerPicturesMade() { return text_units::g_textPictures.made; }
std::int64_t TextLayerPictureLocationsRevised() { return text_units::g_textPictures.revised; }
std::int64_t TextLayerPictureTextsRedrawn() { return text_units::g_textPictures.redrawn; }
