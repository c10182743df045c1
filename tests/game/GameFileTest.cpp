// The game file: written and read back equal, its exact bytes, older versions, the replay start
// point, undo snapshots, damaged files refused without touching the open game, and a game's map
// and sets found and opened.
#include "QelTest.h"

#include "ByteBuilder.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/Sample_game.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "core/Play_records.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Dialogs::Kind;
using Ints = std::vector<int>;

// Shorthand for GameObjects[i]; there is no bounds check, so i must be a valid index.
units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// Byte arrays compared, a difference reported by its offset.
::testing::AssertionResult SameBytes(const QByteArray& a, const QByteArray& b)
{
    // On a mismatch it walks to the first differing offset, which is the shorter size when one
    // array is a prefix of the other. It reports both sizes, that offset and up to 12 bytes from
    // it in each array, in hex.
    if (a == b) return ::testing::AssertionSuccess();
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << i << ": " << a.mid(i, 12).toHex().toStdString() << " / "
                                         << b.mid(i, 12).toHex().toStdString();
}

// ---- the tiny game, byte by byte ---------------------------------------------------------------

// The counts of the tiny game, in file order; one can be replaced to make a damaged file.
enum Count { kSets, kObjects, kActions, kDefs, kClasses, kPlayers, kPages, kHistory, kPools, kFacings,
             // One entry per count in the order TinyFile writes them; kNone means that no count is
             // replaced.
             kFlips, kStatus, kTurns, kAlliances, kTecSymbols, kTecLines, kGroups, kReplay, kNone };

// Settings for TinyFile. bad and value replace the one count named by bad. marker replaces every
// marker when it is not 0. version, players and alliances change the header, the player records
// and the alliance lists.
struct Tiny {
    Count bad = kNone;
    int value = 0;
    int marker = 0;    // not 0: every marker holds this value
    int version = 301;
    int players = 1;
    int alliances = -1;  // lists of allies; -1: one per player
};

QByteArray TinyFile(const Tiny& t = {})
{
    Bytes b;
    // Writes the real count n unless this is the count chosen by t.bad, which gets t.value
    // instead. The records after it are still written for n, so the count disagrees with the data
    // that follows.
    auto count = [&](Count c, int n) { b.I(t.bad == c ? t.value : n); };
    auto marker = [&](int m) { b.I(t.marker ? t.marker : m); };
    // The version leads the file; the current 301 appears as 0000012d, four bytes with the high
    // byte first.
    b.I(t.version).S("C:\\Maps\\Tiny.qm3");
    count(kSets, 1);
    b.S("Units.ust");
    count(kObjects, 1);
    // The one object of MakeTinyGame, with id "1st", type "Infantry", symbol 3, facing 90 and
    // location 2 among its fields; its height is not among them.
    b.S("1st").S("Infantry").I(3).I(0).I(-1).I(0).I(0).I(1).I(-1).I(90).I(2).I(-1).I(1).I(0);
    count(kActions, 1);
    b.I(0).S("").I(4);
    b.I(-1).I(0).I(0).I(0).I(-1).I(-1).I(0).I(0);
    // Forty zero bytes of the object record follow its action values.
    for (int i = 0; i < 40; ++i) b.B(0);
    marker(64000);
    count(kDefs, 0);
    b.I(0);  // turn
    count(kClasses, 0);
    for (int i = 0; i < 120; ++i) b.B(0);
    count(kPlayers, t.players);
    for (int p = 0; p < t.players; ++p) {
        b.S(p == 0 ? "Blue" : "Red").S("");
        // Above version 300, each player record holds two ints at this point; at 300 and below it
        // holds a single byte, 7, which reads back as legacyValueA.
        if (t.version > 300) b.I(0).I(-1);
        else b.B(7);
        b.I(-1).I(-1).I(0).S("").I(5).I(10).I(0).I(0).I(0).I(-1).I(0).I(0).I(0).I(0);
    }
    count(kPages, 0);
    count(kHistory, 0);
    count(kPools, 0);
    count(kFacings, 0);
    marker(32768);
    count(kFlips, 0);
    count(kStatus, 0);
    marker(33000);
    b.B(0).B(0).B(0).B(0);
    count(kTurns, 0);
    marker(33001);
    // A negative alliances setting means one list per player. With {.alliances = 0} the file holds
    // no lists at all, and the loader must make them up.
    const int lists = t.alliances < 0 ? t.players : t.alliances;
    count(kAlliances, lists);
    for (int p = 0; p < lists; ++p) b.I(0);
    marker(32769);
    b.B(0).B(0);
    for (int i = 0; i < 10; ++i) b.I(0);
    for (int i = 0; i < 10; ++i) b.B(0);
    b.S("");
    marker(32770);
    count(kTecSymbols, 0);
    count(kTecLines, 0);
    marker(32771);
    count(kGroups, 0);
    // The replay count closes the file; at turn 0 nothing further is appended.
    count(kReplay, 0);
    return b.b;
}

// The program state that TinyFile describes.
void MakeTinyGame()
{
    MapFileName = "C:\\Maps\\Tiny.qm3";
    UnitSymbolSets.resize(1);
    UnitSymbolSets[0].FileName = "Units.ust";
    const int u = NewObject(1);
    O(u).id = "1st";
    O(u).typeName = "Infantry";
    O(u).symbol = 3;
    O(u).facing = 90;
    O(u).location = 2;
    O(u).moved = 1;
    O(u).actionValues.push_back({0, 4, QString()});
    // Set so the round trip shows that height is dropped: it reads back as 0.
    O(u).height = 12;  // not stored
    PlayerList.resize(1);
    PlayerList[0].name = "Blue";
    // One alliance list for the one player, matching the count the builder writes.
    GameData.AllianceLists.resize(1);
}

// ---- a game with every kind of record ---------------------------------------------------------

