// Re-packing the sheets of a symbol set and appending another set file's symbols: the packed
// sheet sizes, images kept whole on every level, the refusals, what was saved, and the two
// windows that do it.
#include "QelTest.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symbols/Symbol_set_life.h"
#include "symedit/Symbol_set_packing.h"
#include "symedit/forms/TDefragSyms.h"
#include "symedit/forms/TMergeSyms.h"
#include "SymbolSetFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QFile>

#include <functional>

namespace {

using Dialogs::Kind;
// Every set file and sheet these tests write goes under the test program's folder, and the error
// messages checked below name their files by these same paths.
QString Dir() { return QelTest::ProgramDir(); }

}  // namespace

// Packing lays symbols left to right, at least ten to a row. Each row is as wide as its cells and
// as tall as its tallest cell, and the sheet takes the widest row and the sum of the row heights.
// For example, 120 cells of 40 at 50 a row give 50 × 40 = 2000 wide and three rows × 40 = 120
// tall.
TEST(SymbolSetPacking, PackedSizesFollowTheRowRule)
{
    struct Case {
        const char* what;
        int kind, n, perRow;
        SizeFn size;
        std::int64_t width, height;
    };
    const SizeFn forty = [](int, int) { return std::pair{40, 40}; };
    // Symbol 25 is 60 × 20 and the rest are 30 × 40. At ten a row, the third row holds symbols 20
    // to 25 and is 5 × 30 + 60 = 210 wide, so the sheet stays 300 wide, and three rows of 40 make
    // it 120 tall.
    const SizeFn lastWide = [](int i, int) { return i == 25 ? std::pair{60, 20} : std::pair{30, 40}; };
    const Case cases[] = {
        {"120 terrain cells, 50 a row", 1, 120, 50, forty, 2000, 120},
        {"120 terrain cells, 10 a row", 1, 120, 10, forty, 400, 480},
        {"exactly one full row", 2, 10, 10, forty, 400, 40},
        {"one more makes two rows", 2, 11, 10, forty, 400, 80},
        {"fewer than 10 a row count as 10", 2, 11, 3, forty, 400, 80},
        {"26 unit cells, the last 60 x 20", 2, 26, 10, lastWide, 300, 120},
        {"an empty set", 2, 0, 50, forty, 0, 0},
    };
    // Each case starts from a reset state, because MakeSet appends unit sets and sets the
    // file-name globals.
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        MakeSet(c.kind, Dir() + (c.kind == 1 ? "p.tst" : "p.ust"), 2, c.n, c.size);
        // The size functions here ignore the level, so both levels must pack to the same size.
        for (int z = 0; z < 2; ++z) {
            std::int64_t w, h;
            PackedSheetSize(*SetOfKind(c.kind), z, c.perRow, w, h);
            EXPECT_EQ(w, c.width) << c.what;
            EXPECT_EQ(h, c.height) << c.what;
        }
    }
}

