// Reading the set files: the set record, the header reader, the order list, loading a set into
// its slot with its sheets and companions, the line-definition file, finding set files, and
// opening the map's sets.
// (Writing is in Symbol_set_files_write.cpp.)
#include "symbols/Symbol_set_files.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Line_types.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "symbols/Hex_masks.h"
#include "state/Edition.h"
#include "platform/Message_dialog.h"

#include <QFile>

#include <algorithm>
#include <limits>

int SheetSaveRetryMilliseconds = 5000;

void ResetSymbolSetFilesGlobals()
{
    SheetSaveRetryMilliseconds = 5000;
}

namespace {

// Cell coordinates beyond this (either sign) cannot come from a sheet this program made.
constexpr std::int32_t kMaxCellCoordinate = 65535;
// The hex masks of a terrain set (one square of its cell size per level) hold at most this many
// pixels together: 4096 x 4096, far above any real cell size.
constexpr std::int64_t kMaxHexMaskPixels = 4096LL * 4096;
// Bytes a symbol record takes at the least: an empty name, the cells, Spare and K.
std::int64_t MinSymbolBytes(std::int32_t zoomCount) { return 1 + 16 * std::int64_t(zoomCount) + 8; }

std::int32_t Int(CStream* s) { return static_cast<std::int32_t>(ReadUInt32BE(s)); }

void ErrorBox(const char* text) { Dialogs::MessageBox(QStringLiteral("Error"), QString::fromLatin1(text)); }

bool CountFits(CStream* s, std::int32_t n, std::int64_t minBytes, std::int64_t maxCount)
{
    return !StreamFailed(s) && n >= 0 && n <= maxCount && std::int64_t(n) * minBytes <= StreamBytesLeft(s);
}

// What stopped a set-file parse.
struct ParseFailure {
    QString section;
    QString detail;
    bool orderReset = false;   // the order list was damaged and replaced by 0 .. S-1 (the parse goes on)
};

const char* const kOrderResetDetail = "its listing order names a symbol that does not exist, or one twice; "
                                      "the symbols are listed in their stored order";

void ShowDamage(const QString& path, const ParseFailure& f)
{
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The symbol set file %1 is damaged (%2): %3").arg(ToLocalPath(path), f.section, f.detail));
}

enum class Parse { Ok, KindMismatch, Damaged };

// Reads a set file from its start into the record, field by field: a failure leaves what was read
// before it (view names and symbols only when whole). checkKind: the kind in the file must be the
// kind asked for.
Parse ParseSetFile(CStream* s, int kind, bool checkKind, symbol_data& set, std::int32_t& version,
                   ParseFailure& failure)
{
    auto damaged = [&](const char* section, const QString& detail) {
        failure.section = QString::fromLatin1(section);
        failure.detail = detail;
        return Parse::Damaged;
    };
    version = Int(s);
    std::int32_t fileKind = Int(s);
    if (StreamFailed(s)) return damaged("header", QStringLiteral("the file ends in its header"));
    if (fileKind <= 0) fileKind = kind;
    if (checkKind && fileKind != kind) return Parse::KindMismatch;

    set.Kind = kind;
    const std::int32_t gridKind = Int(s);
    const std::int32_t hexShaped = Int(s);
    if (kind == TerrainSetKind) {
        set.GridKind = gridKind;
        set.HexShaped = hexShaped;
    } else {
        set.GridKind = NoGridKind;
        set.HexShaped = 0;
    }
    const std::int32_t zoomCount = Int(s);
    const std::int32_t symbolCount = Int(s);
    const std::int32_t viewCount = Int(s);
    if (StreamFailed(s)) return damaged("header", QStringLiteral("the file ends in its header"));
    if (zoomCount < 0 || zoomCount > MaxSymbolSetZoomLevels)
        return damaged("header", QStringLiteral("%1 zoom levels").arg(zoomCount));
    if (symbolCount < 0 || symbolCount > MaxSymbolSetSymbols)
        return damaged("header", QStringLiteral("%1 symbols").arg(symbolCount));
    set.ZoomCount = zoomCount;
    set.StoredSymbolCount = symbolCount;

    set.ViewNames.clear();
    set.Symbols.clear();
    if (!CountFits(s, viewCount, 1, std::numeric_limits<std::int32_t>::max()))
        return damaged("view names", QStringLiteral("%1 view names cannot fit the file").arg(viewCount));
    set.ViewNames.reserve(static_cast<std::size_t>(viewCount));
    for (std::int32_t i = 0; i < viewCount; ++i) {
        QString name = ReadCString(s);
        if (StreamFailed(s)) return damaged("view names", QStringLiteral("the file ends in view name %1").arg(i + 1));
        set.ViewNames.push_back(std::move(name));
    }
    // The bytes left must still hold every symbol.
    if (!CountFits(s, symbolCount, MinSymbolBytes(zoomCount), MaxSymbolSetSymbols))
        return damaged("symbols", QStringLiteral("%1 symbols cannot fit the file").arg(symbolCount));

    set.Symbols.reserve(static_cast<std::size_t>(symbolCount));
    // Per level the extent the cells reach: the sheet they imply must be a picture this program
    // can hold, or later placement would make bitmaps of gigabytes.
    std::vector<std::int64_t> extentX(static_cast<std::size_t>(zoomCount), 0);
    std::vector<std::int64_t> extentY(static_cast<std::size_t>(zoomCount), 0);
    for (std::int32_t i = 0; i < symbolCount; ++i) {
        symbol_data_struct sym;
        sym.Name = ReadCString(s);
        sym.Left.resize(static_cast<std::size_t>(zoomCount));
        sym.Top.resize(static_cast<std::size_t>(zoomCount));
        sym.Right.resize(static_cast<std::size_t>(zoomCount));
        sym.Bottom.resize(static_cast<std::size_t>(zoomCount));
        sym.BlackTransparent = 1;
        for (std::int32_t z = 0; z < zoomCount; ++z) {
            const std::size_t zi = static_cast<std::size_t>(z);
            sym.Left[zi] = Int(s);
            sym.Top[zi] = Int(s);
            sym.Right[zi] = Int(s);
            sym.Bottom[zi] = Int(s);
            for (std::int32_t v : {sym.Left[zi], sym.Top[zi], sym.Right[zi], sym.Bottom[zi]})
                if (v < -kMaxCellCoordinate || v > kMaxCellCoordinate)
                    return damaged("symbols", QStringLiteral("symbol %1 has a cell at %2").arg(i + 1).arg(v));
            extentX[zi] = std::max<std::int64_t>(extentX[zi], std::int64_t(sym.Right[zi]) + 1);
            extentY[zi] = std::max<std::int64_t>(extentY[zi], std::int64_t(sym.Bottom[zi]) + 1);
        }
        sym.Spare = Int(s);
        const std::int32_t views = Int(s);
        if (!CountFits(s, views, 8, std::numeric_limits<std::int32_t>::max()))
            return StreamFailed(s) ? damaged("symbols", QStringLiteral("the file ends in symbol %1").arg(i + 1))
                                   : damaged("symbols", QStringLiteral("symbol %1 has %2 view entries").arg(i + 1).arg(views));
        sym.GameViews.resize(static_cast<std::size_t>(views));
        for (GameViewSyms_struct& v : sym.GameViews) {
            v.AltSymbol = Int(s);
            v.AltValue = Int(s);
        }
        if (StreamFailed(s)) return damaged("symbols", QStringLiteral("the file ends in symbol %1").arg(i + 1));
        set.Symbols.push_back(std::move(sym));
    }
    for (std::int32_t z = 0; z < zoomCount; ++z) {
        const std::size_t zi = static_cast<std::size_t>(z);
        if (std::max<std::int64_t>(extentX[zi], 1) * std::max<std::int64_t>(extentY[zi], 1) > MaxBitmapPixels)
            return damaged("symbols", QStringLiteral("the cells of zoom level %1 reach beyond the largest sheet").arg(z + 1));
    }
    // The terrain set's cell sizes (symbol 0) size its hex masks, one square per level.
    if (kind == TerrainSetKind && !set.Symbols.empty()) {
        std::int64_t pixels = 0;
        const symbol_data_struct& first = set.Symbols[0];
        for (std::int32_t z = 0; z < zoomCount; ++z) {
            const std::size_t zi = static_cast<std::size_t>(z);
            const std::int64_t c = std::int64_t(first.Right[zi]) - first.Left[zi] + 1;
            if (c > 0) pixels += c * c;
        }
        if (pixels > kMaxHexMaskPixels) return damaged("symbols", QStringLiteral("the cell sizes are too large"));
    }

    failure.orderReset = !ReadSymbolOrderList(s, symbolCount, version, set.DisplayOrder);
    set.WorkingOrder = set.DisplayOrder;
    set.SetText.clear();
    // The set text is the file's trailer: a file cut inside it keeps what was read.
    if (version > 300) set.SetText = ReadCString(s);
    return Parse::Ok;
}

// Pads every per-zoom list of the set to its zoom count (a cell of -1s, an empty sheet entry).
void PadZoomLists(symbol_data& set)
{
    const std::size_t z = static_cast<std::size_t>(std::max(set.ZoomCount, 0));
    for (symbol_data_struct& sym : set.Symbols) {
        for (std::vector<std::int32_t>* list : {&sym.Left, &sym.Top, &sym.Right, &sym.Bottom})
            if (list->size() < z) list->resize(z, -1);
    }
    if (set.Sheets.size() < z) set.Sheets.resize(z);
}

bool LoadSetSheets(const QString& path, int kind, int setIndex, int convert)
{
    symbol_data& set = kind == TerrainSetKind ? TerrainSymbolSets[static_cast<std::size_t>(setIndex)]
                                 : UnitSymbolSets[static_cast<std::size_t>(setIndex)];
    if (set.Symbols.empty()) return true;
    SizeSheetTables(kind, setIndex);
    for (int z = 0; z < set.ZoomCount && z < static_cast<int>(set.Sheets.size()); ++z) {
        const QString name = SheetFileName(path, kind, z);
        unit_symbol_struct& entry = set.Sheets[static_cast<std::size_t>(z)];
        entry.Sheet.reset();
        entry.Sheet = std::make_unique<TBitmap>();
        if (!LocalFileExists(name)) {
            MissingSheetFlag = 1;
            continue;
        }
        if (!entry.Sheet->LoadFromFile(name)) {
            // A damaged sheet is shown as missing, with a word on why.
            MissingSheetFlag = 1;
            Dialogs::MessageBox(QStringLiteral("File Error"),
                                QStringLiteral("The symbol sheet %1 is damaged and was not read.").arg(ToLocalPath(name)));
        }
    }
    if (convert) ConvertLegacySheetColors(kind, setIndex);
    BuildSheetMasks(kind, setIndex);
    return true;
}

}  // namespace

