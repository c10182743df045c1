// Symbol-set files: the terrain set ".tst" and the unit set ".ust", their sheet bitmaps
// ("-t" / "-u" + n + ".BMP", one per zoom level), the line-definition file ".ldf" beside a
// terrain set, loading a set into its slot with everything the map's terrain set needs (zoom
// tables, hex masks, the ".alt" and ".qcx" companions), the seed of a new map's line types from
// the ".ldf", the header reader of the merge and map-creation forms, finding a set file, the
// clean-up after a legacy conversion, and the one entry through which a map's sets are found and
// opened (converting a legacy set).
//
// Set file (big-endian 32-bit ints, 0-ended 8-bit strings), Z zoom levels, S symbols:
//   int version (301 written) | int kind (1 terrain, 2 unit) | int grid kind | int hex-shaped
//   flag (both 0 in a unit set) | int Z | int S | int C | C view names | S symbols | int n |
//   n ints listing order | int 64000 | string "QEL 3 SymSet"
//   symbol: string name | Z x (int Left, Top, Right, Bottom; inclusive) | int Spare | int K |
//   K x (int AltSymbol, int AltValue)
// Below version 300 there is no order list (the order is 0 .. S-1); the set text is read from
// version 301 on. A kind of 0 or less in the file counts as the kind asked for.
//
// Zoom order on file: a set saved with its sheets stores its levels in the saved zoom order
// (GetSavedZoomOrder: a terrain set's levels by cell width, a unit set's as held); position j of
// the file is zoom level j after loading and is held by sheet file j + 1. Every routine here that
// writes sheets writes them in that order, so each sheet reloads at its cells whatever order the
// levels were held in. A set saved without its sheets stores its levels as held (the sheet files
// on disk already match them).
//
// Every count read is checked against the bytes left in the file and against sane sizes; a
// damaged, truncated or hostile file is refused with a "File Error" box naming the file and the
// section, never a crash or a huge allocation.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct CStream;
struct symbol_data;
struct symbol_data_struct;

constexpr std::int32_t SymbolSetWriteVersion = 301;
constexpr std::int32_t SymbolOrderEndMark = 64000;
// More zoom levels than this in a set file are taken for damage.
constexpr std::int32_t MaxSymbolSetZoomLevels = 256;
// Symbol indices lie below this.
constexpr std::int32_t MaxSymbolSetSymbols = 63000;

// What the header reader gives back besides the symbols: the symbol count and the view names.
struct symbol_header_struct {
    std::int32_t count = 0;
    std::vector<QString> names;
};

// How long SaveSheetWithRetry keeps trying to save one sheet, in milliseconds (5,000; tests
// shorten it).
extern int SheetSaveRetryMilliseconds;

// The values of this unit back to their start values (tests).
void ResetSymbolSetFilesGlobals();

// ---- set files -----------------------------------------------------------------------------

// Writes the set file (version 301); with the flag also the sheets (each with SaveSheetWithRetry)
// and, for a terrain set with a non-empty RotatedSymbols, the alternate-symbol list
// (SaveAltSymbols). All of them are written to temporary files first and put in place together
// (a SafeFileGroup; the old sheets become their ".bak"), so that the set on disk is wholly old or
// wholly new; a file that cannot be replaced is found before anything is written. False, with one
// message naming what failed and what was kept, when anything could not be written; false without
// a message when (kind, set index) names no loaded set.
bool SaveSymbolSet(const QString& path, int kind, int setIndex, int withSheets);

// Reads the set file into the record (no sheets). False for a missing file (no message), a file
// that cannot be opened ("Error: Could not open the set file."), another kind ("Error: Symbol Set
// type mismatch.") or a damaged one ("File Error"); the record then keeps what was read before
// the failure (whole symbols only).
bool ReadSymbolSetFile(const QString& path, int kind, symbol_data& set);

// Takes a slot (PrepareSymbolSetSlot), reads the file and the sheets. The terrain set (kind 1,
// slot 0) also gets its zoom tables and hex masks (a set of 0 levels becomes one of 3), its
// alternate-symbol list and its ".qcx" link file when one lies beside it (not its ".ldf": the
// line types stay the map's, see SeedLineDefinitions); TerrainSetFileName names the set from
// then on. The third argument is not read. outIndex (when
// given) receives the slot. False when the file is missing or cannot be read; a unit set that
// fails leaves no half-read record (a new slot is removed again, outIndex -1; a reused slot is
// left empty), and one beyond MaxUnitSymbolSets is refused with a message.
bool LoadSymbolSet(const QString& path, int kind, int unused = 0, int* outIndex = nullptr);

// Reads a set file into the caller's variables without touching any set record (no kind check;
// grid kind and hex flag, which start at -1, are stored only when kind 1 is asked for).
bool ReadSymbolSetHeader(const QString& path, int kind, int& gridKind, int& hexShaped, int& zoomCount,
                         std::vector<symbol_data_struct>& symbols, symbol_header_struct& header,
                         std::vector<std::int32_t>& order, QString& setText);

