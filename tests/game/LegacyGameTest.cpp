// Older-edition game files read into their own model: the header and sections, the version
// switches, the stops of the optional part, each damaged end byte with its message, and cuts and
// bad counts refused.
#include "QelTest.h"

#include "LegacyGameFile.h"
#include "core/Layer_store.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"

#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

using LegacyGameFile::Game;

// Shorthand for the tests that need no section offsets: it serialises the builder with Build() and
// passes the bytes to ReadLegacyGame, which fills out and message and returns whether the read
// succeeded.
bool Read(const Game& g, LegacyGame& out, QString& message) { return ReadLegacyGame(g.Build(), out, message); }

// Each field set here differs from what a fresh Game holds, so each matching EXPECT shows the
// reader took it from its own place in the byte stream. Values checked but not set here (version
// 209, map name, the Infantry class, the pool icon, dice, facings) come from the builder's unshown
// defaults.
TEST(LegacyGame, ReadsEveryFieldOfASmallGame)
{
    Game g;
    g.turn = 3;
    g.classes[0].symbol = 120;
    g.classes[0].owner = 1;
    g.classes[0].types[0] = 1;
    g.units[0].location = 260;
    g.units[0].facing = 60;
    g.units[0].flags = 8;
    g.units[0].types[1] = 3;
    // The four bytes are stored one per slot, so the last one comes back as legacyValues[1][3] ==
    // 68.
    g.units[0].values[1] = {65, 66, 67, 68};
    // A second player is added so that players[1] exists for the name and password bytes below.
    g.players.push_back({});
    g.players[1].name = QStringLiteral("Blue");
    g.players[1].password[0] = 77;
    g.pools = {{QStringLiteral("Hand"), 2, 5, 1}};
    g.stacks = {{30000, 0, 1}};
    g.flips = {{0, 0}};
    g.cardSet = QStringLiteral("cards.cds");
    g.infoPages = QStringLiteral("pages");
    // As the alliance cases below show, the first number of each row is its switch and the others
    // mark players: row 0 with switch 1 marks player 1, row 1 is switched off.
    g.alliances = {{1, 0, 1}, {0, 0, 0}};
    LegacyGame r;
    QString message;
    ASSERT_TRUE(Read(g, r, message)) << message.toStdString();
    EXPECT_EQ(r.version, 209);
    EXPECT_EQ(r.mapName, QStringLiteral("old.map"));
    EXPECT_EQ(r.currentTurn, 3);
    ASSERT_EQ(r.objects.size(), 1u);
    const units_struct& o = r.objects[0];
    EXPECT_EQ(o.typeName, QStringLiteral("Infantry"));
    EXPECT_EQ(o.symbol, 120);
    EXPECT_EQ(o.owner, 1);
    EXPECT_EQ(o.kind, 1);
    EXPECT_EQ(o.location, 260);
    EXPECT_EQ(o.facing, 60);
    EXPECT_EQ(o.legacyCode, 8);
    EXPECT_EQ(o.legacyFlags[1], 3);
    EXPECT_EQ(o.legacyValues[1][3], 68);
    // classValueNames rows are raw byte buffers, so the row is read as a zero-terminated C string
    // before comparing.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.classValueNames[1])), QByteArray("Defence"));
    ASSERT_EQ(r.players.size(), 2u);
    EXPECT_EQ(r.passwordBytes[1][0], 77);
    EXPECT_EQ(r.players[1].stackMaxCount, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(r.history, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(r.pools.size(), 1u);
    EXPECT_EQ(r.pools[0].controller, 1);
    EXPECT_EQ(r.pools[0].icon, QStringLiteral("forcepool.bmp"));
    // The stack was built with symbol 30000 and reads back as -1.
    EXPECT_EQ(r.stacks[0].symbol, -1);
    EXPECT_EQ(r.facings[0].sizes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.facings[0].fillColour, 65535);
    EXPECT_EQ(r.dice[1], 6);
    EXPECT_EQ(r.options.flag, 3);
    EXPECT_EQ(r.options.values[2], -1);   // 70,000
    EXPECT_EQ(r.options.values[1], 8);
    EXPECT_EQ(r.options.text, QStringLiteral("opt"));
    EXPECT_EQ(r.options.valuesD[1], 16);
    EXPECT_EQ(r.options.bytes[9], 9);
    ASSERT_EQ(r.tecSymbols.size(), 1u);
    EXPECT_EQ(r.tecSymbols[0].spotPercent, 40);
    EXPECT_EQ(r.tecSymbols[0].red, 9);
    EXPECT_EQ(r.cardValues[0], 4);
    EXPECT_EQ(r.cardSetName, QStringLiteral("cards.cds"));
    EXPECT_EQ(r.optionFlag, 1);
    EXPECT_EQ(r.infoPageFile, QStringLiteral("pages"));
    EXPECT_EQ(r.infoBox[1], 2);
    ASSERT_EQ(r.alliances.size(), 2u);
    EXPECT_EQ(r.alliances[0].allies, (std::vector<int>{1}));
    EXPECT_EQ(r.status[0].number, 99);   // the tail's entries replace section 14's
}

// The cases of the layout, each a change of the small game and what the read model shows.
TEST(LegacyGame, LayoutCases)
{
    // change edits a fresh default Game and check inspects the read model; name goes into
    // SCOPED_TRACE so a failure shows which case it came from.
    struct Case {
        const char* name;
        std::function<void(Game&)> change;
        std::function<void(const LegacyGame&)> check;
    };
    const Case cases[] = {
        {"version bytes 2 and 8 give 208", [](Game& g) { g.versionLo = 8; },
         [](const LegacyGame& r) {
             // Only the low version byte changed. The case name gives the bytes 2 and 8, and the
             // reader joins them into 208.
             EXPECT_EQ(r.version, 208);
             EXPECT_EQ(r.status[0].number, 0);   // no replacing status entries before 209
         }},
        {"class symbol 31,000 is 30,001", [](Game& g) { g.classes[0].symbol = 31000; },
         [](const LegacyGame& r) { EXPECT_EQ(r.classes[0].symbol, 30001); }},
        {"history u16 at 203", [](Game& g) { g.versionLo = 3; g.history.assign(300, 7); },
         [](const LegacyGame& r) { EXPECT_EQ(r.history.size(), 300u); }},
        {"history u32 at 204", [](Game& g) { g.versionLo = 4; g.history.assign(300, 7); },
         [](const LegacyGame& r) { EXPECT_EQ(r.history.size(), 300u); }},
        {"version 207 has no option number 8", [](Game& g) { g.versionLo = 7; },
         [](const LegacyGame& r) {
             // Version 207 has no field for valuesD[1], so it keeps its zero default. optionFlag
             // is still found as 1, which shows the reader skipped only that one field and stayed
             // aligned for what follows.
             EXPECT_EQ(r.options.valuesD[1], 0);
             EXPECT_EQ(r.optionFlag, 1);
         }},
        {"end right after section 16", [](Game& g) { g.optional = false; },
         [](const LegacyGame& r) {
             // With optional false the file ends after section 16. The read still succeeds, while
             // the card values, the option flag and the terrain table keep their defaults.
             EXPECT_EQ(r.cardValues[0], 0);
             EXPECT_EQ(r.optionFlag, 0);
             EXPECT_FALSE(r.tecRead);
         }},
        {"no pools: no section 21 end byte", [](Game& g) { g.optionFlag = 6; g.secondFlag = 2; },
         [](const LegacyGame& r) {
             // The case name states that a game without pools has no section-21 end byte. Getting
             // 6 and 2 back unchanged shows the two flags were not shifted by a byte that is not
             // there.
             EXPECT_EQ(r.optionFlag, 6);
             EXPECT_EQ(r.secondOptionFlag, 2);
         }},
        {"pool controller above 201 is 200", [](Game& g) { g.pools = {{QStringLiteral("P"), 1, 0, 230}}; },
         [](const LegacyGame& r) { EXPECT_EQ(r.pools[0].controller, 200); }},
        {"player flags 9", [](Game& g) { g.players[0].flags = 9; },
         [](const LegacyGame& r) {
             // 9 has two bits set, and exactly two of the four player fields come out as 1, so
             // each field takes its own bit of the flags byte.
             const players_struct& p = r.players[0];
             EXPECT_EQ(p.gameMaster, 1);
             EXPECT_EQ(p.useHiddenPieces, 1);
             EXPECT_EQ(p.legacyValueC, 0);
             EXPECT_EQ(p.overrideHiddenSymbols, 0);
         }},
        {"a class out of range", [](Game& g) { g.units[0].unitClass = 5; g.units[0].name = QStringLiteral("Own"); },
         [](const LegacyGame& r) {
             // Class index 5 lies past the builder's classes. The unit therefore keeps its own
             // name and gets symbol -1 instead of a class symbol.
             EXPECT_EQ(r.objects[0].typeName, QStringLiteral("Own"));
             EXPECT_EQ(r.objects[0].symbol, -1);
         }},
        {"card value type", [](Game& g) { g.units[0].types[0] = 10; },
         [](const LegacyGame& r) { EXPECT_EQ(r.objects[0].kind, 2); }},
        {"alliance switch 0 stays empty", [](Game& g) { g.alliances = {{0, 1, 1}, {1, 1, 0}}; },
         [](const LegacyGame& r) {
             // Row 0 has switch 0, so its player marks are ignored. Row 1 with switch 1 lists
             // player 0, the one it marks.
             EXPECT_TRUE(r.alliances[0].allies.empty());
             EXPECT_EQ(r.alliances[1].allies, (std::vector<int>{0}));
         }},
        {"alliance switch of n and above is 0", [](Game& g) { g.alliances = {{2, 1, 1}, {1, 1, 0}}; },
         [](const LegacyGame& r) { EXPECT_TRUE(r.alliances[0].allies.empty()); }},
        {"a last player without a name is dropped",
         [](Game& g) { g.players.push_back({}); g.players.back().name.clear(); },
         [](const LegacyGame& r) { EXPECT_EQ(r.players.size(), 1u); }},
        {"a 20-character option text keeps 19", [](Game& g) { g.optionText = QStringLiteral("abcdefghijklmnopqrst"); },
         [](const LegacyGame& r) { EXPECT_EQ(r.options.text, QStringLiteral("abcdefghijklmnopqrs")); }},
        {"a name of exactly 25 bytes has no 0", [](Game& g) { g.players[0].name = QString(25, QChar('x')); },
         [](const LegacyGame& r) { EXPECT_EQ(r.players[0].name.size(), 25); }},
        {"sign byte 0 makes the option value negative", [](Game& g) { g.sign = 0; },
         [](const LegacyGame& r) { EXPECT_EQ(r.options.flag, -3); }},
    };
    // Each pass builds a new Game and LegacyGame, so no case sees another's changes. The ASSERT
    // inside the loop ends the whole test at the first failing read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.change(g);
        LegacyGame r;
        QString message;
        ASSERT_TRUE(Read(g, r, message)) << message.toStdString();
        c.check(r);
    }
}

// badEnd spoils the closing byte of one section, and the reader must stop there with that
// section's own text. The messages are compared exactly, differing prefixes included.
TEST(LegacyGame, EachWrongEndByteGivesItsSectionMessage)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Error: Qel2 Map Name incorrect."},  {1, "Error: Game Turn."},
        {2, "Error: Reading Unit Classes."},     {3, "Error: Class Vals."},
        {4, "Error: Units."},                    {5, "Error: Game Unit Values."},
        {6, "Error: Player Defs."},              {7, "Error: History."},
        {8, "Error: Force Pools."},              {9, "QEL2 Conversion Error: Stacks."},
        {10, "Display Settings"},                {11, "Facing Sets"},
        {12, "Sound Setting"},                   {13, "Auto Flip Definitions"},
        {14, "Error: Status Display"},           {15, "Error: Dice Definition"},
        {16, "Error: Turn Names"},               {18, "Error: Terrain LOS Values"},
        {19, "Error: Card Vals"},                {21, "Error: LOS When Moving Flag"},
        {22, "Error: LOS Movement Reveal"},      {23, "Error: Combat Movement Reveal"},
        {24, "Error: InfoPage File"},            {25, "Error: Info Box Settings"},
        {26, "Error: Alliances"},
    };
    for (const auto& [section, text] : cases) {
        SCOPED_TRACE(section);
        Game g;
        // One pool is added because, as the no-pools layout case shows, the section-21 end byte is
        // present only when pools exist, and case 21 needs that byte.
        g.pools = {{QStringLiteral("P"), 1, 0, 0}};
        g.badEnd = section;
        LegacyGame r;
        QString message;
        EXPECT_FALSE(Read(g, r, message));
        EXPECT_EQ(message, QString::fromLatin1(text));
    }
}

