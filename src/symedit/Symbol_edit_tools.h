// The pixel work of the symbol editor's drawing tools, on the actual-size canvas of one zoom level
// (a 24-bit bitmap of the level's cell size): fitting the magnified grid, grid pixels to cells,
// the shapes of the tools, the air brush, colour replacement, region fill, grabbing and pasting a
// region, symbol text, the hex mask, the enlarged grid picture with its overlay, and the undo
// snapshots (SymEditUndoBitmaps). The design panel calls these; they need no window.
#pragma once

#include "platform/Graphics.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <memory>

// Tool codes of the drawing grid.
enum SymEditTool {
    SymToolNone = 0,
    SymToolDraw = 1,
    SymToolGrabColor = 2,
    SymToolRectangle = 3,
    SymToolEllipse = 4,
    SymToolLine = 5,
    SymToolRegionFill = 6,
    SymToolSwitchColor = 7,
    SymToolAirBrush = 8,
    SymToolSelect = 21,
    SymToolPaste = 22,
    SymToolText = 25,
};

// The most undo snapshots kept; pushing one more drops the oldest.
constexpr int MaxSymEditUndoSnapshots = 100;

// ---- colours -------------------------------------------------------------------------------------
// A drawing colour never is pure black: 0 becomes SymEditReplaceColor.
TColor NoPureBlack(TColor colour);
// The colour with its red value moved by one (0 up, anything else down).
TColor NudgedRed(TColor colour);
// Every pixel of the colour in the bitmap gets NudgedRed of it, so that no drawn pixel carries it.
void NudgeColourPixels(TBitmap* bitmap, TColor colour);
// Every pixel of the old colour becomes the new one (column by column, row by row).
void ReplacePixelColour(TBitmap* bitmap, TColor oldColour, TColor newColour);

// ---- the magnified grid --------------------------------------------------------------------------
// Grid pixels per canvas pixel for a w x h canvas in an area (whole-number division, may be 0).
int FitEditMagnification(int areaWidth, int areaHeight, int w, int h);
// The top-left of a grid of gridW x gridH centred in the area (halves truncated toward zero).
QPoint CentredGridOrigin(int areaWidth, int areaHeight, int gridWidth, int gridHeight);
// The canvas cell under a grid pixel (m above 0).
QPoint GridPixelToCell(int X, int Y, int m);
// Recreates the overlay as a 1-bit w x h bitmap, white, with black lines at every m-th row and column.
void BuildGridOverlayBitmap(std::unique_ptr<TBitmap>& overlay, int width, int height, int m);
// Each pixel of the view becomes an m x m block of the grid picture; with an overlay, it is
// combined in with a bitwise AND (black lines over the picture).
void PaintEditGrid(const TBitmap* view, TBitmap* grid, int m, const TBitmap* overlay);
// Combines a hex mask (white inside, black outside) into the canvas with a bitwise AND.
void ApplyHexMask(TBitmap* canvas, const TBitmap* mask);

// ---- tools ---------------------------------------------------------------------------------------
// The pen and brush styles of the preferences' lists (any other index: solid).
TPenStyle PenStyleOfIndex(int index);
TBrushStyle BrushStyleOfIndex(int index);

// The shape of a tool on the canvas with its current pen and brush (no snapshot restored):
// 1 one dot at (x2, y2); 3 rectangle (x1, y1)-(x2, y2), end excluded; 4 its inscribed ellipse;
// 5 a line (x1, y1)-(x2, y2) with its end pixel set to the colour; 21 the selection frame.
void DrawToolShapeOn(TBitmap* canvas, int tool, int x1, int y1, int x2, int y2, TColor current);
// One puff of the air brush around the cell (x, y): the square of columns max(x - r, 0) ..
// min(x + r, W) - 1 and the same rows, r = size div 2 (at least 1); each cell painted when the play
// generator's value mod 500 is below flow x 10.
void SprayOn(TBitmap* canvas, int x, int y, int size, int flow, TColor colour);
// Fills the 4-connected area of the colour of (x, y) with the colour.
void FillRegionOn(TBitmap* canvas, int x, int y, TColor colour);
// The rectangle spanned by two cells, both included: width |x - sx| + 1, height |y - sy| + 1,
// top-left at the smaller x and y (exclusive right and bottom).
TRect GrabRegionRect(int sx, int sy, int x, int y);
// Recreates grab as a 24-bit copy of the region of the canvas.
void GrabRegion(const TBitmap* canvas, const TRect& region, std::unique_ptr<TBitmap>& grab);
// The whole grabbed image onto the canvas, top-left at (x, y), plain copy clipped at the edges.
void PasteOn(TBitmap* canvas, const TBitmap* grab, int x, int y);
// The text at (x, y) in the font: its letter shapes are first ANDed in black, then its pixels ORed
// in the font's colour. An empty text draws one blank. textBitmap is the scratch bitmap.
void DrawTextOn(TBitmap* canvas, std::unique_ptr<TBitmap>& textBitmap, const TFont& font, int x, int y, QString text);
// A font chosen in the font dialog, keeping the colour.
TFont FontFromQFont(const QFont& font, TColor colour);

// ---- undo snapshots (SymEditUndoBitmaps) --------------------------------------------------------
// Appends a 24-bit copy of the bitmap; beyond MaxSymEditUndoSnapshots the oldest is freed.
void PushUndoSnapshot(const TBitmap* source);
// Copies the last snapshot onto the canvas (from 0, 0); false when there is none.
bool CopyLastSnapshotTo(TBitmap* canvas);
// The same, then frees the last snapshot.
bool PopUndoSnapshotTo(TBitmap* canvas);
// Frees every snapshot.
void ClearUndoSnapshots();
