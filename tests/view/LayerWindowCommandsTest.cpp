// The layer windows driven from the main window over the sample map, with the program's own units.
#include "MainFormFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "symbols/Reset_all_data.h"
#include "core/Program_folders.h"
#include "mapedit/Layer_work.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapedit/forms/TMAPAdjustImageLayer.h"
#include "platform/Dialogs.h"
#include "symbols/Sample_data.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "view/Undo_command.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QLabel>

namespace {

// Each test starts from a main window with its menu commands installed, both layer windows created
// as its children and the sample map loaded by the command-line opening; SetUp asserts both steps,
// so a failure there ends the test before its body runs.
class LayerWindowCommands : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Edition = 1;
        form_ = std::make_unique<TMainForm>();
        InstallMenuCommands(form_.get());
        form_->resize(900, 650);
        // Made after the form exists so they can take it as parent; the tests reach them again
        // through these globals.
        MAPQuickLayer = new TMAPQuickLayer(form_.get());
        MAPAdjustImageLayer = new TMAPAdjustImageLayer(form_.get());
        // The sample files are written first because the load below reads the sample map from
        // MapsFolder.
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        ASSERT_EQ(LoadMap(form_.get(), MapsFolder + SampleMapName, MapOpening::Command), 1);
    }
    // Enabling the action first lets the command run whatever enabled state the loaded map left on
    // the menus.
    void Trigger(const char* name)
    {
        QAction* a = form_->Item(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->setEnabled(true);
        a->trigger();
    }
};

TEST_F(LayerWindowCommands, MenuItemsRunTheirDialogs)
{
    struct Case { const char* item; const char* form; };
    const Case cases[] = {{"MM_MergeLayers", "MergeLayers"},
                          {"MM_MoveLayerItems", "QEL_MoveItemsForm"},
                          {"MM_EditImageLayer", "MAPAdjustImageLayer"},
                          {"MM_ViewEditLayers", "MAPEditLayers"}};
    // A result of -1 is queued before each item so the modal window the command opens returns at
    // once; the last recorded request must then be that window.
    for (const Case& c : cases) {
        Dialogs::QueueModal(-1);
        Trigger(c.item);
        ASSERT_FALSE(Dialogs::Asked().empty()) << c.item;
        EXPECT_EQ(Dialogs::Asked().back().kind, Dialogs::Kind::Modal) << c.item;
        EXPECT_EQ(Dialogs::Asked().back().formName, QLatin1String(c.form)) << c.item;
        EXPECT_NE(form_->StatusBar->text(), NotAvailableText()) << c.item;
    }
}

TEST_F(LayerWindowCommands, TheEditWindowsResultPicksALayerTheToolCanEdit)
{
    std::vector<int> symbols, text;
    ASSERT_GE(FindLayersOfType(LayerSymbols, symbols), 0);
    ASSERT_GE(FindLayersOfType(LayerText, text), 0);
    MM_PlaceSymsClick(form_.get());
    ASSERT_TRUE(MAPQuickLayer->isVisible() || !MAPQuickLayer->isHidden());
    struct Case { int slot; int current; };
    // CurrentLayer is read once, when the array is built after the tool was chosen, so picking the
    // text layer must leave it unchanged while picking the last symbols layer makes that layer
    // current.
    const Case cases[] = {{text[0], CurrentLayer}, {symbols.back(), symbols.back()}};
    for (const Case& c : cases) {
        // The queued modal result is the slot plus one, so slot 0 would be answered with 1.
        Dialogs::QueueModal(c.slot + 1);
        Trigger("MM_ViewEditLayers");
        EXPECT_EQ(CurrentLayer, c.current) << c.slot;
        EXPECT_FALSE(MAPQuickLayer->isHidden());   // shown again afterwards
    }
}

