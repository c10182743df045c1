// The BMP codec of TBitmap (1, 4, 8, 24 and 32 bits, uncompressed) and the loading of PNG and
// JPEG pictures through Qt's readers.
//
// Every size in a BMP header is checked against the file's length before it is used, and the
// picture may not exceed MaxBitmapPixels, so a damaged or hostile file is refused cleanly.
#include "platform/Graphics.h"

#include "platform/Graphics_raster.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Files larger than 1 GiB are refused by LoadFromFile before any byte is read.
constexpr std::int64_t kMaxFileBytes = 1024LL * 1024 * 1024;

// Reads a little-endian 32-bit value byte by byte, so the result does not depend on the host's
// byte order or on the alignment of p.
std::uint32_t U32(const uchar* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const uchar* p) { return std::uint16_t(p[0] | p[1] << 8); }
// Reinterprets the same four bytes as signed, which is what lets a negative BMP height (top-down
// rows) come through as a negative number.
std::int32_t I32(const uchar* p) { return std::int32_t(U32(p)); }

// Appends v as four little-endian bytes, the byte order every BMP header field uses.
void Put32(QByteArray& b, std::uint32_t v)
{
    const char c[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    b.append(c, 4);
}
void Put16(QByteArray& b, std::uint16_t v)
{
    const char c[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    b.append(c, 2);
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    // Zero means the channel is absent, and Get then returns 0.
    std::uint32_t mask = 0;
    // shift is the position of the mask's lowest set bit and bits the length of the run of ones
    // starting there; for mask 0x00FF0000 they are 16 and 8.
    int shift = 0, bits = 0;
    explicit Channel(std::uint32_t m) : mask(m)
    {
        // A zero mask would make the first loop below run forever, so it is caught here.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    // Returns the channel of pixel v, scaled to 0..255.
    int Get(std::uint32_t v) const
    {
        if (!mask) return 0;
        const std::uint32_t x = (v & mask) >> shift;
        // Channels of eight bits or more keep their top eight bits.
        if (bits >= 8) return int(x >> (bits - 8));
        const std::uint32_t maxv = (1u << bits) - 1;
        // Narrower channels are scaled with rounding. For a 5-bit channel maxv is 31: x = 31 gives
        // 255, and x = 16 gives (4080 + 15) / 31 = 132.
        return int((x * 255 + maxv / 2) / maxv);
    }
};

// Pictures from this many bytes on are placed in memory advised for huge pages.
constexpr std::size_t kLargePictureBytes = 8u << 20;
// aligned_alloc needs a size that is a multiple of this alignment, which is why NewPictureImage
// rounds the byte count up to it.
constexpr std::size_t kHugePage = 2u << 20;

// The cleanup function handed to QImage, so memory from aligned_alloc is returned with free once
// the image no longer uses it.
void FreePictureMemory(void* data) { std::free(data); }

}  // namespace

// Returns a width x height image of the given format. Small pictures come from QImage itself; big
// ones go into their own 2 MiB-aligned block. A zero or negative size gives a null image.
QImage NewPictureImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0) return QImage();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Bytes per line, rounded up to a multiple of 4 as QImage lays rows out. For width 1000 at 32
    // bits per pixel this is 4000.
    const std::size_t bpl = ((std::size_t(width) * std::size_t(depth) + 31) / 32) * 4;
    const std::size_t bytes = bpl * std::size_t(height);
    if (bytes < kLargePictureBytes || bpl > std::size_t(std::numeric_limits<qsizetype>::max()))
        return QImage(width, height, format);
    // The size is rounded up to a whole number of huge pages; 9 MiB becomes 10 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* data = std::aligned_alloc(kHugePage, rounded);
    // If the aligned allocation fails, the ordinary QImage allocation is tried instead.
    if (!data) return QImage(width, height, format);
#ifdef MADV_HUGEPAGE
    ::madvise(data, rounded, MADV_HUGEPAGE);
#endif
    // The image wraps the block without copying it, and FreePictureMemory releases the block when
    // the image is destroyed.
    QImage img(static_cast<uchar*>(data), width, height, qsizetype(bpl), format, FreePictureMemory, data);
    // A null image never takes ownership of the block, so it is freed here before falling back.
    if (img.isNull()) {
        std::free(data);
        return QImage(width, height, format);
    }
    return img;
}