TEST(LegacyGame, NotAnOlderEditionFile)
{
    // mark is the first byte of the file. Both 0 and 252 are refused with the message for an
    // incompatible edition.
    for (int first : {0, 252}) {
        Game g;
        g.mark = first;
        LegacyGame r;
        QString message;
        EXPECT_FALSE(Read(g, r, message));
        EXPECT_EQ(message, QStringLiteral("Error: QEL1 game files are not compatible with QEL3."));
    }
    LegacyGame r;
    QString message;
    // An empty buffer gets the same message as a wrong first byte rather than a section error.
    EXPECT_FALSE(ReadLegacyGame(QByteArray(), r, message));
    EXPECT_EQ(message, QStringLiteral("Error: QEL1 game files are not compatible with QEL3."));
}

// A file cut at any byte of its mandatory part is refused with a message; cut in the optional
// part it either stops in order or fails with that section's message, never reads past the end.
TEST(LegacyGame, EveryCutIsRefusedOrStopsInOrder)
{
    // The game is given pools, a card set, info pages and alliances so that every optional section
    // is present and each of them can be cut.
    Game g;
    g.pools = {{QStringLiteral("P"), 2, 0, 0}};
    g.cardSet = QStringLiteral("cards.cds");
    g.infoPages = QStringLiteral("pages");
    g.alliances = {{1, 0, 1}, {1, 1, 0}};
    std::vector<int> starts;
    // Build also fills starts with the offset at which each section begins, indexed by section
    // number.
    const QByteArray whole = g.Build(&starts);
    // The optional part begins where section 17 starts, so every shorter prefix lacks mandatory
    // data.
    const int optionalStart = starts[17];
    // n runs from 0 to one byte short of the whole file, so each possible cut is read once, while
    // the complete file is left to the other tests.
    for (int n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        LegacyGame r;
        QString message;
        const bool ok = ReadLegacyGame(whole.left(n), r, message);
        if (n < optionalStart) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(message.isEmpty());
        } else {
            // From here both outcomes are allowed, but they must agree: success comes with an
            // empty message and failure with a non-empty one.
            EXPECT_EQ(ok, message.isEmpty());
        }
    }
}

