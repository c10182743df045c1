// Map bundles: one file that packs a map with, on request, the files of its terrain set and the
// pictures of its image layers, so that a map can be handed on whole.
//
// Layout (numbers are big-endian 32-bit): the entry count N, N headers (name as 8-bit characters
// ending in 0, size, packed modification date), the separator 00 FA 00 FA, then N data blocks in
// header order, each the entry's bytes followed by the separator.
//
// Readers never trust the file: counts and sizes are bounded by the bytes left, and the whole
// bundle is checked before anything is extracted. Every file written (the bundle, each extracted
// entry) goes through the safe writer, so a failure never leaves a half-written file behind.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The separator: 250 in each 16-bit half.
constexpr std::int32_t kBundleSeparator = 16384250;

// Results of the extractors besides the entry count.
constexpr int kBundleMissing = -1;        // bundle missing, or destination folder not creatable
constexpr int kBundleNoEntries = -2;
constexpr int kBundleBadHeader = -3;      // separator after the headers wrong, or headers damaged
constexpr int kBundleBadBlock = -4;       // separator after a data block wrong, or data cut short
constexpr int kBundleWriteFailed = -5;    // an entry could not be written (the others were tried)
constexpr int kBundleNoNames = -7;

// Date and time in the packed form of the file system (date in the high 16 bits, time in the
// low 16, seconds in steps of two), in local time. Years before 1980 become 1980-01-01 00:00.
std::int32_t PackFileDate(const QDateTime& local);
QDateTime UnpackFileDate(std::int32_t packed);

// The stored name reduced to a plain file name: the part after the last "/", "\" or ":" with
// control characters (C0, DEL and C1) removed; "" when nothing usable is left ("", "." or "..").
QString BundleEntryFileName(const QString& storedName);

// DataFolder + "Maps/Bundles/".
QString BundleFolder();
// The bundle of a map file: BundleFolder() + its name with the extension ".QMD".
QString BundlePathForMap(const QString& mapFileName);
// The bundle files of the bundle folder (full local paths; "*.qmd" in any case), by name.
QStringList ListBundleFiles();

// Writes the bundle of the listed files (full paths). 1 written; 0 the bundle existed and the
// user declined to overwrite it; -1 no files, a file that cannot be read, or the bundle cannot be
// written (each reported; nothing is left on disk). Creates the bundle's folder when missing.
int WriteMapBundle(const QStringList& files, const QString& bundlePath);

// The folder a bundle is extracted into (a local path): the destination itself when it is an
// existing folder or ends in a separator ("/" or "\"); otherwise its folder part, the name after
// the last separator taken for a file's name inside it. "" for an empty destination.
QString BundleDestinationFolder(const QString& destination);

// Writes every entry into the destination folder (BundleDestinationFolder; created, one level,
// when missing). The entry count on success, else one of the codes above. With showErrors the
// failures are reported in message boxes.
int ExtractMapBundle(const QString& bundlePath, const QString& destination, bool showErrors);
// The same for the entries whose stored names equal one of the names (exact, case-sensitive).
int ExtractMapBundleFiles(const QString& bundlePath, const QString& destination, const QStringList& names,
                          bool showErrors);

// The header of a bundle: 1, or -1 (reported) when it is missing, empty or damaged; the entries
// read before a failure stay in the lists.
int ReadBundleHeader(const QString& bundlePath, std::vector<QString>& names, std::vector<std::int32_t>& dates,
                     std::vector<std::int32_t>& sizes);

// The bundle of the open map (MapFileName), with the terrain set's files when asked and the
// pictures of the image layers, written to BundlePathForMap. 1 written (and "created" shown);
// 0 nothing to do or declined; -1 a file is missing or the writing failed (reported).
// A missing map or set file is looked up in the program and data folders; the lookup never
// changes MapFileName or TerrainSetFileName.
int CreateMapArchive(bool includeSymbolSet);
// The files CreateMapArchive packs, in order; false (reported) when one is missing.
bool CollectMapArchiveFiles(bool includeSymbolSet, QStringList& files);
