/*
 * Reads and writes the small side files around the main documents: the default layer
 * configuration, the alternate-symbol list kept beside a terrain set, the recent-file list and the
 * line/symbol link file. Each reader checks a count against the bytes still left before it
 * allocates, fills local arrays, and installs them only once the whole list has been read. A
 * damaged file shows a "File Error" message and leaves the target alone or falls back to the
 * built-in layers. RecentFilesRead links the two recent-file calls: a save before any load merges
 * with the stored list first.
 */
#include "core/Side_files.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "core/Symbol_set_records.h"

#include <QFileInfo>

#include <algorithm>

std::vector<QString> RecentFiles;

namespace {
// Set by LoadRecentFiles and cleared by ResetSideFilesGlobals; while false, SaveRecentFiles merges
// this run's entries with the stored list instead of overwriting it.
bool RecentFilesRead = false;   // the stored list was read in this run
}  // namespace

void ResetSideFilesGlobals()
{
    RecentFiles.clear();
    RecentFilesRead = false;
}

namespace {

// Written at the start of the layer configuration and alt-symbol files; the readers skip it
// without checking its value.
constexpr std::int32_t kSideFileIdentifier = 300;
// More layers than this in the default configuration are taken for damage.
constexpr std::int32_t kMaxConfigLayers = 10000;
// Only a loose ceiling: the real limit on the recent-file count is the bytes-left check in
// CountFits.
constexpr std::int64_t kAnyRecentFiles = 1000000;

// The four big-endian bytes are read as signed, so a value of 0x80000000 or more comes out
// negative, which CountFits then rejects.
std::int32_t Int(CStream* s) { return static_cast<std::int32_t>(ReadUInt32BE(s)); }

// True when the stream is still good, n lies in 0..maxCount and n records of at least minBytes
// each fit in what is left; for example n = 5 with minBytes 12 needs 60 bytes remaining.
bool CountFits(CStream* s, std::int32_t n, std::int64_t minBytes, std::int64_t maxCount)
{
    return !StreamFailed(s) && n >= 0 && n <= maxCount && std::int64_t(n) * minBytes <= StreamBytesLeft(s);
}

void Error(const QString& text) { Dialogs::MessageBox(QStringLiteral("Error"), text); }

void Damaged(const QString& path, const QString& what)
{
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The file %1 is damaged (%2) and was not read.").arg(path, what));
}

void BuiltInLayers(std::vector<std::uint8_t>& kinds, std::vector<std::uint8_t>& onFlags,
                   std::vector<QString>& names)
{
    DefaultLayerSet(kinds, onFlags, names);
}

}  // namespace

// ---- default layer configuration ------------------------------------------------------------

void DefaultLayerSet(std::vector<std::uint8_t>& kinds, std::vector<std::uint8_t>& onFlags, std::vector<QString>& names)
{
    // Seven layers, and the three vectors stay parallel by index; Elevation is the only one that
    // starts hidden.
    kinds = {LayerSymbols, LayerGrid, LayerElevation, LayerHexSides, LayerHexLines, LayerSymbols, LayerText};
    onFlags = {1, 1, 0, 1, 1, 1, 1};
    names = {QStringLiteral("Surface Terrain"), QStringLiteral("Grid"),   QStringLiteral("Elevation"),
             QStringLiteral("Hex Sides"),       QStringLiteral("Hex Lines"), QStringLiteral("Symbols"),
             QStringLiteral("Text")};
}

QString DefaultLayerConfigPath()
{
    return ProgramFolder + QStringLiteral("System\\Default Layer Config.dlc");
}

