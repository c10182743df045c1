// Symbol-set files: write -> read round trips of terrain and unit sets with their sheets, the
// saved zoom order, older versions, damaged and cut files, missing sheets, failed writes and the
// companions of a terrain set.
#include "QelTest.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

namespace {

// A set file made by hand, byte by byte.
struct SetBytes {
    // Bytes in file order, appended by the two writers below.
    QByteArray b;
    // Writes four bytes, most significant first: 301 becomes 00 00 01 2D, and -1 becomes FF FF FF
    // FF through the unsigned cast.
    SetBytes& Int(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift : {24, 16, 8, 0}) b.append(static_cast<char>((u >> shift) & 0xFF));
        return *this;
    }
    // Writes the characters and a closing NUL, so "Grid" takes five bytes and "QEL 3 SymSet"
    // thirteen.
    SetBytes& Str(const char* s)
    {
        b.append(s);
        b.append('\0');
        return *this;
    }
};

// A terrain file of `count` symbols with one cell each of the given size per level.
QByteArray HandMadeTerrainFile(std::int32_t version, std::int32_t zoomCount, int count, bool orderList,
                               std::int32_t orderCount, std::int32_t endMark, bool setText)
{
    // Seven header ints, 28 bytes; the zoom count lands at offset 16, the symbol count at 20 and
    // the view-name count, 0 here, at 24.
    SetBytes f;
    f.Int(version).Int(1).Int(3).Int(0).Int(zoomCount).Int(count).Int(0);
    // Symbol i is named S0, S1 and so on, with a 10 by 10 cell per level from x = i*10 to i*10+9
    // and y 0 to 9 (inclusive), then two zero ints.
    for (int i = 0; i < count; ++i) {
        f.Str(QStringLiteral("S%1").arg(i).toLatin1().constData());
        for (int z = 0; z < zoomCount; ++z) f.Int(i * 10).Int(0).Int(i * 10 + 9).Int(9);
        f.Int(0).Int(0);
    }
    // The list holds orderCount entries written from orderCount-1 down to 0, so three symbols give
    // {2,1,0}, and closes with the given end mark.
    if (orderList) {
        f.Int(orderCount);
        for (int i = orderCount - 1; i >= 0; --i) f.Int(i);
        f.Int(endMark);
    }
    // 13 bytes with its NUL, placed after the order list.
    if (setText) f.Str("QEL 3 SymSet");
    return f.b;
}

// The colour painted into a symbol's cell at a level (never pure black).
TColor CellColour(int symbol, int level)
{
    // Each symbol and level gets its own colour: symbol 1 on level 2 is 0x102030 + 0x811 +
    // 0x400000 = 0x502841; the base value keeps it off black.
    return 0x102030 + static_cast<TColor>(symbol) * 0x000811 + static_cast<TColor>(level) * 0x200000;
}

// Fixture that resets all program state around each test and points the symbol-set folder at the
// test program folder, where every set and sheet file below is written.
class SymbolSetFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        SymbolSetsFolder = QelTest::ProgramDir();
        // Zero for every test here, as several of them make sheet writes fail on purpose.
        SheetSaveRetryMilliseconds = 0;
    }
    void TearDown() override
    {
        // Switched off before the reset even if a test stopped between turning it on and off, so
        // it cannot reach the next test.
        SetSafeFileCommitFailureForTests(false);
        ResetAll();
    }
    static void ResetAll()
    {
        QelTest::ResetProgramState();
    }

    static QString Dir() { return QelTest::ProgramDir(); }

    // Paints every cell of the set in its own colour, then rebuilds the masks.
    static void PaintCells(int kind)
    {
        // Fills each cell on each level with CellColour of its index and level, then rebuilds the
        // masks from the painted sheets.
        symbol_data* set = SetOfKind(kind);
        for (int z = 0; z < set->ZoomCount; ++z) {
            TBitmap* sheet = set->Sheets[z].Sheet.get();
            for (std::size_t i = 0; i < set->Symbols.size(); ++i) {
                const symbol_data_struct& s = set->Symbols[i];
                sheet->Canvas()->Brush.Color = CellColour(static_cast<int>(i), z);
                sheet->Canvas()->Brush.Style = bsSolid;
                // Right and Bottom are inclusive, hence the + 1 for the fill rectangle.
                sheet->Canvas()->FillRect(Rect(s.Left[z], s.Top[z], s.Right[z] + 1, s.Bottom[z] + 1));
            }
        }
        BuildSheetMasks(kind, -1);
    }

    // A terrain set of the grid kind with four symbols on levels held as cell widths 60, 30, 45.
    static void TerrainSet(int gridKind, const QString& path)
    {
        // The widths are not sorted: held levels 0, 1, 2 are 60, 30, 45 wide, so a save that
        // orders by width has to move them.
        ASSERT_TRUE(CreateNewTerrainSet(path, gridKind, {60, 30, 45}));
        // AddSymbol returns the new index, 1 to 3 after the starting symbol 0.
        for (int i = 1; i < 4; ++i) ASSERT_EQ(AddSymbol(1, "T" + QString::number(i), {}, {}, false), i);
        symbol_data& set = TerrainSymbolSets[0];
        // View names, a Spare value, game views and a working order that must all come back after
        // a save and load.
        set.ViewNames = {"Winter", "Night"};
        set.Symbols[1].Spare = 7;
        set.Symbols[2].GameViews = {{3, 11}, {-1, 0}};
        set.WorkingOrder = {3, 1, 2, 0};
        PaintCells(1);
    }

    // A unit set of three symbols on levels of 60, 30 and 45 pixels, current.
    static void UnitSet()
    {
        // Widths first, then heights; unlike terrain levels these are kept in the order given.
        ASSERT_TRUE(CreateNewUnitSet({60, 30, 45}, {50, 25, 40}));
        AddSymbol(2, "Infantry", {50, 25, 40}, {60, 30, 45}, false);
        AddSymbol(2, "Armour", {50, 25, 40}, {60, 30, 45}, false);
        PaintCells(2);
    }

    // The last dialog asked, or an empty request.
    static Dialogs::Request LastAsked()
    {
        return Dialogs::Asked().empty() ? Dialogs::Request{} : Dialogs::Asked().back();
    }

    // Every cell and the sheet under it of `loaded` equal those of `held` at the held level.
    static void ExpectSameSet(const symbol_data& loaded, const std::vector<symbol_data_struct>& heldSymbols,
                              const std::vector<int>& heldLevelOfPosition)
    {
        ASSERT_EQ(loaded.Symbols.size(), heldSymbols.size());
        for (std::size_t j = 0; j < heldLevelOfPosition.size(); ++j) {
            const int z = heldLevelOfPosition[j];
            const TBitmap* sheet = loaded.Sheets[j].Sheet.get();
            ASSERT_NE(sheet, nullptr);
            ASSERT_NE(loaded.Sheets[j].Mask.get(), nullptr);
            for (std::size_t i = 0; i < heldSymbols.size(); ++i) {
                const symbol_data_struct& a = loaded.Symbols[i];
                const symbol_data_struct& b = heldSymbols[i];
                EXPECT_EQ(a.Name, b.Name);
                EXPECT_EQ(a.Left[j], b.Left[z]) << "symbol " << i << " position " << j;
                EXPECT_EQ(a.Top[j], b.Top[z]);
                EXPECT_EQ(a.Right[j], b.Right[z]);
                EXPECT_EQ(a.Bottom[j], b.Bottom[z]);
                // Centre of the inclusive bounds.
                const int cx = (a.Left[j] + a.Right[j]) / 2, cy = (a.Top[j] + a.Bottom[j]) / 2;
                EXPECT_EQ(sheet->Canvas()->Pixel(cx, cy), CellColour(static_cast<int>(i), z))
                    << "symbol " << i << " position " << j;
            }
        }
    }
};

