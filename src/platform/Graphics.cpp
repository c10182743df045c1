// TBitmap, pixel access and the raster copies of TCanvas (CopyRect, Draw, StretchDraw).
#include "platform/Graphics.h"

#include "platform/Graphics_raster.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

// TColor keeps red in the low byte and QRgb keeps it in bits 16 to 23, so the bytes swap. clRed
// 0x0000FF becomes qRgb(255, 0, 0).
QRgb TColorToQRgb(TColor c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
TColor QRgbToTColor(QRgb rgb) { return TColor(qRed(rgb)) | (TColor(qGreen(rgb)) << 8) | (TColor(qBlue(rgb)) << 16); }

// ---------------------------------------------------------------------------------------------
// Pixel access

namespace raster {

// Entry i is (i, i, i). A new pf8bit bitmap gets this palette, and PaletteMap and Reader test for
// it to skip palette searches.
QList<QRgb> GreyPalette()
{
    QList<QRgb> p(256);
    for (int i = 0; i < 256; ++i) p[i] = qRgb(i, i, i);
    return p;
}

QList<QRgb> Vga16Palette()
{
    static const QRgb kColours[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return QList<QRgb>(std::begin(kColours), std::end(kColours));
}

QList<QRgb> MonoPalette() { return {qRgb(0, 0, 0), qRgb(255, 255, 255)}; }

// Squared r, g, b distance. Only a strictly smaller distance replaces the best, so ties go to the
// lower index. An exact match stops the search. An empty palette gives 0.
int NearestIndex(const QList<QRgb>& palette, QRgb c)
{
    int best = 0;
    long bestD = std::numeric_limits<long>::max();
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    for (int i = 0; i < palette.size(); ++i) {
        const QRgb p = palette[i];
        const long dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

PaletteMap::PaletteMap(const QList<QRgb>& palette) : palette_(palette)
{
    // An empty colour table gets one black entry, so Index always has an entry to answer with.
    if (palette_.isEmpty()) palette_.push_back(qRgb(0, 0, 0));
    grey_ = palette_.size() == 256;
    // The grey shortcut holds only for exactly 256 entries that each equal (i, i, i), alpha
    // ignored. A grey colour's index is then simply its red value.
    for (int i = 0; grey_ && i < 256; ++i) grey_ = (palette_[i] & 0xFFFFFF) == (QRgb(qRgb(i, i, i)) & 0xFFFFFF);
}

int PaletteMap::Index(QRgb c)
{
    // Alpha is forced opaque, so colours that differ only in alpha share one cache entry.
    c |= 0xFF000000u;
    if (grey_ && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) return qRed(c);
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    const int i = NearestIndex(palette_, c);
    // The cache is emptied once it holds more than 65536 colours, which bounds its memory on
    // pictures with many distinct colours.
    if (cache_.size() > 65536) cache_.clear();
    cache_.emplace(c, i);
    return i;
}

// These formats are read and written in place. Reader and Surface convert any other format to
// RGB32 first.
bool DirectFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied ||
           f == QImage::Format_Indexed8 || f == QImage::Format_Mono;
}

// A format that is not direct is converted into own_, which lives as long as the reader. bits_ and
// bpl_ then point into that copy rather than into the caller's picture.
Reader::Reader(const QImage& in)
    : W(in.width()), H(in.height()),
      own_(in.isNull() || DirectFormat(in.format()) ? QImage() : in.convertToFormat(QImage::Format_RGB32)),
      bits_(own_.isNull() ? in.constBits() : own_.constBits()),
      bpl_(own_.isNull() ? in.bytesPerLine() : own_.bytesPerLine())
{
    const QImage& img = own_.isNull() ? in : own_;
    const QImage::Format f = img.format();
    Rgb32 = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    mono_ = f == QImage::Format_Mono;
    if (!Rgb32) {
        const QList<QRgb> table = img.colorTable();
        grey_ = !mono_ && table.size() == 256;
        for (int i = 0; i < 256; ++i) {
            // Every one of the 256 entries is filled. An index beyond the colour table reads as
            // opaque black.
            lut_[i] = i < table.size() ? (table[i] | 0xFF000000u) : 0xFF000000u;
            // Grey only when the table has exactly 256 entries and entry i is (i, i, i). A mono
            // picture is never grey.
            grey_ = grey_ && lut_[i] == (0xFF000000u | (0x010101u * QRgb(i)));
        }
    }
}

static QImage& WritableFormat(QImage& img)
{
    // Converts the caller's image itself, so the surface's writes land in the picture the caller
    // holds.
    if (!img.isNull() && !DirectFormat(img.format())) img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

// WritableFormat runs before the bits are taken, so bits_, bpl_ and the reader all see the
// converted picture.
Surface::Surface(QImage& img)
    : bits_(WritableFormat(img).bits()), bpl_(img.bytesPerLine()), mono_(img.format() == QImage::Format_Mono),
      reader_(img), img_(&img)
{
    W = img.width();
    H = img.height();
    Rgb32 = reader_.Rgb32;
}

Surface::~Surface() = default;

void Surface::PutIndexed(uchar* row, int x, QRgb c)
{
    // The palette map is built on the first indexed write and then reused for the rest of this
    // surface's writes.
    if (!map_) map_ = std::make_unique<PaletteMap>(img_->colorTable());
    const int i = map_->Index(c);
    if (mono_) {
        // Mono rows are packed most significant bit first. For x 10 that is byte 1 with mask 0x80
        // >> 2 = 0x20. Any non-zero index sets the bit.
        const uchar bit = uchar(0x80 >> (x & 7));
        if (i) row[x >> 3] |= bit;
        else row[x >> 3] &= uchar(~bit);
    } else {
        row[x] = uchar(i);
    }
}

// The colour a pixel would actually hold after a write. On a palette picture this is the nearest
// entry, read back through the lookup table.
QRgb Surface::Stored(QRgb c)
{
    if (Rgb32) return c | 0xFF000000u;
    if (!map_) map_ = std::make_unique<PaletteMap>(img_->colorTable());
    return Lut()[map_->Index(c)];
}

// Clips to the picture, with x1 exclusive. A row outside the picture is ignored.
void Surface::FillSpan(int y, int x0, int x1, QRgb c)
{
    if (y < 0 || y >= H) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, W);
    if (x0 >= x1) return;
    uchar* row = bits_ + std::ptrdiff_t(y) * bpl_;
    if (Rgb32) {
        std::fill(reinterpret_cast<QRgb*>(row) + x0, reinterpret_cast<QRgb*>(row) + x1, c | 0xFF000000u);
    } else if (!mono_) {
        if (!map_) map_ = std::make_unique<PaletteMap>(img_->colorTable());
        // An 8-bit row needs only one palette lookup for the whole span, then a byte fill.
        std::memset(row + x0, map_->Index(c), size_t(x1 - x0));
    } else {
        // Mono bits are packed, so the span is written pixel by pixel.
        for (int x = x0; x < x1; ++x) PutIndexed(row, x, c);
    }
}

}  // namespace raster

// ---------------------------------------------------------------------------------------------
// TBitmap

namespace {

// pf4bit is held as one byte a pixel too. Only its palette differs from pf8bit.
QImage::Format MemoryFormat(TPixelFormat f)
{
    switch (f) {
    case pf1bit: return QImage::Format_Mono;
    case pf4bit:
    case pf8bit: return QImage::Format_Indexed8;
    default: return QImage::Format_RGB32;
    }
}

// pf24bit and pf32bit have no palette.
QList<QRgb> DefaultPalette(TPixelFormat f)
{
    switch (f) {
    case pf1bit: return raster::MonoPalette();
    case pf4bit: return raster::Vga16Palette();
    case pf8bit: return raster::GreyPalette();
    default: return {};
    }
}

// A new image of the format, all white, with the palette (or the default one).
QImage NewImage(int w, int h, TPixelFormat f, const QList<QRgb>& palette)
{
    QImage img(w, h, MemoryFormat(f));
    if (img.isNull()) return img;
    if (f == pf1bit || f == pf4bit || f == pf8bit) {
        const QList<QRgb> p = palette.isEmpty() ? DefaultPalette(f) : palette;
        img.setColorTable(p);
        // The white fill is the index of the palette entry nearest to white. A mono picture takes
        // any non-zero index as bit 1.
        const int white = raster::NearestIndex(p, qRgb(255, 255, 255));
        if (f == pf1bit) img.fill(uint(white ? 1 : 0));
        else img.fill(uint(white));
    } else {
        // Opaque white, keeping 0xFF in the top byte of each RGB32 word.
        img.fill(0xFFFFFFFFu);
    }
    return img;
}

}  // namespace

TBitmap::TBitmap() : canvas_(this) {}

// format_ is set before SetSize, so the first picture is made in that format.
TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format), canvas_(this)
{
    SetSize(width, height);
}

// The pixels are copied deep. The new canvas is bound to this bitmap, and only its settings come
// from the other one.
TBitmap::TBitmap(const TBitmap& other)
    : Transparent(other.Transparent), TransparentColor(other.TransparentColor),
      image_(other.image_.copy()), format_(other.format_), canvas_(this)
{
    canvas_.CopySettingsFrom(other.canvas_);
}

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this == &other) return *this;
    image_ = other.image_.copy();
    format_ = other.format_;
    Transparent = other.Transparent;
    TransparentColor = other.TransparentColor;
    canvas_.CopySettingsFrom(other.canvas_);
    return *this;
}

