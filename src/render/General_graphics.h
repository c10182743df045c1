// Pictures of the program: picture files by name, symbol, piece, card and pool images, and the
// map window's small helpers. The routines that know nothing of maps are in platform/.
#pragma once

#include "platform/Array_routines.h"
#include "platform/Bitmap_routines.h"
#include "platform/Graphics.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// ---- bitmaps and pictures ------------------------------------------------------------------
// (bitmap section: begin)
// The custom brush of a sketch object made from a brush pattern: out becomes a 24-bit copy of
// the pattern (recreated only when its size or pixel format differs); in a pattern of only black
// and white pixels every black pixel takes the pen colour and every white one the brush colour.
void RecolourBrushPattern(const TBitmap* pattern, TColor pen, TColor brush, std::unique_ptr<TBitmap>& out);

// Finds a picture by name (trying ".JPG" then ".BMP" when the name has no extension) in its own
// folder, in the sub-folder of the code (0: none), and anywhere under ProgramFolder; loads it and
// writes the path found into name. False when nothing is found.
bool LoadPicture(TBitmap* bitmap, QString& name, char subFolderCode);
// ProgramFolder + "Icons/" (I), "Leaders/" (L), "Nation-Force/" (N), "System/" (S), "Weapons/"
// (W), else "Pictures/".
QString GetDataSubFolder(char code);
// ProgramFolder + "Help Files/".
QString GetHelpFolder();

// The symbol (kind 1 terrain, else unit; set index below 0: the map's set / CurUnitSet) at the
// zoom level (out of range: the last level) copied into a bitmap of its own size. A symbol that
// does not exist gives a 60 x 60 black bitmap.
void DrawSymbolBitmap(int kind, int setIndex, int symbol, int zoom, std::unique_ptr<TBitmap>& bitmap);
// The picture of a game object's unit symbol at zoom level 2, plain, rotated by its facing or
// with the logged-on player's facing marks (honourFacing).
void DrawUnitImage(int object, bool honourFacing, std::unique_ptr<TBitmap>& bitmap);
// width x height in the background colour with the object's picture fitted and centred.
void DrawUnitThumbnail(std::unique_ptr<TBitmap>& bitmap, int object, int width, int height, TColor background);
// A card's picture (its back with showBack), else the back of a card group's first card, else
// "sys images/card back.bmp"; stretched to width x height (below 0: the picture's own size).
void DrawCardImage(int card, int cardGroup, bool showBack, int width, int height, std::unique_ptr<TBitmap>& bitmap);
// A force pool's picture (kind 1) inside a border of the colour; the bitmap is left as it was
// when no picture file exists.
void DrawForcePoolImage(int kind, int pool, int width, int height, int border, TColor borderColour,
                        std::unique_ptr<TBitmap>& bitmap);

// The open map's highlighted locations become this one location (-1: none) with its colour.
void SetSingleHexHighlight(int location, TColor colour);
// Where to put a width x height pop-up beside the point (x, y) of the map window.
void PlacePopupRect(int x, int y, int width, int height, int margin, int& left, int& top);
// (bitmap section: end)