// ---- round trips --------------------------------------------------------------------------------

class SymbolSetFilesGrid : public SymbolSetFiles, public ::testing::WithParamInterface<int> {};

// Saves and reloads a terrain set for each grid kind and checks that levels come back sorted by
// width with each sheet matched to its cells.
TEST_P(SymbolSetFilesGrid, TerrainSetReloadsInWidthOrderWithEachSheetAtItsCells)
{
    const QString path = Dir() + "Woods.tst";
    TerrainSet(GetParam(), path);
    // Copied before the save, so the comparison does not read the set that the load rewrites.
    const symbol_data held = [] {
        symbol_data copy;
        copy.Symbols = TerrainSymbolSets[0].Symbols;
        copy.HexShaped = TerrainSymbolSets[0].HexShaped;
        return copy;
    }();
    // The last argument 1 also writes the sheets, one file per level named -t1 to -t3 after the
    // set.
    ASSERT_TRUE(SaveSymbolSet(path, 1, 0, 1));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(LocalFileExists(Dir() + "Woods-t" + QString::number(n) + ".BMP"));

    // Only the symbol sets are cleared, so the load below has to find everything in the files.
    ResetSymbolSetsGlobals();
    int slot = -1;
    ASSERT_TRUE(LoadSymbolSet(path, 1, 0, &slot));
    EXPECT_EQ(slot, 0);
    const symbol_data& set = TerrainSymbolSets[0];
    EXPECT_EQ(set.Kind, 1);
    EXPECT_EQ(set.GridKind, GetParam());
    EXPECT_EQ(set.HexShaped, held.HexShaped);
    ASSERT_EQ(set.ZoomCount, 3);
    // Held widths 60, 30, 45 are sorted to 30, 45, 60: file position 0 holds held level 1,
    // position 1 held level 2 and position 2 held level 0, hence {1, 2, 0} below.
    EXPECT_EQ(set.CellSizes, (std::vector<std::int32_t>{30, 45, 60}));
    ExpectSameSet(set, held.Symbols, {1, 2, 0});
    EXPECT_EQ(set.ViewNames, (std::vector<QString>{"Winter", "Night"}));
    EXPECT_EQ(set.Symbols[1].Spare, 7);
    ASSERT_EQ(set.Symbols[2].GameViews.size(), 2u);
    EXPECT_EQ(set.Symbols[2].GameViews[0].AltSymbol, 3);
    EXPECT_EQ(set.Symbols[2].GameViews[0].AltValue, 11);
    // The saved list was the working order {3,1,2,0}; after loading both orders equal it.
    EXPECT_EQ(set.DisplayOrder, (std::vector<std::int32_t>{3, 1, 2, 0}));
    EXPECT_EQ(set.WorkingOrder, set.DisplayOrder);
    EXPECT_EQ(set.SetText, "QEL 3 SymSet");
    EXPECT_EQ(MissingSheetFlag, 0);
    EXPECT_EQ(TerrainSetFileName, path);
    // The hex tables get one entry per level, and the last mask is as wide as the 60-pixel level
    // now at position 2.
    EXPECT_EQ(HexStepX.size(), 3u);
    ASSERT_EQ(HexMasks.size(), 3u);
    EXPECT_EQ(HexMasks[2]->Width(), 60);

    // The header reader sees the same file.
    int grid = 0, hex = 0, z = 0;
    std::vector<symbol_data_struct> symbols;
    symbol_header_struct header;
    std::vector<std::int32_t> order;
    QString text;
    // Reads the header and symbol table from the file without loading sheets into a held set.
    ASSERT_TRUE(ReadSymbolSetHeader(path, 1, grid, hex, z, symbols, header, order, text));
    EXPECT_EQ(grid, GetParam());
    EXPECT_EQ(z, 3);
    EXPECT_EQ(header.count, 4);
    EXPECT_EQ(header.names, set.ViewNames);
    EXPECT_EQ(order, set.DisplayOrder);
    EXPECT_EQ(text, "QEL 3 SymSet");
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(symbols[3].Right, set.Symbols[3].Right);
    // Read as kind 2, the same file answers -1 for grid and hex.
    ASSERT_TRUE(ReadSymbolSetHeader(path, 2, grid, hex, z, symbols, header, order, text));
    EXPECT_EQ(grid, -1);   // only kind 1 takes the grid kind
    EXPECT_EQ(hex, -1);
}

