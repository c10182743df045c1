// The symbol design panel on the sample sets: opening, zoom levels, the tools driven through mouse
// events on the magnified grid, undo, storing and saving, the transparent colour both ways, the
// enabling rules, the questions on leaving, and the preferences window.
#include "QelTest.h"
#include "MainFormFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "symedit/Symbol_edit_tools.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "symedit/forms/TSymEditPrefs.h"
#include "controls/TSymImageBox.h"
#include "state/Edition.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

#include "SymbolPanelFixture.h"
#include "ModalProbe.h"

using Dialogs::Kind;


TEST_F(SymbolPanel, OpeningEditsTheTerrainSetAtItsLargestLevel)
{
    LoadSets();
    TDsnPnl_Symbols* p = Open();
    EXPECT_EQ(SymbolEditKind, 1);
    EXPECT_EQ(DesignMode, 1001);
    EXPECT_EQ(SymEditZoom, 2);
    EXPECT_EQ(SymEditSymbol, 0);
    EXPECT_EQ(CurrentTerrainSymbol, 0);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->ZmLvMin->isEnabled());
    EXPECT_EQ(p->Canvas()->Width(), 60);
    EXPECT_EQ(p->SymGrid->rowCount(), static_cast<int>(TerrainSymbolSets[0].Symbols.size()));
    EXPECT_EQ(p->windowTitle(), "Symbol Editor: Terrain Sample Terrain.tst");
    EXPECT_EQ(p->SymNam->text(), TerrainSymbolSets[0].Symbols[0].Name);
    EXPECT_EQ(p->SymNamPan->text(), TerrainSymbolSets[0].Symbols[0].Name + " [0]");
    EXPECT_EQ(p->imgXClr->FirstPixel(), SymTransparentColor);
    EXPECT_GT(M(), 0);
    EXPECT_EQ(p->GridBitmap()->Width(), 60 * M());
    // The grid shows the canvas enlarged.
    EXPECT_EQ(p->GridBitmap()->Canvas()->Pixel(30 * M(), 30 * M()), Px(30, 30));
    EXPECT_EQ(SymEditChanged, 0);
    // Only a unit set: its symbols are edited.
    delete panel_;
    panel_ = nullptr;
    ResetAll();
    int slot = -1;
    ASSERT_TRUE(LoadSymbolSet(unitPath_, 2, 1, &slot));
    CurUnitSet = static_cast<std::int8_t>(slot);
    UnitSetFileName = unitPath_;
    Open();
    EXPECT_EQ(SymbolEditKind, 2);
    EXPECT_EQ(SymEditZoom, 0);
    EXPECT_EQ(panel_->windowTitle(), "Symbol Editor: Units Sample Units.ust");
    // A symbol the set does not have opens nothing.
    panel_->OpenSymbolInEditor(5000);
    panel_->SelectSymbolInList(5000);
    EXPECT_EQ(SymEditSymbol, 0);
    EXPECT_EQ(panel_->SelectSymbolForEditing(2, 5000), -1);
    EXPECT_EQ(SymEditSymbol, 0);
}

TEST_F(SymbolPanel, RemoveSymbolsAsksOverTheEditorNotUnderIt)
{
    // The main window behind, the editor (a tool window on top) in front and in use.
    TDsnPnl_Symbols* p = OpenInFrontOfTheMainWindow();
    ASSERT_EQ(QApplication::activeWindow(), p);
    Prefs.PrefMessageFlags = {1};   // the warning is not turned off
    const int symbols = p->GetEditSetSymbolCount(1);
    p->Item("SE_XSyms")->setEnabled(true);
    const QelTest::SeenModal seen = QelTest::SeeFirstModal([p] { p->Item("SE_XSyms")->trigger(); });
    EXPECT_EQ(seen.className, QStringLiteral("TWYVMessageForm"));
    EXPECT_EQ(seen.title, QStringLiteral("Remove Symbols"));
    EXPECT_EQ(seen.owner, p);
    EXPECT_TRUE(QelTest::LiesOver(seen.frame, p));
    EXPECT_TRUE(seen.staysOnTop);
    EXPECT_EQ(p->GetEditSetSymbolCount(1), symbols);   // Escape is "Cancel"
}

TEST_F(SymbolPanel, AQuestionAfterAQuestionAsksOverTheEditorToo)
{
    // Remove Symbols with a drawn, unsaved symbol: "Save work to active symbol?", Yes, then the
    // warning; both belong to the editor and lie over it.
    TDsnPnl_Symbols* p = OpenInFrontOfTheMainWindow();
    ASSERT_EQ(QApplication::activeWindow(), p);
    ASSERT_GE(SymEditSymbol, 0);
    p->SetDrawMode(SymToolRectangle);
    Drag(10, 10, 30, 30);
    ASSERT_NE(SymEditChanged, SymEditUnchanged);
    Prefs.PrefMessageFlags = {1};
    p->Item("SE_XSyms")->setEnabled(true);
    const std::vector<QelTest::SeenModal> seen = QelTest::SeeModals([p] { p->Item("SE_XSyms")->trigger(); }, {1});
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Save Symbol"));
    EXPECT_EQ(seen[1].title, QStringLiteral("Remove Symbols"));
    for (const QelTest::SeenModal& s : seen) {
        SCOPED_TRACE(s.title.toStdString());
        EXPECT_EQ(s.owner, p);
        EXPECT_TRUE(QelTest::LiesOver(s.frame, p));
    }
}

