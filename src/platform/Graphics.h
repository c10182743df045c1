// Bitmaps and the canvas that draws on them.
//
// Every drawing routine of the program works through TBitmap and TCanvas, so the raster
// semantics (copy modes, one-pixel lines, flood fills, hatch brushes, see-through colours) live
// here and nowhere else. A TBitmap wraps a QImage; its TCanvas draws on that image.
//
// Colours are TColor values r + g * 256 + b * 65536 (black is 0), as every file of the
// program stores them.
#pragma once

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
enum TPixelFormat { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

// Font style bits as the files store them.
enum TFontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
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
    QFont ToQFont() const;
};

class TCanvas {
public:
    explicit TCanvas(TBitmap* owner);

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

    // Text with Font; the background is filled with Brush unless Brush.Style is bsClear.
    void TextOut(int x, int y, const QString& text);
    void TextRect(const TRect& r, int x, int y, const QString& text);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);

    // Copies with CopyMode. Draw honours the source's Transparent flag (its TransparentColor is not copied).
    void Draw(int x, int y, const TBitmap* src);
    void StretchDraw(const TRect& dest, const TBitmap* src);
    void CopyRect(const TRect& dest, const TCanvas* src, const TRect& srcRect);

    // fsSurface fills the area of colour c; fsBorder fills up to a border of colour c. Uses Brush.Color.
    void FloodFill(int x, int y, TColor c, TFillStyle style);

    TColor Pixel(int x, int y) const;           // outside the bitmap: 0xFFFFFFFF (CLR_INVALID)
    void SetPixel(int x, int y, TColor c);

    TBitmap* Owner() const { return owner_; }

private:
    TBitmap* owner_;
    QPoint pen_pos_{0, 0};
};

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = pf24bit);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    void SetSize(int width, int height);        // new pixels are white, as a new Windows bitmap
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
    // B, G, R, 0xFF in memory), so rows can be read as QRgb words; pf8bit rows are one byte a
    // pixel (palette index); pf1bit rows are packed, most significant bit first. Files keep the
    // real bit depth.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;

    void Assign(const TBitmap* other);           // deep copy (null: becomes empty)
    void Dormant() {}

    // BMP load/save in 1, 4, 8 or 24 bits; PNG and JPEG load. False on any failure (the bitmap is unchanged).
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path) const;  // BMP in the bitmap's pixel format, through the safe writer

    // The pixels, for the platform layer and fast paths of the renderer.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& img);            // adopts the picture; pixel format follows its depth

private:
    QImage image_;
    TPixelFormat format_ = pf24bit;
    TCanvas canvas_;
};