// canvas_ is still built with this, so after a move the canvas draws on the new bitmap, not the
// old one.
TBitmap::TBitmap(TBitmap&& other) noexcept
    : Transparent(other.Transparent), TransparentColor(other.TransparentColor),
      image_(std::exchange(other.image_, QImage())), format_(other.format_), canvas_(this)
{
    canvas_.CopySettingsFrom(other.canvas_);
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept
{
    if (this == &other) return *this;
    image_ = std::exchange(other.image_, QImage());
    format_ = other.format_;
    Transparent = other.Transparent;
    TransparentColor = other.TransparentColor;
    canvas_.CopySettingsFrom(other.canvas_);
    return *this;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_.isNull() ? 0 : image_.width(); }
int TBitmap::Height() const { return image_.isNull() ? 0 : image_.height(); }

void TBitmap::SetSize(int width, int height)
{
    // An unchanged size does nothing. This also covers an already empty bitmap asked for 0 x 0.
    if (width == Width() && height == Height()) return;
    // The product is taken in 64 bits: 50000 x 50000 would overflow an int. Any size that is not
    // positive, or is above MaxBitmapPixels, leaves the bitmap empty.
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > MaxBitmapPixels) {
        image_ = QImage();
        return;
    }
    // The old colour table carries over, so a resized palette bitmap keeps its colours.
    const QList<QRgb> palette = image_.isNull() ? QList<QRgb>() : image_.colorTable();
    QImage img = NewImage(width, height, format_, palette);
    if (img.isNull()) {
        image_ = QImage();
        return;
    }
    // Old pixels are kept only when the memory formats match, over the overlap of the old and new
    // sizes.
    if (!image_.isNull() && image_.format() == img.format()) {
        const int w = std::min(width, image_.width()), h = std::min(height, image_.height());
        // 1-bit rows are packed bits, so they go pixel by pixel. Other formats copy bytes: depth
        // 32 gives 4 bytes a pixel and Indexed8 gives 1.
        if (format_ == pf1bit) {
            raster::Reader from(image_);
            raster::Surface to(img);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) to.Put(x, y, from.Get(x, y));
        } else {
            const int bytes = w * (img.depth() / 8);
            for (int y = 0; y < h; ++y) std::memcpy(img.scanLine(y), image_.constScanLine(y), size_t(bytes));
        }
    }
    image_ = img;
}

