// Maps of the older format (".MAP"): the reader, which parses the whole file (and its base-map
// list ".SML") before anything of the open document is touched, the conversion of the legacy
// arrays into layers and line definitions, and the import of a legacy map's line types.
//
// Legacy map file (u16: base-250 two-digit number hi * 250 + lo; every section ends with 254):
//   253 | version hi, lo (hi * 256 + lo) | string terrain set | byte map kind | u16 columns |
//   u16 rows | 254
//   locations   columns x rows times: u16 primary, u16 secondary, u16 elevation, byte flag | 254
//   texts       u16 n; n x (u16 location, u16 reference, text of at most 25 bytes ended by a 0
//               byte, byte colour, 3 size bytes, 3 anchor bytes, byte style) | 254
//   hex sides   u16 n; n x (u16 location, byte type, byte bits) | 254
//   line types  byte n; n x (byte colour index, 3 width bytes, name of at most 25 bytes ended by a
//               0 byte, byte style) | 254
//   attributes  u16 n; n x (u16 location, u16 symbol) | 254
//   map sheets  u16 n; n x (4 u16, 10 bytes name, 5 bytes) | 254
//   hex lines   u16 n; n x (u16 location, byte type, byte mask A, byte mask B) | 254
//   trailer 1   byte map flag, 10 bytes line priorities, 10 bytes side priorities, byte, byte save
//               position, u16 view position, u16, byte
//   trailer 2   254, byte
//   trailer 3   byte, 254, then per map sheet BE32 first-row and first-column label values
//   207 on      byte, u16 default symbol;  208 on: byte, byte step trim
//   211 on      byte, 8 bytes draw sequence, u16, byte;  215 on: 7 option bytes
// Base-map list: u16 n; n or n + 1 entries: string image name, three positions (base-250
// four-digit x, then y).
//
// Names read from these files (terrain set, base-map images) are reduced to plain file names and
// looked for beside the map, then in the program and data folder trees: never at a stored path.
// Every count is bounded by the bytes left; a file cut short or a resynchronisation that runs off
// the end is reported as damage ("File Error", naming the file and the section).
#pragma once

#include "core/Layer_store.h"
#include "core/Reset_all.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Everything a legacy map file (with its base-map list) holds, parsed, not yet applied.
struct legacy_map_document {
    std::int32_t version = 0;
    QString terrainSet;                              // plain file name
    std::uint8_t mapKind = 1;
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::vector<HexType_struct> hexes;
    std::vector<mapText_struct> texts;
    std::vector<HexSide_struct> sides;
    std::vector<lineDef_struct> lineTypes;
    std::vector<hexAtr_struct> attributes;
    std::vector<map_sheet_type_struct> sheets;
    std::vector<HexLine_struct> lines;
    std::uint8_t mapFileFlag = 0;
    std::array<std::uint8_t, 10> linePriorities{};
    std::array<std::uint8_t, 10> sidePriorities{};
    std::uint8_t savePosition = 0;
    std::int32_t viewTopLeft = 0;
    std::int32_t defaultSymbol = -1;
    std::uint8_t stepTrim = 1;
    std::array<std::int32_t, 8> drawSequence{0, 1, 2, 3, 4, 5, 6, 7};
    std::array<std::uint8_t, 7> options{1, 1, 1, 1, 1, 1, 1};
    std::vector<base_maps_struct> baseMaps;
};

// Parses the legacy map file and its ".SML" into doc, with the reader's messages. Nothing of the
// program's state changes. False when the file is missing, cannot be opened, is not a legacy map,
// or is damaged.
bool ParseLegacyMapFile(const QString& path, legacy_map_document& doc);
// Puts a parsed document into the program-wide values and legacy arrays (HexRecords,
// LegacyMapTexts, ..., BaseMaps, MapSheets, the header and trailer values), then checks the draw
// sequence.
void CommitLegacyMapDocument(legacy_map_document& doc);

// ParseLegacyMapFile(MapFileName) and, when it succeeded, CommitLegacyMapDocument.
bool ReadLegacyMapFile();
// 1 when ReadLegacyMapFile succeeded, else -1.
int LoadLegacyMap();

// Appends a BaseMaps entry for the terrain set's three "-Z" images (stem + "-Z" + n + ".BMP",
// beside the open map, else in the program and data trees) when all three are found. Always true.
bool AddTerrainSetBaseImages(const QString& setPath);
// TerrainDrawSequence back to 0..7 (with the information message) when it is not a permutation.
void CheckTerrainDrawSequence();

// False when layers exist already or the map has no locations; else ConvertMapToLayers and true
// when layers were made.
bool ConvertLegacyMapToLayers();
// Builds the layers (primary, secondary, attributes, hex lines, hex sides, elevations, text,
// grid, images) and one line definition per legacy line type, then empties the legacy arrays.
void ConvertMapToLayers();

// The legacy branch of ImportLineDefinitions: the line types of a ".MAP" file appended to
// LineDefs after the confirmation (Yes|Abort). True when definitions were added (the map then
// counts as modified).
bool ImportLegacyLineDefinitions(const QString& path);