TEST_F(SymbolPanel, ZoomLevelsAndScaleCopyDown)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    p->ZmLvPlsClick();   // the largest level: nothing
    EXPECT_EQ(SymEditZoom, 2);
    p->SetDrawMode(SymToolRectangle);
    Drag(10, 10, 49, 49);
    const TColor drawn = Px(30, 30);
    EXPECT_EQ(drawn, SymEditSecondaryColor);   // filled with the secondary colour
    p->ScaleDnClick();
    EXPECT_EQ(SymEditZoom, 1);
    EXPECT_EQ(p->Canvas()->Width(), 45);
    EXPECT_EQ(Px(22, 22), drawn);   // level 1 now holds the scaled picture of level 2
    EXPECT_EQ(SymEditChanged, 4);
    // Its undo list is level 1's own: one step back to level 1 as it was, then nothing.
    {
        const TBitmap scaled(*p->Canvas());
        p->UnDoBtnClick();
        EXPECT_NE(Px(22, 22), drawn);
        const TBitmap level1(*p->Canvas());
        EXPECT_FALSE(p->UnDoBtn->isEnabled());
        p->UnDoBtnClick();
        EXPECT_TRUE(Same(p->Canvas(), &level1));
        p->Canvas()->Assign(&scaled);
    }
    p->ZmLvMinClick();
    EXPECT_EQ(SymEditZoom, 0);
    EXPECT_EQ(p->Canvas()->Width(), 30);
    EXPECT_FALSE(p->ScaleDn->isEnabled());
    p->ZmLvMinClick();   // level 0: nothing
    p->ScaleDnClick();
    EXPECT_EQ(SymEditZoom, 0);
    p->ZmLvPlsClick();
    EXPECT_EQ(SymEditZoom, 1);
    EXPECT_TRUE(p->ZmLvMin->isEnabled());
    EXPECT_EQ(SymEditUndoBitmaps.size(), 1u);   // a level change starts a fresh undo list
}

TEST_F(SymbolPanel, ToolsThroughTheGridAndOneUndoAStroke)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    // Before any tool: pressing draws nothing, but takes a snapshot.
    TBitmap start(*p->Canvas());
    const std::size_t snapshots = SymEditUndoBitmaps.size();
    Drag(3, 3, 8, 8);
    EXPECT_TRUE(Same(p->Canvas(), &start));
    EXPECT_EQ(SymEditUndoBitmaps.size(), snapshots + 1);

    SymEditPrimaryColor = 0x0000FF;
    SymEditSecondaryColor = 0xFF0000;
    p->ShowDrawColors();
    struct Stroke {
        int tool, x0, y0, x1, y1;
        std::vector<std::pair<int, int>> pen, fill, untouched;
    };
    const Stroke strokes[] = {
        {SymToolRectangle, 20, 20, 25, 24, {{20, 20}, {25, 24}, {25, 20}}, {{22, 22}}, {{26, 22}, {22, 25}, {19, 20}}},
        {SymToolLine, 20, 20, 24, 22, {{20, 20}, {24, 22}}, {}, {{25, 22}, {20, 22}}},
        {SymToolDraw, 30, 30, 30, 30, {{30, 30}}, {}, {{31, 31}}},
        {SymToolEllipse, 20, 20, 30, 30, {}, {{25, 25}}, {{20, 20}}},
    };
    for (const Stroke& s : strokes) {
        TBitmap before(*p->Canvas());
        p->SetDrawMode(s.tool);
        Drag(s.x0, s.y0, s.x1, s.y1);
        for (auto [x, y] : s.pen) EXPECT_EQ(Px(x, y), 0x0000FFu) << s.tool << " pen " << x << "," << y;
        for (auto [x, y] : s.fill) EXPECT_EQ(Px(x, y), 0xFF0000u) << s.tool << " fill " << x << "," << y;
        for (auto [x, y] : s.untouched)
            EXPECT_EQ(Px(x, y), before.Canvas()->Pixel(x, y)) << s.tool << " kept " << x << "," << y;
        EXPECT_EQ(SymEditChanged, 8);
        p->UnDoBtnClick();
        EXPECT_TRUE(Same(p->Canvas(), &before)) << s.tool;
    }
    // The rubber band keeps only the last shape: dragging back to (3, 3) leaves the smaller one.
    p->SetDrawMode(SymToolRectangle);
    Press(20, 20);
    MoveTo(25, 24);
    MoveTo(23, 23);
    Release(23, 23);
    EXPECT_EQ(Px(23, 23), 0x0000FFu);
    EXPECT_NE(Px(25, 24), 0x0000FFu);
    p->UnDoBtnClick();
    // The right button draws with the secondary colour outline.
    Press(20, 20, Qt::RightButton);
    MoveTo(25, 24);
    Release(25, 24, Qt::RightButton);
    EXPECT_EQ(Px(20, 20), 0xFF0000u);
    EXPECT_EQ(Px(22, 22), 0x0000FFu);
    p->UnDoBtnClick();

    // Grab Color on a pure-black pixel gives 5, and returns to the tool before.
    p->Canvas()->Canvas()->SetPixel(10, 30, 0);
    p->SetDrawMode(SymToolGrabColor);
    Press(10, 30);
    Release(10, 30);
    EXPECT_EQ(SymEditPrimaryColor, 5u);
    EXPECT_EQ(SymEditDrawMode, SymToolRectangle);

    // The position label.
    MoveTo(13, 21);
    EXPECT_EQ(p->DrwLbl->text(), " (13,21)");
}