void TBitmap::SetPixelFormat(TPixelFormat f)
{
    if (f == format_) return;
    const TPixelFormat old = format_;
    format_ = f;
    if (image_.isNull()) return;
    // Only pf24bit and pf32bit share RGB32 with nothing to convert. pf4bit and pf8bit share
    // Indexed8 but are still remapped to the new format's default palette.
    if (MemoryFormat(f) == MemoryFormat(old) && (f == pf24bit || f == pf32bit)) return;
    // The new picture has the default palette of f, and Surface::Put maps each pixel to its
    // nearest entry there.
    QImage img = NewImage(image_.width(), image_.height(), f, {});
    if (img.isNull()) {
        image_ = QImage();
        return;
    }
    raster::Reader from(image_);
    raster::Surface to(img);
    for (int y = 0; y < from.H; ++y)
        for (int x = 0; x < from.W; ++x) to.Put(x, y, from.Get(x, y));
    image_ = img;
}

std::uint8_t* TBitmap::ScanLine(int y)
{
    if (y < 0 || y >= Height()) return nullptr;
    return image_.scanLine(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= Height()) return nullptr;
    return image_.constScanLine(y);
}

// Unlike the copy assignment, Assign leaves this canvas's settings as they are.
void TBitmap::Assign(const TBitmap* other)
{
    if (other == this) return;
    // A null source empties the picture but keeps format_, Transparent and TransparentColor.
    if (!other) {
        image_ = QImage();
        return;
    }
    image_ = other->image_.copy();
    format_ = other->format_;
    Transparent = other->Transparent;
    TransparentColor = other->TransparentColor;
}