int SaveDefaultLayerConfig()
{
    // The safe writer replaces an existing file only once the new one is complete.
    const QString path = ProgramFolder + QStringLiteral("system\\Default Layer Config.dlc");
    CStream* s = OpenCStream(path, "wb");
    if (!s) {
        Error(QStringLiteral("Could not save Layer Configuration file."));
        return -1;
    }
    // Only slots that pass IsValidLayerSlot are written, so the stored count is the number of
    // valid slots, not the size of LayerDrawOrder.
    std::vector<int> order;
    for (std::int32_t slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot)) order.push_back(slot);
    WriteUInt32BE(s, kSideFileIdentifier);
    WriteUInt32BE(s, static_cast<std::int32_t>(order.size()));
    for (int slot : order) {
        const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        // Each record is a type byte, a visible byte and a 0-ended name, so it takes at least 3
        // bytes; the loader's CountFits relies on this.
        WriteByte(s, l.LayerType);
        WriteByte(s, l.LayerVisible);
        WriteStringBytes(s, l.LayerName);
    }
    // The line definitions follow the layer list; LoadDefaultLayerConfig reads them in the same
    // order.
    WriteLineDefinitions(s);
    if (!CloseCStream(s)) {
        Error(QStringLiteral("Could not save Layer Configuration file."));
        return -1;
    }
    return 1;
}

int LoadDefaultLayerConfig(std::vector<std::uint8_t>& kinds, std::vector<std::uint8_t>& onFlags,
                           std::vector<QString>& names)
{
    const QString path = DefaultLayerConfigPath();
    // A missing file is not an error: the built-in set is used and the answer is 1.
    if (!LocalFileExists(path)) {
        BuiltInLayers(kinds, onFlags, names);
        return 1;
    }
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Error(QStringLiteral("Could not access Default Layer Configuration."));
        BuiltInLayers(kinds, onFlags, names);
        return -1;
    }
    Int(s);  // identifier
    const std::int32_t n = Int(s);
    // The 3 is the smallest record size: two bytes plus the name's terminating 0.
    if (!CountFits(s, n, 3, kMaxConfigLayers)) {
        CloseCStream(s);
        Damaged(ToLocalPath(path), QStringLiteral("layer list"));
        BuiltInLayers(kinds, onFlags, names);
        return -1;
    }
    // The records are read into locals, so kinds, onFlags and names keep their old values until
    // the whole list has been read.
    std::vector<std::uint8_t> k(static_cast<std::size_t>(n)), o(static_cast<std::size_t>(n));
    std::vector<QString> nm(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        k[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ReadByte(s));
        o[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ReadByte(s));
        nm[static_cast<std::size_t>(i)] = ReadCString(s, -1);
    }
    if (StreamFailed(s)) {
        CloseCStream(s);
        Damaged(ToLocalPath(path), QStringLiteral("layer list"));
        BuiltInLayers(kinds, onFlags, names);
        return -1;
    }
    kinds = std::move(k);
    onFlags = std::move(o);
    names = std::move(nm);
    // The line definitions are read into LineDefs only after the layer list has been installed.
    ReadLineDefinitions(s, LineDefs);
    CloseCStream(s);
    return 1;
}

// ---- alternate-symbol list -------------------------------------------------------------------

int SaveAltSymbols(const QString& setPath, bool showErrors)
{
    // An empty setPath falls back to TerrainSetFileName; when both are empty the answer is -1 and
    // no message is shown.
    const QString set = setPath.isEmpty() ? TerrainSetFileName : setPath;
    if (set.isEmpty()) return -1;
    const QString path = ChangeFileExt(set, QStringLiteral(".alt"));
    CStream* s = OpenCStream(path, "wb");
    if (!s) {
        if (showErrors) Error(QStringLiteral("Could not save alt syms file."));
        return -1;
    }
    WriteUInt32BE(s, kSideFileIdentifier);
    // Three ints per rotated symbol, 12 bytes each, which matches the minimum that LoadAltSymbols
    // checks.
    WriteUInt32BE(s, static_cast<std::int32_t>(RotatedSymbols.size()));
    for (const rotated_syms_struct& r : RotatedSymbols) {
        WriteUInt32BE(s, r.flip);
        WriteUInt32BE(s, r.mirror);
        WriteUInt32BE(s, r.both);
    }
    if (!CloseCStream(s)) {
        if (showErrors) Error(QStringLiteral("Could not save alt syms file."));
        return -1;
    }
    return 1;
}

