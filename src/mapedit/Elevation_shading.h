// Elevation shading: an ordered list of terrain symbols matched to elevation bands, lowest band
// first, fills the symbols layer "Elevation Shading" (one symbol per location); the list is kept
// in the symbol/elevation link file ".qex" (big-endian int32: the format number 3, the count N,
// then the N symbol indices).
//
// The span of elevations always includes 0: the running minimum and maximum start from 0; the
// maximum is lowered to 32000 and the minimum raised to -32000. With as many symbols as distinct
// elevations each distinct value takes its own symbol (exact mode); otherwise the span is cut into
// N bands of width w = span / N (single precision), band i from trunc(i w + minimum) to
// trunc(lo + w), the last ending at maximum + 1, a shared bound going to the earlier band.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The span of the elevation layer's values over the map's locations (0, 0 for a layer that is
// not an elevation layer).
void ElevationSpan(int layer, std::int32_t& minimum, std::int32_t& maximum);
// The distinct values of the layer, ascending.
std::vector<std::int32_t> ListDistinctElevations(int layer);
// The span per symbol: (maximum - minimum) / symbols in single precision, truncated; the whole
// span without symbols.
int ElevationRangePerSymbol(std::int32_t minimum, std::int32_t maximum, int symbols);
// The band width w (the whole span without symbols).
float ElevationBandWidth(std::int32_t minimum, std::int32_t maximum, int symbols);
// The band the link window shows for a row of the list: lo = trunc(row w + minimum),
// hi = trunc(lo + w), the last row ending at the maximum.
void ElevationBandOfRow(int row, int symbols, std::int32_t minimum, std::int32_t maximum, int& lo, int& hi);

// The shading layer: the first symbols layer of the display order (bottom first) whose name,
// upper-cased, is "ELEVATION SHADING"; -1 when there is none. Layers of other kinds with that
// name are never taken.
int FindElevationShadingLayer();
// Fills the shading layer (found, else made and put just above the lowest symbols layer of the
// display order, the base terrain, or at the bottom without one; renamed "Elevation Shading") from the
// elevations of the elevation layer: exact mode when values (the distinct elevations, ascending)
// has as many entries as linked, else band mode; a location in no band, or whose symbol is no
// symbol of the terrain set, keeps its list. Marks the map modified. Answers the shading layer;
// -1 (nothing changed) without symbols, without an elevation layer, or when no layer can be made
// ("Elevation Shading Layer Allocation Error.").
int BuildElevationShading(const std::vector<std::int32_t>& linked, const std::vector<std::int32_t>& values,
                          int elevationLayer, std::int32_t minimum, std::int32_t maximum);

// ---- the link file -------------------------------------------------------------------------------

QByteArray ElevationLinkFileBytes(const std::vector<std::int32_t>& linked);
// Through the safe writer; false (an old file untouched) when it cannot be written.
bool WriteElevationLinkFile(const QString& path, const std::vector<std::int32_t>& linked);

enum class ElevationLinkRead {
    Read,        // the list was replaced by the file's (negative entries left out)
    Ignored,     // a format number other than 3, or N of 0 or less: nothing changed
    Damaged,     // shorter than its numbers: nothing changed
    Unreadable,  // the file cannot be opened: nothing changed
};
ElevationLinkRead ReadElevationLinkFile(const QString& path, std::vector<std::int32_t>& linked);
// Removes every entry that is no symbol of the terrain set; answers how many went.
int DropUnknownElevationLinks(std::vector<std::int32_t>& linked);

// The name the link file dialogs start from: ElevLinkFileName when it names a file, else the
// terrain set's (else the map's) name with ".QEX". ElevLinkFileName takes it.
QString DefaultElevationLinkFileName();
// "Save Current List": the save dialog (always shown), then the file; a failed write shows a
// "File Error" box naming the file. True when written (ElevLinkFileName names it).
bool SaveElevationLinks(const std::vector<std::int32_t>& linked);
// "Open Saved List": the open dialog (a missing file offers Retry), then the file, then the
// entries naming no symbol of the set removed with a warning that counts them. True when the
// list may have changed (a file was read).
bool LoadElevationLinks(std::vector<std::int32_t>& linked);