// The working pictures (one a level, the undo snapshots, the grab) stay while the program runs,
// the editor closed or not, and go with the editor when it is destroyed at exit.
TEST_F(SymbolPanel, TheWorkingPicturesGoWithTheEditor)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    Drag(3, 3, 8, 8);   // a snapshot
    p->SetDrawMode(SymToolSelect);
    Drag(2, 2, 6, 6);   // a grab
    ASSERT_GE(SymEditBitmaps.size(), 2u);
    ASSERT_FALSE(SymEditUndoBitmaps.empty());
    const std::size_t levels = SymEditBitmaps.size();
    Dialogs::QueueButton(2);   // not stored
    p->close();
    EXPECT_EQ(Dialogs::Asked().back().title, "Save Symbol");
    EXPECT_EQ(SymEditBitmaps.size(), levels);
    for (const std::unique_ptr<TBitmap>& b : SymEditBitmaps) EXPECT_NE(b, nullptr);
    EXPECT_FALSE(SymEditUndoBitmaps.empty());
    EXPECT_NE(SymEditGrabBitmap, nullptr);

    delete panel_;
    panel_ = nullptr;
    EXPECT_TRUE(SymEditBitmaps.empty());
    EXPECT_TRUE(SymEditUndoBitmaps.empty());
    EXPECT_EQ(SymEditViewBitmap, nullptr);
    EXPECT_EQ(SymEditGrabBitmap, nullptr);
}

TEST_F(SymbolPanel, SelectPasteFillSwitchAndTheHexCell)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    TCanvas* c = p->Canvas()->Canvas();
    c->SetPixel(22, 23, 0x123456);
    c->SetPixel(25, 25, 0x654321);
    EXPECT_FALSE(p->SetPasteMde->isEnabled());
    p->SetDrawMode(SymToolPaste);   // refused without a grabbed image
    EXPECT_NE(SymEditDrawMode, SymToolPaste);
    p->SetDrawMode(SymToolSelect);
    Drag(25, 25, 22, 23);
    ASSERT_NE(SymEditGrabBitmap, nullptr);
    EXPECT_EQ(SymEditGrabBitmap->Width(), 4);
    EXPECT_EQ(SymEditGrabBitmap->Height(), 3);
    EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(0, 0), 0x123456u);
    EXPECT_EQ(SymEditDrawMode, SymToolPaste);
    EXPECT_EQ(Px(24, 23), Px(24, 24));   // the selection frame is gone
    TBitmap before(*p->Canvas());
    Press(30, 30, Qt::RightButton);   // a right click pastes nothing
    Release(30, 30, Qt::RightButton);
    EXPECT_TRUE(Same(p->Canvas(), &before));
    Press(30, 30);
    Release(30, 30);
    EXPECT_EQ(Px(30, 30), 0x123456u);
    EXPECT_EQ(Px(33, 32), 0x654321u);
    EXPECT_TRUE(p->Item("SE_ExportImage")->isEnabled());

    // A selection dragged past the edge of the grid ends at the cell's edge (the cell is 60 x 60).
    struct Past {
        int sx, sy;      // start cell
        int X, Y;        // release in grid pixels, outside the grid
        int left, top, w, h;
    };
    for (const Past& t : {Past{56, 57, 70 * M(), 75 * M(), 56, 57, 4, 3}, Past{2, 3, -5 * M(), -9 * M(), 0, 0, 3, 4},
                          Past{58, 1, 80 * M(), M() / 2, 58, 0, 2, 2}}) {
        p->SetDrawMode(SymToolSelect);
        Press(t.sx, t.sy);
        Mouse(p->DrwGrd, QEvent::MouseMove, t.X, t.Y, Qt::NoButton);
        Mouse(p->DrwGrd, QEvent::MouseButtonRelease, t.X, t.Y, Qt::LeftButton);
        ASSERT_NE(SymEditGrabBitmap, nullptr);
        EXPECT_EQ(SymEditGrabBitmap->Width(), t.w) << t.sx << "," << t.sy;
        EXPECT_EQ(SymEditGrabBitmap->Height(), t.h) << t.sx << "," << t.sy;
        EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(t.w - 1, t.h - 1), Px(t.left + t.w - 1, t.top + t.h - 1));
        p->UnDoBtnClick();   // the snapshot of the press
    }

    // Region fill paints only the connected area; Switch Color every pixel of that colour.
    p->UnDoBtnClick();
    for (int y = 20; y < 40; ++y) c->SetPixel(30, y, 0x111111);
    for (int x = 20; x < 40; ++x) c->SetPixel(x, 20, 0x111111);
    c->Pen.Color = 0x222222;
    c->Brush.Color = 0x222222;
    c->Brush.Style = bsSolid;
    c->FillRect(Rect(21, 21, 30, 30));
    c->FillRect(Rect(31, 21, 40, 30));
    SymEditPrimaryColor = 0x00AA00;
    p->SetDrawMode(SymToolRegionFill);
    Press(25, 25);
    Release(25, 25);
    EXPECT_EQ(Px(22, 22), 0x00AA00u);
    EXPECT_EQ(Px(35, 25), 0x222222u);
    p->SetDrawMode(SymToolSwitchColor);
    SymEditPrimaryColor = 0x0000AA;
    Press(30, 25);
    Release(30, 25);
    EXPECT_EQ(Px(30, 39), 0x0000AAu);
    EXPECT_EQ(Px(39, 20), 0x0000AAu);

    // The hex cell: drawing outside the hexagon is blacked out at the redraw.
    p->SetDrawMode(SymToolDraw);
    Press(0, 0);
    Release(0, 0);
    EXPECT_EQ(Px(0, 0), 0u);

    // Air brush with a fixed seed: the same cells each time.
    SeedPlayRandom(7);
    p->SetDrawMode(SymToolAirBrush);
    Press(30, 30);
    Release(30, 30);
    TBitmap sprayed(*p->Canvas());
    p->UnDoBtnClick();
    SeedPlayRandom(7);
    Press(30, 30);
    Release(30, 30);
    EXPECT_TRUE(Same(p->Canvas(), &sprayed));
}

