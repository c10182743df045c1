// The line/side-to-symbol link table at work: the names of the ways a line or side of one type
// can cross a location (its configurations), the table fitted to the map's line types, the row
// texts of the link window, the picture of a configuration, and the ".qcx" link file written.
//
// Configurations per grid kind: first the sides the location owns, then one centre line per
// direction, then every pair of centre lines; 24 on hex columns and hex rows, 38 on squares,
// none on any other grid kind.
#pragma once

#include "core/Link_tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TBitmap;

// The name of configuration i on the grid kind; "" past the last one and for every i on a grid
// kind other than 1, 2 or 3. Without a grid kind: the map's.
QString LineConfigName(int gridKind, int i);
QString LineConfigName(int i);
// The number of named configurations of the grid kind (24, 24, 38, else 0).
int LineConfigCount(int gridKind);

// LineSymbolLinks becomes one row per type of LineDefs, each of the map's configuration count,
// every entry NoLinkSymbol.
void ResetLineSymbolLinks();
// The table made fit for editing without losing anything: a type without a row gets one (every
// entry NoLinkSymbol) and a row shorter than the map's configuration count is padded with
// NoLinkSymbol. Longer rows and rows past the last type stay as they are.
void FitLineSymbolLinks();

// The link window's row of a configuration: four blanks and the name when the type's entry is
// NoLinkSymbol (or missing), else "*** " + name + "  (Symbol = " + the symbol's name + ")  ***";
// an entry naming no symbol of the terrain set shows its number in place of the name.
QString LineConfigRowText(int type, int configuration);

// The bytes of the link file for the table: the row count, then per row its length and its
// entries, each number as two base-250 digits.
QByteArray LineSymbolLinkFileBytes(const std::vector<line_to_sym_link_struct>& links);
// Writes LineSymbolLinks to the path through the safe writer; false (the old file untouched)
// when it cannot be written.
bool WriteLineSymbolLinkFile(const QString& path);
// "Save": into LinkFileName when that names an existing file, else into the file the save dialog
// gives (the map's name with ".QCX" proposed). Success is reported in the "Line Overlays" message,
// a failed write in a "File Error" box naming the file. False when nothing was written.
bool SaveLineSymbolLinks();

// The picture of a configuration: the cell outline of the grid kind in maroon on olive, with the
// configuration's sides or centre lines in yellow. The bitmap keeps its size (its height gives
// the scale; the link window's is 91 x 91).
void DrawConfigurationPreview(TBitmap* bitmap, int gridKind, int configuration);

// The first row (top to bottom) whose first characters equal the text, letter case aside; rows
// shorter than the text never match. An empty text gives row 0; -1 when no row matches.
int FindRowByPrefix(const QStringList& rows, const QString& text);
