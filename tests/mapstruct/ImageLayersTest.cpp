/*
 * Tests the image layer store and the window that adjusts an image layer, both driven through
 * shared program globals. The fixture resets program state, builds a 4 x 3 map on a two-level
 * terrain set and makes one image layer placed last in the draw order. Pictures are written as
 * one-colour files under pics/ and loaded into entries of that layer. Window() then builds a fresh
 * window aimed at the layer. Dialogs are answered by answers queued before the call that asks, and
 * Dialogs::Asked records what was asked, so checks can read titles, filters and texts afterwards.
 */
#include "CaptionFit.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Image_layers.h"
#include "mapedit/forms/TMAPAdjustImageLayer.h"
#include "mapedit/forms/TMapGetPinToLvl.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace {

// A 4 x 3 map on a terrain set of two zoom levels (cells stepping 20 and 40 pixels).
class ImageLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting first makes each test start from the same globals whatever the previous test
        // left.
        QelTest::ResetProgramState();
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].Kind = 1;
        TerrainSymbolSets[0].GridKind = 3;
        TerrainSymbolSets[0].ZoomCount = 2;
        // Steps are indexed by zoom level, so at level 0 the map spans 4 x 20 = 80 by 3 x 20 = 60
        // pixels, the size the tool tip and the scale-to-map checks expect.
        HexStepX = {20, 40};
        HexStepY = {20, 40};
        ZoomLevel = 0;
        MapData.MapCols = 4;
        MapData.MapRows = 3;
        // The cell count is set by hand and must agree with 4 columns x 3 rows.
        MapData.MapHexCount = 12;
        MapData.MapLoaded = 1;
        dir_ = QelTest::ProgramDir();
        // maps/ sits beside pics/ under the program folder; the scaled pictures the later tests
        // save go into maps/.
        MapFileName = dir_ + "maps/m.qm3";
        QDir().mkpath(dir_ + "maps");
        QDir().mkpath(dir_ + "pics");
        // Pushed last in the draw order, the new layer is the top one when a test starts.
        layer_ = NewImageLayer();
        LayerDrawOrder.push_back(layer_);
        // Cleared after setup so a test sees only what its own steps mark.
        MapModified = 0;
    }
    void TearDown() override
    {
        // The window is dropped while the layer store it points into still holds its layer.
        window_.reset();
        QelTest::ResetProgramState();
    }
    // A picture file of the size in one colour.
    QString Picture(const QString& name, int w, int h, QRgb colour) const
    {
        // A single colour lets Pixel0 check, after loading, that the right picture went into the
        // right entry.
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir_ + "pics/" + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Adds an entry holding the picture.
    int AddPicture(const QString& path)
    {
        // The index AppendImageEntry returns is the entry the picture is loaded into.
        const int i = AppendImageEntry(layer_);
        EXPECT_TRUE(LoadLayerImage(layer_, i, path, true, 0));
        return i;
    }
    std::vector<map_image_struct>& Images() { return MapLayers[std::size_t(layer_)].LayerImages; }
    // Reads the level-0 bitmap and masks off alpha so the check compares RGB only.
    static QRgb Pixel0(const map_image_struct& img) { return img.ImageBitmaps[0]->Image().pixel(0, 0) & 0xFFFFFF; }
    TMAPAdjustImageLayer* Window()
    {
        // Each call replaces the previous window; the target is set before FormActivate so
        // activation shows that layer.
        window_ = std::make_unique<TMAPAdjustImageLayer>();
        window_->SetTargetLayer(layer_);
        window_->FormActivate();
        return window_.get();
    }
    QString dir_;
    int layer_ = -1;
    std::unique_ptr<TMAPAdjustImageLayer> window_;
};

