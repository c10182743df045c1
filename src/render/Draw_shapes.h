// Small drawing routines shared by the unit-stack images and the design panels: turning a
// bitmap by any angle, filling a colour swatch, and the shapes of facing marks (arrow heads,
// bars and corner brackets beside a unit image, markers inside a cell, points on a cell's rim).
//
// Angles are degrees counter-clockwise from east as seen on the screen: 0 east, 90 north,
// 180 west, 270 south.
#pragma once

#include "platform/Graphics.h"

#include <QPoint>

#include <vector>

// Turns src by angle degrees (a positive angle turns the picture clockwise on the screen) into
// dst, which is resized to hold the turned picture and filled with the background first.
void RotateBitmap(double angle, const TBitmap* src, TBitmap* dst, TColor background);

// Fills the whole picture with the colour (the brush style is left as it is).
void FillImage(TBitmap* image, TColor colour);

// One filled triangle whose tip is at (x, y) and points in the direction of the angle; the base
// lies length pixels behind the tip and is width pixels wide. With penW below 1 the outline is
// one pixel of the fill colour.
void DrawArrowHead(TCanvas* canvas, int x, int y, int angle, int length, int width, int penW,
                   TColor penColour, TColor fill);

// The bar (axis angles) or corner bracket (other angles) beside the rectangle (x, y, w, h).
// The list is emptied first; a negative angle leaves it empty.
void FacingBarPolygon(int x, int y, int w, int h, int angle, int t, std::vector<QPoint>& pts);

// The facing marker inside the cell at (x, y) for the terrain set's grid kind and cell size at
// the zoom level. The list is only set for the angles of vertical-hex and square grids.
void FacingMarkerPolygon(int x, int y, int zoom, int angle, std::vector<QPoint>& pts);
// The same with the grid kind and cell size given.
void FacingMarkerPolygonFor(int gridKind, int cellSize, int x, int y, int angle,
                            std::vector<QPoint>& pts);

// The point on the rim of a vertical-hex cell at (x, y) for the angle, moved inset pixels
// inward; (0, 0) on other grids and for angles that are not multiples of 30.
void FacingAnchor(int inset, int x, int y, int zoom, int angle, int& px, int& py);
void FacingAnchorFor(int gridKind, int cellSize, int inset, int x, int y, int angle, int& px,
                     int& py);