// Each grid kind runs the whole round trip above.
INSTANTIATE_TEST_SUITE_P(EveryGridKind, SymbolSetFilesGrid, ::testing::Values(1, 2, 3));

TEST_F(SymbolSetFiles, UnitSetKeepsItsLevelsAsHeldAndReplacesASetOfTheSameName)
{
    UnitSet();
    const std::vector<symbol_data_struct> held = UnitSymbolSets[0].Symbols;
    const QString path = Dir() + "Units.ust";
    ASSERT_TRUE(SaveSymbolSet(path, 2, 0, 1));

    ResetSymbolSetsGlobals();
    int slot = -1;
    // Unit levels are not reordered: held and loaded level j match, {0, 1, 2}.
    ASSERT_TRUE(LoadSymbolSet(path, 2, 0, &slot));
    EXPECT_EQ(slot, 0);
    ExpectSameSet(UnitSymbolSets[0], held, {0, 1, 2});
    // Unit sets read back grid kind 0.
    EXPECT_EQ(UnitSymbolSets[0].GridKind, 0);

    // The same file name in another folder and letter case takes the same slot.
    ASSERT_TRUE(QDir().mkpath(Dir() + "other"));
    // A copy under another folder and in upper case is loaded into slot 0 again, and the set count
    // stays 1.
    ASSERT_TRUE(SaveSymbolSet(Dir() + "other/UNITS.UST", 2, 0, 1));
    ASSERT_TRUE(LoadSymbolSet(Dir() + "other/UNITS.UST", 2, 0, &slot));
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(UnitSymbolSets.size(), 1u);
    ExpectSameSet(UnitSymbolSets[0], held, {0, 1, 2});

    // A unit set file is not a terrain set.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Loading the unit file as kind 1 fails with the type-mismatch message; the one queued button
    // answers it.
    EXPECT_FALSE(LoadSymbolSet(path, 1));
    EXPECT_EQ(LastAsked().text, "Error: Symbol Set type mismatch.");
}

