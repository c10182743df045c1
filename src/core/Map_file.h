// The map file (".qm3"; maps and tiles share it): one whole map document.
//
// Layout (big-endian 32-bit ints, 0-ended 8-bit strings, single bytes; every section and every
// layer payload ends with the byte 254):
//   header   int 300 | int version | string terrain set | string companion (.ecx) | byte map kind |
//            byte grid kind | int columns | int rows | int zoom levels L | string description
//            (version >= 304) | 254
//   layers   int N, then N layers in draw order: byte kind | byte on/off | L bytes per-zoom
//            visibility (>= 303) | byte from-default-config | string name | string description
//            (>= 304) | int pinned zoom level, int zoom from %, int zoom to % (>= 306) | payload
//   sheets   int count, per sheet 4 ints, string, 5 bytes, 2 ints | 254
//   line definitions (see WriteLineDefinitions)
//   trailer  byte map flag | 10 bytes line priorities | 10 bytes side priorities | byte save
//            position | int view position | int zoom | 3 bytes | int | 8 bytes draw sequence |
//            254 | 7 bytes map options
// Written as version 306; versions 300 to 306 are read.
//
// Every count read is checked against the bytes left in the file and against the map's own size,
// so a damaged or hostile file is refused with a message, never a crash or a huge allocation.
#pragma once

#include "core/Layer_store.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct CStream;

// ---- the map document's files ------------------------------------------------------------------

extern QString MapFileName;          // the open map's file
extern QString TerrainSetFileName;   // the map's terrain symbol set
extern QString UnitSetFileName;      // the current unit set
extern QString LinkFileName;         // line/side link file (.qcx) read last
extern QString AltFileName;          // alternate-symbol list read last
extern QString LdfFileName;          // line-definition file of the terrain set
extern QString ElevLinkFileName;     // symbol-to-elevation link file
extern QString EcxFileName;          // companion file named in the map header
// Draw order of the legacy terrain items (0..7 for maps made here); written at the end of the file.
extern std::array<std::int32_t, 8> TerrainDrawSequence;

// One component map of a map built from tiles (record 0 describes the open map after a read).
struct uvo_maps_struct {
    QString TileFile;                // the component's map file
    QString SymbolSetFile;           // its terrain set
    std::int32_t ColOffset = 63000;  // 63000: not placed
    std::int32_t RowOffset = 63000;
    std::int32_t Cols = 0;
    std::int32_t Rows = 0;
    std::int32_t GridKind = 0;
    std::int32_t Flip = 0;
    std::int32_t Mirror = 0;
};
extern std::vector<uvo_maps_struct> TessellarMaps;

// The view a map file keeps: the origin (ViewTopLeftHex) and the zoom (ZoomPercent) it was saved
// with, when it was saved with "Save Map Position" on. Set by every open of a map file (stored
// false when the file keeps none, or could not be read); the map open shows the map there.
struct stored_map_view {
    bool stored = false;
    std::int32_t topLeft = 0;
    std::int32_t zoomPercent = 100;
};
extern stored_map_view MapFileView;

// The values of this unit back to their start values (tests).
void ResetMapFileGlobals();

// ---- the map file ------------------------------------------------------------------------------

constexpr std::int32_t MapFileIdentifier = 300;
constexpr std::int32_t MapFileWriteVersion = 306;
constexpr std::int32_t LineDefsMarker = 10300;

// Writes the open map. 1 on success; 0 when the file could not be written (the message
// "Could not save map file: " + path has been shown and an existing file is left as it was).
// An image layer's picture held in another format or another folder is re-saved as ".bmp" beside
// the map (under a free name when a different file of that name is there) and the layer then
// refers to it. undoSnapshot: a map undo snapshot, which keeps the pictures where they are and
// shows no message (the undo reports a failed snapshot itself).
int WriteMapFile(const QString& path, bool undoSnapshot = false);
// The companion name stored for a terrain set's file name (no folder) and the current value: an
// empty value becomes "generic.ecx"; "generic.ecx" with the set "uvomap horizontal hex.set"
// becomes "uvomap horizontal hex.ecx". Both comparisons are exact. (Map file and tile-map source.)
QString SettleCompanionFileName(const QString& setName, const QString& companion);
// The n-th name a picture written beside a map may take: folder + stem + ".bmp" for 0, else
// folder + stem + "_" + n + ".bmp". Writers take the first that is free.
QString NumberedBmpName(const QString& folder, const QString& stem, int n);

// Reads a map file into the layer store (mode 0 opens a map, mode 2 restores an undo snapshot);
// keeps the current view position and zoom (an open sets MapFileView to the view the file keeps). 1 on success, 0 on failure (with its message; a
// missing file gives none). Mode 0 keeps the layers read before a failure; mode 2 changes nothing
// when the snapshot cannot be read completely. Does not load the terrain set and does not set
// MapLoaded: the caller does both. An older-format ".MAP" file is refused with a message.
int ReadMapFile(int mode, const QString& path);

// The header of a map file, as ReadMapHeader reads it.
struct MapHeader {
    std::int32_t version = 0;
    QString terrainSet;             // the terrain set's file as stored
    QString ecx;                    // the companion file name
    std::uint8_t mapKind = 0;       // 1 map, 3 tile
    std::uint8_t gridKind = 0;
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::int32_t zoomLevels = 0;
    QString description;            // "-" before version 304, which had none
};
enum class MapHeaderResult { Ok, BadEndMark, BadSize, BadZoomLevels };
// Reads the header from the start of an open read stream, shows nothing and changes no global.
// A header cut short reads as BadEndMark; a size no map may have, or an impossible number of zoom
// levels, is refused as damage.
MapHeaderResult ReadMapHeader(CStream* stream, MapHeader& header);

// Tile-map assembly, both on MapFileName: a tile record (offsets 63000) appended to
// TessellarMaps from the file's header; the file's layers read into spare slots (switched off,
// OwnerTag -1, not in the draw order). 1, or -1 on failure.
int RegisterTileFromMapFile();
int LoadMapLayersForMerge();
// The common body: mode 1 header only, 0 layers. True on success.
bool LoadMapAsOverlay(int mode);

// The line-definition section: int 10300 | int V (values per definition) | int count | per
// definition: string name, int pen style, int colour, V ints widths | 254. The reader also takes
// the older form without marker (the first int is the count, V = 3). A wrong end mark shows
// "Line Definitions Read Error." and skips to the next 254; a count that cannot fit the file
// leaves the list empty. Always true.
void WriteLineDefinitions(CStream* stream);
void WriteLineDefinitionsFrom(CStream* stream, const std::vector<linedefs_struct>& defs);
bool ReadLineDefinitions(CStream* stream, std::vector<linedefs_struct>& defs);
// The same; `intact` tells whether the section was read whole (false after its message).
bool ReadLineDefinitions(CStream* stream, std::vector<linedefs_struct>& defs, bool& intact);

// Adds the line types of another map to LineDefs after a confirmation (Yes|Abort): a ".MAP"
// file (any case) through ImportLegacyLineDefinitions, any other through the map file reader.
// The map counts as modified when definitions were added.
void ImportLineDefinitions(const QString& path);
// The confirmation of an import: the names listed (a line break before every fifth), "Continue
// with action?", buttons Yes and Abort. True for Yes.
bool ConfirmLineDefinitionsImport(const std::vector<QString>& names);

// True when the file starts like a map of the older ".MAP" format (first byte 253) or carries
// that extension.
bool IsLegacyMapFile(const QString& path);
