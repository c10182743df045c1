// Bitmaps and the canvas that draws on them.
//
// Every drawing routine of the program works through TBitmap and TCanvas, so the raster
// semantics (copy modes, one-pixel lines, flood fills, hatch brushes, see-through colours) live
// here and nowhere else. A TBitmap wraps a QImage; its TCanvas draws on that image.
//
// Colours are TColor values r + g * 256 + b * 65536 (black is 0), as every file of the
// program stores them.
//
// Raster rules (the Windows ones, which stored symbol sheets and masks were drawn with):
// - No antialiasing anywhere: every pixel drawn gets exactly the pen, brush or font colour.
// - Lines of width 0 or 1 are Bresenham lines from the start point up to, but not including,
//   the end point. Styled pens (dash, dot, ...) only apply to such thin lines; their gaps are
//   filled with Brush.Color when Brush.Style is bsSolid and left untouched otherwise. A pen wider
//   than one pixel always draws solid (round ends), as the Windows pens of CreatePen do.
// - Shapes cover x1 .. x2 - 1 and y1 .. y2 - 1. With a psClear pen the filled area of Rectangle
//   is one pixel smaller each way (x1 .. x2 - 2), as on Windows.
// - Hatch brushes draw their lines in Brush.Color on a transparent background: the pixels
//   between the lines keep what was there. The 8 x 8 patterns are aligned to the bitmap origin.
//   A pattern brush (Brush.Bitmap) tiles its bitmap from the bitmap origin.
// - Drawing on an 8-bit (or 4-bit) bitmap stores the nearest palette entry of each colour,
//   on a 1-bit bitmap the nearer of its two colours; copies into such bitmaps do the same.
//   The raster operations work on the r, g, b values of the colours.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;

// TColor <-> Qt. The alpha of the result is opaque.
QRgb TColorToQRgb(TColor c);
TColor QRgbToTColor(QRgb rgb);

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;   // Right and Bottom are exclusive
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
inline TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
// Raster operations of CopyRect/Draw: plain copy, AND, OR, XOR ("invert"), and the two whole-area fills.
enum TCopyMode { cmSrcCopy, cmSrcAnd, cmSrcPaint, cmSrcInvert, cmNotSrcCopy, cmDstInvert, cmBlackness, cmWhiteness };
enum TFillStyle { fsSurface, fsBorder };
// How the pen (and the brush of a shape drawn with it) meets the pixels: pmCopy writes its colour,
// pmXor combines it with exclusive-or, so that drawing the same figure twice restores the pixels.
enum TPenMode { pmCopy, pmXor };
// In memory: pf1bit is QImage::Format_Mono (a new one has the colours 0 black, 1 white),
// pf4bit and pf8bit are Format_Indexed8 (16 and 256 palette entries; a new 8-bit bitmap has the
// grey palette, entry i = (i, i, i); a new 4-bit one the 16 standard colours), pf24bit and
// pf32bit are Format_RGB32.
enum TPixelFormat { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

// Font style bits as the files store them.
enum TFontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

class TBitmap;

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    TBitmap* Bitmap = nullptr;   // pattern brush when set (not owned)
};

struct TFont {
    QString Name = QStringLiteral("DejaVu Sans");
    int Size = 8;                // points
    TColor Color = clBlack;
    int Style = 0;               // TFontStyleBits
    int Orientation = 0;         // tenths of a degree, counter-clockwise
    // Pixel size = Size * 96 / 72 (rounded), as on Windows at 96 dpi; a negative Size is a pixel
    // height. Antialiasing is off.
    QFont ToQFont() const;
};

class TCanvas {
public:
    explicit TCanvas(TBitmap* owner);
    // A canvas belongs to its bitmap: copying a TBitmap gives the copy a canvas of its own.
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    // Lines follow the Windows rule: the end pixel of LineTo is not drawn.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return pen_pos_; }

    // Shapes: outline with Pen, inside with Brush. Right/bottom exclusive, as on Windows.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Polygon(const std::vector<QPoint>& pts);
    void Polyline(const std::vector<QPoint>& pts);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void FillRect(const TRect& r);     // with Brush, no outline
    void FrameRect(const TRect& r);    // one-pixel frame in Brush.Color

    // Text with Font, (x, y) the top-left of the text cell. The background (the text's cell,
    // TextWidth x TextHeight) is filled with Brush.Color when Brush.Style is bsSolid and left
    // alone otherwise (bsClear, hatch and pattern brushes: the Windows transparent mode).
    void TextOut(int x, int y, const QString& text);
    // The text at (x, y), clipped to r; with a bsSolid brush the whole of r is filled first.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);

