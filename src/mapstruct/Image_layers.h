// The work of the image layer window, callable without a window: image entries of an image layer
// (add, load, remove, reorder, transparency), stretching a picture to the map, and a scaled copy
// of a whole image layer for another zoom level.
//
// An entry made here has two slots in each of its per-zoom lists: [0] the picture as loaded and
// its position in pixels of the pinned level, [1] the copy the view draws. Entries move as whole
// records (with their bitmaps and masks): nothing is read from disk again when images are
// removed or reordered. Every change marks the map modified.
#pragma once

#include <QString>

class TBitmap;

// Appends an empty entry (level 0, not transparent, no file, positions (-1, -1), no bitmaps) to the
// image layer; its index, -1 when the slot is not an image layer.
int AppendImageEntry(int layer);
// Loads the picture file into the entry (".BMP", ".JPG" or ".PNG" by the upper-cased extension;
// another extension leaves an empty bitmap). False, and the entry unchanged, when the file does not
// exist. With newEntry the entry also takes the level and the position (0, 0).
bool LoadLayerImage(int layer, int image, const QString& path, bool newEntry, int level);
// Drops the entry's mask and, when on, builds it again from the picture and marks it transparent.
void SetImageTransparency(int layer, int image, bool on);
// Removes the entry (its bitmaps freed); later entries move up with their pictures.
bool RemoveImageEntry(int layer, int image);
// Moves entry `from` to place `to`, the entries between shifting toward `from`. False (nothing
// changed) when they are equal or either is not an entry.
bool MoveImage(int layer, int from, int to);
// Where the stored path of an entry is found: the path itself, else the map's folder + its file name.
QString ResolvedImagePath(const QString& stored);

// Saves the bitmap as a BMP file: a name without ".bmp" (any case) gets it. A failure shows
// "File Error" naming the file. The path written, or "" on failure.
QString SaveBitmapAsBmp(const TBitmap& bitmap, const QString& path);
// Asks for a BMP file name to save under (title as given, the bitmap filter, starting in
// ImageFilePath()), asking before an existing file is replaced. "" when cancelled.
QString AskBitmapSaveName(const QString& title);

// Stretches the entry's picture to the map's pixel size at the zoom slot (MapCols x HexStepX,
// MapRows x HexStepY), asks where to save it ("Save Scaled Image ") and makes the entry that
// file at (0, 0). 0 when the picture already has that size (or there is none), 1 done, -1 cancelled
// or not saved (the entry unchanged).
int ScaleImageToMap(int layer, int image, int zoomSlot);
// A new image layer "Image Layer " + number, switched off, without images, on top of the
// display order.
int NewScaledImageLayer(int number);
// A new image layer holding every image of the layer scaled from level `from` to level `to`, each
// saved where the user says ("Save New Zoom Level Image (" + file name + ")"). number names the new
// layer. The new slot, or -1 when a save was cancelled or failed (no new layer then remains).
int ScaleLayerToLevel(int layer, int from, int to, int number);