void MakeFullGame()
{
    MapFileName = "/games/maps/Full.qm3";
    UnitSymbolSets.resize(2);
    UnitSymbolSets[0].FileName = "/sets/A.ust";
    UnitSymbolSets[1].FileName = "/sets/B.ust";

    // The template takes index 0 and is its own flip partner; the unit at index 1 points at it
    // through templateIndex.
    const int tmpl = NewObject(4);
    O(tmpl).typeName = "Rifles";
    O(tmpl).flipPartner = tmpl;
    const int unit = NewObject(1);
    O(unit).templateIndex = tmpl;
    O(unit).location = 5;
    O(unit).facing = 270;
    O(unit).hiddenSymbol = 2;
    O(unit).hiddenSymbolSet = 1;
    O(unit).fought = 1;
    O(unit).legacyCode = 17;
    O(unit).legacyNumber = -4;
    O(unit).legacyClass = 2;
    O(unit).legacyValues[3][1] = 250;
    O(unit).legacyFlags[7] = 9;
    O(unit).actionValues = {{1, 10, "ten"}, {2, 0, "Long text"}};
    const int freed = NewObject(1);
    // The deleted slot, index 2, stays in the list with kind -1, so later indices keep their
    // places.
    DeleteObject(freed);
    const int pooled = NewObject(1);
    O(pooled).forcePool = 0;
    // onMap is index 4 and inPile index 5, so the deck's pile {inPile, onMap} reads back as {5,
    // 4}.
    const int onMap = NewObject(2), inPile = NewObject(2);
    O(onMap).cardGroup = 0;
    O(onMap).faceUp = 1;
    O(onMap).location = 7;
    O(onMap).symbolSet = 1;
    O(inPile).cardGroup = 0;

    ActionValueDefs = {{"Attack", 1, 3, "note"}, {"Name", 2, 0, ""}};
    GameData.CurrentTurn = 0;
    qel2_unit_class_struct cls;
    cls.symbol = 5;
    cls.name = "Guards";
    cls.classValues[0][0] = 200;
    cls.valueTypes[1] = 3;
    cls.owner = 1;
    cls.secondNumber = 77;
    cls.lastValue = 255;
    UnitClasses = {cls};
    GameData.ClassValueNames[2][0] = 'A';
    GameData.ClassValueNames[2][14] = 'Z';

    PlayerList.resize(2);
    players_struct& p = PlayerList[1];
    p.name = "Red";
    // The password holds non-ASCII Latin-1 characters, which must survive the round trip
    // unchanged.
    p.password = QString::fromLatin1("\xe9\x01scrambled");
    p.picture = "red.bmp";
    p.gameMaster = 1;
    p.legacyValueA = 3;
    p.hiddenPieceSymbol = 4;
    p.useHiddenPieces = 1;
    p.legacyValueC = 1;
    p.overrideHiddenSymbols = 1;
    p.replayDelay = 250;
    p.drawPriority = {tmpl};
    p.stackTemplates = {tmpl};
    p.stackSymbols = {6};
    p.stackSymbolSets = {1};
    p.legacyList = {1, 2, 3};
    p.stackDisplayMode = {1, 2};
    p.stackMaxCount = {5, 9};

    infoPage_struct text;
    text.pageKind = InfoPageText;
    text.pageTitle = "Rules";
    text.textLines = {"Line one", "", "Line three"};
    infoPage_struct picture;
    picture.pageKind = InfoPagePicture;
    picture.pageTitle = "Map";
    picture.imageFileName = "missing.bmp";
    GameData.GamePages = {text, picture};
    GameData.GameHistory = {1, 255, 0};

    force_pool_struct hidden;
    hidden.name = "Hidden Reserve";
    hidden.type = 3;
    hidden.valueA = -1;
    hidden.valueB = 6;
    // The hidden pool has type 3, value B 6 and piecesAlwaysHidden 1, which is carried in bit 0 of
    // value B.
    hidden.controller = 200;
    hidden.piecesAlwaysHidden = 1;
    hidden.icon = "/icons/pool.bmp";
    GameData.ForcePoolList = {hidden};
    facing_set_struct f;
    f.name = "Arrows";
    f.mode = 1;
    f.flags = 18;
    f.sizes = {1, 2, 5};
    GameData.FacingSets = {f, f};
    GameData.AutoFlipDefs = {{1, 2}};
    status_dots_struct dot;
    dot.value = 3;
    dot.number = -9;
    dot.valueA = 4;
    dot.valueB = 5;
    dot.further[2] = 6;
    GameData.StatusDisplay = {dot};
    GameData.LegacyOptionA = 1;
    GameData.LegacyOptionB = 2;
    GameData.LegacyOptionC = 3;
    GameData.LegacyOptionD = 4;
    GameData.LegacyOptionE = 5;
    GameData.TurnNames = {{"Turn 0 (SetUp Phase)"}, {"Landing"}};
    // Player 0's alliance list holds a list with 1; player 1's holds one empty list.
    GameData.AllianceLists = {{{1}}, {{}}};
    LegacySettings.flag = 1;
    LegacySettings.values[4] = 44;
    LegacySettings.byteValueA = -3;
    LegacySettings.valueB = 100000;
    LegacySettings.byteValueC = 12;
    LegacySettings.valuesD[1] = -2;
    LegacySettings.bytes[9] = 99;
    LegacySettings.text = "Options";
    los_ter_struct tec;
    tec.blockPoints = 3;
    tec.heightAgl = 20;
    tec.red = 200;
    // A second terrain symbol is left at its defaults, so default values are written and read as
    // well.
    TecSymbols = {tec, los_ter_struct{}};
    TecLineTypes = {tec};
    card_class deck;
    deck.kind = CardDeck;
    deck.owner = 1;
    deck.visibility = GroupHiddenToAll;
    deck.name = "Events";
    deck.pile = {inPile, onMap};
    card_class hand;
    hand.kind = CardHand;
    hand.name = "Red's Hand";
    CardContainers = {deck, hand};

    replay_struct e;
    // A replay entry that carries a copy of the template and lists of differing lengths, including
    // an empty one. The second entry has an empty copy with owner -3 and kind -1.
    e.entryKind = 0x10001;
    e.entryPlayer = 1;
    e.entryLocation = 5;
    e.entryValues[19] = 8;
    e.entryObjectCopy = O(tmpl);
    e.entryFlags = {0, 1};
    e.entryObjects = {unit};
    e.entryObjectLists = {{1, 2}, {}, {3}};
    e.entryText = "moved";
    e.entryLines = {"a", "b"};
    replay_struct empty;
    empty.entryObjectCopy.owner = -3;
    empty.entryObjectCopy.kind = -1;
    ReplayEntries = {e, empty};
}

