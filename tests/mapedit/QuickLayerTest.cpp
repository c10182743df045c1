/*
 * Drives the quick-layer window through its handlers rather than through real events: the layer
 * list, cell colours, clicks, moving, deleting and adding layers, the active-layer-only toggle and
 * the keep-order box. Each test starts from four layers, Terrain, Roads, Names and Woods, bottom
 * first in draw order, all visible but Roads. It then calls ShowQuickLayerList with the kind of
 * layer that may become current. The grid lists layers top-most first under a header row, so row 1
 * is Woods and row 4 is Terrain. Dialogs::QueueButton and QueueModal queue the answers the
 * window's dialogs receive, and Dialogs::Asked records what they showed.
 */
#include "LayerTestMap.h"

#include "mapedit/forms/TMAPQuickLayer.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>
#include <memory>

namespace {

class QuickLayer : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        terrain_ = Add(LayerSymbols, "Terrain");
        roads_ = Add(LayerHexLines, "Roads");
        names_ = Add(LayerText, "Names");
        woods_ = Add(LayerSymbols, "Woods");
        for (int s : LayerDrawOrder) L(s).LayerVisible = 1;
        L(roads_).LayerVisible = 0;
        w_ = std::make_unique<TMAPQuickLayer>();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture resets program state, so it goes before
        // the layers and globals it lists are reset.
        w_.reset();
        LayerTest::TearDown();
    }
    // Text of one grid cell; row 0 is the header.
    QString Cell(int row, int column) const { return w_->InfGrd->item(row, column)->text(); }
    int terrain_ = -1, roads_ = -1, names_ = -1, woods_ = -1;
    std::unique_ptr<TMAPQuickLayer> w_;
};

TEST_F(QuickLayer, ListsTopMostFirstAndPaintsByKindSelectionAndCurrentLayer)
{
    CurrentLayer = terrain_;
    w_->ShowQuickLayerList(LayerSymbols);
    // Four layers plus the header row.
    ASSERT_EQ(w_->InfGrd->rowCount(), 5);
    EXPECT_EQ(w_->ListedLayers, (std::vector<int>{woods_, names_, roads_, terrain_}));
    // The row of the current layer, Terrain at the bottom, starts selected, and its name fills the
    // name box.
    EXPECT_EQ(w_->SelectedRow, 4);
    EXPECT_EQ(w_->LyrNam->text(), QStringLiteral("Terrain"));
    // Header cells are the visibility column, name and type; Roads is hidden, so its column 0
    // reads "-", and names and types are upper-cased.
    EXPECT_EQ(Cell(0, 0) + Cell(0, 1) + Cell(0, 2), QStringLiteral("0/1NameType"));
    EXPECT_EQ(Cell(3, 0) + Cell(3, 1) + Cell(3, 2), QStringLiteral("-ROADSLINES"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("SYMS"));

    w_->InfGrdMouseDown(Qt::RightButton, 2, 1);   // a right click only selects
    // The scheme's colours, in a light and in a dark scheme: every row reads (its text stands
    // well off its background), another kind is dimmed, the selection and the current layer show.
    QPalette dark = w_->InfGrd->palette();
    dark.setColor(QPalette::Base, QColor(40, 44, 52));
    dark.setColor(QPalette::Text, QColor(220, 224, 230));
    dark.setColor(QPalette::Button, QColor(60, 64, 72));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(70, 110, 170));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    for (const QPalette& scheme : {w_->InfGrd->palette(), dark}) {
        w_->InfGrd->setPalette(scheme);
        struct Case {
            int row;
            QColor bg, fg;   // invalid: only the rule below
        };
        // Row 2 is both selected and of another kind, so only the contrast rule is checked for it;
        // row 3 keeps the base background but its text colour is left free.
        const Case cases[] = {{0, scheme.color(QPalette::Button), scheme.color(QPalette::ButtonText)},   // header
                              {1, scheme.color(QPalette::Base), scheme.color(QPalette::Text)},           // a symbols layer
                              {2, QColor(), QColor()},                                                   // selected, another kind
                              {3, scheme.color(QPalette::Base), QColor()},                               // another kind
                              {4, scheme.color(QPalette::Highlight), scheme.color(QPalette::HighlightedText)}};   // current
        for (const Case& c : cases) {
            QColor bg, fg;
            w_->CellColours(c.row, 1, bg, fg);
            if (c.bg.isValid()) {
                EXPECT_EQ(bg, c.bg) << c.row;
            }
            if (c.fg.isValid()) {
                EXPECT_EQ(fg, c.fg) << c.row;
            }
            // In both schemes text and background must differ in lightness by at least 70; for a
            // symbols row in the dark scheme, Base 40,44,52 has lightness 46 and Text 220,224,230
            // has 225, a gap of 179.
            EXPECT_GE(std::abs(bg.lightness() - fg.lightness()), 70) << c.row;
        }
        QColor bg1, fg1, bg2, fg2, bg3, fg3;
        w_->CellColours(1, 1, bg1, fg1);
        w_->CellColours(2, 1, bg2, fg2);
        w_->CellColours(3, 1, bg3, fg3);
        EXPECT_NE(bg2, bg1);   // the selection shows
        EXPECT_NE(fg3, fg1);   // another kind is dimmed
        // Dimming another kind lowers its contrast below that of a symbols row, while the check
        // above keeps it at 70 or more.
        EXPECT_LT(std::abs(fg3.lightness() - bg3.lightness()), std::abs(fg1.lightness() - bg1.lightness()));
    }
    // Rows as high as the font needs.
    EXPECT_GE(w_->InfGrd->rowHeight(1), w_->InfGrd->fontMetrics().height());
    // The right click only moved the selection: the current layer and the modified flag are
    // untouched.
    EXPECT_EQ(w_->SelectedRow, 2);
    EXPECT_EQ(CurrentLayer, terrain_);
    EXPECT_EQ(MapModified, 0);
}

