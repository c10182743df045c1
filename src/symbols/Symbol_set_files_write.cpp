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
    return kind == TerrainSetKind ? TerrainSymbolSets[static_cast<std::size_t>(setIndex)]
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

// What a save that failed part-way kept: the files of the set are all old (or, for a set that had
// no file yet, none was written), or, when the old ones could not all be put back, mixed.
QString KeptText(const QString& setPath, bool setExisted, bool restored)
{
    const QString set = ToLocalPath(setPath);
    if (!restored)
        return QStringLiteral("The old files of the symbol set %1 could not all be put back: its files may not match.").arg(set);
    if (!setExisted) return QStringLiteral("Nothing of the symbol set %1 was written.").arg(set);
    return QStringLiteral("The symbol set %1 and its sheets were kept as they were.").arg(set);
}

// What could not be saved: a sheet, or the set file (the alternate-symbol list is told as one).
QString NotSavedText(const QString& file)
{
    if (file.endsWith(QLatin1String(".BMP"), Qt::CaseInsensitive))
        return QStringLiteral("Error: Could not save the symbol sheet %1.").arg(ToLocalPath(file));
    return QStringLiteral("Error: Could not save the symbol set file %1.").arg(ToLocalPath(file));
}

// The sheets of the set, in saved zoom order, into the open group (each old sheet kept as its
// ".bak" when the group puts the new one in place). False at the first that could not be
// written; failedSheet names it.
bool WriteSheets(const QString& path, int kind, int setIndex, QString& failedSheet)
{
    std::vector<int> order;
    GetSavedZoomOrder(kind, setIndex, order);
    for (int j = 0; j < static_cast<int>(order.size()); ++j) {
        const QString name = SheetFileName(path, kind, j);
        if (!SaveSheetWithRetry(name, order[static_cast<std::size_t>(j)], kind, setIndex)) {
            failedSheet = name;
            return false;
        }
    }
    return true;
}

// The first file of the save that could not be written, checked before anything is written:
// the set file, its sheets and its alternate-symbol list. Empty when all may be written.
QString RefusedSetFile(const QString& path, int kind, int setIndex, bool withSheets, bool withAlt)
{
    QStringList files{path};
    if (withSheets) {
        std::vector<int> order;
        GetSavedZoomOrder(kind, setIndex, order);
        for (int j = 0; j < static_cast<int>(order.size()); ++j) files.append(SheetFileName(path, kind, j));
    }
    if (withAlt) files.append(ChangeFileExt(path, QStringLiteral(".alt")));
    for (const QString& f : files)
        if (!MayWriteFile(ToLocalPath(f))) return f;
    return QString();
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
    if (!IsSymbolSetKind(kind)) return false;
    if (!ResolveSetRef(kind, setIndex)) return false;
    const symbol_data& set = SetAt(kind, setIndex);
    const bool withAlt = withSheets && kind == TerrainSetKind && !RotatedSymbols.empty();
    const bool existed = LocalFileExists(path);

    // The set file names cells on the sheets: the set file, its sheets and its alternate-symbol
    // list are written together and put in place only once all of them are written, so that the
    // set on disk is wholly old or wholly new.
    SafeFileGroup files;
    if (withSheets) {
        const QString refused = RefusedSetFile(path, kind, setIndex, true, withAlt);
        if (!refused.isEmpty()) {
            const QString what = refused == path ? QStringLiteral("Error: Could not open the terrain set file for write.")
                                                 : NotSavedText(refused);
            Dialogs::MessageBox(QStringLiteral("Error"), what + QLatin1Char(' ') + KeptText(path, existed, true));
            return false;
        }
    }
    CStream* s = OpenCStream(path, "wb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not open the terrain set file for write."));
        return false;
    }
    const std::int32_t zoomCount = set.ZoomCount;
    WriteUInt32BE(s, SymbolSetWriteVersion);
    WriteUInt32BE(s, kind);
    WriteUInt32BE(s, kind == TerrainSetKind ? set.GridKind : NoGridKind);
    WriteUInt32BE(s, kind == TerrainSetKind ? set.HexShaped : 0);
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

    QString failed;
    if (withSheets && !WriteSheets(path, kind, setIndex, failed)) {
        AbandonCStream(s);
    } else if (withAlt && SaveAltSymbols(path, false) < 0) {
        failed = ChangeFileExt(path, QStringLiteral(".alt"));
        AbandonCStream(s);
    } else if (!CloseCStream(s)) {
        failed = path;
    } else if (!files.Commit()) {
        failed = files.FailedTarget().isEmpty() ? path : files.FailedTarget();
    }
    if (failed.isEmpty()) return true;
    files.Abandon();
    Dialogs::MessageBox(QStringLiteral("Error"), withSheets ? NotSavedText(failed) + QLatin1Char(' ') +
                                                                  KeptText(path, existed, files.Restored())
                                                            : NotSavedText(failed));
    return false;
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
    const QString local = ToLocalPath(fileName);
    if (!MayReplaceFile(ResolveWriteTarget(local))) return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Each try in a group of its own: a failed one is dropped, and with it nothing of it is
        // put in place. Inside a set's save the sheet joins the set's files.
        SafeFileGroup attempt;
        attempt.KeepOldFile(local, QStringLiteral(".bak"), true);
        if (sheet->SaveToFile(fileName) && attempt.Commit()) return true;
        attempt.Abandon();
        if (clock.elapsed() >= SheetSaveRetryMilliseconds) return false;
        QThread::msleep(50);
    }
}

bool SaveSymbolSetSheets(const QString& path, int kind, int setIndex)
{
    if (!IsSymbolSetKind(kind)) return false;
    if (!ResolveSetRef(kind, setIndex)) return false;
    // All sheets or none.
    SafeFileGroup files;
    QString failed;
    if (!WriteSheets(path, kind, setIndex, failed)) {
        SheetNotSaved(failed);
        return false;
    }
    if (!files.Commit()) {
        SheetNotSaved(files.FailedTarget().isEmpty() ? SheetFileName(path, kind, 0) : files.FailedTarget());
        return false;
    }
    return true;
}

bool SaveSymbolSetBitmaps(int kind, int setIndex)
{
    if (!IsSymbolSetKind(kind)) return false;
    if (kind == TerrainSetKind) setIndex = 0;
    if (!ResolveSetRef(kind, setIndex)) return false;
    const symbol_data& set = SetAt(kind, setIndex);
    std::vector<int> order;
    GetSavedZoomOrder(kind, setIndex, order);
    // The sheets of one change go in together, or none of them.
    SafeFileGroup files;
    QString failed;
    for (int j = 0; j < static_cast<int>(order.size()) && failed.isEmpty(); ++j) {
        const int z = order[static_cast<std::size_t>(j)];
        const QString name = SheetFileName(set.FileName, kind, j);
        const TBitmap* sheet = z < static_cast<int>(set.Sheets.size()) ? set.Sheets[static_cast<std::size_t>(z)].Sheet.get() : nullptr;
        if (!sheet || !sheet->SaveToFile(name)) failed = name;
    }
    if (failed.isEmpty() && !files.Commit())
        failed = files.FailedTarget().isEmpty() ? SheetFileName(set.FileName, kind, 0) : files.FailedTarget();
    if (!failed.isEmpty()) {
        files.Abandon();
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