class GameFile : public ::testing::Test {
protected:
    // Puts name in the test program folder.
    QString P(const QString& name) const { return QelTest::ProgramDir() + name; }
    static QByteArray Read(const QString& path) { return QelTest::ReadAll(ToLocalPath(path)); }
    // The game records as the writer sees them.
    QByteArray Snapshot()
    {
        // Saves with false as the second argument, the save that undo snapshots do not use, and
        // returns the file's bytes. Comparing two snapshots therefore compares the whole state
        // that the writer stores.
        EXPECT_TRUE(SaveGameFile(P("snapshot.gme"), false));
        return Read(P("snapshot.gme"));
    }
    // Queues n answers of button 1 for message dialogs, one for each error message the code under
    // test is expected to show.
    static void QueueMessages(int n)
    {
        for (int i = 0; i < n; ++i) Dialogs::QueueButton(1, Kind::Message);
    }
};

TEST_F(GameFile, TinyGameHasItsExactBytes)
{
    MakeTinyGame();
    // The writer must produce exactly the bytes that TinyFile() lays out by hand.
    ASSERT_TRUE(SaveGameFile(P("tiny.gme"), false));
    EXPECT_TRUE(SameBytes(Read(P("tiny.gme")), TinyFile()));

    ResetAllData();
    ASSERT_TRUE(LoadGameFile(P("tiny.gme"), true, false, false));
    ASSERT_EQ(GameObjects.size(), 1u);
    EXPECT_EQ(O(0).facing, 90);
    // Height is not stored, so it comes back as 0, not the 12 that was set.
    EXPECT_EQ(O(0).height, 0);
    EXPECT_EQ(O(0).actionValues[0].value, 4);
    EXPECT_EQ(PlayerList[0].name, QStringLiteral("Blue"));
    // A file with fewer alliance lists than players gets one list per player.
    ASSERT_TRUE(QelTest::WriteAll(P("nolists.gme"), TinyFile({.alliances = 0})));
    ASSERT_TRUE(LoadGameFile(P("nolists.gme"), true, false, false));
    EXPECT_EQ(GameData.AllianceLists.size(), 1u);
}

TEST_F(GameFile, EveryKindOfRecordReadsBackEqual)
{
    MakeFullGame();
    ASSERT_TRUE(SaveGameFile(P("full.gme"), false));
    const QByteArray written = Read(P("full.gme"));
    // Clears the game before loading, so every field checked afterwards comes from the file.
    ClearGameData(false, false);
    ASSERT_TRUE(LoadGameFile(P("full.gme"), true, false, false));
    // The loaded state written again must equal the first file, so every field that is stored
    // survives the round trip.
    EXPECT_TRUE(SameBytes(Snapshot(), written));

    // Six slots: template 0, unit 1, freed 2, pooled 3, onMap 4 and inPile 5.
    ASSERT_EQ(GameObjects.size(), 6u);
    EXPECT_EQ(O(0).kind, 4);   // the template stays a template
    EXPECT_EQ(O(2).kind, -1);  // the free slot keeps its index
    EXPECT_EQ(O(1).templateIndex, 0);
    EXPECT_EQ(O(1).legacyValues[3][1], 250);
    EXPECT_EQ(O(4).location, 7);
    EXPECT_EQ(CardContainers[0].pile, (Ints{5, 4}));
    EXPECT_EQ(GameData.ForcePoolList[0].piecesAlwaysHidden, 1);
    EXPECT_EQ(GameData.ForcePoolList[0].valueB, 6);
    EXPECT_EQ(GameData.ForcePoolList[0].type, 3);
    ASSERT_EQ(GameData.GamePages.size(), 2u);
    EXPECT_EQ(GameData.GamePages[0].textLines.size(), 3u);
    EXPECT_EQ(GameData.GamePages[1].imageFileName, QStringLiteral("missing.bmp"));
    // The page's picture file does not exist, so no bitmap is attached, but the file name is kept.
    EXPECT_EQ(GameData.GamePages[1].imageBitmap, nullptr);
    EXPECT_EQ(PlayerList[1].password, QString::fromLatin1("\xe9\x01scrambled"));
    EXPECT_EQ(PlayerList[1].stackMaxCount, (Ints{5, 9}));
    EXPECT_EQ(LegacySettings.byteValueA, -3);
    EXPECT_EQ(UnitClasses[0].lastValue, 255);
    EXPECT_EQ(GameData.ClassValueNames[2][14], 'Z');
    ASSERT_EQ(ReplayEntries.size(), 2u);
    EXPECT_EQ(ReplayEntries[0].entryObjectCopy.kind, 4);
    EXPECT_EQ(ReplayEntries[0].entryObjectLists, (std::vector<Ints>{{1, 2}, {}, {3}}));
    EXPECT_EQ(ReplayEntries[0].entryLines.size(), 2u);
}

