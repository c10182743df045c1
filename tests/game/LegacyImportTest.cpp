// A whole import of an older-edition game beside its legacy map, set, card set and info pages:
// the map and the game written, the old files moved only after, the game file read back equal;
// a missing map, a missing set, a failing save and a cancelled password window each leave every
// file where it was; names read from the file reach nothing outside its folder.
#include "QelTest.h"

#include "LegacyFiles.h"
#include "LegacyGameFile.h"
#include "MainFormFixture.h"
#include "SmallDisk.h"
#include "WriteTargets.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_file.h"
#include "core/Game_records.h"
#include "game/Legacy_game.h"
#include "game/Player_passwords.h"
#include "game/forms/TGMELegacyPasswords.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "view/Game_commands.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>

#include <unistd.h>

namespace {

using LegacyGameFile::Game;

class LegacyImportFiles : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        InitProgramFolders();
        dir_ = ProgramFolder + "old games/";
        QDir().mkpath(dir_);
        WriteOldMapAndSet();
        game_.mapName = QStringLiteral("C:\\QEL2\\Maps\\..\\old.map");
        game_.units.push_back(game_.units[0]);
        game_.units[1].location = 40;   // not on the map
        game_.units[0].location = 5;
        game_.turnNames = {QStringLiteral("Set up"), QStringLiteral("First")};
    }
    // The older edition's set and its 4 x 3 map beside the game.
    void WriteOldMapAndSet()
    {
        ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
        LegacyFiles::Map m;
        m.cols = 4;
        m.rows = 3;
        m.terrainSet = "C:\\QEL2\\Sets\\old.set";
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.map", m.Build()));
    }
    bool Exists(const QString& name) const { return QFile::exists(dir_ + name); }
    bool Preserved(const QString& name) const { return Exists("QEL3 Auto Preserve/" + name); }
    void WriteGame() { ASSERT_TRUE(QelTest::WriteAll(dir_ + "battle.ops", game_.Build())); }
    bool Import() { return ImportLegacyGame(nullptr, dir_ + "battle.ops"); }
    // The notices of an import that gets as far as the card set: the set converted, the three
    // sheets of the card set renamed.
    static void AnswerNotices(bool cards)
    {
        for (int i = 0; i < (cards ? 4 : 1); ++i) Dialogs::QueueButton(1, Dialogs::Kind::Message);
    }
    // Every file under the folder, relative to it.
    static QStringList FilesUnder(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    // A card set "deck.set" holding card set 1 (one card symbol) with its three old sheets, two
    // hand pools (one without a name) with a card each, and a picture and a text page.
    void AddCardsAndPages()
    {
        LegacyFiles::Set cards = LegacyFiles::SmallSet();
        cards.terrain.clear();
        cards.terrainOrder.clear();
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "deck-C1.set", cards.Build()));
        for (int n = 1; n <= 3; ++n) {
            TBitmap b(10 * n, 10 * n);
            ASSERT_TRUE(b.SaveToFile(dir_ + QString("deck-C1%1.BMP").arg(n)));
        }
        LegacyGameFile::Class cardClass;
        cardClass.name = QStringLiteral("Card");
        cardClass.symbol = 0;
        cardClass.types[0] = 10;
        cardClass.types[1] = 0;   // card set 1
        game_.classes.push_back(cardClass);
        LegacyGameFile::Pool north, unnamed;
        north.name = QStringLiteral("North hand");
        north.type = 2;
        unnamed.name.clear();
        unnamed.type = 2;
        unnamed.controller = 202;   // above 201: every player
        game_.pools = {north, unnamed};
        for (int pool : {0, 1}) {
            LegacyGameFile::Unit card;
            card.unitClass = 1;
            card.types[0] = 10;
            card.flags = 8;
            card.location = pool;
            game_.units.push_back(card);
        }
        game_.cardSet = QStringLiteral("deck.set");
        game_.infoPages = QStringLiteral("pages");
        auto record = [](int number, const QByteArray& name) {
            return QByteArray(";") + char(number) + char(name.size()) + QByteArray(8, ' ') + name;
        };
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "pages.IPX", record(1, "Rules") + record(2, "Map")));
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "pages.T1", QByteArray("Move first.\r\nThen fight.\r\n")));
        ASSERT_TRUE(TBitmap(8, 6).SaveToFile(dir_ + "pages.B2"));
    }

    QString dir_;
    Game game_;
};

