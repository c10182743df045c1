// Cutting the pictures of the image layers along with a trimmed map edge.
//
// An image belongs to one zoom level (its pinned level): its position [0] and picture [0] are in
// pixels of that level, and the strip that k trimmed columns or rows occupied is k times that
// level's step. Images beyond the strip move; images reaching into it lose the part inside; images
// wholly inside it leave their layer. Every cut picture is written as a BMP file beside the map,
// named after the new map, and the image then refers to that file.
#pragma once

#include <QString>
#include <QStringList>

class QImage;

enum class MapEdge { Top, Bottom, Left, Right };

// The picture files one resize or crop has written so far: a later trim of the same operation
// writes such a file again, while any other existing file is never written over.
struct ImageTrimRun {
    QStringList written;   // local paths
};

// Cuts the images of every image layer (types 7 and 8, slot order) for k columns (left, right) or
// rows (top, bottom) trimmed at the edge. The map's locations have been re-indexed already.
// `folder` is where the new map is saved (ending in a separator) and `newName` its name without
// extension. Nothing happens without image layers. False when a cut picture could not be written
// (that image keeps its old picture, place and file; "File Error" has been shown).
bool TrimImageLayers(MapEdge edge, int k, const QString& folder, const QString& newName, ImageTrimRun& run);

// Stores a cut picture of the image: written as BMP (from the picture's own pixels) under the
// trimmed name, the entry then holding it at `position` with its mask rebuilt when transparent.
// The name: the image's file name without folder and with ".bmp", prefixed by newName + "_"
// unless it already starts with newName (any case), in `folder`; a file of that name that this run
// did not write is kept, and the first free name of the same stem is taken. False on a failed
// write ("File Error" naming the file; the entry unchanged).
bool SaveTrimmedImage(int layer, int image, const QImage& picture, int x, int y, const QString& folder,
                      const QString& newName, ImageTrimRun& run);
