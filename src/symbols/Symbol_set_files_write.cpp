// Writing the set files: the set file itself, its sheets (with backup and retry, or in place), the
// order list and the line-definition file. Everything goes through the safe writer: a failed
// write leaves the old file as it was and is reported, never taken for a save.
#include "symbols/Symbol_set_files.h"

#include "core/File_stuff.h"
#include "core/Map_file.h"
#include "core/Side_files.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "platform/Message_dialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

symbol_data& SetAt(int kind, int setIndex)
{
    return kind == 1 ? TerrainSymbolSets[static_cast<std::size_t>(setIndex)]
                     : UnitSymbolSets[static_cast<std::size_t>(setIndex)];
}

std::int32_t CellValue(const std::vector<std::int32_t>& list, int z)
{
    return z >= 0 && z < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(z)] : -1;
}

void SheetNotSaved(const QString& name)
{
    Dialogs::MessageBox(QStringLiteral("Error"),
                        QStringLiteral("Error: Could not save the symbol sheet %1.").arg(ToLocalPath(name)));
}

}  // namespace

void WriteSymbolOrderList(CStream* stream, const std::vector<std::int32_t>& order)
{
    WriteUInt32BE(stream, static_cast<std::int32_t>(order.size()));
    for (std::int32_t v : order) WriteUInt32BE(stream, v);
    WriteUInt32BE(stream, SymbolOrderEndMark);
}

bool SaveSymbolSet(const QString& path, int kind, int setIndex, int withSheets)
{
    if (kind != 1 && kind != 2) return false;
    if (!ResolveSetRef(kind, setIndex)) return false;
    const symbol_data& set = SetAt(kind, setIndex);

    CStream* s = OpenCStream(path, "wb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not open the terrain set file for write."));
        return false;
    }
    const std::int32_t zoomCount = set.ZoomCount;
    WriteUInt32BE(s, SymbolSetWriteVersion);
    WriteUInt32BE(s, kind);
    WriteUInt32BE(s, kind == 1 ? set.GridKind : 0);
    WriteUInt32BE(s, kind == 1 ? set.HexShaped : 0);
    WriteUInt32BE(s, zoomCount);

    // With the sheets, the levels go in saved zoom order (the order the sheet files hold them);
    // without, as held.
    std::vector<int> order;
    if (withSheets) GetSavedZoomOrder(kind, setIndex, order);
    if (static_cast<std::int32_t>(order.size()) != zoomCount) {
        order.clear();
        for (int z = 0; z < zoomCount; ++z) order.push_back(z);
    }

    WriteUInt32BE(s, static_cast<std::int32_t>(set.Symbols.size()));
    WriteUInt32BE(s, static_cast<std::int32_t>(set.ViewNames.size()));
    for (const QString& name : set.ViewNames) WriteStringBytes(s, name);
    for (const symbol_data_struct& sym : set.Symbols) {
        WriteStringBytes(s, sym.Name);
        for (int z : order) {
            WriteUInt32BE(s, CellValue(sym.Left, z));
            WriteUInt32BE(s, CellValue(sym.Top, z));
            WriteUInt32BE(s, CellValue(sym.Right, z));
            WriteUInt32BE(s, CellValue(sym.Bottom, z));
        }
        WriteUInt32BE(s, sym.Spare);
        WriteUInt32BE(s, static_cast<std::int32_t>(sym.GameViews.size()));
        for (const GameViewSyms_struct& v : sym.GameViews) {
            WriteUInt32BE(s, v.AltSymbol);
            WriteUInt32BE(s, v.AltValue);
        }
    }
    WriteSymbolOrderList(s, set.WorkingOrder);
    WriteStringBytes(s, QStringLiteral("QEL 3 SymSet"));

    // The set file names cells on the sheets: the sheets (and the alternate-symbol list) go first,
    // and the set file replaces the old one only once they are all written.
    if (withSheets) {
        if (!SaveSymbolSetSheets(path, kind, setIndex) || (kind == 1 && !RotatedSymbols.empty() && SaveAltSymbols(path) < 0)) {
            AbandonCStream(s);
            return false;
        }
    }
    if (!CloseCStream(s)) {
        Dialogs::MessageBox(QStringLiteral("Error"),
                            QStringLiteral("Error: Could not save the symbol set file %1.").arg(ToLocalPath(path)));
        return false;
    }
    return true;
}

