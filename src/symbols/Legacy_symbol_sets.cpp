#include "symbols/Legacy_symbol_sets.h"

#include "core/File_stuff.h"
#include "core/Map_file.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "symbols/Hex_masks.h"
#include "platform/Message_dialog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

std::uint8_t LegacySetOption = 0;

void ResetLegacySymbolSetsGlobals()
{
    LegacySetOption = 0;
}

namespace {

constexpr int kLegacyLevels = 3;
// The grid kind and hex flag of a header not read (yet): as the signed byte a set keeps, -1.
constexpr int kUnreadHeaderByte = 255;
// Cell coordinates beyond this (either sign) cannot belong to a sheet.
constexpr std::int32_t kMaxCellCoordinate = 65535;
// The terrain set's hex masks (one square of its cell size per level) hold at most this many
// pixels together.
constexpr std::int64_t kMaxHexMaskPixels = 4096LL * 4096;

std::int32_t Int(CStream* s) { return static_cast<std::int32_t>(ReadUInt32BE(s)); }

void ShowDamage(const QString& path, const QString& section)
{
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The symbol set file %1 is damaged (%2): the bytes left cannot hold it.")
                            .arg(ToLocalPath(path), section));
}

// Everything a legacy set file holds.
struct LegacySetFile {
    int version = 0;
    int levels = 3;
    int gridKind = kUnreadHeaderByte;
    int hexShaped = kUnreadHeaderByte;
    int option = 0;
    int counts[3] = {0, 0, 0};
    std::vector<QString> names[3];
    std::vector<symbol_data_struct> terrain;
    std::vector<symbol_data_struct> unit;
    std::vector<std::int32_t> terrainOrder;
    std::vector<std::int32_t> unitOrder;
};

// Reads the whole file. False with its message (the refusal of the header, or the damage).
// True when the order list starting here is cut short: some of it is in the file, not all.
bool OrderListCut(CStream* s)
{
    const std::int64_t left = StreamBytesLeft(s);
    if (left <= 0) return false;
    if (left < 8) return true;
    const std::int64_t at = StreamPosition(s);
    const auto n = static_cast<std::int32_t>(ReadUInt32BE(s));
    SeekCStream(s, at);
    return n >= 0 && std::int64_t(n) * 4 + 8 > left;
}

bool ParseLegacySet(const QString& path, CStream* s, LegacySetFile& f)
{
    if (!ReadLegacySetHeader(s, f.version, f.levels, f.gridKind, f.hexShaped, f.option)) {
        if (f.version >= 250 || StreamFailed(s)) ShowDamage(path, QStringLiteral("header"));
        return false;
    }
    LegacySetOption = static_cast<std::uint8_t>(f.option);
    f.levels = kLegacyLevels;
    static const char* const kSections[] = {"terrain section", "unit section", "third section"};
    for (int i = 0; i < 3; ++i) {
        if (!ReadLegacySectionHeader(s, i + 1, f.levels, f.version, f.counts[i], f.names[i])) {
            ShowDamage(path, QString::fromLatin1(kSections[i]));
            return false;
        }
    }
    if (!ReadLegacySymbols(s, f.counts[0], f.version, f.terrain, f.levels)) {
        ShowDamage(path, QStringLiteral("terrain symbols"));
        return false;
    }
    if (!ReadLegacySymbols(s, f.counts[1], f.version, f.unit, f.levels)) {
        ShowDamage(path, QStringLiteral("unit symbols"));
        return false;
    }
    // The order lists come last: one cut short is told, and the set keeps its plain order.
    bool told = false;
    const std::pair<const char*, std::vector<std::int32_t>*> lists[] = {{"terrain order list", &f.terrainOrder},
                                                                         {"unit order list", &f.unitOrder}};
    for (int i = 0; i < 2; ++i) {
        if (!told && f.version >= 301 && OrderListCut(s)) {
            told = true;
            Dialogs::MessageBox(QStringLiteral("Warning"),
                                QStringLiteral("The symbol set file %1 is damaged (%2): the file ends in this section; "
                                               "the symbols keep their plain order.")
                                    .arg(ToLocalPath(path), QString::fromLatin1(lists[i].first)));
        }
        ReadLegacyOrderList(s, f.counts[i], f.version, *lists[i].second);
    }
    return true;
}