// ---- order list ---------------------------------------------------------------------------------

bool ReadSymbolOrderList(CStream* stream, std::int32_t symbolCount, std::int32_t version,
                         std::vector<std::int32_t>& order)
{
    auto identity = [&] {
        order.clear();
        for (std::int32_t i = 0; i < symbolCount; ++i) order.push_back(i);
    };
    if (version < 300) {
        identity();
        return true;
    }
    const std::int32_t n = Int(stream);
    // n entries and the end mark must fit the file.
    if (StreamFailed(stream) || n < 0 || std::int64_t(n) * 4 + 4 > StreamBytesLeft(stream)) {
        identity();
        return true;
    }
    std::vector<std::int32_t> read(static_cast<std::size_t>(n));
    for (std::int32_t& v : read) v = Int(stream);
    const std::int32_t mark = Int(stream);
    if (StreamFailed(stream) || mark != SymbolOrderEndMark || n != symbolCount) {
        identity();
        return true;
    }
    // Every symbol exactly once: a list naming no symbol or one twice would list symbols that
    // do not exist and hide others.
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    for (std::int32_t v : read) {
        if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)]) {
            identity();
            return false;
        }
        seen[static_cast<std::size_t>(v)] = true;
    }
    order = std::move(read);
    return true;
}

// ---- reading a set file -------------------------------------------------------------------------