// Every stored text of the game to the callback (the objects in replay entries too).
template <typename F>
void ForEachStoredText(F&& f)
{
    f(MapFileName);
    for (symbol_data& set : UnitSymbolSets) f(set.FileName);
    auto object = [&](units_struct& o) {
        f(o.id);
        f(o.typeName);
        for (unit_action_vals_struct& v : o.actionValues) f(v.text);
    };
    for (units_struct& o : GameObjects) object(o);
    for (action_vals_struct& d : ActionValueDefs) {
        f(d.name);
        f(d.note);
    }
    for (qel2_unit_class_struct& c : UnitClasses) f(c.name);
    for (players_struct& p : PlayerList) {
        f(p.name);
        f(p.password);
        f(p.picture);
    }
    for (infoPage_struct& p : GameData.GamePages) {
        f(p.pageTitle);
        f(p.imageFileName);
        for (QString& line : p.textLines) f(line);
    }
    for (force_pool_struct& p : GameData.ForcePoolList) {
        f(p.name);
        f(p.icon);
    }
    for (facing_set_struct& s : GameData.FacingSets) f(s.name);
    for (turn_names_struct& t : GameData.TurnNames) f(t.name);
    f(LegacySettings.text);
    for (card_class& g : CardContainers) f(g.name);
    for (replay_struct& e : ReplayEntries) {
        object(e.entryObjectCopy);
        f(e.entryText);
        for (QString& line : e.entryLines) f(line);
    }
}

// A 0 inside any text ends it in the file: the game written reads back, byte for byte what the
// texts cut at their 0 give.
TEST_F(GameFile, ATextHoldingAZeroEndsThereAndTheFileReopens)
{
    MakeFullGame();
    GameData.CurrentTurn = 1;
    int texts = 0;
    ForEachStoredText([&](QString& t) {
        // Each text gets a zero, a tail and a second zero, so everything after the first zero is
        // text that the file must drop.
        t += QChar(0) + QStringLiteral("after the zero") + QChar(0);
        ++texts;
    });
    // Makes sure the walk really reached the texts, more than 40 of them, so the check that
    // follows covers them all.
    ASSERT_GT(texts, 40);
    ASSERT_TRUE(SaveGameFile(P("zero.gme"), false));
    const QByteArray written = Read(P("zero.gme"));
    // Cutting each text at its first zero gives the state that the file with zeros should
    // describe. A snapshot of that state must match the file byte for byte.
    ForEachStoredText([](QString& t) { t.truncate(t.indexOf(QChar(0))); });
    EXPECT_TRUE(SameBytes(Snapshot(), written));

    ClearGameData(false, false);
    ASSERT_TRUE(LoadGameFile(P("zero.gme"), true, false, false));
    // The texts that were cut must not make the file look damaged, so no dialog may appear.
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_TRUE(SameBytes(Snapshot(), written));
    EXPECT_EQ(O(1).actionValues[1].text, QStringLiteral("Long text"));
    EXPECT_EQ(ReplayEntries[0].entryLines, (std::vector<QString>{"a", "b"}));
}

TEST_F(GameFile, StoredKindsAreKeptExceptZero)
{
    const struct {
        int stored, read;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 4}, {-1, -1}, {-7, -7}};
    for (const auto& c : cases) {
        ResetAllData();
        MakeTinyGame();
        O(0).kind = c.stored;
        ReplayEntries.resize(1);
        ReplayEntries[0].entryObjectCopy.kind = c.stored;
        ASSERT_TRUE(SaveGameFile(P("k.gme"), false));
        ASSERT_TRUE(LoadGameFile(P("k.gme"), true, false, false));
        EXPECT_EQ(O(0).kind, c.read) << c.stored;
        EXPECT_EQ(ReplayEntries[0].entryObjectCopy.kind, c.read) << c.stored;
    }
}

// A pool's "pieces always hidden" flag travels in the file as bit 0 of the pool's value B: a file
// with the bit set reads as a hidden pool, one without as an open pool; the rest of value B is
// carried as it stands.
TEST_F(GameFile, APoolsHiddenFlagIsBitZeroOfItsValueB)
{
    const QByteArray name("Probe Pool");
    for (int hidden : {0, 1}) {
        SCOPED_TRACE(hidden);
        ResetAllData();
        MakeTinyGame();
        force_pool_struct pool;
        pool.name = QString::fromLatin1(name);
        pool.valueB = 6;
        pool.piecesAlwaysHidden = hidden;
        GameData.ForcePoolList = {pool};
        ASSERT_TRUE(SaveGameFile(P("pool.gme"), false));
        QByteArray bytes = Read(P("pool.gme"));
        // After the name and its closing zero: the type (one byte), value A and value B (four
        // bytes each, high first).
        const qsizetype at = bytes.indexOf(name);
        ASSERT_GE(at, 0);
        // Starting at the name: the name's bytes, its closing zero, one type byte, four bytes of
        // value A, then three bytes into value B with the high byte first. For example, a name
        // found at offset 100 gives 100 + 10 + 1 + 1 + 4 + 3 = 119.
        const qsizetype lowByteOfB = at + name.size() + 1 + 1 + 4 + 3;
        ASSERT_LT(lowByteOfB, bytes.size());
        // Value B 6 has bit 0 clear, so the stored low byte is 6 for an open pool and 7 for a
        // hidden one.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[lowByteOfB]), 6 | hidden);

        ASSERT_TRUE(LoadGameFile(P("pool.gme"), true, false, false));
        ASSERT_EQ(GameData.ForcePoolList.size(), 1u);
        EXPECT_EQ(GameData.ForcePoolList[0].piecesAlwaysHidden, hidden);
        EXPECT_EQ(GameData.ForcePoolList[0].valueB, 6);

        // The same file with the bit the other way reads the other way.
        bytes[lowByteOfB] = static_cast<char>(6 | (1 - hidden));
        ASSERT_TRUE(QelTest::WriteAll(P("pool.gme"), bytes));
        ASSERT_TRUE(LoadGameFile(P("pool.gme"), true, false, false));
        EXPECT_EQ(GameData.ForcePoolList[0].piecesAlwaysHidden, 1 - hidden);
        EXPECT_EQ(GameData.ForcePoolList[0].valueB, 6);
    }
}

TEST_F(GameFile, MarkersAreNotCompared)
{
    // Every marker holds 12345, yet the load succeeds, so the reader does not check marker values.
    ASSERT_TRUE(QelTest::WriteAll(P("m.gme"), TinyFile({.marker = 12345})));
    ASSERT_TRUE(LoadGameFile(P("m.gme"), true, false, false));
    // The stored map and set names are put back before the snapshot, so the comparison with
    // TinyFile() is left to show that the writer emits the normal marker values again.
    MapFileName = "C:\\Maps\\Tiny.qm3";
    UnitSymbolSets.resize(1);
    UnitSymbolSets[0].FileName = "Units.ust";
    EXPECT_TRUE(SameBytes(Snapshot(), TinyFile()));
}

