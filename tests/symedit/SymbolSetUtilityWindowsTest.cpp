// The set-utility windows of the symbol editor driven as a user would: removing symbols, the game
// views, importing pictures and counter sheets, and what each window saved.
#include "SymbolSetFixtures.h"

#include "core/Side_files.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "state/View_state.h"
#include "symbols/Symbol_ops.h"
#include "core/Symbol_editor_state.h"
#include "symedit/Symbol_image_import.h"
#include "symedit/forms/TDeleteSyms.h"
#include "symedit/forms/TJEXAltSyms.h"
#include "symedit/forms/TSymImportSheet.h"
#include "symedit/forms/TSymLoadImages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using Dialogs::Kind;
// Set files and pictures go under the test program's folder.
QString Dir() { return QelTest::ProgramDir(); }
// Cells are 30 × 30 at level 0 and grow by 10 per level, e.g. 40 × 40 at level 1.
const SizeFn kSquare = [](int, int z) { return std::pair{30 + 10 * z, 30 + 10 * z}; };

// The symbol names in stored order, not display order.
std::vector<QString> Names(int kind)
{
    std::vector<QString> out;
    for (const symbol_data_struct& s : SetOfKind(kind)->Symbols) out.push_back(s.Name);
    return out;
}

// Renames the first names.size() symbols in stored order; any others keep their "Sym n" names.
void Rename(int kind, const std::vector<QString>& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) SetOfKind(kind)->Symbols[i].Name = names[i];
}

// Ticks the rows' check boxes as a user would; the removal button used after this acts on the
// checked rows.
void CheckRows(TDeleteSyms& w, const std::vector<int>& rows)
{
    for (int r : rows) w.Syms->item(r)->setCheckState(Qt::Checked);
}

}  // namespace

// ---- removing symbols ------------------------------------------------------------------------

TEST(RemoveSymbols, CheckedAndAllRemovals)
{
    struct Case {
        const char* what;
        int kind;
        bool all;                 // "Remove All" (else every row checked)
        std::vector<QString> left;
    };
    // A terrain set keeps "Sym 0" even when every row is chosen, while a unit set can be emptied.
    const Case cases[] = {
        {"terrain, every row checked", 1, false, {"Sym 0"}},
        {"terrain, Remove All", 1, true, {"Sym 0"}},
        {"unit set, every row checked", 2, false, {}},
        {"unit set, Remove All", 2, true, {}},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        const QString path = Dir() + (c.kind == 1 ? "r.tst" : "r.ust");
        MakeSet(c.kind, path, 2, 5, kSquare);
        // For terrain, a five-entry rotation table with one non-default entry is saved too, so the
        // test can see which removal clears it.
        if (c.kind == 1) {
            RotatedSymbols.assign(5, rotated_syms_struct{});
            RotatedSymbols[3].flip = 2;
            ASSERT_EQ(SaveAltSymbols(), 1);
        }
        SymbolEditKind = c.kind;
        TDeleteSyms w;
        w.FormActivate();
        ASSERT_EQ(w.Syms->count(), 5) << c.what;
        if (c.all) {
            // Remove All asks first; button 1 confirms.
            Dialogs::QueueButton(1, Kind::MessageDlg);
            w.RemAllClick();
        } else {
            CheckRows(w, {0, 1, 2, 3, 4});
            w.DelAllSelClick();
        }
        EXPECT_EQ(Names(c.kind), c.left) << c.what;
        EXPECT_EQ(w.Syms->count(), static_cast<int>(c.left.size())) << c.what;
        // What was saved reads back the same.
        QelTest::ResetProgramState();
        ASSERT_TRUE(LoadSymbolSet(path, c.kind, 1)) << c.what;
        // After the reset the loaded unit set is the only one, so slot 0 is made current.
        if (c.kind == 2) CurUnitSet = 0;
        EXPECT_EQ(Names(c.kind), c.left) << c.what;
        if (c.kind == 1) {
            // Only Remove All empties the rotation table; removing checked rows leaves it in
            // place.
            EXPECT_EQ(RotatedSymbols.empty(), c.all) << c.what;
        }
    }
}