TEST_F(QuickLayer, ClicksSwitchLayersAndPickOnlyTheListedKind)
{
    CurrentLayer = terrain_;
    w_->ShowQuickLayerList(LayerSymbols);
    // visibleSlot is the layer whose visibility flag is checked after the click, and visible is
    // the flag expected.
    struct Case { int row, column; int current; int visibleSlot; int visible; };
    const Case cases[] = {
        {3, 0, terrain_, roads_, 1},    // column 0 switches a layer on
        {4, 0, terrain_, terrain_, 1},  // not the current layer
        {2, 1, terrain_, names_, 1},    // another kind cannot become current
        {1, 2, woods_, woods_, 1},      // a symbols layer can
    };
    for (const Case& c : cases) {
        // Every left click also selects its row, whichever column it hits.
        w_->InfGrdMouseDown(Qt::LeftButton, c.row, c.column);
        EXPECT_EQ(CurrentLayer, c.current) << c.row << "," << c.column;
        EXPECT_EQ(L(c.visibleSlot).LayerVisible, c.visible) << c.row << "," << c.column;
        EXPECT_EQ(w_->SelectedRow, c.row);
    }
    // The name box follows the last clicked row.
    EXPECT_EQ(w_->LyrNam->text(), QStringLiteral("Woods"));

    // With no current layer nothing can be picked, visibility still switches.
    CurrentLayer = -1;
    // Listing with kind -1 leaves no kind that can become current.
    w_->ShowQuickLayerList(-1);
    w_->InfGrdMouseDown(Qt::LeftButton, 1, 1);
    EXPECT_EQ(CurrentLayer, -1);
    // Woods was visible, so column 0 switches it off.
    w_->InfGrdMouseDown(Qt::LeftButton, 1, 0);
    EXPECT_EQ(L(woods_).LayerVisible, 0);
}

TEST_F(QuickLayer, MovesStopAtTheEndsAndDeletingKeepsTheOrder)
{
    CurrentLayer = terrain_;
    w_->ShowQuickLayerList(LayerSymbols);
    // Row 1 is Woods, the top-most layer.
    w_->InfGrdMouseDown(Qt::RightButton, 1, 1);
    w_->MoveUpClick();   // the top row cannot go up
    EXPECT_EQ(Order(), (std::vector<int>{terrain_, roads_, names_, woods_}));
    // Woods swaps with Names below it, the selection follows it to row 2, and the map is marked
    // modified.
    w_->MoveDownClick();
    EXPECT_EQ(w_->SelectedRow, 2);
    EXPECT_EQ(Order(), (std::vector<int>{terrain_, roads_, woods_, names_}));
    EXPECT_EQ(MapModified, 1);
    w_->InfGrdMouseDown(Qt::RightButton, 4, 1);
    w_->MoveDownClick();   // the bottom row cannot go down
    EXPECT_EQ(w_->SelectedRow, 4);

    // The current layer is refused; another is deleted after a "Yes".
    Dialogs::QueueButton(1);
    w_->DeleteSelectedLayerClick();
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Active Layer Removal"));
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("The Active Layer cannot be removed"));
    // The slot still has its type, so Terrain was not deleted.
    EXPECT_EQ(L(terrain_).LayerType, LayerSymbols);

    w_->InfGrdMouseDown(Qt::RightButton, 3, 1);   // roads, the last row but one
    // Button 2 answers No, so Roads stays.
    Dialogs::QueueButton(2);
    w_->DeleteSelectedLayerClick();
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Delete layer Roads ?"));
    EXPECT_EQ(L(roads_).LayerType, LayerHexLines);
    Dialogs::QueueButton(1);
    w_->DeleteSelectedLayerClick();
    EXPECT_EQ(Order(), (std::vector<int>{terrain_, woods_, names_}));
    // The rows are now Names, Woods and Terrain, and the selection stays on row 3, which now holds
    // Terrain.
    EXPECT_EQ(w_->SelectedRow, 3);   // it was not the last row
    // This Yes is queued ahead of the selecting click; the click asks nothing, so the Yes still
    // answers the Woods deletion.
    Dialogs::QueueButton(1);
    w_->InfGrdMouseDown(Qt::RightButton, 2, 1);
    w_->DeleteSelectedLayerClick();   // woods, now the last row but one ...
    w_->InfGrdMouseDown(Qt::RightButton, 1, 1);
    Dialogs::QueueButton(1);
    w_->DeleteSelectedLayerClick();   // ... and names, the top row
    EXPECT_EQ(Order(), (std::vector<int>{terrain_}));
}