// With 0 as last argument only the set file is written; read back, each symbol's Right values stay
// in held order (60, 30, 45 wide) rather than the width order of a save with sheets.
TEST_F(SymbolSetFiles, SavedWithoutSheetsKeepsTheLevelsAsHeld)
{
    TerrainSet(1, Dir() + "Held.tst");
    const std::vector<symbol_data_struct> held = TerrainSymbolSets[0].Symbols;
    ASSERT_TRUE(SaveSymbolSet(Dir() + "Held.tst", 1, 0, 0));
    symbol_data read;
    ASSERT_TRUE(ReadSymbolSetFile(Dir() + "Held.tst", 1, read));
    ASSERT_EQ(read.Symbols.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(read.Symbols[i].Right, held[i].Right);
}

// After the save held level 0 (60 wide) is file position 2; the repaint below must land in that
// position's sheet file when written in place.
TEST_F(SymbolSetFiles, SheetsWrittenInPlaceFollowTheSavedOrder)
{
    const QString path = Dir() + "Place.tst";
    TerrainSet(1, path);
    ASSERT_TRUE(SaveSymbolSet(path, 1, 0, 1));
    // Held level 0 (60 wide) is position 2 on file; repaint symbol 1 there and write in place.
    symbol_data& set = TerrainSymbolSets[0];
    const symbol_data_struct& s = set.Symbols[1];
    set.Sheets[0].Sheet->Canvas()->Brush.Color = 0x0000C0;
    set.Sheets[0].Sheet->Canvas()->FillRect(Rect(s.Left[0], s.Top[0], s.Right[0] + 1, s.Bottom[0] + 1));
    // Writes the sheets of terrain set 0 without the set file.
    ASSERT_TRUE(SaveSymbolSetBitmaps(1, 0));

    ResetSymbolSetsGlobals();
    ASSERT_TRUE(LoadSymbolSet(path, 1));
    const symbol_data& loaded = TerrainSymbolSets[0];
    const symbol_data_struct& r = loaded.Symbols[1];
    // After reloading, position 2 holds the 60-pixel cell with the new colour, and position 0 the
    // 30-pixel cell still painted CellColour(1, 1).
    EXPECT_EQ(r.Right[2] - r.Left[2] + 1, 60);
    EXPECT_EQ(loaded.Sheets[2].Sheet->Canvas()->Pixel((r.Left[2] + r.Right[2]) / 2, (r.Top[2] + r.Bottom[2]) / 2),
              0x0000C0u);
    EXPECT_EQ(loaded.Sheets[0].Sheet->Canvas()->Pixel((r.Left[0] + r.Right[0]) / 2, (r.Top[0] + r.Bottom[0]) / 2),
              CellColour(1, 1));
}

// ---- older versions and order lists -------------------------------------------------------------

TEST_F(SymbolSetFiles, OlderVersionsAndDamagedOrderListsGiveTheIdentityOrder)
{
    // Each case builds a three-symbol file: version 299 reads without list or text, and any damage
    // in the list makes the reader fall back to 0, 1, 2 without a dialog.
    struct Case {
        const char* what;
        std::int32_t version;
        bool orderList;
        std::int32_t orderCount;
        std::int32_t endMark;
        bool setText;
        std::vector<std::int32_t> order;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"299 has no list and no text", 299, false, 0, 0, false, {0, 1, 2}, ""},
        {"300 has a list and no text", 300, true, 3, 64000, false, {2, 1, 0}, ""},
        {"301 has both", 301, true, 3, 64000, true, {2, 1, 0}, "QEL 3 SymSet"},
        {"wrong end mark", 301, true, 3, 63999, true, {0, 1, 2}, ""},
        {"list shorter than the symbols", 300, true, 2, 64000, false, {0, 1, 2}, ""},
        {"count beyond the file", 300, true, 0x7FFFFFF0, 64000, false, {0, 1, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBytes f;
        // The real count 3 is written first and overwritten below when a case asks for another.
        f.b = HandMadeTerrainFile(c.version, 1, 3, c.orderList, c.orderList ? 3 : 0, c.endMark, c.setText);
        if (c.orderCount != 3 && c.orderList) {
            // Rewrite the count field (right after the symbols).
            const int at = f.b.size() - (c.setText ? 13 : 0) - 4 * 5;
            SetBytes n;
            n.Int(c.orderCount);
            f.b.replace(at, 4, n.b);
        }
        ASSERT_TRUE(QelTest::WriteAll(Dir() + "Old.tst", f.b));
        symbol_data set;
        ASSERT_TRUE(ReadSymbolSetFile(Dir() + "Old.tst", 1, set));
        EXPECT_EQ(set.DisplayOrder, c.order);
        EXPECT_EQ(set.WorkingOrder, c.order);
        // With a bad end mark the text is not checked.
        if (std::string(c.what) != "wrong end mark") {
            EXPECT_EQ(set.SetText, c.text);
        }
        EXPECT_EQ(set.Symbols.size(), 3u);
    }
    // No case shows a dialog.
    EXPECT_TRUE(Dialogs::Asked().empty());
}

// A file stating zero levels loads as three, with three sheets, three cells per symbol and three
// hex steps.
TEST_F(SymbolSetFiles, TerrainSetOfNoZoomLevelsLoadsWithThree)
{
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Flat.tst", HandMadeTerrainFile(301, 0, 2, true, 2, 64000, true)));
    ASSERT_TRUE(LoadSymbolSet(Dir() + "Flat.tst", 1));
    const symbol_data& set = TerrainSymbolSets[0];
    EXPECT_EQ(set.ZoomCount, 3);
    EXPECT_EQ(set.Sheets.size(), 3u);
    EXPECT_EQ(set.Symbols[1].Left.size(), 3u);
    EXPECT_EQ(HexStepX.size(), 3u);
}

// ---- damaged files ------------------------------------------------------------------------------

TEST_F(SymbolSetFiles, CutAndCorruptedFilesAreRefusedWithTheirMessage)
{
    // Damages a saved terrain set in many ways; each must fail with one "File Error" naming the
    // file and the section being read.
    const QString path = Dir() + "Good.tst";
    TerrainSet(1, path);
    ASSERT_TRUE(SaveSymbolSet(path, 1, 0, 1));
    const QByteArray good = QelTest::ReadAll(path);
    // Offsets: header 28 bytes, view names "Winter\0Night\0" 13, then symbol 0 ("Grid\0", 48 cell
    // bytes, Spare, K = 0).
    const int symbols = 28 + 13;
    // Copies the good bytes and overwrites 4 bytes at offset at with v, or 8 bytes when next is
    // given too.
    auto withInt = [&](int at, std::int32_t v, std::optional<std::int32_t> next = std::nullopt) {
        QByteArray b = good;
        SetBytes n;
        n.Int(v);
        if (next) n.Int(*next);
        b.replace(at, n.b.size(), n.b);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* section;
    };
    // Offsets used below: symbols + 5 is Left and symbols + 13 Right of symbol 0 on its first
    // level, symbols + 57 its view-entry count, and symbols + 72 Right then Bottom of symbol 1
    // ("T1" with NUL, 3 bytes, after symbol 0's 61); cuts at 22 and 30 fall inside the header
    // counts and the view names that run from 28 to 40.
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), "header"},
        {"cut in the version", good.left(3), "header"},
        {"cut after the kind", good.left(8), "header"},
        {"cut in the counts", good.left(22), "header"},
        {"cut in the view names", good.left(30), "view names"},
        {"cut in a symbol", good.left(symbols + 20), "symbols"},
        {"cut before the last symbol", good.left(good.size() - 60), "symbols"},
        {"zoom levels beyond any set", withInt(16, 100000), "header"},
        {"negative zoom levels", withInt(16, -1), "header"},
        {"symbol count beyond the file", withInt(20, 0x7FFFFFFF), "header"},
        {"negative symbol count", withInt(20, -5), "header"},
        {"view names beyond the file", withInt(24, 0x40000000), "view names"},
        {"cell far off any sheet", withInt(symbols + 5 + 8, 0x7FFFFFFF), "symbols"},
        {"cell far to the left", withInt(symbols + 5, -2000000000), "symbols"},
        {"terrain cell size beyond any mask", withInt(symbols + 5 + 8, 65000), "symbols"},
        {"cells beyond the largest sheet", withInt(symbols + 61 + 3 + 8, 60000, 60000), "symbols"},
        {"view entries beyond the file", withInt(symbols + 5 + 48 + 4, 0x10000000), "symbols"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from cleared sets and an empty dialog script, so exactly one dialog can
        // be counted.
        ResetSymbolSetsGlobals();
        Dialogs::ResetScript();
        ASSERT_TRUE(QelTest::WriteAll(Dir() + "Bad.tst", c.bytes));
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_FALSE(LoadSymbolSet(Dir() + "Bad.tst", 1));
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        const Dialogs::Request r = LastAsked();
        EXPECT_EQ(r.title, "File Error");
        EXPECT_TRUE(r.text.contains("Bad.tst")) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("(%1)").arg(c.section))) << r.text.toStdString();
        // What was read before the failure stays whole.
        for (const symbol_data_struct& s : TerrainSymbolSets[0].Symbols) EXPECT_EQ(s.Left.size(), 3u);
    }
    // A set cut in its trailer text still loads.
    ResetSymbolSetsGlobals();
    // Cutting 5 bytes leaves 8 of the 13-byte text, "QEL 3 Sy", and the set still loads.
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Short.tst", good.left(good.size() - 5)));
    // Sheets are found by the set's file name, so the good set's sheets are copied under the new
    // name.
    ASSERT_TRUE(QFile::copy(Dir() + "Good-t1.BMP", Dir() + "Short-t1.BMP"));
    ASSERT_TRUE(QFile::copy(Dir() + "Good-t2.BMP", Dir() + "Short-t2.BMP"));
    ASSERT_TRUE(QFile::copy(Dir() + "Good-t3.BMP", Dir() + "Short-t3.BMP"));
    EXPECT_TRUE(LoadSymbolSet(Dir() + "Short.tst", 1));
    EXPECT_EQ(TerrainSymbolSets[0].SetText, "QEL 3 Sy");
}

