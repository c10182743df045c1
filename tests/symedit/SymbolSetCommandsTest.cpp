// The symbol editor's list side and set files on copies of the sample sets: order, sorting,
// finding and moving in the list, "New", "Copy" and "Delete", the set chooser and the kind toggle,
// opening, converting, saving under a new name and closing sets, and the questions asked before
// unsaved work would be let go.
#include "SymbolPanelFixture.h"

#include "LegacyFiles.h"

#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "platform/Paths.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_life.h"
#include "symedit/Symbol_edit_tools.h"
#include "view/Map_commands.h"
#include "view/Menus.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SymbolSetCommands : public SymbolPanel {
protected:
    // The folder of the sample sets (the reset of the program state empties SymbolSetsFolder).
    QString SetsFolder() const { return terrainPath_.left(terrainPath_.lastIndexOf('/') + 1); }
    void SetUp() override
    {
        SymbolPanel::SetUp();
        // New sets go beside the samples, in the test's own folder.
        SymbolSetsFolder = SetsFolder();
    }
    QStringList Rows() const
    {
        QStringList out;
        for (int r = 0; r < panel_->SymGrid->rowCount(); ++r)
            out << (panel_->SymGrid->item(r, 0) ? panel_->SymGrid->item(r, 0)->text() : QString());
        return out;
    }
    void Rename(const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i) TerrainSymbolSets[0].Symbols[i].Name = names[i];
        panel_->FillSymbolList();
    }
    void ClickRow(int row)
    {
        panel_->SelectListRow(row);
        panel_->SymGridClick(row);
    }
    // The order list stored in a set file.
    std::vector<std::int32_t> StoredOrder(const QString& path, int kind)
    {
        int grid = -1, hex = -1, zooms = 0;
        std::vector<symbol_data_struct> symbols;
        symbol_header_struct header;
        std::vector<std::int32_t> order;
        QString text;
        EXPECT_TRUE(ReadSymbolSetHeader(path, kind, grid, hex, zooms, symbols, header, order, text));
        return order;
    }
    // Unsaved drawing in the open symbol.
    void Scribble()
    {
        SymEditPrimaryColor = 0x123456;   // a colour no sample symbol has
        panel_->ShowDrawColors();
        panel_->SetDrawMode(SymToolRectangle);
        Drag(20, 20, 30, 30);
        ASSERT_NE(SymEditChanged, 0);
    }
};

}  // namespace

TEST_F(SymbolSetCommands, SortFindAndTheOrderButtons)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    Rename({"B", "A", "C", "road", "Rock", "Brook"});
    const QStringList before = Rows();

    // Sorting lists by name and stops reordering; clearing it gives the index order back.
    p->SortCB->click();
    EXPECT_EQ(Rows().mid(0, 3), QStringList({"A", "B", "Brook"}));
    for (QPushButton* b : {p->SymUp, p->SymDn, p->SymMv}) EXPECT_FALSE(b->isEnabled());
    p->SortCB->click();
    EXPECT_EQ(Rows(), before);
    for (QPushButton* b : {p->SymUp, p->SymDn, p->SymMv}) EXPECT_TRUE(b->isEnabled());

    // Finding selects the first row that starts with the text, in any case, and opens nothing.
    const int open = SymEditSymbol;
    for (const auto& [text, row] : std::vector<std::pair<QString, int>>{{"ro", 3}, {"RO", 3}, {"roc", 4}, {"", 0}}) {
        p->FindEdit->setText(text);
        p->FindEditChange();
        EXPECT_EQ(p->GetSelectedListRow(), row) << text.toStdString();
    }
    EXPECT_EQ(SymEditSymbol, open);

    // "Up" on row 0 and "Dn" on the last row change nothing; elsewhere the file is saved at once.
    const QByteArray file = FileBytes(terrainPath_);
    p->SelectListRow(0);
    p->SymUp->click();
    p->SelectListRow(Rows().size() - 1);
    p->SymDn->click();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(FileBytes(terrainPath_), file);
    p->SelectListRow(2);
    p->SymUp->click();
    EXPECT_EQ(Rows()[1], "C");
    EXPECT_EQ(p->GetSelectedListRow(), 1);
    EXPECT_EQ(StoredOrder(terrainPath_, 1)[1], 2);
    p->SymDn->click();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(StoredOrder(terrainPath_, 1)[1], 1);
}