// Each count is overwritten in a default game, and the reader must refuse it with its section's
// message instead of reading past the end.
TEST(LegacyGame, CountsNeedingMoreBytesThanLeftAreRefused)
{
    struct Case {
        int section;
        int offset;   // of the count within its section
        int bytes;    // 1 or 2
        const char* message;
    };
    const Case cases[] = {
        {2, 0, 2, "Error: Reading Unit Classes."}, {4, 0, 2, "Error: Units."},
        {6, 0, 2, "Error: Player Defs."},          {7, 0, 4, "Error: History."},
        {8, 0, 2, "Error: Force Pools."},          {9, 0, 2, "QEL2 Conversion Error: Stacks."},
        {11, 0, 1, "Facing Sets"},                 {13, 1, 2, "Auto Flip Definitions"},
        {16, 0, 2, "Error: Turn Names"},           {18, 0, 2, "Error: Terrain LOS Values"},
        {26, 0, 2, "Error: Alliances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Game g;
        std::vector<int> starts;
        QByteArray bytes = g.Build(&starts);
        // Section start plus the count's offset. For section 13 the count sits one byte into the
        // section.
        const int at = starts[static_cast<std::size_t>(c.section)] + c.offset;
        // Every byte of the count is set to 249, which makes a count larger than the small file
        // can hold.
        for (int i = 0; i < c.bytes; ++i) bytes[at + i] = char(249);
        LegacyGame r;
        QString message;
        EXPECT_FALSE(ReadLegacyGame(bytes, r, message));
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }
}

// Names far longer than the rest of the file are refused with the message of the section that
// holds them.
TEST(LegacyGame, OverlongNamesAreRefused)
{
    Game g;
    g.mapName = QString(3000, QChar('m'));
    LegacyGame r;
    QString message;
    EXPECT_FALSE(Read(g, r, message));
    EXPECT_EQ(message, QStringLiteral("Error: Qel2 Map Name incorrect."));

    // r and message are reused, and each check looks at the message of the latest read.
    Game h;
    h.infoPages = QString(3000, QChar('p'));
    EXPECT_FALSE(Read(h, r, message));
    EXPECT_EQ(message, QStringLiteral("Error: InfoPage File"));

    Game k;   // a card set name cut by the end of the file: no card set, the rest not read
    QByteArray bytes;
    std::vector<int> starts;
    bytes = k.Build(&starts);
    // The bytes before section 20 are kept and five name bytes with no end are appended, so the
    // name runs into the end of the file.
    bytes = bytes.left(starts[20]) + QByteArray("cards");
    // The read succeeds. A cut inside the optional part is a clean stop even when it falls in the
    // middle of a name.
    ASSERT_TRUE(ReadLegacyGame(bytes, r, message)) << message.toStdString();
    EXPECT_TRUE(r.cardSetName.isEmpty());
}

TEST(LegacyGame, NamesOfEqualBytesAreReadAsTheyStand)
{
    // Far more names than are kept for sharing, repeated and in turn, so that names meet in the
    // same place of the table; an empty name; units without a class keep their own names.
    Game g;
    // The builder's default class is cleared, so the class list is exactly the 300 built below.
    g.classes.clear();
    for (int i = 0; i < 300; ++i) {
        LegacyGameFile::Class c;
        // Multiples of 3 are "Infantry", other multiples of 7 are empty, and the rest repeat every
        // 150. For example, 7 and 14 are empty, 21 is Infantry, and 151 gives "C1" like 1.
        c.name = i % 3 == 0 ? QStringLiteral("Infantry") : i % 7 == 0 ? QString() : QStringLiteral("C%1").arg(i % 150);
        g.classes.push_back(c);
    }
    g.units.clear();
    for (int i = 0; i < 400; ++i) {
        LegacyGameFile::Unit u;
        // Even units name class i % 300, so unit 300 names class 0 again. Odd units name 300 + i,
        // past every class, and so keep their own "U" name.
        u.unitClass = i % 2 == 0 ? i % 300 : 300 + i;   // odd units name no class
        u.name = QStringLiteral("U%1").arg(i % 90);
        g.units.push_back(u);
    }
    LegacyGame game;
    QString message;
    ASSERT_TRUE(Read(g, game, message)) << message.toStdString();
    ASSERT_EQ(game.classes.size(), g.classes.size());
    for (std::size_t i = 0; i < g.classes.size(); ++i) EXPECT_EQ(game.classes[i].name, g.classes[i].name) << i;
    ASSERT_EQ(game.objects.size(), g.units.size());
    for (std::size_t i = 0; i < g.units.size(); ++i) {
        const int k = g.units[i].unitClass;
        // The expected name is the class's name for units with a valid class and the unit's own
        // name otherwise, which is the same rule as the out-of-range layout case.
        EXPECT_EQ(game.objects[i].typeName, k < 300 ? g.classes[static_cast<std::size_t>(k)].name : g.units[i].name) << i;
    }
}

// Row 0 lists 1 and row 2 lists 0. After the call, row 0 also holds 2 because row 2 names it, row
// 1 gains 0 because row 0 names it, and row 2 is unchanged.
TEST(LegacyGame, AlliancesMadeMutual)
{
    std::vector<alliance_struct> a(3);
    a[0].allies = {1};
    a[2].allies = {0};
    MakeAlliancesSymmetric(a);
    EXPECT_EQ(a[0].allies, (std::vector<int>{1, 2}));
    EXPECT_EQ(a[1].allies, (std::vector<int>{0}));
    EXPECT_EQ(a[2].allies, (std::vector<int>{0}));
}

}  // namespace