TEST(RemoveSymbols, RemoveAllCancelledChangesNothing)
{
    MakeSet(2, Dir() + "c.ust", 1, 3, kSquare);
    SymbolEditKind = 2;
    TDeleteSyms w;
    w.FormActivate();
    // Answering the Remove All question with button 2 removes nothing.
    Dialogs::QueueButton(2, Kind::MessageDlg);
    w.RemAllClick();
    EXPECT_EQ(SetOfKind(2)->Symbols.size(), 3u);
}

TEST(RemoveSymbols, SortedRemovalKeepsTheCustomOrder)
{
    MakeSet(2, Dir() + "s.ust", 1, 5, kSquare);
    // Stored order is Echo, Delta, Alpha, Charlie, Bravo, and the custom order reverses it.
    Rename(2, {"Echo", "Delta", "Alpha", "Charlie", "Bravo"});
    SetOfKind(2)->DisplayOrder = {4, 3, 2, 1, 0};
    SetOfKind(2)->WorkingOrder = {4, 3, 2, 1, 0};
    SymbolEditKind = 2;
    TDeleteSyms w;
    w.FormActivate();
    // Sorting changes only the rows the window lists, not the set's own order.
    w.SortCB->setChecked(true);
    w.SortCBClick();
    QStringList rows;
    for (int i = 0; i < w.Syms->count(); ++i) rows << w.Syms->item(i)->text();
    EXPECT_EQ(rows, QStringList({"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    // Rows 0 and 3 of the sorted list are Alpha and Delta, stored symbols 2 and 1.
    CheckRows(w, {0, 3});   // Alpha and Delta
    w.DelAllSelClick();
    // The old order 4, 3, 2, 1, 0 loses 2 and 1, leaving 4, 3, 0. Renumbered to the new stored
    // positions (4→2, 3→1, 0→0), it becomes 2, 1, 0.
    EXPECT_EQ(Names(2), (std::vector<QString>{"Echo", "Charlie", "Bravo"}));
    // The set's own order: the custom one, renumbered.
    EXPECT_EQ(SetOfKind(2)->DisplayOrder, (std::vector<std::int32_t>{2, 1, 0}));
}

TEST(RemoveSymbols, RowsButtonsAndCaption)
{
    MakeSet(1, Dir() + "b.tst", 1, 13, kSquare);
    SetOfKind(1)->Symbols[12].Name = QStringLiteral("Forest");
    SymbolEditKind = 1;
    TDeleteSyms w;
    w.FormActivate();
    w.Syms->setCurrentRow(12);
    // The caption gives the name and then the stored index in brackets.
    EXPECT_EQ(w.SymNmPnl->text(), QStringLiteral("Forest [12]"));
    // Space ticks the row; other characters are swallowed.
    EXPECT_TRUE(w.SymsKeyPress(QLatin1Char(' ')));
    EXPECT_EQ(w.Syms->item(12)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.SymsKeyPress(QLatin1Char('a')));
    EXPECT_EQ(w.Syms->currentRow(), 12);
    // Removing the last row selects the row above it.
    w.DelSymClick();
    EXPECT_EQ(w.Syms->count(), 12);
    EXPECT_EQ(w.Syms->currentRow(), 11);
    EXPECT_EQ(w.CurrentSymbol, 11);

    QelTest::ResetProgramState();
    MakeSet(1, Dir() + "one.tst", 1, 1, kSquare);
    SymbolEditKind = 1;
    TDeleteSyms one;
    one.FormActivate();
    // With a single terrain symbol, all four controls are disabled, and a DelSymClick called
    // anyway still removes nothing.
    for (QWidget* b : std::initializer_list<QWidget*>{one.DelSym, one.DelAllSel, one.RemAll, one.SortCB}) EXPECT_FALSE(b->isEnabled());
    one.DelSymClick();
    EXPECT_EQ(SetOfKind(1)->Symbols.size(), 1u);
}

// ---- game views ----------------------------------------------------------------------------------

namespace {

// Opens the input panel, types the name and accepts it, adding the view.
void AddView(TJEXAltSyms& w, const QString& name)
{
    w.btn_AddViewClick();
    w.edit_ViewName->setText(name);
    w.btn_NewAcceptClick();
}

void SetAlt(TJEXAltSyms& w, int symbol, int view, int alt)
{
    // Grid column view + 2 shows that view; the grid has two other columns, so three views make
    // five. The row is the symbol.
    w.DrawGridSelectCell(view + 2, symbol);
    // The list row is found by its UserRole data, which holds the symbol index, so the list's
    // order does not matter.
    for (int p = 0; p < w.SymLst->count(); ++p)
        if (w.SymLst->item(p)->data(Qt::UserRole).toInt() == alt) w.SymLst->setCurrentRow(p);
    w.ShowListSymbol();
    w.btn_SetViewSymClick();
}

// The alternate symbol each view gives a symbol, where -1 means none.
std::vector<int> Alts(int kind, int symbol)
{
    std::vector<int> out;
    for (const GameViewSyms_struct& v : SetOfKind(kind)->Symbols[symbol].GameViews) out.push_back(v.AltSymbol);
    return out;
}

}  // namespace

TEST(GameViews, AddingAndRemovingViewsKeepTheirAlternates)
{
    MakeSet(1, Dir() + "v.tst", 2, 4, kSquare);
    // The flag is cleared so the test can see that view edits mark the set changed.
    SymEditSetChanged = 0;
    {
        // The second argument chooses the set kind, here terrain, as the caption shows.
        TJEXAltSyms w(nullptr, 1);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Terrain Sym Game Views"));
        AddView(w, "Winter");
        AddView(w, "Night");
        SetAlt(w, 0, 0, 2);
        SetAlt(w, 1, 1, 3);
        // Adding a view after alternates are set pads every symbol with -1 for it.
        AddView(w, "Snow");
        EXPECT_EQ(Alts(1, 0), (std::vector<int>{2, -1, -1}));
        EXPECT_EQ(Alts(1, 1), (std::vector<int>{-1, 3, -1}));
        EXPECT_EQ(w.DrawGrid->columnCount(), 5);
        EXPECT_EQ(SymEditSetChanged, 1);
        // For the terrain set "Can Rotate" stays off.
        w.DrawGridSelectCell(2, 0);
        EXPECT_FALSE(w.CheckBox1->isEnabled());
        // Removing the first of three views.
        w.btn_XViewClick();
        EXPECT_TRUE(w.edit_ViewName->isReadOnly());
        w.btn_NewAcceptClick();
        EXPECT_EQ(SetOfKind(1)->ViewNames, (std::vector<QString>{"Night", "Snow"}));
        // Winter's column is dropped: symbol 0 loses its alternate 2, and symbol 1's Night
        // alternate 3 moves to the first place.
        EXPECT_EQ(Alts(1, 0), (std::vector<int>{-1, -1}));
        EXPECT_EQ(Alts(1, 1), (std::vector<int>{3, -1}));
        EXPECT_EQ(w.lbl_MainHdr->text(), QStringLiteral("View:-"));
        EXPECT_EQ(w.DrawGrid->columnCount(), 4);
        // An empty name is not taken; the next "Ok" only goes back.
        w.btn_AddViewClick();
        w.edit_ViewName->clear();
        w.btn_NewAcceptClick();
        EXPECT_TRUE(w.pnl_Input->isVisibleTo(&w));
        w.btn_NewAcceptClick();
        EXPECT_FALSE(w.pnl_Input->isVisibleTo(&w));
        EXPECT_EQ(SetOfKind(1)->ViewNames.size(), 2u);
        w.Button1Click();
    }
    // The views reach disk with the set.
    ASSERT_TRUE(SaveSymbolSet(TerrainSetFileName, 1, -1, 1));
    QelTest::ResetProgramState();
    ASSERT_TRUE(LoadSymbolSet(Dir() + "v.tst", 1));
    EXPECT_EQ(Alts(1, 1), (std::vector<int>{3, -1}));
    EXPECT_TRUE(QFile::exists(Dir() + "v.alt"));
}

TEST(GameViews, UnitSetRotationSearchAndLevels)
{
    MakeSet(2, Dir() + "u.ust", 2, 4, kSquare);
    Rename(2, {"Knight", "fortress", "Foot", "FORT"});
    // One preset view, "Old", in which symbol 0 has alternate 2 and value 0; the other symbols
    // have no entry yet.
    SetOfKind(2)->ViewNames = {QStringLiteral("Old")};
    SetOfKind(2)->Symbols[0].GameViews = {GameViewSyms_struct{2, 0}};
    BaseZoomLevel = 5;   // the map's level lies beyond the unit set's two
    TJEXAltSyms w(nullptr, 2);
    // The window's level is held to the set's last level, 1. Zooming in there stays at 1, and
    // zooming out twice stops at 0.
    EXPECT_EQ(w.Zoom, 1);
    w.QZmPClick();
    EXPECT_EQ(w.Zoom, 1);
    w.QZmMClick();
    w.QZmMClick();
    EXPECT_EQ(w.Zoom, 0);
    // Symbols without entries got (-1, 0) for the view.
    EXPECT_EQ(Alts(2, 3), (std::vector<int>{-1}));
    // "Can Rotate" is stored for the cell left.
    w.DrawGridSelectCell(2, 1);
    EXPECT_TRUE(w.CheckBox1->isEnabled());
    w.CheckBox1->setChecked(true);
    w.DrawGridSelectCell(2, 2);
    EXPECT_EQ(SetOfKind(2)->Symbols[1].GameViews[0].AltValue, 1);
    EXPECT_FALSE(w.CheckBox1->isChecked());
    // Search: the first in list order starting with the letters, in any case.
    w.FindEdit->setText(QStringLiteral("for"));
    // In the unsorted list, "fortress" at stored index 1 is the first name starting with "for".
    EXPECT_EQ(w.ListSymbol, 1);
    w.CheckBox4->setChecked(true);
    w.CheckBox4Click();
    // The text is shortened and retyped so the search runs again over the sorted list.
    w.FindEdit->setText(QStringLiteral("fo"));
    w.FindEdit->setText(QStringLiteral("for"));
    EXPECT_EQ(w.ListSymbol, 3);   // "FORT" sorts before "fortress"
    // Sorting the list leaves the set's display order as it was.
    EXPECT_EQ(SetOfKind(2)->DisplayOrder, (std::vector<std::int32_t>{0, 1, 2, 3}));
    // Clear View Symbol.
    w.DrawGridSelectCell(2, 0);
    // Symbol 0 has an alternate in the view, so Clear View Symbol is enabled, and it sets the
    // alternate back to -1.
    EXPECT_TRUE(w.btn_XViewSym->isEnabled());
    w.btn_XViewSymClick();
    EXPECT_EQ(Alts(2, 0), (std::vector<int>{-1}));
}

// ---- importing pictures -----------------------------------------------------------------------

namespace {

void WritePicture(const QString& path, int w, int h, QRgb fill, const char* format)
{
    // Every pixel, alpha included, gets the one colour before saving in the given format.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    ASSERT_TRUE(img.save(path, format));
}

// The current unit set with one symbol of the given size per level, being edited.
void UnitSetOf(std::vector<std::pair<int, int>> sizes, const QString& name = QStringLiteral("imp.ust"))
{
    // Each level's size comes from sizes, with one symbol, and the set is marked as the one being
    // edited.
    MakeSet(2, Dir() + name, static_cast<int>(sizes.size()), 1, [sizes](int, int z) { return sizes[z]; });
    SymbolEditKind = 2;
}

// Within the cell of a symbol at a level: the bounding box of pixels that are not see-through.
QRect Opaque(int symbol, int zoom)
{
    // Black marks see-through pixels in these cells, so the box covers the non-black pixels and
    // stays empty if there are none.
    const QImage cell = CellImage(2, zoom, symbol);
    QRect box;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if ((cell.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(ImportImages, ListsOnlyPicturesSortedIgnoringCase)
{
    const QString dir = Dir() + "pics/";
    ASSERT_TRUE(QDir().mkpath(dir));
    // Only a.bmp and B.PNG are kept: the .txt and .jpeg files are dropped, and the case-blind sort
    // puts a before B.
    for (const char* n : {"d.txt", "B.PNG", "c.jpeg", "a.bmp"}) ASSERT_TRUE(QelTest::WriteAll(dir + n, "x"));
    // A folder named like a picture is not listed as a file.
    ASSERT_TRUE(QDir().mkpath(dir + "e.png"));   // a folder is no file
    TSymLoadImages w;
    w.Folder = dir;
    QStringList names;
    for (const QString& f : TSymLoadImages::KeepImageFiles(w.ListFolderFiles())) names << ExtractFileName(f);
    EXPECT_EQ(names, QStringList({"a.bmp", "B.PNG"}));
}

TEST(ImportImages, PicturesAreFittedCentredAndSaved)
{
    struct Case {
        const char* what;
        int imgW, imgH;
        std::pair<int, int> cell;
        bool stretch;
        QRect opaque;
    };
    // 200 × 100 into 60 × 60 scales by 60 / 200 = 0.3 to 60 × 30, centred at y (60 − 30) / 2 = 15.
    // 100 × 100 into 40 × 60 becomes 40 × 40 at y 10. Stretching fills the whole cell.
    const Case cases[] = {
        {"200 x 100 into 60 x 60", 200, 100, {60, 60}, false, QRect(0, 15, 60, 30)},
        {"200 x 100 stretched", 200, 100, {60, 60}, true, QRect(0, 0, 60, 60)},
        {"30 x 20 enlarged", 30, 20, {60, 60}, false, QRect(0, 10, 60, 40)},
        {"10 x 10 into 30 x 30", 10, 10, {30, 30}, false, QRect(0, 0, 29, 29)},
        {"100 x 100 into 40 x 60", 100, 100, {40, 60}, false, QRect(0, 10, 40, 40)},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        // Two levels; level 0 is fixed at 20 × 20, and the case's cell size is used and checked at
        // level 1.
        UnitSetOf({{20, 20}, c.cell});
        const QString dir = Dir() + "in/";
        // The folder is emptied for each case, so only Knight.png is listed.
        QDir(dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir));
        WritePicture(dir + "Knight.png", c.imgW, c.imgH, qRgb(200, 30, 30), "PNG");
        TSymLoadImages w;
        w.FormActivate();
        Dialogs::Answer folder;
        folder.kind = Kind::Folder;
        folder.path = dir;
        // The queued folder answer is what btnSelectDirClick's folder dialog returns.
        Dialogs::Queue(folder);
        w.btnSelectDirClick();
        ASSERT_EQ(w.imgLstCB->count(), 1) << c.what;
        w.btnSelAllClick();
        // RadioButton2 chooses stretching instead of fitting.
        w.RadioButton2->setChecked(c.stretch);
        EXPECT_EQ(w.ImportCheckedImages(), 1) << c.what;
        ASSERT_TRUE(FinishSymbolImport()) << c.what;
        // The new symbol, index 1, is named after the picture's file name without its extension.
        EXPECT_EQ(SetOfKind(2)->Symbols[1].Name, QStringLiteral("Knight")) << c.what;
        EXPECT_EQ(Opaque(1, 1), c.opaque) << c.what;
        int cw, ch;
        // The symbol's cell at level 1 takes the level's cell size, whatever the picture's size.
        GetSymbolCellExtent(2, CurUnitSet, 1, 1, cw, ch);
        EXPECT_EQ(std::pair(cw, ch), c.cell) << c.what;
        // Saved once, with the picture.
        const QImage shown = CellImage(2, 1, 1);
        QelTest::ResetProgramState();
        ASSERT_TRUE(LoadSymbolSet(Dir() + "imp.ust", 2, 1)) << c.what;
        CurUnitSet = 0;
        EXPECT_EQ(CellImage(2, 1, 1), shown) << c.what;
    }
}

TEST(ImportImages, BlackTransparencyAndUnreadableFiles)
{
    UnitSetOf({{10, 10}});
    const QString dir = Dir() + "mix/";
    ASSERT_TRUE(QDir().mkpath(dir));
    // Left half black, right half fully see-through.
    QImage img(10, 10, QImage::Format_ARGB32);
    // The left half is opaque black and the right half has alpha 0.
    img.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgba(0, 0, 0, 255));
    ASSERT_TRUE(img.save(dir + "half.png", "PNG"));
    // The exact transparent colour in a bitmap.
    WritePicture(dir + "green.bmp", 10, 10, TColorToQRgb(SymTransparentColor), "BMP");
    ASSERT_TRUE(QelTest::WriteAll(dir + "broken.png", "not a picture"));
    TSymLoadImages w;
    w.FormActivate();
    w.Folder = dir;
    w.ImageFiles = TSymLoadImages::KeepImageFiles(w.ListFolderFiles());
    w.FillImageList();
    w.btnSelAllClick();
    // The message about the unreadable file is answered in advance.
    Dialogs::QueueButton(1, Kind::Message);
    // Two of the three files import, and the skipped one is listed by name.
    EXPECT_EQ(w.ImportCheckedImages(), 2);
    EXPECT_EQ(w.Skipped, QStringList({"broken.png"}));
    // Imports follow name order after "Sym 0": green becomes index 1 and half index 2.
    EXPECT_EQ(Names(2), (std::vector<QString>{"Sym 0", "green", "half"}));
    EXPECT_EQ(Opaque(2, 0), QRect(0, 0, 5, 10));                        // black stays visible
    // The black pixel at (1, 1) of half is stored as SymEditReplaceColor rather than black, so it
    // is not read as see-through and counts in Opaque.
    EXPECT_EQ(CellImage(2, 0, 2).pixel(1, 1) & 0xFFFFFF, TColorToQRgb(SymEditReplaceColor) & 0xFFFFFF);
    EXPECT_TRUE(Opaque(1, 0).isEmpty());                                // the transparent colour is see-through
}

TEST(ImportImages, NeedsAUnitSetWithAWholeLastSymbol)
{
    struct Case {
        const char* what;
        int editKind;
        std::vector<std::pair<int, int>> sizes;
        bool allowed;
    };
    // Import is allowed only while a unit set is edited and its last symbol has a non-zero size.
    const Case cases[] = {
        {"unit set, 20 x 20", 2, {{20, 20}}, true},
        {"terrain set edited", 1, {{20, 20}}, false},
        {"0 x 0 last symbol", 2, {{0, 0}}, false},
    };
    for (const Case& c : cases) {
        QelTest::ResetProgramState();
        UnitSetOf(c.sizes);
        SymbolEditKind = c.editKind;
        EXPECT_EQ(CanImportUnitSymbols(), c.allowed) << c.what;
    }
    // With no set loaded at all, import is refused too.
    QelTest::ResetProgramState();
    EXPECT_FALSE(CanImportUnitSymbols());
}

// ---- importing a counter sheet --------------------------------------------------------------------

namespace {

// A counter sheet of columns x rows cells of 100 x 100, each in a colour of its own.
QString WriteSheet(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, qRgb(40 + x / 100 * 30, 40 + y / 100 * 30, 90));
    const QString path = Dir() + "sheet.png";
    EXPECT_TRUE(img.save(path, "PNG"));
    return path;
}

}  // namespace

TEST(ImportSheet, OverlayScaleAndColumnFit)
{
    TSymImportSheet w;
    // The window size is chosen so that, after FormResize, the preview comes out 634 × 591 as
    // asserted below.
    w.resize(634 + 250 + 16, 591 + 16);
    w.FormResize();
    ASSERT_TRUE(w.OpenSheet(WriteSheet(1000, 500)));
    ASSERT_EQ(w.imgSheet->size(), QSize(634, 591));
    // The scale is sheet width over preview width: 1000 / 634 ≈ 1.577.
    EXPECT_FLOAT_EQ(w.PreviewScale(), 1000.0f / 634.0f);
    // Sheet x 100 maps to 100 / 1.577 ≈ 63, y 50 to 31.7 → 31, and the 100-pixel size to 63. That
    // gives right 63 + 63 = 126 and bottom 31 + 63 = 94.
    EXPECT_EQ(w.ViewBox(100, 50, 100, 100), Rect(63, 31, 126, 94));

    struct Case {
        int left, columns, sheetWidth, kept;
    };
    // Only whole columns within the sheet count. From x 0, nine columns end at 900 ≤ 950, while a
    // tenth would reach 1000; from x 100, eight columns also end at 900.
    for (const Case& c : {Case{0, 10, 950, 9}, Case{100, 8, 950, 8}}) {
        ASSERT_TRUE(w.OpenSheet(WriteSheet(c.sheetWidth, 300)));
        w.udRegionX->setValue(c.left);
        w.udRegionWd->setValue(c.columns);
        EXPECT_EQ(w.Columns(), c.kept) << c.left;
    }
    // Typed values: no number counts as the default, out of range as the nearest end.
    w.edtSymWd->setText(QStringLiteral("400"));
    w.edtSymWdChange();
    EXPECT_EQ(w.W, 320);
}

TEST(ImportSheet, CellsBecomeNamedSymbolsRowByRow)
{
    UnitSetOf({{20, 20}, {40, 60}});
    TSymImportSheet w;
    w.resize(900, 600);
    w.FormResize();
    ASSERT_TRUE(w.OpenSheet(WriteSheet(300, 200)));
    // A 3 × 2 region from the sheet's top-left becomes six symbols, row by row.
    w.udRegionWd->setValue(3);
    w.udRegionHt->setValue(2);
    EXPECT_EQ(w.btnImportClick(), 6);
    EXPECT_EQ(Names(2), (std::vector<QString>{"Sym 0", "Import Sym 1", "Import Sym 2", "Import Sym 3", "Import Sym 4",
                                              "Import Sym 5", "Import Sym 6"}));
    // A 100 x 100 cell into 40 x 60: 40 x 40 at y 10; the second row's cell has its own colour.
    EXPECT_EQ(Opaque(1, 1), QRect(0, 10, 40, 40));
    // Symbol 4 is the first cell of the second row (column 0, row 1), so its colour is qRgb(40,
    // 70, 90); point (5, 20) lies inside its 40 × 40 picture, which starts at y 10.
    EXPECT_EQ(CellImage(2, 1, 4).pixel(5, 20), qRgb(40, 70, 90));
    // A first cell off the sheet is refused, nothing added.
    w.udRegionX->setValue(250);
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_EQ(w.btnImportClick(), 0);
    EXPECT_EQ(SetOfKind(2)->Symbols.size(), 7u);
    // An unreadable sheet keeps the one open.
    ASSERT_TRUE(QelTest::WriteAll(Dir() + "bad.png", "junk"));
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_FALSE(w.OpenSheet(Dir() + "bad.png"));
    // The failed open keeps the 300-wide sheet that was already open.
    EXPECT_EQ(w.Sheet->Width(), 300);
}