void TBitmap::ShareImage(const QImage& img, TPixelFormat format)
{
    // A null picture, or one in another memory format, goes through SetImage, and SetPixelFormat
    // then converts it to the requested format. A matching picture is adopted as it is.
    if (img.isNull() || img.format() != MemoryFormat(format)) {
        SetImage(img);
        SetPixelFormat(format);
        return;
    }
    image_ = img;
    format_ = format;
}

void TBitmap::SetImage(const QImage& img)
{
    if (img.isNull()) {
        image_ = QImage();
        return;
    }
    switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        QImage m = img.convertToFormat(QImage::Format_Mono);
        // A mono picture with fewer than two colours gets the black and white palette.
        if (m.colorCount() < 2) m.setColorTable(raster::MonoPalette());
        image_ = m;
        format_ = pf1bit;
        return;
    }
    case QImage::Format_Indexed8: {
        QImage m = img.copy();
        QList<QRgb> table = m.colorTable();
        while (table.size() < 256) table.push_back(qRgb(0, 0, 0));
        m.setColorTable(table);
        image_ = m;
        format_ = pf8bit;
        return;
    }
    case QImage::Format_Grayscale8: {
        QImage m(img.width(), img.height(), QImage::Format_Indexed8);
        m.setColorTable(raster::GreyPalette());
        // Grayscale8 bytes equal the indices of the grey palette, so rows copy straight, width
        // bytes each.
        for (int y = 0; y < img.height(); ++y) std::memcpy(m.scanLine(y), img.constScanLine(y), size_t(img.width()));
        image_ = m;
        format_ = pf8bit;
        return;
    }
    default:
        // Every other format becomes RGB32 and counts as pf24bit.
        image_ = img.convertToFormat(QImage::Format_RGB32);
        format_ = pf24bit;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// TCanvas: construction, pixels

TCanvas::TCanvas(TBitmap* owner) : owner_(owner) {}

// owner_ is not copied, so the canvas stays bound to its own bitmap.
void TCanvas::CopySettingsFrom(const TCanvas& other)
{
    Pen = other.Pen;
    Brush = other.Brush;
    Font = other.Font;
    CopyMode = other.CopyMode;
    pen_pos_ = other.pen_pos_;
    dash_pos_ = other.dash_pos_;
}

TColor TCanvas::Pixel(int x, int y) const
{
    // With no bitmap, or outside it, the answer is 0xFFFFFFFF, which no 24-bit TColor equals.
    if (!owner_) return 0xFFFFFFFFu;
    const QImage& img = owner_->Image();
    if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0xFFFFFFFFu;
    switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return QRgbToTColor(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]);
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        const int i = img.pixelIndex(x, y);
        // An index beyond the colour table reads as black.
        return i < img.colorCount() ? QRgbToTColor(img.color(i)) : clBlack;
    }
    default: return QRgbToTColor(img.pixel(x, y));
    }
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    if (!owner_) return;
    QImage& img = owner_->Image();
    if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    const QRgb rgb = TColorToQRgb(c);
    // Direct word writes only for RGB32. ARGB pictures fall through to Surface.
    if (img.format() == QImage::Format_RGB32) {
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = rgb;
        return;
    }
    if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono) {
        const int r = qRed(rgb);
        // A grey colour whose red value indexes an entry of exactly that colour is stored without
        // a search. For example, (128, 128, 128) on the grey palette gives index 128.
        if (img.format() == QImage::Format_Indexed8 && r == qGreen(rgb) && r == qBlue(rgb) && r < img.colorCount() &&
            (img.color(r) & 0xFFFFFF) == (rgb & 0xFFFFFF)) {
            img.scanLine(y)[x] = uchar(r);
            return;
        }
        // Otherwise the nearest palette entry is stored. setPixel handles the bit packing of mono
        // pictures.
        img.setPixel(x, y, uint(raster::NearestIndex(img.colorTable(), rgb)));
        return;
    }
    raster::Surface s(img);
    s.Put(x, y, rgb);
}

