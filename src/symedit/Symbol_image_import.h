// Turning pictures into new symbols of the current unit set: each picture is scaled into the
// cell of every zoom level (the size of the set's last symbol) and centred. Pure black in a
// picture stays visible (as SymEditReplaceColor); pixels of exactly SymTransparentColor, and PNG
// pixels more than half transparent, become see-through. The sheets' masks are rebuilt once and
// the set saved once, after the import (FinishSymbolImport).
#pragma once

#include "platform/Graphics.h"

#include <QString>

#include <cstdint>
#include <vector>

// True while unit symbols are edited and the current unit set's last symbol is at least 1 x 1 on
// every level (the cell size every imported symbol takes).
bool CanImportUnitSymbols();

// Reads a ".BMP", ".JPG" or ".PNG" picture (extension in any case). False when it cannot be read.
bool ReadImportImage(const QString& path, TBitmap& image);

// The picture fitted (aspect kept) or stretched into width x height.
void ScaleImportImage(const TBitmap& image, int width, int height, bool stretch, TBitmap& out);

// Appends a symbol of the given sizes to the current unit set, without saving, and draws the
// picture into its cell on every level. The new index, or -1 when the symbol could not be added.
int ImportSymbolImage(const TBitmap& image, const QString& name, const std::vector<std::int32_t>& widths,
                      const std::vector<std::int32_t>& heights, bool stretch);

// True when count more symbols stay below the set's symbol limit; else says so.
bool ImportCountAllowed(int count);

// After the pictures were imported: masks rebuilt (and the scaled slot while a map is open), the
// unit set saved with its sheets. A failed save is reported by the writer and leaves the set
// marked as changed. True when saved.
bool FinishSymbolImport();