TEST_F(GameFile, VersionThreeHundredPlayers)
{
    // A version-300 file with two players: the older player record is a single byte (7), and the
    // first player is read as the game master.
    ASSERT_TRUE(QelTest::WriteAll(P("old.gme"), TinyFile({.version = 300, .players = 2})));
    ASSERT_TRUE(LoadGameFile(P("old.gme"), true, false, false));
    ASSERT_EQ(PlayerList.size(), 2u);
    EXPECT_EQ(PlayerList[0].gameMaster, 1);
    EXPECT_EQ(PlayerList[1].gameMaster, 0);
    EXPECT_EQ(PlayerList[1].legacyValueA, 7);
    EXPECT_EQ(PlayerList[1].name, QStringLiteral("Red"));
    EXPECT_EQ(PlayerList[1].searchLong, 10);
    // Written again as the current version.
    const QByteArray again = Snapshot();
    // The game is saved again as 301, which is 0000012d in the first four bytes.
    EXPECT_EQ(again.left(4), QByteArray::fromHex("0000012d"));
}

TEST_F(GameFile, ReplayStartPointTravelsOnlyWhilePlayIsUnderWay)
{
    GameName = "120000-1";
    MakeTinyGame();
    ASSERT_TRUE(SaveGameFile(P("t0.gme"), false));
    // At turn 0 the saved file is exactly the tiny file, so no start point is appended.
    EXPECT_TRUE(SameBytes(Read(P("t0.gme")), TinyFile()));  // turn 0: no start point appended
    ASSERT_TRUE(LoadGameFile(P("t0.gme"), true, false, false));
    EXPECT_FALSE(LocalFileExists(ReplayStartPointPath()));

    ResetAllData();
    MakeTinyGame();
    GameData.CurrentTurn = 1;
    // During play the start point file is written first; saving then appends its bytes to the game
    // file.
    ASSERT_TRUE(CreateReplayStartPoint());
    const QByteArray start = Read(ReplayStartPointPath());
    ASSERT_FALSE(start.isEmpty());
    ReplayEntries.resize(1);
    ASSERT_TRUE(SaveGameFile(P("t1.gme"), false));
    const QByteArray saved = Read(P("t1.gme"));
    EXPECT_TRUE(saved.endsWith(start));
    EXPECT_GT(saved.size(), start.size());

    // Opening it makes the carried copy this run's start point.
    QFile::remove(ToLocalPath(ReplayStartPointPath()));
    ASSERT_TRUE(LoadGameFile(P("t1.gme"), true, false, false));
    EXPECT_EQ(Read(ReplayStartPointPath()), start);
    EXPECT_EQ(ReplayEntries.size(), 1u);

    // Without a start point file the save still works and carries none; opening it then leaves
    // an empty start point.
    QFile::remove(ToLocalPath(ReplayStartPointPath()));
    ASSERT_TRUE(SaveGameFile(P("t1b.gme"), false));
    // A save made without the start point file is shorter by exactly the start point's size.
    EXPECT_EQ(Read(P("t1b.gme")).size(), saved.size() - start.size());
    ASSERT_TRUE(LoadGameFile(P("t1b.gme"), true, false, false));
    // Loading a game that carries no start point still creates the start point file, with nothing
    // in it.
    EXPECT_TRUE(LocalFileExists(ReplayStartPointPath()));
    EXPECT_TRUE(Read(ReplayStartPointPath()).isEmpty());

    // The replay reads the start point keeping its own log.
    ASSERT_TRUE(QelTest::WriteAll(ToLocalPath(ReplayStartPointPath()), start));
    ReplayEntries.resize(4);
    // Loading with the third argument true reads the start point as a replay: the log of four
    // entries and the start point file are both left as they were.
    ASSERT_TRUE(LoadGameFile(ReplayStartPointPath(), true, true, false));
    EXPECT_EQ(ReplayEntries.size(), 4u);
    EXPECT_EQ(Read(ReplayStartPointPath()), start);
}

TEST_F(GameFile, UndoSnapshotsCarryTheDrawingOrder)
{
    // A 2 by 2 map with four locations; both units stand at location 2.
    MapData.MapCols = MapData.MapRows = 2;
    MapData.MapHexCount = 4;
    MakeTinyGame();
    NewObject(1);
    O(1).location = 2;
    GameData.CurrentTurn = 2;
    RebuildOnMapObjects();
    // Moves unit 0 in the drawing order so that the order becomes {1, 0}.
    MoveObjectInDrawOrder(0, true, true);
    ASSERT_EQ(OnMapObjects, (Ints{1, 0}));
    ASSERT_TRUE(CreateReplayStartPoint());
    ASSERT_TRUE(SaveGameFile(P("undo.gme"), true));
    const QByteArray snap = Read(P("undo.gme"));
    // The undo save ends with the drawing order: the count 2, then 1, then 0, each four bytes with
    // the high byte first.
    EXPECT_TRUE(snap.endsWith(QByteArray::fromHex("00000002" "00000001" "00000000")));

    // Keeps location 2's list so the check can show that the undo load leaves it alone.
    const Ints hexList = HexObjects[2];
    GameData.GameActive = 1;
    OnMapObjects = {0};
    ReplayEntries.resize(3);
    // An undo load (last argument true) restores the drawing order {1, 0}, empties the replay log
    // and keeps GameActive at 1.
    ASSERT_TRUE(LoadGameFile(P("undo.gme"), true, false, true));
    EXPECT_EQ(OnMapObjects, (Ints{1, 0}));
    EXPECT_EQ(HexObjects[2], hexList);  // the per-location lists are the undo's to rebuild
    EXPECT_TRUE(ReplayEntries.empty());
    EXPECT_EQ(GameData.GameActive, 1);

    // After a replay (kind 3) the log and the drawing order stay as they are.
    OnMapObjects = {0};
    ReplayEntries.resize(3);
    // With the replay argument also true, both the drawing order and the log stay as they were
    // before the load.
    ASSERT_TRUE(LoadGameFile(P("undo.gme"), true, true, true));
    EXPECT_EQ(OnMapObjects, (Ints{0}));
    EXPECT_EQ(ReplayEntries.size(), 3u);
}

