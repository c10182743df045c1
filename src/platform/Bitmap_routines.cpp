/*
 * Bitmap helpers built on TBitmap and its canvas: making and clearing bitmaps, stretching one onto
 * another, fitting sizes and loading image files. StretchBitmap sizes the destination, through
 * FitSizeKeepingAspect when the aspect is kept, and then hands off to StretchWhole. ScaleBitmap
 * and DrawBitmapCentred both go through StretchBitmap. Routines that recreate a bitmap replace the
 * object held in the caller's unique_ptr.
 */
#include "platform/Bitmap_routines.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cmath>

void RecreateBitmap(std::unique_ptr<TBitmap>& bitmap, int width, int height, int bitCount)
{
    // The old bitmap is freed before the new one is built. Negative sizes are clamped to 0 below.
    bitmap.reset();
    // Only 1 and 8 pick their own formats; 4, 16, 32 or any other count gives 24 bits.
    const TPixelFormat f = bitCount == 1 ? pf1bit : bitCount == 8 ? pf8bit : pf24bit;
    bitmap = std::make_unique<TBitmap>(std::max(width, 0), std::max(height, 0), f);
}

void ClearBitmap(std::unique_ptr<TBitmap>& bitmap, int width, int height)
{
    RecreateBitmap(bitmap, width, height, 24);
    TCanvas* c = bitmap->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

void StretchWhole(const TBitmap* source, TBitmap* dest)
{
    if (!source || !dest || source->Empty() || dest->Empty()) return;
    TCanvas* c = dest->Canvas();
    // The canvas copy mode is saved and restored, so the caller's setting survives the plain copy.
    const TCopyMode mode = c->CopyMode;
    c->CopyMode = cmSrcCopy;
    c->CopyRect(Rect(0, 0, dest->Width(), dest->Height()), source->Canvas(),
                Rect(0, 0, source->Width(), source->Height()));
    c->CopyMode = mode;
}

void FitSizeKeepingAspect(int width, int height, int boxW, int boxH, int& fittedW, int& fittedH)
{
    fittedW = fittedH = 0;
    if (width <= 0 || height <= 0 || boxW <= 0 || boxH <= 0) return;
    // The larger of the two ratios decides, so both sides fit. For example, 400x200 in 100x100
    // gives rx 4, ry 2 and r 4, which fits to 100x50. A smaller source is enlarged the same way:
    // 50x20 in 200x200 gives r 0.25, which fits to 200x80.
    const float rx = static_cast<float>(width) / static_cast<float>(boxW);
    const float ry = static_cast<float>(height) / static_cast<float>(boxH);
    const float r = std::max(rx, ry);
    fittedW = static_cast<int>(std::floor(static_cast<double>(width) / static_cast<double>(r)));
    fittedH = static_cast<int>(std::floor(static_cast<double>(height) / static_cast<double>(r)));
}

void StretchBitmap(const TBitmap* source, TBitmap* dest, int width, int height, bool keepAspect)
{
    if (!source || !dest) return;
    int w = width, h = height;
    if (keepAspect) FitSizeKeepingAspect(source->Width(), source->Height(), width, height, w, h);
    dest->SetSize(std::max(w, 0), std::max(h, 0));
    StretchWhole(source, dest);
}

std::unique_ptr<TBitmap> PixelSharingCopy(const TBitmap* source)
{
    if (!source) return nullptr;
    auto copy = std::make_unique<TBitmap>();
    copy->ShareImage(source->Image(), source->PixelFormat());
    copy->Transparent = source->Transparent;
    copy->TransparentColor = source->TransparentColor;
    return copy;
}

std::unique_ptr<TBitmap> ScaleBitmap(const TBitmap* source, int width, int height)
{
    auto result = std::make_unique<TBitmap>(0, 0, pf24bit);
    if (source) StretchBitmap(source, result.get(), width, height, true);
    return result;
}

void DrawBitmapCentred(std::unique_ptr<TBitmap>& bitmap, int width, int height)
{
    // The picture is fitted into a separate bitmap first, because ClearBitmap then frees the
    // bitmap it came from.
    TBitmap fitted(0, 0, pf24bit);
    if (bitmap) StretchBitmap(bitmap.get(), &fitted, width, height, true);
    ClearBitmap(bitmap, width, height);
    // These are the centring offsets: a 100x50 picture in a 100x100 box lands at x 0, y 25.
    const int x = (width - fitted.Width()) / 2;
    const int y = (height - fitted.Height()) / 2;
    if (!fitted.Empty())
        bitmap->Canvas()->CopyRect(Rect(x, y, x + fitted.Width(), y + fitted.Height()), fitted.Canvas(),
                                   Rect(0, 0, fitted.Width(), fitted.Height()));
}

void MakeColourTransparent(TBitmap* bitmap, TColor colour)
{
    if (!bitmap) return;
    TCanvas* c = bitmap->Canvas();
    for (int x = 0; x < bitmap->Width(); ++x)
        for (int y = 0; y < bitmap->Height(); ++y)
            c->SetPixel(x, y, c->Pixel(x, y) == clBlack ? colour : clBlack);
}

bool LoadImageFile(TBitmap* bitmap, const QString& path)
{
    if (!bitmap || !LocalFileExists(path)) return false;
    // The extension is checked by name only; LoadFromFile decodes the content from the path that
    // ToLocalPath gives.
    const QString ext = ExtractFileExt(path).toUpper();
    if (ext != QStringLiteral(".BMP") && ext != QStringLiteral(".JPG") && ext != QStringLiteral(".PNG")) return false;
    return bitmap->LoadFromFile(ToLocalPath(path));
}