// After re-packing, every cell on every level must match its old pixels, the set must be saved
// (the changed flag cleared), and the saved files must read back to the same cells.
TEST(SymbolSetPacking, DefragmentKeepsEveryImageAndSavesTheSet)
{
    struct Case {
        const char* what;
        int kind, n, perRow;
        SizeFn size;
        int width, height;   // of the last level's sheet
    };
    // In "uneven terrain", symbol 3 is 70 × 50 among 30 × 30 cells. The first row of ten is 9 × 30
    // + 70 = 340 wide and 50 tall, and the second row of two is 30 tall, so the last sheet is 340
    // × 80.
    const Case cases[] = {
        {"terrain 120 x 40 pixels, 50 a row", 1, 120, 50, [](int, int z) { return std::pair{20 + 20 * z, 20 + 20 * z}; }, 2000, 120},
        {"terrain 120 x 40 pixels, 10 a row", 1, 120, 10, [](int, int z) { return std::pair{20 + 20 * z, 20 + 20 * z}; }, 400, 480},
        {"uneven unit cells", 2, 26, 10, [](int i, int z) { return i == 25 ? std::pair{60, 20 + z} : std::pair{30, 40}; }, 300, 120},
        {"uneven terrain cells stay whole", 1, 12, 10, [](int i, int) { return std::pair{i == 3 ? 70 : 30, i == 3 ? 50 : 30}; }, 340, 80},
        {"large cells", 2, 3, 10, [](int, int) { return std::pair{300, 300}; }, 900, 300},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        const QString path = Dir() + (c.kind == 1 ? "d.tst" : "d.ust");
        MakeSet(c.kind, path, 2, c.n, c.size);
        // The cells are copied out and converted to RGB32 before re-packing, so they can be
        // compared after the sheets are rebuilt.
        const auto before = AllCells(c.kind);
        SymEditSetChanged = 1;
        int calls = 0;
        // The progress callback runs once per symbol per level, so two levels give 2 × n calls.
        ASSERT_TRUE(DefragmentSymbolSet(c.kind, c.perRow, [&](int, int) { ++calls; })) << c.what;
        EXPECT_EQ(calls, 2 * c.n) << c.what;
        EXPECT_EQ(SymEditSetChanged, 0) << c.what;
        EXPECT_EQ(AllCells(c.kind), before) << c.what;
        // Only the last level's sheet is checked against the case; with these size functions it
        // holds the larger cells.
        const TBitmap* last = SetOfKind(c.kind)->Sheets[1].Sheet.get();
        EXPECT_EQ(last->Width(), c.width) << c.what;
        EXPECT_EQ(last->Height(), c.height) << c.what;
        // What was saved reads back to the same cells.
        QelTest::ResetProgramState();
        int slot = -1;
        ASSERT_TRUE(LoadSymbolSet(path, c.kind, 1, &slot)) << c.what;
        // The loaded unit set is made current, as MakeSet does, before its cells are read.
        if (c.kind == 2) CurUnitSet = static_cast<std::int8_t>(slot);
        EXPECT_EQ(AllCells(c.kind), before) << c.what;
    }
}

// Re-packing a set with no symbols succeeds and leaves it empty.
TEST(SymbolSetPacking, DefragmentLeavesAnEmptySetAndRefusesAHugeSheet)
{
    MakeSet(2, Dir() + "e.ust", 1, 0, [](int, int) { return std::pair{10, 10}; });
    EXPECT_TRUE(DefragmentSymbolSet(2, 50));
    EXPECT_TRUE(SetOfKind(2)->Symbols.empty());

    QelTest::ResetProgramState();
    // 600 cells of 320 x 320, 500 to a row: 160,000 x 640 pixels, past what the reader takes.
    MakeSet(2, Dir() + "h.ust", 1, 2, [](int, int) { return std::pair{320, 320}; });
    symbol_data* set = SetOfKind(2);
    // The 598 extra symbols copy symbol 1's entry, so the set claims 600 cells of 320 × 320 while
    // its sheet holds just the two painted ones.
    for (int i = 2; i < 600; ++i) set->Symbols.push_back(set->Symbols[1]);
    const auto before = set->Sheets[0].Sheet->Image();
    // The refusal shows a message, and its answer is queued beforehand.
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_FALSE(DefragmentSymbolSet(2, 500));
    // A refusal leaves the sheet and the layout untouched: symbol 1 still starts at x 320, just
    // right of symbol 0.
    EXPECT_EQ(set->Sheets[0].Sheet->Image(), before);
    int l, r, t, b;
    GetSymbolRect(2, 0, 1, l, r, t, b);
    EXPECT_EQ(l, 320);
}

