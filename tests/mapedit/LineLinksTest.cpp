/*
 * Tests for the line-to-symbol link tables. They cover the configuration names for each grid kind,
 * sizing the link rows to the line types, the row texts, the link file's bytes and how the loader
 * reads them back, the save path with its dialogs, the configuration preview and the prefix search
 * over symbol names. LineLinks is the layer-test fixture, so LineDefs, TerrainSymbolSets and
 * LineSymbolLinks are shared state that each test sets before the call under test. Dialog answers
 * are queued before the call that asks, in the order they will be asked.
 */
#include "LayerTestMap.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "mapedit/Line_links.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/SafeFile.h"

namespace {

using LineLinks = LayerTest;

// Each case pairs a grid kind and an index with its expected name. Kinds 0 and 4 and a negative
// index all give the empty name, so only kinds 1 to 3 have configurations.
TEST(LineConfigNames, FollowTheGridKindAndEndWithAnEmptyName)
{
    struct Case { int kind, i; const char* name; };
    const Case cases[] = {{1, 0, "Side: SW"},           {1, 2, "Side: N"},           {1, 23, "MultiLine: SW -> NW"},
                          {1, 24, ""},                  {2, 0, "Side: SW"},          {2, 2, "Side: NW"},
                          {2, 3, "Line: Center -> NW"}, {2, 8, "Line: Center -> W"}, {2, 23, "MultiLine: SW -> W"},
                          {2, 24, ""},                  {3, 0, "Side:  W"},          {3, 2, "Line: Center -> N"},
                          {3, 37, "MultiLine: W -> NW"}, {3, 38, ""},                {0, 0, ""},
                          {4, 3, ""},                   {1, -1, ""}};
    // The stream after the check prints the kind and index, so a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(LineConfigName(c.kind, c.i), QLatin1String(c.name)) << c.kind << " " << c.i;
    // The count is the first empty name.
    for (int kind : {0, 1, 2, 3}) {
        // Counting up to the first empty name and comparing with LineConfigCount keeps the names
        // and the count from drifting apart. For kind 0 the loop stops at once with 0.
        int i = 0;
        while (!LineConfigName(kind, i).isEmpty()) ++i;
        EXPECT_EQ(i, LineConfigCount(kind)) << kind;
    }
    // Kind 1 has 24 configurations, the last being index 23 above; kind 3 has 38, the last being
    // index 37.
    EXPECT_EQ(LineConfigCount(1), 24);
    EXPECT_EQ(LineConfigCount(3), 38);
}

TEST_F(LineLinks, ResetSizesByTypesAndGridKindAndFitKeepsWhatIsThere)
{
    // A reset builds one row per line type, two here, each of 24 unlinked entries for the
    // fixture's grid kind.
    ResetLineSymbolLinks();
    ASSERT_EQ(LineSymbolLinks.size(), 2u);
    EXPECT_EQ(LineSymbolLinks[1].Symbols, std::vector<std::int32_t>(24, NoLinkSymbol));
    // Grid kind 0 has no configurations, so a reset leaves the rows empty.
    TerrainSymbolSets[0].GridKind = 0;
    ResetLineSymbolLinks();
    EXPECT_TRUE(LineSymbolLinks[0].Symbols.empty());

    TerrainSymbolSets[0].GridKind = 3;
    // There is one row holding just 5 and no second row. The fit pads the first row to 38 entries,
    // keeping 5 at index 0, and adds a second row of 38 unlinked entries.
    LineSymbolLinks.assign(1, line_to_sym_link_struct{{5}});
    FitLineSymbolLinks();
    ASSERT_EQ(LineSymbolLinks.size(), 2u);
    EXPECT_EQ(LineSymbolLinks[0].Symbols.size(), 38u);
    EXPECT_EQ(LineSymbolLinks[0].Symbols[0], 5);
    EXPECT_EQ(LineSymbolLinks[0].Symbols[37], NoLinkSymbol);
    EXPECT_EQ(LineSymbolLinks[1].Symbols, std::vector<std::int32_t>(38, NoLinkSymbol));
    // Longer rows and rows past the types stay as they are.
    LineSymbolLinks[1].Symbols.resize(40, 7);
    // The fit only grows rows. The 40-entry row is not cut back to 38, and the third row, beyond
    // the two types, is neither padded nor removed.
    LineSymbolLinks.push_back(line_to_sym_link_struct{{1, 2}});
    FitLineSymbolLinks();
    EXPECT_EQ(LineSymbolLinks[1].Symbols.size(), 40u);
    ASSERT_EQ(LineSymbolLinks.size(), 3u);
    EXPECT_EQ(LineSymbolLinks[2].Symbols, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(LineLinks, RowTextsShowTheLinkedSymbolOrItsNumber)
{
    // Type 0 holds unlinked, symbol 5 and 999. Symbol 5 is shown by its name; 999 names no symbol
    // in the set, so its number is shown.
    LineSymbolLinks.assign(1, line_to_sym_link_struct{{NoLinkSymbol, 5, 999}});
    // An unlinked configuration is indented by four spaces, and a linked one is wrapped in ***
    // markers.
    EXPECT_EQ(LineConfigRowText(0, 0), "    Side: SW");
    EXPECT_EQ(LineConfigRowText(0, 1), "*** Side: NW  (Symbol = Hill)  ***");
    EXPECT_EQ(LineConfigRowText(0, 2), "*** Side: N  (Symbol = 999)  ***");
    // A type or configuration past the table reads as unlinked.
    EXPECT_EQ(LineConfigRowText(1, 3), "    Line: Center -> N");
    // Configuration 3 is past the row's three entries.
    EXPECT_EQ(LineConfigRowText(0, 3), "    Line: Center -> N");
}

TEST_F(LineLinks, LinkFileBytesAreBase250PairsAndTheCoreReadsThemBack)
{
    // There are two types: the first row links configuration 1 to 1234, and the second row is
    // empty. The same expected bytes are checked against the encoder and against the written file.
    LineSymbolLinks = {line_to_sym_link_struct{{NoLinkSymbol, 1234}}, line_to_sym_link_struct{{}}};
    const QByteArray expected("\x00\x02\x00\x02\x80\x00\x04\xEA\x00\x00", 10);
    EXPECT_EQ(LineSymbolLinkFileBytes(LineSymbolLinks), expected);
    const QString path = QelTest::ProgramDir() + "links.qcx";
    ASSERT_TRUE(WriteLineSymbolLinkFile(path));
    EXPECT_EQ(QelTest::ReadAll(path), expected);
    // The rows are copied and then cleared, so the loader has to rebuild them from the file alone.
    const auto written = LineSymbolLinks;
    LineSymbolLinks.clear();
    QString read = path;
    ASSERT_TRUE(LoadLineSymLinkFile(read, 0));
    ASSERT_EQ(LineSymbolLinks.size(), 2u);
    EXPECT_EQ(LineSymbolLinks[0].Symbols, written[0].Symbols);
    // An empty row comes back empty and is not padded to the grid kind's count.
    EXPECT_TRUE(LineSymbolLinks[1].Symbols.empty());
}

TEST_F(LineLinks, SaveUsesAnExistingFileOrAsksWithTheMapsNameAndReportsOnlySuccess)
{
    // The reset gives the save some rows to write.
    ResetLineSymbolLinks();
    const QString dir = QelTest::ProgramDir();
    MapFileName = dir + "Big Map.qm3";

    // No link file yet: the dialog proposes the map's name; a cancel writes nothing, says nothing.
    Dialogs::QueueCancel(Dialogs::Kind::Save);
    // A cancel returns false after exactly one dialog. Its proposed name is the map's name with
    // the .QCX extension, so "Big Map.qm3" becomes "Big Map.QCX".
    EXPECT_FALSE(SaveLineSymbolLinks());
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Save Links As");
    EXPECT_EQ(Dialogs::Asked()[0].initialName, "Big Map.QCX");
    EXPECT_EQ(Dialogs::Asked()[0].filter, "QEL Line/Sym Link Files (*.QCX)|*.QCX|All Files (*.*)|*.*");

    Dialogs::ResetScript();
    // Answers are queued in the order they are asked: first the save dialog's path, then the
    // button of the confirmation message.
    Dialogs::QueueSave(dir + "chosen.qcx");
    Dialogs::QueueButton(1);
    EXPECT_TRUE(SaveLineSymbolLinks());
    // The chosen path is kept in LinkFileName, which the next save reuses without asking.
    EXPECT_EQ(LinkFileName, dir + "chosen.qcx");
    EXPECT_EQ(QelTest::ReadAll(LinkFileName), LineSymbolLinkFileBytes(LineSymbolLinks));
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[1].title, "Line Overlays");
    EXPECT_EQ(Dialogs::Asked()[1].text, "Line overlay definitions saved to file:\n\r" + dir + "chosen.qcx");

    // The file exists now: overwritten without a dialog.
    Dialogs::ResetScript();
    // The changed value shows that the overwrite really writes the new table and not the old
    // bytes.
    LineSymbolLinks[0].Symbols[0] = 3;
    Dialogs::QueueButton(1);
    EXPECT_TRUE(SaveLineSymbolLinks());
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].kind, Dialogs::Kind::MessageDlg);
    EXPECT_EQ(QelTest::ReadAll(LinkFileName), LineSymbolLinkFileBytes(LineSymbolLinks));