TEST_F(SymbolSetCommands, MovingWithToAndResettingTheOrder)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    const QStringList before = Rows();
    // "To" on row 4, then a click on row 1: the symbol lands there, rows 1 to 3 move down.
    p->SelectListRow(4);
    p->SymMv->click();
    EXPECT_EQ(p->InfLbl->text(), "Select position to move symbol to");
    ClickRow(1);
    QStringList expected = before;
    expected.move(4, 1);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(p->GetSelectedListRow(), 1);
    EXPECT_EQ(SymEditSymbol, 4);   // the moved symbol is open
    EXPECT_EQ(p->MoveSourceRow, -1);
    EXPECT_EQ(SymEditSetChanged, 1);   // held only in memory
    // A second "To" cancels.
    p->SymMv->click();
    p->SymMv->click();
    EXPECT_EQ(p->InfLbl->text(), "Info:- ");
    ClickRow(2);
    EXPECT_EQ(Rows(), expected);
    // "Reset Symbol Order" gives the index order, still unsaved.
    SymEditSetChanged = 0;
    p->Item("ResetSymbolOrder1")->trigger();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(SymEditSetChanged, 1);
    // A save clears the mark.
    p->Item("SE_SaveSet")->trigger();
    EXPECT_EQ(SymEditSetChanged, 0);
}

TEST_F(SymbolSetCommands, NewCopyAndDelete)
{
    LoadSets();
    TDsnPnl_Symbols* p = Open();
    const int n = TerrainSymbolCount();

    // "New": "New Sym <count>", opened, saved, and see-through after reloading the set.
    p->NewSym->click();
    ASSERT_EQ(TerrainSymbolCount(), n + 1);
    EXPECT_EQ(TerrainSymbolSets[0].Symbols[n].Name, QStringLiteral("New Sym %1").arg(n));
    EXPECT_EQ(SymEditSymbol, n);
    EXPECT_EQ(p->SymGrid->item(p->GetSelectedListRow(), 0)->text(), QStringLiteral("New Sym %1").arg(n));
    EXPECT_EQ(Px(panel_->Canvas()->Width() / 2, panel_->Canvas()->Height() / 2), SymTransparentColor);
    ResetAll();
    ASSERT_TRUE(LoadSymbolSet(terrainPath_, 1));
    ASSERT_EQ(TerrainSymbolCount(), n + 1);
    for (int z = 0; z < GetZoomLevelCount(1); ++z) {
        int w = 0, h = 0;
        GetSymbolCellExtent(1, 0, n, z, w, h);
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w / 2, h / 2}, {w - 1, h - 1}}) {
            EXPECT_EQ(SheetPx(1, z, n, x, y), clBlack) << z;
        }
    }
    delete panel_;
    panel_ = nullptr;
    LoadSets();
    p = Open();

    // "Copy" with the list sorted copies the symbol of the selected row.
    p->SortCB->click();
    p->SelectListRow(2);
    const int source = TerrainSymbolSets[0].DisplayOrder[2];
    p->CopySym->click();
    ASSERT_EQ(TerrainSymbolCount(), n + 2);
    EXPECT_EQ(SymEditSymbol, n + 1);
    EXPECT_EQ(TerrainSymbolSets[0].Symbols[n + 1].Name, "New Sym");
    EXPECT_EQ(SheetPx(1, 2, n + 1, 30, 30), SheetPx(1, 2, source, 30, 30));
    p->SortCB->click();

    // "Delete": the warning; a ticked box switches it off even with "Cancel", which deletes nothing.
    Prefs.PrefMessageFlags = {1};
    p->SelectListRow(TerrainSymbolCount() - 1);
    Dialogs::Answer cancel;
    cancel.kind = Dialogs::Kind::MessageDlg;
    cancel.button = 2;
    cancel.checked = true;
    Dialogs::Queue(cancel);
    p->XSym->click();
    EXPECT_EQ(Dialogs::Asked().back().title, "Remove Symbols");
    EXPECT_EQ(Dialogs::Asked().back().text,
              "Deleting symbols can impact all maps created with the symbol set.\n\rDo you want to continue?");
    EXPECT_EQ(TerrainSymbolCount(), n + 2);
    EXPECT_EQ(Prefs.PrefMessageFlags[0], 0);
    // Without the warning: deleting the last row selects the new last row and saves.
    const std::size_t asked = Dialogs::Asked().size();
    p->XSym->click();
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    EXPECT_EQ(TerrainSymbolCount(), n + 1);
    EXPECT_EQ(p->GetSelectedListRow(), n);
    EXPECT_EQ(SymEditSymbol, TerrainSymbolSets[0].DisplayOrder[n]);
    EXPECT_EQ(StoredSymbolCount(terrainPath_, 1), n + 1);
    // Down to one terrain symbol: "Delete" is off.
    for (int guard = 0; guard < 100 && TerrainSymbolCount() > 1; ++guard) p->XSym->click();
    EXPECT_EQ(TerrainSymbolCount(), 1);
    EXPECT_FALSE(p->XSym->isEnabled());
}

