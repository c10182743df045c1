// The rotation variants of the terrain symbols: the clean-up when the window opens, the variants
// made as new symbols, and the window's list, search and "Create For All Selected" run.
#include "MainFormFixture.h"
#include "QelTest.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Link_tables.h"
#include "mapstruct/Rotation_symbols.h"
#include "mapstruct/forms/TSetUvoSymRotations.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// A square terrain set of two levels (cells 20 and 10) with the named symbols; symbol 3 has a red
// top-left quarter on every sheet.
class RotationSymbols : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_EQ(InitProgramFolders(), 1);
        const QString dir = QelTest::ProgramDir() + "sets/";
        QDir().mkpath(dir);
        path_ = dir + "rot.tst";
        ASSERT_TRUE(CreateNewTerrainSet(path_, 3, {20, 10}));
        const QStringList names = {"Grid", "Woods", "clear", "Hill", "UnUsed", "Alps"};
        TerrainSymbolSets[0].Symbols[0].Name = names[0];
        for (int i = 1; i < names.size(); ++i) AddSymbol(1, names[i], {}, {}, false);
        for (int z = 0; z < 2; ++z) {
            int l, t, w, h;
            Cell(3, z, l, t, w, h);
            TCanvas* c = Sheet(z)->Canvas();
            c->Brush.Color = clWhite;
            c->FillRect(Rect(l, t, l + w, t + h));
            c->Brush.Color = clRed;
            c->FillRect(Rect(l, t, l + w / 2, t + h / 2));
        }
        BuildSheetMasks(1, -1);
        ASSERT_TRUE(SaveSymbolSet(path_, 1, -1, 1));
        TerrainSetFileName = path_;
    }
    static TBitmap* Sheet(int z) { return TerrainSymbolSets[0].Sheets[std::size_t(z)].Sheet.get(); }
    static void Cell(int s, int z, int& l, int& t, int& w, int& h)
    {
        const symbol_data_struct& sym = TerrainSymbolSets[0].Symbols[std::size_t(s)];
        l = sym.Left[z];
        t = sym.Top[z];
        w = sym.Right[z] - l + 1;   // both ends included
        h = sym.Bottom[z] - t + 1;
    }
    // Every pixel of the made symbol's cell, on every level, is the source cell's pixel turned upside
    // down (flip), left to right (mirror) or both.
    static void ExpectTurned(int source, int made, bool flip, bool mirror)
    {
        for (int z = 0; z < 2; ++z) {
            SCOPED_TRACE(testing::Message() << "level " << z << " symbol " << made);
            int l, t, w, h, nl, nt, nw, nh;
            Cell(source, z, l, t, w, h);
            Cell(made, z, nl, nt, nw, nh);
            ASSERT_EQ(QSize(w, h), QSize(nw, nh));
            const QImage& sheet = Sheet(z)->Image();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = mirror ? w - 1 - x : x, sy = flip ? h - 1 - y : y;
                    ASSERT_EQ(sheet.pixel(nl + x, nt + y), sheet.pixel(l + sx, t + sy)) << x << "," << y;
                }
        }
    }
    static int Count() { return int(TerrainSymbolSets[0].Symbols.size()); }
    static QString Name(int s) { return TerrainSymbolSets[0].Symbols[std::size_t(s)].Name; }
    static int Row(QListWidget* list, int s)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == s) return i;
        return -1;
    }
    // The rotation list file: 300, the count, then flip, mirror, both per record.
    std::vector<rotated_syms_struct> ReadAltFile() const
    {
        const QByteArray b = QelTest::ReadAll(ChangeFileExt(path_, ".alt"));
        auto at = [&](int i) {
            const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + 4 * i;
            return std::int32_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
        };
        std::vector<rotated_syms_struct> out;
        if (b.size() < 8 || at(0) != 300) return out;
        for (int i = 0; i < at(1) && 8 + 12 * (i + 1) <= b.size(); ++i) out.push_back({at(2 + 3 * i), at(3 + 3 * i), at(4 + 3 * i)});
        return out;
    }
    QString path_;
};

