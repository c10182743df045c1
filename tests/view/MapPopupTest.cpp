// The map pop-up's commands on the location of the right press, the display toggles and the map
// utility commands, through the main window's items, each change undone to the same map bytes.
#include "MapEditingFixture.h"

#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "view/Map_popup.h"
#include "view/Menus.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QToolButton>

namespace {

using Syms_t = std::vector<std::int32_t>;

class MapPopup : public MapEditing {
protected:
    void SetUp() override
    {
        MapEditing::SetUp();
        MakeMap(1, 6, 5);
        MM_PlaceSymsClick(form_.get());   // the symbols layer is current
        MapModified = 0;
    }
    // The right press that opens the pop-up at the location, then the item.
    void Choose(int location, const char* item)
    {
        Press(location, Qt::RightButton);
        QAction* a = form_->Item(QLatin1String(item));
        ASSERT_NE(a, nullptr) << item;
        a->setEnabled(true);
        a->trigger();
    }
    void Trigger(const char* item)
    {
        QAction* a = form_->Item(QLatin1String(item));
        ASSERT_NE(a, nullptr) << item;
        a->setEnabled(true);
        a->trigger();
    }
    void Undo() { form_->UnDoIt->click(); }
    QString Hint() const { return form_->UnDoIt->toolTip(); }
};

TEST_F(MapPopup, SymbolCommandsOnTheLocationAreUndone)
{
    struct Case {
        const char* item;
        Syms_t before, after;
        const char* caption;   // empty: no undo step
    };
    const Case cases[] = {
        {"PushSymbolDown1", {1, 2, 3}, {3, 1, 2}, "Terrain Change"},
        {"PushSymbolDown1", {4}, {4}, ""},
        {"ClearLastEntered", {1, 2, 3}, {1, 2}, "Terrain Change"},
        {"ClearLastEntered", {}, {}, ""},
        {"ClearCurrentLayer1", {1, 2, 3}, {}, "Location Clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.before.size());
        Syms(symbols_, 7) = c.before;
        const QByteArray saved = MapBytes();
        const std::size_t steps = MapData.MapUndoList.size();
        MapModified = 0;
        Choose(7, c.item);
        EXPECT_EQ(MapData.SelectedHex, 7);
        EXPECT_EQ(Syms(symbols_, 7), c.after);
        if (*c.caption) {
            EXPECT_EQ(MapModified, 1);
            ASSERT_EQ(MapData.MapUndoList.size(), steps + 1);
            EXPECT_EQ(Hint(), c.caption);
            Undo();
            EXPECT_EQ(Syms(symbols_, 7), c.before);
            EXPECT_EQ(MapBytes(), saved);
        } else {
            EXPECT_EQ(MapData.MapUndoList.size(), steps);
        }
    }
    // The items of the symbol tool are shown only in tool mode 1.
    EXPECT_TRUE(form_->Item("ClearLastEntered")->isVisible());
    DesignMode = 4;
    Press(7, Qt::RightButton);
    EXPECT_FALSE(form_->Item("ClearLastEntered")->isVisible());
}

TEST_F(MapPopup, CopySymbolAlternatesBetweenTheFirstTwo)
{
    Syms(symbols_, 8) = {1, 2, 3};
    CurrentTerrainSymbol = 1;
    std::vector<int> taken;
    for (int i = 0; i < 4; ++i) {
        Choose(8, "CopySymbolFromMap1");
        taken.push_back(CurrentTerrainSymbol);
    }
    EXPECT_EQ(taken, (std::vector<int>{2, 1, 2, 1}));
    const int row = DsnPnl_PlaceSyms->SelectedRow;
    EXPECT_EQ(DsnPnl_PlaceSyms->RowSymbols[std::size_t(row)], 1);   // the panel shows it
    // All entries equal to the current symbol: it stays.
    Syms(symbols_, 8) = {1, 1};
    Choose(8, "CopySymbolFromMap1");
    EXPECT_EQ(CurrentTerrainSymbol, 1);
    EXPECT_FALSE(MapModified);
}

TEST_F(MapPopup, ClearingInOtherLayersAndInAllLayers)
{
    // A current layer of a kind without location items: nothing cleared, the map modified.
    Syms(symbols_, 9) = {1, 2};
    Press(9, Qt::RightButton);
    CurrentLayer = elevation_;
    const QByteArray saved = MapBytes();
    ClearCurrentLayer1Click(form_.get());
    EXPECT_EQ(MapModified, 1);
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_EQ(MapBytes(), saved);

    // "Clear Hex In All Layers": closing the question's box clears nothing.
    CurrentLayer = symbols_;
    MapLayers[text_].HexTextLists[9].push_back(text_struct{});
    MapLayers[text_].HexTextLists[9].back().Text = QStringLiteral("Ford");
    const QByteArray full = MapBytes();
    Dialogs::QueueButton(2);
    Choose(9, "ClearLocation1");
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().text, "Are you sure you want to clear this hex in ALL layers?");
    EXPECT_EQ(Dialogs::Asked().back().buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(MapBytes(), full);
    EXPECT_TRUE(MapData.MapUndoList.empty());

    Dialogs::QueueButton(1);
    Choose(9, "ClearLocation1");
    EXPECT_TRUE(Syms(symbols_, 9).empty());
    EXPECT_TRUE(MapLayers[text_].HexTextLists[9].empty());
    EXPECT_EQ(Hint(), "Location Clear");
    Undo();
    EXPECT_EQ(MapBytes(), full);
}

TEST_F(MapPopup, TogglesSwitchWholeKindsWithTheirCheckMarks)
{
    struct Case {
        const char* item;
        int layer;
    };
    const Case cases[] = {{"PrimaryTerrain1", symbols_}, {"Hexlines2", lines_}, {"Hexsides2", sides_},
                          {"PlacenameCityText1", text_}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* a = form_->Item(QLatin1String(c.item));
        ASSERT_TRUE(a->isCheckable());
        MapLayers[c.layer].LayerVisible = 1;
        a->trigger();
        EXPECT_EQ(MapLayers[c.layer].LayerVisible, 0);
        EXPECT_FALSE(a->isChecked());
        a->trigger();
        EXPECT_EQ(MapLayers[c.layer].LayerVisible, 1);
        EXPECT_TRUE(a->isChecked());
    }
}

TEST_F(MapPopup, SaveMapAsTileOnlyForTheSave)
{
    MapFileName = ProgramFolder + QStringLiteral("Valley.qm3");
    MapKind = 1;
    Dialogs::QueueCancel(Dialogs::Kind::Save);
    SaveMapAsTileClick(form_.get());
    EXPECT_EQ(MapKind, 1);
    EXPECT_EQ(MapFileName, ProgramFolder + QStringLiteral("Valley.qm3"));

    // Saved: the map is a tile from then on, and crop and resize refuse it.
    const QString tile = ProgramFolder + QStringLiteral("Valley.qmt");
    Dialogs::ResetScript();
    Dialogs::QueueSave(tile);
    SaveMapAsTileClick(form_.get());
    int saveDialogs = 0;
    for (const Dialogs::Request& r : Dialogs::Asked()) saveDialogs += r.kind == Dialogs::Kind::Save;
    EXPECT_EQ(saveDialogs, 1);   // one dialog, of the tile kind
    EXPECT_EQ(Dialogs::Asked()[0].title, "Save Tile");
    EXPECT_EQ(MapKind, 3);
    EXPECT_EQ(MapFileName, tile);
    EXPECT_TRUE(QFile::exists(tile));
    struct Case {
        void (*command)(TMainForm*);
        const char* title;
        const char* text;
    };
    const Case refusals[] = {
        {MM_CropMapClick, "Crop Map", "Tiles are of a fixed size and may not be cropped."},
        {MM_ResizeMapClick, "ReSize Map", "Tiles are of a fixed size and may not be resized."},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.title);
        DesignMode = 1;
        Dialogs::QueueButton(1);
        c.command(form_.get());
        EXPECT_EQ(Dialogs::Asked().back().title, c.title);
        EXPECT_EQ(Dialogs::Asked().back().text, c.text);
        EXPECT_EQ(DesignMode, 1);
    }
}

TEST_F(MapPopup, OverlaySymbolAndTheBaseTerrainFilters)
{
    // The overlay symbol: a map without a grid layer gains one; a cancelled picker keeps its symbol.
    ASSERT_EQ(CountOrderedLayersOfType(LayerGrid), 0);
    Dialogs::QueueModal(2);
    Trigger("MM_SetOverlaySym");
    ASSERT_EQ(CountOrderedLayersOfType(LayerGrid), 1);
    const int grid = LayerDrawOrder.back();
    EXPECT_EQ(MapLayers[grid].GridSymbol, -1);
    EXPECT_EQ(DesignMode, 1);
    EXPECT_EQ(CurrentLayer, symbols_);
    Dialogs::QueueModal(1);
    Trigger("MM_SetOverlaySym");
    EXPECT_EQ(MapLayers[grid].GridSymbol, 0);
    EXPECT_EQ(Dialogs::Asked().back().formName, "SelectSym");
    EXPECT_EQ(MapModified, 1);

    // Missing base terrain: filled with the set's "Open" (the set has no symbol 96).
    Syms(symbols_, 3).clear();
    Dialogs::QueueModal(1);   // the list of filled locations
    Trigger("MM_FilterTer");
    EXPECT_EQ(Syms(symbols_, 3), (Syms_t{0}));
    EXPECT_EQ(Hint(), "Fill blank locations");
    Undo();
    EXPECT_TRUE(Syms(symbols_, 3).empty());
    // With no base-terrain symbol to fill with it says so and takes no step.
    TerrainSymbolSets[0].Symbols[0].Name = QStringLiteral("Plain");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    const std::size_t steps = MapData.MapUndoList.size();
    Trigger("MM_FilterTer");
    EXPECT_EQ(Dialogs::Asked().back().text, "No base terrain symbol to fill with.");
    EXPECT_EQ(Dialogs::Asked().back().title, "Information");
    EXPECT_EQ(MapData.MapUndoList.size(), steps);
    EXPECT_TRUE(Syms(symbols_, 3).empty());
}

}  // namespace