TEST_F(QuickLayer, DeletingTheLastRowSelectsTheRowAbove)
{
    CurrentLayer = woods_;
    w_->ShowQuickLayerList(LayerSymbols);
    // Row 4 is Terrain, which is not current here, so it can be deleted.
    w_->InfGrdMouseDown(Qt::RightButton, 4, 1);
    Dialogs::QueueButton(1);
    w_->DeleteSelectedLayerClick();
    // With the last row gone, the selection moves up to the new last row.
    EXPECT_EQ(w_->SelectedRow, 3);
    EXPECT_EQ(w_->ListedLayers, (std::vector<int>{woods_, names_, roads_}));
}

TEST_F(QuickLayer, AddedLayersAreNamedAndAnObjectsLayerNeedsALevel)
{
    w_->ShowQuickLayerList(-1);
    // Two symbols layers exist already, so the new one is numbered 3.
    w_->AddLayerClick(LayerSymbols);
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("Symbols 3"));
    // One hex-lines layer exists, hence 2.
    w_->AddLayerClick(LayerHexLines);
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("Hex Lines 2"));
    // The first Hex Sides layer gets no number.
    w_->AddLayerClick(LayerHexSides);
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("Hex Sides"));
    // An image layer is added hidden and named plain "Image".
    w_->AddImagesClick();
    const layer_struct& image = L(LayerDrawOrder.back());
    EXPECT_EQ(image.LayerType, LayerImage);
    EXPECT_EQ(image.LayerName, QStringLiteral("Image"));
    EXPECT_EQ(image.LayerVisible, 0);
    // The four new layers are listed after the original four.
    EXPECT_EQ(w_->ListedLayers.size(), 8u);

    const std::size_t before = LayerDrawOrder.size();
    Dialogs::QueueModal(-1);   // Pin To Level cancelled
    w_->AddObjectsClick();
    // Cancelling the level prompt adds no layer.
    EXPECT_EQ(LayerDrawOrder.size(), before);
    Dialogs::QueueModal(1);   // level 1, that is level index 0
    w_->AddObjectsClick();
    ASSERT_EQ(LayerDrawOrder.size(), before + 1);
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerType, LayerObjects);
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("Objects 1"));
}

TEST_F(QuickLayer, ActiveLayerOnlyRestoresTheVisibilityOfItsPressAfterARefill)
{
    CurrentLayer = terrain_;
    L(terrain_).LayerVisible = 0;   // the current layer's own flag comes back too
    w_->ShowQuickLayerList(LayerSymbols);
    // The press records every layer's visibility, the current layer's own flag included, and hides
    // all the others.
    w_->Button1Click();
    EXPECT_EQ(w_->Button1->text(), QStringLiteral("RESTORE"));
    for (int s : {roads_, names_, woods_}) EXPECT_EQ(L(s).LayerVisible, 0) << s;
    // Changed after the press so that RESTORE can be seen to bring back the recorded 0.
    L(terrain_).LayerVisible = 1;

    // A rename refills the list; RESTORE still brings back what was shown at the press.
    w_->InfGrdMouseDown(Qt::RightButton, 2, 1);
    // Setting the name box renames the selected layer and refills the grid, which shows the name
    // upper-cased, yet the button keeps its RESTORE state.
    w_->LyrNam->setText(QStringLiteral("Place Names"));
    EXPECT_EQ(L(names_).LayerName, QStringLiteral("Place Names"));
    EXPECT_EQ(w_->InfGrd->item(2, 1)->text(), QStringLiteral("PLACE NAMES"));
    EXPECT_EQ(w_->Button1->text(), QStringLiteral("RESTORE"));
    // Restoring uses the flags recorded at the press: Roads was already hidden and stays so.
    w_->Button1Click();
    EXPECT_EQ(w_->Button1->text(), QStringLiteral("ACTIVE LAYER ONLY"));
    EXPECT_EQ(L(roads_).LayerVisible, 0);
    EXPECT_EQ(L(names_).LayerVisible, 1);
    EXPECT_EQ(L(woods_).LayerVisible, 1);
    EXPECT_EQ(L(terrain_).LayerVisible, 0);
}

TEST_F(QuickLayer, KeepLayerOrderFollowsTheBox)
{
    w_->KeepLayerOrderCB->setChecked(true);
    // The handler is called after setChecked and copies the box's state into KeepLayerOrder.
    w_->KeepLayerOrderCBClick();
    EXPECT_EQ(KeepLayerOrder, 1);
    w_->KeepLayerOrderCB->setChecked(false);
    w_->KeepLayerOrderCBClick();
    EXPECT_EQ(KeepLayerOrder, 0);
}

}  // namespace