bool ReadSymbolSetFile(const QString& path, int kind, symbol_data& set)
{
    if (!LocalFileExists(path)) return false;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        ErrorBox("Error: Could not open the set file.");
        return false;
    }
    set.FileName = path;
    std::int32_t version = 0;
    ParseFailure failure;
    const Parse result = ParseSetFile(s, kind, true, set, version, failure);
    CloseCStream(s);
    if (result == Parse::KindMismatch) {
        ErrorBox("Error: Symbol Set type mismatch.");
        return false;
    }
    if (result == Parse::Damaged) {
        ShowDamage(path, failure);
        return false;
    }
    if (failure.orderReset) ShowDamage(path, {QStringLiteral("order list"), QString::fromLatin1(kOrderResetDetail), true});
    return true;
}

bool ReadSymbolSetHeader(const QString& path, int kind, int& gridKind, int& hexShaped, int& zoomCount,
                         std::vector<symbol_data_struct>& symbols, symbol_header_struct& header,
                         std::vector<std::int32_t>& order, QString& setText)
{
    gridKind = UnknownGridKind;
    hexShaped = -1;
    if (!LocalFileExists(path)) return false;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        ErrorBox("Error: Could not open the terrain set file for reading.");
        return false;
    }
    symbol_data read;
    std::int32_t version = 0;
    ParseFailure failure;
    // Read as the kind asked for: the grid kind and hex flag are kept only for kind 1.
    const Parse result = ParseSetFile(s, kind == TerrainSetKind ? TerrainSetKind : UnitSetKind, false, read, version, failure);
    CloseCStream(s);
    if (result != Parse::Ok) {
        ShowDamage(path, failure);
        return false;
    }
    if (failure.orderReset) ShowDamage(path, {QStringLiteral("order list"), QString::fromLatin1(kOrderResetDetail), true});
    if (kind == TerrainSetKind) {
        gridKind = read.GridKind;
        hexShaped = read.HexShaped;
    }
    zoomCount = read.ZoomCount;
    symbols = std::move(read.Symbols);
    header.count = read.StoredSymbolCount;
    header.names = std::move(read.ViewNames);
    order = std::move(read.DisplayOrder);
    setText = read.SetText;
    return true;
}

