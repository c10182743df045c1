/*
 * Opens maps and symbol sets of the older format through the main window and checks what
 * conversion leaves behind. SetUp writes a small old set and a 4 by 3 old map into an "old maps"
 * folder under the program folder, with the map's set path pointing elsewhere so the set beside
 * the map is used. Each test queues its dialog answers in advance, runs a command or LoadMap, then
 * checks the recorded requests, the program globals and which files exist: the set converted to
 * .tst and .ust at once with the old set moved to the preserve folder, the map converted in memory
 * but written, and the old map preserved, only on save. Answers must be queued before the command
 * that asks for them.
 */
#include "QelTest.h"
#include "LegacyFiles.h"
#include "MainFormFixture.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "core/Side_files.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QToolButton>

#include <memory>

namespace {

using Dialogs::Kind;

// Every test gets a fresh folder holding old.set and old.MAP; map_ keeps the map's description so
// tests can build variants or cut copies of the same bytes.
class LegacyMapCommands : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        InitProgramFolders();
        dir_ = ProgramFolder + "old maps/";
        QDir().mkpath(dir_);
        ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
        LegacyFiles::Map m;
        m.cols = 4;
        m.rows = 3;
        m.terrainSet = "C:\\QEL2\\Sets\\old.set";   // looked for beside the map, not there
        m.locations = {{0, 1, 2, 0}, {1, 63000, 3, 0}};
        m.lineTypes = {{1, {1, 2, 3}, "Road", 1}};
        m.lines = {{0, 0, 0x10, 0}, {1, 0, 0, 0x08}};
        map_ = m;
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.MAP", m.Build()));
    }
    TMainForm* Create() { return ShowMainForm(); }
    // The two notices of a conversion: the set, then the map.
    static void ExpectConversionNotices()
    {
        Dialogs::QueueButton(1, Kind::Message);
        Dialogs::QueueButton(1, Kind::Message);
    }
    static bool Exists(const QString& p) { return QFile::exists(p); }
    // Path inside the preserve subfolder of the map folder, where replaced old files are moved
    // rather than deleted.
    QString Preserved(const QString& name) const { return dir_ + "QEL3 Auto Preserve/" + name; }

    QString dir_;
    LegacyFiles::Map map_;
};

}  // namespace

TEST_F(LegacyMapCommands, OpenMapConvertsTheMapAndItsSetAndSavePreservesTheOldFile)
{
    TMainForm* f = Create();
    Dialogs::QueueOpen(dir_ + "old.MAP");
    ExpectConversionNotices();
    f->Item("OpenMapFile1")->trigger();
    ASSERT_EQ(MapData.MapLoaded, 1);
    const auto& asked = Dialogs::Asked();
    // The open-file request comes first, so indexes 1 and 2 are the two conversion notices in
    // their queued order.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].text, "Symbol Set Converted to QEL3 Format.");
    EXPECT_EQ(asked[2].text, "QEL-3 Conversion Complete. 5 Layers Created.");
    // The name already ends in .qm3 although nothing is written yet; MapModified is 1 so the
    // converted map still needs a save.
    EXPECT_EQ(MapFileName, dir_ + "old.qm3");
    EXPECT_EQ(f->windowTitle(), "QEL 3 - old.qm3 (Map)");
    EXPECT_EQ(MapModified, 1);
    // The map file stays where it is until the converted map is saved; the set is written at once.
    EXPECT_TRUE(Exists(dir_ + "old.MAP"));
    EXPECT_FALSE(Exists(dir_ + "old.qm3"));
    EXPECT_TRUE(Exists(dir_ + "old.tst"));
    EXPECT_TRUE(Exists(dir_ + "old.ust"));
    EXPECT_FALSE(Exists(dir_ + "old.set"));
    EXPECT_TRUE(Exists(Preserved("old.set")));
    EXPECT_TRUE(Exists(dir_ + "old-t1.BMP"));
    EXPECT_EQ(TerrainSetFileName, dir_ + "old.tst");
    ASSERT_FALSE(RecentFiles.empty());
    // The recent list keeps the name as it was opened until the converted map is saved.
    EXPECT_EQ(RecentFiles[0], dir_ + "old.MAP");
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineName, "Road");
    ASSERT_FALSE(UnitSymbolSets.empty());
    EXPECT_EQ(UnitSymbolSets[0].Symbols[0].Name, "Tank");
    EXPECT_EQ(TerrainSymbolSets[0].DisplayOrder, (std::vector<std::int32_t>{1, 0}));

    // Saving writes old.qm3, moves old.MAP into the preserve folder and replaces the recent entry
    // with the new name.
    f->Button("SB_SaveMap")->click();
    EXPECT_EQ(MapModified, 0);
    EXPECT_TRUE(Exists(dir_ + "old.qm3"));
    EXPECT_FALSE(Exists(dir_ + "old.MAP"));
    EXPECT_TRUE(Exists(Preserved("old.MAP")));
    EXPECT_EQ(RecentFiles[0], dir_ + "old.qm3");

    // The saved map reopens with the same layers, on the converted set.
    std::vector<QString> names;
    for (int slot : LayerDrawOrder) names.push_back(MapLayers[static_cast<std::size_t>(slot)].LayerName);
    // Counting requests first shows that reopening the converted map raises no dialog, so no
    // second conversion takes place.
    const std::size_t asked0 = Dialogs::Asked().size();
    ASSERT_EQ(LoadMap(f, dir_ + "old.qm3", MapOpening::Tool), 1);
    EXPECT_EQ(Dialogs::Asked().size(), asked0);
    std::vector<QString> again;
    for (int slot : LayerDrawOrder) again.push_back(MapLayers[static_cast<std::size_t>(slot)].LayerName);
    EXPECT_EQ(again, names);
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(TerrainSetFileName, dir_ + "old.tst");
}