// The older files of a game with cards and pages, as written by AddCardsAndPages.
const char* const kOldFiles[] = {"battle.ops", "old.map", "old.set", "deck-C1.set", "deck-C11.BMP", "deck-C12.BMP",
                                 "deck-C13.BMP", "pages.IPX", "pages.T1", "pages.B2"};

TEST_F(LegacyImportFiles, WritesTheMapAndTheGameThenPreservesTheOldFiles)
{
    AddCardsAndPages();
    game_.players.push_back(game_.players[0]);
    game_.players[1].name = QStringLiteral("Blue");
    WriteGame();
    AnswerNotices(true);
    Dialogs::QueueModal(QDialog::Rejected);   // the log-on window
    ASSERT_TRUE(Import());
    // The set's conversion is told once, when the converted set is on disk with the rest.
    const auto converted = std::count_if(Dialogs::Asked().begin(), Dialogs::Asked().end(), [](const Dialogs::Request& r) {
        return r.text == QLatin1String("Symbol Set Converted to QEL3 Format.");
    });
    EXPECT_EQ(converted, 1);
    EXPECT_TRUE(Exists("old.qm3"));   // the map keeps its own name
    EXPECT_FALSE(Exists("battle.qm3"));
    EXPECT_TRUE(Exists("battle.gme"));
    EXPECT_TRUE(Exists("deck-C1.ust"));
    EXPECT_TRUE(Exists("pagesI2.bmp"));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Exists(QString("deck-C1-U%1.BMP").arg(n))) << n;
    for (const char* name : kOldFiles) {
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_TRUE(Preserved(name)) << name;
    }
    EXPECT_EQ(GameData.GameFileName, dir_ + "battle.gme");
    ASSERT_EQ(GameObjects.size(), 6u);   // two units, two cards, a template per class
    EXPECT_EQ(GameObjects[0].location, 5);
    EXPECT_EQ(GameObjects[1].location, -1);
    EXPECT_EQ(GameObjects[2].kind, 2);
    EXPECT_EQ(GameData.ForcePoolList.back().name, QStringLiteral("Out of Play"));
    ASSERT_EQ(CardContainers.size(), 2u);
    EXPECT_EQ(CardContainers[0].name, QStringLiteral("North hand"));
    EXPECT_EQ(CardContainers[1].name, QStringLiteral("Card Hand2"));   // the second hand
    EXPECT_EQ(CardContainers[1].owner, 200);
    EXPECT_EQ(CardContainers[0].pile, std::vector<int>{2});
    EXPECT_EQ(CardContainers[1].pile, std::vector<int>{3});
    ASSERT_EQ(GameData.GamePages.size(), 2u);
    ASSERT_EQ(GameData.FacingSets.size(), PlayerList.size());
    EXPECT_EQ(GameData.FacingSets[0].name, QStringLiteral("No Facing"));
    EXPECT_EQ(GameData.FacingSets[0].sizes.size(), 3u);

    const std::vector<units_struct> objects = GameObjects;
    const std::vector<card_class> groups = CardContainers;
    const std::vector<infoPage_struct> pages = GameData.GamePages;
    const int turns = static_cast<int>(GameData.TurnNames.size());
    const QString cardSet = UnitSymbolSets.at(std::size_t(objects[2].symbolSet)).FileName;
    EXPECT_EQ(cardSet, dir_ + "deck-C1.ust");

    ResetAllData();
    ASSERT_TRUE(LoadGameFile(dir_ + "battle.gme", false, false, false));
    ASSERT_EQ(GameObjects.size(), objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GameObjects[i].typeName, objects[i].typeName);
        EXPECT_EQ(GameObjects[i].kind, objects[i].kind);
        EXPECT_EQ(GameObjects[i].location, objects[i].location);
        EXPECT_EQ(GameObjects[i].templateIndex, objects[i].templateIndex);
        EXPECT_EQ(GameObjects[i].cardGroup, objects[i].cardGroup);
        EXPECT_EQ(GameObjects[i].forcePool, objects[i].forcePool);
    }
    ASSERT_EQ(CardContainers.size(), groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(CardContainers[i].name, groups[i].name);
        EXPECT_EQ(CardContainers[i].pile, groups[i].pile);
    }
    ASSERT_EQ(GameData.GamePages.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(GameData.GamePages[i].pageTitle, pages[i].pageTitle);
        EXPECT_EQ(GameData.GamePages[i].textLines, pages[i].textLines);
        // The reader finds a picture by its plain name beside the game and keeps where it found it.
        EXPECT_EQ(QFileInfo(GameData.GamePages[i].imageFileName).fileName(), QFileInfo(pages[i].imageFileName).fileName());
    }
    EXPECT_NE(GameData.GamePages[1].imageBitmap, nullptr);
    EXPECT_EQ(static_cast<int>(GameData.TurnNames.size()), turns);
    ASSERT_GE(GameObjects[2].symbolSet, 0);
    EXPECT_EQ(UnitSymbolSets.at(std::size_t(GameObjects[2].symbolSet)).FileName, cardSet);
}

