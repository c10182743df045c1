/*
 * Tests how InitProgramFolders derives the data, maps, symbol-set and games folders from the
 * global Edition, ProgramFolder and InstallFolder, creates the folders an edition needs, and
 * reports install faults through scripted dialogs, and how FillProgramFolder fills a per-user
 * folder. The fixture saves Edition and ProgramFolder before each test and restores them
 * afterwards, calling ResetProgramFoldersGlobals both times so every test starts from the same
 * globals. Dialog answers are queued before the call, and Dialogs::Asked is read back to check
 * each dialog's title, type and text.
 */
#include "QelTest.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "state/Edition.h"
#include "platform/Message_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

class Folders : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Edition;
        // root_ is taken from ProgramFolder before any test changes it, so every path a test
        // builds lies under it and TearDown can put it back.
        root_ = ProgramFolder;
        ResetProgramFoldersGlobals();
    }
    void TearDown() override
    {
        Edition = saved_;
        ProgramFolder = root_;
        // One test sets InstallFolder; clearing it keeps that value from steering where later
        // tests look for the tile-map layout.
        InstallFolder.clear();
        ResetProgramFoldersGlobals();
    }
    bool IsDir(const QString& p) const { return QFileInfo(p).isDir(); }
    // A complete tile-map install below root: "<root>Zul Shared/Tilewright/".
    QString MakeTilewrightInstall(bool set = true, bool tiles = true, bool palette = true,
                                  const QString& below = QString())
    {
        // With below set to "opt/", the install lands at "<root>opt/Zul Shared/Tilewright/". The
        // three flags each drop one part, the set file, Tiles or the palette, while Symbol Set and
        // System are always made.
        const QString p = root_ + below + "Zul Shared/Tilewright/";
        QDir().mkpath(p + "Symbol Set");
        QDir().mkpath(p + "System");
        if (set) QelTest::WriteAll(p + "Symbol Set/uvomap horizontal hex.set", "x");
        if (tiles) QDir().mkpath(p + "Tiles");
        if (palette) QelTest::WriteAll(p + "System/xpal.bmp", "x");
        return p;
    }
    std::int8_t saved_ = 1;
    QString root_;
};

}  // namespace

