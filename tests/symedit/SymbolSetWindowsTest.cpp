// The windows of the symbol editor that make sets and change their levels: "Create New Symbol
// Set", "Set Symbol Size" in both modes and "Adjust Zoom Levels", on copies of the sample sets and
// on small sets built here, with the sample map loaded where the map's sizes follow the levels.
#include "SymbolPanelFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "platform/Dialogs.h"
#include "state/View_state.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TCreateNewSet.h"
#include "symedit/forms/TReSizeSyms.h"
#include "controls/TSymImageBox.h"
#include "symedit/forms/TUnitSymSize.h"
#include "symedit/forms/TUpDownBox.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

constexpr TColor kOlive = 0x008080;
constexpr TColor kGreen = 0x008000;

class SymbolSetWindows : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        terrainPath_ = SymbolSetsFolder + SampleTerrainSetName;
        unitPath_ = SymbolSetsFolder + SampleUnitSetName;
        mapPath_ = MapsFolder + SampleMapName;
        folder_ = SymbolSetsFolder;
        ResetAll();
        SymbolSetsFolder = folder_;
    }
    QStringList Rows(const QListWidget* list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // A unit set of `count` symbols of w x h on one level, each cell a plain colour of its own.
    void MakeUnitSet(int count, int w, int h)
    {
        ASSERT_TRUE(CreateNewUnitSet({w}, {h}));
        for (int i = 1; i < count; ++i) ASSERT_EQ(AddSymbol(2, QStringLiteral("U%1").arg(i), {h}, {w}, false), i);
        TBitmap* sheet = UnitSymbolSets[CurUnitSet].Sheets[0].Sheet.get();
        for (int i = 0; i < count; ++i) {
            int l, r, t, b;
            GetSymbolRect(2, 0, i, l, r, t, b);
            sheet->Canvas()->Brush.Color = 0x010101 * static_cast<TColor>(i + 1);
            sheet->Canvas()->FillRect(Rect(l, t, r + 1, b + 1));
        }
        SymbolEditKind = 2;
    }
    // A terrain set of grid kind, cell sizes, and count symbols (copies of "Grid").
    void MakeTerrainSet(int gridKind, const std::vector<std::int32_t>& sizes, int count)
    {
        ASSERT_TRUE(CreateNewTerrainSet(QString(), gridKind, sizes));
        for (int i = 1; i < count; ++i) ASSERT_EQ(AddSymbol(1, QStringLiteral("T%1").arg(i), {}, {}, false), i);
        SymbolEditKind = 1;
    }
    void OpenMap()
    {
        Edition = 1;
        form_ = std::make_unique<TMainForm>();
        InstallMenuCommands(form_.get());
        ASSERT_EQ(LoadMap(form_.get(), mapPath_, MapOpening::Command), 1);
        SymbolEditKind = 1;
    }
    QString terrainPath_, unitPath_, mapPath_, folder_;
};

}  // namespace

// ---- "Create New Symbol Set" ------------------------------------------------------------------

TEST_F(SymbolSetWindows, NewSetOpensOnOneLevelOf100AndAddsUpTo120)
{
    TCreateNewSet w;
    EXPECT_EQ(w.windowTitle(), "Create New Symbol Set");
    EXPECT_EQ(Rows(w.LevelBox), QStringList({"Zoom Level 1 Cell Size: 100"}));
    EXPECT_EQ(w.Label2->text(), "Zoom Level: 1");
    EXPECT_EQ(w.Z1EB->text(), "100");
    EXPECT_TRUE(w.RadioButton1->isChecked());
    // The preview: olive, a black hex outline, centred in the 140-pixel panel.
    const TBitmap* pic = w.Image1->Picture();
    EXPECT_EQ(pic->Width(), 100);
    EXPECT_EQ(pic->Canvas()->Pixel(50, 50), kOlive);
    EXPECT_EQ(pic->Canvas()->Pixel(0, 0), kOlive);
    BuildCellOutline(100, 1);
    const CellSegment s = CellOutlineSegments.Segments[1];
    EXPECT_EQ(pic->Canvas()->Pixel(s.x1, s.y1), clBlack);
    EXPECT_EQ(w.Image1->pos(), QPoint(20, 20));

    // Adding: 115, 120, 120; a changed size keeps its own level number in its row.
    for (int expected : {115, 120, 120}) {
        w.btnAdd->click();
        EXPECT_EQ(w.CellSizes.back(), expected);
        EXPECT_EQ(w.LevelBox->currentRow(), static_cast<int>(w.CellSizes.size()) - 1);
    }
    w.LevelBox->setCurrentRow(1);
    w.LevelBoxClick();
    w.Z1EB->setText("77");
    EXPECT_EQ(w.LevelBox->item(1)->text(), "Zoom Level 2 Cell Size: 77");
    // Out of range or not a number: the level keeps the spin control's position.
    for (const char* typed : {"400", "x", "4"}) {
        w.Z1EB->setText(typed);
        EXPECT_EQ(w.CellSizes[1], 77) << typed;
    }
    // A size of 200 is placed 30 pixels up and left of the panel.
    w.Z1EB->setText("200");
    EXPECT_EQ(w.Image1->pos(), QPoint(-30, -30));
}