// Removes the level 1 sheet, then replaces it with a damaged file; the set loads both times with
// MissingSheetFlag raised.
TEST_F(SymbolSetFiles, MissingAndDamagedSheetsAreFlaggedAndTheSetStillLoads)
{
    UnitSet();
    const QString path = Dir() + "Units.ust";
    ASSERT_TRUE(SaveSymbolSet(path, 2, 0, 1));
    ASSERT_TRUE(QFile::remove(Dir() + "Units-u2.BMP"));
    ResetSymbolSetsGlobals();
    ASSERT_TRUE(LoadSymbolSet(path, 2));
    EXPECT_EQ(MissingSheetFlag, 1);
    const symbol_data& set = UnitSymbolSets[0];
    ASSERT_EQ(set.Sheets.size(), 3u);
    EXPECT_TRUE(set.Sheets[1].Sheet == nullptr || set.Sheets[1].Sheet->Empty());
    EXPECT_FALSE(set.Sheets[0].Sheet->Empty());
    EXPECT_FALSE(set.Sheets[2].Sheet->Empty());

    // Bytes that begin like a bitmap but are not one; this time a File Error names the sheet.
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Units-u2.BMP", QByteArray("BM not a picture")));
    ResetSymbolSetsGlobals();
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    ASSERT_TRUE(LoadSymbolSet(path, 2));
    EXPECT_EQ(MissingSheetFlag, 1);
    EXPECT_EQ(LastAsked().title, "File Error");
    EXPECT_TRUE(LastAsked().text.contains("Units-u2.BMP"));
}

// Loads that fail must neither add a unit slot nor leave a half-read set behind.
TEST_F(SymbolSetFiles, AUnitSetThatFailsToLoadLeavesNoSlotBehind)
{
    UnitSet();
    const QString good = Dir() + "Good.ust";
    ASSERT_TRUE(SaveSymbolSet(good, 2, 0, 1));
    const QByteArray bytes = QelTest::ReadAll(good);
    const QString cut = Dir() + "Cut.ust";
    // Half the bytes of the good set.
    ASSERT_TRUE(QelTest::WriteAll(cut, bytes.left(bytes.size() / 2)));
    const QString terrain = Dir() + "Terrain.ust";   // a terrain set under a unit set's name
    TerrainSet(1, Dir() + "T.tst");
    ASSERT_TRUE(QFile::copy(Dir() + "T.tst", terrain));

    ResetSymbolSetsGlobals();
    ASSERT_TRUE(LoadSymbolSet(good, 2));
    for (const QString& bad : {cut, terrain}) {
        // Preset to 7, so the -1 written on failure can be seen.
        int slot = 7;
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_FALSE(LoadSymbolSet(bad, 2, 0, &slot));
        EXPECT_EQ(slot, -1);
        EXPECT_EQ(UnitSymbolSets.size(), 1u) << bad.toStdString();
    }

    // A reused slot that fails is left empty, not half read.
    ASSERT_TRUE(QelTest::WriteAll(good, bytes.left(bytes.size() / 2)));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // The good file is now cut in place, so the load reuses slot 0; after failing, that slot is
    // emptied to no symbols, no sheets and zero levels.
    EXPECT_FALSE(LoadSymbolSet(good, 2));
    ASSERT_EQ(UnitSymbolSets.size(), 1u);
    EXPECT_TRUE(UnitSymbolSets[0].Symbols.empty());
    EXPECT_TRUE(UnitSymbolSets[0].Sheets.empty());
    EXPECT_EQ(UnitSymbolSets[0].ZoomCount, 0);
}

// Fills the unit slots up to the limit and checks the message on the load after that.
TEST_F(SymbolSetFiles, AHundredAndTwentyEighthUnitSetIsRefused)
{
    UnitSet();
    const QString path = Dir() + "Last.ust";
    ASSERT_TRUE(SaveSymbolSet(path, 2, 0, 1));
    ResetSymbolSetsGlobals();
    // After this resize one more load brings the count to 127.
    UnitSymbolSets.resize(MaxUnitSymbolSets - 1);
    ASSERT_TRUE(LoadSymbolSet(path, 2));   // the 127th: index 126 still fits CurUnitSet
    ASSERT_EQ(UnitSymbolSets.size(), 127u);
    ASSERT_TRUE(QFile::copy(path, Dir() + "More.ust"));
    ASSERT_TRUE(QFile::copy(Dir() + "Last-u1.BMP", Dir() + "More-u1.BMP"));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    int slot = 0;
    // A new file beyond the limit is refused with an "Error" naming 127, and the slot answer is
    // -1.
    EXPECT_FALSE(LoadSymbolSet(Dir() + "More.ust", 2, 0, &slot));
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(UnitSymbolSets.size(), 127u);
    EXPECT_EQ(LastAsked().title, "Error");
    EXPECT_TRUE(LastAsked().text.contains("127"));
    // The same file again reuses its slot; a new unit set is refused too.
    EXPECT_TRUE(LoadSymbolSet(path, 2));
    EXPECT_FALSE(CreateNewUnitSet({10}, {10}));
    EXPECT_EQ(UnitSymbolSets.size(), 127u);
}