// When a sheet cannot be committed, the re-pack returns false, keeps the set marked changed and
// leaves both files on disk byte for byte.
TEST(SymbolSetPacking, DefragmentReportsAFailedSave)
{
    MakeSet(2, Dir() + "f.ust", 1, 3, [](int, int) { return std::pair{10, 10}; });
    // The set file and its level-1 sheet are read before the re-pack, so they can be compared
    // afterwards.
    const QByteArray set = QelTest::ReadAll(Dir() + "f.ust"), sheet = QelTest::ReadAll(Dir() + "f-u1.BMP");
    SheetSaveRetryMilliseconds = 0;
    // Commit failure is switched on only around the one call and off straight after, so later
    // saves behave normally.
    SetSafeFileCommitFailureForTests(true);
    // No answer is queued here, so the single error message must show and be recorded in
    // Dialogs::Asked.
    QelTest::AllowUnansweredDialogs();
    // The flag is cleared first, so the 1 expected afterwards can only come from the failed save.
    SymEditSetChanged = 0;
    const bool ok = DefragmentSymbolSet(2, 10);
    SetSafeFileCommitFailureForTests(false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SymEditSetChanged, 1);
    // The user is told which file could not be written, and the set on disk is left as it was.
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].kind, Dialogs::Kind::Message);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Error");
    EXPECT_EQ(Dialogs::Asked()[0].text, "Error: Could not save the symbol sheet " + Dir() + "f-u1.BMP. The symbol set " +
                                            Dir() + "f.ust and its sheets were kept as they were.");
    EXPECT_EQ(QelTest::ReadAll(Dir() + "f.ust"), set);
    EXPECT_EQ(QelTest::ReadAll(Dir() + "f-u1.BMP"), sheet);
}

// ---- merging ---------------------------------------------------------------------------------------

namespace {

// The merge set written to disk, then the edited set made current.
void MakeMergePair(int kind, int editedLevels, int mergeLevels, int nEdited, int nMerge, const SizeFn& edited,
                   const SizeFn& merged, QString& mergePath)
{
    const QString ext = kind == 1 ? ".tst" : ".ust";
    mergePath = Dir() + "Merge" + ext;
    // Salt 1 gives the merge set the names "Sym 100" onward and colours of their own, so merged
    // cells can be told apart from the edited ones.
    MakeSet(kind, mergePath, mergeLevels, nMerge, merged, 1);
    // The reset leaves the merge set only on disk and makes the edited set the sole, current unit
    // set.
    QelTest::ResetProgramState();
    MakeSet(kind, Dir() + "Edited" + ext, editedLevels, nEdited, edited, 0);
}

// Widths are 20, 21 or 22 by symbol index mod 3, plus 10 per level; heights are 30 plus 10 per
// level. For example, symbol 4 at level 1 is 31 × 40.
const SizeFn kUnit = [](int i, int z) { return std::pair{20 + i % 3 + z * 10, 30 + z * 10}; };

}  // namespace

// Read takes only the merge file's header, and Refusal returns the message, empty when merging is
// allowed. The level count must match for both kinds, but the per-level sizes only for terrain.
TEST(SymbolSetMerging, RefusalsOfTheHeader)
{
    struct Case {
        const char* what;
        int kind, editedLevels, mergeLevels;
        SizeFn edited, merged;
        const char* refusal;
    };
    const Case cases[] = {
        {"three levels into two", 2, 2, 3, kUnit, kUnit, "Sets cannot be merged. Zoom Levels Differ."},
        {"terrain 40/80 against 40/60", 1, 2, 2, [](int, int z) { return std::pair{40 + 40 * z, 40 + 40 * z}; },
         [](int, int z) { return std::pair{40 + 20 * z, 40 + 20 * z}; }, "Sets cannot be merged. Zoom Sizes Differ."},
        {"unit sizes differ, accepted", 2, 2, 2, kUnit, [](int, int z) { return std::pair{50, 70 + z}; }, ""},
        {"terrain of the same sizes", 1, 2, 2, [](int, int z) { return std::pair{40 + 40 * z, 40 + 40 * z}; },
         [](int, int z) { return std::pair{40 + 40 * z, 40 + 40 * z}; }, ""},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        QString mergePath;
        MakeMergePair(c.kind, c.editedLevels, c.mergeLevels, 3, 4, c.edited, c.merged, mergePath);
        MergeSource source;
        ASSERT_TRUE(source.Read(mergePath, c.kind)) << c.what;
        // fromUtf8 turns "" into an empty string, which stands for no refusal.
        EXPECT_EQ(source.Refusal(c.kind), QString::fromUtf8(c.refusal)) << c.what;
    }
}

