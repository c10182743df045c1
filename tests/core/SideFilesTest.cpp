/*
 * Checks reading and writing of the program's side files: the default layer configuration, the
 * alternate-symbol list kept beside a terrain set, the recent-files list and line-symbol link
 * files. Each test starts from a fresh program folder through QelTest::ResetProgramState and
 * builds its input files with the Bytes helper. Dialog answers are queued in advance through
 * Dialogs, and what was shown is read back with Dialogs::Asked. A damaged file costs one File
 * Error message and leaves the earlier, empty or built-in data in place.
 */
#include "QelTest.h"
#include "ByteBuilder.h"
#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class SideFiles : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll()
    {
        QelTest::ResetProgramState();
    }
    static QString Path(const QString& name) { return QelTest::ProgramDir() + name; }
    static void Mkdir(const QString& name) { QDir(QelTest::ProgramDir()).mkpath(name); }
    // Queues n presses of button 1, so each expected message box has an answer waiting.
    static void AnswerMessages(int n)
    {
        for (int i = 0; i < n; ++i) Dialogs::QueueButton(1, Dialogs::Kind::Message);
    }
    // Gives the title of the single dialog shown, or "<n dialogs>" otherwise, so a failed check
    // shows how many dialogs appeared.
    static QString OnlyMessageTitle()
    {
        return Dialogs::Asked().size() == 1 ? Dialogs::Asked()[0].title : QStringLiteral("<%1 dialogs>").arg(Dialogs::Asked().size());
    }
};