// ---- failed writes ------------------------------------------------------------------------------

TEST_F(SymbolSetFiles, ASheetThatCannotBeWrittenFailsTheSave)
{
    // Blocks one sheet of a saved terrain set and checks that a later save fails, names that sheet
    // and leaves the old set file.
    const QString path = Dir() + "Locked.tst";
    TerrainSet(1, path);
    ASSERT_TRUE(SaveSymbolSet(path, 1, 0, 1));
    const QByteArray setFile = QelTest::ReadAll(path);
    // The second sheet's name is taken by a folder: it can never be written.
    ASSERT_TRUE(QFile::remove(Dir() + "Locked-t2.BMP"));
    ASSERT_TRUE(QDir().mkpath(Dir() + "Locked-t2.BMP"));
    // A symbol more: the set file would name cells that the sheets on disk do not hold.
    AddSymbol(1, "Later", {}, {}, false);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // With a fifth symbol the new set file would name a cell that the old sheets lack.
    EXPECT_FALSE(SaveSymbolSet(path, 1, 0, 1));
    EXPECT_EQ(LastAsked().title, "Error");
    EXPECT_TRUE(LastAsked().text.contains("Locked-t2.BMP")) << LastAsked().text.toStdString();
    // The set file is written last: the old one stays, naming only what the old sheets hold.
    EXPECT_EQ(QelTest::ReadAll(path), setFile);
    symbol_data onDisk;
    ASSERT_TRUE(ReadSymbolSetFile(path, 1, onDisk));
    // The file on disk still lists the four original symbols.
    EXPECT_EQ(onDisk.Symbols.size(), 4u);

    // A sheet missing in memory cannot be saved either.
    TerrainSymbolSets[0].Sheets[0].Free();
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Sheet 0 was freed in memory, so saving the sheets under another name fails with a message.
    EXPECT_FALSE(SaveSymbolSetSheets(Dir() + "Other.tst", 1, 0));
}

// Forces the final commit of the set file to fail and checks the message and that the old bytes
// remain.
TEST_F(SymbolSetFiles, ASetFileThatCannotBeCommittedLeavesTheOldOne)
{
    const QString path = Dir() + "Keep.tst";
    TerrainSet(3, path);
    ASSERT_TRUE(SaveSymbolSet(path, 1, 0, 0));
    const QByteArray before = QelTest::ReadAll(path);
    AddSymbol(1, "Later", {}, {}, false);
    // Turned off right after the call, so the later saves commit normally.
    SetSafeFileCommitFailureForTests(true);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(SaveSymbolSet(path, 1, 0, 0));
    SetSafeFileCommitFailureForTests(false);
    EXPECT_EQ(LastAsked().title, "Error");
    EXPECT_TRUE(LastAsked().text.contains("Keep.tst"));
    EXPECT_EQ(QelTest::ReadAll(path), before);

    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // A folder that does not exist cannot be opened, giving the exact message below.
    EXPECT_FALSE(SaveSymbolSet(Dir() + "no such folder/x.tst", 1, 0, 0));
    EXPECT_EQ(LastAsked().text, "Error: Could not open the terrain set file for write.");
    // Unit set 5 does not exist: the call answers false with no dialog, none being queued for it.
    EXPECT_FALSE(SaveSymbolSet(path, 2, 5, 0));   // no such set: no message
}

// An order list whose entries name no symbol, or one twice, gives 0 .. S-1 with the damage
// message; the set itself loads.
TEST_F(SymbolSetFiles, OrderListsNamingNoSymbolOrOneTwiceFallBack)
{
    // {0,1,3} names a symbol beyond the three, {2,2,0} repeats one, {-1,0,1} is negative and
    // {1,0,63999} is out of range.
    const std::vector<std::vector<std::int32_t>> lists = {{0, 1, 3}, {2, 2, 0}, {-1, 0, 1}, {1, 0, 63999}};
    for (const auto& list : lists) {
        // The first entries 0, 2, -1 and 1 tell the cases apart in failure output.
        SCOPED_TRACE(list[0]);
        QByteArray b = HandMadeTerrainFile(301, 1, 3, true, 3, 64000, true);
        // The 16 bytes before the text are the three entries and the end mark; only the 12 bytes
        // of entries are replaced.
        const int at = b.size() - 13 - 4 * 4;   // the three entries after the count
        SetBytes entries;
        for (std::int32_t v : list) entries.Int(v);
        b.replace(at, 12, entries.b);
        ASSERT_TRUE(QelTest::WriteAll(Dir() + "Order.tst", b));
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        symbol_data set;
        ASSERT_TRUE(ReadSymbolSetFile(Dir() + "Order.tst", 1, set));
        EXPECT_EQ(set.DisplayOrder, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(set.WorkingOrder, set.DisplayOrder);
        EXPECT_EQ(set.SetText, "QEL 3 SymSet");
        // One dialog, a "File Error" mentioning the order list, while text and symbols still load.
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].title, "File Error");
        EXPECT_TRUE(Dialogs::Asked()[0].text.contains("order list")) << Dialogs::Asked()[0].text.toStdString();
    }
    // A permutation is kept.
    QByteArray b = HandMadeTerrainFile(301, 1, 3, true, 3, 64000, true);
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Order.tst", b));
    Dialogs::ResetScript();
    symbol_data set;
    ASSERT_TRUE(ReadSymbolSetFile(Dir() + "Order.tst", 1, set));
    EXPECT_EQ(set.DisplayOrder, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_TRUE(Dialogs::Asked().empty());
}