TEST_F(SymbolPanel, OneShotOperationsUndoBackAndTheTextTool)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    SymEditPrimaryColor = 0x0000FF;
    p->SetDrawMode(SymToolRectangle);
    Drag(10, 10, 30, 20);
    for (void (TDsnPnl_Symbols::*op)() : {&TDsnPnl_Symbols::ClrImgClick, &TDsnPnl_Symbols::FlipSymClick,
                                          &TDsnPnl_Symbols::MirSymClick, &TDsnPnl_Symbols::DrwHexClick}) {
        TBitmap before(*p->Canvas());
        (p->*op)();
        EXPECT_FALSE(Same(p->Canvas(), &before));
        EXPECT_NE(SymEditChanged, 0);
        p->UnDoBtnClick();
        EXPECT_TRUE(Same(p->Canvas(), &before));
    }
    // The cap: at most 100 snapshots.
    p->SetDrawMode(SymToolDraw);
    for (int i = 0; i < 120; ++i) {
        Press(i % 50 + 5, 30);
        Release(i % 50 + 5, 30);
    }
    EXPECT_EQ(SymEditUndoBitmaps.size(), static_cast<std::size_t>(MaxSymEditUndoSnapshots));
    while (!SymEditUndoBitmaps.empty()) p->UnDoBtnClick();
    EXPECT_FALSE(p->UnDoBtn->isEnabled());
    p->UnDoBtnClick();   // nothing left: nothing happens

    // Text: drawn from the snapshot taken when the tool was chosen.
    TBitmap before(*p->Canvas());
    p->SetTxtMdeClick();
    EXPECT_TRUE(p->SymTxt->isEnabled());
    EXPECT_EQ(p->DMdLbl->text(), "Symbol Text");
    p->SymTxt->setText("AB");
    TBitmap ab(*p->Canvas());
    EXPECT_FALSE(Same(&ab, &before));
    p->SymTxt->setText("");
    EXPECT_TRUE(Same(p->Canvas(), &before));
    Dialogs::Answer font;
    font.kind = Kind::Font;
    font.font = QFont("DejaVu Sans");
    font.font.setPixelSize(20);
    Dialogs::Queue(font);
    Dialogs::Answer colour;
    colour.kind = Kind::Colour;
    colour.colour = 0;
    Dialogs::Queue(colour);
    p->SymTxt->setText("W");
    p->TxtFntClick();
    EXPECT_EQ(SymEditTextFont.Color, 5u);   // black becomes the stand-in colour
    EXPECT_EQ(SymEditTextFont.Size, -20);
    bool lit = false;
    for (int x = 0; x < 20; ++x)
        for (int y = 30; y < 50; ++y) lit = lit || Px(x, y) == 5u;
    EXPECT_TRUE(lit);
}

TEST_F(SymbolPanel, SaveStoresEveryLevelAndReloadGivesTheSamePixels)
{
    LoadSets(false);
    // Pixels the sheet holds: pure green (the editor's transparent colour), real near-black, red.
    const symbol_data& set = TerrainSymbolSets[0];
    int l, r, t, b;
    GetSymbolRect(1, 2, 0, l, r, t, b);
    TCanvas* sheet = set.Sheets[2].Sheet->Canvas();
    sheet->SetPixel(l + 30, t + 20, 0x00FF00);
    sheet->SetPixel(l + 31, t + 20, 0x0000FF);
    sheet->SetPixel(l + 32, t + 20, 0x000005);
    TDsnPnl_Symbols* p = Open();
    EXPECT_EQ(Px(30, 20), 0x00FF01u);   // moved off the transparent colour
    EXPECT_EQ(Px(31, 20), 0x0000FFu);
    EXPECT_EQ(Px(30, 30), TerrainSymbolSets[0].Sheets[2].Sheet->Canvas()->Pixel(l + 30, t + 30) == 0
                              ? SymTransparentColor
                              : Px(30, 30));
    // Draw in the transparent colour (the X swatch) and in black (5).
    p->imgXClrClick();
    EXPECT_EQ(SymEditPrimaryColor, SymTransparentColor);
    p->SetDrawMode(SymToolLine);
    Drag(20, 40, 40, 40);
    SymEditPrimaryColor = NoPureBlack(0);
    p->ShowDrawColors();
    Drag(20, 44, 40, 44);
    SymEditPrimaryColor = 0x0000FF;
    p->ShowDrawColors();
    p->ZmLvMinClick();   // level 1 gets its own stroke
    Drag(10, 22, 30, 22);
    EXPECT_EQ(SymEditChanged, 8);
    p->SymNam->setText("Renamed");
    emit p->SymNam->textEdited("Renamed");
    EXPECT_EQ(SymEditChanged, 99);
    p->SaveImg->click();
    EXPECT_EQ(SymEditChanged, 0);
    EXPECT_EQ(p->SymGrid->item(0, 0)->text(), "Renamed");
    EXPECT_EQ(p->SymNamPan->text(), "Renamed [0]");   // the caption over the grid follows the name
    const TBitmap level2(*TerrainSymbolSets[0].Sheets[2].Sheet.get());
    const TBitmap level1(*TerrainSymbolSets[0].Sheets[1].Sheet.get());

    // Reload from the files: the same sheets.
    delete panel_;
    panel_ = nullptr;
    ResetAll();
    LoadSets(false);
    EXPECT_TRUE(Same(TerrainSymbolSets[0].Sheets[2].Sheet.get(), &level2));
    EXPECT_TRUE(Same(TerrainSymbolSets[0].Sheets[1].Sheet.get(), &level1));
    EXPECT_EQ(TerrainSymbolSets[0].Symbols[0].Name, "Renamed");
    EXPECT_EQ(SheetPx(1, 2, 0, 30, 40), 0u);          // drawn transparent: black on the sheet
    EXPECT_EQ(SheetPx(1, 2, 0, 30, 44), 5u);          // drawn black: 5
    EXPECT_EQ(SheetPx(1, 2, 0, 30, 20), 0x00FF01u);   // pure green survives, one step off
    EXPECT_EQ(SheetPx(1, 2, 0, 31, 20), 0x0000FFu);
    EXPECT_EQ(SheetPx(1, 2, 0, 32, 20), 5u);
    EXPECT_EQ(SheetPx(1, 1, 0, 20, 22), 0x0000FFu);
    // Opened again, the see-through pixels show in the transparent colour.
    Open();
    EXPECT_EQ(Px(30, 40), SymTransparentColor);
    EXPECT_EQ(Px(30, 44), 5u);
}