// Text-valued class rows of every length (a shorter text is filled with 0 bytes) become action
// values of that text; the game written reopens with them, and every definition's stored second
// value is 0.
TEST_F(LegacyImportFiles, ClassTextsOfEveryLengthReopenEqual)
{
    const std::vector<std::array<int, 4>> rows = {
        {0, 0, 0, 0}, {72, 0, 0, 0}, {72, 73, 0, 0}, {72, 73, 74, 0}, {72, 73, 74, 75}, {72, 0, 74, 75}};
    const char* const texts[] = {"", "H", "HI", "HIJ", "HIJK", "H"};
    game_.classes.clear();
    game_.units.clear();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        LegacyGameFile::Class c;
        c.name = QStringLiteral("Class %1").arg(k);
        c.types[0] = 2;        // text
        c.values[0] = rows[k];
        c.types[2] = 1;        // a number
        c.values[2] = {0, 0, 1, 200};
        game_.classes.push_back(c);
        LegacyGameFile::Unit u;
        u.unitClass = static_cast<int>(k);
        u.location = static_cast<int>(k);
        game_.units.push_back(u);
    }
    game_.valueNames = {QStringLiteral("Label"), QStringLiteral("Defence"), QStringLiteral("Attack")};
    WriteGame();
    AnswerNotices(false);
    Dialogs::QueueModal(QDialog::Rejected);   // the log-on window
    ASSERT_TRUE(Import());
    const std::vector<units_struct> objects = GameObjects;
    const std::vector<action_vals_struct> defs = ActionValueDefs;
    // The texts as converted, before any writer or reader could cut them.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(objects[k].actionValues.empty());
        EXPECT_EQ(objects[k].actionValues[0].text, QLatin1String(texts[k]));
    }
    const QByteArray written = QelTest::ReadAll(dir_ + "battle.gme");
    ASSERT_FALSE(written.isEmpty());

    ResetAllData();
    Dialogs::ResetScript();
    ASSERT_TRUE(LoadGameFile(dir_ + "battle.gme", false, false, false));
    EXPECT_TRUE(Dialogs::Asked().empty());
    // The file the import wrote is the file a save of what it reads writes: a text written with
    // more than its letters (cut again when read) differs here.
    ASSERT_TRUE(SaveGameFile(dir_ + "battle.gme", false));
    EXPECT_EQ(QelTest::ReadAll(dir_ + "battle.gme"), written);
    ASSERT_EQ(ActionValueDefs.size(), 3u);
    for (std::size_t d = 0; d < defs.size(); ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(ActionValueDefs[d].name, defs[d].name);
        EXPECT_EQ(ActionValueDefs[d].valueType, defs[d].valueType);
        EXPECT_EQ(ActionValueDefs[d].option, 0);
    }
    EXPECT_EQ(ActionValueDefs[1].valueType, -1);   // "Defence": no class gives it a type
    ASSERT_EQ(GameObjects.size(), objects.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& values = GameObjects[k].actionValues;
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].definition, 0);
        EXPECT_EQ(values[0].text, QLatin1String(texts[k]));
        EXPECT_EQ(values[1].definition, 2);
        EXPECT_EQ(values[1].value, 450);
        EXPECT_EQ(GameObjects[k].typeName, objects[k].typeName);
        EXPECT_EQ(GameObjects[k].location, objects[k].location);
    }
}

