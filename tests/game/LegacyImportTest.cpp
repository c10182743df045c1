// A whole import of an older-edition game beside its legacy map and set: the map and the game
// written, the old files moved only after, the game file read back equal; a missing map leaves
// every file where it was.
#include "QelTest.h"

#include "LegacyFiles.h"
#include "LegacyGameFile.h"
#include "MainFormFixture.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_records.h"
#include "game/Legacy_game.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class LegacyImport : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        InitProgramFolders();
        dir_ = ProgramFolder + "old games/";
        QDir().mkpath(dir_);
        ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
        LegacyFiles::Map m;
        m.cols = 4;
        m.rows = 3;
        m.terrainSet = "C:\\QEL2\\Sets\\old.set";
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.map", m.Build()));
        game_.mapName = QStringLiteral("C:\\QEL2\\Maps\\..\\old.map");
        game_.units.push_back(game_.units[0]);
        game_.units[1].location = 40;   // not on the map
        game_.units[0].location = 5;
        game_.turnNames = {QStringLiteral("Set up"), QStringLiteral("First")};
    }
    bool Exists(const QString& name) const { return QFile::exists(dir_ + name); }
    bool Preserved(const QString& name) const { return Exists("QEL3 Auto Preserve/" + name); }

    QString dir_;
    LegacyGameFile::Game game_;
};

TEST_F(LegacyImport, WritesTheMapAndTheGameThenPreservesTheOldFiles)
{
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "battle.ops", game_.Build()));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);   // the set's conversion notice
    ASSERT_TRUE(ImportLegacyGame(dir_ + "battle.ops"));
    EXPECT_TRUE(Exists("battle.qm3"));
    EXPECT_TRUE(Exists("battle.gme"));
    EXPECT_FALSE(Exists("battle.ops"));
    EXPECT_TRUE(Preserved("battle.ops"));
    EXPECT_TRUE(Preserved("old.map"));
    EXPECT_EQ(GameData.GameFileName, dir_ + "battle.gme");
    ASSERT_EQ(GameObjects.size(), 3u);   // two units and the class's template
    EXPECT_EQ(GameObjects[0].location, 5);
    EXPECT_EQ(GameObjects[1].location, -1);
    EXPECT_EQ(GameObjects[2].kind, 4);
    EXPECT_EQ(GameData.ForcePoolList.back().name, QStringLiteral("Out of Play"));
    const std::vector<units_struct> objects = GameObjects;
    const int turns = static_cast<int>(GameData.TurnNames.size());

    ASSERT_TRUE(LoadGameFile(dir_ + "battle.gme", false, false, false));
    ASSERT_EQ(GameObjects.size(), objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(GameObjects[i].typeName, objects[i].typeName);
        EXPECT_EQ(GameObjects[i].location, objects[i].location);
        EXPECT_EQ(GameObjects[i].templateIndex, objects[i].templateIndex);
    }
    EXPECT_EQ(static_cast<int>(GameData.TurnNames.size()), turns);
}

TEST_F(LegacyImport, AMissingMapOrADamagedFileLeavesEveryFileWhereItWas)
{
    game_.mapName = QStringLiteral("elsewhere.map");
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "battle.ops", game_.Build()));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    bool replaced = true;
    EXPECT_FALSE(ImportLegacyGame(dir_ + "battle.ops", &replaced));
    EXPECT_FALSE(replaced);
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Could not locate map elsewhere.map"));

    LegacyGameFile::Game damaged;
    damaged.badEnd = 6;
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "damaged.ops", damaged.Build()));
    EXPECT_FALSE(ImportLegacyGame(dir_ + "damaged.ops", &replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Error: Player Defs."));
    for (const char* name : {"battle.ops", "damaged.ops", "old.map", "old.set"}) EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("battle.gme"));
    EXPECT_FALSE(Exists("QEL3 Auto Preserve"));
}

}  // namespace