int LoadAltSymbols()
{
    // Both are emptied first, so a load that finds no file or fails leaves no list and no file
    // name behind.
    AltFileName.clear();
    RotatedSymbols.clear();
    if (TerrainSetFileName.isEmpty()) return -1;
    const QString beside = ChangeFileExt(TerrainSetFileName, QStringLiteral(".alt"));
    const QString name = ExtractFileName(beside);
    QString path = beside;
    // The search order is: beside the set, then ProgramFolder's "symbols\" folder, then
    // FindFileInFolders with the bare file name.
    if (!LocalFileExists(path)) path = ProgramFolder + QStringLiteral("symbols\\") + name;
    if (!LocalFileExists(path)) path = FindFileInFolders(name);
    if (path.isEmpty() || !LocalFileExists(path)) return -1;
    // AltFileName is recorded as soon as a file is found, even when the read that follows fails.
    AltFileName = path;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Error(QStringLiteral("Could not access the alt syms list."));
        return -1;
    }
    Int(s);  // identifier
    const std::int32_t n = Int(s);
    // One record per terrain symbol, and symbols are numbered below 63000.
    if (!CountFits(s, n, 12, OffMapHex)) {
        CloseCStream(s);
        Damaged(ToLocalPath(path), QStringLiteral("symbol count"));
        return -1;
    }
    std::vector<rotated_syms_struct> list(static_cast<std::size_t>(n));
    for (rotated_syms_struct& r : list) {
        r.flip = Int(s);
        r.mirror = Int(s);
        r.both = Int(s);
    }
    CloseCStream(s);
    // The count was checked against the bytes left, so all n records fit, and the list replaces
    // RotatedSymbols as a whole.
    RotatedSymbols = std::move(list);
    return 1;
}

// ---- recent files ---------------------------------------------------------------------------

QString RecentFilesPath()
{
    return ProgramFolder + QStringLiteral("qel3RecentFiles.lst");
}

void SaveRecentFiles()
{
    // An edition that never read the stored list (the tile-map edition) keeps its entries: they
    // follow the ones of this run.
    if (!RecentFilesRead) {
        // This run's entries come first, followed by each stored entry not already present
        // (compared without case). LoadRecentFiles sets RecentFilesRead, so the merge happens at
        // most once per run.
        std::vector<QString> mine = std::move(RecentFiles);
        LoadRecentFiles();
        for (const QString& stored : RecentFiles)
            if (std::none_of(mine.begin(), mine.end(), [&](const QString& m) { return m.compare(stored, Qt::CaseInsensitive) == 0; }))
                mine.push_back(stored);
        RecentFiles = std::move(mine);
    }
    CStream* s = OpenCStream(RecentFilesPath(), "wb");
    if (!s) {
        Error(QStringLiteral("Could not save recent file list"));
        return;
    }
    // Entries whose files no longer exist are dropped from both the written file and RecentFiles
    // itself.
    std::vector<QString> kept;
    for (const QString& f : RecentFiles)
        if (LocalFileExists(f)) kept.push_back(f);
    RecentFiles = std::move(kept);
    // The layout is an int count followed by that many 0-ended strings.
    WriteUInt32BE(s, static_cast<std::int32_t>(RecentFiles.size()));
    for (const QString& f : RecentFiles) WriteStringBytes(s, f);
    if (!CloseCStream(s)) Error(QStringLiteral("Could not save recent file list"));
}

void LoadRecentFiles()
{
    RecentFiles.clear();
    // The flag is set even when there is no file, so a later save overwrites the list instead of
    // merging.
    RecentFilesRead = true;
    const QString path = RecentFilesPath();
    if (!LocalFileExists(path)) return;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Error(QStringLiteral("Could not load recent file list"));
        return;
    }
    const std::int32_t n = Int(s);
    // A count of zero or below gives an empty list with no message; it is not reported as damage.
    if (StreamFailed(s) || n < 1) {
        CloseCStream(s);
        return;
    }
    // Each entry takes at least one byte, its terminating 0.
    if (!CountFits(s, n, 1, kAnyRecentFiles)) {
        CloseCStream(s);
        Damaged(ToLocalPath(path), QStringLiteral("file count"));
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const QString f = ReadCString(s, -1);
        if (StreamFailed(s)) break;   // cut short: the complete entries are kept
        // Empty names and files that have gone are skipped, so the list can end up shorter than n.
        if (!f.isEmpty() && LocalFileExists(f)) RecentFiles.push_back(f);
    }
    CloseCStream(s);
}