TEST_F(GameFile, CutsAndBadCountsAreRefusedAndChangeNothing)
{
    MakeFullGame();
    ASSERT_TRUE(SaveGameFile(P("full.gme"), false));
    const QByteArray whole = Read(P("full.gme"));
    // The map is changed after the save, so a refused load that touched the map would show up as a
    // changed MapHexCount.
    MapData.MapCols = 3;
    MapData.MapHexCount = 9;
    RebuildOnMapObjects();
    const QByteArray before = Snapshot();
    const Ints drawn = OnMapObjects;

    // Writes the bytes and loads them twice with different flags. Each load must fail with a "File
    // Error" message, which names the section in parentheses when one is given, and leave the map
    // and drawing order untouched.
    auto expectRefused = [&](const QByteArray& bytes, const QString& section, const std::string& what) {
        ASSERT_TRUE(QelTest::WriteAll(P("bad.gme"), bytes));
        Dialogs::ResetScript();
        QueueMessages(2);
        EXPECT_FALSE(LoadGameFile(P("bad.gme"), false, false, false)) << what;
        EXPECT_FALSE(LoadGameFile(P("bad.gme"), true, false, true)) << what;
        ASSERT_EQ(Dialogs::Asked().size(), 2u) << what;
        EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("File Error")) << what;
        if (!section.isEmpty()) {
            EXPECT_TRUE(Dialogs::Asked()[0].text.contains("(" + section + ")")) << what;
        }
        EXPECT_EQ(MapData.MapHexCount, 9);
        EXPECT_EQ(OnMapObjects, drawn) << what;
    };

    // Every proper prefix of the full file, from 0 bytes up, must be refused. Every 97th cut,
    // starting at 0, also compares the whole game state with the state from before, and the loop
    // stops at the first failure.
    for (int cut = 0; cut < whole.size(); ++cut) {
        expectRefused(whole.left(cut), QString(), "cut at " + std::to_string(cut));
        if (cut % 97 == 0) {
            EXPECT_TRUE(SameBytes(Snapshot(), before)) << cut;
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(SameBytes(Snapshot(), before));

    // Each row replaces one count of the tiny file and names the section the message must mention.
    // Some values are too large or negative; others are small but have no records behind them,
    // such as 5 card groups or 1 replay entry where the file ends.
    const struct {
        Count count;
        int value;
        const char* section;
    } bad[] = {{kSets, 0x7fffffff, "unit sets"},     {kObjects, 100000, "objects"},
               {kObjects, -1, "objects"},            {kActions, 1000, "objects"},
               {kDefs, 0x40000000, "action values"}, {kClasses, 100000, "unit classes"},
               {kPlayers, 100000, "players"},        {kPages, -5, "info pages"},
               {kHistory, 100000, "history"},        {kPools, 100000, "force pools"},
               {kFacings, 100000, "facing sets"},    {kFlips, 100000, "auto flips"},
               {kStatus, 100000, "status display"},  {kTurns, 100000, "turn names"},
               {kAlliances, 100000, "alliances"},    {kTecSymbols, 100000, "terrain effects"},
               {kTecLines, 0x10000000, "terrain effects"}, {kGroups, 5, "card groups"},
               {kReplay, 1, "replay entries"}};
    for (const auto& b : bad) {
        expectRefused(TinyFile({.bad = b.count, .value = b.value}), QLatin1String(b.section), b.section);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(SameBytes(Snapshot(), before));
}

// Every version from 1 to 9,999 reads (above 301 as 301, 300 and below with the older player
// record); a version outside them, as a text file gives, is not a game file.
TEST_F(GameFile, VersionsFromOneToNineThousandNineHundredNinetyNineRead)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool reads;
    } cases[] = {
        {"0", TinyFile({.version = 0}), false},
        {"1", TinyFile({.version = 1}), true},
        {"300", TinyFile({.version = 300}), true},
        {"301", TinyFile({.version = 301}), true},
        {"302", TinyFile({.version = 302}), true},
        {"9999", TinyFile({.version = 9999}), true},
        {"10000", TinyFile({.version = 10000}), false},
        {"-1", TinyFile({.version = -1}), false},
        {"a text file", "Some notes saved under the wrong name.\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllData();
        ASSERT_TRUE(QelTest::WriteAll(P("x.gme"), c.bytes));
        Dialogs::ResetScript();
        // Only files that are refused raise a message, so only they get a queued answer.
        if (!c.reads) QueueMessages(1);
        ASSERT_EQ(LoadGameFile(P("x.gme"), true, false, false), c.reads);
        if (c.reads) {
            EXPECT_TRUE(Dialogs::Asked().empty());
            ASSERT_EQ(PlayerList.size(), 1u);
            EXPECT_EQ(PlayerList[0].name, QStringLiteral("Blue"));
            EXPECT_EQ(PlayerList[0].searchLong, 10);
            ASSERT_EQ(GameObjects.size(), 1u);
            EXPECT_EQ(O(0).typeName, QStringLiteral("Infantry"));
            continue;
        }
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        // A version outside 1 to 9,999, including a text file whose first four bytes give such a
        // number, is reported as "not a game file", not as a damaged one.
        EXPECT_EQ(Dialogs::Asked()[0].text, "The file " + ToLocalPath(P("x.gme")) + " is not a game file.");
    }
    // A game file cut in its map file name is a damaged game file.
    ASSERT_TRUE(QelTest::WriteAll(P("x.gme"), QByteArray("\0\0\1\56\0\0", 6)));
    Dialogs::ResetScript();
    QueueMessages(1);
    EXPECT_FALSE(LoadGameFile(P("x.gme"), false, false, false));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_TRUE(Dialogs::Asked()[0].text.contains("damaged")) << Dialogs::Asked()[0].text.toStdString();
}

TEST_F(GameFile, SaveFailuresLeaveTheOldFileWhole)
{
    MakeTinyGame();
    QueueMessages(1);
    // The folder does not exist, so the file cannot be opened for writing and an error is shown.
    EXPECT_FALSE(SaveGameFile(P("no such folder/x.gme"), false));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Error: Could not open the game file for write."));

    ASSERT_TRUE(QelTest::WriteAll(P("old.gme"), "old game"));
    Dialogs::ResetScript();
    QueueMessages(2);
    // Makes the final commit fail. Both the game save and the start point write report an error,
    // and old.gme keeps its old content. The switch is turned off again before any assertion that
    // could stop the test.
    SetSafeFileCommitFailureForTests(true);
    EXPECT_FALSE(SaveGameFile(P("old.gme"), false));
    EXPECT_FALSE(CreateReplayStartPoint());
    SetSafeFileCommitFailureForTests(false);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Error: Could not write the game file."));
    EXPECT_EQ(Dialogs::Asked()[1].text, QStringLiteral("Error: Could not write the game file."));
    EXPECT_EQ(Read(P("old.gme")), QByteArray("old game"));

    // A missing file is refused silently; one that cannot be opened says so.
    Dialogs::ResetScript();
    // A file that does not exist is refused with no dialog, and the open game keeps its one
    // object.
    EXPECT_FALSE(LoadGameFile(P("missing.gme"), false, false, false));
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(GameObjects.size(), 1u);
}

TEST_F(GameFile, PicturePagesAreLookedForBesideTheGameByPlainName)
{
    // A 4 by 3 bitmap beside the game. Page 0 names it through a path to another folder, page 1 by
    // its plain name.
    TBitmap pic(4, 3, pf24bit);
    ASSERT_TRUE(pic.SaveToFile(P("pic.bmp")));
    infoPage_struct page;
    page.pageKind = InfoPagePicture;
    page.imageFileName = "..\\..\\elsewhere\\pic.bmp";
    GameData.GamePages = {page, page};
    GameData.GamePages[1].imageFileName = "pic.bmp";
    ASSERT_TRUE(SaveGameFile(P("pages.gme"), false));
    ASSERT_TRUE(LoadGameFile(P("pages.gme"), true, false, false));
    ASSERT_EQ(GameData.GamePages.size(), 2u);
    for (const infoPage_struct& p : GameData.GamePages) {
        ASSERT_NE(p.imageBitmap, nullptr);
        // Both pages find the bitmap beside the game, and page 0 keeps the name it had in the
        // file.
        EXPECT_EQ(p.imageBitmap->Width(), 4);
    }
    EXPECT_EQ(GameData.GamePages[0].imageFileName, QStringLiteral("..\\..\\elsewhere\\pic.bmp"));
}

// ---- opening a game with its map and sets -----------------------------------------------------

class OpenGame : public GameFile {
protected:
    void SetUp() override
    {
        // Writes the sample data and the sample game into the program folder, and keeps the game's
        // path for the tests.
        ASSERT_TRUE(MakeSampleData(QelTest::ProgramDir()));
        ASSERT_TRUE(MakeSampleGame(QelTest::ProgramDir()));
        sample_ = GamesFolder + SampleGameName;
    }
    // A game on the sample map whose stored names point where the files are not.
    void SaveGameNaming(const QString& path, const QString& map, const QStringList& unitSets)
    {
        ResetAllData();
        MakeTinyGame();
        MapFileName = map;
        UnitSymbolSets.clear();
        for (const QString& s : unitSets) {
            UnitSymbolSets.emplace_back();
            UnitSymbolSets.back().FileName = s;
        }
        ASSERT_TRUE(SaveGameFile(path, false));
        ResetAllData();
    }
    QString sample_;
};

TEST_F(OpenGame, SampleGameLoads)
{
    ASSERT_TRUE(LoadGameFile(sample_, false, false, false));
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapData.MapHexCount, SampleMapColumns * SampleMapRows);
    ASSERT_EQ(TerrainSymbolSets.size(), 1u);
    ASSERT_EQ(UnitSymbolSets.size(), 1u);
    EXPECT_TRUE(UnitSetFileName.endsWith(SampleUnitSetName));
    EXPECT_EQ(GameData.CurrentTurn, 0);
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    ASSERT_EQ(PlayerList.size(), 3u);
    EXPECT_EQ(PlayerList[0].gameMaster, 1);
    ASSERT_EQ(GameData.FacingSets.size(), 3u);
    EXPECT_EQ(GameData.FacingSets[0].mode, 1);
    // Of bits 1 and 2 of the first facing set's flags, only bit 1 is set.
    EXPECT_EQ(GameData.FacingSets[0].flags & 6, 2);
    EXPECT_EQ(CountObjectsOfKind(4), 1);
    ASSERT_EQ(GameData.ForcePoolList.size(), 1u);
    Ints pooled;
    GetForcePoolObjects(0, pooled);
    EXPECT_EQ(pooled.size(), 1u);
    ASSERT_EQ(CardContainers.size(), 2u);
    EXPECT_EQ(CardContainers[0].pile.size(), 6u);
    EXPECT_TRUE(CardContainers[1].pile.empty());
    EXPECT_TRUE(AnyCardOnBoard());

    RebuildOnMapObjects();
    // Counts the locations holding exactly three units and those holding just one.
    int stacks = 0, alone = 0;
    for (const auto& list : HexObjects) {
        Ints units;
        FilterUnits(list, units);
        if (units.size() == 3) ++stacks;
        if (units.size() == 1) ++alone;
    }
    EXPECT_EQ(stacks, 1);
    EXPECT_GE(alone, 2);
    // The build's program folder holds the same game.
    EXPECT_EQ(Read(QelTest::BinDir() + "Games/" + SampleGameName), Read(sample_));
}