// Ten merge symbols are appended after twenty edited ones as indices 20 to 29, keeping their
// names, sizes and pictures, and the first twenty stay untouched.
TEST(SymbolSetMerging, TenIntoTwentyGivesTwentyToTwentyNine)
{
    QString mergePath;
    const SizeFn other = [](int i, int z) { return std::pair{50 + i, 70 + z * 5}; };
    MakeMergePair(2, 2, 2, 20, 10, kUnit, other, mergePath);
    // The merge set's pictures, from its own sheets.
    MergeSource source;
    ASSERT_TRUE(source.Read(mergePath, 2));
    ASSERT_TRUE(source.LoadSheets(2));
    std::vector<QImage> expected;
    for (int i = 0; i < 10; ++i) {
        int l, r, t, b;
        source.SymbolRect(1, i, l, r, t, b);
        expected.push_back(source.sheets[1].Image().copy(l, t, r - l + 1, b - t + 1).convertToFormat(QImage::Format_RGB32));
    }
    const auto old = AllCells(2);
    BuildSymbolOrder(1, 2);
    SymEditSetChanged = 0;
    std::vector<int> told;
    // The callback gets the zero-based index of each merged symbol, so the last of ten is 9.
    ASSERT_TRUE(MergeSymbolSet(2, source, [&](int i) { told.push_back(i); }));
    symbol_data* set = SetOfKind(2);
    ASSERT_EQ(set->Symbols.size(), 30u);
    EXPECT_EQ(told.back(), 9);
    EXPECT_EQ(set->StoredSymbolCount, 30);
    EXPECT_EQ(SymEditSetChanged, 1);
    // The display order stays the identity, with the new symbols at its end.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(set->DisplayOrder[i], i);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(set->Symbols[20 + i].Name, QStringLiteral("Sym %1").arg(100 + i));
        EXPECT_EQ(CellImage(2, 1, 20 + i), expected[i]) << i;
        int w, h;
        // At level 0, merged symbol i keeps its own width of 50 + i rather than taking the edited
        // set's sizes.
        GetSymbolCellExtent(2, CurUnitSet, 20 + i, 0, w, h);
        EXPECT_EQ(w, 50 + i);
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CellImage(2, 0, i), old[0][i]) << i;
    // The masks cover the new cells: the see-through corner of the last one.
    int l, r, t, b;
    GetSymbolRect(2, 0, 29, l, r, t, b);
    // The fixture painted each cell's bottom-right pixel black. A low mask byte of 255 there shows
    // the masks were rebuilt over the appended cells, up to index 29.
    EXPECT_EQ(set->Sheets[0].Mask->Canvas()->Pixel(r, b) & 0xFF, 255u);
}

