/*
 * Drives the new-map dialog's image panel through its own widgets, checking that queued pictures
 * become image layers written beside the saved map, and calls the layer builder and its file
 * naming directly. SetUp makes a three-level terrain set in a scratch folder. Dialog opens a 15 by
 * 12 map form. Queue answers the file-open request before clicking, then sets the position, chop
 * and scale of the picture just taken. Dialog answers are queued ahead of each click and consumed
 * in order, and the first test checks that none is left over.
 */
#include "MainFormFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "mapstruct/Image_sources.h"
#include "mapstruct/forms/TMAPCreateNew.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Map_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

// New maps of 15 x 12 squares on a set of three levels (20, 30 and 40 pixels), with images queued.
class ImageSources : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Edition = 1;
        ASSERT_EQ(InitProgramFolders(), 1);
        dir_ = QelTest::ProgramDir() + "made/";
        QDir().mkpath(dir_);
        QDir().mkpath(dir_ + "pics");
        // Three levels of 20, 30 and 40 pixels per square; the tests size the map by the last one,
        // 15 x 40 = 600 by 12 x 40 = 480.
        ASSERT_TRUE(CreateNewTerrainSet(dir_ + "squares.tst", 3, {20, 30, 40}));
        ResetAllData();
        // The set's name is assigned after the reset so it is in place when the dialog reads it;
        // the scaling test repeats this after each of its own resets.
        TerrainSetFileName = dir_ + "squares.tst";
    }
    // A picture whose pixel (x, y) is (x, y, 50), so every tile shows where it came from.
    QString Picture(const QString& name, int w, int h) const
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 50));
        const QString path = dir_ + "pics/" + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }
    std::unique_ptr<TMAPCreateNew> Dialog()
    {
        auto d = std::make_unique<TMAPCreateNew>();
        // FormActivate prepares the panel before any setting; the row and column counts of 12 and
        // 15 are what the expected positions and the 600 x 480 scale target assume.
        d->FormActivate();
        d->cbMapFolder->setChecked(false);
        d->SetRowCount(12);
        d->SetColCount(15);
        return d;
    }
    void Queue(TMAPCreateNew* d, const QString& picture, int x, int y, bool chop, bool scale)
    {
        // The open answer must be queued before DigitalClick, which asks for the picture; X, Y,
        // chop and scale then apply to that newly queued record.
        Dialogs::QueueOpen(picture);
        d->DigitalClick();
        d->XUD->SetPosition(x);
        d->YUD->SetPosition(y);
        d->Chopper->setChecked(chop);
        if (scale) d->ScaleToMap->click();
    }
    static const layer_struct& L(int slot) { return MapLayers[std::size_t(slot)]; }
    // Only the first bitmap is read, and the alpha byte is masked off so pixels compare as plain
    // RGB.
    static QRgb At(const map_image_struct& img, int x, int y) { return img.ImageBitmaps[0]->Image().pixel(x, y) & 0xFFFFFF; }
    QString dir_;
};