TEST_F(LayerWindowCommands, PickingAnObjectsLayerShowsItsPinnedLevel)
{
    ASSERT_GE(GetZoomLevelCount(1), 3);
    const int objects = AddObjectsLayerAt(2);
    const int other = AddObjectsLayerAt(0);
    CurrentLayer = other;
    AddScaledZoomLevel(60, 0);
    ASSERT_EQ(BaseZoomLevel, 0);
    ShowLayersWindow(form_.get(), 1);
    ASSERT_EQ(MAPQuickLayer->ListKind, LayerObjects);
    // Rows count from 1, one past the index in ListedLayers, so ListedLayers[0] is row 1; row
    // stays -1 if the layer is not listed.
    int row = -1;
    for (std::size_t i = 0; i < MAPQuickLayer->ListedLayers.size(); ++i)
        if (MAPQuickLayer->ListedLayers[i] == objects) row = int(i) + 1;
    MAPQuickLayer->InfGrdMouseDown(Qt::LeftButton, row, 1);
    EXPECT_EQ(CurrentLayer, objects);
    EXPECT_EQ(BaseZoomLevel, 2);
    EXPECT_EQ(ZoomPercent, 100);
}

// A layer deleted before an edit leaves a free slot; undoing the edit puts every layer back in its
// own slot, so that the layer list still names each, and a move in it and a save lose none.
TEST_F(LayerWindowCommands, AnUndoKeepsEveryLayerInTheSlotTheWindowsHold)
{
    // Takes the lowest slot in draw order whose layer is not a symbols layer: with order {3, 1, 4}
    // and slot 1 holding symbols, 3 is taken and 4 is not lower.
    int gone = -1;
    for (int slot : LayerDrawOrder)
        if (MapLayers[static_cast<std::size_t>(slot)].LayerType != LayerSymbols && (gone < 0 || slot < gone)) gone = slot;
    ASSERT_GE(gone, 0);
    ASSERT_TRUE(DeleteLayerKeepOrder(gone));
    // Counted after the deletion, so the reload at the end is compared with an order that already
    // lacks the deleted layer.
    const std::size_t layers = LayerDrawOrder.size();
    MM_PlaceSymsClick(form_.get());
    ASSERT_FALSE(MAPQuickLayer->isHidden());
    const std::vector<int> listed = MAPQuickLayer->ListedLayers;
    // A listed slot above the freed one would shift if the undo packed layers into lower slots, so
    // the list comparison after the undo can catch that.
    ASSERT_TRUE(std::any_of(listed.begin(), listed.end(), [gone](int slot) { return slot > gone; }));

    // The step is pushed with no change after it, so undoing it restores the layer state taken
    // after the deletion, free slot included.
    BeginUndoStep(-1, QStringLiteral("Place Symbol"));
    ASSERT_TRUE(UndoOperation(MapUndoOp::Push));
    UnDoItClick(form_.get());
    EXPECT_EQ(MAPQuickLayer->ListedLayers, listed);
    for (int slot : MAPQuickLayer->ListedLayers) {
        ASSERT_TRUE(IsValidLayerSlot(slot)) << slot;
        EXPECT_GT(MapLayers[static_cast<std::size_t>(slot)].LayerType, 0) << slot;
    }
    EXPECT_EQ(MapLayers[static_cast<std::size_t>(gone)].LayerType, 0);

    // Row 1 is the first listed layer; moving it down reorders LayerDrawOrder, after which every
    // slot in the order must still hold a layer.
    MAPQuickLayer->SelectedRow = 1;
    MAPQuickLayer->MoveDownClick();
    for (int slot : LayerDrawOrder) EXPECT_GT(MapLayers[static_cast<std::size_t>(slot)].LayerType, 0) << slot;
    const QString path = MapsFolder + "Moved.qm3";
    ASSERT_EQ(WriteMapFile(path), 1);
    ResetAllData();
    ASSERT_EQ(ReadMapFile(0, path), 1);
    EXPECT_EQ(LayerDrawOrder.size(), layers);
}

}  // namespace