    // Copies with CopyMode, on the r, g, b values: cmSrcCopy d = s, cmSrcAnd d = d & s,
    // cmSrcPaint d = d | s, cmSrcInvert d = d ^ s, cmNotSrcCopy d = ~s, cmDstInvert d = ~d,
    // cmBlackness d = 0, cmWhiteness d = 0xFFFFFF. Clipped to both bitmaps. When the two
    // rectangles differ in size the source is stretched (nearest pixel; a negative width or height
    // mirrors). Draw honours the source's Transparent flag (its TransparentColor is not copied).
    // A 24-bit to 24-bit copy of equal size works on whole scan lines.
    void Draw(int x, int y, const TBitmap* src);
    void StretchDraw(const TRect& dest, const TBitmap* src);
    void CopyRect(const TRect& dest, const TCanvas* src, const TRect& srcRect);

    // fsSurface fills the 4-connected area of colour c around (x, y) (nothing when (x, y) is not
    // of colour c); fsBorder fills the 4-connected area around (x, y) up to pixels of colour c.
    // Fills with the brush (solid, hatch or pattern); bsClear fills nothing. Iterative.
    void FloodFill(int x, int y, TColor c, TFillStyle style);

    TColor Pixel(int x, int y) const;           // outside the bitmap: 0xFFFFFFFF (CLR_INVALID)
    void SetPixel(int x, int y, TColor c);

    TBitmap* Owner() const { return owner_; }

private:
    friend class TBitmap;
    void CopySettingsFrom(const TCanvas& other);

    TBitmap* owner_;
    QPoint pen_pos_{0, 0};
    int dash_pos_ = 0;   // position in the pen's dash pattern; MoveTo restarts it
};

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = pf24bit);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    // A move takes the pixels (not copied) and the canvas settings; the canvas of each bitmap
    // keeps drawing on that bitmap. The bitmap moved from is left empty.
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;
    ~TBitmap();

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    // Keeps the pixels that stay inside; new pixels are white, as in a new Windows bitmap. A size
    // of 0 (or beyond MaxBitmapPixels) leaves the bitmap empty.
    void SetSize(int width, int height);
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }

    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat f);         // converts the pixels
    bool Monochrome() const { return format_ == pf1bit; }

    bool Transparent = false;
    TColor TransparentColor = clBlack;

    TCanvas* Canvas() { return &canvas_; }
    const TCanvas* Canvas() const { return &canvas_; }

    // Raw row access. A pf24bit bitmap is held as QImage::Format_RGB32 (four bytes a pixel,
    // B, G, R, 0xFF in memory), so rows can be read as QRgb words; pf8bit (and pf4bit) rows are
    // one byte a pixel (palette index); pf1bit rows are packed, most significant bit first. Files
    // keep the real bit depth. A row outside the bitmap gives nullptr. Code that writes RGB32
    // rows keeps the 0xFF in the top byte.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;

    void Assign(const TBitmap* other);           // deep copy (null: becomes empty)
    void Dormant() {}

    // BMP load/save in 1, 4, 8 or 24 bits; PNG and JPEG load. False on any failure (the bitmap is unchanged).
    // The BMP reader also takes 32-bit files (BI_RGB or bit fields; loaded as pf24bit) and
    // top-down files; it refuses compressed (RLE) files, damaged or truncated ones and pictures
    // of more than MaxBitmapPixels pixels. PNG and JPEG load as pf24bit. The path goes
    // through ToLocalPath.
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path) const;  // BMP in the bitmap's pixel format, through the safe writer

    // The pixels, for the platform layer and fast paths of the renderer.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& img);            // adopts the picture; pixel format follows its depth
    // Adopts the picture held in the given pixel format, sharing its pixels until either side
    // writes (the picture was taken from a bitmap of that format).
    void ShareImage(const QImage& img, TPixelFormat format);

private:
    QImage image_;
    TPixelFormat format_ = pf24bit;
    TCanvas canvas_;
};

// The largest picture a file may hold (width x height), so that a damaged header cannot make the
// program allocate gigabytes.
constexpr std::int64_t MaxBitmapPixels = 64LL * 1024 * 1024;

// A new picture of the size and format (null when it cannot be had). A large one lives in memory
// that the kernel may map in huge pages: first touching the pixels of a 12-million-pixel picture
// otherwise costs a page fault every 4 KB.
// What TextOut with a clear brush writes for each of several texts in one font (not turned),
// each written alone at (x, y) into a bitmap of its own of width x height pixels; found with one
// painter per few thousand pixels of width. runs[i] gets the runs of texts[i]'s pixels, row by row.
struct TextAlone {
    QString text;
    int x = 0, y = 0, width = 0, height = 0;
};
struct TextRun {
    int y, x0, x1;   // x1 exclusive
};
void TextOutRuns(const TFont& font, const std::vector<TextAlone>& texts, std::vector<std::vector<TextRun>>& runs);

QImage NewPictureImage(int width, int height, QImage::Format format);

// The BMP codec behind LoadFromFile/SaveToFile (also for tests and fuzzing). DecodeBmp answers
// false for anything it cannot read completely; out and format are then unchanged.
bool DecodeBmp(const QByteArray& bytes, QImage* out, TPixelFormat* format);
// The BMP file of an image held as TBitmap holds it (see TPixelFormat), bottom-up, uncompressed.
QByteArray EncodeBmp(const QImage& image, TPixelFormat format);