TEST_F(SymbolPanel, LeavingAsksAndOnlyYesStores)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    const TBitmap sheet(*TerrainSymbolSets[0].Sheets[2].Sheet.get());
    p->SetDrawMode(SymToolRectangle);
    Drag(20, 20, 40, 40);
    // "No" discards.
    Dialogs::QueueButton(2);
    p->close();
    EXPECT_EQ(Dialogs::Asked().back().text, "Save work to active symbol?");
    EXPECT_EQ(Dialogs::Asked().back().title, "Save Symbol");
    EXPECT_TRUE(Same(TerrainSymbolSets[0].Sheets[2].Sheet.get(), &sheet));
    EXPECT_EQ(CurrentTerrainSymbol, -1);
    // The close box (or Escape) discards too.
    Dialogs::QueueCancel(Kind::MessageDlg);
    p->FormClose();
    EXPECT_TRUE(Same(TerrainSymbolSets[0].Sheets[2].Sheet.get(), &sheet));
    // "Yes" stores and saves.
    Dialogs::QueueButton(1);
    p->ConfirmSaveActiveSymbol();
    EXPECT_FALSE(Same(TerrainSymbolSets[0].Sheets[2].Sheet.get(), &sheet));
    EXPECT_EQ(SymEditChanged, 0);
    p->ConfirmSaveActiveSymbol();   // nothing unsaved: no question
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    EXPECT_EQ(Dialogs::PendingAnswers(), 0);

    // A save that fails keeps the work marked as unsaved and the symbol as stored: the drawing
    // lives only in the editor.
    const TBitmap stored(*TerrainSymbolSets[0].Sheets[2].Sheet.get());
    const QImage storedCell = Cell(1, 2, 0);
    const QString storedName = TerrainSymbolSets[0].Symbols[0].Name;
    Drag(10, 10, 20, 20);
    p->SymNam->setText("Not Written");
    const QString good = TerrainSetFileName;
    TerrainSetFileName = ProgramFolder + "no such folder/x.tst";
    QelTest::AllowUnansweredDialogs();
    EXPECT_FALSE(p->StoreActiveSymbol());
    EXPECT_NE(SymEditChanged, 0);
    EXPECT_TRUE(Same(TerrainSymbolSets[0].Sheets[2].Sheet.get(), &stored));
    EXPECT_EQ(TerrainSymbolSets[0].Symbols[0].Name, storedName);
    EXPECT_EQ(p->SymGrid->item(0, 0)->text(), storedName);
    // Another row of the list stores first; that fails too, so the drawing stays open.
    const TBitmap drawing(*p->Canvas());
    p->SymGridClick(1);
    EXPECT_EQ(SymEditSymbol, 0);
    EXPECT_TRUE(Same(p->Canvas(), &drawing));
    EXPECT_EQ(p->GetSelectedListRow(), 0);
    // "No" discards it; the next good save, of another symbol, does not write it.
    TerrainSetFileName = good;
    Dialogs::QueueButton(2);
    p->ConfirmSaveActiveSymbol();
    p->OpenSymbolInEditor(1);
    Drag(5, 5, 9, 9);
    ASSERT_TRUE(p->StoreActiveSymbol());
    delete panel_;
    panel_ = nullptr;
    ResetAll();
    LoadSets(false);
    EXPECT_EQ(Cell(1, 2, 0), storedCell);
    EXPECT_EQ(TerrainSymbolSets[0].Symbols[0].Name, storedName);
}