TEST_F(OpenGame, PiecesBeyondTheMapAreNamedOnceAndKeptOffIt)
{
    ASSERT_TRUE(LoadGameFile(sample_, false, false, false));
    Ints units;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[std::size_t(i)].kind == 1 && GameObjects[std::size_t(i)].location >= 0) units.push_back(i);
    ASSERT_GE(units.size(), 2u);
    // One unit goes just past the last location, the other to the largest int.
    GameObjects[std::size_t(units[0])].location = MapData.MapHexCount;
    GameObjects[std::size_t(units[1])].location = 0x7fffffff;
    ASSERT_TRUE(SaveGameFile(P("stray.gme"), false));
    Dialogs::ResetScript();
    QueueMessages(1);
    ASSERT_TRUE(LoadGameFile(P("stray.gme"), false, false, false));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(Dialogs::Asked()[0].text.contains(ToLocalPath(P("stray.gme"))));
    // One warning names the file and counts both stray pieces. Both are set off the map (-1), and
    // every object left on the map has a valid location.
    EXPECT_TRUE(Dialogs::Asked()[0].text.startsWith("2 piece"));
    EXPECT_EQ(GameObjects[std::size_t(units[0])].location, -1);
    EXPECT_EQ(GameObjects[std::size_t(units[1])].location, -1);
    for (int o : OnMapObjects) EXPECT_TRUE(IsValidLocation(GameObjects[std::size_t(o)].location)) << o;
}