TEST_F(SymbolSetWindows, NewSetRemovingLevelsAndTheGridStyle)
{
    TCreateNewSet w;
    w.btnDel->click();   // one level: nothing
    EXPECT_EQ(w.CellSizes.size(), 1u);
    w.btnAdd->click();
    w.btnAdd->click();
    w.LevelBox->setCurrentRow(1);
    w.btnDel->click();
    EXPECT_EQ(Rows(w.LevelBox), QStringList({"Zoom Level 1 Cell Size: 100", "Zoom Level 2 Cell Size: 120"}));
    EXPECT_EQ(w.LevelBox->currentRow(), 0);
    EXPECT_EQ(w.Label2->text(), "Zoom Level: 1");
    // "Grid": a plain olive square, and a set of grid kind 3.
    w.GrdBtn->click();
    const TBitmap* pic = w.Image1->Picture();
    for (int x = 0; x < pic->Width(); x += 9)
        for (int y = 0; y < pic->Height(); y += 9) ASSERT_EQ(pic->Canvas()->Pixel(x, y), kOlive);
    // Cancel changes nothing; OK makes the set.
    ASSERT_TRUE(LoadSymbolSet(terrainPath_, 1));
    w.CancelBtn->click();
    EXPECT_EQ(w.result(), 2);
    EXPECT_EQ(TerrainSetFileName, terrainPath_);
    w.OKBtn->click();
    EXPECT_EQ(w.result(), 1);
    ASSERT_NE(SetOfKind(1), nullptr);
    EXPECT_EQ(TerrainSymbolSets[0].GridKind, 3);
    EXPECT_EQ(TerrainSymbolSets[0].CellSizes, std::vector<std::int32_t>({100, 120}));
    EXPECT_TRUE(QFile::exists(TerrainSetFileName));
    EXPECT_TRUE(TerrainSetFileName.startsWith(folder_));
}

TEST_F(SymbolSetWindows, NewSetThatCannotBeWrittenGivesTwo)
{
    ASSERT_TRUE(LoadSymbolSet(terrainPath_, 1));
    SymbolSetsFolder = ProgramFolder + "no such folder/";
    QelTest::AllowUnansweredDialogs();
    TCreateNewSet w;
    w.OKBtn->click();
    EXPECT_EQ(w.result(), 2);
    EXPECT_TRUE(w.SetsReleased);
    EXPECT_EQ(SetOfKind(1), nullptr);
    EXPECT_TRUE(TerrainSetFileName.isEmpty());
}

// ---- "Set Symbol Size" ------------------------------------------------------------------------

