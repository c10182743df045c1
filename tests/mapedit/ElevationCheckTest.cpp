// The elevation check window over the map-editing fixture's map.
#include "MapEditingFixture.h"

#include "core/Layer_store.h"
#include "mapedit/forms/TMAPVerifyElevations.h"
#include "platform/TUpDown.h"
#include "state/View_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

// Builds twelve elevations, all 150 except location 2 at 50, location 5 at 301 and location 9 at
// 100. Because both bounds count as inside, a 100..300 search finds exactly 2 and 5.
class ElevationCheck : public MapEditing {
protected:
    void SetUp() override
    {
        MapEditing::SetUp();
        MakeMap(1, 4, 3);
        auto& e = MapLayers[std::size_t(elevation_)].HexElevations;
        e.assign(12, 150);
        e[2] = 50;
        e[5] = 301;
        e[9] = 100;
        // Cleared so that any later mark on MapModified comes from the window alone.
        MapModified = 0;
        check_ = std::make_unique<TMAPVerifyElevations>(form_.get());
    }
    void TearDown() override
    {
        // The window is destroyed before the fixture's own teardown runs.
        check_.reset();
        MapEditing::TearDown();
    }
    std::vector<std::int32_t>& Elev() { return MapLayers[std::size_t(elevation_)].HexElevations.Edit(); }
    void Range(int lo, int hi)
    {
        check_->MinUD->SetPosition(lo);
        check_->MaxUD->SetPosition(hi);
    }
    std::unique_ptr<TMAPVerifyElevations> check_;
};

TEST_F(ElevationCheck, TheFirstShowingListsNothingTheNextListsAgain)
{
    TMAPVerifyElevations& w = *check_;
    EXPECT_EQ(w.MinUD->Position(), 0);
    EXPECT_EQ(w.MaxUD->Position(), 200);
    EXPECT_EQ(w.NewUD->Position(), 200);
    EXPECT_TRUE(w.Label5->isHidden());
    EXPECT_TRUE(w.Edit3->isHidden());
    EXPECT_FALSE(w.ChngElv->isEnabled());
    // The first showing does not search, even though 301 lies outside the default 0..200.
    w.FormShow();
    EXPECT_EQ(w.ListBox1->count(), 0);
    w.FormClose();
    Range(100, 300);
    w.FormShow();
    ASSERT_EQ(w.ListBox1->count(), 2);
    EXPECT_EQ(w.ListBox1->item(0)->text(), "Loc: 2  Elev=50");
    EXPECT_EQ(w.ListBox1->item(1)->text(), "Loc: 5  Elev=301");
    // No row has been chosen yet, so no location is current.
    EXPECT_EQ(w.CurrentHex, -1);
}

TEST_F(ElevationCheck, BoundsInEitherOrderAndNoneFound)
{
    TMAPVerifyElevations& w = *check_;
    Range(300, 100);
    // Reversed bounds give the same result as 100..300, and the new-value box is shown but stays
    // disabled until a row is picked.
    w.Button3Click();
    EXPECT_EQ(w.FoundHexes, (std::vector<int>{2, 5}));
    EXPECT_FALSE(w.Edit3->isHidden());
    EXPECT_FALSE(w.Edit3->isEnabled());
    EXPECT_TRUE(w.Label5->isHidden());

    Range(0, 400);
    w.Button3Click();
    EXPECT_EQ(w.ListBox1->count(), 0);
    EXPECT_FALSE(w.Label5->isHidden());
    EXPECT_EQ(w.Label5->text(), "None Found.");
    EXPECT_TRUE(w.Edit3->isHidden());
    EXPECT_TRUE(w.Label6->isHidden());
    // A search over an existing elevation layer leaves the map unmarked.
    EXPECT_EQ(MapModified, 0);
}

TEST_F(ElevationCheck, OnlyChangeWritesAndTheRowThenReadsHex)
{
    TMAPVerifyElevations& w = *check_;
    Range(100, 300);
    w.Button3Click();
    // Row 1 is location 5, so choosing it makes 5 current and highlighted and enables the change
    // controls.
    w.ListBox1->setCurrentRow(1);
    w.ListBox1Click();
    EXPECT_EQ(w.CurrentHex, 5);
    EXPECT_TRUE(w.ChngElv->isEnabled());
    EXPECT_TRUE(w.Edit3->isEnabled());
    EXPECT_EQ(MapData.HighlightHexes.front(), 5);
    // Leaving without "Change" writes nothing.
    w.FormDeactivate();
    w.FormClose();
    EXPECT_EQ(Elev()[5], 301);
    EXPECT_EQ(MapData.HighlightHexes.front(), -1);
    EXPECT_EQ(MapModified, 0);

    w.Button3Click();
    w.ListBox1->setCurrentRow(0);
    w.ListBox1Click();
    // One up step from the control's starting 200 gives 201, so picking the row did not load
    // location 2's 50 into it.
    w.NewUD->Press(true);
    EXPECT_EQ(w.Edit3->text(), "201");
    w.ChngElvClick();
    EXPECT_EQ(Elev()[2], 201);
    // A changed row is relabelled from Loc to Hex with its new value, while the other row keeps
    // its text.
    EXPECT_EQ(w.ListBox1->item(0)->text(), "Hex: 2  Elev=201");
    EXPECT_EQ(w.ListBox1->item(1)->text(), "Loc: 5  Elev=301");
    EXPECT_EQ(MapModified, 1);
    MapModified = 0;
    // Button1 after a change writes nothing more and leaves the map unmarked.
    w.Button1Click();
    EXPECT_EQ(Elev()[2], 201);
    EXPECT_EQ(MapModified, 0);
}

TEST_F(ElevationCheck, ASearchOnAMapWithoutElevationsMakesTheLayer)
{
    FreeLayer(elevation_);
    RebuildLayerOrder();
    const std::size_t layers = LayerDrawOrder.size();
    // With no elevation layer present, the search makes one, adds it to the draw order and marks
    // the map, listing nothing.
    check_->Button3Click();
    EXPECT_EQ(LayerDrawOrder.size(), layers + 1);
    EXPECT_EQ(MapLayers[std::size_t(check_->ElevLayer)].LayerType, LayerElevation);
    EXPECT_EQ(check_->ListBox1->count(), 0);
    EXPECT_EQ(MapModified, 1);
}

}  // namespace