// ---- loading a set ------------------------------------------------------------------------------

bool LoadTerrainSetSheets(const QString& path, int setIndex, int convert)
{
    if (setIndex < 0 || setIndex >= static_cast<int>(TerrainSymbolSets.size())) return false;
    return LoadSetSheets(path, 1, setIndex, convert);
}

bool LoadUnitSetSheets(const QString& path, int convert, int setIndex)
{
    if (setIndex < 0 || setIndex >= static_cast<int>(UnitSymbolSets.size())) return false;
    return LoadSetSheets(path, 2, setIndex, convert);
}

bool LoadSymbolSet(const QString& path, int kind, int /*unused*/, int* outIndex)
{
    if (!IsSymbolSetKind(kind)) return false;
    if (!LocalFileExists(path)) return false;
    const std::size_t unitSetsBefore = UnitSymbolSets.size();
    const int slot = PrepareSymbolSetSlot(path, kind);
    if (outIndex) *outIndex = slot;
    if (kind == TerrainSetKind) {
        symbol_data& set = TerrainSymbolSets[0];
        if (!ReadSymbolSetFile(path, TerrainSetKind, set)) return false;
        if (!LoadTerrainSetSheets(path, 0, 0)) {
            Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Terrain File Load Error."));
            return false;
        }
        if (set.ZoomCount == 0) set.ZoomCount = 3;
        PadZoomLists(set);
        const int z = set.ZoomCount;
        SetZoomLevelCount(z);
        BuildSheetHexMasks(z);
        // The companions below are those of this set: they are found from TerrainSetFileName.
        TerrainSetFileName = path;
        LoadAltSymbols();
        LinkFileName.clear();
        const QString link = ChangeFileExt(path, QStringLiteral(".qcx"));
        if (LocalFileExists(link)) {
            LinkFileName = link;
            QString linkPath = link;
            LoadLineSymLinkFile(linkPath, 1);
        }
        // The line and side types are the map's own, read from its file: the set's ".ldf" only
        // seeds a map that brings none (SeedLineDefinitions).
        return true;
    }
    if (slot < 0) {
        Dialogs::MessageBox(QStringLiteral("Error"),
                            QStringLiteral("Error: No more than %1 unit symbol sets can be loaded.").arg(MaxUnitSymbolSets));
        return false;
    }
    const bool appended = UnitSymbolSets.size() > unitSetsBefore;
    // A set that does not load leaves no half-read record behind: a slot taken for it goes again,
    // a reused one is left empty.
    auto dropSlot = [&] {
        if (appended) {
            UnitSymbolSets.pop_back();
            if (outIndex) *outIndex = -1;
        } else {
            ReleaseSymbolSet(UnitSetKind, slot);
        }
        return false;
    };
    symbol_data& set = UnitSymbolSets[static_cast<std::size_t>(slot)];
    if (!ReadSymbolSetFile(path, UnitSetKind, set)) return dropSlot();
    if (!LoadUnitSetSheets(path, 0, slot)) {
        Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Unit File Load Error."));
        return dropSlot();
    }
    PadZoomLists(set);
    return true;
}