TEST_F(SymbolSetWindows, SymbolSizeDefaultsFromTheSets)
{
    struct Case {
        const char* name;
        int mode;
        std::function<void()> sets;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"no set", 1, [] {}, {"Zoom Level 1 Width: 80  Height: 80"}},
        {"terrain set 40, 60, 80", 1, [] { ASSERT_TRUE(CreateNewTerrainSet(QString(), 1, {40, 60, 80})); },
         {"Zoom Level 1 Width: 40  Height: 40", "Zoom Level 2 Width: 60  Height: 60", "Zoom Level 3 Width: 80  Height: 80"}},
        {"unit set 50 x 60, create", 1, [] { ASSERT_TRUE(CreateNewUnitSet({50}, {60})); }, {"Zoom Level 1 Width: 50  Height: 60"}},
        {"unit set 50 x 60, new", 0, [] { ASSERT_TRUE(CreateNewUnitSet({50}, {60})); }, {"Zoom Level 1 Width: 50  Height: 60"}},
        // A new symbol takes one size per level of its set: cut, or padded with the last level.
        {"two-level unit set, terrain of three", 0,
         [] {
             ASSERT_TRUE(CreateNewTerrainSet(QString(), 1, {40, 60, 80}));
             ASSERT_TRUE(CreateNewUnitSet({20, 30}, {25, 35}));
             UnitSymbolSets[CurUnitSet].Symbols.clear();   // no symbol: the terrain set's sizes
         },
         {"Zoom Level 1 Width: 40  Height: 40", "Zoom Level 2 Width: 60  Height: 60"}},
        {"three-level unit set, no terrain", 0,
         [] {
             ASSERT_TRUE(CreateNewUnitSet({20, 30, 40}, {25, 35, 45}));
             UnitSymbolSets[CurUnitSet].Symbols.clear();   // no symbol: one default level
         },
         {"Zoom Level 1 Width: 80  Height: 80", "Zoom Level 2 Width: 80  Height: 80", "Zoom Level 3 Width: 80  Height: 80"}},
    };
    for (const Case& c : cases) {
        ResetAll();
        SymbolSetsFolder = folder_;
        c.sets();
        TUnitSymSize w;
        w.Mode = static_cast<std::uint8_t>(c.mode);
        w.FormActivate();
        EXPECT_EQ(Rows(w.LevelBox), c.rows) << c.name;
        // The last level is shown: row, label and boxes agree.
        const int last = static_cast<int>(c.rows.size()) - 1;
        EXPECT_EQ(w.LevelBox->currentRow(), last) << c.name;
        EXPECT_EQ(w.Label2->text(), QStringLiteral("Zoom Level: %1").arg(last + 1)) << c.name;
        EXPECT_EQ(w.Z1EB->text().toInt(), w.Widths[last]) << c.name;
        EXPECT_EQ(w.Z2EB->text().toInt(), w.Heights[last]) << c.name;
        EXPECT_EQ(w.btnAdd->isVisibleTo(&w), c.mode == 1) << c.name;
        EXPECT_EQ(w.btnDel->isVisibleTo(&w), c.mode == 1) << c.name;
    }
}

TEST_F(SymbolSetWindows, SymbolSizeAddingEditingAndThePreview)
{
    ASSERT_TRUE(CreateNewTerrainSet(QString(), 1, {60}));
    TUnitSymSize w;
    w.Mode = 1;
    w.FormActivate();
    // Adding after 110 x 100 gives 120 x 115, after 120 x 120 again 120 x 120.
    w.Z1EB->setText("110");
    w.Z2EB->setText("100");
    w.btnAdd->click();
    EXPECT_EQ(w.Widths.back(), 120);
    EXPECT_EQ(w.Heights.back(), 115);
    w.Z2EB->setText("120");
    w.btnAdd->click();
    EXPECT_EQ(w.Heights.back(), 120);
    EXPECT_EQ(w.Widths.back(), 120);
    // Showing a level never changes it; 0 is held at 1 (a cell must have a pixel).
    const std::vector<std::int32_t> widths = w.Widths, heights = w.Heights;
    for (int level : {0, 1, 2, 0}) {
        w.LevelBox->setCurrentRow(level);
        w.LevelBoxClick();
    }
    EXPECT_EQ(w.Widths, widths);
    EXPECT_EQ(w.Heights, heights);
    w.Z1EB->setText("0");
    EXPECT_EQ(w.Widths[0], 1);

    // A unit of 100 x 100 over a terrain cell of 60 x 60: white square, green cell in its middle;
    // 40 x 80: green cell with a white rectangle over it.
    struct Case {
        int uw, uh;
        QPoint greenAt, whiteAt;
    };
    for (const Case& c : {Case{100, 100, {60, 60}, {15, 15}}, Case{40, 80, {35, 60}, {60, 25}}}) {
        w.Z1EB->setText(QString::number(c.uw));
        w.Z2EB->setText(QString::number(c.uh));
        const TCanvas* px = w.Image1->Picture()->Canvas();
        EXPECT_EQ(px->Pixel(c.greenAt.x(), c.greenAt.y()), kGreen) << c.uw;
        EXPECT_EQ(px->Pixel(c.whiteAt.x(), c.whiteAt.y()), clWhite) << c.uw;
        EXPECT_EQ(px->Pixel(0, 0), 10340816u) << c.uw;
    }
}

