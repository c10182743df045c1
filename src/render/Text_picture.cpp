// The kept pictures of the text layers' whole passes: made from what a pass drew into a bitmap of
// its own, written over the target on a redraw of the same view.

#include "render/Text_picture.h"

#include "render/Draw_layers.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace text_units {

// The picture of one layer's pass: per row of the target the span [lo, hi) holding every pixel a
// text wrote, its indices from `at` on in `indices` (one byte a pixel), and the colour of each
// index (0: none written).
struct KeptTextPicture {
    TextPassKey key;
    PassLocations locations;
    TextReach reach;
    std::array<QRgb, kTextPictureColours + 1> colours{};
    struct Row {
        std::uint32_t at;
        std::int32_t lo, hi;
    };
    std::vector<Row> rows;
    std::vector<std::uint8_t> indices;

    std::int64_t Bytes() const
    {
        return std::int64_t(sizeof(KeptTextPicture) + rows.capacity() * sizeof(Row) + indices.capacity() +
                            (locations.xs.capacity() + locations.ys.capacity() + locations.first.capacity()) *
                                sizeof(std::int32_t));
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
};
TextPictureCaches g_textPictures;

namespace {

std::int64_t PictureBound() { return kTextPictureBytesPerViewPixel * ViewPixels(); }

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

}  // namespace

bool WriteKeptTextPicture(const TextPassKey& key, const std::vector<std::int32_t>& hexes, uchar* bits, TextReach* reach)
{
    // The layer's pictures of texts it no longer has never serve again (a revision is not taken twice).
    auto& kept = g_textPictures.pictures;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const KeptTextPicture& p) { return p.key.slot == key.slot && p.key.revision != key.revision; }),
               kept.end());
    auto it = std::find_if(g_textPictures.pictures.begin(), g_textPictures.pictures.end(),
                           [&](const KeptTextPicture& p) { return p.key == key && p.locations.Same(hexes); });
    if (it == g_textPictures.pictures.end()) return false;
    const KeptTextPicture& p = *it;
    const QRgb* const colours = p.colours.data();
    for (int y = 0; y < key.height; ++y) {
        const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
        const std::uint8_t* at = p.indices.data() + r.at;
        QRgb* const row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * key.bpl) + r.lo;
        const int n = r.hi - r.lo;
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
                     const TBitmap& layer, uchar* bits)
{
    const QImage& from = layer.Image();
    const int w = key.width, h = key.height;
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
            if (const QRgb c = src[x]) {
                dst[x] = c;
                fits = fits && index.Of(c) != 0;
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
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        const KeptTextPicture::Row& r = p.rows[std::size_t(y)];
        std::uint8_t* to = p.indices.data() + r.at - r.lo;
        for (int x = r.lo; x < r.hi; ++x) to[x] = src[x] ? index.Of(src[x]) : 0;
    }
    p.colours = index.Colours();
    // The layer's picture before replaced; the oldest dropped while the new one does not fit.
    auto& kept = g_textPictures.pictures;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptTextPicture& k) { return k.key.slot == key.slot; }),
               kept.end());
    const std::int64_t bound = PictureBound();
    if (p.Bytes() > bound) return;
    while (!kept.empty() && (kept.size() >= kKeptTextPictures || TextPictureBytes() + p.Bytes() > bound))
        kept.erase(kept.begin());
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
