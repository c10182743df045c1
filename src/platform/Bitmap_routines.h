// Routines on bitmaps that know nothing of maps: making, clearing, stretching and fitting them,
// and loading a picture file.
#pragma once

#include "platform/Graphics.h"

#include <QString>

#include <memory>

// A routine that recreates a bitmap takes its owner, the caller's std::unique_ptr, in-out: the
// bitmap it holds (if any) is freed first and the new one is left in it.
// Rectangles are (left, top, right, bottom) with right and bottom exclusive.

// A new width x height bitmap: bit count 1 monochrome, 8 eight bits, any other 24 bits; white.
void RecreateBitmap(std::unique_ptr<TBitmap>& bitmap, int width, int height, int bitCount);
// Recreates the bitmap as width x height, 24 bits, filled black.
void ClearBitmap(std::unique_ptr<TBitmap>& bitmap, int width, int height);
// The whole source stretched onto the whole destination with a plain copy.
void StretchWhole(const TBitmap* source, TBitmap* dest);
// Without keepAspect: dest becomes width x height and the whole source is stretched onto it.
// With it: dest takes the source's size fitted into width x height (aspect kept, not centred).
void StretchBitmap(const TBitmap* source, TBitmap* dest, int width, int height, bool keepAspect);
// A bitmap of its own showing the source's pixels, shared until either is drawn on (the pixel
// format, the transparency and its colour as the source's; not the canvas settings). Null for null.
std::unique_ptr<TBitmap> PixelSharingCopy(const TBitmap* source);
// A new bitmap holding the source fitted into width x height, aspect kept.
std::unique_ptr<TBitmap> ScaleBitmap(const TBitmap* source, int width, int height);
// The fitted size of a width x height source in a boxW x boxH box (the rule of StretchBitmap).
void FitSizeKeepingAspect(int width, int height, int boxW, int boxH, int& fittedW, int& fittedH);
// The bitmap's picture fitted into width x height and centred on a black width x height bitmap.
void DrawBitmapCentred(std::unique_ptr<TBitmap>& bitmap, int width, int height);
// Every black pixel takes the colour, every other pixel becomes black.
void MakeColourTransparent(TBitmap* bitmap, TColor colour);

// Loads a ".BMP", ".JPG" or ".PNG" file (extension compared upper-cased); false when the file
// does not exist, the extension is another one or the picture cannot be decoded.
bool LoadImageFile(TBitmap* bitmap, const QString& path);
