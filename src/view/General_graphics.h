// Small routines every subsystem uses: bitmaps and pictures, symbol and piece images, and
// integer/string array helpers.
#pragma once

#include "platform/Graphics.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// ---- bitmaps and pictures ------------------------------------------------------------------
// (bitmap section: begin)
// Bitmaps are held by pointer. A routine that recreates a bitmap takes the caller's pointer
// in-out: it deletes the bitmap the pointer holds (if any) and leaves the new one in it.
// Rectangles are (left, top, right, bottom) with right and bottom exclusive.

// A new width x height bitmap: bit count 1 monochrome, 8 eight bits, any other 24 bits; white.
void RecreateBitmap(TBitmap*& bitmap, int width, int height, int bitCount);
// Deletes the object if there is one and clears the pointer.
template <class T>
void DeleteAndNull(T*& object)
{
    delete object;
    object = nullptr;
}
// Recreates the bitmap as width x height, 24 bits, filled black.
void ClearBitmap(TBitmap*& bitmap, int width, int height);
// Without keepAspect: dest becomes width x height and the whole source is stretched onto it.
// With it: dest takes the source's size fitted into width x height (aspect kept, not centred).
void StretchBitmap(const TBitmap* source, TBitmap* dest, int width, int height, bool keepAspect);
// A new bitmap (owned by the caller) holding the source fitted into width x height, aspect kept.
TBitmap* ScaleBitmap(const TBitmap* source, int width, int height);
// The fitted size of a width x height source in a boxW x boxH box (the rule of StretchBitmap).
void FitSizeKeepingAspect(int width, int height, int boxW, int boxH, int& fittedW, int& fittedH);
// The bitmap's picture fitted into width x height and centred on a black width x height bitmap.
void DrawBitmapCentred(TBitmap*& bitmap, int width, int height);
// Every black pixel takes the colour, every other pixel becomes black.
void MakeColourTransparent(TBitmap* bitmap, TColor colour);
// The custom brush of a sketch object made from a brush pattern: out becomes a 24-bit copy of
// the pattern (recreated only when its size or pixel format differs); in a pattern of only black
// and white pixels every black pixel takes the pen colour and every white one the brush colour.
void RecolourBrushPattern(const TBitmap* pattern, TColor pen, TColor brush, TBitmap*& out);

// Loads a ".BMP", ".JPG" or ".PNG" file (extension compared upper-cased); false when the file
// does not exist, the extension is another one or the picture cannot be decoded.
bool LoadImageFile(TBitmap* bitmap, const QString& path);
// Finds a picture by name (trying ".JPG" then ".BMP" when the name has no extension) in its own
// folder, in the sub-folder of the code (0: none), and anywhere under ProgramFolder; loads it and
// writes the path found into name. False when nothing is found.
bool LoadPicture(TBitmap* bitmap, QString& name, char subFolderCode);
// ProgramFolder + "Icons/" (I), "Leaders/" (L), "Nation-Force/" (N), "System/" (S), "Weapons/"
// (W), else "Pictures/".
QString GetDataSubFolder(char code);
// ProgramFolder + "Help Files/".
QString GetHelpFolder();
// An open dialog for bitmap files starting in ProgramFolder; the chosen existing path or "".
QString OpenBitmapDialog(const QString& title);

// The symbol (kind 1 terrain, else unit; set index below 0: the map's set / CurUnitSet) at the
// zoom level (out of range: the last level) copied into a bitmap of its own size. A symbol that
// does not exist gives a 60 x 60 black bitmap.
void DrawSymbolBitmap(int kind, int setIndex, int symbol, int zoom, TBitmap*& bitmap);
// The picture of a game object's unit symbol at zoom level 2, plain, rotated by its facing or
// with the logged-on player's facing marks (honourFacing).
void DrawUnitImage(int object, bool honourFacing, TBitmap*& bitmap);
// width x height in the background colour with the object's picture fitted and centred.
void DrawUnitThumbnail(TBitmap*& bitmap, int object, int width, int height, TColor background);
// A card's picture (its back with showBack), else the back of a card group's first card, else
// "sys images/card back.bmp"; stretched to width x height (below 0: the picture's own size).
void DrawCardImage(int card, int cardGroup, bool showBack, int width, int height, TBitmap*& bitmap);
// A force pool's picture (kind 1) inside a border of the colour; the bitmap is left as it was
// when no picture file exists.
void DrawForcePoolImage(int kind, int pool, int width, int height, int border, TColor borderColour,
                        TBitmap*& bitmap);

// The open map's highlighted locations become this one location (-1: none) with its colour.
void SetSingleHexHighlight(int location, TColor colour);
// Where to put a width x height pop-up beside the point (x, y) of the map window.
void PlacePopupRect(int x, int y, int width, int height, int margin, int& left, int& top);
// (bitmap section: end)

// ---- integer, string and array routines -----------------------------------------------------
// (array section: begin)
// Sorts are stable (equal values keep their order). A companion array's element i belongs to
// element i of the values; it is reordered alike (an element past the values' length is dropped,
// a missing one is skipped). An empty companion stays empty.
void SortIntsDescending(std::vector<std::int32_t>& values);
void SortIntsAscending(std::vector<std::int32_t>& values);
void SortIntsDescendingWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion);
void SortIntsAscendingWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion);
// Descending, with an int and a byte companion reordered alike.
void SortIntsWithCompanions(std::vector<std::int32_t>& values, std::vector<std::int32_t>& intCompanion,
                            std::vector<std::uint8_t>& byteCompanion);

// The largest (smallest) value and the index of its first occurrence; an empty array answers -1
// with index -1.
std::int32_t MaxWithIndex(const std::vector<std::int32_t>& values, int& index);
std::int32_t MinWithIndex(const std::vector<std::int32_t>& values, int& index);

bool FindIntIndex(std::int32_t value, const std::vector<std::int32_t>& values);
// True and the index of the first occurrence; index -1 when absent.
bool FindIntIndexWorker(std::int32_t value, const std::vector<std::int32_t>& values, int& index);
// Exact, case-sensitive comparison.
bool IndexOfString(const QString& text, const std::vector<QString>& strings);
bool IndexOfString(const QString& text, const QStringList& strings);
bool IndexOfStringWorker(const QString& text, const std::vector<QString>& strings, int& index);
bool IndexOfStringWorker(const QString& text, const QStringList& strings, int& index);

// Removes every occurrence, keeping the order of the rest.
void RemoveIntValue(std::int32_t value, std::vector<std::int32_t>& values);
// Remove the element at the index (later elements move down). An index outside the array changes
// nothing.
void RemoveIntAt(int index, std::vector<std::int32_t>& values);
void RemoveByteAt(int index, std::vector<std::uint8_t>& values);
void RemoveStringAt(int index, std::vector<QString>& values);
void RemoveStringAt(int index, QStringList& values);
// Keeps the first occurrence of each value, in their order.
void RemoveDuplicateInts(std::vector<std::int32_t>& values);

// Not empty and all digits "0".."9", except that the first may be "-" when there are at least two
// characters.
bool IsIntegerString(const QString& text);
// The values in decimal joined by ", ".
QString IntsToText(const std::vector<std::int32_t>& values);
// The characters "0".."9" of the text, in order.
QString DigitsOnly(const QString& text);
void SwapInts(std::int32_t& a, std::int32_t& b);
// Waits that many milliseconds without handling window messages; answers true.
bool DelayMs(int milliseconds);
// (array section: end)