// ---- the conversions, on the game records ------------------------------------------------------

namespace {

// Builds a bare object of the given class. kind is 2 when the first type is 10 and 1 otherwise,
// matching what the reader gives for a card value type in the layout cases.
units_struct Unit(int unitClass, int firstType = 0)
{
    units_struct o;
    o.kind = firstType == 10 ? 2 : 1;
    o.legacyClass = unitClass;
    o.legacyFlags[0] = firstType;
    return o;
}

// The conversions work on shared global records (GameObjects, UnitClasses, GameData, PlayerList
// and others), so they are reset before and after each test to keep tests independent.
class LegacyConversions : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecordsGlobals(); }
    void TearDown() override { ResetGameRecordsGlobals(); }
};

TEST_F(LegacyConversions, OneTemplatePerClassInUseWithFlipPartners)
{
    UnitClasses.resize(3);
    // Objects 0, 1 and 3 share class 0, object 2 has class 2, and object 4 names class 7, past the
    // three classes.
    GameObjects = {Unit(0), Unit(0), Unit(2), Unit(0), Unit(7)};
    GameObjects[0].location = 12;   // the first members stand on the map and in a pool
    GameObjects[2].forcePool = 1;
    // Each pair names a class and the class it flips to. Only the first pair links two classes
    // that both have templates.
    GameData.AutoFlipDefs = {{0, 2}, {0, 1}, {9, 0}};
    BuildTemplatesFromClasses();
    ASSERT_EQ(GameObjects.size(), 7u);   // classes 0 and 2; class 1 is used by nobody
    // Templates are appended after the five objects in order of first use, class 0 at 5 and class
    // 2 at 6, and they have kind 4.
    EXPECT_EQ(GameObjects[5].kind, 4);
    for (int i : {5, 6}) {   // the templates are no pieces: off the map and out of every pool
        EXPECT_EQ(GameObjects[static_cast<std::size_t>(i)].location, -1);
        EXPECT_EQ(GameObjects[static_cast<std::size_t>(i)].forcePool, -1);
    }
    EXPECT_EQ(GameObjects[0].location, 12);
    // A template points at itself, and every member of the class points at the same template.
    EXPECT_EQ(GameObjects[5].templateIndex, 5);
    for (int i : {0, 1, 3}) EXPECT_EQ(GameObjects[static_cast<std::size_t>(i)].templateIndex, 5);
    EXPECT_EQ(GameObjects[2].templateIndex, 6);
    // Class 7 has no class record, so no template is made and the object's index stays -1.
    EXPECT_EQ(GameObjects[4].templateIndex, -1);
    EXPECT_EQ(GameObjects[5].flipPartner, 6);   // 0 → 1 names a class without a template
    EXPECT_EQ(GameObjects[0].flipPartner, 6);
    // No flip pair starts from class 2, so its members get no partner.
    EXPECT_EQ(GameObjects[2].flipPartner, -1);
}