// ---------------------------------------------------------------------------------------------
// Raster copies

namespace {

// Every raster result carries this alpha, so RGB32 words keep 0xFF in the top byte.
constexpr QRgb kOpaque = 0xFF000000u;

// Picks the operation at compile time for the row loops. cmWhiteness reaches the last branch.
template <TCopyMode M>
inline QRgb Rop(QRgb s, QRgb d)
{
    if constexpr (M == cmSrcCopy) return s | kOpaque;
    else if constexpr (M == cmSrcAnd) return (s & d) | kOpaque;
    else if constexpr (M == cmSrcPaint) return s | d | kOpaque;
    else if constexpr (M == cmSrcInvert) return (s ^ d) | kOpaque;
    else if constexpr (M == cmNotSrcCopy) return ~s | kOpaque;
    else if constexpr (M == cmDstInvert) return ~d | kOpaque;
    else if constexpr (M == cmBlackness) return kOpaque;
    else return 0xFFFFFFFFu;
}

// Run-time dispatch for the per-pixel paths. A mode outside the enum gives the source unchanged.
inline QRgb RopAny(TCopyMode m, QRgb s, QRgb d)
{
    switch (m) {
    case cmSrcCopy: return Rop<cmSrcCopy>(s, d);
    case cmSrcAnd: return Rop<cmSrcAnd>(s, d);
    case cmSrcPaint: return Rop<cmSrcPaint>(s, d);
    case cmSrcInvert: return Rop<cmSrcInvert>(s, d);
    case cmNotSrcCopy: return Rop<cmNotSrcCopy>(s, d);
    case cmDstInvert: return Rop<cmDstInvert>(s, d);
    case cmBlackness: return Rop<cmBlackness>(s, d);
    case cmWhiteness: return Rop<cmWhiteness>(s, d);
    }
    return s;
}

// These modes ignore the source, so they run even with a null source.
bool NeedsSource(TCopyMode m) { return m != cmBlackness && m != cmWhiteness && m != cmDstInvert; }

// Row loops of the fast paths: RGB32 destination, RGB32 or palette source.
template <TCopyMode M>
void RowRgb(QRgb* d, const QRgb* s, int n)
{
    if constexpr (M == cmSrcCopy) {
        for (int i = 0; i < n; ++i) d[i] = s[i] | kOpaque;
    } else {
        for (int i = 0; i < n; ++i) d[i] = Rop<M>(s[i], d[i]);
    }
}

template <TCopyMode M>
void RowLut(QRgb* d, const uchar* s, const QRgb* lut, int n)
{
    for (int i = 0; i < n; ++i) d[i] = Rop<M>(lut[s[i]], d[i]);
}

// A grey palette (the masks of the symbol sheets): the colour is the index times 0x010101.
template <TCopyMode M>
void RowGrey(QRgb* d, const uchar* s, int n)
{
    // Index i becomes the colour (i, i, i): 0x80 * 0x010101 = 0x808080.
    for (int i = 0; i < n; ++i) d[i] = Rop<M>(QRgb(s[i]) * 0x010101u, d[i]);
}

// The destination must be 32-bit. A null lut means the source is 32-bit, and grey takes precedence
// over the lut.
template <TCopyMode M>
void CopyRowsFast(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h, const QRgb* lut,
                  bool grey = false)
{
    uchar* dbits = dst.bits();
    const qsizetype dbpl = dst.bytesPerLine();
    const uchar* sbits = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        QRgb* drow = reinterpret_cast<QRgb*>(dbits + std::ptrdiff_t(dy + y) * dbpl) + dx;
        const uchar* srow = sbits + std::ptrdiff_t(sy + y) * sbpl;
        if (grey) RowGrey<M>(drow, srow + sx, w);
        else if (lut) RowLut<M>(drow, srow + sx, lut, w);
        else RowRgb<M>(drow, reinterpret_cast<const QRgb*>(srow) + sx, w);
    }
}