TEST_F(SymbolPanel, EnablingRulesWithAndWithoutAMapAndInTheMapBuildingEdition)
{
    LoadSets();
    TDsnPnl_Symbols* p = Open();
    EXPECT_TRUE(p->Item("SE_SaveSetAs")->isEnabled());
    EXPECT_TRUE(p->Item("SE_EditUnitSyms")->isEnabled());
    EXPECT_TRUE(p->XSym->isEnabled());
    EXPECT_TRUE(p->SymNam->isEnabled());
    EXPECT_FALSE(p->Item("SE_ExportImage")->isEnabled());
    // Switching to the unit set.
    p->SE_EditUnitSymsClick();
    EXPECT_EQ(SymbolEditKind, 2);
    EXPECT_EQ(DesignMode, 1002);
    EXPECT_EQ(SymEditZoom, GetZoomLevelCount(2, CurUnitSet) >= 3 ? 2 : 0);
    EXPECT_EQ(p->SymGrid->rowCount(), static_cast<int>(UnitSymbolSets[CurUnitSet].Symbols.size()));
    p->SE_EditMapSymsClick();
    EXPECT_EQ(SymbolEditKind, 1);
    EXPECT_EQ(SymEditZoom, 2);
    // Switched off: the displays are silver.
    p->EnableSymbolEditing(false);
    EXPECT_EQ(SymEditSymbol, -1);
    EXPECT_EQ(Px(0, 0), clSilver);
    EXPECT_FALSE(p->SaveImg->isEnabled());
    EXPECT_TRUE(p->Item("SE_EditMapSyms")->isEnabled());
    // The set utilities run their own commands: "Remove Symbols" warns first, and Cancel stops.
    Dialogs::QueueButton(2);
    const int symbols = p->GetEditSetSymbolCount(1);
    p->Item("SE_XSyms")->setEnabled(true);
    p->Item("SE_XSyms")->trigger();
    EXPECT_NE(p->InfLbl->text(), "not available yet");
    EXPECT_EQ(p->GetEditSetSymbolCount(1), symbols);
    Dialogs::ResetScript();
    // The re-pack, merge and game-view windows open from their items (closed unanswered here).
    struct Opens {
        const char* item;
        const char* form;
    };
    for (const Opens& c : {Opens{"SE_DefragSet", "DefragSyms"}, Opens{"SE_MergeSyms", "MergeSyms"}, Opens{"SE_EditGameViews", "JEXAltSyms"}}) {
        SCOPED_TRACE(c.item);
        Dialogs::QueueModal(2);
        p->Item(c.item)->setEnabled(true);
        p->Item(c.item)->trigger();
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_EQ(Dialogs::Asked().back().kind, Dialogs::Kind::Modal);
        EXPECT_EQ(Dialogs::Asked().back().formName, QLatin1String(c.form));
        EXPECT_EQ(p->GetEditSetSymbolCount(1), symbols);
        Dialogs::ResetScript();
    }

    // With a map: the sets cannot be switched, created or saved under a new name.
    delete panel_;
    panel_ = nullptr;
    ResetAll();
    OpenMapInEditor();
    for (const char* n : {"SE_SaveSetAs", "SE_CreateNewSet", "SE_OpenSymSet", "TerrainSet1", "SE_CloseSet"})
        EXPECT_FALSE(panel_->Item(n)->isEnabled()) << n;
    EXPECT_TRUE(panel_->Item("SE_SaveSet")->isEnabled());

    // The map-building edition: no deleting, no renaming of terrain symbols, no utilities.
    delete panel_;
    panel_ = nullptr;
    form_.reset();
    ResetAll();
    Edition = 2;
    LoadSets(false);
    Open();
    EXPECT_FALSE(panel_->XSym->isEnabled());
    EXPECT_FALSE(panel_->SymNam->isEnabled());
    EXPECT_FALSE(panel_->NewSym->isEnabled());
    EXPECT_FALSE(panel_->SymUp->isEnabled());
    EXPECT_FALSE(panel_->Item("SE_Utilities")->isVisible());
    EXPECT_FALSE(panel_->Item("SE_EditGameViews")->isEnabled());
}

