// Printing the map: the whole map rendered into a picture of its own, the print arithmetic (scaled
// size, sheets across and down, the fitted scale) and the sheets of one print job. The main
// window's buffers, zoom and view are left exactly as they were.
#pragma once

#include "platform/Graphics.h"

#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// The size of the whole map at the current zoom slot, to its last cell: the last column's
// overhang and, on hex grids, the half step of the shifted columns or rows included. 0 x 0 when no
// map is open.
void WholeMapPictureSize(int& width, int& height);

// Renders the whole map at the base zoom level into a new bitmap; null when no map is open. A picture larger than maxPixels is drawn through the scaled zoom slot at the largest
// percentage whose picture fits. The view (MapBuffer and the other buffers, ViewTopLeftHex, the
// view sizes, the zoom values) is restored before returning.
std::unique_ptr<TBitmap> RenderWholeMapPicture(std::int64_t maxPixels = MaxBitmapPixels);

// width x scale / 100 and height x scale / 100, truncated.
void GetScaledSize(int width, int height, int scale, int& scaledW, int& scaledH);
// Sheets across and down for the scale; pages = columns x rows.
void CountPrintPages(int width, int height, int pageW, int pageH, int scale, int& pages, int& columns, int& rows);
// The largest multiple of 10 (10 .. 1000) at which the picture fits one sheet; 10 when even 20 %
// needs two sheets; 1000 for an empty picture or one that fits at 1000 %.
int FitScaleToSheet(int width, int height, int pageW, int pageH);
// Scales a size into a box keeping the aspect (the larger ratio wins), truncated.
void FitExtent(int w, int h, int boxW, int boxH, int& outW, int& outH);

// One printed sheet: the part of the picture and where it lands on the page.
struct print_sheet_struct {
    QRect Source;
    QRect Dest;
};
// The sheets of a print at the scale, row by row, left to right.
std::vector<print_sheet_struct> BuildPrintSheets(int width, int height, int pageW, int pageH, int scale);
// Draws one sheet of the picture with the painter (a page of a print job, or an image in tests).
void DrawPrintSheet(QPainter& painter, const TBitmap* picture, const print_sheet_struct& sheet);
// Prints every sheet as a page of one job on the device (a QPrinter); false when the device
// cannot be painted on.
bool PrintSheets(QPagedPaintDevice& device, const TBitmap* picture, const std::vector<print_sheet_struct>& sheets);