TEST_F(LegacyMapCommands, ABareRelativeNameOpensAsTheFullPathDoes)
{
    // As from the command line in the map's folder: the set beside the map is converted, and the
    // names kept are absolute.
    TMainForm* f = Create();
    const QString before = QDir::currentPath();
    // Current folder is restored before the ASSERT on the result, so a failed load cannot leave
    // later tests in the map folder.
    ASSERT_TRUE(QDir::setCurrent(dir_));
    ExpectConversionNotices();
    const int loaded = LoadMap(f, "old.MAP", MapOpening::Command);
    QDir::setCurrent(before);
    ASSERT_EQ(loaded, 1);
    EXPECT_EQ(Dialogs::Asked().size(), 2u);   // the two notices, no "File Error"
    EXPECT_EQ(MapFileName, dir_ + "old.qm3");
    EXPECT_EQ(TerrainSetFileName, dir_ + "old.tst");
    EXPECT_TRUE(Exists(dir_ + "old.tst"));
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_EQ(RecentFiles[0], dir_ + "old.MAP");
    // The same file named another way is one entry.
    AddRecentFile(f, dir_ + "./x/../old.MAP");
    EXPECT_EQ(RecentFiles.size(), 1u);
}

TEST_F(LegacyMapCommands, ASetWithoutTerrainSymbolsIsRefusedBeforeAnyFileChanges)
{
    TMainForm* f = Create();
    LegacyFiles::Set units = LegacyFiles::SmallSet();
    units.terrain.clear();
    units.terrainOrder.clear();
    units.terrainViews.clear();
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.set", units.Build()));
    const QByteArray set = QelTest::ReadAll(dir_ + "old.set");
    // The same refused load is run twice, showing that the first refusal leaves nothing behind
    // that changes the second; ResetScript clears the record, so Asked()[0] is always this
    // attempt's first request.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Kind::Message);
        Dialogs::QueueButton(1, Kind::Message);
        EXPECT_EQ(LoadMap(f, dir_ + "old.MAP", MapOpening::Tool), 0);
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_TRUE(Dialogs::Asked()[0].text.contains("holds no terrain symbols")) << Dialogs::Asked()[0].text.toStdString();
        // The old set's bytes are compared with those read before any attempt, so even a rewrite
        // with equal meaning would fail.
        EXPECT_EQ(QelTest::ReadAll(dir_ + "old.set"), set);
        EXPECT_TRUE(Exists(dir_ + "old-u1.BMP"));
        EXPECT_FALSE(Exists(dir_ + "old.ust"));
        EXPECT_FALSE(Exists(dir_ + "old.tst"));
        EXPECT_FALSE(Exists(Preserved("old.set")));
    }
}