TEST_F(ImageSources, CreationBuildsOneLayerPerQueuedImageBesideTheMap)
{
    auto d = Dialog();
    Queue(d.get(), Picture("whole.png", 30, 20), 5, 7, false, false);
    Queue(d.get(), Picture("chopped.bmp", 100, 100), 10, 20, true, false);
    Dialogs::QueueSave(dir_ + "Test");
    d->OKBtnClick();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(MapFileName, dir_ + "Test.qm3");

    // Both layers lie above the default layers, in queue order.
    ASSERT_GE(LayerDrawOrder.size(), 3u);
    // The two image layers are the last two entries of the draw order; the size check guarantees
    // at least one default layer below them.
    const int first = LayerDrawOrder[LayerDrawOrder.size() - 2], second = LayerDrawOrder.back();
    const layer_struct& a = L(first);
    EXPECT_EQ(a.LayerName, QStringLiteral("Image Layer 0"));
    EXPECT_EQ(a.LayerVisible, 1);
    EXPECT_EQ(a.ZoomFromPercent, 10);
    EXPECT_EQ(a.ZoomToPercent, 200);
    ASSERT_EQ(a.LayerImages.size(), 1u);
    // The file sits beside Test.qm3 and is named from the map's base name, layer 0, ZM3 and piece
    // 01.
    EXPECT_EQ(ExtractFileName(a.LayerImages[0].ImageFile), QStringLiteral("Test_L0_ZM3_01.BMP"));
    EXPECT_TRUE(QFile::exists(dir_ + "Test_L0_ZM3_01.BMP"));
    EXPECT_EQ(a.LayerImages[0].ImageLevel, 2);
    EXPECT_EQ(a.LayerImages[0].ImagePositions[0], QPoint(5, 7));
    // Only the first position slot holds the placement; the next one reads (-1, -1).
    EXPECT_EQ(a.LayerImages[0].ImagePositions[1], QPoint(-1, -1));

    const layer_struct& b = L(second);
    EXPECT_EQ(b.LayerName, QStringLiteral("Image Layer 1"));
    ASSERT_EQ(b.LayerImages.size(), 9u);
    // A 100-pixel side chopped into three gives 33, 33 and the remainder 34 for the last piece.
    const int sizes[] = {33, 33, 34};
    for (int t = 0; t < 9; ++t) {
        SCOPED_TRACE(t);
        const map_image_struct& img = b.LayerImages[std::size_t(t)];
        // Pieces are stored row by row; for example piece 5 is row 1, column 2, placed at (10 +
        // 66, 20 + 33) = (76, 53).
        const int row = t / 3, column = t % 3;
        EXPECT_EQ(ExtractFileName(img.ImageFile), QStringLiteral("Test_L1_ZM3_0%1.BMP").arg(t));
        EXPECT_TRUE(QFile::exists(dir_ + QStringLiteral("Test_L1_ZM3_0%1.BMP").arg(t)));
        EXPECT_EQ(img.ImageBitmaps[0]->Width(), sizes[column]);
        EXPECT_EQ(img.ImageBitmaps[0]->Height(), sizes[row]);
        EXPECT_EQ(img.ImagePositions[0], QPoint(10 + column * 33, 20 + row * 33));
        // Cut from the picture's own corner (column x 33, row x 33), not shifted by the position.
        EXPECT_EQ(At(img, 0, 0), qRgb(column * 33, row * 33, 50) & 0xFFFFFFu);
    }

    // The map written again by the main window reopens with its layers and pictures.
    ASSERT_EQ(WriteMapFile(MapFileName), 1);
    // Clearing everything before loading shows that the layers come back from the written file,
    // not from memory.
    ResetAllData();
    ASSERT_EQ(LoadMap(nullptr, dir_ + "Test.qm3", MapOpening::Tool), 1);
    std::vector<int> images;
    ASSERT_EQ(ListImageLayers(images), 2);
    const auto& reread = L(images[1]).LayerImages;
    ASSERT_EQ(reread.size(), 9u);
    ASSERT_NE(reread[4].ImageBitmaps[0], nullptr);
    // Piece 4 is row 1, column 1, so it sits at (10 + 33, 20 + 33) and its corner pixel comes from
    // (33, 33) of the picture.
    EXPECT_EQ(reread[4].ImagePositions[0], QPoint(43, 53));
    EXPECT_EQ(At(reread[4], 0, 0), qRgb(33, 33, 50) & 0xFFFFFFu);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(ImageSources, ScalingToTheMapStretchesUnlessOneSideAlreadyMatches)
{
    // The map is 15 x 40 by 12 x 40 pixels at the last level.
    struct Case { int w, h; bool stretched; };
    // 300 x 240 matches neither 600 nor 480 and is stretched by two; 600 x 100 matches the width
    // and 70 x 480 the height, so those are copied unscaled onto a 600 x 480 white bitmap.
    const Case cases[] = {{300, 240, true}, {600, 100, false}, {70, 480, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        ResetAllData();
        TerrainSetFileName = dir_ + "squares.tst";
        auto d = Dialog();
        Queue(d.get(), Picture("scan.png", c.w, c.h), 9, 9, false, true);
        // With scaling on, the X position box is disabled and the image is placed at (0, 0).
        EXPECT_FALSE(d->XUD->isEnabled());
        Dialogs::QueueSave(dir_ + "Scaled" + QString::number(c.w));
        d->OKBtnClick();
        ASSERT_EQ(d->result(), QDialog::Accepted);
        const map_image_struct& img = L(LayerDrawOrder.back()).LayerImages.at(0);
        EXPECT_EQ(img.ImageBitmaps[0]->Width(), 600);
        EXPECT_EQ(img.ImageBitmaps[0]->Height(), 480);
        EXPECT_EQ(img.ImagePositions[0], QPoint(0, 0));
        if (c.stretched) {
            // Stretching by two maps target pixel (599, 479) back to source pixel (299, 239).
            EXPECT_EQ(At(img, 599, 479), qRgb(299, 239, 50) & 0xFFFFFFu);
        } else {
            EXPECT_EQ(At(img, 20, 20), qRgb(20, 20, 50) & 0xFFFFFFu);   // copied unscaled
            EXPECT_EQ(At(img, 599, 479), 0xFFFFFFu);                   // the rest stays white
        }
    }
}

TEST_F(ImageSources, ThePanelShowsStoresAndRemovesQueuedImages)
{
    auto d = Dialog();
    // Before any picture is queued, only the button that adds one is enabled; the remove button
    // and position box are not.
    EXPECT_TRUE(d->Digital->isEnabled());
    EXPECT_FALSE(d->XMapBmp->isEnabled());
    EXPECT_FALSE(d->PosBox->isEnabled());
    Queue(d.get(), Picture("a.png", 30, 20), 3, 4, false, false);
    EXPECT_EQ(d->BmpInfLbl->text(), QStringLiteral("BMP Info: Format: 24Bit Size 30 x 20"));
    EXPECT_EQ(d->BmpNamLbl->text(), QStringLiteral("Map Name:") + dir_ + "pics/a.png");
    EXPECT_EQ(d->ScanList->item(0)->text(), QStringLiteral("a.png"));

    // Paste level: all levels, then level 1; the record keeps AllLevels and PasteLevel 0.
    for (int i = 0; i < 5; ++i) d->PasteLevelClick(1);
    EXPECT_EQ(d->ZmLbl->text(), QStringLiteral("Paste BMP to Zoom Level: All"));
    d->StoreImageSourceSettings();
    for (int i = 0; i < 3; ++i) d->PasteLevelClick(-1);
    EXPECT_EQ(d->ZmLbl->text(), QStringLiteral("Paste BMP to Zoom Level:1"));
    d->StoreImageSourceSettings();
    EXPECT_EQ(d->ImageSources[0].AllLevels, 1);
    EXPECT_EQ(d->ImageSources[0].PasteLevel, 0);
    EXPECT_EQ(d->ImageSources[0].X, 3);

    Queue(d.get(), Picture("b.bmp", 8, 8), 1, 1, true, false);
    // Selecting the first record leaves the second with its Chop of 1 and loads the first record's
    // X of 3 back into the panel.
    d->ScanListClick(0);   // the second record keeps its settings
    EXPECT_EQ(d->ImageSources[1].Chop, 1);
    EXPECT_EQ(d->XUD->Position(), 3);
    // Each click removes one record, so two clicks empty the queue and leave nothing selected.
    d->XMapBmpClick();
    d->XMapBmpClick();
    EXPECT_TRUE(d->ImageSources.empty());
    EXPECT_EQ(d->SelectedImage, -1);
    EXPECT_FALSE(d->XMapBmp->isEnabled());
    EXPECT_FALSE(d->ScaleToMap->isEnabled());
    EXPECT_EQ(d->BmpNamLbl->text(), QStringLiteral("Map Name:-"));
}

TEST_F(ImageSources, ATileTakesNoImages)
{
    auto d = Dialog();
    Queue(d.get(), Picture("a.png", 30, 20), 0, 0, false, false);
    // The box is enabled by hand so the clicks below act on it.
    d->TileCB->setEnabled(true);
    struct Case { int answer; bool tile; std::size_t queued; };
    // Answer 2 keeps the queued picture and unchecks the box again; answer 1 removes the picture
    // and keeps the box checked.
    const Case cases[] = {{2, false, 1}, {1, true, 0}};
    for (const Case& c : cases) {
        d->TileCB->setChecked(true);
        Dialogs::QueueButton(c.answer);
        d->TileCBClick();
        EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Tiles do not support image overlays. Remove existing image overlays?"));
        EXPECT_EQ(d->TileCB->isChecked(), c.tile);
        EXPECT_EQ(d->ImageSources.size(), c.queued);
    }
    // With the tile box checked, adding a picture only shows a message, which the queued 1
    // answers, and nothing is queued.
    Dialogs::QueueButton(1);
    d->DigitalClick();
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Image layers are not supported when creating tiles."));
    EXPECT_TRUE(d->ImageSources.empty());
}

TEST_F(ImageSources, APictureThatCannotBeSavedMakesNoLayer)
{
    // The map size is set directly, with no dialog, so the builder has a 2 x 2 map to work on.
    MapData.MapCols = 2;
    MapData.MapRows = 2;
    MapData.MapHexCount = 4;
    // The "no folder" directory is never created, so writing the layer's picture beside this map
    // fails.
    MapFileName = dir_ + "no folder/m.qm3";
    ScanMap_struct src;
    src.FilePath = Picture("a.png", 6, 6);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // -1 means no layer was made; the queued message answer closes the File Error box.
    EXPECT_EQ(BuildImageLayerFromSource(src, 0, {20}, {20}), -1);
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("File Error"));
    // A source picture that does not exist also gives -1.
    src.FilePath = dir_ + "pics/missing.png";
    EXPECT_EQ(BuildImageLayerFromSource(src, 0, {20}, {20}), -1);
    // The name keeps the map's folder and base name and appends the layer index, ZM with the third
    // argument, the given suffix and .BMP.
    EXPECT_EQ(ImageLayerFilePath("C:\\M\\Test.QM3", 0, 3, "01"), QStringLiteral("C:\\M\\Test_L0_ZM3_01.BMP"));
}

}  // namespace