TEST_F(RotationSymbols, CleanUpSizesTheListAndDropsBadReferences)
{
    EXPECT_EQ(MakeRotationSymbolName(17, RotationBoth), "<SysURS 17-FM>");
    EXPECT_EQ(MakeRotationSymbolName(2, RotationFlip), "<SysURS 2-F>");
    EXPECT_EQ(MakeRotationSymbolName(0, RotationMirror), "<SysURS 0-M>");
    // Grown: records for the new symbols; a reference to itself, to "UnUsed" or beyond the set goes.
    RotatedSymbols = {{1, 0, 2}, {1, 4, 9}, {0, 5, -1}};
    CleanRotatedSymbols();
    const std::vector<rotated_syms_struct> grown = {{1, -1, 2}, {-1, -1, -1}, {0, 5, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(RotatedSymbols, grown);
    // Shrunk: the surplus records are dropped.
    RotatedSymbols.assign(9, {3, 3, 3});
    CleanRotatedSymbols();
    ASSERT_EQ(RotatedSymbols.size(), 6u);
    EXPECT_EQ(RotatedSymbols[3], (rotated_syms_struct{-1, -1, -1}));
    EXPECT_EQ(RotatedSymbols[5], (rotated_syms_struct{3, 3, 3}));
}

TEST_F(RotationSymbols, EachVariantIsTheSymbolTurnedAsItsKindSays)
{
    struct Case {
        int kind;
        const char* name;
        bool flip, mirror;
    };
    const Case cases[] = {{RotationFlip, "<SysURS 3-F>", true, false},
                          {RotationMirror, "<SysURS 3-M>", false, true},
                          {RotationBoth, "<SysURS 3-FM>", true, true}};
    CleanRotatedSymbols();
    int expected = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int made = CreateRotationVariant(3, c.kind);
        ASSERT_EQ(made, expected++);
        EXPECT_EQ(Name(made), c.name);
        EXPECT_EQ(RotatedSymbols.size(), std::size_t(made + 1));
        const rotated_syms_struct& r = RotatedSymbols[3];
        EXPECT_EQ(c.kind == RotationFlip ? r.flip : c.kind == RotationMirror ? r.mirror : r.both, made);
        ExpectTurned(3, made, c.flip, c.mirror);
    }
    // A failed copy changes nothing.
    SetAddSymbolFailureForTests(0);
    EXPECT_EQ(CreateRotationVariant(2, RotationFlip), -1);
    EXPECT_EQ(RotatedSymbols[2].flip, -1);
    EXPECT_EQ(Count(), 9);
}

// The three variants made together hold the same pictures, names and places as three made one
// by one, and the set is written the same; a failed batch adds none of them. One by one takes the
// batch's own path, so the pictures are also held against the source cell.
TEST_F(RotationSymbols, TheThreeVariantsMadeTogetherEqualThreeMadeOneByOne)
{
    // The set as saved, read back for each way of making them.
    const QStringList files = {path_, SheetFileName(path_, 1, 0), SheetFileName(path_, 1, 1)};
    std::vector<QByteArray> saved;
    for (const QString& f : files) saved.push_back(QelTest::ReadAll(ToLocalPath(f)));
    auto reload = [&] {
        for (int i = 0; i < files.size(); ++i) ASSERT_TRUE(QelTest::WriteAll(ToLocalPath(files[i]), saved[std::size_t(i)]));
        ResetSymbolSetsGlobals();
        ASSERT_TRUE(LoadSymbolSet(path_, 1));
        ASSERT_EQ(Count(), 6);
        RotatedSymbols.assign(6, {-1, -1, -1});
    };
    auto sheets = [] {
        std::vector<QImage> images;
        for (int z = 0; z < 2; ++z) images.push_back(Sheet(z)->Image().convertToFormat(QImage::Format_RGB32));
        return images;
    };
    reload();
    for (int k = RotationFlip; k <= RotationBoth; ++k) ASSERT_EQ(CreateRotationVariant(3, k), 5 + k);
    const std::vector<QImage> oneByOne = sheets();
    const QByteArray setOneByOne = QelTest::ReadAll(path_);
    const rotated_syms_struct fields = RotatedSymbols[3];
    EXPECT_EQ(fields, (rotated_syms_struct{6, 7, 8}));

    // The same set again, the variants made together.
    reload();
    EXPECT_EQ(CreateRotationVariants(3, {RotationFlip, RotationMirror, RotationBoth}), 6);
    EXPECT_EQ(RotatedSymbols[3], fields);
    for (int s = 6; s < 9; ++s) EXPECT_EQ(Name(s), QString("<SysURS 3-%1>").arg(s == 6 ? "F" : s == 7 ? "M" : "FM"));
    const std::vector<QImage> together = sheets();
    for (int z = 0; z < 2; ++z) EXPECT_TRUE(together[std::size_t(z)] == oneByOne[std::size_t(z)]) << z;
    ExpectTurned(3, 6, true, false);
    ExpectTurned(3, 7, false, true);
    ExpectTurned(3, 8, true, true);
    EXPECT_EQ(QelTest::ReadAll(path_), setOneByOne);

    SetAddSymbolFailureForTests(2);   // the third copy would fail
    EXPECT_EQ(CreateRotationVariants(2, {RotationFlip, RotationMirror, RotationBoth}), -1);
    SetAddSymbolFailureForTests(-1);
    EXPECT_EQ(Count(), 9);
    EXPECT_EQ(RotatedSymbols[2], (rotated_syms_struct{-1, -1, -1}));
}

TEST_F(RotationSymbols, CreateForAllSelectedStopsOnAFailedCopyKeepingWhatWasMade)
{
    TSetUvoSymRotations w;
    ASSERT_EQ(w.SymLst->count(), 6);
    EXPECT_EQ(w.SymLst->item(1)->text(), "1) Woods");
    w.SymLst->item(Row(w.SymLst, 1))->setCheckState(Qt::Checked);
    w.SymLst->item(Row(w.SymLst, 2))->setCheckState(Qt::Checked);
    // The first symbol's three copies work; the second symbol's first copy fails.
    SetAddSymbolFailureForTests(3);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    w.DoAllCheckedClick();
    EXPECT_EQ(Dialogs::Asked().back().text, "Error creating Alt Symbol");
    EXPECT_EQ(RotatedSymbols[1], (rotated_syms_struct{6, 7, 8}));
    EXPECT_EQ(RotatedSymbols[2], (rotated_syms_struct{-1, -1, -1}));
    EXPECT_EQ(Count(), 9);
    EXPECT_EQ(ReadAltFile(), RotatedSymbols);
    symbol_data saved;
    ASSERT_TRUE(ReadSymbolSetFile(path_, 1, saved));
    ASSERT_EQ(saved.Symbols.size(), 9u);
    EXPECT_EQ(saved.Symbols[8].Name, "<SysURS 1-FM>");
    // The window works again and its list shows the new symbols, unchecked.
    EXPECT_FALSE(w.Running);
    EXPECT_TRUE(w.Button1->isEnabled() && w.SymLst->isEnabled() && w.DoAllChecked->isEnabled());
    EXPECT_EQ(w.SymLst->count(), 9);
    for (int i = 0; i < w.SymLst->count(); ++i) EXPECT_EQ(w.SymLst->item(i)->checkState(), Qt::Unchecked);
}

TEST_F(RotationSymbols, GridSelectionSetAsClearAndCreate)
{
    TSetUvoSymRotations w;
    w.DrawGridSelectCell(3, 4);   // Hill, mirror
    EXPECT_EQ(w.SelectedSymbol, 3);
    EXPECT_EQ(w.SelectedKind, RotationMirror);
    EXPECT_EQ(w.Label1->text(), "Selected: Hill Mirrors >");
    EXPECT_EQ(w.Button2->text(), "Set As Mirror");
    EXPECT_FALSE(w.Button4->isEnabled());
    // Symbol 0 can be a variant.
    w.SymLst->setCurrentRow(Row(w.SymLst, 0));
    ASSERT_EQ(w.PickedSymbol, 0);
    ASSERT_TRUE(w.Button2->isEnabled());
    w.Button2Click();
    EXPECT_EQ(RotatedSymbols[3].mirror, 0);
    w.DrawGridSelectCell(3, 4);
    EXPECT_EQ(w.Label1->text(), "Selected: Hill Mirrors > Grid");
    EXPECT_TRUE(w.Button4->isEnabled());
    w.Button4Click();
    EXPECT_EQ(RotatedSymbols[3].mirror, -1);
    w.DrawGridSelectCell(2, 4);
    EXPECT_EQ(w.Button3->text(), "Create Hill Flip >");
    w.Button3Click();
    EXPECT_EQ(RotatedSymbols[3].flip, 6);
    EXPECT_EQ(w.SymLst->item(w.SymLst->count() - 1)->text(), "6) <SysURS 3-F>");
    EXPECT_EQ(w.DrawGrid->rowCount(), 8);
    // Closing writes the rotation list.
    w.Button1Click();
    EXPECT_EQ(ReadAltFile(), RotatedSymbols);
}

TEST_F(RotationSymbols, AClickOnTheGridSelectsTheSymbolOfItsRowAndTheVariantOfItsColumn)
{
    TSetUvoSymRotations w;
    w.resize(900, 600);
    w.show();
    QApplication::processEvents();
    // Off the diagonal, so that a row taken for a column shows: Hill's row, each variant's column.
    struct Case {
        int column, kind;
        const char* label;
    } cases[] = {{2, RotationFlip, "Selected: Hill Flip >"},
                 {3, RotationMirror, "Selected: Hill Mirrors >"},
                 {4, RotationBoth, "Selected: Hill Flip and Mirror"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QRect cell = w.DrawGrid->visualRect(w.DrawGrid->model()->index(4, c.column));
        ASSERT_TRUE(w.DrawGrid->viewport()->rect().contains(cell.center()));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(cell.center()), w.DrawGrid->viewport()->mapToGlobal(QPointF(cell.center())),
                          Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w.DrawGrid->viewport(), &e);
        }
        EXPECT_EQ(w.SelectedSymbol, 3);
        EXPECT_EQ(w.SelectedKind, c.kind);
        EXPECT_EQ(w.Label1->text(), c.label);
    }
}