TEST_F(LegacyConversions, StackSymbolsPerObjectOfTheClass)
{
    UnitClasses.resize(2);
    PlayerList.resize(2);
    GameObjects = {Unit(1), Unit(1), Unit(0)};
    // Templates come first: class 1's at index 3 and class 0's at index 4, the 3 seen in the stack
    // lists below.
    BuildTemplatesFromClasses();
    // Symbol 40 lands on player 1 with class 1's template. The second entry adds nothing to either
    // player.
    LegacyStacks = {{40, 1, 1, {}}, {41, 0, 5, {}}};
    ImportLegacyStackSymbols();
    // Both units and the template (an object of the class too) give a triple.
    EXPECT_EQ(PlayerList[1].stackTemplates, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(PlayerList[1].stackSymbols, (std::vector<int>{40, 40, 40}));
    EXPECT_TRUE(PlayerList[0].stackTemplates.empty());
    // The import consumes LegacyStacks, leaving it empty.
    EXPECT_TRUE(LegacyStacks.empty());
}

TEST_F(LegacyConversions, ClassValuesBecomeActionValues)
{
    const char* names[8] = {"Attack", "Label", "", "", "", "", "", ""};
    // Every name is shorter than 15 characters, so strncpy copies it with its terminating zero.
    for (int r = 0; r < 8; ++r) std::strncpy(reinterpret_cast<char*>(GameData.ClassValueNames[r]), names[r], 15);
    UnitClasses.resize(2);
    qel2_unit_class_struct& c = UnitClasses[0];
    c.valueTypes[0] = 1;
    c.classValues[0][2] = 1;
    c.classValues[0][3] = 200;   // 450
    c.valueTypes[1] = 2;
    int abcd[4] = {65, 66, 67, 68};
    std::copy(abcd, abcd + 4, c.classValues[1]);
    // Row 2 gets a type only from this card class, which counts for nothing. Row 2 is also unnamed
    // and no object uses it, so it is among the rows dropped.
    UnitClasses[1].valueTypes[0] = 10;   // a card class gives no values
    UnitClasses[1].valueTypes[2] = 1;
    GameObjects = {Unit(0), Unit(0), Unit(1, 10)};
    // With its own flag set on row 0, object 1 takes 9 from its own values instead of the class's.
    GameObjects[1].legacyFlags[0] = 1;   // own value wins
    GameObjects[1].legacyValues[0][3] = 9;
    GameObjects[1].legacyFlags[3] = 1;   // an unnamed row used by one object
    ConvertClassValues();
    // The rows kept are 0 (Attack), 1 (Label) and row 3, which has no name but is used by object
    // 1. An unnamed kept row is called "Unknown".
    ASSERT_EQ(ActionValueDefs.size(), 3u);   // the unnamed unused rows went
    EXPECT_EQ(ActionValueDefs[0].name, QStringLiteral("Attack"));
    EXPECT_EQ(ActionValueDefs[0].valueType, 1);
    EXPECT_EQ(ActionValueDefs[2].name, QStringLiteral("Unknown"));
    const auto& a = GameObjects[0].actionValues;
    // Object 0 gets only its class's typed rows, 0 and 1. The text row turns its four bytes 65 to
    // 68 into "ABCD".
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].value, 450);
    EXPECT_EQ(a[1].text, QStringLiteral("ABCD"));
    const auto& b = GameObjects[1].actionValues;
    // Object 1 gets its class's two rows plus its own row 3, which now refers to definition 2.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].value, 9);
    EXPECT_EQ(b[2].definition, 2);   // renumbered from row 3
    // An object of a card class gets no action values at all.
    EXPECT_TRUE(GameObjects[2].actionValues.empty());
}

TEST_F(LegacyConversions, DefinitionsTakeTheTypeOfTheFirstClassWhateverTheObjectsOrder)
{
    const char* names[8] = {"Attack", "Label", "", "Range", "", "", "", ""};
    for (int r = 0; r < 8; ++r) std::strncpy(reinterpret_cast<char*>(GameData.ClassValueNames[r]), names[r], 15);
    UnitClasses.resize(4);
    // The card class also gives row 1 a type, but only the type from class 1 below may reach the
    // definition.
    UnitClasses[0].valueTypes[0] = 10;   // a card class: its types count for no definition
    UnitClasses[0].valueTypes[1] = 1;
    UnitClasses[1].valueTypes[1] = 2;
    UnitClasses[1].valueTypes[3] = 5;    // a class no object names
    UnitClasses[2].valueTypes[0] = 3;
    UnitClasses[2].valueTypes[1] = 1;
    UnitClasses[3].valueTypes[0] = 1;
    // The objects name the later classes first.
    GameObjects = {Unit(3), Unit(2), Unit(2)};
    // The full conversion is run here. Templates, if any, are appended after the three objects, so
    // indexes 0 to 2 still name them.
    ConvertLegacyGameData();
    ASSERT_GE(ActionValueDefs.size(), 3u);
    // A row's type comes from the lowest-numbered non-card class that sets it, whatever order the
    // objects name the classes in. Row 0 is set by classes 2 and 3, so class 2's type 3 wins.
    EXPECT_EQ(ActionValueDefs[0].valueType, 3);   // class 2, before class 3
    EXPECT_EQ(ActionValueDefs[1].valueType, 2);   // class 1, not the card class 0 nor class 2
    // Row 2 is unnamed and unused, so it is dropped, and the named row 3 "Range" moves down to
    // definition 2 with the type of class 1, which no object uses.
    EXPECT_EQ(ActionValueDefs[2].name, QStringLiteral("Range"));
    EXPECT_EQ(ActionValueDefs[2].valueType, 5);
    EXPECT_EQ(ActionValueDefs[2].option, 0);
    // Each object's values follow its own class's types.
    ASSERT_EQ(GameObjects[0].actionValues.size(), 1u);
    EXPECT_TRUE(GameObjects[0].actionValues[0].text.isEmpty());
    ASSERT_EQ(GameObjects[1].actionValues.size(), 2u);
    EXPECT_EQ(GameObjects[1].actionValues[0].text, QString());   // type 3: text, four 0 bytes
    EXPECT_EQ(GameObjects[1].actionValues[1].value, 0);
}