TEST_F(Folders, MainEditionCreatesItsFolders)
{
    Edition = 1;
    // A return of 1 means the start may go on; the failure test below expects negative codes
    // instead.
    EXPECT_EQ(InitProgramFolders(), 1);
    EXPECT_EQ(DataFolder, root_);
    EXPECT_EQ(MapsFolder, root_ + "Maps/");
    EXPECT_EQ(SymbolSetsFolder, root_ + "Symbol Sets/");
    EXPECT_EQ(GamesFolder, root_ + "Games/");
    EXPECT_TRUE(DefaultTessellarSetFile.isEmpty());
    for (const char* f : {"Maps", "Symbol Sets", "QMD", "Games", "sys_temp"}) EXPECT_TRUE(IsDir(root_ + f)) << f;
    // A clean start raises no dialog at all.
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(Folders, MapBuildingEditionMakesNoGameFolders)
{
    Edition = 2;
    EXPECT_EQ(InitProgramFolders(), 1);
    EXPECT_EQ(GamesFolder, root_ + "Games/");
    // Edition 2 still sets the GamesFolder path but creates neither it nor sys_temp.
    EXPECT_FALSE(IsDir(root_ + "Games"));
    EXPECT_FALSE(IsDir(root_ + "sys_temp"));
    EXPECT_TRUE(IsDir(root_ + "QMD"));
}

TEST_F(Folders, FolderThatCannotBeMadeIsWarnedAndTheStartGoesOn)
{
    Edition = 1;
    // A plain file named Maps stops that folder from being made, which is what triggers the
    // warning.
    ASSERT_TRUE(QelTest::WriteAll(root_ + "Maps", "a file in the way"));
    // The queued button answers the warning, and the start then carries on to make the other
    // folders.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_EQ(InitProgramFolders(), 1);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Warning. Could not create default map directory."));
    EXPECT_TRUE(IsDir(root_ + "Symbol Sets"));
}

TEST_F(Folders, TessellarSetIsFoundInTheDataFolder)
{
    Edition = 4;
    QDir().mkpath(root_ + "Tilewright/Symbol Set");
    ASSERT_TRUE(QelTest::WriteAll(root_ + "Tilewright/Symbol Set/uvomap horizontal hex.set", "x"));
    EXPECT_EQ(InitProgramFolders(), 1);
    EXPECT_EQ(DefaultTessellarSetFile, root_ + "Tilewright/Symbol Set/uvomap horizontal hex.set");
}

TEST_F(Folders, TileMapEditionInstallCheck)
{
    Edition = 3;
    const QString good = MakeTilewrightInstall();
    // ProgramFolder points at the Tilewright folder itself. DataFolder becomes its parent, while
    // SymbolSetsFolder stays inside Tilewright.
    ProgramFolder = good;
    EXPECT_EQ(InitProgramFolders(), 1);
    EXPECT_EQ(DataFolder, root_ + "Zul Shared/");
    EXPECT_EQ(SymbolSetsFolder, good + "Symbol Set/");
    EXPECT_EQ(MapsFolder, root_ + "Zul Shared/Maps/");
    EXPECT_TRUE(IsDir(root_ + "Zul Shared/Maps"));
    EXPECT_TRUE(Dialogs::Asked().empty());

    // Case does not matter.
    QDir(root_).rename("Zul Shared", "zul SHARED");
    ProgramFolder = root_ + "zul SHARED/Tilewright/";
    EXPECT_EQ(InitProgramFolders(), 1);
    EXPECT_EQ(DataFolder, root_ + "zul SHARED/");
}

// The layout is looked for in the install's own folder: a read-only install runs from a per-user
// copy whose path never names it, and the build tree ships it beside the executables.
TEST_F(Folders, TileMapEditionFindsItsLayoutWhereItIsInstalled)
{
    Edition = 3;
    struct Case {
        const char* install;   // below root
        const char* program;   // below root
        const char* below;     // where the layout lies, below root
    };
    const Case cases[] = {
        {"opt/Zul Shared/Tilewright/", "user/", "opt/"},   // read-only install, per-user program folder
        {"bin/", "bin/", "bin/"},                           // the build tree: the layout beside the executables
        {"bin/", "user/", "bin/"},                          // an installed bin/ with a per-user program folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install);
        // All three top folders are cleared first, so a layout left by an earlier case cannot
        // satisfy the next one.
        for (const char* top : {"opt", "bin", "user"}) QDir(root_ + top).removeRecursively();
        QDir().mkpath(root_ + c.program);
        // In the first case the layout lies at "<root>opt/Zul Shared/Tilewright/", the same as
        // InstallFolder, while ProgramFolder "<root>user/" holds no layout.
        const QString layout = MakeTilewrightInstall(true, true, true, QString::fromLatin1(c.below));
        InstallFolder = root_ + c.install;
        ProgramFolder = root_ + c.program;
        // Resetting the script leaves only this case's dialogs in Asked.
        Dialogs::ResetScript();
        EXPECT_EQ(InitProgramFolders(), 1);
        EXPECT_TRUE(Dialogs::Asked().empty());
        EXPECT_EQ(DataFolder, root_ + c.below + "Zul Shared/");
        EXPECT_EQ(SymbolSetsFolder, layout + "Symbol Set/");
        EXPECT_EQ(MapsFolder, root_ + c.below + "Zul Shared/Maps/");
    }
}

TEST_F(Folders, TileMapEditionInstallFailures)
{
    Edition = 3;
    struct Case {
        int code;
        const char* line2;
    };
    const Case cases[] = {
        {-1, "The Tilewright is not running from the correct Zul Shared directory."},
        {-2, "The Tessellar Symbol Set (uvomap horizontal hex.set) has not been properly installed."},
        {-3, "The Tessellar Tiles directory has not been properly installed."},
        {-4, "The Tilewright System directory has not been properly installed."},
    };
    for (const Case& c : cases) {
        QDir(root_ + "Zul Shared").removeRecursively();
        // For codes -2, -3 and -4 exactly one part is left out. For -1 a full install is made, but
        // ProgramFolder is then pointed at a Tilewright folder outside Zul Shared.
        QString folder = MakeTilewrightInstall(c.code != -2, c.code != -3, c.code != -4);
        if (c.code == -1) folder = root_ + "Elsewhere/Tilewright/";
        ProgramFolder = folder;
        Dialogs::ResetScript();
        // One button answers the confirmation, whose lines are joined with "\n\r" as the expected
        // text shows.
        Dialogs::QueueButton(1);
        EXPECT_EQ(InitProgramFolders(), c.code);
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        const auto& asked = Dialogs::Asked()[0];
        EXPECT_EQ(asked.title, QStringLiteral("Tilewright"));
        EXPECT_EQ(asked.type, QStringLiteral("mtConfirmation"));
        EXPECT_EQ(asked.text, QStringLiteral("This installation of Tilewright is incorrect or incomplete.\n\r") +
                                  QLatin1String(c.line2) +
                                  QStringLiteral("\n\rPlease re-install Tilewright to correct the problem.\n\r"
                                                 "Tilewright will now close."));
    }
}

TEST_F(Folders, ProgramFolderIsFilledFromTheInstalledFiles)
{
    const QString installed = root_ + "installed/";
    QDir().mkpath(installed + "system");
    ASSERT_TRUE(QelTest::WriteAll(installed + "system/xpal.bmp", "new"));
    ASSERT_TRUE(QelTest::WriteAll(installed + "readme.txt", "r"));
    ASSERT_TRUE(QelTest::WriteAll(installed + "qel3", "an executable"));
    QDir().mkpath(installed + "undo/123");
    ASSERT_TRUE(QelTest::WriteAll(installed + "undo/123/op_1.dat", "u"));
    const QString user = root_ + "user/";
    QDir().mkpath(user);
    ASSERT_TRUE(QelTest::WriteAll(user + "readme.txt", "kept"));
    // A return of 0 means the fill succeeded.
    EXPECT_EQ(FillProgramFolder(installed, user), 0);
    EXPECT_EQ(QelTest::ReadAll(user + "system/xpal.bmp"), QByteArray("new"));
    // A file already in the user folder is kept, not overwritten by the installed copy.
    EXPECT_EQ(QelTest::ReadAll(user + "readme.txt"), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo::exists(user + "qel3"));   // only the data folders are copied
    // The undo tree is not copied either, even though it holds data files.
    EXPECT_FALSE(QFileInfo::exists(user + "undo"));
}