// Order list: count, entries, 64000.
void WriteSymbolOrderList(CStream* stream, const std::vector<std::int32_t>& order);
// Below version 300: 0 .. S-1 and nothing read. Otherwise n, n entries and the end mark; an end
// mark other than 64000, n other than S, or an n that cannot fit the file gives 0 .. S-1. So do
// entries that name no symbol or name one twice: the answer is then false (the caller shows the
// damage); true otherwise.
bool ReadSymbolOrderList(CStream* stream, std::int32_t symbolCount, std::int32_t version,
                         std::vector<std::int32_t>& order);

// ---- sheet files ---------------------------------------------------------------------------

// Saves every sheet beside the path under its numbered name, in saved zoom order, each with
// SaveSheetWithRetry, all put in place together. False (with a message naming the sheet) at the
// first that could not be saved; no sheet is then replaced.
bool SaveSymbolSetSheets(const QString& path, int kind, int setIndex);
// Saves the level's sheet under the name, the old file kept as its ".bak" when the new one is put
// in place, trying again until SheetSaveRetryMilliseconds have passed; a file marked read-only is
// refused at once. Inside an open SafeFileGroup (a set's save) the sheet is put in place with the
// group's files. True when saved; false also when the level has no sheet.
bool SaveSheetWithRetry(const QString& fileName, int zoom, int kind, int setIndex);
// Saves every sheet beside the set's own file name, in saved zoom order, without backup or retry,
// all put in place together (terrain: the map's terrain set; unit: the given set). False (with a
// message) when a sheet could not be saved; no sheet is then replaced.
bool SaveSymbolSetBitmaps(int kind, int setIndex);

// Loads the sheets of a terrain set ("-t") or unit set ("-u") and rebuilds the masks: sheet file
// z + 1 becomes level z. A missing or unreadable sheet file sets MissingSheetFlag and leaves that
// sheet empty (an unreadable one with a "File Error" message); loading goes on. A set without
// symbols loads nothing. With the convert flag the legacy colour conversion
// (ConvertLegacySheetColors) runs on the set.
bool LoadTerrainSetSheets(const QString& path, int setIndex, int convert);
bool LoadUnitSetSheets(const QString& path, int convert, int setIndex);

// ---- the line-definition file ----------------------------------------------------------------

// Writes int 100 and the line-definition section of LineDefs into TerrainSetFileName with ".ldf"
// (nothing when there is no terrain set file); tells where it went, or "Could not save line
// definition file.". True when written.
bool SaveLineDefinitions();
// LdfFileName := empty; when the terrain set has a ".ldf", LdfFileName := its path and LineDefs
// := its line definitions ("Could not load line definition file with symbol set." when it cannot
// be opened; LineDefs is then unchanged). True when a file was read.
bool LoadLineDefinitions();
// The line types of a map that brings none of its own: a map made by Create New Map, or one
// converted from the older edition without line types. When LineDefs is empty the terrain set's
// ".ldf" is read (LoadLineDefinitions); then every type a hex line or side names exists
// (CoverLineTypesOfEntries). Opening a map file never calls it: the types it holds are the map's.
// True when the ".ldf" was read.
bool SeedLineDefinitions();

// ---- finding sets ------------------------------------------------------------------------------

// The path of an existing set file, or empty: the path itself (in the tile-map edition the file
// name in ProgramFolder "symbols\"), else the file name found in the program and data folder
// trees, else (prompt set) the file chosen in an open dialog (kind 3 legacy, else kind 7).
QString FindSymbolSetFile(const QString& path, bool legacy, bool prompt);
// The slot for a set about to be loaded: kind 1 slot 0 (created, or released); kind 2 the slot of
// a loaded unit set with the same file name (released), else a new slot at the end; -1 when
// MaxUnitSymbolSets unit sets are loaded already.
int PrepareSymbolSetSlot(const QString& path, int kind);
// True when a loaded set of the kind has the same file name (upper-cased, folder ignored).
bool FindSymbolSetByName(const QString& path, int kind, int& index);
// True when the file name without extension, upper-cased, is "UVOMAP HORIZONTAL HEX".
bool IsTessellarDefaultSet(const QString& path);
// Deletes what a converted legacy set leaves behind (".set", ".sdx", "-m" sheets, backups; for
// the default Tessellar set also its ".ust" and "-u" sheets). The new "-t" sheets stay.
void DeleteLegacySetFiles(const QString& path);

// ---- the map's sets -------------------------------------------------------------------------

// Opens the map's terrain set (and with withUnits its ".ust"). The stored name is reduced to a
// plain file name for the searches: a ".set" is looked for beside the open map, then in the
// program and data trees (never at its stored path) and converted; another name at its stored
// path, beside the map, then in the trees; then its ".tst" of the same stem; then its ".set" (the
// open dialog is offered last). 1 opened, 0 when a legacy set was found and could not be read or
// converted, -1 when nothing was found. A legacy set is converted by LoadLegacySymbolSet; one
// converted here is moved into "QEL3 Auto Preserve" at once; with legacySource it stays where it
// is and its path is put there, for a caller that moves it once its own files are written.
// showMessage: tell the user when a legacy set was converted (a caller that writes the converted
// set later says so itself, with SymbolSetConvertedMessage, once it is written).
int OpenMapSymbolSets(const QString& path, int withUnits, int showMessage, QString* legacySource = nullptr);

// "Symbol Set Converted to QEL3 Format."
void SymbolSetConvertedMessage();