// ---- the line-definition file ---------------------------------------------------------------

bool LoadLineDefinitions()
{
    LdfFileName.clear();
    if (TerrainSetFileName.isEmpty()) return false;
    const QString path = ChangeFileExt(TerrainSetFileName, QStringLiteral(".ldf"));
    if (!LocalFileExists(path)) return false;
    LdfFileName = path;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        MessageDlgEx(QString(), QStringLiteral("Could not load line definition file with symbol set."),
                     QStringLiteral("mtError"), QStringLiteral("OK"));
        return false;
    }
    Int(s);  // 100
    if (StreamFailed(s)) {
        CloseCStream(s);
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("The line definition file %1 is empty and was not read.").arg(ToLocalPath(path)));
        return false;
    }
    // A damaged file leaves the line types as they are: the map's hex lines name them.
    std::vector<linedefs_struct> defs;
    bool intact = true;
    ReadLineDefinitions(s, defs, intact);
    CloseCStream(s);
    if (!intact) return false;
    LineDefs = std::move(defs);
    return true;
}

bool SeedLineDefinitions()
{
    const bool read = LineDefs.empty() && LoadLineDefinitions();
    const symbol_data* set = TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0];
    CoverLineTypesOfEntries(set ? set->ZoomCount : 0);
    return read;
}

// ---- finding sets ---------------------------------------------------------------------------

QString FindSymbolSetFile(const QString& pathIn, bool legacy, bool prompt)
{
    QString path = pathIn;
    if (!IsDriveReady(path)) path = ExtractFileName(path);
    if (Edition == EditionTileMap) path = ProgramFolder + QStringLiteral("symbols\\") + ExtractFileName(path);
    if (!LocalFileExists(path)) {
        const QString found = FindFileInFolders(ExtractFileName(path));
        if (!found.isEmpty()) path = found;
    }
    if (!LocalFileExists(path) && prompt) path = OpenFileDialog(legacy ? FileKind::LegacySymbolSet : FileKind::UnitSet);
    return !path.isEmpty() && LocalFileExists(path) ? path : QString();
}

