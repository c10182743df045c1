// Assembly of one map from the component maps of TessellarMaps: the map is cleared, sized to the
// placed tiles, every tile's layers are read, flipped and mirrored as its flags ask and copied into
// the map's layers at its offset (later tiles over earlier ones); then, as asked, locations without
// base terrain are filled from a neighbour and lines and sides are joined across the tile edges.
//
// Slots read from a tile for merging carry OwnerTag -1 (LoadMapLayersForMerge); the assembled
// map's own layers carry 1. No slot of a tile outlives its component: what is not merged is freed.
#pragma once

#include <QString>

#include <cstdint>

// The assembled size: the largest column offset + columns and row offset + rows over the placed
// components (a component flipped but not mirrored on hex columns counts one row more); -1 when
// none is placed on that axis.
int TessellarMapColumns();
int TessellarMapRows();

// Assembles the map. False, changing nothing, when no component is placed or the size is one a
// map may not have (its message shown); false after a "Merge Error on Layer Type " message (the
// map then partly merged). MapFileName is left as it was. The map-loaded flag keeps its value.
bool BuildTessellarMap(int adjustNull, int connectSeams, int addOverlays);

// Writes the assembled map to the path as a map (MapKind becomes 1: it may be cropped and resized
// like any map), with the stored view of a map just built (its first location at 100 %) whatever
// the main view shows: the composer's "Save Map Set" and the unattended build write the same file
// for the same set. 1 written; 0 after the writer's message.
int WriteAssembledMap(const QString& path);

// The map's layer (OwnerTag 1) of the tile slot's type and exact name, made (and put on top of the
// draw order) when there is none; a grid layer is taken over itself. -1 when none can be made.
int FindOrCreateMergeLayer(int slot);

// Copy one tile slot into a map layer at component `component`'s offset. The slot's lists move
// into the map (the slot is freed after merging): what it held is left empty.
void MergeSymbolsLayer(int component, int source, int target);
void MergeHexLinesLayer(int component, int source, int target);
void MergeHexSidesLayer(int component, int source, int target);
void MergeElevationLayer(int component, int source, int target);
void MergeTextLayer(int component, int source, int target);

// Every tile slot (OwnerTag -1) of types 1 to 5 mirrored left to right / flipped top to bottom in
// its own cols x rows layout; `growRows` makes each one row taller (odd columns keep their rows).
void MirrorTileLayers(int cols, int rows);
void FlipTileLayers(int cols, int rows, bool growRows);

// The hex-line masks of an entry mirrored (NE/NW, E/W, SE/SW exchanged) or flipped (N/S, NE/SE,
// NW/SW exchanged); bits outside the eight directions stay.
void MirrorLineMasks(std::uint8_t& maskA, std::uint8_t& maskB);
void FlipLineMasks(std::uint8_t& maskA, std::uint8_t& maskB);

// The component covering a location (the last in the list wins); 0 when none covers it.
int ComponentAtHex(int location);

// Every location without base terrain takes one (picked with PlayRandom) from a neighbour that has
// some, with that neighbour's first "Elevation Shading" symbol and its "Elevation" value. Nothing
// without both of those layers.
void FillNullTerrain();

// Frees every slot still carrying OwnerTag -1.
void FreeTileSlots();