// A conversion that cannot write one of its sets (a folder of the unit set's name) writes none:
// the folder stays byte for byte as it was, an earlier terrain set too.
TEST_F(LegacyMapCommands, ASetThatCannotBeWrittenWritesNoneOfTheConvertedFiles)
{
    TMainForm* f = Create();
    // A folder of the unit set's output name, holding a file so it is not empty, is what stops
    // that set from being written.
    ASSERT_TRUE(QDir().mkpath(dir_ + "old.ust"));
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.ust/inside", "kept"));
    // Snapshot of every entry below the map folder: its relative path, a "/" for folders or the
    // hex of a file's bytes; sorting makes the comparison independent of iteration order.
    auto contents = [this] {
        QStringList all;
        QDirIterator it(dir_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            all.append(QDir(dir_).relativeFilePath(path) + (info.isDir() ? "/" : " " + QelTest::ReadAll(path).toHex()));
        }
        all.sort();
        return all;
    };
    // The second pass adds an earlier terrain set before the snapshot, so it must also come
    // through the failed conversion byte for byte.
    for (const bool earlierTerrain : {false, true}) {
        SCOPED_TRACE(earlierTerrain);
        if (earlierTerrain) {
            ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.tst", "earlier terrain"));
        }
        const QStringList before = contents();
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Kind::Message);
        Dialogs::QueueButton(1, Kind::Message);
        EXPECT_EQ(LoadMap(f, dir_ + "old.MAP", MapOpening::Tool), 0);
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_EQ(Dialogs::Asked()[0].text, "Error: Could not save the symbol set file " + ToLocalPath(dir_ + "old.ust") + ".");
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(MapData.MapLoaded, 0);
    }
}

TEST_F(LegacyMapCommands, ANeverSavedConversionLeavesTheOldMapAndASecondPreserveTakesAFreeName)
{
    TMainForm* f = Create();
    ExpectConversionNotices();
    ASSERT_EQ(LoadMap(f, dir_ + "old.MAP", MapOpening::Command), 1);
    // Closing without saving: the old map stays.
    Dialogs::QueueButton(2);   // "Save Map": No
    // The queued 2 answers the save question, so the converted map is dropped and neither file
    // changes.
    f->Item("MM_CloseMap")->trigger();
    EXPECT_TRUE(Exists(dir_ + "old.MAP"));
    EXPECT_FALSE(Exists(dir_ + "old.qm3"));

    // Reopen names the old map; the set now opens from its converted file.
    Dialogs::QueueButton(1, Kind::Message);
    // Only one message is queued because the set now opens from its converted file, leaving just
    // the map's conversion notice.
    f->Item("MapA1")->trigger();
    ASSERT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(Dialogs::Asked().back().text, "QEL-3 Conversion Complete. 5 Layers Created.");
    // An earlier preserved map of that name stays; this one takes a free name.
    QDir().mkpath(dir_ + "QEL3 Auto Preserve");
    QelTest::WriteAll(Preserved("old.MAP"), "earlier");
    Dialogs::QueueSave(dir_ + "new name.qm3");
    // Saving under a different name still moves old.MAP out of the map folder into the preserve
    // folder.
    f->Item("MM_SaveMapAs")->trigger();
    EXPECT_TRUE(Exists(dir_ + "new name.qm3"));
    EXPECT_EQ(QelTest::ReadAll(Preserved("old.MAP")), "earlier");
    EXPECT_TRUE(Exists(Preserved("old (2).MAP")));
    EXPECT_FALSE(Exists(dir_ + "old.MAP"));
}