TEST_F(SymbolSetCommands, TheChooserAndTheKindToggle)
{
    // Only a unit set: "S" does nothing.
    ASSERT_TRUE(MakeSampleData(ProgramFolder));
    int slot = -1;
    ASSERT_TRUE(LoadSymbolSet(unitPath_, 2, 0, &slot));
    CurUnitSet = static_cast<std::int8_t>(slot);
    UnitSetFileName = unitPath_;
    TDsnPnl_Symbols* p = Open();
    ASSERT_EQ(SymbolEditKind, 2);
    p->btnTypTgl->click();
    EXPECT_EQ(SymbolEditKind, 2);
    EXPECT_FALSE(p->cmboSet->isEnabled());
    EXPECT_EQ(p->cmboSet->currentText(), SampleUnitSetName);

    // A second unit set: the chooser lists both and saving follows the chosen one.
    const QString second = SetsFolder() + "Second.ust";
    ASSERT_TRUE(SaveSymbolSet(second, 2, CurUnitSet, 1));
    ASSERT_TRUE(LoadSymbolSet(second, 2, 0, &slot));
    ASSERT_EQ(slot, 1);
    p->FillSetCombo(2);
    EXPECT_TRUE(p->cmboSet->isEnabled());
    ASSERT_EQ(p->cmboSet->count(), 2);
    p->cmboSetChange(1);
    EXPECT_EQ(CurUnitSet, 1);
    EXPECT_EQ(UnitSetFileName, second);
    EXPECT_EQ(SymEditSymbol, 0);
    EXPECT_TRUE(p->windowTitle().endsWith("Second.ust"));

    // With a terrain set too, "S" switches both ways.
    ASSERT_TRUE(LoadSymbolSet(terrainPath_, 1));
    p->btnTypTgl->click();
    EXPECT_EQ(SymbolEditKind, 1);
    EXPECT_EQ(p->cmboSet->count(), 1);
    p->btnTypTgl->click();
    EXPECT_EQ(SymbolEditKind, 2);
    EXPECT_EQ(p->cmboSet->count(), 2);
}

