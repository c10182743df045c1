// The images of the image layers cut along with a trimmed map edge: moved, cut, dropped, and
// written beside the map under the new map's name without writing over any file that was there.
#include "MapsFolderFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "mapstruct/Image_layers.h"
#include "mapstruct/Map_resize.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "view/Map_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

namespace {

// A 10 x 8 square map on a set of three levels (steps 20, 40 and 80 pixels) with one image layer.
class ImageTrim : public MapsFolderFixture {
protected:
    void SetUp() override
    {
        MapsFolderFixture::SetUp();
        QDir().mkpath(QelTest::ProgramDir() + "pics/");
        MakeMap();
    }
    void MakeMap(bool withImages = true)
    {
        ASSERT_TRUE(CreateNewTerrainSet(dir_ + "set.tst", 3, {20, 40, 80}));
        ASSERT_EQ(HexStepX[2], 80);
        MapData.MapCols = 10;
        MapData.MapRows = 8;
        MapData.MapHexCount = 80;
        MapData.MapLoaded = 1;
        MapFileName = dir_ + "old.qm3";
        LayerDrawOrder.push_back(NewSymbolsLayer());
        if (!withImages) return;
        layer_ = NewImageLayer();
        LayerDrawOrder.push_back(layer_);
    }
    // A picture whose pixel (x, y) has red x and green y (modulo 256).
    QString Picture(const QString& name, int w, int h, const char* format = nullptr)
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x & 255, y & 255, 7));
        const QString path = QelTest::ProgramDir() + "pics/" + name;
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    int Add(const QString& path, int level, int x, int y)
    {
        const int i = AppendImageEntry(layer_);
        EXPECT_TRUE(LoadLayerImage(layer_, i, path, true, level));
        Images()[std::size_t(i)].ImagePositions[0] = QPoint(x, y);
        return i;
    }
    std::vector<map_image_struct>& Images() { return MapLayers[std::size_t(layer_)].LayerImages; }
    map_image_struct& Image(int i) { return Images()[std::size_t(i)]; }
    QSize Size(int i) { return Image(i).ImageBitmaps[0]->Image().size(); }
    QStringList Files() const
    {
        QStringList all = QDir(dir_).entryList({"*.bmp"}, QDir::Files);
        all += QDir(QelTest::ProgramDir() + "pics/").entryList(QDir::Files);
        all.sort();
        return all;
    }

    int layer_ = -1;
    ImageTrimRun run_;
};