TEST_F(LegacyConversions, PoolsAndTheOutOfPlayPool)
{
    PlayerList.resize(2);
    // Player 1 controls pool a, so that pool is marked as always hiding its pieces.
    PlayerList[1].legacyValueC = 1;   // hides pools
    force_pool_struct a, b;
    a.type = 2;
    a.controller = 1;
    b.type = 3;
    GameData.ForcePoolList = {a, b};
    GameObjects = {Unit(0), Unit(0)};
    // legacyCode 8 makes the location a pool index: object 0 moves into pool 1 and leaves the map.
    GameObjects[0].legacyCode = 8;
    GameObjects[0].location = 1;
    GameObjects[1].location = 12;
    AddOutOfPlayPool();
    EXPECT_EQ(GameObjects[0].forcePool, 1);
    EXPECT_EQ(GameObjects[0].location, -1);
    // Object 1 has no code 8, so its location 12 stays a map location and it joins no pool.
    EXPECT_EQ(GameObjects[1].forcePool, -1);
    EXPECT_EQ(GameObjects[1].location, 12);
    // With no pool of type 0 in the list, the "Out of Play" pool is appended with controller 200.
    ASSERT_EQ(GameData.ForcePoolList.size(), 3u);   // appended
    EXPECT_EQ(GameData.ForcePoolList[0].piecesAlwaysHidden, 1);
    EXPECT_EQ(GameData.ForcePoolList[2].name, QStringLiteral("Out of Play"));
    EXPECT_EQ(GameData.ForcePoolList[2].icon, QStringLiteral("out of play.bmp"));
    EXPECT_EQ(GameData.ForcePoolList[2].controller, 200);

    // A pool of type 0 in the middle of the list is reused as the out-of-play pool in place: it
    // becomes type 4 and nothing is appended.
    GameData.ForcePoolList = {a, force_pool_struct{}, b};
    GameData.ForcePoolList[1].type = 0;
    AddOutOfPlayPool();
    ASSERT_EQ(GameData.ForcePoolList.size(), 3u);   // in place
    EXPECT_EQ(GameData.ForcePoolList[1].type, 4);
    EXPECT_EQ(GameData.ForcePoolList[1].name, QStringLiteral("Out of Play"));
}

TEST_F(LegacyConversions, DefaultFacingSetAndLineTypeEntries)
{
    GameData.FacingSets.resize(1);
    // A single facing set is turned into "No Facing" with three zero sizes.
    EnsureDefaultFacingSet();
    ASSERT_EQ(GameData.FacingSets.size(), 1u);
    EXPECT_EQ(GameData.FacingSets[0].name, QStringLiteral("No Facing"));
    EXPECT_EQ(GameData.FacingSets[0].sizes, (std::vector<int>{0, 0, 0}));
    GameData.FacingSets.resize(2);
    GameData.FacingSets[1].name = QStringLiteral("Kept");
    // A second call with two sets leaves set 1 as it was.
    EnsureDefaultFacingSet();
    EXPECT_EQ(GameData.FacingSets[1].name, QStringLiteral("Kept"));

    LineDefs.resize(3);
    TecLineTypes.assign(1, los_ter_struct{9, 9, 9, 9, 9, 9, 9, 9});
    // The terrain line table is rebuilt to one entry per line definition, 3 here, with the 9s
    // replaced by spot 30 and block 0.
    ResetLineTypeTecEntries();
    ASSERT_EQ(TecLineTypes.size(), 3u);
    EXPECT_EQ(TecLineTypes[0].spotPercent, 30);
    EXPECT_EQ(TecLineTypes[0].blockPoints, 0);
    LineDefs.clear();
}