TEST_F(SymbolPanel, ClosingTheMapGivesTheEditorItsSetCommandsBackAndShowsNoSet)
{
    OpenMapInEditor();
    ASSERT_EQ(panel_->windowTitle(), "Symbol Editor: Terrain Sample Terrain.tst");
    ASSERT_GT(panel_->SymGrid->rowCount(), 1);
    const std::vector<const char*> kept = {"SE_CreateNewSet", "SE_OpenSymSet", "TerrainSet1"};
    for (const char* n : kept) ASSERT_FALSE(panel_->Item(n)->isEnabled()) << n;
    // File > Close, the map not saved.
    Dialogs::QueueButton(2);
    form_->Item("MM_CloseMap")->trigger();
    ASSERT_EQ(MapData.MapLoaded, 0);
    for (const char* n : kept) EXPECT_TRUE(panel_->Item(n)->isEnabled()) << n;
    EXPECT_FALSE(panel_->Item("SE_SaveSetAs")->isEnabled());   // no set to save
    EXPECT_FALSE(panel_->Item("SE_EditMapSyms")->isEnabled());
    EXPECT_FALSE(panel_->NewSym->isEnabled());
    EXPECT_EQ(panel_->windowTitle(), "Symbol Editor");
    EXPECT_EQ(panel_->SymGrid->rowCount(), 1);
    EXPECT_EQ(panel_->SymPnlImg->FirstPixel(), clSilver);
    EXPECT_EQ(panel_->SymNamPan->text(), QString());
    // A set opened in the editor then is edited and can be saved under a new name.
    Dialogs::QueueOpen(terrainPath_);
    panel_->Item("TerrainSet1")->trigger();   // Open Symbol Set > Terrain Set
    EXPECT_EQ(panel_->windowTitle(), "Symbol Editor: Terrain Sample Terrain.tst");
    EXPECT_TRUE(panel_->Item("SE_SaveSetAs")->isEnabled());
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(SymbolPanel, PreferencesStartValuesAndTheYellowSwatch)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    TSymEditPrefs prefs(p);
    prefs.FormActivate();
    EXPECT_EQ(prefs.windowTitle(), "Symbol Editor Preferences");
    EXPECT_EQ(prefs.Sym_PnWdUD->value(), 1);
    EXPECT_EQ(prefs.Sym_PnStyleCombo->currentText(), "Solid");
    EXPECT_EQ(prefs.Sym_BrStyleCombo->currentText(), "Solid");
    EXPECT_EQ(prefs.Sym_BrStyleCombo->count(), 8);
    EXPECT_EQ(prefs.UpDown1->value(), 5);
    EXPECT_EQ(prefs.UpDown2->value(), 5);
    EXPECT_EQ(prefs.imgSetXClr->FirstPixel(), 0x00FF00u);
    EXPECT_FALSE(prefs.CheckBox1->isChecked());
    EXPECT_TRUE(prefs.RadioButton1->isChecked());
    EXPECT_EQ(prefs.imgXClr[6]->FirstPixel(), 65535u);
    EXPECT_EQ(prefs.Sktch_EB1->objectName(), "Sktch_EB1");

    // A yellow pixel of the symbol beside see-through pixels.
    p->Canvas()->Canvas()->SetPixel(20, 30, 65535);
    for (int x = 25; x < 35; ++x) p->Canvas()->Canvas()->SetPixel(x, 25, SymTransparentColor);
    int transparentBefore = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) transparentBefore += Px(x, y) == 0x00FF00u;
    ASSERT_GT(transparentBefore, 0);
    // A grabbed region holding see-through pixels and the yellow one.
    p->SetDrawMode(SymToolSelect);
    Drag(20, 25, 27, 30);
    ASSERT_NE(SymEditGrabBitmap, nullptr);
    ASSERT_EQ(SymEditGrabBitmap->Canvas()->Pixel(6, 0), 0x00FF00u);
    const TColor old = SymTransparentColor;
    prefs.imgXClrClick(6);
    prefs.CheckBox1->setChecked(true);
    prefs.RadioButton2->setChecked(true);
    prefs.Sym_BrStyleCombo->setCurrentIndex(7);
    prefs.btnDoneClick();
    EXPECT_EQ(SymTransparentColor, 65535u);
    EXPECT_EQ(SymEditToolsLayout, 2);
    EXPECT_EQ(SymEditBrushStyle, 7);
    p->ApplyEditorPreferences(old);
    int transparentAfter = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) transparentAfter += Px(x, y) == 65535u;
    EXPECT_EQ(transparentAfter, transparentBefore);   // the old see-through pixels, not the yellow one
    EXPECT_EQ(Px(20, 30), 0x00FFFEu);
    // The grabbed region the same way: what it pastes stays see-through.
    EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(6, 0), 65535u);
    EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(0, 5), 0x00FFFEu);
    EXPECT_EQ(p->imgXClr->FirstPixel(), 65535u);
    EXPECT_EQ(p->clrSelPnl->y(), p->DrwImgPnl->y());   // the horizontal layout
    EXPECT_EQ(p->Canvas()->Canvas()->Brush.Style, bsVertical);
    // The grid overlay draws black lines.
    EXPECT_EQ(p->GridBitmap()->Canvas()->Pixel(M() * 10, M() * 10 + 1), clBlack);
    // Stored, the see-through pixels are black on the sheet and the yellow one survives.
    EXPECT_TRUE(p->StoreActiveSymbol());
    EXPECT_EQ(SheetPx(1, 2, 0, 20, 30), 0x00FFFEu);
    // The settings command itself shows the window modally.
    Dialogs::QueueModal(1);
    p->SE_SettingsClick();
    EXPECT_EQ(Dialogs::Asked().back().formName, "SymEditPrefs");
}

TEST_F(SymbolPanel, ImportAndExportTheGrabbedImage)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    // A file that cannot be read keeps the grabbed image.
    p->SetDrawMode(SymToolSelect);
    Drag(1, 1, 4, 4);
    TBitmap* grabbed = SymEditGrabBitmap.get();
    ASSERT_NE(grabbed, nullptr);
    QelTest::WriteAll(ProgramFolder + "broken.bmp", "BMnot really");
    Dialogs::QueueOpen(ProgramFolder + "broken.bmp");
    Dialogs::QueueButton(1, Kind::Message);
    p->SE_ImportImageClick();
    EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
    EXPECT_TRUE(Dialogs::Asked().back().text.contains("broken.bmp"));
    EXPECT_EQ(SymEditGrabBitmap.get(), grabbed);
    // A picture with pure black: it becomes 5 and the paste tool is chosen.
    TBitmap pic(3, 2, pf24bit);
    pic.Canvas()->Brush.Color = 0;
    pic.Canvas()->FillRect(Rect(0, 0, 3, 2));
    pic.Canvas()->SetPixel(2, 1, 0x0000FF);
    ASSERT_TRUE(pic.SaveToFile(ProgramFolder + "pic.bmp"));
    Dialogs::QueueOpen(ProgramFolder + "pic.bmp");
    p->SE_ImportImageClick();
    ASSERT_NE(SymEditGrabBitmap, nullptr);
    EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(0, 0), 5u);
    EXPECT_EQ(SymEditDrawMode, SymToolPaste);
    // Export writes it; a failed write is reported.
    Dialogs::QueueSave(ProgramFolder + "out.bmp");
    p->SE_ExportImageClick();
    TBitmap back;
    ASSERT_TRUE(back.LoadFromFile(ProgramFolder + "out.bmp"));
    EXPECT_EQ(back.Canvas()->Pixel(2, 1), 0x0000FFu);
    // "Import Clipboard": the clipboard's picture, pure black as 5.
    QImage clip(2, 2, QImage::Format_RGB32);
    clip.fill(Qt::black);
    clip.setPixel(1, 1, qRgb(0, 0, 200));
    QGuiApplication::clipboard()->setImage(clip);
    p->SetDrawMode(SymToolDraw);
    p->SE_ImportCBClick();
    ASSERT_NE(SymEditGrabBitmap, nullptr);
    EXPECT_EQ(SymEditGrabBitmap->Width(), 2);
    EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(0, 0), 5u);
    EXPECT_EQ(SymEditGrabBitmap->Canvas()->Pixel(1, 1), 0xC80000u);
    EXPECT_EQ(SymEditDrawMode, SymToolPaste);
    Dialogs::QueueSave(ProgramFolder + "no such folder/out.bmp");
    Dialogs::QueueButton(1, Kind::Message);
    p->SE_ExportImageClick();
    EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
}