// Each failure shows its message and moves nothing: the older files stay where they were and no
// game file is left.
TEST_F(LegacyImportFiles, AFailureLeavesEveryFileWhereItWas)
{
    AddCardsAndPages();
    LegacyFiles::Map gone;
    gone.terrainSet = "gone.set";
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "gone.map", gone.Build()));
    const struct {
        const char* name;
        const char* mapName;
        bool saveFails;
        const char* message;
    } cases[] = {
        {"missing map", "elsewhere.map", false, "Could not locate map elsewhere.map"},
        {"missing set", "gone.map", false, "Could not locate symbol set gone.set"},
        {"failing save", "old.map", true, "Error: Could not open the game file for write."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ResetScript();
        game_.mapName = QLatin1String(c.mapName);
        WriteGame();
        if (c.saveFails) {
            ASSERT_TRUE(QDir().mkpath(dir_ + "battle.gme"));   // a folder in the way
        }
        if (c.saveFails) AnswerNotices(true);
        else if (c.mapName == QLatin1String("gone.map")) Dialogs::QueueCancel(Dialogs::Kind::Open);   // the set looked for
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_FALSE(Import());
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        bool told = false;
        for (const Dialogs::Request& r : Dialogs::Asked()) told = told || r.text == QLatin1String(c.message);
        EXPECT_TRUE(told);
        for (const char* name : kOldFiles) EXPECT_TRUE(Exists(name)) << name;
        EXPECT_FALSE(Exists("QEL3 Auto Preserve"));
        EXPECT_FALSE(QFileInfo(dir_ + "battle.gme").isFile());
        EXPECT_EQ(GameData.GameActive, 0);
        if (c.saveFails) QDir(dir_ + "battle.gme").removeRecursively();
    }
}

// A damaged file changes nothing at all, not even the open document.
TEST_F(LegacyImportFiles, ADamagedFileLeavesTheOpenDocument)
{
    Game damaged;
    damaged.badEnd = 6;
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "damaged.ops", damaged.Build()));
    GameData.GameFileName = QStringLiteral("open.gme");
    GameObjects.resize(3);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(ImportLegacyGame(nullptr, dir_ + "damaged.ops"));
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Error: Player Defs."));
    EXPECT_EQ(GameData.GameFileName, QStringLiteral("open.gme"));
    EXPECT_EQ(GameObjects.size(), 3u);
    EXPECT_TRUE(Exists("damaged.ops"));
}

// The map name, the card set name and the info-page file are plain names looked for beside the
// game: "../" and drive letters lead nowhere, files of those names elsewhere are neither read
// nor moved, and nothing is written outside the folder.
TEST_F(LegacyImportFiles, NamesFromTheFileStayInItsFolder)
{
    const QString outside = ProgramFolder + "outside/";
    QDir().mkpath(outside);
    LegacyFiles::Set cards = LegacyFiles::SmallSet();
    ASSERT_TRUE(QelTest::WriteAll(outside + "deck-C1.set", cards.Build()));
    ASSERT_TRUE(QelTest::WriteAll(outside + "pages.IPX", QByteArray(";\x01\x01        R")));
    ASSERT_TRUE(QelTest::WriteAll(outside + "pages.T1", QByteArray("text\n")));
    const QStringList before = FilesUnder(outside);
    LegacyGameFile::Class cardClass;
    cardClass.types[0] = 10;
    game_.classes.push_back(cardClass);
    game_.mapName = QStringLiteral("..\\..\\old.map");
    game_.cardSet = QStringLiteral("../outside/deck.set");
    game_.infoPages = QStringLiteral("C:\\..\\outside\\pages");
    WriteGame();
    AnswerNotices(false);
    Dialogs::QueueModal(QDialog::Rejected);   // the log-on window
    ASSERT_TRUE(Import());
    EXPECT_EQ(FilesUnder(outside), before);
    EXPECT_TRUE(GameData.GamePages.empty());
    EXPECT_EQ(UnitSymbolSets.size(), 1u);   // the map's unit set, no card set
    EXPECT_TRUE(Preserved("old.map"));
}