// The import runs the conversions in one pass over the objects: the same records come out as
// from each conversion in turn (templates already among the objects, flips, stacks, a pool card,
// a class's first member in a pool, own values on an unnamed row that moves down, text values).
TEST_F(LegacyConversions, OnePassGivesWhatEachConversionGives)
{
    // The setup resets the globals itself because the same state has to be built twice within one
    // test, once for each way of running the conversions.
    auto setUp = [] {
        ResetGameRecordsGlobals();
        const char* names[8] = {"Attack", "", "Label", "", "", "", "", ""};
        for (int r = 0; r < 8; ++r) std::strncpy(reinterpret_cast<char*>(GameData.ClassValueNames[r]), names[r], 15);
        UnitClasses.resize(4);
        UnitClasses[0].valueTypes[0] = 1;
        UnitClasses[0].classValues[0][3] = 7;
        UnitClasses[1].valueTypes[2] = 2;
        for (int v = 0; v < 4; ++v) UnitClasses[1].classValues[2][v] = 70 + v;
        UnitClasses[3].valueTypes[0] = 10;
        PlayerList.resize(2);
        force_pool_struct pool;
        pool.type = 2;
        GameData.ForcePoolList = {pool};
        // Object 0 is already a template, object 2 is a card, object 4 names class 9 (past the
        // four classes), and objects 1 and 5 are both in pool 0.
        GameObjects = {Unit(1), Unit(0), Unit(3, 10), Unit(1), Unit(9), Unit(0)};
        GameObjects[0].kind = 4;                // a template before the first unit of its class
        GameObjects[3].legacyFlags[4] = 2;      // an own text value on an unnamed row
        for (int v = 0; v < 4; ++v) GameObjects[3].legacyValues[4][v] = 80 + v;
        GameObjects[5].legacyFlags[0] = 1;
        GameObjects[5].legacyValues[0][3] = 3;
        GameObjects[5].legacyCode = 8;
        GameObjects[5].location = 0;
        GameObjects[1].legacyCode = 8;          // the first of its class, in a pool
        GameObjects[1].location = 0;
        GameData.AutoFlipDefs = {{0, 1}, {1, 0}, {2, 0}};
        LegacyStacks = {{40, 1, 1, {}}, {41, 0, 0, {}}, {42, 1, 1, {}}};
    };
    // The state is flattened to strings (object fields and values, definitions, stack pairs,
    // pools) so the two runs can be compared as whole lists and differences show in the failure
    // output.
    auto state = [] {
        QStringList s;
        for (const units_struct& o : GameObjects) {
            QString line = QStringLiteral("%1 %2 %3 %4 %5 %6:").arg(o.kind).arg(o.templateIndex).arg(o.flipPartner)
                               .arg(o.location).arg(o.forcePool).arg(o.legacyClass);
            for (const unit_action_vals_struct& v : o.actionValues)
                line += QStringLiteral(" %1=%2/%3").arg(v.definition).arg(v.value).arg(v.text);
            s << line;
        }
        for (const action_vals_struct& d : ActionValueDefs) s << d.name + QString::number(d.valueType);
        for (const players_struct& p : PlayerList)
            for (std::size_t i = 0; i < p.stackTemplates.size(); ++i)
                s << QStringLiteral("stack %1 %2").arg(p.stackTemplates[i]).arg(p.stackSymbols[i]);
        for (const force_pool_struct& p : GameData.ForcePoolList) s << p.name + QString::number(p.type);
        return s;
    };
    setUp();
    BuildTemplatesFromClasses();
    ImportLegacyStackSymbols();
    ConvertClassValues();
    AddOutOfPlayPool();
    // The state after calling each conversion separately, in the order the single pass must
    // reproduce.
    const QStringList eachInTurn = state();
    setUp();
    ConvertLegacyGameData();
    EXPECT_EQ(state(), eachInTurn);
    // Although object 0 is already a kind-4 template of class 1, a new template for class 1 is
    // appended last at index 8, after those of classes 0 (6) and 3 (7).
    EXPECT_EQ(GameObjects.size(), 9u);   // templates of classes 0, 3 and 1
    EXPECT_EQ(GameObjects[0].templateIndex, 8);
    EXPECT_EQ(GameObjects[3].actionValues.back().definition, 2);   // row 4 moved down to 2
    // Object 5 has code 8 and location 0, so it is in pool 0.
    EXPECT_EQ(GameObjects[5].forcePool, 0);
    EXPECT_EQ(GameObjects[6].forcePool, -1);   // the template of class 0, made from object 1: no piece
    EXPECT_EQ(GameObjects[6].location, -1);
}

// Cards: deck pools become decks first, cards in pools join the group of their pool (one group
// per pool, default names numbered), a card in a pool of type 1 only leaves it, other objects
// named "Card Front" become cards; without a card set name nothing changes.
TEST_F(LegacyConversions, CardsJoinTheGroupsOfTheirPools)
{
    PlayerList.resize(2);
    std::vector<force_pool_struct> pools(5);
    pools[0].type = 2;                      // hand, no name
    pools[0].name.clear();
    pools[0].controller = 1;
    pools[1].type = 2;                      // hand, no name
    pools[1].name.clear();
    pools[2].type = 3;                      // deck, no name
    pools[2].name.clear();
    pools[3].type = 3;
    pools[3].name = QStringLiteral("Draw Pile");
    pools[4].type = 1;
    GameData.ForcePoolList = pools;
    UnitClasses.resize(2);
    UnitClasses[1].valueTypes[0] = 10;
    UnitClasses[1].valueTypes[1] = 4;       // card set number 4
    // Each such card has code 8, so its location names the pool it lies in.
    auto card = [](int pool) {
        units_struct o = Unit(1, 10);
        o.legacyCode = 8;
        o.location = pool;
        return o;
    };
    // Object 5 is a plain unit that gets a card name below, and object 7 has a location of 9 with
    // its code set to 0, so 9 names no pool.
    GameObjects = {card(0), card(0), card(1), card(2), card(4), Unit(0), Unit(0), card(9)};
    // The name is "Card front" while the cards are matched against "Card Front", and object 5
    // still becomes a card, so the match ignores case.
    GameObjects[5].typeName = QStringLiteral("Card front");
    GameObjects[7].legacyCode = 0;

    QStringList preserve;
    // Without a card set name the call returns before changing anything: no groups are made,
    // locations and codes stay, and object 5 keeps kind 1.
    ImportLegacyCards(QString(), QStringLiteral("/nowhere/"), preserve);
    EXPECT_TRUE(CardContainers.empty());
    EXPECT_EQ(GameObjects[0].location, 0);
    EXPECT_EQ(GameObjects[0].legacyCode, 8);
    EXPECT_EQ(GameObjects[5].kind, 1);

    UnitSymbolSets.resize(2);
    // Card class set number 4 finds the file ending in C5, in the same way as number 0 finds C1 in
    // the card-set lookup test.
    UnitSymbolSets[1].FileName = QStringLiteral("/games/DECK-C5.ust");
    ImportLegacyCards(QStringLiteral("deck.set"), QStringLiteral("/nowhere/"), preserve);
    // The directory has no card set file, so nothing is listed for preserving.
    EXPECT_TRUE(preserve.isEmpty());        // no card set file there
    struct Group {
        int kind;
        const char* name;
        int owner;
        std::vector<int> pile;
    };
    // Deck pools become groups first, in pool order: the unnamed deck is numbered "Card Deck 1"
    // and the named one keeps its name. Hand groups follow, numbered by their order. Only the hand
    // whose pool is controlled by player 1 is owned by that player.
    const std::vector<Group> want{{1, "Card Deck 1", 200, {3}}, {1, "Draw Pile", 200, {}},
                                  {2, "Card Hand1", 1, {0, 1}}, {2, "Card Hand2", 200, {2}}};
    ASSERT_EQ(CardContainers.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CardContainers[i].kind, want[i].kind);
        EXPECT_EQ(CardContainers[i].name, QLatin1String(want[i].name));
        EXPECT_EQ(CardContainers[i].owner, want[i].owner);
        EXPECT_EQ(CardContainers[i].pile, want[i].pile);
    }
    // object, kind, group, location, flags, unit set
    const int cases[][6] = {{0, 2, 2, -1, 0, 1}, {2, 2, 3, -1, 0, 1}, {3, 2, 0, -1, 0, 1}, {4, 2, -1, -1, 0, 1},
                            {5, 2, -1, -1, -1, 0}, {6, 1, -1, -1, -1, 0}, {7, 2, -1, 9, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const units_struct& o = GameObjects[std::size_t(c[0])];
        EXPECT_EQ(o.kind, c[1]);
        EXPECT_EQ(o.cardGroup, c[2]);
        EXPECT_EQ(o.location, c[3]);
        EXPECT_EQ(o.legacyCode, c[4]);
        EXPECT_EQ(o.symbolSet, c[5]);
    }
    EXPECT_EQ(GameObjects[0].faceUp, 0);
}

