/*
 * Fills and keeps the load-tile dialog's parallel lists. ListTileFiles takes the ".qm3" names in
 * TileFolder, orders them and runs each one through ReadTileHeader, appending to all three lists
 * only when the answer is TileUsable, so one index names one tile in every list. ReadTileHeader
 * refuses files in a fixed order: the map being built, a missing file, one that cannot be opened,
 * a bad header, a map that is not kind 3, and another terrain set.
 */
#include "mapstruct/Tile_files.h"

#include "core/File_stuff.h"
#include "core/Map_file.h"
#include "mapstruct/Tile_source.h"
#include "platform/Paths.h"

#include <QDir>

#include <algorithm>

QStringList TileFileList;
QStringList TileSizeList;
QStringList TileInfoList;
QString TileFolder;
QString ChosenTileFile;

void ResetTileFileGlobals()
{
    TileFileList.clear();
    TileSizeList.clear();
    TileInfoList.clear();
    TileFolder.clear();
    ChosenTileFile.clear();
}

int ReadTileHeader(const QString& path, int& cols, int& rows, QString& description)
{
    // Only file names are compared, ignoring case, and before the file is opened. A file of the
    // same name in any folder is refused.
    if (!TessellarSourceFileName.isEmpty()) {
        const QString built = ChangeFileExt(ExtractFileName(TessellarSourceFileName), QStringLiteral(".QM3")).toUpper();
        if (built == ExtractFileName(path).toUpper()) return TileIsBuiltMap;
    }
    if (!LocalFileExists(path)) return TileNotATile;
    CStream* s = OpenCStream(path, "rb");
    if (!s) return TileCannotOpen;
    MapHeader h;
    const MapHeaderResult r = ReadMapHeader(s, h);
    // The stream is closed before the result is tested, so every later return leaves it closed.
    CloseCStream(s);
    if (r != MapHeaderResult::Ok) return TileDamaged;
    if (h.mapKind != 3) return TileNotATile;
    // Terrain sets are compared by file name alone, against the first component. While
    // TessellarMaps is empty, any set is accepted.
    if (!TessellarMaps.empty() && ExtractFileName(h.terrainSet) != ExtractFileName(TessellarMaps[0].SymbolSetFile))
        return TileOtherSet;
    cols = h.cols;
    rows = h.rows;
    description = h.version >= 304 ? h.description : QString();
    return TileUsable;
}

void ListTileFiles()
{
    TileFileList.clear();
    TileSizeList.clear();
    TileInfoList.clear();
    if (TileFolder.isEmpty()) return;
    // Every file's extension is tested here: a name filter would follow the file system's case rule.
    QStringList names;
    const QStringList all = QDir(ToLocalPath(TileFolder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& n : all)
        if (HasExtension(n, ".qm3")) names << n;
    // Ignoring case, without the locale's collation, so that the order is the same on every machine.
    std::stable_sort(names.begin(), names.end(), [](const QString& x, const QString& y) {
        const int c = QString::compare(x, y, Qt::CaseInsensitive);
        // Names equal but for case ("a.qm3" and "A.qm3") fall back to the case-sensitive order, so
        // the order is total and ties never depend on the file system's listing.
        return c != 0 ? c < 0 : x < y;
    });
    for (const QString& n : names) {
        // TileFolder ends with its separator, so the name is appended directly.
        const QString path = TileFolder + n;
        int cols = 0, rows = 0;
        QString info;
        if (ReadTileHeader(path, cols, rows, info) != TileUsable) continue;
        TileFileList << path;
        TileSizeList << QStringLiteral("(%1,%2)").arg(cols).arg(rows);
        TileInfoList << info;
    }
}

QString TilePreviewFile(const QString& tilePath)
{
    const QString bmp = ChangeFileExt(tilePath, QStringLiteral(".BMP"));
    return LocalFileExists(bmp) ? bmp : QString();
}