// Parses a complete BMP file held in bytes. On success it sets out and format and returns true. On
// any inconsistency it returns false and leaves both untouched.
bool DecodeBmp(const QByteArray& bytes, QImage* out, TPixelFormat* format)
{
    const std::int64_t size = bytes.size();
    const uchar* d = reinterpret_cast<const uchar*>(bytes.constData());
    // The file needs a 14-byte file header and at least the 12-byte core info header, starting
    // with the signature "BM".
    if (size < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
    // The pixel data's offset from the start of the file, read from the file header.
    const std::int64_t offBits = U32(d + 10);
    const std::int64_t hdr = U32(d + 14);
    // Accepts only the 12-byte core header or an info header of 40 to 124 bytes.
    if (hdr != 12 && (hdr < 40 || hdr > 124)) return false;
    if (14 + hdr > size) return false;

    std::int64_t width, height;
    int bpp;
    std::uint32_t compression = 0, clrUsed = 0;
    int entrySize = 4;
    bool topDown = false;
    // The 12-byte core header holds 16-bit, unsigned width and height, and its palette entries are
    // three bytes each.
    if (hdr == 12) {
        width = U16(d + 18);
        height = U16(d + 20);
        bpp = U16(d + 24);
        entrySize = 3;
    } else {
        width = I32(d + 18);
        const std::int64_t h = I32(d + 22);
        // A negative height in the longer headers means rows are stored top to bottom.
        topDown = h < 0;
        height = h < 0 ? -h : h;
        bpp = U16(d + 28);
        compression = U32(d + 30);
        clrUsed = U32(d + 46);
    }
    // Only the width can still be negative here, since the height's sign has already been removed.
    if (width < 0 || height < 0) return false;
    // Both factors fit in 31 bits, so the product cannot overflow 64 bits.
    if (width * height > MaxBitmapPixels) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // Bit-field pixels (compression 3) are accepted only at 32 bits per pixel.
    if (!(compression == 0 || (compression == 3 && bpp == 32))) return false;   // no RLE

    // Bit-field masks follow a 40-byte header, or sit inside a longer one (same offsets).
    std::int64_t paletteStart = 14 + hdr;
    // These defaults read a 32-bit pixel as blue, green, red and one unused byte, from the lowest
    // byte up.
    Channel red(0x00FF0000u), green(0x0000FF00u), blue(0x000000FFu);
    if (compression == 3) {
        if (14 + 40 + 12 > size) return false;
        red = Channel(U32(d + 54));
        green = Channel(U32(d + 58));
        blue = Channel(U32(d + 62));
        if (hdr == 40) paletteStart += 12;
    }

    QList<QRgb> palette;
    if (bpp <= 8) {
        // A colour count of 0 means the full 1 << bpp entries, and larger counts are capped. At 4
        // bpp, 0 gives 16 entries; at 8 bpp, 300 gives 256.
        std::int64_t n = clrUsed ? std::int64_t(clrUsed) : (1LL << bpp);
        n = std::min<std::int64_t>(n, 1LL << bpp);
        if (paletteStart + n * entrySize > size) return false;
        for (std::int64_t i = 0; i < n; ++i) {
            const uchar* e = d + paletteStart + i * entrySize;
            palette.push_back(qRgb(e[2], e[1], e[0]));
        }
        if (palette.isEmpty()) palette.push_back(qRgb(0, 0, 0));
    }

    // stride is a stored row rounded up to 4 bytes, and rowBytes is the part holding pixels. At
    // width 5 and 24 bpp these are 16 and 15.
    const std::int64_t stride = ((width * bpp + 31) / 32) * 4;
    const std::int64_t rowBytes = (width * bpp + 7) / 8;
    if (offBits < 14 + hdr || offBits > size) return false;
    // The last row needs only rowBytes, not a full stride, so a file whose final padding is cut
    // off is still read.
    if (width > 0 && height > 0 && offBits + stride * (height - 1) + rowBytes > size) return false;

    // Both 24- and 32-bit files are reported as pf24bit.
    const TPixelFormat fmt = bpp == 1 ? pf1bit : bpp == 4 ? pf4bit : bpp == 8 ? pf8bit : pf24bit;
    // A picture with no pixels decodes to a null image and still counts as success.
    if (width == 0 || height == 0) {
        *out = QImage();
        *format = fmt;
        return true;
    }
    const int W = int(width), H = int(height);
    // Format_Mono keeps one bit per pixel, most significant first, the same layout as the file, so
    // its rows are copied whole. Four- and eight-bit pixels both become Format_Indexed8.
    QImage img = NewPictureImage(W, H, bpp == 1 ? QImage::Format_Mono : bpp <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (img.isNull()) return false;
    // The highest index met in 4- and 8-bit pixels, used below to lengthen a short palette.
    int maxIndex = 0;
    for (int y = 0; y < H; ++y) {
        // Without topDown, file rows run bottom to top, so image row y comes from file row H - 1 -
        // y.
        const uchar* src = d + offBits + stride * (topDown ? y : H - 1 - y);
        uchar* dst = img.scanLine(y);
        switch (bpp) {
        case 1: std::memcpy(dst, src, size_t(rowBytes)); break;
        case 4:
            for (int x = 0; x < W; ++x) {
                // The high nibble of each byte holds the left pixel of the pair.
                dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
                maxIndex = std::max<int>(maxIndex, dst[x]);
            }
            break;
        case 8:
            std::memcpy(dst, src, size_t(W));
            for (int x = 0; x < W; ++x) maxIndex = std::max<int>(maxIndex, dst[x]);
            break;
        case 24: {
            QRgb* row = reinterpret_cast<QRgb*>(dst);
            const uchar* p = src;
            int x = 0;
            if constexpr (std::endian::native == std::endian::little) {
                // Blue, green, red read as one word (the row goes on after every pixel but its last).
                for (; x + 1 < W; ++x, p += 3) {
                    std::uint32_t v;
                    std::memcpy(&v, p, 4);
                    // Only the low three bytes of the little-endian word are kept; the fourth,
                    // which belongs to the next pixel, is replaced by opaque alpha.
                    row[x] = 0xFF000000u | (v & 0x00FFFFFFu);
                }
            }
            // This loop handles the last pixel, whose fourth byte may lie beyond the row, and
            // every pixel on big-endian hosts.
            for (; x < W; ++x, p += 3)
                row[x] = 0xFF000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | QRgb(p[0]);
            break;
        }
        default: {
            QRgb* row = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < W; ++x) {
                // Each 32-bit pixel is split through the masks; any alpha bits the file carries
                // are dropped, because qRgb makes the pixel opaque.
                const std::uint32_t v = U32(src + 4 * x);
                row[x] = qRgb(red.Get(v), green.Get(v), blue.Get(v));
            }
            break;
        }
        }
    }
    if (bpp == 1) {
        // Pixels beyond a one-entry palette read as black.
        while (palette.size() < 2) palette.push_back(qRgb(0, 0, 0));
    } else if (bpp <= 8) {
        // An index beyond the palette reads as black; the palette itself is kept as the file has it.
        while (palette.size() <= maxIndex) palette.push_back(qRgb(0, 0, 0));
        // Four-bit pictures always get all 16 entries, matching the 16 indices a nibble can hold.
        if (bpp == 4)
            while (palette.size() < 16) palette.push_back(qRgb(0, 0, 0));
    }
    if (bpp <= 8) img.setColorTable(palette);
    *out = img;
    *format = fmt;
    return true;
}

namespace {

// A picture laid out as a BMP file: the image in the format its pixels are stored from, the
// header with the palette, and the size of a row and of the whole file.
struct BmpLayout {
    // The picture converted to Format_Mono, Format_Indexed8 or Format_RGB32, whichever bpp calls
    // for.
    QImage image;
    int bpp = 24;
    int width = 0, height = 0;
    // Bytes per stored row, padded to a multiple of 4.
    std::int64_t stride = 0;
    // Size of the whole file: header, palette and every row.
    std::int64_t total = 0;
    QList<QRgb> palette;
    QByteArray header;   // file and info headers, then the palette
};

// Works out everything a BMP writer needs for image in the given format, short of the pixel rows.
// Both EncodeBmp and SaveToFile start from it.
BmpLayout LayOutBmp(const QImage& imageIn, TPixelFormat format)
{
    BmpLayout l;
    switch (format) {
    case pf1bit: l.bpp = 1; break;
    case pf4bit: l.bpp = 4; break;
    case pf8bit: l.bpp = 8; break;
    case pf24bit: l.bpp = 24; break;
    case pf32bit: l.bpp = 32; break;
    }
    const int bpp = l.bpp;
    // The image is converted only when its format differs from the one bpp calls for; 32-bit
    // output uses Format_RGB32 as well.
    QImage image = imageIn;
    if (!image.isNull()) {
        if (bpp == 1 && image.format() != QImage::Format_Mono) image = image.convertToFormat(QImage::Format_Mono);
        else if ((bpp == 4 || bpp == 8) && image.format() != QImage::Format_Indexed8) image = image.convertToFormat(QImage::Format_Indexed8);
        else if (bpp >= 24 && image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    }
    // A null image is laid out as a 0 x 0 picture, a header with no rows.
    const int W = image.isNull() ? 0 : image.width(), H = image.isNull() ? 0 : image.height();

    QList<QRgb> palette;
    if (bpp <= 8) {
        palette = image.isNull() ? QList<QRgb>() : image.colorTable();
        // The palette is cut to the 2, 16 or 256 entries the depth can index.
        const int maxEntries = 1 << bpp;
        if (palette.size() > maxEntries) palette.resize(maxEntries);
        const QList<QRgb> fallback = bpp == 1 ? raster::MonoPalette() : bpp == 4 ? raster::Vga16Palette() : raster::GreyPalette();
        if (palette.isEmpty()) palette = fallback;
        // One- and four-bit palettes are padded to their full size; an 8-bit palette keeps its own
        // length.
        if (bpp < 8)
            while (palette.size() < maxEntries) palette.push_back(qRgb(0, 0, 0));
    }
    // At width 5 and 24 bpp the stride is 16 bytes.
    const std::int64_t stride = ((std::int64_t(W) * bpp + 31) / 32) * 4;
    const std::uint32_t paletteBytes = std::uint32_t(palette.size()) * 4;
    // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry; a 256-entry palette gives 54 + 1024 = 1078.
    const std::uint32_t offBits = 14 + 40 + paletteBytes;
    const std::int64_t total = offBits + stride * H;

    QByteArray& b = l.header;
    b.reserve(qsizetype(offBits));
    b.append("BM", 2);
    Put32(b, std::uint32_t(total));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 40);
    Put32(b, std::uint32_t(W));
    // A positive height declares bottom-up rows, which is why the writers emit the last image row
    // first.
    Put32(b, std::uint32_t(H));
    // Number of colour planes, which is always 1.
    Put16(b, 1);
    Put16(b, std::uint16_t(bpp));
    Put32(b, 0);                                  // BI_RGB
    // Size of the pixel data: stride times height.
    Put32(b, std::uint32_t(stride * H));
    Put32(b, 3780);                               // 96 dpi
    Put32(b, 3780);
    // The number of palette entries used; 0 for true-colour output.
    Put32(b, bpp <= 8 ? std::uint32_t(palette.size()) : 0);
    Put32(b, 0);
    for (QRgb c : palette) {
        // Palette entries are stored as blue, green, red and a zero byte.
        const char e[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        b.append(e, 4);
    }
    l.image = image;
    l.width = W;
    l.height = H;
    l.stride = stride;
    l.total = total;
    l.palette = palette;
    return l;
}

// Writes image row y as the file stores it into r (stride bytes, zero past the pixels).
void FillBmpRow(const BmpLayout& l, raster::PaletteMap& map16, int y, uchar* r)
{
    // Clearing the whole stride first leaves zeros in the row's padding and in the low nibble of a
    // 4-bit row's last byte.
    std::memset(r, 0, size_t(l.stride));
    const int W = l.width;
    const uchar* src = l.image.constScanLine(y);
    switch (l.bpp) {
    case 1: std::memcpy(r, src, size_t((W + 7) / 8)); break;
    case 4:
        for (int x = 0; x < W; ++x) {
            int i = src[x];
            // Format_Indexed8 can hold indices up to 255, but a nibble cannot, so such a pixel is
            // stored by looking up its colour in map16.
            if (i >= 16) i = map16.Index(l.image.color(i));
            r[x >> 1] |= uchar((x & 1) ? i : i << 4);
        }
        break;
    case 8: std::memcpy(r, src, size_t(W)); break;
    case 24: {
        const QRgb* p = reinterpret_cast<const QRgb*>(src);
        for (int x = 0; x < W; ++x) {
            // The file stores 24-bit pixels in blue, green, red order.
            r[3 * x] = uchar(qBlue(p[x]));
            r[3 * x + 1] = uchar(qGreen(p[x]));
            r[3 * x + 2] = uchar(qRed(p[x]));
        }
        break;
    }
    default: {
        const QRgb* p = reinterpret_cast<const QRgb*>(src);
        for (int x = 0; x < W; ++x) {
            r[4 * x] = uchar(qBlue(p[x]));
            r[4 * x + 1] = uchar(qGreen(p[x]));
            r[4 * x + 2] = uchar(qRed(p[x]));
            // The fourth byte of a 32-bit pixel is written as zero.
            r[4 * x + 3] = 0;
        }
        break;
    }
    }
}

}  // namespace

// Builds a whole BMP file in memory, the same bytes SaveToFile writes.
QByteArray EncodeBmp(const QImage& imageIn, TPixelFormat format)
{
    const BmpLayout l = LayOutBmp(imageIn, format);
    QByteArray b = l.header;
    // The added bytes are filled row by row below, and each row's padding is cleared by
    // FillBmpRow.
    b.resize(qsizetype(l.total));
    // Indices of an 8-bit image beyond a 16-entry palette are stored as their nearest entry.
    raster::PaletteMap map16(l.palette);
    uchar* r = reinterpret_cast<uchar*>(b.data()) + l.header.size();
    // The loop starts at the last image row, because the header's positive height means rows are
    // stored bottom up.
    for (int y = l.height - 1; y >= 0; --y, r += l.stride) FillBmpRow(l, map16, y, r);
    return b;
}

// Loads a BMP, PNG or JPEG file. On any failure it returns false and leaves image_ and format_ as
// they were.
bool TBitmap::LoadFromFile(const QString& path)
{
    QFile f(ToLocalPath(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() > kMaxFileBytes) return false;
    // A large picture is read through a mapping of its file rather than a copy of it.
    uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr;
    // fromRawData wraps the mapped bytes without copying them. Because bytes is declared after f,
    // it is destroyed before f, and so before the file and its mapping. If mapping fails, the file
    // is read in full instead.
    const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(f.size()))
                                    : f.readAll();
    // The content decides the decoder, whatever the file's extension says; anything starting with
    // "BM" goes to DecodeBmp.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        QImage img;
        TPixelFormat fmt = pf24bit;
        if (!DecodeBmp(bytes, &img, &fmt)) return false;
        image_ = img;
        format_ = fmt;
        return true;
    }
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    // QImageReader finds the format from the data, and only PNG and JPEG are accepted.
    const QByteArray kind = reader.format().toLower();
    if (kind != "png" && kind != "jpeg" && kind != "jpg") return false;
    const QSize sz = reader.size();
    // The size in the header is checked before decoding, so a huge picture is refused without
    // being decoded. When the reader cannot report a size, only the decode's own result decides.
    if (sz.isValid() && std::int64_t(sz.width()) * sz.height() > MaxBitmapPixels) return false;
    const QImage img = reader.read();
    if (img.isNull()) return false;
    // Pictures read this way are kept as Format_RGB32 and reported as pf24bit.
    image_ = img.convertToFormat(QImage::Format_RGB32);
    format_ = pf24bit;
    return true;
}

// Writes image_ in format_ as a BMP file through SafeFile. It returns false if opening or any
// write fails, and otherwise the result of Commit.
bool TBitmap::SaveToFile(const QString& path) const
{
    // The rows go to the file a few at a time: a large sheet is never held twice in memory.
    const BmpLayout l = LayOutBmp(image_, format_);
    SafeFile f(ToLocalPath(path));
    if (!f.Open() || !f.Write(l.header)) return false;
    raster::PaletteMap map16(l.palette);
    // Each write holds about 1 MiB of rows, between 1 and 65536 rows. A 4000-byte stride gives 262
    // rows; a zero stride counts as 1 byte, giving 1048576, which is clamped to 65536.
    const int rowsPerWrite = int(std::clamp<std::int64_t>((1 << 20) / std::max<std::int64_t>(l.stride, 1), 1, 1 << 16));
    // The buffer is never larger than the picture's own rows, and it still holds one row when the
    // height is 0.
    QByteArray chunk(qsizetype(l.stride * std::min(rowsPerWrite, std::max(l.height, 1))), '\0');
    for (int y = l.height - 1; y >= 0;) {
        uchar* r = reinterpret_cast<uchar*>(chunk.data());
        int rows = 0;
        for (; rows < rowsPerWrite && y >= 0; ++rows, --y, r += l.stride) FillBmpRow(l, map16, y, r);
        // The last chunk may hold fewer rows, so only stride * rows bytes are written.
        if (!f.Write(chunk.constData(), l.stride * rows)) return false;
    }
    return f.Commit();
}