// ---- sheets ---------------------------------------------------------------------------------------

bool SaveSheetWithRetry(const QString& fileName, int zoom, int kind, int setIndex)
{
    if (!ResolveSetRef(kind, setIndex)) return false;
    const symbol_data& set = SetAt(kind, setIndex);
    if (zoom < 0 || zoom >= static_cast<int>(set.Sheets.size())) return false;
    const TBitmap* sheet = set.Sheets[static_cast<std::size_t>(zoom)].Sheet.get();
    if (!sheet) return false;

    // A sheet marked read-only is never replaced: waiting would not change that.
    if (!MayReplaceFile(ResolveWriteTarget(ToLocalPath(fileName)))) return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool existed = LocalFileExists(fileName);
        if (MakeBackup(fileName)) {
            if (sheet->SaveToFile(fileName)) return true;
            // The empty file MakeBackup left goes, and the old sheet comes back from its backup.
            RestoreBackup(fileName, existed);
        }
        if (clock.elapsed() >= SheetSaveRetryMilliseconds) return false;
        QThread::msleep(50);
    }
}

bool SaveSymbolSetSheets(const QString& path, int kind, int setIndex)
{
    if (kind != 1 && kind != 2) return false;
    if (!ResolveSetRef(kind, setIndex)) return false;
    std::vector<int> order;
    GetSavedZoomOrder(kind, setIndex, order);
    for (int j = 0; j < static_cast<int>(order.size()); ++j) {
        const QString name = SheetFileName(path, kind, j);
        if (!SaveSheetWithRetry(name, order[static_cast<std::size_t>(j)], kind, setIndex)) {
            SheetNotSaved(name);
            return false;
        }
    }
    return true;
}

bool SaveSymbolSetBitmaps(int kind, int setIndex)
{
    if (kind != 1 && kind != 2) return false;
    if (kind == 1) setIndex = 0;
    if (!ResolveSetRef(kind, setIndex)) return false;
    const symbol_data& set = SetAt(kind, setIndex);
    std::vector<int> order;
    GetSavedZoomOrder(kind, setIndex, order);
    QString failed;
    for (int j = 0; j < static_cast<int>(order.size()); ++j) {
        const int z = order[static_cast<std::size_t>(j)];
        const QString name = SheetFileName(set.FileName, kind, j);
        const TBitmap* sheet = z < static_cast<int>(set.Sheets.size()) ? set.Sheets[static_cast<std::size_t>(z)].Sheet.get() : nullptr;
        if ((!sheet || !sheet->SaveToFile(name)) && failed.isEmpty()) failed = name;
    }
    if (!failed.isEmpty()) {
        SheetNotSaved(failed);
        return false;
    }
    return true;
}

// ---- the line-definition file -------------------------------------------------------------------

bool SaveLineDefinitions()
{
    if (TerrainSetFileName.isEmpty()) return false;
    const QString path = ChangeFileExt(TerrainSetFileName, QStringLiteral(".ldf"));
    // The safe writer replaces the old file only once the new one is complete.
    CStream* s = OpenCStream(path, "wb");
    bool ok = s != nullptr;
    if (s) {
        WriteUInt32BE(s, 100);
        WriteLineDefinitions(s);
        ok = CloseCStream(s);
    }
    if (!ok) {
        MessageDlgEx(QString(), QStringLiteral("Could not save line definition file."), QStringLiteral("mtError"),
                     QStringLiteral("OK"));
        return false;
    }
    MessageDlgEx(QString(), QStringLiteral("Line Definitions saved to ") + path, QStringLiteral("mtInformation"),
                 QStringLiteral("OK"));
    return true;
}