bool IsRgb32(const QImage& img)
{
    const QImage::Format f = img.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Destination-only operations over the clipped rectangle.
void DestOnly(QImage& dst, TRect d, TCopyMode mode)
{
    // Reversed corners are swapped, so a rectangle drawn backwards still fills.
    if (d.Left > d.Right) std::swap(d.Left, d.Right);
    if (d.Top > d.Bottom) std::swap(d.Top, d.Bottom);
    const int x0 = std::max(d.Left, 0), x1 = std::min(d.Right, dst.width());
    const int y0 = std::max(d.Top, 0), y1 = std::min(d.Bottom, dst.height());
    if (x0 >= x1 || y0 >= y1) return;
    // Goes through Surface, so palette and mono destinations store nearest colours.
    raster::Surface s(dst);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s.Put(x, y, RopAny(mode, 0, s.Get(x, y)));
}

// The one copy routine behind CopyRect, Draw and StretchDraw.
void RasterCopy(QImage& dst, TRect d, const QImage& srcIn, TRect s, TCopyMode mode, bool transparent, QRgb tcolour)
{
    if (dst.isNull()) return;
    if (!NeedsSource(mode)) {
        DestOnly(dst, d, mode);
        return;
    }
    if (srcIn.isNull()) return;
    // A copy within one picture reads from a snapshot, so overlapping areas come out right.
    QImage snapshot;
    const QImage* srcp = &srcIn;
    // Equal bits mean one shared picture. The copy keeps writes from changing the pixels still to
    // be read.
    if (srcIn.constBits() == dst.constBits()) {
        snapshot = srcIn.copy();
        srcp = &snapshot;
    }
    const QImage& src = *srcp;
    // Transparency compares r, g and b only.
    tcolour &= 0xFFFFFFu;

    const int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
    // An empty rectangle on either side draws nothing.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

    // Equal positive sizes take the unstretched path. Equal negative sizes go to the stretched
    // path, where the two mirrorings cancel.
    if (dw == sw && dh == sh && dw > 0 && dh > 0) {
        // Unstretched: clip to both pictures.
        int sx = s.Left, sy = s.Top, dx = d.Left, dy = d.Top, w = dw, h = dh;
        // Clipping one side moves the other side by the same amount. With sx -3, dx 10 and w 20,
        // the result is sx 0, dx 13 and w 17.
        if (sx < 0) { dx -= sx; w += sx; sx = 0; }
        if (sy < 0) { dy -= sy; h += sy; sy = 0; }
        if (dx < 0) { sx -= dx; w += dx; dx = 0; }
        if (dy < 0) { sy -= dy; h += dy; dy = 0; }
        // Then the copy is limited to what both pictures hold from their start points.
        w = std::min({w, src.width() - sx, dst.width() - dx});
        h = std::min({h, src.height() - sy, dst.height() - dy});
        if (w <= 0 || h <= 0) return;

        // Fast paths need no transparency, a 32-bit destination and a 32-bit or 8-bit source.
        // Other cases use the per-pixel loop below.
        if (!transparent && IsRgb32(dst) && (IsRgb32(src) || src.format() == QImage::Format_Indexed8)) {
            raster::Reader r(src);
            const QRgb* lut = IsRgb32(src) ? nullptr : r.Lut();
            switch (mode) {
            case cmSrcCopy:
                // Only when both pictures are exactly RGB32 are whole rows copied at 4 bytes a
                // pixel.
                if (!lut && src.format() == QImage::Format_RGB32 && dst.format() == QImage::Format_RGB32) {
                    uchar* dbits = dst.bits();
                    const qsizetype dbpl = dst.bytesPerLine();
                    for (int y = 0; y < h; ++y)
                        std::memcpy(dbits + std::ptrdiff_t(dy + y) * dbpl + std::ptrdiff_t(dx) * 4,
                                    src.constScanLine(sy + y) + std::ptrdiff_t(sx) * 4, size_t(w) * 4);
                } else {
                    CopyRowsFast<cmSrcCopy>(dst, dx, dy, src, sx, sy, w, h, lut);
                }
                return;
            // Only cmSrcAnd uses the grey row loop. The other modes read grey tables through the
            // lut.
            case cmSrcAnd: CopyRowsFast<cmSrcAnd>(dst, dx, dy, src, sx, sy, w, h, lut, lut && r.GreyLut()); return;
            case cmSrcPaint: CopyRowsFast<cmSrcPaint>(dst, dx, dy, src, sx, sy, w, h, lut); return;
            case cmSrcInvert: CopyRowsFast<cmSrcInvert>(dst, dx, dy, src, sx, sy, w, h, lut); return;
            case cmNotSrcCopy: CopyRowsFast<cmNotSrcCopy>(dst, dx, dy, src, sx, sy, w, h, lut); return;
            default: break;
            }
        }
        // The general loop handles transparency and palette or mono destinations pixel by pixel.
        raster::Reader r(src);
        raster::Surface out(dst);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = r.Get(sx + x, sy + y);
                // A pixel of the see-through colour leaves the destination pixel untouched.
                if (transparent && (c & 0xFFFFFFu) == tcolour) continue;
                out.Put(dx + x, dy + y, RopAny(mode, c, out.Get(dx + x, dy + y)));
            }
        return;
    }

    // Stretched (nearest pixel); a negative extent on either side mirrors.
    bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    const int dl = std::min(d.Left, d.Right), dt = std::min(d.Top, d.Bottom);
    const int sl = std::min(s.Left, s.Right), st = std::min(s.Top, s.Bottom);
    const int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    // Only the destination pixels inside the picture are visited. The source side is checked per
    // pixel.
    const int x0 = std::max(dl, 0), x1 = std::min(dl + adw, dst.width());
    const int y0 = std::max(dt, 0), y1 = std::min(dt + adh, dst.height());
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<int> xmap(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        // Nearest pixel, with a 64-bit product. Scaling source width 4 to width 8, x - dl = 5
        // gives 5 * 4 / 8 = 2.
        int j = int(std::int64_t(x - dl) * asw / adw);
        // Mirroring reverses the index: j becomes asw - 1 - j, so 2 becomes 1 for a width of 4.
        if (mirrorX) j = asw - 1 - j;
        xmap[size_t(x - x0)] = sl + j;
    }
    raster::Reader r(src);
    raster::Surface out(dst);
    // Direct word copies only for the plain copy between 32-bit pictures with no transparency.
    const bool fast = !transparent && out.Rgb32 && r.Rgb32;
    for (int y = y0; y < y1; ++y) {
        int j = int(std::int64_t(y - dt) * ash / adh);
        if (mirrorY) j = ash - 1 - j;
        const int syy = st + j;
        // Source rows outside the picture leave their destination rows as they were.
        if (syy < 0 || syy >= r.H) continue;
        if (fast && mode == cmSrcCopy) {
            const QRgb* srow = reinterpret_cast<const QRgb*>(src.constScanLine(syy));
            QRgb* drow = reinterpret_cast<QRgb*>(dst.scanLine(y));
            for (int x = x0; x < x1; ++x) {
                const int sxx = xmap[size_t(x - x0)];
                if (sxx >= 0 && sxx < r.W) drow[x] = srow[sxx] | kOpaque;
            }
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const int sxx = xmap[size_t(x - x0)];
            if (sxx < 0 || sxx >= r.W) continue;
            const QRgb c = r.Get(sxx, syy);
            if (transparent && (c & 0xFFFFFFu) == tcolour) continue;
            out.Put(x, y, RopAny(mode, c, out.Get(x, y)));
        }
    }
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap* src)
{
    if (!owner_ || !src || src->Empty()) return;
    // The destination is the source's own size at (x, y), so Draw never stretches. The source's
    // Transparent flag applies.
    RasterCopy(owner_->Image(), Bounds(x, y, src->Width(), src->Height()), src->Image(),
               Rect(0, 0, src->Width(), src->Height()), CopyMode, src->Transparent, TColorToQRgb(src->TransparentColor));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap* src)
{
    if (!owner_ || !src || src->Empty()) return;
    RasterCopy(owner_->Image(), dest, src->Image(), Rect(0, 0, src->Width(), src->Height()), CopyMode,
               src->Transparent, TColorToQRgb(src->TransparentColor));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* src, const TRect& srcRect)
{
    if (!owner_) return;
    // A missing source canvas gives a null picture. Modes that need a source then draw nothing,
    // while cmBlackness, cmWhiteness and cmDstInvert still fill.
    static const QImage kNone;
    const QImage& from = (src && src->Owner()) ? src->Owner()->Image() : kNone;
    // CopyRect never uses see-through colours.
    RasterCopy(owner_->Image(), dest, from, srcRect, CopyMode, false, 0);
}