TEST_F(SymbolSetWindows, SymbolSizeOkInBothModesAndItsFailures)
{
    ASSERT_TRUE(LoadSymbolSet(terrainPath_, 1));
    // Mode 1: the open sets go, a new unit set of one "Blank" symbol comes.
    {
        TUnitSymSize w;
        w.Mode = 1;
        w.FormActivate();
        w.OKBtn->click();
        EXPECT_EQ(w.result(), 1);
        EXPECT_EQ(SetOfKind(1), nullptr);
        ASSERT_EQ(UnitSymbolSets.size(), 1u);
        EXPECT_EQ(UnitSymbolSets[0].Symbols[0].Name, "Blank");
        EXPECT_TRUE(QFile::exists(UnitSetFileName));
    }
    // Mode 0: "New Sym" appended and saved; the result is its index + 1.
    {
        TUnitSymSize w;
        w.Mode = 0;
        w.FormActivate();
        w.OKBtn->click();
        EXPECT_EQ(w.result(), 2);
        EXPECT_EQ(UnitSymbolSets[0].Symbols[1].Name, "New Sym");
        EXPECT_EQ(StoredSymbolCount(UnitSetFileName, 2), 2);
    }
    // A failed addition gives -1; so does a set that cannot be written, which is not kept.
    {
        SetAddSymbolFailureForTests(0);
        TUnitSymSize w;
        w.Mode = 0;
        w.FormActivate();
        w.OKBtn->click();
        SetAddSymbolFailureForTests(-1);
        EXPECT_EQ(w.result(), -1);
        EXPECT_EQ(UnitSymbolSets[0].Symbols.size(), 2u);
    }
    {
        SymbolSetsFolder = ProgramFolder + "no such folder/";
        QelTest::AllowUnansweredDialogs();
        TUnitSymSize w;
        w.Mode = 1;
        w.FormActivate();
        w.OKBtn->click();
        EXPECT_EQ(w.result(), -1);
        EXPECT_TRUE(UnitSymbolSets.empty());
        w.CancelBtn->click();
        EXPECT_EQ(w.result(), -1);
    }
}

// ---- "Adjust Zoom Levels" ---------------------------------------------------------------------

TEST_F(SymbolSetWindows, ZoomLevelNewSizesStayWithin5And120)
{
    struct Case {
        bool increase;
        int step, old, expected;
    };
    for (const Case& c : {Case{false, 10, 12, 5}, Case{true, 20, 110, 120}, Case{true, 5, 200, 120}, Case{true, 5, 60, 65},
                          Case{false, 0, 3, 5}})
        EXPECT_EQ(TReSizeSyms::NewLevelSize(c.increase, c.step, c.old), c.expected) << c.old;
}

