// Symbol sets of the older format (".set": a terrain set and a unit set in one file, three zoom
// levels, the sheets "-t" / "-u" n ".BMP" beside it), their conversion into ".tst" and ".ust",
// the old card sets of legacy games and the legacy colour conversion of sheet pixels.
//
// Legacy set file (b250: two bytes hi * 250 + lo; BE32: big-endian 32-bit):
//   byte V (below 250 refused) | byte grid kind | byte hex-shaped | byte option
//   V >= 254: byte level count (not used), b250 replacing V
//   3 sections: b250 count | 3 x (BE32, BE32) | V >= 254, sections 1 and 2: b250 n, n strings
//   terrain symbols, unit symbols: name (at most 25 bytes, 0-ended) | flag (1 byte for V 250,
//   251, 253, else b250) | 3 x (BE32 Left, Top, Right, Bottom) | V >= 254: b250 Spare, b250 n,
//   n x (b250 first, from V 302 b250 second)
//   V >= 301: per set the order list (BE32 n, n x BE32, BE32 64000)
// Every count is bounded by the bytes left (symbols below 63,000); a damaged or cut file is
// refused with "File Error" naming the file and the section.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct CStream;
struct symbol_data_struct;

// The option byte of the last legacy set header read (the renderer then draws hex sides with the
// hex shapes; the map overlay symbol command is off while it is set).
extern std::uint8_t LegacySetOption;

// The values of this unit back to their start values (tests).
void ResetLegacySymbolSetsGlobals();

// Reads a legacy set and writes it as ".tst" and ".ust" beside it (an existing file of those
// names is kept as ".bak" first). Mode 0: the terrain part becomes the map's terrain set; mode 1:
// it is only converted. With the preserve flag the ".set" is moved into "QEL3 Auto Preserve"
// after both files were written. False when the file is missing, refused, damaged, or a set file
// could not be written.
bool LoadLegacySymbolSet(const QString& path, int mode, int preserve);
// 0 for an empty path; else the map's terrain set and the current unit set saved with their
// sheets as path ".tst" and ".ust": 1 when both were written, -1 when a save failed.
int ConvertMapSymbolSets(const QString& path);

// The readers of the format. Each answers false when the bytes left cannot hold what it reads or
// the file ends in it (the header reader also for a version below 250, with its message).
bool ReadLegacySetHeader(CStream* stream, int& version, int& levels, int& gridKind, int& hexShaped, int& option);
bool ReadLegacySectionHeader(CStream* stream, int section, int levels, int version, int& count,
                             std::vector<QString>& names);
bool ReadLegacySymbols(CStream* stream, int count, int version, std::vector<symbol_data_struct>& symbols, int levels);
// Reads the order list from version 301 on; 0 .. count - 1 when there is none or it does not
// match the count or its end mark is not 64000.
bool ReadLegacyOrderList(CStream* stream, int count, int version, std::vector<std::int32_t>& order);

// Pure black pixels inside the cells of the symbols not yet converted (BlackTransparent 0) become
// 0x101010 on every defined level (clipped to the sheet); those symbols are then marked converted.
// Kind 1 the terrain set; kind 2 the unit set setIndex (-1: the current one).
void ConvertLegacySheetColors(int kind, int setIndex = -1);

// Imports card set n of a legacy game ("<game>-C<n>.set" beside the game, else in folder) as a
// unit set "<game>-C<n>.ust" with its sheets renamed to "-U" n ".BMP". 1 imported or no unit
// symbols, 0 otherwise. With sources nothing is moved: the old sheets are copied to the new
// names (one already there kept as ".bak"), and the card set file and the sheets copied are
// appended to sources, for a caller that moves them once its own files are written.
int LoadOldCardSet(const QString& gamePath, const QString& folder, int n, QStringList* sources = nullptr);