bool FindSymbolSetByName(const QString& path, int kind, int& index)
{
    const QString name = ExtractFileName(path).toUpper();
    if (name.isEmpty()) return false;
    const std::vector<symbol_data>& sets = kind == TerrainSetKind ? TerrainSymbolSets : UnitSymbolSets;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (ExtractFileName(sets[i].FileName).toUpper() == name) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int PrepareSymbolSetSlot(const QString& path, int kind)
{
    if (kind == TerrainSetKind) {
        if (TerrainSymbolSets.empty())
            TerrainSymbolSets.resize(1);
        else
            ReleaseSymbolSet(TerrainSetKind, 0);
        return 0;
    }
    int index = -1;
    if (FindSymbolSetByName(path, UnitSetKind, index)) {
        ReleaseSymbolSet(UnitSetKind, index);
        return index;
    }
    if (static_cast<int>(UnitSymbolSets.size()) >= MaxUnitSymbolSets) return -1;
    UnitSymbolSets.emplace_back();
    return static_cast<int>(UnitSymbolSets.size()) - 1;
}

bool IsTessellarDefaultSet(const QString& path)
{
    return ChangeFileExt(ExtractFileName(path), QString()).toUpper() == QLatin1String("UVOMAP HORIZONTAL HEX");
}

void DeleteLegacySetFiles(const QString& path)
{
    const QString stem = ChangeFileExt(path, QString());
    auto removeIfThere = [](const QString& name) {
        if (!LocalFileExists(name)) return false;
        return QFile::remove(ToLocalPath(name));
    };
    const bool tessellar = IsTessellarDefaultSet(path);
    removeIfThere(stem + QStringLiteral(".set"));
    removeIfThere(stem + QStringLiteral(".sdx"));
    if (tessellar && LocalFileExists(stem + QStringLiteral(".ust"))) {
        removeIfThere(stem + QStringLiteral(".ust"));
        UnitSetFileName.clear();
        if (!UnitSymbolSets.empty()) ReleaseSymbolSet(UnitSetKind, 0);
    }
    for (int n = 1; n <= 3; ++n) {
        const QString num = QString::number(n);
        removeIfThere(stem + QStringLiteral("-m") + num + QStringLiteral(".BMP"));
        if (tessellar) removeIfThere(stem + QStringLiteral("-u") + num + QStringLiteral(".BMP"));
        for (const char* part : {"-m", "-u", "-t"})
            removeIfThere(stem + QString::fromLatin1(part) + num + QStringLiteral(".bak"));
    }
}

// ---- the map's sets ----------------------------------------------------------------------------

namespace {

// A legacy set opened for a map must have given it a terrain set.
bool HasTerrainSet(const QString& path)
{
    const symbol_data* set = SetOfKind(TerrainSetKind);
    if (set && !set->Symbols.empty()) return true;
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The symbol set %1 holds no terrain symbols.").arg(ToLocalPath(path)));
    return false;
}

void ConvertedMessage(int showMessage)
{
    if (showMessage) SymbolSetConvertedMessage();
}

// The map's terrain set is loaded from a current set file; the rest of the opening.
bool OpenCurrentSet(const QString& path, int withUnits)
{
    if (!LoadSymbolSet(path, TerrainSetKind)) return false;
    TerrainSetFileName = path;
    if (IsTessellarDefaultSet(path)) DeleteLegacySetFiles(path);
    if (withUnits) {
        const QString units = ChangeFileExt(path, QStringLiteral(".ust"));
        if (LoadSymbolSet(units, UnitSetKind)) UnitSetFileName = units;
    }
    return true;
}

}  // namespace

void SymbolSetConvertedMessage()
{
    Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("Symbol Set Converted to QEL3 Format."));
}

int OpenMapSymbolSets(const QString& path, int withUnits, int showMessage, QString* legacySource)
{
    // A legacy set converted here is preserved at once, or left for the caller to preserve.
    const int preserve = legacySource ? 0 : 1;
    auto convert = [&](const QString& file) {
        if (!LoadLegacySymbolSet(file, 0, preserve)) return false;
        if (legacySource) *legacySource = file;
        return true;
    };
    const QString plain = PlainFileName(path);
    if (plain.isEmpty()) return -1;
    const QString folder = ExtractFilePath(MapFileName);
    const bool legacy = ExtractFileExt(plain).toUpper() == QLatin1String(".SET");
    const QString beside = folder.isEmpty() ? QString() : folder + plain;

    // A legacy set is converted where it is found, never at the place its map names.
    QString first;
    if (legacy) first = beside;
    else if (LocalFileExists(path)) first = path;
    else if (LocalFileExists(beside)) first = beside;
    if (!first.isEmpty() && LocalFileExists(first)) {
        if (legacy) {
            if (!convert(first) || !HasTerrainSet(first)) return 0;
            ConvertedMessage(showMessage);
            return 1;
        }
        if (OpenCurrentSet(first, withUnits)) return 1;
    }
    // The converted set of the same stem, beside the map or in the trees.
    const QString stem = folder + plain;
    const QString current = FindSymbolSetFile(ChangeFileExt(stem, QStringLiteral(".tst")), false, false);
    if (!current.isEmpty() && OpenCurrentSet(current, withUnits)) return 1;
    const QString old = FindSymbolSetFile(ChangeFileExt(stem, QStringLiteral(".set")), true, true);
    if (!old.isEmpty() && convert(old)) {
        if (!HasTerrainSet(old)) return 0;
        ConvertedMessage(showMessage);
        return 1;
    }
    return -1;
}