TEST_F(LegacyMapCommands, DamagedOldMapLeavesTheOpenMapAsItWas)
{
    TMainForm* f = Create();
    ExpectConversionNotices();
    ASSERT_EQ(LoadMap(f, dir_ + "old.MAP", MapOpening::Tool), 1);
    const std::size_t layers = LayerDrawOrder.size();
    const QString name = MapFileName;
    // Cut inside the hex lines, and a file of the format under another name.
    const QByteArray whole = map_.Build();
    // cut.MAP drops the last 40 bytes; other.dat keeps only the first 30 bytes under a name
    // without the map extension.
    QelTest::WriteAll(dir_ + "cut.MAP", whole.left(whole.size() - 40));
    QelTest::WriteAll(dir_ + "other.dat", whole.left(30));
    for (const char* file : {"cut.MAP", "other.dat"}) {
        SCOPED_TRACE(file);
        Dialogs::QueueButton(1, Kind::Message);
        // Each failed load must leave the map opened above in place: still loaded, same name, same
        // layer count and terrain sets.
        EXPECT_EQ(LoadMap(f, dir_ + file, MapOpening::Tool), 0);
        EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
        EXPECT_EQ(MapData.MapLoaded, 1);
        EXPECT_EQ(MapFileName, name);
        EXPECT_EQ(LayerDrawOrder.size(), layers);
        EXPECT_FALSE(TerrainSymbolSets.empty());
    }
    // The map file reader itself still refuses such a file.
    Dialogs::QueueButton(1, Kind::Message);
    // Called directly, the reader also returns 0, and a message answer is queued for the error it
    // shows.
    EXPECT_EQ(ReadMapFile(0, dir_ + "other.dat"), 0);
}

TEST_F(LegacyMapCommands, EditionTwoRefusesAFileOfTheFormatWhateverItsName)
{
    // The window is rebuilt after Edition changes, and the old map is copied under a .qm3 name so
    // only its contents can mark its format.
    Edition = 2;
    form_ = std::make_unique<TMainForm>();
    QFile::copy(dir_ + "old.MAP", dir_ + "renamed.qm3");
    Dialogs::QueueButton(1);
    EXPECT_EQ(LoadMap(form_.get(), dir_ + "renamed.qm3", MapOpening::Tool), 0);
    EXPECT_EQ(Dialogs::Asked().back().text, "QEL 2 format maps are not supported by the Jex Plotsmith.");
    // The set beside the map is untouched because the refusal comes before any conversion.
    EXPECT_TRUE(Exists(dir_ + "old.set"));
}

TEST_F(LegacyMapCommands, LoadLineDefinitionsFromAMapAsksAndAddsOnYes)
{
    TMainForm* f = Create();
    ExpectConversionNotices();
    ASSERT_EQ(LoadMap(f, dir_ + "old.MAP", MapOpening::Tool), 1);
    // Cleared so that any later change of the flag comes from the import alone.
    MapModified = 0;
    LegacyFiles::Map other = map_;
    // The other map holds two line types, but only one is expected to be added, taking LineDefs
    // from 1 to 2.
    other.lineTypes = {{2, {2, 2, 2}, "Stream", 2}, {3, {1, 1, 1}, "Off", 0}};
    QelTest::WriteAll(dir_ + "other.MAP", other.Build());

    Dialogs::QueueOpen(dir_ + "other.MAP");
    // Answering 2 leaves the line definitions and the modified flag as they were.
    Dialogs::QueueButton(2);   // Abort
    f->Item("MM_ImportLineDefsFromMap")->trigger();
    EXPECT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(MapModified, 0);
    Dialogs::QueueOpen(dir_ + "other.MAP");
    Dialogs::QueueButton(1);   // Yes
    f->Item("MM_ImportLineDefsFromMap")->trigger();
    ASSERT_EQ(LineDefs.size(), 2u);
    EXPECT_EQ(LineDefs[1].LineName, "Stream");
    EXPECT_EQ(MapModified, 1);
    EXPECT_TRUE(Dialogs::Asked().back().text.contains("Stream."));
}

TEST_F(LegacyMapCommands, ALegacySetOptionTurnsTheOverlaySymbolCommandOff)
{
    // The set is rewritten with option 1 before the window is created and before the map loads.
    LegacyFiles::Set set = LegacyFiles::SmallSet();
    set.option = 1;
    QelTest::WriteAll(dir_ + "old.set", set.Build());
    TMainForm* f = Create();
    ExpectConversionNotices();
    ASSERT_EQ(LoadMap(f, dir_ + "old.MAP", MapOpening::Tool), 1);
    EXPECT_EQ(LegacySetOption, 1);
    EXPECT_FALSE(IsCommandEnabled(f, "MM_SetOverlaySym"));
    EXPECT_TRUE(IsCommandEnabled(f, "MM_PlaceSyms"));
    // The option goes with the sets.
    ResetAllData();
    EXPECT_EQ(LegacySetOption, 0);
    EnableMapCommands(f, true);
    EXPECT_TRUE(IsCommandEnabled(f, "MM_SetOverlaySym"));
}
