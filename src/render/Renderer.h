// The renderer: paints the visible part of the open map, layer by layer, into the off-screen
// bitmap MapBuffer (one column step wider and one row step taller than the map window), adds
// the overlays and unit stacks, and copies the window's part into the map window. The same
// position rules serve the rest of the view: the pixel of a location, the location under a
// pixel, the view origin in map pixels, scrolling and centring.
//
// Position of a location at the current zoom slot: column c, row r lie at (c * sX, r * sY)
// from the map's top-left, sX = HexStepX[ZoomLevel], sY = HexStepY[ZoomLevel]; on hex columns
// (grid kind 1) an odd column moves down by sY / 2, on hex rows (grid kind 2) an odd row moves
// right by sX / 2. The cell is a square of CellSizes[ZoomLevel] at that pixel.
#pragma once

#include "render/Render_pass.h"

#include <cstdint>
#include <vector>

class TBitmap;
struct TRect;

// Pixel of every location drawn by the last pass, relative to the pass origin (sized to the map).
extern std::vector<std::int32_t> HexViewX;
extern std::vector<std::int32_t> HexViewY;

// The geometry of the current zoom slot of the map's terrain set. Ok is false when there is no
// terrain set or the slot has no measures (nothing can be drawn then).
struct ViewGeometry {
    int sX = 0, sY = 0, cell = 0;
    int gridKind = 0, hexShaped = 0;
    bool ok = false;
};
ViewGeometry CurrentViewGeometry();

// The three ways MapBuffer is brought up to date; every one answers false when no map is loaded,
// the map has no locations, there is no MapBuffer or the zoom slot has no measures. Each gives
// the pixels a whole pass gives: where a part cannot be drawn alone, the whole view is drawn.
// The hit pictures (StackHitPicture, SketchHitPicture) are painted when next read.
//
// The whole view.
bool RedrawMap();
// A rectangle of MapBuffer (buffer pixels): every layer and overlay of the locations whose
// drawing can reach it, drawn into it; nothing outside it changes. RedrawRegions: several.
bool RedrawRegion(const TRect& rect);
bool RedrawRegions(const std::vector<TRect>& rects);
// What the drawing of the locations can reach, before their change and after it.
// Each of these also redraws what changed since the last pass without the caller naming it: the
// highlights moved and the stacks rebuilt; a change of the layers drawn, of every stack, of
// the move trail or the line of sight makes it a whole pass.
bool RedrawLocations(const std::vector<int>& locations);
// A whole pass of the map from its first location into the picture (of any size): the table,
// every layer, stack and mark, as a view of the picture's size at the map's top-left shows them.
// The view's own buffers and origin stay as they are; false when nothing can be drawn.
bool DrawWholeMapPicture(TBitmap* picture);
// The buffer rectangle the sketch object's drawing can reach: its pen, its selection handles
// and, for a text, every angle the text may turn to. Empty when there is no such object.
TRect SketchObjectReach(int slot, int i);
// Sets BufferOffsetX/Y; bit 1: a row above the view is drawn, bit 2: a column left of it.
int ComputeBufferOffsets();
// Draws every layer and overlay for the block of locations.
void DrawVisibleHexes(int top, int rows, int cols);
// The layer is on and its zoom range admits the current zoom.
bool IsLayerDrawn(int slot);
// Top-left pixel of a location relative to ViewTopLeftHex from the index difference (right only
// for locations at or right of the view's first column); -1 when x or y is negative, else 1.
int GetHexViewPos(int h, bool noShift, int& x, int& y);
// Top-left pixel (or the cell centre) relative to ViewTopLeftHex, valid for any location.
void GetHexScreenPos(int h, int& x, int& y, bool centre);
// The location under a map-window pixel: -1 no locations, -2 no columns or rows, 63000 outside.
int PixelToHex(int px, int py);
// Map pixel of the view's top-left location (no grid shift).
void GetViewOriginPx(int& x, int& y);

// Move the view origin by n columns or rows (an odd n is made even) and redraw; true when moved.
bool ScrollViewRight(int n);
bool ScrollViewLeft(int n);
bool ScrollViewUp(int n);
bool ScrollViewDown(int n);
// Scrolls so that the location is in view, or centres on it.
void MakeHexVisible(int h);
// Puts the location in the middle of the window (even origin column and row); no redraw.
void CentreViewOnHex(int h);

// Tests only: every reach counts as nothing (a region pass then leaves out what reaches it).
void SetWrongReachForTests(bool wrong);
// Tests only: a scroll that draws its strips straight into MapBuffer first fills all of the
// buffer with the colour instead of moving its pixels (a negative colour: moves them). The
// strips the last scroll drew straight in (none when it was drawn otherwise).
void MarkOutsideScrollStripsForTests(std::int64_t colour);
std::vector<TRect> LastScrollStripsForTests();
// Tests only: a whole pass of the current view into the given bitmaps (of the view buffers'
// size), its hit pictures painted; what the renderer keeps of its own buffers stays as it was.
void FreshPassForTests(TBitmap* map, TBitmap* stackHits, TBitmap* sketchHits);

void ResetRendererGlobals();