// Players with passwords of the older edition get new ones from the importer: the window lists
// them with a password box each; OK keeps what was typed as the player editor keeps it (an empty
// box: no password), Cancel ends the import with nothing written or moved.
TEST_F(LegacyImportFiles, PlayersWithPasswordsGetNewOnes)
{
    game_.players.resize(4);
    const char* names[] = {"Red", "Blue", "Green", "White"};
    for (std::size_t i = 0; i < 4; ++i) {
        game_.players[i].name = QLatin1String(names[i]);
        if (i != 1) game_.players[i].password[19] = 40 + int(i);   // Blue has none
    }
    WriteGame();

    LegacyImport import;
    ASSERT_TRUE(ReadLegacyImport(dir_ + "battle.ops", import));
    const std::vector<int> listed = LegacyPlayersWithPasswords(import.game);
    ASSERT_EQ(listed, (std::vector<int>{0, 2, 3}));
    TGMELegacyPasswords window({"Red", "Green", "White"});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Passwords of the imported players"));
    ASSERT_EQ(window.ebPsw.size(), 3u);
    for (QLineEdit* box : window.ebPsw) EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    window.ebPsw[0]->setText("alpha");
    window.ebPsw[2]->setText("omega");
    window.btnOK->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    SetLegacyPasswords(import.game, listed, window.TypedPasswords());
    AnswerNotices(false);
    ASSERT_TRUE(InstallLegacyImport(import));

    ResetAllData();
    ASSERT_TRUE(LoadGameFile(dir_ + "battle.gme", false, false, false));
    ASSERT_EQ(PlayerList.size(), 4u);
    EXPECT_TRUE(IsHashedPassword(PlayerList[0].password));
    EXPECT_TRUE(PasswordMatches(PlayerList[0].password, "alpha"));
    EXPECT_FALSE(PasswordMatches(PlayerList[0].password, "omega"));
    EXPECT_TRUE(PlayerList[1].password.isEmpty());
    EXPECT_TRUE(PlayerList[2].password.isEmpty());
    EXPECT_TRUE(PasswordMatches(PlayerList[3].password, "omega"));

    // Cancel, from the command: the window is asked for, nothing is written or moved.
    QFile::rename(dir_ + "QEL3 Auto Preserve/battle.ops", dir_ + "battle.ops");
    QFile::rename(dir_ + "QEL3 Auto Preserve/old.map", dir_ + "old.map");
    QDir(dir_ + "QEL3 Auto Preserve").removeRecursively();
    for (const char* name : {"battle.gme", "old.qm3"}) QFile::remove(dir_ + name);
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
    const QStringList before = FilesUnder(dir_);
    Dialogs::ResetScript();
    Dialogs::QueueModal(QDialog::Rejected);
    EXPECT_FALSE(Import());
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("GMELegacyPasswords"));
    EXPECT_EQ(FilesUnder(dir_), before);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// An earlier conversion in the way of the import's map or game: a file marked read-only stays and
// the import stops with the writer's message; a link to one is written through, and the earlier
// file is kept as ".bak" beside the file the link names.
TEST_F(LegacyImportFiles, AnEarlierConversionMarkedReadOnlyStaysAndALinkedOneIsBackedUpBesideItsFile)
{
    using QelTest::Target;
    // A first import tells the names the import writes.
    WriteGame();
    AnswerNotices(false);
    Dialogs::QueueModal(QDialog::Rejected);   // the log-on window
    ASSERT_TRUE(Import());
    const QString mapOut = MapFileName, gameOut = GameData.GameFileName;
    const QString mapMessage = "Could not save map file: " + mapOut;
    const QString gameMessage = "Error: Could not open the game file for write.";
    const struct {
        Target kind;
        bool map;   // the map in the way, else the game
        const char* message;
    } cases[] = {
        {Target::ReadOnly, true, "map"}, {Target::ReadOnly, false, "game"},
        {Target::LinkToReadOnly, true, "map"}, {Target::Link, true, nullptr}, {Target::Link, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << (c.map ? " map" : " game"));
        // The older files again, as before the first import.
        QDir(dir_ + "QEL3 Auto Preserve").removeRecursively();
        QDir(dir_ + "linked").removeRecursively();
        for (const QString& out : {mapOut, gameOut}) QFile::remove(out);
        WriteOldMapAndSet();
        WriteGame();
        const QString path = c.map ? mapOut : gameOut;
        const QString file = QelTest::MakeWriteTarget(path, c.kind, "earlier");
        ASSERT_FALSE(file.isEmpty());

        Dialogs::ResetScript();
        AnswerNotices(false);
        if (c.message) Dialogs::QueueButton(1, Dialogs::Kind::Message);
        else Dialogs::QueueModal(QDialog::Rejected);
        EXPECT_EQ(Import(), c.message == nullptr);
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        if (c.message) {
            bool told = false;
            for (const Dialogs::Request& r : Dialogs::Asked())
                told = told || r.text == (c.map ? mapMessage : gameMessage);
            EXPECT_TRUE(told);
            EXPECT_EQ(QelTest::ReadAll(file), QByteArray("earlier"));
            EXPECT_EQ(QelTest::FileMode(file), 0444);
            EXPECT_TRUE(Exists("battle.ops"));   // nothing moved
        } else {
            EXPECT_EQ(QelTest::ReadAll(file + ".bak"), QByteArray("earlier"));
            EXPECT_FALSE(QFile::exists(path + ".bak"));
            EXPECT_NE(QelTest::ReadAll(file), QByteArray("earlier"));
            EXPECT_GT(QFileInfo(file).size(), 0);
        }
        if (QelTest::IsLinkTarget(c.kind)) {
            EXPECT_TRUE(QelTest::LinkKept(path));
        }
    }
}


