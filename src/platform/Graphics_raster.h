// Pixel access shared by the bitmap, canvas and BMP units of the platform layer (not for use
// outside src/platform/Graphics*.cpp).
//
// A Surface reads and writes the pixels of a bitmap's QImage whatever its format (RGB32,
// Indexed8, Mono) as 0xFFrrggbb words; writes into palette images store the nearest entry.
#pragma once

#include <QImage>
#include <QList>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace raster {

QList<QRgb> GreyPalette();    // 256 entries, i = (i, i, i)
QList<QRgb> Vga16Palette();   // the 16 standard colours
QList<QRgb> MonoPalette();    // black, white

// The nearest palette entry of a colour (squared distance in r, g, b; first entry on ties).
class PaletteMap {
public:
    explicit PaletteMap(const QList<QRgb>& palette);
    int Index(QRgb c);

private:
    QList<QRgb> palette_;
    bool grey_ = false;       // entry i is (i, i, i) for all 256 entries
    std::unordered_map<QRgb, int> cache_;
};

int NearestIndex(const QList<QRgb>& palette, QRgb c);

// RGB32, ARGB32 (premultiplied or not), Indexed8 and Mono are read and written directly; a
// picture in any other format is read through an RGB32 copy, or converted to RGB32 for writing.
bool DirectFormat(QImage::Format f);

// Read-only access.
class Reader {
public:
    explicit Reader(const QImage& img);
    int W = 0, H = 0;
    bool Rgb32 = false;
    QRgb Get(int x, int y) const   // no bounds check; opaque result
    {
        const uchar* row = bits_ + std::ptrdiff_t(y) * bpl_;
        if (Rgb32) return reinterpret_cast<const QRgb*>(row)[x] | 0xFF000000u;
        if (mono_) return lut_[(row[x >> 3] >> (7 - (x & 7))) & 1];
        return lut_[row[x]];
    }
    const QRgb* Lut() const { return lut_; }
    bool GreyLut() const { return grey_; }   // palette image whose entry i is (i, i, i)

private:
    QImage own_;               // an RGB32 copy of a picture in any other format
    bool grey_ = false;
    const uchar* bits_ = nullptr;
    qsizetype bpl_ = 0;
    bool mono_ = false;
    QRgb lut_[256];
};

// Read-write access. Construct it once per drawing operation: it detaches the image.
class Surface {
public:
    explicit Surface(QImage& img);
    int W = 0, H = 0;
    bool Rgb32 = false;
    QRgb Get(int x, int y) const { return reader_.Get(x, y); }
    void Put(int x, int y, QRgb c)   // no bounds check
    {
        uchar* row = bits_ + std::ptrdiff_t(y) * bpl_;
        if (Rgb32) { reinterpret_cast<QRgb*>(row)[x] = c | 0xFF000000u; return; }
        PutIndexed(row, x, c);
    }
    void PutChecked(int x, int y, QRgb c)
    {
        if (x >= 0 && y >= 0 && x < W && y < H) Put(x, y, c);
    }
    // Pixels x0 .. x1 - 1 of row y in one colour (clipped).
    void FillSpan(int y, int x0, int x1, QRgb c);
    // The colour a pixel really gets when c is written (the nearest palette entry).
    QRgb Stored(QRgb c);
    const QRgb* Lut() const { return reader_.Lut(); }

private:
    void PutIndexed(uchar* row, int x, QRgb c);
    uchar* bits_ = nullptr;
    qsizetype bpl_ = 0;
    bool mono_ = false;
    Reader reader_;
    std::unique_ptr<PaletteMap> map_;   // created at the first palette write
    QImage* img_;
public:
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

}  // namespace raster
