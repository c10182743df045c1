// Changing the size of the open map: the eight edge operations (adding or trimming columns at the
// left or right, rows at the top or bottom), the resize of the "Adjust Map Area Size" window and
// the crop to a box of two locations. Callable without a window.
//
// An edge operation moves every location's contents to its new index in every layer that holds
// per-location contents (symbols, hex lines, hex sides, text and every elevation layer), gives
// added locations empty lists and elevation 0, drops the trimmed ones, and moves or clamps the
// map sheets. Grid and image layers keep their contents; a trim asked to trim the associated
// graphics also cuts the images of the image layers (Image_trim). A trim at the left or top moves
// the sketch objects by the trimmed pixels of their layer's zoom level, and every trim drops the
// objects that end wholly outside the map; an addition leaves them where they are.
//
// A resize or crop changes nothing until every check has passed; it then leaves the changed map
// in memory under its new file name, marked modified and without undo steps (an older snapshot
// would bring back the old size under the new name). The caller saves it (SaveMap), so the map as
// it was stays in its old file.
#pragma once

#include "mapstruct/Image_trim.h"

#include <QString>

#include <cstdint>
#include <vector>

// ---- edge operations ---------------------------------------------------------------------------
void AddMapColumnsRight(int n);
void AddMapColumnsLeft(int n);
void AddMapRowsTop(int n);
void AddMapRowsBottom(int n);
// With trimGraphics the image layers are cut as well; their new files go into `folder` named
// after newName (see Image_trim.h). False when a cut picture could not be written.
bool TrimMapColumnsRight(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run);
bool TrimMapColumnsLeft(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run);
bool TrimMapRowsTop(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run);
bool TrimMapRowsBottom(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run);

// ---- the checks ----------------------------------------------------------------------------------
// The count an edge field gives: on a hex grid (grid kind 1 or 2) an odd count is lowered by one.
int GridEdgeCount(int count);
// True when a map of cols x rows may be made by a resize or crop; else the size message has been
// shown (the standard error box): more than MaxMapHexCount locations, fewer than 5 columns, fewer
// than 5 rows, tested in this order.
bool CheckResizedMapSize(std::int64_t cols, std::int64_t rows);
// The file the changed map is saved as: the open map's folder (MapsFolder when it has none) +
// name + ".qm3".
QString ChangedMapFilePath(const QString& name);
// True when the typed name is a plain file name (no "\", "/", ":", ".." or control character).
bool IsPlainMapName(const QString& name);
// The name checks of a resize or crop: a name that names a folder gets "The map name may not
// name a folder." (caption "Information"); an existing file of the new name (any letter case)
// asks "Selected File already exists. Overwrite?" (Yes|No, the window's title). The path to save
// as, or "" when the change must not go on.
QString ConfirmChangedMapName(const QString& name, const QString& title);

// ---- resize and crop -------------------------------------------------------------------------
// The resize: signed counts per edge (above 0 added, below 0 trimmed; odd counts already lowered
// on hex grids), trims first (top, bottom, left, right), then the additions in the same order.
// Nothing when the name is empty or a check fails (with its message). True when the map was
// changed and now carries its new file name (the caller saves it).
bool ResizeMapEdges(int top, int bottom, int left, int right, bool trimGraphics, const QString& name);

// On hex rows (grid kind 2) a location in an odd row becomes the one above it in the same column,
// on hex columns (grid kind 1) a location in an odd column the one left of it in the same row;
// any other location is returned as it is.
int AlignCropCornerHex(int location);
// Crops the map to the box of the first two locations: it keeps the rows and columns from the
// upper-left corner (aligned as above, so that a hex grid keeps its stagger) up to, not
// including, those of the lower-right corner, and always cuts the
// image layers. Nothing when there are fewer than two locations, they are equal, the box leaves
// fewer than 5 columns or rows (the resize's message) or the name checks stop it. True when the
// map was cropped and now carries its new file name (the caller saves it).
bool CropMapToSelection(const std::vector<std::int32_t>& locations, const QString& name);
