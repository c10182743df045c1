/*
 * Provides the map creation dialog's calculations and the creation of the map itself. Cell sizes
 * per zoom level become column and row steps, which give the map's pixel size, and a picture size
 * and scale give column and row counts. CreateNewMap first runs every check (size, readable
 * terrain set, map folder, overwrite prompt) without touching the open map. It then resets all
 * data, fills MapData, opens or creates the terrain set, seeds line types and default layers, and
 * writes the file. NewMapStopped means the open map is intact; NewMapFailed means it was already
 * discarded.
 */
#include "mapstruct/Map_creation.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "symbols/Reset_all_data.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Upper bound for a column or row count, both when stepping and when derived from a scale.
constexpr int kMaxCount = 32767;

// The hex factor 0.8 as the steps and the scale use it: x 4.0 x 0.2, single precision.
float FourFifths(float v)
{
    const float four = v * 4.0f;
    // Example: 50 gives 200, then 40.
    return four * 0.2f;
}

}  // namespace

bool IsDigitString(const QString& text)
{
    // An empty field is not accepted as a number.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

void CalcCellSteps(const std::vector<std::int32_t>& cellSizes, int kind, int hexShaped,
                   std::vector<float>& colSteps, std::vector<float>& rowSteps)
{
    // One step per zoom level, matching cellSizes in length.
    colSteps.assign(cellSizes.size(), 0.0f);
    rowSteps.assign(cellSizes.size(), 0.0f);
    for (std::size_t i = 0; i < cellSizes.size(); ++i) {
        const float cell = static_cast<float>(cellSizes[i]);
        colSteps[i] = cell;
        rowSteps[i] = cell;
        // For a square grid, both steps equal the cell size.
        if (hexShaped == 0) continue;
        // Example: with hex columns, cell 50 gives column step 40 and row step 49. With hex rows,
        // it gives column step 50 and row step 39.
        if (kind == GridHexColumns) {
            colSteps[i] = FourFifths(cell);
            rowSteps[i] = cell - 1.0f;
        } else if (kind == GridHexRows) {
            rowSteps[i] = FourFifths(cell) - 1.0f;
        }
    }
}

QString MapPixelSizeText(const std::vector<float>& colSteps, const std::vector<float>& rowSteps, int level,
                         int cols, int rows)
{
    // A level outside either list gives the dash text instead of a size.
    if (colSteps.empty() || level < 0 || static_cast<std::size_t>(level) >= colSteps.size()
        || static_cast<std::size_t>(level) >= rowSteps.size())
        return QStringLiteral(" Map Pixel Size: -");
    // Rounded up in double precision. Example: step 39.5 over 3 columns is 118.5, shown as 119.
    const double w = std::ceil(double(colSteps[std::size_t(level)]) * cols);
    const double h = std::ceil(double(rowSteps[std::size_t(level)]) * rows);
    return QStringLiteral(" Map Pixel Size: (") + QString::number(static_cast<qint64>(w)) + QLatin1Char(',')
           + QString::number(static_cast<qint64>(h)) + QLatin1Char(')');
}

int StepMapCount(int count, int other, int direction)
{
    // Out-of-range input is first brought into 1 .. 32767.
    count = std::clamp(count, 1, kMaxCount);
    if (direction > 0) {
        // The count grows only while the new count times the other dimension stays below
        // OffMapHex; the 64-bit product cannot overflow.
        if (count < kMaxCount && std::int64_t(count + 1) * other < OffMapHex) ++count;
    } else if (direction < 0 && count > 1) {
        --count;
    }
    return count;
}

bool SizeFromScale(int gridKind, int width, int height, int scale, int& cols, int& rows)
{
    // A zero scale leaves cols and rows as they were.
    if (scale == 0) return false;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (gridKind == GridHexColumns) {
        // Example: width 1000, height 600, scale 50 gives cols ceil(1000 / 40) = 25 and rows 600 /
        // 50 = 12.
        cols = static_cast<int>(std::ceil(w / FourFifths(static_cast<float>(scale))));
        rows = height / scale;
    } else if (gridKind == GridHexRows) {
        cols = width / scale;
        rows = static_cast<int>(std::ceil(h / FourFifths(static_cast<float>(scale))));
    } else {
        cols = width / scale;
        rows = height / scale;
    }
    // A picture smaller than one cell still gives one column and one row.
    cols = std::clamp(cols, 1, kMaxCount);
    rows = std::clamp(rows, 1, kMaxCount);
    return true;
}

QString NewMapFilePath(const QString& chosen, bool mapFolder, QString* folder)
{
    // Whatever extension was chosen, the map file gets ".qm3".
    const QString path = ChangeFileExt(chosen, QStringLiteral(".qm3"));
    if (folder) folder->clear();
    // Without a map folder, `folder` stays empty and the chosen path is used as is.
    if (!mapFolder) return path;
    const QString fileName = ExtractFileName(path);
    // The folder is named after the file without its extension, and the map goes inside it under
    // the same file name.
    const QString dir = ExtractFilePath(path) + ChangeFileExt(fileName, QString());
    if (folder) *folder = dir;
    return dir + QLatin1Char('/') + fileName;
}

bool NewMapFilesExist(const QString& mapPath, bool raw, int levels)
{
    // An existing map file always counts, raw or not.
    if (LocalFileExists(mapPath)) return true;
    // A map on an existing set writes only the map file.
    if (!raw) return false;
    const QString set = ChangeFileExt(mapPath, QStringLiteral(".tst"));
    if (LocalFileExists(set)) return true;
    // A raw map also writes its own set beside the map and one sheet file per level, and any of
    // these would be overwritten.
    for (int j = 0; j < levels; ++j)
        if (LocalFileExists(SheetFileName(set, TerrainSetKind, j))) return true;
    return false;
}

NewMapResult CreateNewMap(const new_map_request& r, QString* madePath)
{
    // ---- checks: nothing of the open map changes until they pass ----
    QString refusal;
    // The size check comes first, and its refusal text is shown as given.
    if (!MapSizeAllowed(r.Cols, r.Rows, &refusal)) {
        Dialogs::ShowMessage(QStringLiteral("Error"), refusal);
        return NewMapStopped;
    }
    // A raw set without cell sizes stops without a message.
    if (r.Raw && r.CellSizes.empty()) return NewMapStopped;
    if (!r.Raw) {
        // The set must be readable before the open map is given up for it.
        int kind = UnknownGridKind, hex = -1, zooms = 0;
        std::vector<symbol_data_struct> symbols;
        symbol_header_struct header;
        std::vector<std::int32_t> order;
        QString text;
        // The header is read into locals that are then dropped; only the readability of the set
        // matters here.
        if (r.SetFileName.isEmpty() || !LocalFileExists(r.SetFileName)
            || !ReadSymbolSetHeader(r.SetFileName, TerrainSetKind, kind, hex, zooms, symbols, header, order, text)) {
            Dialogs::ShowMessage(QStringLiteral("Error"),
                                 QStringLiteral("Could not open the terrain symbol set: ") + r.SetFileName);
            return NewMapStopped;
        }
    }
    QString folder;
    const QString path = NewMapFilePath(r.ChosenPath, r.MapFolder, &folder);
    if (!folder.isEmpty()) {
        const QString local = ToLocalPath(folder);
        // An existing folder is fine; otherwise one folder level is created.
        if (!QFileInfo(local).isDir() && !QDir().mkdir(local)) {
            Dialogs::ShowMessage(QStringLiteral("Warning"), QStringLiteral("Warning. Could not create map directory."));
            return NewMapStopped;
        }
    }
    // The prompt appears only when a file would be replaced, and any answer other than Yes stops.
    if (NewMapFilesExist(path, r.Raw, static_cast<int>(r.CellSizes.size()))
        && MessageDlgEx(QStringLiteral("Create Map Board"), QStringLiteral("Selected File already exists. Overwrite?"),
                        QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) != 1)
        return NewMapStopped;
    // The path is reported before the reset, so a caller still has it when the result is
    // NewMapFailed.
    if (madePath) *madePath = path;

    // ---- the new map replaces the open one (and a game on it): nothing of it stays ----
    ResetAllData();
    // The terrain draw sequence starts as the identity order 0 to 7.
    for (int i = 0; i < 8; ++i) TerrainDrawSequence[std::size_t(i)] = i;
    MapData.MapLoaded = 0;
    MapData.MapCols = r.Cols;
    MapData.MapRows = r.Rows;
    // The product fits here because MapSizeAllowed has already passed these counts.
    MapData.MapHexCount = r.Cols * r.Rows;
    MapData.SelectedHex = -1;
    MapKind = r.Tile ? 3 : 1;
    MapFileFlag = 1;
    LegacyStepTrim = 0;
    MapDescription.clear();
    TessellarMaps.clear();
    ViewTopLeftHex = 0;

    if (r.Raw) {
        // The new set is the map's terrain set once it is made: nothing to read back.
        if (!CreateNewTerrainSet(ChangeFileExt(path, QStringLiteral(".tst")), r.RawGridKind, r.CellSizes))
            return NewMapFailed;
    } else {
        TerrainSetFileName = r.SetFileName;
        // The set was only checked earlier; this opens it as the map's set, and a result other
        // than 1 fails.
        if (OpenMapSymbolSets(TerrainSetFileName, 0, 0) != 1) {
            Dialogs::ShowMessage(QStringLiteral("File Error"),
                                 QStringLiteral("Could not open the terrain symbol set: ") + TerrainSetFileName);
            return NewMapFailed;
        }
    }
    // A new map starts with its set's line types (the default layer configuration, when there is
    // one, then gives its own).
    SeedLineDefinitions();
    CreateDefaultLayers(r.BaseElevation);
    // MapFileName and MapNeedsName change only after the file has been written.
    if (WriteMapFile(path) != 1) return NewMapFailed;
    MapFileName = path;
    MapNeedsName = 0;
    return NewMapCreated;
}