TEST_F(SymbolSetCommands, CommandsThatLetTheDrawingGoAskFirst)
{
    struct Case {
        const char* name;
        std::function<void(TDsnPnl_Symbols*)> run;
    };
    const std::vector<Case> cases = {
        {"Copy", [](TDsnPnl_Symbols* p) { p->CopySym->click(); }},
        {"Delete", [](TDsnPnl_Symbols* p) { p->XSym->click(); }},
        {"Sort", [](TDsnPnl_Symbols* p) { p->SortCB->click(); }},
        {"S", [](TDsnPnl_Symbols* p) { p->btnTypTgl->click(); }},
        {"Open", [](TDsnPnl_Symbols* p) { p->Item("TerrainSet1")->trigger(); }},
        {"Create", [](TDsnPnl_Symbols* p) { p->Item("CreateTerrainSet1")->trigger(); }},
        {"Close", [](TDsnPnl_Symbols* p) { p->Item("SE_CloseSet")->trigger(); }},
    };
    Prefs.PrefMessageFlags = {0};
    for (const Case& c : cases) {
        ResetAll();
        ASSERT_TRUE(MakeSampleData(ProgramFolder));   // the sets as made, not as the last case saved them
        SymbolSetsFolder = SetsFolder();
        Prefs.PrefMessageFlags = {0};
        delete panel_;
        panel_ = nullptr;
        LoadSets();
        TDsnPnl_Symbols* p = Open();
        Scribble();
        const TColor drawn = Px(20, 20);
        ASSERT_NE(SheetPx(1, 2, 0, 20, 20), drawn);
        Dialogs::QueueButton(1);   // "Yes": the drawing is stored before the command goes on
        Dialogs::QueueCancel(Dialogs::Kind::Open);
        Dialogs::QueueModal(2);
        QelTest::AllowUnansweredDialogs();
        c.run(p);
        ASSERT_FALSE(Dialogs::Asked().empty()) << c.name;
        EXPECT_EQ(Dialogs::Asked().front().text, "Save work to active symbol?") << c.name;
        EXPECT_TRUE(Dialogs::Asked().front().answered) << c.name;
        // The stroke reached the sheet (the deleting and closing commands take the symbol away).
        if (c.name != std::string("Close") && c.name != std::string("Delete")) {
            EXPECT_EQ(SheetPx(1, 2, 0, 20, 20), drawn) << c.name;
        }
        Dialogs::ResetScript();
    }
}

TEST_F(SymbolSetCommands, ChangesHeldInMemoryAreAskedAboutYesNoCancel)
{
    struct Command {
        const char* name;
        std::function<void(TDsnPnl_Symbols*)> run;
        std::function<bool()> wentOn;
    };
    const QString other = SetsFolder() + "Other.tst";
    const std::vector<Command> commands = {
        {"Close", [](TDsnPnl_Symbols* p) { p->Item("SE_CloseSet")->trigger(); }, [] { return TerrainSymbolSets.empty(); }},
        {"Open",
         [&](TDsnPnl_Symbols* p) {
             Dialogs::QueueOpen(other);
             p->Item("TerrainSet1")->trigger();
         },
         [&] { return TerrainSetFileName == other; }},
        {"Create",
         [](TDsnPnl_Symbols* p) {
             Dialogs::QueueModal(2);
             p->Item("CreateTerrainSet1")->trigger();
         },
         [] { return Dialogs::Asked().back().kind == Dialogs::Kind::Modal; }},
        {"AskSaveChanges", [](TDsnPnl_Symbols*) { AskSaveChanges(nullptr); }, [] { return true; }},
    };
    for (const Command& c : commands) {
        for (int answer : {1, 2, 3}) {
            ResetAll();
            delete panel_;
            panel_ = nullptr;
            ASSERT_TRUE(MakeSampleData(ProgramFolder));
            SymbolSetsFolder = SetsFolder();
            LoadSets(false);
            ASSERT_TRUE(SaveSymbolSet(other, 1, -1, 1));
            TDsnPnl_Symbols* p = Open();
            const QByteArray file = FileBytes(terrainPath_);
            p->SelectListRow(4);
            p->SymMv->click();
            ClickRow(1);
            ASSERT_EQ(SymEditSetChanged, 1);
            Dialogs::ResetScript();
            Dialogs::QueueButton(answer);
            c.run(p);
            const auto& asked = Dialogs::Asked();
            ASSERT_FALSE(asked.empty()) << c.name;
            EXPECT_EQ(asked.front().title, "Save Symbol Set") << c.name;
            EXPECT_EQ(asked.front().text, "Save changes to the symbol set?") << c.name;
            EXPECT_EQ(asked.front().buttons, QStringList({"Yes", "No", "Cancel"})) << c.name;
            EXPECT_EQ(FileBytes(terrainPath_) != file, answer == 1) << c.name << answer;
            if (answer == 3) {
                EXPECT_EQ(TerrainSetFileName, terrainPath_) << c.name;
                EXPECT_EQ(SymEditSetChanged, 1) << c.name;
                EXPECT_EQ(asked.size(), 1u) << c.name;
            } else {
                EXPECT_TRUE(c.wentOn()) << c.name << answer;
            }
        }
    }
    // A failed save marks the set as changed.
    ResetAll();
    ASSERT_TRUE(MakeSampleData(ProgramFolder));
    LoadSets(false);
    SymEditSetChanged = 0;
    TerrainSetFileName = ProgramFolder + "no such folder/x.tst";
    QelTest::AllowUnansweredDialogs();
    EXPECT_FALSE(panel_->SaveEditedSet(1));
    EXPECT_EQ(SymEditSetChanged, 1);
}