// The unit set's last symbol with a cell of an impossible size at level 0 is dropped, and with it
// its place in the stored order: the others keep theirs ([2, 1, 0] becomes [1, 0]).
void DropBadLastSymbol(std::vector<symbol_data_struct>& symbols, std::vector<std::int32_t>& order)
{
    if (symbols.empty()) return;
    const symbol_data_struct& last = symbols.back();
    const std::int64_t h = std::int64_t(last.Bottom[0]) - last.Top[0];
    const std::int64_t w = std::int64_t(last.Right[0]) - last.Left[0];
    if (h >= 0 && h <= 32768 && w >= 0 && w <= 32678) return;
    symbols.pop_back();
    const auto dropped = static_cast<std::int32_t>(symbols.size());
    order.erase(std::remove(order.begin(), order.end(), dropped), order.end());
}

// The cells must lie on sheets this program can hold, so the written set reads back.
bool CellsFit(const std::vector<symbol_data_struct>& symbols, int kind)
{
    for (int z = 0; z < kLegacyLevels; ++z) {
        std::int64_t w = 1, h = 1;
        for (const symbol_data_struct& sym : symbols) {
            const std::size_t zi = static_cast<std::size_t>(z);
            for (std::int32_t v : {sym.Left[zi], sym.Top[zi], sym.Right[zi], sym.Bottom[zi]})
                if (v < -kMaxCellCoordinate || v > kMaxCellCoordinate) return false;
            w = std::max<std::int64_t>(w, std::int64_t(sym.Right[zi]) + 1);
            h = std::max<std::int64_t>(h, std::int64_t(sym.Bottom[zi]) + 1);
        }
        if (w * h > MaxBitmapPixels) return false;
    }
    if (kind == TerrainSetKind && !symbols.empty()) {
        std::int64_t pixels = 0;
        for (int z = 0; z < kLegacyLevels; ++z) {
            const std::size_t zi = static_cast<std::size_t>(z);
            const std::int64_t c = std::int64_t(symbols[0].Right[zi]) - symbols[0].Left[zi] + 1;
            if (c > 0) pixels += c * c;
        }
        if (pixels > kMaxHexMaskPixels) return false;
    }
    return true;
}

void FillSet(symbol_data& set, const QString& fileName, int kind, const LegacySetFile& f,
             std::vector<symbol_data_struct> symbols, const std::vector<QString>& names,
             const std::vector<std::int32_t>& order)
{
    set.FileName = fileName;
    set.HexShaped = static_cast<std::int8_t>(f.hexShaped);
    set.GridKind = static_cast<std::int8_t>(f.gridKind);
    set.Kind = kind;
    set.ZoomCount = kLegacyLevels;
    set.Sheets.clear();
    set.Sheets.resize(kLegacyLevels);
    set.StoredSymbolCount = static_cast<std::int32_t>(symbols.size());
    set.Symbols = std::move(symbols);
    set.ViewNames = names;
    set.DisplayOrder = order;
    // An order that names symbols no longer there (a dropped last one) is rebuilt.
    const std::int32_t count = set.StoredSymbolCount;
    if (static_cast<std::int32_t>(set.DisplayOrder.size()) != count ||
        std::any_of(set.DisplayOrder.begin(), set.DisplayOrder.end(), [&](std::int32_t v) { return v < 0 || v >= count; })) {
        set.DisplayOrder.clear();
        for (std::int32_t i = 0; i < count; ++i) set.DisplayOrder.push_back(i);
    }
    set.WorkingOrder = set.DisplayOrder;
}

// An existing set file of the name is kept beside it with ".bak" added before it is replaced
// (through a symbolic link: beside the file it names).
void KeepBackup(const QString& path)
{
    const QString target = ResolveWriteTarget(ToLocalPath(path));
    if (!target.isEmpty() && LocalFileExists(target)) CopyFileContents(target, target + QStringLiteral(".bak"));
}

// A set file the conversion can write: not a folder (or anything but a file) of that name, in a
// folder that takes new files. Checked for every file of a conversion before the first is written,
// so that a refused one writes none of them.
bool CanWriteSetFile(const QString& path)
{
    const QFileInfo target(ToLocalPath(path));
    const QFileInfo folder(target.absolutePath());
    const bool free = !target.exists() || target.isFile();
    if (free && folder.isDir() && folder.isWritable()) return true;
    Dialogs::MessageBox(QStringLiteral("Error"),
                        QStringLiteral("Error: Could not save the symbol set file %1.").arg(ToLocalPath(path)));
    return false;
}

