// The tile-map source file (".qg3"): the component list TessellarMaps of a map built from tiles,
// with the map's companion file name.
//
// Layout (big-endian 32-bit ints, 0-ended 8-bit strings):
//   int count N | int 300 | N times: string tile file name (no folder) | int grid kind |
//   int column offset | int row offset | int columns | int rows | int flipped | int mirrored |
//   string set name of record 0 (no folder) | string companion file name | byte 254
// The grid kind comes before the offsets although it is the record's seventh field.
//
// The reader checks what the assembly relies on: the count fits the bytes left, every offset is
// 0..62,998 or 63000 (not placed), every size is one a map may have, the flags are 0 or 1 and the
// grid kind 1..3. A damaged record ends the read with "File Error" naming the file.
#pragma once

#include "core/Map_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A copy of the component list: taken when a source file is read back (the restore) and when the
// tile composer opens.
extern std::vector<uvo_maps_struct> TessellarMapsSaved;
// The tile-map source file last loaded or saved; empty when none.
extern QString TessellarSourceFileName;

// Both back to empty (tests).
void ResetTileSourceGlobals();

constexpr std::int32_t TileSourceFormat = 300;

// The file's bytes for a component list and companion name (the latter as given: settle it first).
QByteArray TessellarSourceBytes(const std::vector<uvo_maps_struct>& maps, const QString& companion);

// Writes TessellarMaps (EcxFileName settled and kept). 1; -1 when the list is empty (nothing
// written) or the file cannot be written ("Could not open selected file for write: " + path).
int WriteTessellarSource(const QString& path);

// Reads the file into TessellarMaps and EcxFileName. 1 on success; -1 when the path is empty, the
// file does not exist or holds no component (the list then emptied); -2 when it cannot be opened
// ("Could not open uvomap source file.", "File Error"); -3 when the end mark is wrong (the
// records stay) or a record is damaged or cut ("File Error" naming the file; the records before it
// stay). Tile names come back as plain file names.
int ReadTessellarSource(const QString& path);

// Where a tile named in a source file is: its plain file name beside the source file, else in the
// program folder tree, then the data folder tree (FindFileInFolders); never relative to the
// current folder. A full path of an existing file (a record kept in memory) is taken as it is.
// "" when nowhere.
QString FindTileFile(const QString& tileName, const QString& sourcePath);

// The records of a restored set take the saved offsets and flags; file name, set, size and grid
// kind stay those read from the tile's own header.
void AdoptSavedPlacement(uvo_maps_struct& record, const uvo_maps_struct& saved);