TEST_F(OpenGame, MovedMapAndSetsAreFoundByNameOrBesideTheGame)
{
    const QString game = P("moved.gme");
    // Absolute paths that no longer exist: the map is found by its file name in the maps folder.
    SaveGameNaming(game, "D:\\Old Place\\Maps\\Sample.qm3", {"D:\\Old Place\\Sets\\Sample Units.ust"});
    ASSERT_TRUE(LoadGameFile(game, false, false, false));
    EXPECT_EQ(ExtractFilePath(ToLocalPath(MapFileName)), ToLocalPath(MapsFolder));
    EXPECT_EQ(UnitSymbolSets.size(), 1u);

    // A game kept in a folder of its own, with a copy of its map beside it.
    QTemporaryDir away;
    const QString folder = away.path() + "/";
    // A copy of the map beside the game lets it be found there, even though the stored path names
    // a missing drive.
    ASSERT_TRUE(QFile::copy(ToLocalPath(MapsFolder + SampleMapName), folder + "Sample.qm3"));
    SaveGameNaming(folder + "away.gme", "E:\\Gone\\Sample.qm3", {"Sample Units.ust"});
    ASSERT_TRUE(LoadGameFile(folder + "away.gme", false, false, false));
    EXPECT_EQ(MapFileName, folder + "Sample.qm3");
}

// A game of a later version opens with its map and sets, read as the current version.
TEST_F(OpenGame, LaterVersionsOpenAsTheCurrentOne)
{
    QByteArray bytes = Read(sample_);
    for (const int version : {302, 9999}) {
        SCOPED_TRACE(version);
        // Writes the version over the first four bytes, high byte first; for example, 302 gives 00
        // 00 01 2e.
        for (int i = 0; i < 4; ++i) bytes[i] = char((version >> (24 - 8 * i)) & 0xFF);
        ASSERT_TRUE(QelTest::WriteAll(P("later.gme"), bytes));
        ResetAllData();
        ASSERT_TRUE(LoadGameFile(P("later.gme"), false, false, false));
        EXPECT_TRUE(Dialogs::Asked().empty());
        EXPECT_EQ(MapData.MapLoaded, 1);
        EXPECT_FALSE(GameObjects.empty());
        EXPECT_FALSE(PlayerList.empty());
        EXPECT_EQ(Snapshot().left(4), QByteArray::fromHex("0000012d"));   // written as 301
    }
}

TEST_F(OpenGame, ASecondGameUsesItsOwnSets)
{
    // A second unit set: the sample one saved under another name.
    ASSERT_TRUE(LoadSymbolSet(SymbolSetsFolder + SampleUnitSetName, 2));
    // The sample set saved again under another name serves as a second unit set.
    const QString other = SymbolSetsFolder + "Other Units.ust";
    ASSERT_TRUE(SaveSymbolSet(other, 2, 0, 1));
    SaveGameNaming(P("second.gme"), MapsFolder + SampleMapName, {other});

    ASSERT_TRUE(LoadGameFile(sample_, false, false, false));
    // Loading a second game after the sample replaces the sample's set, objects and players with
    // its own.
    ASSERT_TRUE(LoadGameFile(P("second.gme"), false, false, false));
    ASSERT_EQ(UnitSymbolSets.size(), 1u);
    EXPECT_TRUE(UnitSymbolSets[0].FileName.endsWith("Other Units.ust"));
    EXPECT_EQ(GameObjects.size(), 1u);
    EXPECT_EQ(PlayerList.size(), 1u);
}

TEST_F(OpenGame, AMissingUnitSetResetsTheDocument)
{
    SaveGameNaming(P("broken.gme"), MapsFolder + SampleMapName, {"Nowhere Units.ust"});
    ASSERT_TRUE(LoadGameFile(sample_, false, false, false));
    QueueMessages(1);
    // A unit set that cannot be found fails the load with a message and resets everything: no map,
    // no objects and no sets.
    EXPECT_FALSE(LoadGameFile(P("broken.gme"), false, false, false));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("QEL3 Could not load unit set: Nowhere Units.ust"));
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(GameObjects.empty());
    EXPECT_TRUE(UnitSymbolSets.empty());

    // A map that cannot be found by its name gives a "File Error", and the reset leaves no
    // players.
    SaveGameNaming(P("nomap.gme"), "Lost.qm3", {});
    Dialogs::ResetScript();
    QueueMessages(1);
    EXPECT_FALSE(LoadGameFile(P("nomap.gme"), false, false, false));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("File Error"));
    EXPECT_TRUE(PlayerList.empty());
}

}  // namespace