TEST_F(ImageTrim, EachEdgeCutsMovesOrDropsTheImagesOfItsLevel)
{
    struct Case {
        const char* name;
        std::function<void()> op;
        // image: level, x, y, w, h
        int level, x, y, w, h;
        // afterwards: x, y, w, h (w 0: the image left its layer), and the file it names
        int ex, ey, ew, eh;
        const char* file;   // "": unchanged
    };
    auto right = [this](int k) { return std::function<void()>([this, k] { TrimMapColumnsRight(k, true, dir_, "new", run_); }); };
    auto left = [this](int k) { return std::function<void()>([this, k] { TrimMapColumnsLeft(k, true, dir_, "new", run_); }); };
    auto top = [this](int k) { return std::function<void()>([this, k] { TrimMapRowsTop(k, true, dir_, "new", run_); }); };
    auto bottom = [this](int k) { return std::function<void()>([this, k] { TrimMapRowsBottom(k, true, dir_, "new", run_); }); };
    const Case cases[] = {
        // The whole map at level 0 loses two columns at the right.
        {"right whole", right(2), 0, 0, 0, 200, 160, 0, 0, 160, 160, "new_pic.bmp"},
        // At level 2 the strip is 2 x 80.
        {"right level 2", right(2), 2, 0, 0, 800, 640, 0, 0, 640, 640, "new_pic.bmp"},
        {"bottom", bottom(1), 0, 0, 0, 200, 160, 0, 0, 200, 140, "new_pic.bmp"},
        // Left: an image beyond the strip only moves, one reaching into it is cut and moved to 0.
        {"left moves", left(2), 0, 60, 10, 50, 50, 20, 10, 50, 50, ""},
        {"left cuts", left(2), 0, 30, 0, 50, 50, 0, 0, 40, 50, "new_pic.bmp"},
        {"left drops", left(2), 0, 0, 0, 40, 50, 0, 0, 0, 0, ""},
        {"top cuts", top(1), 0, 0, 5, 50, 50, 0, 0, 50, 35, "new_pic.bmp"},
        {"top moves", top(1), 0, 0, 25, 50, 50, 0, 5, 50, 50, ""},
        // Pictures below 2 x 2 are left alone.
        {"tiny", left(2), 0, 60, 0, 1, 1, 60, 0, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        run_ = {};
        MakeMap();
        for (const QString& f : QDir(dir_).entryList({"*.bmp"})) QFile::remove(dir_ + f);
        const int i = Add(Picture("pic.bmp", c.w, c.h), c.level, c.x, c.y);
        const QString before = Image(i).ImageFile;
        c.op();
        if (c.ew == 0) {
            EXPECT_TRUE(Images().empty());
            EXPECT_TRUE(QFile::exists(before));
            continue;
        }
        ASSERT_EQ(Images().size(), 1u);
        EXPECT_EQ(Image(i).ImagePositions[0], QPoint(c.ex, c.ey));
        EXPECT_EQ(Size(i), QSize(c.ew, c.eh));
        if (*c.file) {
            EXPECT_EQ(Image(i).ImageFile, dir_ + c.file);
            const QImage written(dir_ + c.file);
            EXPECT_EQ(written.size(), QSize(c.ew, c.eh));
            // The pixels kept are those of the part that stays.
            const int dx = c.x < 0 ? 0 : (c.ex == 0 && c.x > 0 ? c.w - c.ew : 0);
            const int dy = c.ey == 0 && c.y > 0 ? c.h - c.eh : 0;
            EXPECT_EQ(written.pixel(0, 0), qRgb(dx & 255, dy & 255, 7));
        } else {
            EXPECT_EQ(Image(i).ImageFile, before);
            EXPECT_TRUE(QDir(dir_).entryList({"*.bmp"}).isEmpty());
        }
    }
}

TEST_F(ImageTrim, TheFarEdgeIsThatOfEachLevelsOwnImages)
{
    // Two levels of three: the level-0 picture ends short of the map's edge and still loses a
    // whole strip of its level; at level 2 the far edge is that of the level-2 pictures.
    const int a = Add(Picture("a.bmp", 150, 100), 0, 0, 0);
    const int b = Add(Picture("b.bmp", 600, 100), 2, 0, 0);
    const int gone = Add(Picture("c.bmp", 40, 100), 2, 600, 0);
    ASSERT_EQ(gone, 2);
    ASSERT_TRUE(TrimMapColumnsRight(1, true, dir_, "new", run_));
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_EQ(Size(a), QSize(130, 100));
    // Level 2: far edge 640, cut line 560: b (0 .. 600) loses 40 columns, c (600 .. 640) leaves.
    EXPECT_EQ(Size(b), QSize(560, 100));
    EXPECT_EQ(Image(a).ImageFile, dir_ + "new_a.bmp");
    EXPECT_EQ(Image(b).ImageFile, dir_ + "new_b.bmp");
}

TEST_F(ImageTrim, NamesTakeAFreeFileAndAJpegIsWrittenAsBmp)
{
    // A name already starting with the new name (any case) keeps it, but the file that was there
    // stays: a free name is written. An existing "new_photo.bmp" stays too.
    const QString existing = dir_ + "NEWpic.bmp";
    ASSERT_TRUE(QelTest::WriteAll(existing, "old map's picture"));
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "new_photo.bmp", "another"));
    const int own = Add(Picture("NEWpic.bmp", 200, 40), 0, 0, 0);
    const int photo = Add(Picture("photo.JPG", 200, 40, "JPG"), 0, 0, 50);
    ASSERT_TRUE(TrimMapColumnsRight(1, true, dir_, "new", run_));
    EXPECT_EQ(Image(own).ImageFile, dir_ + "NEWpic_1.bmp");
    EXPECT_EQ(Image(photo).ImageFile, dir_ + "new_photo_1.bmp");
    EXPECT_EQ(QelTest::ReadAll(existing), "old map's picture");
    EXPECT_EQ(QelTest::ReadAll(dir_ + "new_photo.bmp"), "another");
    EXPECT_EQ(QImage(dir_ + "new_photo_1.bmp").width(), 180);
    // A later trim of the same operation writes its own file again.
    ASSERT_TRUE(TrimMapColumnsRight(1, true, dir_, "new", run_));
    EXPECT_EQ(Image(photo).ImageFile, dir_ + "new_photo_1.bmp");
    EXPECT_EQ(QImage(dir_ + "new_photo_1.bmp").width(), 160);
}