bool SaveWithBackup(const QString& path, int kind, int setIndex, int withSheets)
{
    KeepBackup(path);
    return SaveSymbolSet(path, kind, setIndex, withSheets);
}

// The converted sets were all written but could not be put in place.
void SetsNotPutInPlace(const QString& legacyPath)
{
    Dialogs::MessageBox(QStringLiteral("Error"),
                        QStringLiteral("Error: The symbol set %1 could not be converted: its converted files could not be put "
                                       "in place, and the folder was kept as it was.")
                            .arg(ToLocalPath(legacyPath)));
}

}  // namespace

// ---- the readers --------------------------------------------------------------------------------

bool ReadLegacySetHeader(CStream* s, int& version, int& levels, int& gridKind, int& hexShaped, int& option)
{
    version = 0;
    levels = 3;
    gridKind = kUnreadHeaderByte;
    hexShaped = kUnreadHeaderByte;
    option = 0;
    const int v = ReadByte(s);
    if (v < 0) return false;
    version = v;
    if (v < 250) {
        Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("This Symbol Set appears to be in QEL-1 Format."));
        return false;
    }
    gridKind = ReadByte(s);
    hexShaped = ReadByte(s);
    option = ReadByte(s);
    if (version >= 254) {
        levels = ReadByte(s);
        version = ReadUInt16B250(s);
    }
    return !StreamFailed(s);
}

bool ReadLegacySectionHeader(CStream* s, int section, int /*levels*/, int version, int& count,
                             std::vector<QString>& names)
{
    count = ReadUInt16B250(s);
    for (int i = 0; i < 6; ++i) ReadUInt32BE(s);
    names.clear();
    if (StreamFailed(s)) return false;
    if (section != 3 && count >= MaxSymbolSetSymbols) return false;
    if (version >= 254 && (section == 1 || section == 2)) {
        const int n = ReadUInt16B250(s);
        if (StreamFailed(s) || n > StreamBytesLeft(s)) return false;
        names.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) names.push_back(ReadCString(s));
    }
    return !StreamFailed(s);
}

bool ReadLegacySymbols(CStream* s, int count, int version, std::vector<symbol_data_struct>& symbols, int levels)
{
    symbols.clear();
    levels = std::max(levels, 0);
    const bool byteFlag = version == 250 || version == 251 || version == 253;
    const std::int64_t minBytes = 1 + (byteFlag ? 1 : 2) + 16 * std::int64_t(levels) + (version >= 254 ? 4 : 0);
    if (count < 0 || count >= MaxSymbolSetSymbols || count * minBytes > StreamBytesLeft(s)) return false;
    symbols.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        symbol_data_struct sym;
        sym.Name = ReadFixedCString(s, 25);
        if (byteFlag) ReadByte(s);
        else ReadUInt16B250(s);
        for (int z = 0; z < levels; ++z) {
            sym.Left.push_back(Int(s));
            sym.Top.push_back(Int(s));
            sym.Right.push_back(Int(s));
            sym.Bottom.push_back(Int(s));
        }
        sym.BlackTransparent = 1;
        if (version >= 254) {
            sym.Spare = ReadUInt16B250(s);
            const int pairs = ReadUInt16B250(s);
            if (StreamFailed(s) || std::int64_t(pairs) * (version >= 302 ? 4 : 2) > StreamBytesLeft(s)) return false;
            for (int p = 0; p < pairs; ++p) {
                GameViewSyms_struct v;
                v.AltSymbol = ReadUInt16B250(s);
                v.AltValue = version >= 302 ? ReadUInt16B250(s) : 0;
                sym.GameViews.push_back(v);
            }
        }
        if (StreamFailed(s)) return false;
        symbols.push_back(std::move(sym));
    }
    return true;
}

bool ReadLegacyOrderList(CStream* s, int count, int version, std::vector<std::int32_t>& order)
{
    // The current set files keep their order list the same way from version 300 on.
    ReadSymbolOrderList(s, count, version >= 301 ? version : 0, order);
    return true;
}

// ---- opening and converting ---------------------------------------------------------------------

