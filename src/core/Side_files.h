// The small files beside the map document:
// - the default layer configuration "system\Default Layer Config.dlc" (int 300 | int N | N x
//   (byte kind, byte on/off, string name) | the line-definition section), the layers and line
//   types every new map starts with;
// - the alternate-symbol list ".alt" beside the terrain set (int 300 | int N | N x (int flip,
//   int mirror, int both)), the flipped and mirrored variants of each terrain symbol;
// - the recent-file list "qel3RecentFiles.lst" in the program folder (int N | N strings, most
//   recent first);
// - the line/side link file ".qcx" (base-250 numbers: T | per type: n, n terrain symbols, 32000
//   for none), read here and written by the link form.
// Every count is checked against the bytes left in the file; a damaged file gives a "File Error"
// message naming it and leaves the value as the failure's step says.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

extern std::vector<QString> RecentFiles;   // full paths, most recent first

// Writes the draw-ordered layers of the open map and LineDefs. 1, or -1 when the file could not
// be written ("Could not save Layer Configuration file.").
int SaveDefaultLayerConfig();
// Fills the three lists (and LineDefs from the file's section). No file: two layers, kind 1 on
// "Symbols" and kind 4 off "Elevation", LineDefs unchanged, 1. -1 when the file cannot be opened
// ("Could not access Default Layer Configuration.") or is damaged; the lists then hold the same
// two layers, so a new map can still be made.
int LoadDefaultLayerConfig(std::vector<std::uint8_t>& kinds, std::vector<std::uint8_t>& onFlags,
                           std::vector<QString>& names);
QString DefaultLayerConfigPath();
// The layer set of a new map when the default configuration file is missing or damaged: the
// same set the build writes into that file (base terrain, grid, hidden elevations, sides,
// lines, feature symbols, text).
void DefaultLayerSet(std::vector<std::uint8_t>& kinds, std::vector<std::uint8_t>& onFlags, std::vector<QString>& names);

// Writes RotatedSymbols beside the terrain set file setPath (with ".alt"; an empty path means
// TerrainSetFileName). 1, or -1 ("Could not save alt syms file." unless showErrors is false: a
// caller that says it with more).
int SaveAltSymbols(const QString& setPath = QString(), bool showErrors = true);
// Empties RotatedSymbols and AltFileName, then reads the terrain set's list: beside the set
// first, else in the program's "symbols\" folder, else found in the program and data folder
// trees. 1, or -1 when there is none, it cannot be opened or it is damaged.
int LoadAltSymbols();

// Drops missing files from RecentFiles and writes the list; when the stored list was not read in
// this run, its entries are kept after those of RecentFiles.
void SaveRecentFiles();
// Rebuilds RecentFiles from the file (entries whose file exists).
void LoadRecentFiles();
QString RecentFilesPath();

// Reads a link file into LineSymbolLinks, finding it first: the default Tessellar set's link file
// when the path names none, then (promptFlag set) an open-file dialog in the map's folder. The
// path is in-out; LinkFileName becomes the file read. True when a file was read.
bool LoadLineSymLinkFile(QString& path, int promptFlag);

// Empties RecentFiles (tests).
void ResetSideFilesGlobals();