TEST_F(SymbolSetCommands, SaveAsWritesOnlyTheNewFiles)
{
    LoadSets(false);
    TDsnPnl_Symbols* p = Open();
    QStringList oldFiles = {terrainPath_};
    for (int j = 0; j < 3; ++j) oldFiles << SheetFileName(terrainPath_, 1, j);
    std::vector<QByteArray> before;
    for (const QString& f : oldFiles) before.push_back(FileBytes(f));
    Scribble();
    const TColor drawn = Px(20, 20);
    ASSERT_EQ(drawn, 0x123456u);

    // An existing name: "No" keeps everything.
    const QString taken = SetsFolder() + "Taken.tst";
    ASSERT_TRUE(QFile(taken).open(QIODevice::WriteOnly));
    Dialogs::QueueSave(taken);
    Dialogs::QueueButton(2);
    p->Item("SE_SaveSetAs")->trigger();
    EXPECT_EQ(Dialogs::Asked().back().text, "Selected File already exists. Overwrite?");
    EXPECT_EQ(TerrainSetFileName, terrainPath_);
    EXPECT_EQ(FileBytes(taken).size(), 0);
    EXPECT_NE(SymEditChanged, 0);

    const QString renamed = SetsFolder() + "Renamed.tst";
    Dialogs::QueueSave(renamed);
    p->Item("SE_SaveSetAs")->trigger();
    EXPECT_EQ(Dialogs::Asked().back().initialName, SampleTerrainSetName);
    EXPECT_EQ(TerrainSetFileName, renamed);
    EXPECT_EQ(TerrainSymbolSets[0].FileName, renamed);
    EXPECT_EQ(SymEditChanged, 0);
    EXPECT_EQ(SymEditSetChanged, 0);
    EXPECT_EQ(p->windowTitle(), "Symbol Editor: Terrain Renamed.tst");
    EXPECT_EQ(p->cmboSet->currentText(), "Renamed.tst");
    for (int i = 0; i < oldFiles.size(); ++i) EXPECT_EQ(FileBytes(oldFiles[i]), before[i]) << oldFiles[i].toStdString();
    ResetAll();
    ASSERT_TRUE(LoadSymbolSet(renamed, 1));
    EXPECT_EQ(SheetPx(1, 2, 0, 20, 20), drawn);
}