    // A failed write names the file and leaves the old one.
    Dialogs::ResetScript();
    const QByteArray before = QelTest::ReadAll(LinkFileName);
    LineSymbolLinks[0].Symbols[0] = 4;
    // The commit failure is switched off again before any assertion, so a failing check cannot
    // leave it on for later tests.
    SetSafeFileCommitFailureForTests(true);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    const bool saved = SaveLineSymbolLinks();
    SetSafeFileCommitFailureForTests(false);
    EXPECT_FALSE(saved);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "File Error");
    EXPECT_TRUE(Dialogs::Asked()[0].text.contains(LinkFileName));
    // After the failed commit the file still holds the bytes from before this save.
    EXPECT_EQ(QelTest::ReadAll(LinkFileName), before);
}

TEST(ConfigurationPreview, DrawsTheOutlineAndTheConfigurationAtTheirPoints)
{
    // These are the colours the preview is expected to use, as their named values.
    constexpr TColor olive = 32896, maroon = 128, yellow = 65535;
    struct Case { int kind, configuration, x, y; TColor colour; };
    // 91 pixels: t = 18, e = 90, m = 45, f = 72.
    const Case cases[] = {
        {1, 2, 45, 0, yellow},    // side N along the top
        {1, 2, 45, 45, olive},    // nothing at the centre
        {1, 0, 9, 67, yellow},    // side SW from (18,90) to (0,45)
        {1, 3, 45, 20, yellow},   // centre line to the middle of N (45,0)
        {1, 4, 45, 90, maroon},   // S is outline only
        {2, 1, 0, 45, yellow},    // side W from (0,18) to (0,72)
        {2, 3, 34, 27, yellow},   // centre line to the middle of NW (23,9)
        {3, 3, 67, 23, yellow},   // centre line NE to the corner (90,0)
        {3, 37, 22, 45, yellow},  // W and NW
        {3, 37, 22, 22, yellow},
        {3, 2, 45, 90, maroon},   // S outline
        {0, 2, 45, 0, olive},     // no grid kind: the background only
    };
    // Each case draws into a fresh 91 by 91 bitmap, so no pixels carry over from an earlier case.
    // Only one pixel per case is checked.
    for (const Case& c : cases) {
        TBitmap b(91, 91);
        DrawConfigurationPreview(&b, c.kind, c.configuration);
        EXPECT_EQ(b.Canvas()->Pixel(c.x, c.y), c.colour) << c.kind << " " << c.configuration << " " << c.x << "," << c.y;
    }
}

TEST(FindRowByPrefix, MatchesTheStartOfARowWithoutRegardToCase)
{
    const QStringList rows = {"Hill", "hills big", "Woods", "Zebra Crossing"};
    struct Case { const char* text; int row; };
    // Empty text matches row 0. "HILLS" skips "Hill" because that row is shorter than the text. A
    // text longer than every matching row, or one matching no row start, gives -1.
    const Case cases[] = {{"", 0}, {"HILLS", 1}, {"hill", 0}, {"zebra c", 3}, {"Zebra Crossing!", -1}, {"x", -1}};
    for (const Case& c : cases) EXPECT_EQ(FindRowByPrefix(rows, QLatin1String(c.text)), c.row) << c.text;
    // An empty list gives -1 even for empty text.
    EXPECT_EQ(FindRowByPrefix({}, QString()), -1);
}

}  // namespace