// The map of an imported game keeps the line types it brought, whatever ".ldf" lies beside its
// set; a map that brought none takes the ".ldf"'s.
TEST_F(LegacyImportFiles, TheImportedMapKeepsItsLineTypes)
{
    QByteArray ldf;
    for (std::int32_t v : {100, 10300, 3, 1}) ldf += QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(8, '0'));
    ldf += QByteArray("Decoy") + QByteArray(1, '\0');
    for (std::int32_t v : {1, 255, 1, 2, 3}) ldf += QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(8, '0'));
    ldf += QByteArray(1, '\xFE');
    const struct {
        const char* what;
        std::vector<LegacyFiles::LineType> types;
        std::vector<QString> expected;
    } cases[] = {
        {"a map with types of its own", {{1, {1, 2, 3}, "Road", 1}, {2, {1, 1, 2}, "Track", 2}}, {"Road", "Track"}},
        {"a map without types", {}, {"Decoy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QelTest::ResetProgramState();
        QDir(dir_).removeRecursively();
        QDir().mkpath(dir_);
        ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.ldf", ldf));
        LegacyFiles::Map m;
        m.cols = 4;
        m.rows = 3;
        m.terrainSet = "C:\\QEL2\\Sets\\old.set";
        m.lineTypes = c.types;
        m.lines = {{0, 0, 0x10, 0}, {1, 0, 0, 0x08}};
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.map", m.Build()));
        WriteGame();
        Dialogs::ResetScript();
        AnswerNotices(false);
        Dialogs::QueueModal(QDialog::Rejected);   // the log-on window
        ASSERT_TRUE(Import());
        std::vector<QString> names;
        for (const linedefs_struct& d : LineDefs) names.push_back(d.LineName);
        EXPECT_EQ(names, c.expected);
    }
}

// An import that is refused, or that meets a disk filling on the way, leaves every file as it
// was: the outputs (sets, map, game) are checked before anything is written, and what was written
// is put in place only once all of it is. After a set that could not be written nothing says the
// set could not be found. Each case on a small file system of its own, as root and as an ordinary
// user.
TEST_F(LegacyImportFiles, ARefusedImportChangesNoFile)
{
    using QelTest::Target;
    if (!QelTest::CanMountSmallDisk()) GTEST_SKIP() << "a small file system needs root to mount";
    // The sizes of what an import writes, from one with room for everything.
    WriteGame();
    AnswerNotices(false);
    Dialogs::QueueModal(QDialog::Rejected);   // the log-on window
    ASSERT_TRUE(Import());
    std::map<std::string, std::int64_t> size;
    for (const char* out : {"old.tst", "old.ust", "old.qm3", "battle.gme"}) size[out] = QFileInfo(dir_ + out).size();
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    const auto pages = [&](std::initializer_list<const char*> files) {
        std::int64_t n = 0;
        for (const char* f : files) n += (size[f] + page - 1) / page * page;
        return n;
    };

    struct Case {
        const char* what;
        std::function<void(const QString& dir)> fault;
        std::function<QString(const QString& dir)> message;
    };
    const auto gameRefused = [](const QString&) { return QStringLiteral("Error: Could not open the game file for write."); };
    const auto mapRefused = [](const QString& dir) { return "Could not save map file: " + dir + "old.qm3"; };
    const Case cases[] = {
        {"the game file marked read-only",
         [](const QString& dir) { ASSERT_FALSE(QelTest::MakeWriteTarget(dir + "battle.gme", Target::ReadOnly, "earlier").isEmpty()); },
         gameRefused},
        {"the game file a link to one marked read-only",
         [](const QString& dir) {
             ASSERT_FALSE(QelTest::MakeWriteTarget(dir + "battle.gme", Target::LinkToReadOnly, "earlier").isEmpty());
         },
         gameRefused},
        {"a folder of the game file's name",
         [](const QString& dir) {
             QFile::remove(dir + "battle.gme");
             ASSERT_TRUE(QDir().mkpath(dir + "battle.gme"));
         },
         gameRefused},
        {"the map file marked read-only",
         [](const QString& dir) { ASSERT_FALSE(QelTest::MakeWriteTarget(dir + "old.qm3", Target::ReadOnly, "earlier").isEmpty()); },
         mapRefused},
        {"the disk fills while the game is written",
         [&](const QString& dir) { ASSERT_TRUE(QelTest::LeaveFree(dir + "filler", pages({"old.tst", "old.ust", "old.qm3"}))); },
         [](const QString&) { return QStringLiteral("Error: Could not write the game file."); }},
        {"the disk fills while the map is written",
         [&](const QString& dir) { ASSERT_TRUE(QelTest::LeaveFree(dir + "filler", pages({"old.tst", "old.ust"}))); },
         mapRefused},
        {"the disk fills while the unit set is written",
         [&](const QString& dir) { ASSERT_TRUE(QelTest::LeaveFree(dir + "filler", pages({"old.tst"}))); },
         [](const QString& dir) { return "Error: Could not save the symbol set file " + dir + "old.ust."; }},
    };
    // Every file under the folder with its bytes (a folder as a name alone), hidden ones too.
    const auto everything = [](const QString& dir) {
        std::map<QString, QByteArray> all;
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QDir(dir).relativeFilePath(path);
            if (name == "filler" || name.startsWith("program")) continue;
            const QFileInfo info(path);
            all[name] = info.isSymLink() ? "link to " + QFile::encodeName(info.symLinkTarget())
                                         : info.isDir() ? QByteArray("folder") : QelTest::ReadAll(path);
        }
        return all;
    };
    for (const QelTest::DiskUser user : {QelTest::DiskUser::Root, QelTest::DiskUser::Ordinary}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (user == QelTest::DiskUser::Root ? ", as root" : ", as an ordinary user"));
            const bool passed = QelTest::RunOnSmallDisk(4 << 20, user, [&](const QString& dir) {
                QelTest::ResetProgramState();
                ProgramFolder = dir + "program/";
                QDir().mkpath(ProgramFolder);
                InitProgramFolders();
                dir_ = dir;
                WriteOldMapAndSet();
                WriteGame();
                // An earlier import's files, edited since.
                ASSERT_TRUE(QelTest::WriteAll(dir + "old.qm3", "earlier map"));
                ASSERT_TRUE(QelTest::WriteAll(dir + "battle.gme", "earlier game"));
                c.fault(dir);
                const std::map<QString, QByteArray> before = everything(dir);
                Dialogs::ResetScript();
                EXPECT_FALSE(Import());
                EXPECT_EQ(everything(dir), before);
                EXPECT_EQ(GameData.GameActive, 0);
                bool told = false;
                for (const Dialogs::Request& r : Dialogs::Asked()) {
                    told = told || r.text == c.message(dir);
                    EXPECT_FALSE(r.text.startsWith("Could not locate symbol set")) << r.text.toStdString();
                    EXPECT_NE(r.text, "Symbol Set Converted to QEL3 Format.");   // nothing was converted
                }
                EXPECT_TRUE(told) << c.message(dir).toStdString();
            });
            EXPECT_TRUE(passed);
        }
    }
}

}  // namespace