TEST_F(SymbolSetCommands, OpeningUnitAndLegacySetsAndClosing)
{
    TDsnPnl_Symbols* p = Open();
    // A unit set.
    Dialogs::QueueOpen(unitPath_);
    p->Item("SE_UnitSet")->trigger();
    EXPECT_EQ(SymbolEditKind, 2);
    EXPECT_EQ(UnitSetFileName, unitPath_);
    EXPECT_EQ(p->SymGrid->rowCount(), static_cast<int>(UnitSymbolSets[CurUnitSet].Symbols.size()));
    EXPECT_EQ(SymEditSymbol, 0);
    EXPECT_EQ(DesignMode, 1002);
    // "Close" only closes a terrain set.
    p->Item("SE_CloseSet")->setEnabled(true);
    p->Item("SE_CloseSet")->trigger();
    EXPECT_FALSE(UnitSymbolSets.empty());

    // An older set: converted beside it, opened, and left where it is.
    const QString legacy = ProgramFolder + "Old Style.set";
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(legacy));
    Dialogs::QueueOpen(legacy);
    p->Item("SE_LoadQEL2Set")->trigger();
    EXPECT_TRUE(QFile::exists(legacy));
    EXPECT_TRUE(QFile::exists(ProgramFolder + "Old Style.tst"));
    EXPECT_EQ(SymbolEditKind, 1);
    EXPECT_EQ(Rows(), QStringList({"Desert", "Open"}));
    EXPECT_EQ(p->windowTitle(), "Symbol Editor: Terrain Old Style.tst");

    // Closing the terrain set: one empty row, editing off.
    p->Item("SE_CloseSet")->trigger();
    EXPECT_TRUE(TerrainSymbolSets.empty());
    EXPECT_EQ(Rows(), QStringList({""}));
    EXPECT_EQ(SymEditSymbol, -1);
    EXPECT_FALSE(p->SaveImg->isEnabled());

    // A set that fails to load leaves the others released and opens nothing.
    const QString broken = SetsFolder() + "Broken.tst";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a set");
    f.close();
    QelTest::AllowUnansweredDialogs();
    Dialogs::QueueOpen(broken);
    p->Item("TerrainSet1")->trigger();
    EXPECT_TRUE(UnitSymbolSets.empty());
    EXPECT_EQ(SymEditSymbol, -1);
}

// The main window's commands that let the map go (File > Close, Open, New and the program's exit)
// ask about the drawing left unsaved in the editor as the editor's own commands do: Yes stores it
// and saves the set, No drops it, Cancel keeps the map and the drawing.
TEST_F(SymbolSetCommands, LettingTheMapGoAsksAboutTheEditorsUnsavedDrawing)
{
    struct Command {
        const char* name;
        std::function<void(TMainForm*, bool)> run;   // true: the command goes on past the question
    };
    const Command commands[] = {
        {"Close", [](TMainForm* f, bool) { f->Item("MM_CloseMap")->trigger(); }},
        {"Open Map", [](TMainForm* f, bool goesOn) {
             if (goesOn) Dialogs::QueueCancel(Dialogs::Kind::Open);
             f->Item("OpenMapFile1")->trigger();
         }},
        {"New Map", [](TMainForm* f, bool goesOn) {
             if (goesOn) Dialogs::QueueModal(0);
             f->Item("CreateNewMap1")->trigger();
         }},
        {"Exit", [](TMainForm* f, bool) { f->close(); }},
    };
    const QString question = QStringLiteral("Save work to active symbol?");
    // The set file and its sheets, as they lie on disk.
    const auto setOnDisk = [](const QString& setFile) {
        const QFileInfo info(setFile);
        QByteArray all;
        for (const QString& name : info.dir().entryList({info.completeBaseName() + "*"}, QDir::Files, QDir::Name))
            if (!name.endsWith(".bak")) all += FileBytes(info.dir().filePath(name));
        return all;
    };
    for (const Command& c : commands)
        for (int answer : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.name << ", answer " << answer);
            delete panel_;
            panel_ = nullptr;
            form_.reset();
            ResetAll();
            ASSERT_TRUE(MakeSampleData(ProgramFolder));
            SymbolSetsFolder = SetsFolder();
            OpenMapInEditor();
            form_->show();
            panel_->show();
            QApplication::processEvents();
            const int symbol = SymEditSymbol;
            ASSERT_GE(symbol, 0);
            Scribble();
            const TColor drawn = Px(20, 20);
            const QString setFile = TerrainSetFileName;   // the map's terrain set, which the editor edits
            const QByteArray file = setOnDisk(setFile);
            Dialogs::ResetScript();
            Dialogs::QueueButton(answer);
            const bool closing = std::string(c.name) == "Close";
            if (answer != 3 && closing) Dialogs::QueueButton(2);   // the map, which Close always asks about: not saved
            c.run(form_.get(), answer != 3);
            const auto& asked = Dialogs::Asked();
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.front().title, QStringLiteral("Save Symbol"));
            EXPECT_EQ(asked.front().text, question);
            EXPECT_EQ(asked.front().buttons, QStringList({"Yes", "No", "Cancel"}));
            EXPECT_EQ(setOnDisk(setFile) != file, answer == 1);
            if (answer == 3) {
                // Nothing let go: the map, the symbol and its drawing stay.
                EXPECT_EQ(asked.size(), 1u);
                EXPECT_EQ(MapData.MapLoaded, 1);
                EXPECT_EQ(SymEditSymbol, symbol);
                EXPECT_NE(SymEditChanged, SymEditUnchanged);
                EXPECT_EQ(Px(20, 20), drawn);
                if (std::string(c.name) == "Exit") {
                    EXPECT_TRUE(form_->isVisible());
                }
            } else if (answer == 1) {
                EXPECT_EQ(SymEditChanged, SymEditUnchanged);
            }
            if (answer != 3 && closing) {
                EXPECT_EQ(MapData.MapLoaded, 0);
            }
            EXPECT_EQ(Dialogs::UnansweredCount(), 0);
            EXPECT_EQ(Dialogs::PendingAnswers(), 0);
        }
}