TEST_F(ImageTrim, MapsWithoutImagesOrWithoutTheBoxTouchNoFile)
{
    const int i = Add(Picture("pic.bmp", 200, 160), 0, 0, 0);
    const QStringList before = Files();
    ASSERT_TRUE(TrimMapColumnsRight(2, false, dir_, "new", run_));
    EXPECT_EQ(Size(i), QSize(200, 160));
    EXPECT_EQ(Files(), before);
    ResetAll();
    MakeMap(false);
    ASSERT_TRUE(TrimMapColumnsRight(2, true, dir_, "new", run_));
    ASSERT_TRUE(TrimMapColumnsLeft(0, true, dir_, "new", run_));
    EXPECT_EQ(Files(), before);
}

TEST_F(ImageTrim, FailedWriteKeepsThePictureAndSaysSo)
{
    const int i = Add(Picture("pic.bmp", 200, 160), 0, 0, 0);
    const QString before = Image(i).ImageFile;
    SetSafeFileCommitFailureForTests(true);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(TrimMapColumnsRight(2, true, dir_, "new", run_));
    SetSafeFileCommitFailureForTests(false);
    EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
    EXPECT_TRUE(Dialogs::Asked().back().text.contains("new_pic.bmp"));
    EXPECT_EQ(Image(i).ImageFile, before);
    EXPECT_EQ(Size(i), QSize(200, 160));
    EXPECT_EQ(MapData.MapCols, 8);
}

TEST_F(ImageTrim, CropAtColumnZeroWritesTheEdgeImagesAndTheReopenedMapShowsThem)
{
    // A transparent picture at the map's origin and one further right.
    const int edge = Add(Picture("edge.bmp", 200, 160), 0, 0, 0);
    SetImageTransparency(layer_, edge, true);
    const int inner = Add(Picture("inner.bmp", 40, 40), 0, 100, 60);
    ASSERT_TRUE(CropMapToSelection({0, 6 * 10 + 7}, "cut"));
    EXPECT_EQ(MapData.MapCols, 7);
    EXPECT_EQ(MapData.MapRows, 6);
    // The right edge: far edge 200, cut 140; the bottom: far edge 160, cut 120.
    EXPECT_EQ(Size(edge), QSize(140, 120));
    EXPECT_EQ(Image(edge).ImageMasks[0]->Image().size(), QSize(140, 120));
    EXPECT_EQ(Size(inner), QSize(40, 40));
    EXPECT_EQ(Image(edge).ImageFile, dir_ + "cut_edge.bmp");
    ASSERT_TRUE(SaveMap(nullptr));
    const QString path = MapFileName;
    ResetAllData();
    ASSERT_EQ(LoadMap(nullptr, path, MapOpening::Tool), 1);
    std::vector<int> layers;
    ASSERT_EQ(ListImageLayers(layers), 1);
    const auto& images = MapLayers[std::size_t(layers[0])].LayerImages;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(ExtractFileName(images[0].ImageFile), "cut_edge.bmp");
    EXPECT_EQ(images[0].ImageBitmaps[0]->Image().size(), QSize(140, 120));
    EXPECT_EQ(images[0].ImageTransparent, 1);
    EXPECT_EQ(images[1].ImagePositions[0], QPoint(100, 60));
    EXPECT_TRUE(QFile::exists(QelTest::ProgramDir() + "pics/edge.bmp"));
}

}  // namespace