TEST_F(ImageLayers, AnEmptyLayerLetsTheLevelBeChosenUntilItHasAnImage)
{
    TMAPAdjustImageLayer* w = Window();
    // An empty layer opens at level 1, with the image controls off and the level arrows on.
    EXPECT_EQ(w->Level, 1);
    EXPECT_FALSE(w->imgBox->isEnabled());
    EXPECT_FALSE(w->XBMPBtn->isEnabled());
    EXPECT_TRUE(w->zmUD->isEnabled());
    w->zmUDClick(false);
    w->zmUDClick(false);   // not below level 0
    EXPECT_EQ(w->Level, 0);
    // The label counts from one, so level 0 reads "Level: 1"; with level 0 the down button turns
    // off and the up button stays on.
    EXPECT_EQ(w->ZmLbl->text(), QStringLiteral("Level: 1"));
    EXPECT_TRUE(w->MMScaleUp->isEnabled());
    EXPECT_FALSE(w->MMScaleDn->isEnabled());
    EXPECT_EQ(w->zmUD->toolTip(), QStringLiteral("Map Cells: 20 x 20 Pixels 3 Rows x 4 Cols 80 x 60 Pixels"));

    Dialogs::QueueOpen(Picture("a.bmp", 8, 6, 0xFF0000));
    // The queued Open answer supplies the picture; the entry takes the level chosen then (0) at
    // the origin, and from then the level arrows are locked.
    w->btnAddImgClick();
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_EQ(Images()[0].ImageLevel, 0);
    EXPECT_EQ(Images()[0].ImagePositions[0], QPoint(0, 0));
    EXPECT_FALSE(w->zmUD->isEnabled());
    EXPECT_EQ(w->Grid->item(1, 0)->text(), QStringLiteral("a.bmp"));
    // Three cells are joined so one check covers "8", "6" and "6".
    EXPECT_EQ(w->Grid->item(1, 1)->text() + w->Grid->item(1, 2)->text() + w->Grid->item(1, 6)->text(), QStringLiteral("866"));
    EXPECT_EQ(CurrentLayer, layer_);
    EXPECT_EQ(MapModified, 1);
}

TEST_F(ImageLayers, ACancelledAddLeavesANoneRowThatRemoveTakesAway)
{
    TMAPAdjustImageLayer* w = Window();
    // A cancelled Open still adds an entry, shown as "None" and "-" and selected.
    Dialogs::QueueCancel(Dialogs::Kind::Open);
    w->btnAddImgClick();
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_EQ(w->Grid->item(1, 0)->text(), QStringLiteral("None"));
    EXPECT_EQ(w->Grid->item(1, 1)->text(), QStringLiteral("-"));
    EXPECT_EQ(w->GridRow, 1);
    // Removing it leaves the layer empty, so the level can be chosen again and nothing is
    // selected.
    w->XBMPBtnClick();
    EXPECT_TRUE(Images().empty());
    EXPECT_TRUE(w->zmUD->isEnabled());
    EXPECT_EQ(w->SelectedImage, -1);
}

TEST_F(ImageLayers, RemovingTheMiddleImageKeepsTheOthersWithTheirPicturesEvenWhenTheirFilesAreGone)
{
    const QString a = Picture("a.bmp", 4, 4, 0xFF0000), b = Picture("b.bmp", 5, 5, 0x00FF00), c = Picture("c.bmp", 6, 6, 0x0000FF);
    // c's file is deleted after loading, so c's picture exists only in its bitmap.
    for (const QString& p : {a, b, c}) AddPicture(p);
    QFile::remove(c);
    TMAPAdjustImageLayer* w = Window();
    // Row 0 of the grid holds column titles, so row 2 is entry 1, b.bmp.
    w->SelectImageRow(2);
    w->XBMPBtnClick();
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_EQ(Images()[0].ImageFile, a);
    EXPECT_EQ(Images()[1].ImageFile, c);
    EXPECT_EQ(Pixel0(Images()[0]), 0xFF0000u);
    EXPECT_EQ(Pixel0(Images()[1]), 0x0000FFu);
    // The selection moves to entry 0, and the grid keeps its title row plus two.
    EXPECT_EQ(w->SelectedImage, 0);
    EXPECT_EQ(w->Grid->rowCount(), 3);
}

TEST_F(ImageLayers, DraggingTheSelectedRowMovesItsImageAndAReleaseOnThePressMovesNothing)
{
    for (const char* n : {"a.bmp", "b.bmp", "c.bmp"}) AddPicture(Picture(n, 4, 4, 0x112233));
    TMAPAdjustImageLayer* w = Window();
    // Row 3 is entry 2, c.bmp.
    w->SelectImageRow(3);
    // Press and release on the same row: no move.
    w->GridMouseDown(3);
    w->GridMouseMove(3);
    w->GridMouseUp(3);
    EXPECT_EQ(ExtractFileName(Images()[2].ImageFile), QStringLiteral("c.bmp"));
    // Press on the selected row 3, drag to row 1.
    w->GridMouseDown(3);
    w->GridMouseMove(2);
    w->GridMouseMove(1);
    w->GridMouseUp(1);
    QStringList names;
    for (const auto& img : Images()) names << ExtractFileName(img.ImageFile);
    EXPECT_EQ(names, (QStringList{"c.bmp", "a.bmp", "b.bmp"}));
    EXPECT_EQ(w->GridRow, 1);
    // With three entries, index 3 is past the last; a move onto the same index is refused too.
    EXPECT_FALSE(MoveImage(layer_, 0, 3));   // beyond the last image
    EXPECT_FALSE(MoveImage(layer_, 1, 1));
}