// A damaged ".ldf" keeps the line types as they were and reports the failure.
TEST_F(SymbolSetFiles, DamagedLineDefinitionFileKeepsTheLineTypes)
{
    // The set file name decides where the .ldf goes: Coast.ldf beside Coast.tst.
    const QString path = Dir() + "Coast.tst";
    TerrainSetFileName = path;
    linedefs_struct road;
    road.LineName = "Road";
    road.PenStyle = 1;
    road.LineWidths = {1, 2, 3, 3};
    LineDefs = {road};
    // Answers the dialog the save shows; its text is checked in a later test.
    Dialogs::QueueButton(1);
    ASSERT_TRUE(SaveLineDefinitions());
    const QByteArray good = QelTest::ReadAll(Dir() + "Coast.ldf");
    // Three damaged copies: one byte short, only 20 bytes, and a huge int at offset 12.
    const std::vector<QByteArray> damaged = {good.left(good.size() - 1), good.left(20),
                                             good.left(12) + QByteArray::fromHex("7fffffff") + good.mid(16)};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(QelTest::WriteAll(Dir() + "Coast.ldf", damaged[i]));
        linedefs_struct river;
        river.LineName = "River";
        // Two types are held before each failing load, so an unchanged list of two shows nothing
        // was replaced.
        LineDefs = {river, road};
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_FALSE(LoadLineDefinitions());
        ASSERT_EQ(LineDefs.size(), 2u);
        EXPECT_EQ(LineDefs[0].LineName, "River");
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].text, "Line Definitions Read Error.");
    }
    // The good file loads and replaces the held types with its one.
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Coast.ldf", good));
    EXPECT_TRUE(LoadLineDefinitions());
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineName, "Road");
}

// ---- companions and names ---------------------------------------------------------------------

// The set's ".ldf" is not read with the set: it only gives line types to a map that has none.
TEST_F(SymbolSetFiles, TerrainSetBringsItsAltListAndLinkFileAndItsLdfSeedsAMapWithoutLineTypes)
{
    const QString path = Dir() + "Coast.tst";
    TerrainSet(1, path);
    TerrainSetFileName = path;
    // Four rows, one per symbol, saved with the set as Coast.alt.
    RotatedSymbols = {{1, 2, 3}, {-1, -1, -1}, {0, -1, -1}, {-1, 0, -1}};
    ASSERT_TRUE(SaveSymbolSet(path, 1, 0, 1));
    EXPECT_TRUE(LocalFileExists(Dir() + "Coast.alt"));
    linedefs_struct road;
    road.LineName = "Road";
    road.LineColour = 0x1020A0;
    road.LineWidths = {1, 2, 3, 3};
    LineDefs = {road};
    Dialogs::QueueButton(1);
    ASSERT_TRUE(SaveLineDefinitions());
    EXPECT_EQ(LastAsked().text, "Line Definitions saved to " + Dir() + "Coast.ldf");
    SetBytes link;   // base-250: one line type with two configurations
    // Eight bytes written as they are, read back below as one link holding two symbols.
    link.b = QByteArray("\x00\x01\x00\x02\x00\x05\x80\x00", 8);
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Coast.qcx", link.b));

    // Everything is reset, so the rotations, links and file names below can only come from the
    // files.
    ResetAll();
    linedefs_struct river;
    river.LineName = "River";
    // Set after the reset, as the open map's own types.
    LineDefs = {river};   // the open map's own
    ASSERT_TRUE(LoadSymbolSet(path, 1));
    EXPECT_EQ(TerrainSetFileName, path);
    EXPECT_EQ(RotatedSymbols.size(), 4u);
    EXPECT_EQ(RotatedSymbols[0], (rotated_syms_struct{1, 2, 3}));
    EXPECT_EQ(LinkFileName, Dir() + "Coast.qcx");
    ASSERT_EQ(LineSymbolLinks.size(), 1u);
    EXPECT_EQ(LineSymbolLinks[0].Symbols.size(), 2u);
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineName, "River");
    // A map that already has line types keeps them, and the call answers false.
    EXPECT_FALSE(SeedLineDefinitions());   // a map with types keeps them
    EXPECT_EQ(LineDefs[0].LineName, "River");

    LineDefs.clear();
    // With no types, the set's Coast.ldf is read and LdfFileName records it.
    EXPECT_TRUE(SeedLineDefinitions());
    EXPECT_EQ(LdfFileName, Dir() + "Coast.ldf");
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineName, "Road");
}