bool LoadLegacySymbolSet(const QString& path, int mode, int preserve)
{
    if (!LocalFileExists(path)) return false;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        MessageDlgEx(QStringLiteral("Error"), QStringLiteral("Could not open selected file for read: ") + path,
                     QStringLiteral("mtError"), QStringLiteral("OK"));
        return false;
    }
    LegacySetFile f;
    const bool parsed = ParseLegacySet(path, s, f);
    CloseCStream(s);
    if (!parsed) return false;
    DropBadLastSymbol(f.unit, f.unitOrder);
    if (!CellsFit(f.terrain, 1) || !CellsFit(f.unit, 2)) {
        ShowDamage(path, QStringLiteral("symbol cells"));
        return false;
    }

    // Every check comes before the first file is written or moved: a set that is refused leaves
    // its files as they were, and the map that names it can be opened again.
    if (mode == 0 && f.counts[0] <= 0) {
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("The symbol set %1 holds no terrain symbols.").arg(ToLocalPath(path)));
        return false;
    }
    const QString terrainPath = ChangeFileExt(path, QStringLiteral(".tst"));
    const QString unitPath = ChangeFileExt(path, QStringLiteral(".ust"));
    if (f.counts[0] > 0 && mode != 1) {
        PrepareSymbolSetSlot(terrainPath, TerrainSetKind);
        FillSet(TerrainSymbolSets[0], terrainPath, 1, f, std::move(f.terrain), f.names[0], f.terrainOrder);
        SetZoomLevelCount(kLegacyLevels);
        if (!LoadTerrainSetSheets(path, 0, 1)) {
            Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Legacy Terrain File Load Error."));
            return false;
        }
        BuildSheetHexMasks(kLegacyLevels);
        TerrainSetFileName = terrainPath;
    }
    int unitSlot = -1;
    if (f.counts[1] > 0) {
        unitSlot = PrepareSymbolSetSlot(unitPath, UnitSetKind);
        FillSet(UnitSymbolSets[static_cast<std::size_t>(unitSlot)], unitPath, 2, f, std::move(f.unit), f.names[1], f.unitOrder);
        if (!LoadUnitSetSheets(path, 1, unitSlot)) {
            Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Unit File Load Error."));
            return false;
        }
        UnitSetFileName = unitPath;
    }
    if ((f.counts[0] > 0 && !CanWriteSetFile(terrainPath)) || (unitSlot >= 0 && !CanWriteSetFile(unitPath)))
        return false;
    // Both sets, their sheets and backups are put in place together, or none of them: a disk that
    // fills on the way leaves the folder as it was.
    SafeFileGroup files;
    if (f.counts[0] > 0) {
        bool saved = true;
        if (mode == 1) {
            if (TerrainSymbolSets.size() < 2) TerrainSymbolSets.resize(2);
            ReleaseSymbolSet(TerrainSetKind, 1);
            FillSet(TerrainSymbolSets[1], terrainPath, 1, f, std::move(f.terrain), f.names[0], f.terrainOrder);
            saved = SaveWithBackup(terrainPath, 1, 1, 0);
            ReleaseSymbolSet(TerrainSetKind, 1);
            TerrainSymbolSets.resize(1);
        } else {
            saved = SaveWithBackup(TerrainSetFileName, 1, 0, 0);
        }
        if (!saved) return false;
    }
    if (unitSlot >= 0 && !SaveWithBackup(UnitSetFileName, 2, unitSlot, 0)) return false;
    if (!files.Commit()) {
        SetsNotPutInPlace(path);
        return false;
    }
    // The legacy file goes only once every file made from it was written.
    if (preserve) AutoPreserveSymbolSet(path);
    return true;
}

int ConvertMapSymbolSets(const QString& path)
{
    if (path.isEmpty()) return 0;
    TerrainSetFileName = ChangeFileExt(path, QStringLiteral(".tst"));
    UnitSetFileName = ChangeFileExt(path, QStringLiteral(".ust"));
    SafeFileGroup files;
    if (!SaveWithBackup(TerrainSetFileName, TerrainSetKind, -1, 1) || !SaveWithBackup(UnitSetFileName, UnitSetKind, -1, 1))
        return -1;
    if (!files.Commit()) {
        SetsNotPutInPlace(path);
        return -1;
    }
    return 1;
}

// ---- sheet colours ------------------------------------------------------------------------------