TEST_F(SymbolSetWindows, ZoomLevelResizeOfTheSampleTerrainWithTheMapLoaded)
{
    OpenMap();
    ASSERT_EQ(TerrainSymbolSets[0].CellSizes[2], 60);
    LineDefs.resize(std::max<std::size_t>(LineDefs.size(), 3));
    for (std::size_t i = 0; i < 3; ++i) {
        LineDefs[i].LineWidths.resize(std::max<std::size_t>(LineDefs[i].LineWidths.size(), 4), 1);
        LineDefs[i].LineWidths[2] = std::vector<int>{3, 7, 12}[i];
    }
    // A text entry of the map and its sizes per level.
    text_struct* text = nullptr;
    for (int l : LayerDrawOrder)
        if (MapLayers[l].LayerType == LayerText)
            for (auto& entries : MapLayers[l].HexTextLists)
                if (!entries.empty() && !text) text = &entries[0];
    ASSERT_NE(text, nullptr);
    text->FontSizes.resize(4, 10);
    text->FontSizes[1] = 9;
    text->FontSizes[2] = 12;
    MapModified = 0;

    TReSizeSyms w;
    w.FormActivate();
    EXPECT_EQ(w.LevelBox->count(), 3);   // the scaled slot is not a level of the list
    EXPECT_EQ(w.LevelBox->item(2)->text(), "Zoom Level 3 Cell Size: 60x60");
    w.LevelBox->setCurrentRow(2);
    w.udSze->SetPosition(5);
    w.ShowNewSize();
    EXPECT_EQ(w.lblSze->text(), "Zoom Level 3 Cell Size: 65x65");
    w.btnReSze->click();
    EXPECT_EQ(w.LevelBox->item(2)->text(), "Zoom Level 3 Cell Size: 65x65");
    EXPECT_EQ(w.Label4->text(), "Progress: Done");
    EXPECT_EQ(TerrainSymbolSets[0].CellSizes[2], 65);
    EXPECT_EQ(LineDefs[0].LineWidths[2], 3);
    EXPECT_EQ(LineDefs[1].LineWidths[2], 7);
    EXPECT_EQ(LineDefs[2].LineWidths[2], 13);
    EXPECT_EQ(text->FontSizes[2], 13);
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(SymEditSetChanged, 1);
    EXPECT_EQ(static_cast<int>(TerrainSymbolSets[0].Sheets.size()), TerrainSymbolSets[0].ZoomCount + 1);
    // The grid overlay is a one-pixel outline of the new size.
    const int grid = FindSpecialTerrainSymbol(1);
    ASSERT_GE(grid, 0);
    int l, r, t, b;
    GetSymbolRect(1, 2, grid, l, r, t, b);
    EXPECT_EQ(r - l + 1, 65);
    BuildCellOutline(65, TerrainSymbolSets[0].GridKind);
    const TBitmap* sheet = TerrainSymbolSets[0].Sheets[2].Sheet.get();
    for (int k = 0; k < CellOutlineSegments.Count; ++k) {
        const CellSegment& s = CellOutlineSegments.Segments[k];
        EXPECT_NE(sheet->Canvas()->Pixel(l + s.x1, t + s.y1), clBlack) << k;
    }
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 32, t + 32), clBlack);

    // To a new level: level 3 stays, a new last level of 65 from it.
    MapModified = 0;
    w.udSze->SetPosition(5);
    w.CheckBox1->setChecked(true);
    w.LevelBox->setCurrentRow(1);   // 45 -> 50
    w.btnReSze->click();
    EXPECT_EQ(TerrainSymbolSets[0].ZoomCount, 4);
    EXPECT_EQ(w.LevelBox->count(), 4);
    EXPECT_EQ(w.LevelBox->currentRow(), 3);
    EXPECT_EQ(w.LevelBox->item(3)->text(), "Zoom Level 4 Cell Size: 50x50");
    EXPECT_EQ(TerrainSymbolSets[0].CellSizes[2], 65);
    EXPECT_EQ(text->FontSizes[3], 9 * 50 / 45);   // from the level it was made from, scaled
    EXPECT_EQ(LineDefs[2].LineWidths[3], static_cast<int>(LineDefs[2].LineWidths[1] * (50.0f / 45.0f)));
    EXPECT_EQ(MapModified, 1);

    // Removing level 1: every per-level list loses it, the base level stays defined.
    const int fontOf2 = text->FontSizes[1];
    const int widthOf2 = LineDefs[2].LineWidths[1];
    BaseZoomLevel = 0;
    w.LevelBox->setCurrentRow(0);
    w.btnXLvl->click();
    EXPECT_EQ(TerrainSymbolSets[0].ZoomCount, 3);
    EXPECT_EQ(text->FontSizes[0], fontOf2);
    EXPECT_EQ(LineDefs[2].LineWidths[0], widthOf2);
    EXPECT_EQ(TerrainSymbolSets[0].CellSizes, std::vector<std::int32_t>({45, 65, 50, TerrainSymbolSets[0].CellSizes[3]}));
    EXPECT_LT(BaseZoomLevel, 3);
    EXPECT_EQ(w.LevelBox->count(), 3);
}