TEST_F(SymbolPanel, TheMenuCommandEditsASymbolAndTheMapShowsItAfterSave)
{
    ShowMainForm();
    ASSERT_EQ(LoadMap(form_.get(), mapPath_, MapOpening::Command), 1);
    ASSERT_NE(MapWinBitmap, nullptr);
    const TBitmap mapBefore(*MapWinBitmap);
    panel_ = new TDsnPnl_Symbols(form_.get());
    DsnPnl_Symbols = panel_;
    form_->Item("MM_SymbolEditor")->trigger();
    QApplication::processEvents();
    panel_->FormActivate();
    ASSERT_EQ(SymEditSymbol, 0);
    ASSERT_GT(M(), 0);
    SymEditPrimaryColor = 0x0000FF;
    SymEditSecondaryColor = 0xFFFF00;
    panel_->SldRct->click();
    Drag(15, 15, 45, 45);
    panel_->SetLine->click();
    Drag(10, 30, 50, 30);
    EXPECT_EQ(Px(30, 30), 0x0000FFu);
    panel_->SaveImg->click();
    EXPECT_EQ(SymEditChanged, 0);
    EXPECT_EQ(SheetPx(1, 2, 0, 30, 20), 0xFFFF00u);
    EXPECT_FALSE(Same(MapWinBitmap.get(), &mapBefore));

    // The main window's Undo takes back the last stroke of the editor.
    TBitmap before(*panel_->Canvas());
    Drag(20, 20, 40, 25);
    form_->UnDoItClick();
    EXPECT_TRUE(Same(panel_->Canvas(), &before));
    EXPECT_EQ(SymEditChanged, 1);
    SymEditChanged = 0;

    // A click on the map opens the next other terrain symbol placed there.
    for (int y = 10; y < 400 && SymEditSymbol == 0; y += 23)
        for (int x = 10; x < 600 && SymEditSymbol == 0; x += 23) {
            form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
            form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        }
    EXPECT_GT(SymEditSymbol, 0);
    EXPECT_EQ(CurrentTerrainSymbol, SymEditSymbol);
    EXPECT_EQ(panel_->GetSelectedListRow(), SymEditSymbol);   // the sample set lists in index order
    EXPECT_TRUE(panel_->isVisible());

    // With unsaved drawing a click on the map asks before it opens another symbol; "No" leaves
    // the symbol as stored.
    const int drawnOn = SymEditSymbol;
    const QImage stored = Cell(1, 2, drawnOn);
    Drag(20, 20, 40, 25);
    ASSERT_NE(SymEditChanged, 0);
    const std::size_t asked = Dialogs::Asked().size();
    // The corner location holds only the symbol being edited: it stays open with its drawing.
    const TBitmap drawing(*panel_->Canvas());
    form_->MapWinMouseMove(Qt::NoModifier, 10, 10);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 10, 10);
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 10, 10);
    EXPECT_EQ(SymEditSymbol, drawnOn);
    EXPECT_TRUE(Same(panel_->Canvas(), &drawing));
    EXPECT_NE(SymEditChanged, 0);
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    Dialogs::QueueButton(2);
    for (int y = 10; y < 400 && SymEditSymbol == drawnOn; y += 23)
        for (int x = 10; x < 600 && SymEditSymbol == drawnOn; x += 23) {
            form_->MapWinMouseMove(Qt::NoModifier, x, y);
            form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
            form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        }
    EXPECT_NE(SymEditSymbol, drawnOn);
    ASSERT_EQ(Dialogs::Asked().size(), asked + 1);
    EXPECT_EQ(Dialogs::Asked().back().text, "Save work to active symbol?");
    EXPECT_EQ(Cell(1, 2, drawnOn), stored);
    EXPECT_EQ(SymEditChanged, 0);
}

// With the text tool chosen, an operation on the canvas first fixes the text typed so far: the
// next keystroke in the text box does not wipe what the operation did.
TEST_F(SymbolPanel, AnOperationFixesTheTypedTextFirst)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    SymEditPrimaryColor = 0x0000FF;
    SymEditSecondaryColor = 0xFF00FF;
    p->ShowDrawColors();
    struct Op {
        const char* name;
        void (TDsnPnl_Symbols::*run)();
    };
    // Scale Down last: it leaves the largest level.
    for (const Op& op : {Op{"CLR", &TDsnPnl_Symbols::ClrImgClick}, Op{"hex sides", &TDsnPnl_Symbols::DrwHexClick},
                         Op{"flip", &TDsnPnl_Symbols::FlipSymClick}, Op{"mirror", &TDsnPnl_Symbols::MirSymClick},
                         Op{"scale down", &TDsnPnl_Symbols::ScaleDnClick}}) {
        p->SetTxtMdeClick();
        p->SymTxt->setText("AB");
        const TBitmap typed(*p->Canvas());
        (p->*op.run)();
        const TBitmap done(*p->Canvas());
        EXPECT_NE(SymEditDrawMode, SymToolText) << op.name;
        EXPECT_TRUE(p->SymTxt->text().isEmpty()) << op.name;
        p->SymTxt->setText("ABC");
        EXPECT_TRUE(Same(p->Canvas(), &done)) << op.name;
        // One undo goes back to the canvas with the text on it.
        if (op.run != &TDsnPnl_Symbols::ScaleDnClick) {
            p->UnDoBtnClick();
            EXPECT_TRUE(Same(p->Canvas(), &typed)) << op.name;
        }
    }
}