TEST_F(LegacyConversions, CardSetsAreFoundByNameAndNumber)
{
    UnitSymbolSets.resize(3);
    UnitSymbolSets[0].FileName = QStringLiteral("/a/Units.ust");
    UnitSymbolSets[1].FileName = QStringLiteral("/a/Cards-C1.ust");
    UnitSymbolSets[2].FileName = QStringLiteral("/b/cards-c256.UST");
    // A set is found when its file's base name, ignoring case, directory and extension, is the
    // card set name followed by -C and the number plus one: 0 gives C1 and 255 gives c256.
    const struct {
        const char* name;
        int k;
        int set;
    } cases[] = {{"cards.set", 0, 1}, {"C:\\old\\CARDS.SET", 0, 1}, {"cards", 255, 2}, {"cards.set", 1, -1}, {"units.set", 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(FindLegacyCardSet(QLatin1String(c.name), c.k), c.set) << c.name << " " << c.k;
}

// The index file: records after ";" name the pages; a picture page is copied beside as "I" n
// ".bmp", a text page keeps its non-empty lines, a page with neither file adds nothing; the
// files read are listed for preserving, and nothing is moved.
TEST_F(LegacyConversions, InfoPagesFromTheIndexFile)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QLatin1Char('/');
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Each record starts with ";", then the page number, the length of the name, eight filler
    // bytes and the name.
    auto record = [](int number, const QByteArray& name) {
        return QByteArray(";") + char(number) + char(name.size()) + QByteArray(8, 'x') + name;
    };
    GameData.InfoPageFile = QStringLiteral("pages");
    QStringList preserve;

    // No index: no pages, nothing to preserve.
    GameData.GamePages.resize(1);
    ImportLegacyInfoPages(dir, preserve);
    EXPECT_TRUE(GameData.GamePages.empty());
    EXPECT_TRUE(preserve.isEmpty());

    // An index without ";" adds no pages.
    write("pages.IPX", QByteArray("no records here"));
    ImportLegacyInfoPages(dir, preserve);
    EXPECT_TRUE(GameData.GamePages.empty());
    // An index is listed for preserving once it is opened, even if it names no pages.
    EXPECT_EQ(preserve, QStringList{dir + "pages.IPX"});

    TBitmap picture(6, 4);
    ASSERT_TRUE(picture.SaveToFile(dir + "pages.B1"));
    write("pages.T2", QByteArray("First line\r\n\r\nSecond line\n"));
    // Page 1 has a picture file, page 2 a text file and page 3 neither. The trailing ";" with too
    // few bytes for a record adds nothing and does not make the call fail.
    write("pages.IPX", record(1, "Map") + record(2, "Rules") + record(3, "Missing") + QByteArray(";\x04"));
    preserve.clear();
    ImportLegacyInfoPages(dir, preserve);
    ASSERT_EQ(GameData.GamePages.size(), 2u);
    const infoPage_struct& image = GameData.GamePages[0];
    EXPECT_EQ(image.pageKind, 2);
    EXPECT_EQ(image.pageTitle, QStringLiteral("Map"));
    // The picture is copied beside the others as the index name plus "I", the page number and
    // ".bmp".
    EXPECT_EQ(image.imageFileName, QStringLiteral("pagesI1.bmp"));
    ASSERT_NE(image.imageBitmap, nullptr);
    EXPECT_EQ(image.imageBitmap->Width(), 6);
    EXPECT_TRUE(QFile::exists(dir + "pagesI1.bmp"));
    const infoPage_struct& text = GameData.GamePages[1];
    EXPECT_EQ(text.pageKind, 1);
    EXPECT_EQ(text.pageTitle, QStringLiteral("Rules"));
    // Both CRLF and LF end a line, and the empty line between the two is dropped.
    EXPECT_EQ(text.textLines, (std::vector<QString>{"First line", "Second line"}));
    EXPECT_EQ(preserve, (QStringList{dir + "pages.B1", dir + "pages.T2", dir + "pages.IPX"}));
    // The source files are still in place after the import, so they were copied and not moved.
    for (const char* name : {"pages.B1", "pages.T2", "pages.IPX"}) EXPECT_TRUE(QFile::exists(dir + name)) << name;
}

}  // namespace