TEST_F(SymbolSetWindows, ZoomLevelSheetLayouts)
{
    // A terrain set of 120 symbols: 50 a row, three rows.
    MakeTerrainSet(3, {20}, 120);
    TReSizeSyms w;
    w.FormActivate();
    ASSERT_TRUE(w.ResizeLevel(true, 5, 0, 1, false));
    const TBitmap* sheet = TerrainSymbolSets[0].Sheets[0].Sheet.get();
    EXPECT_EQ(sheet->Width(), 50 * 25);
    EXPECT_EQ(sheet->Height(), 3 * 25);

    // A unit set of 60 symbols of 40 x 30, +10: cells of 50 x 40 on a sheet 2,500 x 80, and the
    // second row keeps its pictures.
    ResetAll();
    SymbolSetsFolder = folder_;
    MakeUnitSet(60, 40, 30);
    const TColor colour55 = 0x010101 * 56u;
    w.FormActivate();
    EXPECT_EQ(w.LevelBox->item(0)->text(), "Zoom Level 1 Unit Size: 40x30");
    ASSERT_TRUE(w.ResizeLevel(true, 10, 0, 2, false));
    sheet = UnitSymbolSets[CurUnitSet].Sheets[0].Sheet.get();
    EXPECT_EQ(sheet->Width(), 2500);
    EXPECT_EQ(sheet->Height(), 80);
    int l, r, t, b;
    GetSymbolRect(2, 0, 55, l, r, t, b);
    EXPECT_EQ(r - l + 1, 50);
    EXPECT_EQ(b - t + 1, 40);
    EXPECT_EQ(t, 40);
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 25, t + 20), colour55);
    // Unit levels: a new one, then removing down to one turns "Remove Level" off.
    ASSERT_TRUE(w.ResizeLevel(false, 5, 0, 2, true));
    EXPECT_EQ(UnitSymbolSets[CurUnitSet].ZoomCount, 2);
    GetSymbolRect(2, 1, 0, l, r, t, b);
    EXPECT_EQ(r - l + 1, 45);
    w.LevelBox->setCurrentRow(0);
    w.LevelBoxClick();
    EXPECT_TRUE(w.btnXLvl->isEnabled());
    w.btnXLvl->click();
    EXPECT_EQ(UnitSymbolSets[CurUnitSet].ZoomCount, 1);
    EXPECT_FALSE(w.btnXLvl->isEnabled());
    w.LevelBoxClick();
    EXPECT_FALSE(w.btnXLvl->isEnabled());
    EXPECT_EQ(w.LevelBox->item(0)->text(), "Zoom Level 1 Unit Size: 45x35");
    // A step of 0 does nothing.
    EXPECT_FALSE(w.ResizeLevel(true, 0, 0, 2, false));
}

TEST_F(SymbolSetWindows, TheProjectedSizeFollowsTheLevelLeftSelectedAfterARemoval)
{
    // Three levels of 40, 80 and 120: the last one chosen, then removed.
    MakeTerrainSet(1, {40, 80, 120}, 3);
    TReSizeSyms w;
    w.FormActivate();
    w.LevelBox->setCurrentRow(2);
    w.LevelBoxClick();
    ASSERT_EQ(w.lblSze->text(), "Zoom Level 3 Cell Size: 120x120");
    w.btnXLvl->click();
    ASSERT_EQ(TerrainSymbolSets[0].ZoomCount, 2);
    EXPECT_EQ(w.LevelBox->currentRow(), 0);
    EXPECT_EQ(w.lblSze->text(), "Zoom Level 1 Cell Size: 40x40");
    // With a step chosen, the label shows what the selected level would become.
    w.udSze->SetPosition(10);
    w.LevelBox->setCurrentRow(1);
    w.LevelBoxClick();
    EXPECT_EQ(w.lblSze->text(), "Zoom Level 2 Cell Size: 90x90");
    w.btnXLvl->click();
    EXPECT_EQ(w.lblSze->text(), "Zoom Level 1 Cell Size: 50x50");
}