// ---- line/side link file --------------------------------------------------------------------

namespace {

QString TerrainSetPath()
{
    // The file name of the first loaded terrain set is preferred over TerrainSetFileName.
    if (!TerrainSymbolSets.empty() && !TerrainSymbolSets[0].FileName.isEmpty()) return TerrainSymbolSets[0].FileName;
    return TerrainSetFileName;
}

// Reads the link file; LineSymbolLinks is replaced only by a complete file.
bool ReadLinkFile(const QString& path)
{
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open link file: ") + path);
        return false;
    }
    std::vector<line_to_sym_link_struct> links;
    bool ok = true;
    // The layout is a count of line types, then for each one a count and that many symbols, all
    // read with ReadUInt16B250; each count must lie in 0..64000 with at least 2 bytes per item
    // left.
    const int types = ReadUInt16B250(s);
    if (!CountFits(s, types, 2, 64000)) ok = false;
    if (ok) {
        links.resize(static_cast<std::size_t>(types));
        for (line_to_sym_link_struct& l : links) {
            const int n = ReadUInt16B250(s);
            if (!CountFits(s, n, 2, 64000)) {
                ok = false;
                break;
            }
            l.Symbols.resize(static_cast<std::size_t>(n));
            for (std::int32_t& v : l.Symbols) v = ReadUInt16B250(s);
        }
        // This catches a file that ends inside a symbol list after its count passed the check.
        if (StreamFailed(s)) ok = false;
    }
    CloseCStream(s);
    if (!ok) {
        Damaged(ToLocalPath(path), QStringLiteral("link list"));
        return false;
    }
    LineSymbolLinks = std::move(links);
    // LinkFileName changes only when a read succeeds.
    LinkFileName = path;
    return true;
}

}  // namespace

bool LoadLineSymLinkFile(QString& path, int promptFlag)
{
    // When the given path is missing and the loaded terrain set's base name is "uvomap horizontal
    // hex" (in any case), the Tessellar link file below DataFolder is used instead, if it exists.
    if (!TerrainSymbolSets.empty() && !LocalFileExists(path)) {
        const QString stem = QFileInfo(ExtractFileName(TerrainSetPath())).completeBaseName().toUpper();
        const QString tessellar = DataFolder + QStringLiteral("Tilewright\\Symbol Set\\uvomap horizontal hex.qcx");
        if (stem == QLatin1String("UVOMAP HORIZONTAL HEX") && LocalFileExists(tessellar)) path = tessellar;
    }
    if (!LocalFileExists(path) && promptFlag) {
        // The dialog starts in the map file's folder. It repeats until an existing file is chosen,
        // or the dialog is cancelled, or the "File not found." message gets any answer other than
        // 1.
        path = ExtractFilePath(MapFileName);
        for (;;) {
            const QString chosen = Dialogs::OpenFile(
                QStringLiteral("Open Link File"),
                QStringLiteral("QEL Line/Sym Link Files (*.QCX)|*.qcx|All Files (*.*)|*.*"),
                ToLocalPath(path), QStringLiteral("qcx"));
            if (chosen.isEmpty()) return false;
            path = chosen;
            if (LocalFileExists(path)) break;
            if (Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("File not found."),
                                    {QStringLiteral("Retry"), QStringLiteral("Cancel")}) != 1)
                return false;
        }
    }
    // path is in and out: the caller sees any substituted or chosen path. Without a prompt, a
    // missing file answers false with no message.
    if (!LocalFileExists(path)) return false;
    return ReadLinkFile(path);
}