TEST_F(ImageLayers, PositionFieldsTakeOnlyDigits)
{
    AddPicture(Picture("a.bmp", 4, 4, 0x112233));
    TMAPAdjustImageLayer* w = Window();
    struct Case { const char* typed; int x; };
    // Only digits are kept, so "12a3" gives 123; text with no digits leaves the last value; both
    // level positions take the value.
    const Case cases[] = {{"12a3", 123}, {"", 123}, {"xy", 123}, {"7", 7}};
    for (const Case& c : cases) {
        w->meImgX->setText(QLatin1String(c.typed));
        EXPECT_EQ(Images()[0].ImagePositions[0].x(), c.x) << c.typed;
        EXPECT_EQ(Images()[0].ImagePositions[1].x(), c.x) << c.typed;
    }
    // Grid column 3 shows the x position.
    EXPECT_EQ(w->Grid->item(1, 3)->text(), QStringLiteral("7"));
    w->meImgY->setText(QStringLiteral("4"));
    EXPECT_EQ(Images()[0].ImagePositions[0].y(), 4);
}

TEST_F(ImageLayers, TransparencyBuildsAndDropsTheMask)
{
    AddPicture(Picture("a.bmp", 4, 4, 0x112233));
    TMAPAdjustImageLayer* w = Window();
    w->cbTrans->setChecked(true);
    // The handler reads the box: checked builds a level-0 mask, unchecked frees it.
    w->cbTransClick();
    EXPECT_EQ(Images()[0].ImageTransparent, 1);
    ASSERT_NE(Images()[0].ImageMasks[0], nullptr);
    w->cbTrans->setChecked(false);
    w->cbTransClick();
    EXPECT_EQ(Images()[0].ImageTransparent, 0);
    EXPECT_EQ(Images()[0].ImageMasks[0], nullptr);
}

TEST_F(ImageLayers, ScaleToMapSavesABmpAndKeepsTheWholePath)
{
    AddPicture(Picture("map size.bmp", 80, 60, 0x112233));
    AddPicture(Picture("small.png", 8, 6, 0x445566));
    TMAPAdjustImageLayer* w = Window();
    w->SelectImageRow(1);
    // The first picture is already 80 x 60, the map's size at level 0, so no save is asked for.
    w->ScaleMpClick();   // already the map's size: nothing asked
    EXPECT_TRUE(Dialogs::Asked().empty());

    w->SelectImageRow(2);
    // A nonzero position shows that scaling moves the picture back to the origin.
    Images()[1].ImagePositions[0] = QPoint(5, 5);
    Dialogs::QueueSave(dir_ + "maps/stretched.png");
    MapModified = 0;
    w->ScaleMpClick();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Save Scaled Image "));
    EXPECT_EQ(Dialogs::Asked().back().filter, QStringLiteral("Windows Bitmap Files (*.BMP)|*.bmp|All Files|*.*"));
    // The save appends ".bmp" to the chosen name even though it ends in ".png", and the entry
    // keeps the whole path.
    const QString saved = dir_ + "maps/stretched.png.bmp";
    EXPECT_EQ(Images()[1].ImageFile, saved);
    EXPECT_EQ(Images()[1].ImagePositions[0], QPoint(0, 0));
    EXPECT_EQ(Images()[1].ImageBitmaps[0]->Width(), 80);
    EXPECT_EQ(Images()[1].ImageBitmaps[0]->Height(), 60);
    TBitmap back;
    ASSERT_TRUE(back.LoadFromFile(saved));
    EXPECT_EQ(back.Width(), 80);
    EXPECT_EQ(MapModified, 1);

    // An existing file is replaced only after "Yes"; a failed save names the file.
    Images()[1].ImageBitmaps[0]->SetSize(10, 10);
    Dialogs::QueueSave(saved);
    Dialogs::QueueButton(2);
    EXPECT_EQ(ScaleImageToMap(layer_, 1, 0), -1);
    // The folder does not exist, so the save fails, the message names the file and the entry keeps
    // its earlier file.
    const QString bad = dir_ + "no folder/x.bmp";
    Dialogs::QueueSave(bad);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_EQ(ScaleImageToMap(layer_, 1, 0), -1);
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("File Error"));
    EXPECT_TRUE(Dialogs::Asked().back().text.contains(bad));
    EXPECT_EQ(Images()[1].ImageFile, saved);
}