TEST_F(SideFiles, DefaultLayerConfigRoundTripAndMissingFile)
{
    std::vector<std::uint8_t> kinds, on;
    std::vector<QString> names;
    linedefs_struct keep;
    keep.LineName = QStringLiteral("Kept");
    LineDefs = {keep};
    // Without the file the load still returns 1. It gives the built-in seven layers, surface
    // terrain first, and leaves LineDefs as it was.
    EXPECT_EQ(LoadDefaultLayerConfig(kinds, on, names), 1);
    // Without the file: the set the build writes into it, base terrain shown.
    EXPECT_EQ(kinds, (std::vector<std::uint8_t>{1, 6, 4, 3, 2, 1, 5}));
    EXPECT_EQ(on, (std::vector<std::uint8_t>{1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(names.front(), QStringLiteral("Surface Terrain"));
    EXPECT_EQ(LineDefs.size(), 1u);   // untouched without a file
    Mkdir(QStringLiteral("system"));
    // The file copied in from beside the test binary must describe the same layers as the built-in
    // set.
    ASSERT_TRUE(QFile::copy(QelTest::BinDir() + "system/Default Layer Config.dlc", Path("system/Default Layer Config.dlc")));
    std::vector<std::uint8_t> builtKinds, builtOn;
    std::vector<QString> builtNames;
    EXPECT_EQ(LoadDefaultLayerConfig(builtKinds, builtOn, builtNames), 1);
    EXPECT_EQ(builtKinds, kinds);
    EXPECT_EQ(builtOn, on);
    EXPECT_EQ(builtNames, names);
    LineDefs = {keep};

    // An empty draw order writes 300, 0 and the line-definition section.
    LineDefs.clear();
    ASSERT_EQ(SaveDefaultLayerConfig(), 1);
    Bytes empty;
    empty.I(300).I(0).I(10300).I(0).I(0).B(254);
    // The save goes to system/, the same place the load above read the copied file from.
    EXPECT_EQ(QelTest::ReadAll(Path("system/Default Layer Config.dlc")), empty.b);

    MapData.MapCols = MapData.MapRows = 2;
    MapData.MapHexCount = 4;
    // Two layers on a 2 x 2 map. The text layer, created first, is hidden, and the swap puts the
    // symbols layer first in draw order.
    LayerDrawOrder = {NewTextLayer(), NewSymbolsLayer()};
    MapLayers[0].LayerVisible = 0;
    std::swap(LayerDrawOrder[0], LayerDrawOrder[1]);
    linedefs_struct road;
    road.LineName = QStringLiteral("Road");
    road.LineWidths = {1, 2};
    LineDefs = {road};
    ASSERT_EQ(SaveDefaultLayerConfig(), 1);
    LineDefs.clear();
    // The file follows draw order, not creation order: symbols (kind 1, shown) and then text (kind
    // 5, hidden). The one line definition comes back with its widths.
    EXPECT_EQ(LoadDefaultLayerConfig(kinds, on, names), 1);
    EXPECT_EQ(kinds, (std::vector<std::uint8_t>{1, 5}));
    EXPECT_EQ(on, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Symbols"), QStringLiteral("Text")}));
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(SideFiles, DamagedDefaultLayerConfigStillGivesTheBuiltInLayers)
{
    Mkdir(QStringLiteral("System"));
    // Two damaged files: a layer count of 50,000,000, and a count of 3 with only two bytes after
    // it. Both return -1 after one File Error and still give the seven built-in layers.
    for (const QByteArray& bad : {Bytes().I(300).I(50000000).b, Bytes().I(300).I(3).B(1).B(1).b}) {
        Dialogs::ResetScript();
        ASSERT_TRUE(QelTest::WriteAll(Path("System/Default Layer Config.dlc"), bad));
        std::vector<std::uint8_t> kinds, on;
        std::vector<QString> names;
        AnswerMessages(1);
        EXPECT_EQ(LoadDefaultLayerConfig(kinds, on, names), -1);
        EXPECT_EQ(OnlyMessageTitle(), QStringLiteral("File Error"));
        EXPECT_EQ(kinds, (std::vector<std::uint8_t>{1, 6, 4, 3, 2, 1, 5}));
    }
}

TEST_F(SideFiles, AltSymbolsBesideTheSetFirstThenTheOtherPlaces)
{
    Mkdir(QStringLiteral("sets"));
    Mkdir(QStringLiteral("symbols"));
    // The list is named after the set file, so sets/Hills.tst saves to and looks for
    // sets/Hills.alt.
    TerrainSetFileName = Path("sets/Hills.tst");
    RotatedSymbols = {{1, 2, 3}, {-1, -1, 0}};
    ASSERT_EQ(SaveAltSymbols(), 1);
    EXPECT_TRUE(QFileInfo::exists(Path("sets/Hills.alt")));

    // A list in the program's symbols folder is not taken while one lies beside the set.
    Bytes other;
    // A one-entry list, 7, 7, 7, unlike the saved one, so the result shows which file was read.
    other.I(300).I(1).I(7).I(7).I(7);
    ASSERT_TRUE(QelTest::WriteAll(Path("symbols/Hills.alt"), other.b));
    RotatedSymbols.clear();
    ASSERT_EQ(LoadAltSymbols(), 1);
    EXPECT_EQ(AltFileName, Path("sets/Hills.alt"));
    EXPECT_EQ(RotatedSymbols, (std::vector<rotated_syms_struct>{{1, 2, 3}, {-1, -1, 0}}));

    // Without it, the symbols folder, then the folder search.
    ASSERT_TRUE(QFile::remove(Path("sets/Hills.alt")));
    ASSERT_EQ(LoadAltSymbols(), 1);
    EXPECT_EQ(RotatedSymbols, (std::vector<rotated_syms_struct>{{7, 7, 7}}));
    Mkdir(QStringLiteral("deep/inside"));
    // Moved two folders deep, the list can only be reached by the folder search.
    ASSERT_TRUE(QFile::rename(Path("symbols/Hills.alt"), Path("deep/inside/Hills.alt")));
    ASSERT_EQ(LoadAltSymbols(), 1);
    // Compared as canonical paths, since the search may return the same file through a differently
    // written path.
    EXPECT_EQ(QFileInfo(AltFileName).canonicalFilePath(), QFileInfo(Path("deep/inside/Hills.alt")).canonicalFilePath());

    ASSERT_TRUE(QFile::remove(Path("deep/inside/Hills.alt")));
    // When nothing is found the load returns -1 and empties both the list and AltFileName. Without
    // a set file name, neither save nor load has anywhere to look. None of this shows a message.
    EXPECT_EQ(LoadAltSymbols(), -1);
    EXPECT_TRUE(RotatedSymbols.empty());
    EXPECT_TRUE(AltFileName.isEmpty());
    TerrainSetFileName.clear();
    EXPECT_EQ(SaveAltSymbols(), -1);
    EXPECT_EQ(LoadAltSymbols(), -1);
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(SideFiles, DamagedAltSymbolsAreRefused)
{
    Mkdir(QStringLiteral("sets"));
    TerrainSetFileName = Path("sets/Hills.tst");
    // Damaged lists: a count of 2 with only three values after it, a negative count, and no count
    // at all. Each returns -1 after one File Error and leaves RotatedSymbols empty.
    for (const QByteArray& bad : {Bytes().I(300).I(2).I(1).I(2).I(3).b, Bytes().I(300).I(-5).b, Bytes().I(300).b}) {
        Dialogs::ResetScript();
        ASSERT_TRUE(QelTest::WriteAll(Path("sets/Hills.alt"), bad));
        AnswerMessages(1);
        EXPECT_EQ(LoadAltSymbols(), -1);
        EXPECT_EQ(OnlyMessageTitle(), QStringLiteral("File Error"));
        EXPECT_TRUE(RotatedSymbols.empty());
    }
}

TEST_F(SideFiles, AWriterThatNeverReadTheListKeepsItsEntries)
{
    // What the main edition stored; then a run that did not read the list (the tile-map edition)
    // adds its one tile.
    for (const char* n : {"a.qm3", "b.gme", "tile.qm3"}) ASSERT_TRUE(QelTest::WriteAll(Path(n), "x"));
    // The files must exist, because saving drops entries whose file is missing.
    RecentFiles = {Path("a.qm3"), Path("b.gme")};
    SaveRecentFiles();
    ResetSideFilesGlobals();
    RecentFiles = {Path("tile.qm3"), Path("a.qm3")};
    // This save merges: the in-memory entries come first, then the stored entries not already
    // among them, so a.qm3 appears once.
    SaveRecentFiles();
    EXPECT_EQ(RecentFiles, (std::vector<QString>{Path("tile.qm3"), Path("a.qm3"), Path("b.gme")}));
    // Loading reads the merged file back in the same order.
    LoadRecentFiles();
    EXPECT_EQ(RecentFiles, (std::vector<QString>{Path("tile.qm3"), Path("a.qm3"), Path("b.gme")}));
}

TEST_F(SideFiles, RecentFilesDropMissingEntries)
{
    ASSERT_TRUE(QelTest::WriteAll(Path("a.qm3"), "a"));
    ASSERT_TRUE(QelTest::WriteAll(Path("b.gme"), "b"));
    RecentFiles = {Path("a.qm3"), Path("gone.qm3"), Path("b.gme")};
    // Saving drops gone.qm3 from both the file and the in-memory list.
    SaveRecentFiles();
    EXPECT_EQ(RecentFiles, (std::vector<QString>{Path("a.qm3"), Path("b.gme")}));
    ASSERT_TRUE(QFile::remove(Path("a.qm3")));
    LoadRecentFiles();
    EXPECT_EQ(RecentFiles, (std::vector<QString>{Path("b.gme")}));

    // A first int of 0 or below gives an empty list; so does a missing file.
    for (std::int32_t n : {0, -3}) {
        ASSERT_TRUE(QelTest::WriteAll(RecentFilesPath(), Bytes().I(n).S(Path("b.gme")).b));
        LoadRecentFiles();
        EXPECT_TRUE(RecentFiles.empty());
    }
    QFile::remove(RecentFilesPath());
    LoadRecentFiles();
    EXPECT_TRUE(RecentFiles.empty());

    // Cut short: the complete entries are kept. A count that cannot fit is refused.
    ASSERT_TRUE(QelTest::WriteAll(RecentFilesPath(), Bytes().I(2).S(Path("b.gme")).B('x').b));
    LoadRecentFiles();
    EXPECT_EQ(RecentFiles, (std::vector<QString>{Path("b.gme")}));
    // Unlike the short file above, this one clears the whole list and shows a File Error.
    ASSERT_TRUE(QelTest::WriteAll(RecentFilesPath(), Bytes().I(2000000).S(Path("b.gme")).b));
    AnswerMessages(1);
    LoadRecentFiles();
    EXPECT_TRUE(RecentFiles.empty());
    EXPECT_EQ(OnlyMessageTitle(), QStringLiteral("File Error"));
}

TEST_F(SideFiles, LinkFileReadAndDamaged)
{
    Bytes f;
    // A count of 2 links: the first lists 3 symbols and the second none. 32000 comes back as
    // NoLinkSymbol; the other values come back as they are.
    f.N(2).N(3).N(5).N(32000).N(62499).N(0);
    ASSERT_TRUE(QelTest::WriteAll(Path("links.qcx"), f.b));
    QString path = Path("links.qcx");
    // With 0 as the second argument no dialog is offered; the given path is read and kept in
    // LinkFileName.
    EXPECT_TRUE(LoadLineSymLinkFile(path, 0));
    ASSERT_EQ(LineSymbolLinks.size(), 2u);
    EXPECT_EQ(LineSymbolLinks[0].Symbols, (std::vector<std::int32_t>{5, NoLinkSymbol, 62499}));
    EXPECT_TRUE(LineSymbolLinks[1].Symbols.empty());
    EXPECT_EQ(LinkFileName, path);

    // A count of 0 is a valid file with no links.
    ASSERT_TRUE(QelTest::WriteAll(Path("zero.qcx"), Bytes().N(0).b));
    path = Path("zero.qcx");
    EXPECT_TRUE(LoadLineSymLinkFile(path, 0));
    EXPECT_TRUE(LineSymbolLinks.empty());

    // A damaged file leaves the links as they were.
    LineSymbolLinks.resize(1);
    // One link claims 40 symbols but has only one behind it.
    ASSERT_TRUE(QelTest::WriteAll(Path("bad.qcx"), Bytes().N(1).N(40).N(1).b));
    path = Path("bad.qcx");
    AnswerMessages(1);
    EXPECT_FALSE(LoadLineSymLinkFile(path, 0));
    EXPECT_EQ(LineSymbolLinks.size(), 1u);
    EXPECT_EQ(OnlyMessageTitle(), QStringLiteral("File Error"));

    // No file and no prompt: nothing, no message.
    Dialogs::ResetScript();
    path = Path("none.qcx");
    EXPECT_FALSE(LoadLineSymLinkFile(path, 0));
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(SideFiles, LinkFileFoundOrAskedFor)
{
    // The default Tessellar set finds its own link file in the data folder.
    DataFolder = Path("data/");
    Mkdir(QStringLiteral("data/Tilewright/Symbol Set"));
    ASSERT_TRUE(QelTest::WriteAll(Path("data/Tilewright/Symbol Set/uvomap horizontal hex.qcx"), Bytes().N(1).N(1).N(9).b));
    TerrainSymbolSets.emplace_back();
    // The set's name differs in case and uses backslashes, yet the link file under DataFolder is
    // found without any dialog.
    TerrainSymbolSets[0].FileName = QStringLiteral("C:\\Sets\\UVOMAP Horizontal Hex.tst");
    QString path;
    EXPECT_TRUE(LoadLineSymLinkFile(path, 1));
    EXPECT_EQ(LineSymbolLinks.at(0).Symbols, (std::vector<std::int32_t>{9}));
    EXPECT_TRUE(Dialogs::Asked().empty());

    // Another set: the open dialog in the map's folder; a missing choice offers Retry.
    TerrainSymbolSets[0].FileName = Path("mine.tst");
    MapFileName = Path("maps/m.qm3");
    ASSERT_TRUE(QelTest::WriteAll(Path("chosen.qcx"), Bytes().N(1).N(1).N(4).b));
    // The first choice names a missing file. The queued press of button 1 on the File not found
    // message retries, and the second choice is read and written back into path.
    Dialogs::QueueOpen(Path("typo.qcx"));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);   // Retry
    Dialogs::QueueOpen(Path("chosen.qcx"));
    path.clear();
    EXPECT_TRUE(LoadLineSymLinkFile(path, 1));
    EXPECT_EQ(path, Path("chosen.qcx"));
    EXPECT_EQ(LineSymbolLinks.at(0).Symbols, (std::vector<std::int32_t>{4}));
    // Three dialogs: open, message, open.
    ASSERT_EQ(Dialogs::Asked().size(), 3u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Open Link File"));
    EXPECT_EQ(Dialogs::Asked()[1].text, QStringLiteral("File not found."));

    Dialogs::ResetScript();
    // Cancelling the open dialog gives false.
    Dialogs::QueueCancel(Dialogs::Kind::Open);
    path.clear();
    EXPECT_FALSE(LoadLineSymLinkFile(path, 1));
}

}  // namespace