void ConvertLegacySheetColors(int kind, int setIndex)
{
    symbol_data* set = nullptr;
    if (kind == TerrainSetKind) {
        if (!TerrainSymbolSets.empty()) set = &TerrainSymbolSets[0];
    } else {
        const int i = setIndex < 0 ? CurUnitSet : setIndex;
        if (i >= 0 && i < static_cast<int>(UnitSymbolSets.size())) set = &UnitSymbolSets[static_cast<std::size_t>(i)];
    }
    if (!set) return;
    for (symbol_data_struct& sym : set->Symbols) {
        if (sym.BlackTransparent != 0) continue;
        for (int z = 0; z < kLegacyLevels && z < static_cast<int>(set->Sheets.size()); ++z) {
            TBitmap* sheet = set->Sheets[static_cast<std::size_t>(z)].Sheet.get();
            const std::size_t zi = static_cast<std::size_t>(z);
            if (!sheet || zi >= sym.Left.size() || zi >= sym.Right.size() || zi >= sym.Top.size() || zi >= sym.Bottom.size())
                continue;
            // Inside the sheet only.
            const int x0 = std::max(sym.Left[zi], 0), x1 = std::min(sym.Right[zi], sheet->Width() - 1);
            const int y0 = std::max(sym.Top[zi], 0), y1 = std::min(sym.Bottom[zi], sheet->Height() - 1);
            TCanvas* c = sheet->Canvas();
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (c->Pixel(x, y) == 0) c->SetPixel(x, y, 0x101010);
        }
        sym.BlackTransparent = 1;
    }
}

// ---- old card sets ------------------------------------------------------------------------------

int LoadOldCardSet(const QString& gamePath, const QString& folder, int n, QStringList* sources)
{
    const QString suffix = QStringLiteral("-C") + QString::number(n);
    const QString stem = ChangeFileExt(ExtractFileName(gamePath), QString());
    const QString name = stem + suffix + QStringLiteral(".set");
    QString full = ExtractFilePath(gamePath) + name;
    if (!SafeFileExists(full)) {
        full = folder + name;
        if (!SafeFileExists(full)) return 0;
    }
    CStream* s = OpenCStream(full, "rb");
    if (!s) {
        MessageDlgEx(QStringLiteral("Error"), QStringLiteral("Could not open QEL2 Card set: ") + full,
                     QStringLiteral("mtError"), QStringLiteral("OK"));
        return 0;
    }
    LegacySetFile f;
    const bool parsed = ParseLegacySet(full, s, f);
    CloseCStream(s);
    if (!parsed) return 0;
    if (sources) sources->append(full);
    if (f.counts[1] <= 0) return 1;
    DropBadLastSymbol(f.unit, f.unitOrder);
    if (!CellsFit(f.unit, 2)) {
        ShowDamage(full, QStringLiteral("symbol cells"));
        return 0;
    }
    const QString base = ExtractFilePath(full) + stem + suffix;
    const QString fileName = base + QStringLiteral(".ust");
    if (!CanWriteSetFile(fileName)) return 0;
    const int slot = PrepareSymbolSetSlot(fileName, UnitSetKind);
    FillSet(UnitSymbolSets[static_cast<std::size_t>(slot)], fileName, 2, f, std::move(f.unit), f.names[1], f.unitOrder);

    // The old sheets "<set>1.BMP" .. "<set>3.BMP" take the names of a unit set's sheets.
    const QString oldStem = ChangeFileExt(full, QString());
    bool allThere = true;
    for (int i = 1; i <= 3; ++i) allThere = allThere && LocalFileExists(oldStem + QString::number(i) + QStringLiteral(".BMP"));
    if (allThere) {
        for (int i = 1; i <= 3; ++i) {
            const QString from = oldStem + QString::number(i) + QStringLiteral(".BMP");
            const QString to = base + QStringLiteral("-U") + QString::number(i) + QStringLiteral(".BMP");
            if (!LocalFileExists(from)) continue;
            Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("Change From ") + from + QStringLiteral(" to ") + to);
            if (sources) {
                // The old sheet stays until the caller preserves it; a sheet already of the new
                // name is kept as ".bak".
                KeepBackup(to);
                if (CopyFileContents(ToLocalPath(from), ToLocalPath(to)) == 1) sources->append(from);
                continue;
            }
            // A sheet of the new name marked read-only stays, and so does the old one.
            const QString target = ResolveWriteTarget(ToLocalPath(to));
            if (target.isEmpty() || !MayReplaceFile(target)) continue;
            QFile::remove(target);
            QFile::rename(ToLocalPath(from), target);
        }
    }
    if (!LoadUnitSetSheets(fileName, 1, slot)) {
        Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("QEL2 Card Set Load Error."));
        return 0;
    }
    return SaveWithBackup(fileName, 2, slot, 0) ? 1 : 0;
}