// A scaled picture that does not read back (the map is larger than any picture may be, so the
// stretch is empty): the entry stays as it was, the file the scaling made is taken away again and
// a file that was there before stays.
TEST_F(ImageLayers, AScaledPictureThatDoesNotReadBackLeavesNoNewFile)
{
    const QString small = Picture("small.png", 8, 6, 0x445566);
    AddPicture(small);
    // At level 0 that is 5000 x 20 = 100000 pixels each way.
    MapData.MapCols = 5000;
    MapData.MapRows = 5000;
    QelTest::WriteAll(dir_ + "maps/there.bmp", "old");
    struct Case {
        const char* name;
        bool existed;
    };
    for (const Case& c : {Case{"maps/new", false}, Case{"maps/there", true}}) {
        SCOPED_TRACE(c.name);
        Dialogs::QueueSave(dir_ + c.name);
        if (c.existed) Dialogs::QueueButton(1);   // replace it
        MapModified = 0;
        EXPECT_EQ(ScaleImageToMap(layer_, 0, 0), -1);
        EXPECT_EQ(QFile::exists(dir_ + c.name + ".bmp"), c.existed);
        EXPECT_EQ(Images()[0].ImageFile, small);
        EXPECT_EQ(Images()[0].ImageBitmaps[0]->Width(), 8);
        EXPECT_EQ(MapModified, 0);
    }
    // Every queued answer was used, so each case asked exactly what it queued.
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(ImageLayers, ScalingALayerToAnotherLevel)
{
    AddPicture(Picture("a.bmp", 10, 6, 0x112233));
    AddPicture(Picture("b.bmp", 3, 3, 0x445566));
    // Position (5, 7) at level 0, used to check how positions scale.
    Images()[1].ImagePositions[0] = QPoint(5, 7);
    // A symbols layer placed first shows the order check covers layers the scaling must not touch.
    const int other = NewSymbolsLayer();
    LayerDrawOrder.insert(LayerDrawOrder.begin(), other);
    const std::vector<std::int32_t> order = LayerDrawOrder;

    // The second save cancelled: no new layer remains, the order is as it was, and the picture
    // the first save made is gone again; a file that was there before and was replaced stays.
    QelTest::WriteAll(dir_ + "maps/there.bmp", "old");
    struct Cancelled {
        const char* first;
        bool existed;
    };
    for (const Cancelled& c : {Cancelled{"maps/a2", false}, Cancelled{"maps/there", true}}) {
        SCOPED_TRACE(c.first);
        Dialogs::QueueSave(dir_ + c.first);
        if (c.existed) Dialogs::QueueButton(1);   // replace it
        Dialogs::QueueCancel(Dialogs::Kind::Save);
        EXPECT_EQ(ScaleLayerToLevel(layer_, 0, 1, 2), -1);
        EXPECT_EQ(LayerDrawOrder, order);
        EXPECT_EQ(QFile::exists(dir_ + c.first + ".bmp"), c.existed);
    }

    // One save per image: "a3" gains ".bmp" while "b2.BMP" keeps its own ending.
    Dialogs::QueueSave(dir_ + "maps/a3");
    Dialogs::QueueSave(dir_ + "maps/b2.BMP");
    const int made = ScaleLayerToLevel(layer_, 0, 1, 2);
    ASSERT_GE(made, 0);
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Save New Zoom Level Image (b.bmp)"));
    const layer_struct& l = MapLayers[std::size_t(made)];
    // The new layer is named after the count, made hidden and appended last to the draw order.
    EXPECT_EQ(l.LayerName, QStringLiteral("Image Layer 2"));
    EXPECT_EQ(l.LayerVisible, 0);
    ASSERT_EQ(l.LayerImages.size(), 2u);
    EXPECT_EQ(l.LayerImages[0].ImageFile, dir_ + "maps/a3.bmp");
    EXPECT_EQ(l.LayerImages[1].ImageFile, dir_ + "maps/b2.BMP");
    // Steps go from 20 to 40, so the 10-wide picture becomes 20 wide and (5, 7) becomes (10, 14),
    // at level 1.
    EXPECT_EQ(l.LayerImages[0].ImageBitmaps[0]->Width(), 20);
    EXPECT_EQ(l.LayerImages[1].ImagePositions[0], QPoint(10, 14));
    EXPECT_EQ(l.LayerImages[1].ImageLevel, 1);
    EXPECT_EQ(LayerDrawOrder.back(), made);
}

TEST_F(ImageLayers, PinToLevelOnASetOfOneLevel)
{
    struct Case { int levels, base; bool plus, minus; int ok; };
    // OK returns the base level plus one (0→1, 1→2, 2→3); the plus arrow is off at the top level,
    // the minus arrow off when there is only one level, and Cancel returns -1.
    const Case cases[] = {{1, 0, false, false, 1}, {3, 1, true, true, 2}, {3, 2, false, true, 3}};
    for (const Case& c : cases) {
        TerrainSymbolSets[0].ZoomCount = c.levels;
        BaseZoomLevel = c.base;
        TMapGetPinToLvl d;
        d.FormActivate();
        EXPECT_EQ(d.QZmP->isEnabled(), c.plus) << c.levels << "/" << c.base;
        EXPECT_EQ(d.QZmM->isEnabled(), c.minus) << c.levels << "/" << c.base;
        d.btnOkClick();
        EXPECT_EQ(d.result(), c.ok);
        d.btnCancelClick();
        EXPECT_EQ(d.result(), -1);
    }
}

// Every caption shows whole at the program's font, and the list's columns hold their titles and
// a picture's five-digit positions.
TEST_F(ImageLayers, TheWindowShowsEveryCaptionAndListCellWhole)
{
    const int i = AddPicture(Picture("a-picture-with-a-long-name.bmp", 64, 48, 0x00FF00));
    // Five-digit positions make the widest values the position columns must hold.
    Images()[std::size_t(i)].ImagePositions[0] = QPoint(31999, 31999);
    TMAPAdjustImageLayer* w = Window();
    EXPECT_EQ(QelTest::ClippedCaptions(w), QStringList());
    TMapGetPinToLvl pin;
    pin.FormActivate();
    EXPECT_EQ(QelTest::ClippedCaptions(&pin), QStringList());

    const QFontMetrics fm(w->Grid->font());
    int shown = 0;
    // Two rows (titles and the picture) by columns 1 to 6 give twelve cells; each must fit its
    // column, and shown counts cells whose column ends inside the viewport.
    for (int row = 0; row < 2; ++row)
        for (int c = 1; c < 7; ++c) {
            ASSERT_NE(w->Grid->item(row, c), nullptr);
            const QString text = w->Grid->item(row, c)->text();
            EXPECT_GT(w->Grid->columnWidth(c), fm.horizontalAdvance(text)) << text.toStdString();
            shown += w->Grid->columnViewportPosition(c) + w->Grid->columnWidth(c) <= w->Grid->viewport()->width();
        }
    EXPECT_EQ(shown, 12);   // no column lies beyond the list's edge
}

TEST_F(ImageLayers, TheTargetIsTheGivenImageLayerElseTheTopOneElseANewOne)
{
    TMAPAdjustImageLayer w;
    const int sym = NewSymbolsLayer();
    LayerDrawOrder.push_back(sym);
    // A symbols layer is not an image layer, so the target falls back to the top image layer,
    // layer_.
    w.SetTargetLayer(sym);
    EXPECT_EQ(w.TargetLayer, layer_);
    FreeLayer(layer_);
    RebuildLayerOrder();
    // With no image layer left, -1 makes a new one and appends it last in the draw order.
    w.SetTargetLayer(-1);
    ASSERT_GE(w.TargetLayer, 0);
    EXPECT_EQ(MapLayers[std::size_t(w.TargetLayer)].LayerType, LayerImage);
    EXPECT_EQ(LayerDrawOrder.back(), w.TargetLayer);
}

TEST_F(ImageLayers, ASavedMapReopensWithItsImagesAndPictures)
{
    AddPicture(Picture("a.png", 6, 4, 0xFF0000));
    AddPicture(Picture("b.bmp", 3, 2, 0x00FF00));
    Images()[1].ImagePositions[0] = QPoint(9, 8);
    // Transparency on the second entry lets the read-back check cover it.
    SetImageTransparency(layer_, 1, true);
    ASSERT_EQ(WriteMapFile(MapFileName), 1);
    // The globals are cleared so the read starts empty; bitmaps are loaded in a separate step
    // after the map is read.
    ResetLayerStoreGlobals();
    ASSERT_EQ(ReadMapFile(0, MapFileName), 1);
    ASSERT_EQ(LoadImageLayerBitmaps(MapFileName), 0);
    std::vector<int> imageSlots;
    ASSERT_EQ(ListImageLayers(imageSlots), 1);
    const auto& images = MapLayers[std::size_t(imageSlots[0])].LayerImages;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].ImageBitmaps[0]->Width(), 6);
    EXPECT_EQ(Pixel0(images[0]), 0xFF0000u);
    EXPECT_EQ(images[1].ImagePositions[0], QPoint(9, 8));
    EXPECT_EQ(images[1].ImageTransparent, 1);
}

}  // namespace
