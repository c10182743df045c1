// The arithmetic of the tile composer, free of its window: the texts of the tile grid, where a new
// tile goes, where a dragged tile snaps to, the parity of the offset axis, the mirror's column
// shift on hex rows, the sketch's scale, rectangles and hit test, and the location the view centres
// on for a tile. Everything works on the records it is given; nothing here draws or assembles.
//
// The offset axis of a grid kind is the axis along which hex cells are shifted: columns on hex
// columns (kind 1), rows on hex rows (kind 2); squares (kind 3) have none.
#pragma once

#include "core/Map_file.h"

#include <QRect>
#include <QString>

#include <vector>

// 63000: the offsets of a tile not placed yet.
constexpr int TileNotPlaced = 63000;
// Cells by which a tile dragged in the sketch moves.
constexpr int TileDragStep = 10;

// ---- the tile grid ----

// The grid's "Map" text: the tile's file name without its folder.
QString TileGridName(const uvo_maps_struct& tile);
// The grid's "Row,Col" text: "(" row "," column ")-(" row + rows "," column + columns ")", or
// "(?,?)-(?,?)" when not placed; then " (F)" when flipped and " (M)" when mirrored.
QString TileGridPlace(const uvo_maps_struct& tile);

// ---- placing ----

// Every unplaced tile (column offset 63000) goes to row 0 at column mapCols, the width of the map
// as last assembled, one less on hex rows when another tile ends within one column of that edge
// and is mirrored or flipped but not both; never below 0. True when at least one was placed.
bool AutoPlaceTiles(std::vector<uvo_maps_struct>& tiles, int mapCols, int gridKind);

// A dragged tile's offsets for a sketch pixel: the cell under it rounded down to the drag step,
// never below 0.
void DragOffsets(int x, int y, float scale, int& col, int& row);

// Where tile `dragged`, dropped at (col, row), snaps to: beside the tile whose top-left corner is
// nearest (the first of equally near ones), on the nearer of its two edges per axis (ties to its
// right and bottom edges), or at 0 when the map's edge is nearer still. 1 with the place in
// outCol, outRow; -1 fewer than two tiles; -2 no dragged tile; -3 no other tile; -4 another tile
// already has exactly that place.
int SnapTile(const std::vector<uvo_maps_struct>& tiles, int dragged, int col, int row, int& outCol, int& outRow);

// After a drop an odd offset on the offset axis is lowered by one.
void DropParity(uvo_maps_struct& tile, int gridKind);
// After "ReBuild Map" every tile's odd offset on the offset axis is raised by one.
void RebuildParity(std::vector<uvo_maps_struct>& tiles, int gridKind);
// Toggles the mirror flag; on hex rows setting it moves the tile one column left (not below 0)
// and clearing it one column right, where a result of 1 becomes 0.
void ToggleTileMirror(uvo_maps_struct& tile, int gridKind);
// The step of a position control: 2 on the offset axis, else 1.
int TileOffsetIncrement(bool columnAxis, int gridKind);

// ---- the sketch ----

// Map cells per sketch pixel: the smallest whole number at which the map's columns fit the width,
// raised further until its rows fit the height.
float TileSketchScale(int mapCols, int mapRows, int width, int height);
// A tile's rectangle in sketch pixels (corners divided by the scale and truncated; right and bottom
// are the far edges themselves), one row taller on hex columns or one column wider on hex rows
// when exactly one of its flip and mirror flags is set.
QRect TileSketchRect(const uvo_maps_struct& tile, float scale, int gridKind);
// The last tile in list order whose sketch rectangle holds the pixel, edges included; -1 none.
int TileAtSketchPixel(const std::vector<uvo_maps_struct>& tiles, float scale, int gridKind, int x, int y);

// The location "LOCATE TILE ON MAP" centres the view on: the tile's middle cell (integer halves).
int TileCentreLocation(const uvo_maps_struct& tile, int mapCols);