TEST_F(RotationSymbols, SortKeepsTicksSearchIgnoresCaseAndFindNextWraps)
{
    TSetUvoSymRotations w;
    w.SymLst->item(Row(w.SymLst, 2))->setCheckState(Qt::Checked);
    w.SymLst->item(Row(w.SymLst, 5))->setCheckState(Qt::Checked);
    w.CheckBox4->click();
    // Sorted by name (case-sensitive locale order) the rows move; the ticks stay with their symbols.
    EXPECT_NE(Row(w.SymLst, 5), 5);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(w.SymLst->item(Row(w.SymLst, s))->checkState(), s == 2 || s == 5 ? Qt::Checked : Qt::Unchecked) << s;
    w.FindEdit->setText("CL");
    w.FindEditChange();
    EXPECT_EQ(w.PickedSymbol, 2);
    // Find Next: the next symbol without any variant; none left gives symbol 0.
    RotatedSymbols = {{-1, -1, -1}, {2, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, 1}};
    w.DrawGridSelectCell(1, 2);
    w.Button5Click();
    EXPECT_EQ(w.SelectedSymbol, 2);
    EXPECT_EQ(w.DrawGrid->currentRow(), 3);
    EXPECT_EQ(w.SymLst->currentItem()->data(Qt::UserRole).toInt(), 2);
    for (auto& r : RotatedSymbols) r.flip = 1;
    w.Button5Click();
    EXPECT_EQ(w.SelectedSymbol, 0);
}

TEST_F(RotationSymbols, GridDrawsThePicturesAtTheWindowsLevel)
{
    TSetUvoSymRotations w;
    RotatedSymbols[1].both = 3;
    const int height = w.DrawGrid->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(height, 20 + 10);
    w.QZmPClick();
    EXPECT_EQ(w.Level, 1);
    EXPECT_EQ(w.DrawGrid->verticalHeader()->defaultSectionSize(), 10 + 5);
    w.QZmPClick();
    EXPECT_EQ(w.Level, 1);
    w.QZmMClick();
    w.resize(900, 600);
    const QImage shot = w.DrawGrid->grab().toImage();
    // Symbol 1's "Both" cell (column 4, row 2) shows Hill's red quarter at (5, 3) inside it.
    const QRect cell = w.DrawGrid->visualRect(w.DrawGrid->model()->index(2, 4));
    const QPoint at = cell.topLeft() + QPoint(5 + 2, 3 + 2) + w.DrawGrid->viewport()->pos();
    EXPECT_EQ(shot.pixelColor(at), QColor(Qt::red));
}

}  // namespace