// Each kind of damage passes the header Read but fails LoadSheets with a message. A merge
// attempted anyway adds nothing, so the five edited symbols remain.
TEST(SymbolSetMerging, BadMergeSheetsAddNothing)
{
    struct Case {
        const char* what;
        std::function<void(const QString& mergePath)> damage;
        Kind answered;
    };
    // The damaged sheet is 14 bytes: a bitmap signature followed by junk. The small sheet is 30 ×
    // 20, smaller than kUnit's level-1 cells of 30 to 32 × 40.
    const Case cases[] = {
        {"a missing level-2 sheet", [](const QString& p) { QFile::remove(SheetFileName(p, 2, 1)); }, Kind::Message},
        {"a damaged sheet", [](const QString& p) { QelTest::WriteAll(SheetFileName(p, 2, 0), QByteArray("BM\x10\0\0\0garbage", 14)); },
         Kind::Message},
        {"a cell outside its sheet",
         [](const QString& p) {
             TBitmap small(30, 20);
             ASSERT_TRUE(small.SaveToFile(SheetFileName(p, 2, 1)));
         },
         Kind::Message},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        QString mergePath;
        MakeMergePair(2, 2, 2, 5, 4, kUnit, kUnit, mergePath);
        c.damage(mergePath);
        MergeSource source;
        ASSERT_TRUE(source.Read(mergePath, 2)) << c.what;
        Dialogs::QueueButton(1, c.answered);
        EXPECT_FALSE(source.LoadSheets(2)) << c.what;
        // MergeSymbolSet is still called with the source whose sheets failed to load, and it must
        // refuse too.
        EXPECT_FALSE(MergeSymbolSet(2, source)) << c.what;
        EXPECT_EQ(SetOfKind(2)->Symbols.size(), 5u) << c.what;
    }
}

TEST(SymbolSetMerging, SheetsAreFoundInAnyLetterCase)
{
    QString mergePath;
    MakeMergePair(2, 1, 1, 2, 3, kUnit, kUnit, mergePath);
    const QString sheet = SheetFileName(mergePath, 2, 0);
    // The level-0 sheet is renamed to a different letter case. LoadSheets still finds it, so the
    // merge gives 2 + 3 = 5 symbols.
    ASSERT_TRUE(QFile::rename(sheet, ExtractFilePath(sheet) + "merge-U1.bmp"));
    MergeSource source;
    ASSERT_TRUE(source.Read(mergePath, 2));
    ASSERT_TRUE(source.LoadSheets(2));
    EXPECT_TRUE(MergeSymbolSet(2, source));
    EXPECT_EQ(SetOfKind(2)->Symbols.size(), 5u);
}

// ---- the two windows ----------------------------------------------------------------------------