TEST_F(SymbolSetWindows, ZoomLevelFullHexPicturesAreTrimmedOthersOnlyStretched)
{
    MakeTerrainSet(1, {40}, 2);
    // Symbol 0 ("Grid") is a full white hexagon with a black hole; symbol 1 is black (see-through)
    // with a red square in its middle.
    TBitmap* sheet = TerrainSymbolSets[0].Sheets[0].Sheet.get();
    int l, r, t, b;
    GetSymbolRect(1, 0, 0, l, r, t, b);
    sheet->Canvas()->SetPixel(l + 20, t + 20, clWhite);
    sheet->Canvas()->Brush.Color = clBlack;
    sheet->Canvas()->FillRect(Rect(l + 14, t + 14, l + 18, t + 18));
    GetSymbolRect(1, 0, 1, l, r, t, b);
    sheet->Canvas()->Brush.Color = clRed;
    sheet->Canvas()->FillRect(Rect(l + 15, t + 15, l + 25, t + 25));
    ASSERT_TRUE(TReSizeSyms::IsFullHexImage(sheet->Image().copy(0, 0, 40, 40), 1));
    ASSERT_FALSE(TReSizeSyms::IsFullHexImage(sheet->Image().copy(40, 0, 40, 40), 1));
    ASSERT_FALSE(TReSizeSyms::IsFullHexImage(sheet->Image().copy(0, 0, 40, 40), 3));

    TReSizeSyms w;
    w.FormActivate();
    ASSERT_TRUE(w.ResizeLevel(true, 20, 0, 1, false));
    sheet = TerrainSymbolSets[0].Sheets[0].Sheet.get();
    GetSymbolRect(1, 0, 0, l, r, t, b);
    ASSERT_EQ(r - l + 1, 60);
    // The hole takes the centre colour; outside the hexagon is black.
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 24, t + 24), clWhite);
    EXPECT_EQ(sheet->Canvas()->Pixel(l, t), clBlack);
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 30, t + 30), clWhite);
    // The other picture is the stretched one: red in the middle, black around.
    GetSymbolRect(1, 0, 1, l, r, t, b);
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 30, t + 30), clRed);
    EXPECT_EQ(sheet->Canvas()->Pixel(l + 5, t + 30), clBlack);
}

TEST_F(SymbolSetWindows, ASheetPastTheReadersLimitIsRefusedBeforeAnythingChanges)
{
    // Resize: 5,000 symbols of 5 pixels grown to 120 would need a sheet of 6,000 x 12,000.
    MakeTerrainSet(3, {5}, 1);
    symbol_data& set = TerrainSymbolSets[0];
    for (int i = 1; i < 5000; ++i) {
        symbol_data_struct s = set.Symbols[0];
        s.Name = QStringLiteral("T%1").arg(i);
        set.Symbols.push_back(s);
    }
    TReSizeSyms w;
    w.FormActivate();
    QelTest::AllowUnansweredDialogs();
    const TBitmap* before = set.Sheets[0].Sheet.get();
    EXPECT_FALSE(w.ResizeLevel(true, 115, 0, 1, true));
    EXPECT_EQ(Dialogs::Asked().back().text, "The symbol sheet of zoom level 2 would be too large (6000 x 12000).");
    EXPECT_EQ(set.ZoomCount, 1);
    EXPECT_EQ(set.Sheets[0].Sheet.get(), before);
    EXPECT_EQ(SymEditSetChanged, 0);

    // Adding a symbol whose cell would land past the limit.
    ResetAll();
    SymbolSetsFolder = folder_;
    MakeUnitSet(1, 10, 10);
    symbol_data& units = UnitSymbolSets[CurUnitSet];
    for (std::int32_t* v : {&units.Symbols[0].Top[0], &units.Symbols[0].Bottom[0]}) *v += 700000;
    const TBitmap* unitSheet = units.Sheets[0].Sheet.get();
    EXPECT_EQ(AddSymbol(2, "Far", {100}, {100}, false), -1);
    EXPECT_TRUE(Dialogs::Asked().back().text.startsWith("The symbol sheet of zoom level 1 would be too large ("));
    EXPECT_EQ(units.Symbols.size(), 1u);
    EXPECT_EQ(units.Sheets[0].Sheet.get(), unitSheet);
}
