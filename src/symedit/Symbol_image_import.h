// Turning pictures into new symbols of the current unit set: each picture is scaled into the
// cell of every zoom level (the size of the set's last symbol) and centred. Pure black in a
// picture stays visible (as SymEditReplaceColor); pixels of exactly SymTransparentColor, and PNG
// pixels more than half transparent, become see-through. The sheets' masks are rebuilt once and
// the set saved once, after the import (FinishSymbolImport).
#pragma once

#include "platform/Graphics.h"

#include <QImage>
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

// Pictures imported together: each is scaled into its cells as it is added, and Import appends
// them all to the current unit set at once (every sheet grown once), without saving.
class SymbolImageBatch {
public:
    SymbolImageBatch(std::vector<std::int32_t> widths, std::vector<std::int32_t> heights, bool stretch);
    // The picture made ready as symbol `name`. False once the cells of a level hold more pixels
    // than a sheet may: the batch can then only be refused, and Import says so.
    bool Add(const TBitmap& image, const QString& name);
    int Count() const { return static_cast<int>(symbols_.size()); }
    // The index of the first new symbol, or -1 when the symbols could not be added (nothing is).
    int Import() const;

private:
    std::vector<std::int32_t> widths_, heights_;
    bool stretch_;
    std::vector<QString> names_;
    std::vector<std::vector<QImage>> symbols_;   // per symbol, its cell per level
    std::vector<std::int64_t> pixels_;            // per level, the pixels of the cells so far
};

// True when count more symbols stay below the set's symbol limit; else says so.
bool ImportCountAllowed(int count);

// After the pictures were imported: masks rebuilt (and the scaled slot while a map is open), the
// unit set saved with its sheets. A failed save is reported by the writer and leaves the set
// marked as changed. True when saved.
bool FinishSymbolImport();