TEST_F(SymbolSetCommands, DeletingWithTheMapOpenRenumbersViewsAndMarksTheMap)
{
    OpenMapInEditor();
    TDsnPnl_Symbols* p = panel_;
    ASSERT_EQ(SymbolEditKind, 1);
    symbol_data& set = TerrainSymbolSets[0];
    set.Symbols[5].GameViews = {{3, 1}, {8, 2}};
    set.Symbols[1].GameViews = {{2, 0}};
    // Symbol 3 is placed on the map.
    int placed = -1;
    for (std::size_t l = 0; l < MapLayers.size() && placed < 0; ++l)
        if (MapLayers[l].LayerType == LayerSymbols)
            for (std::size_t h = 0; h < MapLayers[l].HexSymbolLists.size() && placed < 0; ++h)
                if (!MapLayers[l].HexSymbolLists[h].empty()) {
                    MapLayers[l].HexSymbolLists[h][0] = 4;
                    placed = static_cast<int>(h);
                }
    ASSERT_GE(placed, 0);
    MapModified = 0;
    Prefs.PrefMessageFlags = {1};
    Dialogs::QueueButton(1);
    p->SelectListRow(3);
    p->XSym->click();
    EXPECT_EQ(set.Symbols[4].GameViews[0].AltSymbol, -1);
    EXPECT_EQ(set.Symbols[4].GameViews[1].AltSymbol, 7);
    EXPECT_EQ(set.Symbols[1].GameViews[0].AltSymbol, 2);
    EXPECT_EQ(MapModified, 1);
    EXPECT_GT(static_cast<int>(set.Sheets.size()), set.ZoomCount);   // the scaled slot was rebuilt
    EXPECT_EQ(SymEditSymbol, set.DisplayOrder[3]);
}

TEST_F(SymbolSetCommands, TheCreateCommandsOpenTheNewSet)
{
    TDsnPnl_Symbols* p = Open();
    // What OK of the window makes, then the command switches to it.
    ASSERT_TRUE(CreateNewTerrainSet(QString(), 1, {40, 60}));
    Dialogs::QueueModal(1);
    p->Item("CreateTerrainSet1")->trigger();
    EXPECT_EQ(SymbolEditKind, 1);
    EXPECT_EQ(Rows(), QStringList({"Grid"}));
    EXPECT_EQ(SymEditZoom, 1);
    EXPECT_EQ(p->cmboSet->currentText(), TerrainSetFileName.mid(TerrainSetFileName.lastIndexOf('/') + 1));
    EXPECT_TRUE(TerrainSetFileName.contains("NewSet"));
    ASSERT_TRUE(CreateNewUnitSet({50}, {60}));
    Dialogs::QueueModal(1);
    p->Item("CreateUnitSet1")->trigger();
    EXPECT_EQ(SymbolEditKind, 2);
    EXPECT_EQ(Rows(), QStringList({"Blank"}));
    EXPECT_EQ(p->windowTitle(), "Symbol Editor: Units " + UnitSetFileName.mid(UnitSetFileName.lastIndexOf('/') + 1));
}