// Loads a set through a Windows-style name and checks the name lookups and the search for a moved
// set file.
TEST_F(SymbolSetFiles, NamesWrittenOnWindowsResolveWhateverTheirCase)
{
    UnitSet();
    ASSERT_TRUE(SaveSymbolSet(Dir() + "Armies.ust", 2, 0, 1));
    ResetSymbolSetsGlobals();
    QString windows = Dir();
    // Backslash folders and a drive prefix, with the name in upper case although it was saved as
    // Armies.ust; the sheets are still found.
    windows.replace('/', '\\');
    ASSERT_TRUE(LoadSymbolSet("C:" + windows + "ARMIES.UST", 2));
    EXPECT_EQ(MissingSheetFlag, 0);
    EXPECT_FALSE(UnitSymbolSets[0].Sheets[2].Sheet->Empty());

    int index = -1;
    // Only the file name counts: another folder and lower case still find slot 0.
    EXPECT_TRUE(FindSymbolSetByName("elsewhere\\armies.ust", 2, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FindSymbolSetByName("Navies.ust", 2, index));
    // The folder before the name does not matter; an added " 2" makes it another name.
    EXPECT_TRUE(IsTessellarDefaultSet("C:\\x\\UVOMap Horizontal Hex.set"));
    EXPECT_FALSE(IsTessellarDefaultSet("UVOMap Horizontal Hex 2.set"));

    // Found in the program folder tree when the stored folder is gone.
    ASSERT_TRUE(QDir().mkpath(Dir() + "Symbol Sets/Old"));
    ASSERT_TRUE(QFile::copy(Dir() + "Armies.ust", Dir() + "Symbol Sets/Old/Armies.ust"));
    ASSERT_TRUE(QFile::remove(Dir() + "Armies.ust"));
    // The stored folder is gone, so the file is found under Symbol Sets/Old in the program folder.
    EXPECT_TRUE(FindSymbolSetFile("D:\\Gone\\ARMIES.UST", false, false).endsWith("Symbol Sets/Old/Armies.ust"));
    // With the last argument true an Open dialog is shown for a name found nowhere; cancelling it
    // gives an empty string.
    Dialogs::QueueCancel(Dialogs::Kind::Open);
    EXPECT_EQ(FindSymbolSetFile("D:\\Gone\\Navies.ust", false, true), QString());
}

// Writes dummy leftovers and checks which of them DeleteLegacySetFiles removes.
TEST_F(SymbolSetFiles, LegacyLeftoversAreDeletedAndTheNewSheetsStay)
{
    const QString stem = Dir() + "Old Set";
    for (const char* ext : {".set", ".sdx", "-m1.BMP", "-m3.BMP", "-t2.bak", "-u1.bak", "-t1.BMP", "-u1.BMP"})
        ASSERT_TRUE(QelTest::WriteAll(stem + ext, "x"));
    // Removes the .set and .sdx files, the -m sheets and the .bak backups of both kinds, but not
    // the -t1 and -u1 sheets.
    DeleteLegacySetFiles(stem + ".set");
    for (const char* gone : {".set", ".sdx", "-m1.BMP", "-m3.BMP", "-t2.bak", "-u1.bak"})
        EXPECT_FALSE(LocalFileExists(stem + gone)) << gone;
    EXPECT_TRUE(LocalFileExists(stem + "-t1.BMP"));
    EXPECT_TRUE(LocalFileExists(stem + "-u1.BMP"));   // not the default Tessellar set
}

}  // namespace

// A level whose sheet is missing gets no hex mask, however large its cells say they are, and a
// cell added to that level later is still cut to the hex shape.
TEST_F(SymbolSetFiles, LevelsWithoutASheetGetNoHexMask)
{
    // Total area of the hex masks that exist, counted in 64 bits.
    const auto maskPixels = [] {
        std::int64_t n = 0;
        for (const auto& m : HexMasks)
            if (m) n += std::int64_t(m->Width()) * m->Height();
        return n;
    };
    // The loads below may ask dialogs that no button is queued for.
    QelTest::AllowUnansweredDialogs();
    // One level of 4000-pixel cells and no sheet beside the file: nothing to mask.
    SetBytes big;
    // Version 301, one level, one symbol "Grid" whose cell runs from 0 to 3999 both ways, Spare 0
    // and no view entries.
    big.Int(301).Int(1).Int(3).Int(0).Int(1).Int(1).Int(0).Str("Grid").Int(0).Int(0).Int(3999).Int(3999).Int(0).Int(0);
    // An order list of one entry 0, end mark 64000, then the trailer text.
    big.Int(1).Int(0).Int(64000).Str("QEL 3 SymSet");
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "Big.tst", big.b));
    // The load result is not checked; only the mask area matters.
    LoadSymbolSet(Dir() + "Big.tst", 1);
    EXPECT_EQ(maskPixels(), 0);

    ResetAll();
    // Set again after the full reset, as SetUp does.
    SymbolSetsFolder = Dir();
    TerrainSet(1, Dir() + "Gap.tst");
    ASSERT_TRUE(SaveSymbolSet(Dir() + "Gap.tst", 1, 0, 1));
    // File position 1, the 45-pixel level between 30 and 60.
    ASSERT_TRUE(QFile::remove(Dir() + "Gap-t2.BMP"));
    ResetSymbolSetsGlobals();
    ASSERT_TRUE(LoadSymbolSet(Dir() + "Gap.tst", 1));
    ASSERT_EQ(TerrainSymbolSets[0].CellSizes, (std::vector<std::int32_t>{30, 45, 60}));
    ASSERT_EQ(HexMasks.size(), 3u);
    // The level without a sheet gets no mask, while its neighbours do.
    EXPECT_EQ(HexMasks[1], nullptr);
    ASSERT_NE(HexMasks[0], nullptr);
    ASSERT_NE(HexMasks[2], nullptr);
    EXPECT_EQ(HexMasks[2]->Width(), 60);

    // Adding a symbol gives level 1 a sheet and a 45-pixel mask.
    const int added = AddSymbol(1, "Marsh", {}, {}, false);
    ASSERT_GE(added, 0);
    ASSERT_NE(HexMasks[1], nullptr);
    EXPECT_EQ(HexMasks[1]->Width(), 45);
    int l = 0, r = 0, t = 0, b = 0;
    // Fetches the inclusive cell of the new symbol on level 1.
    GetSymbolRect(1, 1, added, l, r, t, b);
    TBitmap* sheet = TerrainSymbolSets[0].Sheets[1].Sheet.get();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Canvas()->Pixel(l, t), clBlack);                           // outside the hex
    // (l + 22, t + 22) is the middle of the 45-pixel cell.
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 22, t + 22), clBlack);   // inside it: see-through too
}