TEST(DefragWindow, ProjectionFollowsTheRowCount)
{
    // 120 terrain cells, 20 × 20 at level 0 and 40 × 40 at level 1.
    MakeSet(1, Dir() + "w.tst", 2, 120, [](int, int z) { return std::pair{20 + 20 * z, 20 + 20 * z}; });
    SymbolEditKind = 1;
    TDefragSyms w;
    w.FormActivate();
    // Label7 shows the projected sheet height, then width. At the default of 50 a row, level 1's
    // 40-pixel cells give 3 × 40 = 120 by 50 × 40 = 2000.
    EXPECT_EQ(w.Label7->text(), QStringLiteral("120 x 2000"));
    EXPECT_EQ(w.Label10->text(), QStringLiteral("120"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("-"));
    w.UpDown1->setValue(5);   // below the spin range: 10
    EXPECT_EQ(w.SymbolsPerRow, 10);
    // At ten a row: 12 rows × 40 = 480 by 10 × 40 = 400.
    EXPECT_EQ(w.Label7->text(), QStringLiteral("480 x 400"));
    w.UpDown1->setValue(900);
    // The spin range tops out at 500 a row.
    EXPECT_EQ(w.SymbolsPerRow, 500);
    w.UpDown1->setValue(10);
    // Button1Click re-packs at ten a row and closes with result 1. Label1 is then left naming
    // level 2, and that level's sheet is 400 wide.
    w.Button1Click();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(SetOfKind(1)->Sheets[1].Sheet->Width(), 400);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Map/Board Level 2"));
}

TEST(MergeWindow, RefusesThenMergesWithItsProgressText)
{
    // A three-level set is refused while a two-level set is edited.
    MakeSet(2, Dir() + "three.ust", 3, 2, kUnit, 1);
    // Both sets are appended in memory by MakeSet; the reset below discards them, while their
    // files stay on disk to be picked.
    MakeSet(2, Dir() + "ten.ust", 2, 10, kUnit, 1);
    QelTest::ResetProgramState();
    MakeSet(2, Dir() + "Edited.ust", 2, 20, kUnit);
    SymbolEditKind = 2;
    TMergeSyms w;
    w.FormActivate();
    // The current-set label shows only the file name, while the merge-set label shows the full
    // path.
    EXPECT_EQ(w.lblCSet->text(), QStringLiteral("Edited.ust"));
    EXPECT_TRUE(w.UMrg->isChecked());
    // While a unit set is edited, the unit merge option is chosen and the terrain one is disabled.
    EXPECT_FALSE(w.TMrg->isEnabled());
    // QueueOpen supplies the file that the open dialog inside GetSetClick returns.
    Dialogs::QueueOpen(Dir() + "three.ust");
    w.GetSetClick();
    EXPECT_EQ(w.InfLbl->text(), QStringLiteral("Sets cannot be merged. Zoom Levels Differ."));
    EXPECT_FALSE(w.Merge->isEnabled());
    Dialogs::QueueOpen(Dir() + "ten.ust");
    w.GetSetClick();
    EXPECT_TRUE(w.Merge->isEnabled());
    EXPECT_EQ(w.lblMSet->text(), Dir() + "ten.ust");
    // The labels follow the set chosen: no refusal beside an enabled "Begin Merge", and a set
    // refused after an accepted one is not named as the merge set.
    EXPECT_EQ(w.InfLbl->text(), QStringLiteral("Information"));
    Dialogs::QueueOpen(Dir() + "three.ust");
    w.GetSetClick();
    EXPECT_FALSE(w.Merge->isEnabled());
    EXPECT_EQ(w.lblMSet->text(), QStringLiteral("Not Selected"));
    // FormActivate puts the information label back to "Information".
    w.FormActivate();
    EXPECT_EQ(w.InfLbl->text(), QStringLiteral("Information"));
    Dialogs::QueueOpen(Dir() + "ten.ust");
    w.GetSetClick();
    ASSERT_TRUE(w.Merge->isEnabled());
    w.MergeClick();
    EXPECT_EQ(w.result(), 1);
    // The progress text counts from zero, so the last of ten reads "Symbol 9 of 10"; afterwards 20
    // + 10 = 30 symbols remain.
    EXPECT_EQ(w.InfLbl->text(), QStringLiteral("Game Piece Symbol Merge in Progress Symbol 9 of 10"));
    EXPECT_EQ(SetOfKind(2)->Symbols.size(), 30u);
}

TEST(MergeWindow, ANewUnitSetMerges)
{
    // A set made by "Create Unit Set": one symbol "Blank" per level's size, made in the test's
    // own folder rather than wherever the tests run.
    SymbolSetsFolder = Dir();
    ASSERT_TRUE(CreateNewUnitSet({30, 40}, {30, 40}));
    const QString made = UnitSetFileName;
    QelTest::ResetProgramState();
    MakeSet(2, Dir() + "Edited.ust", 2, 3, kUnit);
    SymbolEditKind = 2;
    MergeSource source;
    ASSERT_TRUE(source.Read(made, 2));
    // The refusal is empty because the new set's two levels match the edited set's two.
    EXPECT_TRUE(source.Refusal(2).isEmpty());
    ASSERT_TRUE(source.LoadSheets(2));
    ASSERT_TRUE(MergeSymbolSet(2, source));
    EXPECT_EQ(SetOfKind(2)->Symbols.back().Name, QStringLiteral("Blank"));
    int w, h;
    // Appended after three edited symbols, "Blank" is index 3, and at level 1 it is 40 × 40.
    GetSymbolCellExtent(2, CurUnitSet, 3, 1, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(40, 40));
}
