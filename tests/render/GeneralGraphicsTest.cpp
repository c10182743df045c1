// The bitmap and picture routines: recreating and fitting bitmaps, loading pictures, symbol and
// piece pictures, the highlight and the pop-up placement.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "state/View_state.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Clears the global symbol-set, game-record and layer-store state before each test, so sets,
// objects and folders from one test cannot leak into the next. Symbol sets are read from the test
// program folder. TearDown clears the symbol sets and game records again.
class GeneralGraphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSymbolSetsGlobals();
        ResetGameRecordsGlobals();
        ResetLayerStoreGlobals();
        SymbolSetsFolder = QelTest::ProgramDir();
    }
    void TearDown() override
    {
        ResetSymbolSetsGlobals();
        ResetGameRecordsGlobals();
    }
    static TColor Px(const TBitmap* b, int x, int y) { return b->Canvas()->Pixel(x, y); }
    static TColor Px(const std::unique_ptr<TBitmap>& b, int x, int y) { return Px(b.get(), x, y); }

    // A picture file of one colour under the program folder.
    static QString Picture(const QString& relative, int w, int h, QRgb colour, const char* format)
    {
        const QString path = QelTest::ProgramDir() + relative;
        // The folder part is created first because QImage::save does not create missing
        // directories.
        QDir().mkpath(ExtractFilePath(path));
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(path, format)) << path.toStdString();
        return path;
    }
};

TEST_F(GeneralGraphics, RecreateBitmapPicksTheFormatAndReplacesThePointer)
{
    std::unique_ptr<TBitmap> b;
    // The requested bit depth picks the pixel format: 1 gives pf1bit and 8 gives pf8bit, while 32
    // gives pf24bit.
    RecreateBitmap(b, 7, 3, 1);
    EXPECT_EQ(b->PixelFormat(), pf1bit);
    RecreateBitmap(b, 7, 3, 8);
    EXPECT_EQ(b->PixelFormat(), pf8bit);
    RecreateBitmap(b, 9, 4, 32);
    EXPECT_EQ(b->PixelFormat(), pf24bit);
    EXPECT_EQ(b->Width(), 9);
    // ClearBitmap resizes to 5 x 6 and leaves black even in the last pixel (4, 5).
    ClearBitmap(b, 5, 6);
    EXPECT_EQ(b->Height(), 6);
    EXPECT_EQ(Px(b, 4, 5), clBlack);
}

TEST_F(GeneralGraphics, FittingKeepsTheAspectRatio)
{
    struct Case {
        int sw, sh, box, w, h;
    };
    // A 200 x 100 source fitted to 50 halves to 50 x 25, and a 25 x 10 source grows four times to
    // 100 x 40. A 10 x 10 square ends at 49 x 49, one pixel short of the box. ScaleBitmap must
    // agree with StretchBitmap in every case.
    const Case cases[] = {{200, 100, 50, 50, 25}, {25, 10, 100, 100, 40}, {10, 10, 50, 49, 49}};
    for (const Case& c : cases) {
        TBitmap src(c.sw, c.sh, pf24bit);
        TBitmap dst;
        StretchBitmap(&src, &dst, c.box, c.box, true);
        EXPECT_EQ(dst.Width(), c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(dst.Height(), c.h) << c.sw << "x" << c.sh;
        const std::unique_ptr<TBitmap> scaled = ScaleBitmap(&src, c.box, c.box);
        EXPECT_EQ(scaled->Width(), c.w);
        EXPECT_EQ(scaled->Height(), c.h);
    }
    TBitmap src(200, 100, pf24bit);
    src.Canvas()->Brush.Color = clRed;
    src.Canvas()->FillRect(Rect(0, 0, 200, 100));
    TBitmap dst;
    // Without keeping the aspect ratio the result takes the box exactly, and the red reaches the
    // last pixel (29, 69).
    StretchBitmap(&src, &dst, 30, 70, false);
    EXPECT_EQ(dst.Width(), 30);
    EXPECT_EQ(dst.Height(), 70);
    EXPECT_EQ(Px(&dst, 29, 69), clRed);

    auto centred = std::make_unique<TBitmap>(200, 100, pf24bit);
    centred->Canvas()->Brush.Color = clRed;
    centred->Canvas()->FillRect(Rect(0, 0, 200, 100));
    // The 200 x 100 picture fits at 50 x 25 and is centred in a 50 x 50 black square: it starts at
    // row (50 - 25) / 2 = 12 and ends before row 37.
    DrawBitmapCentred(centred, 50, 50);
    EXPECT_EQ(centred->Width(), 50);
    EXPECT_EQ(Px(centred, 25, 5), clBlack);    // above the fitted 50 x 25 picture
    EXPECT_EQ(Px(centred, 25, 13), clRed);     // it starts at row 12
    EXPECT_EQ(Px(centred, 25, 40), clBlack);
}

TEST_F(GeneralGraphics, MakeColourTransparentTurnsAMaskIntoASilhouette)
{
    TBitmap b(2, 1, pf24bit);
    b.Canvas()->SetPixel(0, 0, clBlack);
    b.Canvas()->SetPixel(1, 0, clWhite);
    // Black pixels take the given colour and white pixels turn black.
    MakeColourTransparent(&b, clRed);
    EXPECT_EQ(Px(&b, 0, 0), clRed);
    EXPECT_EQ(Px(&b, 1, 0), clBlack);
}

TEST_F(GeneralGraphics, LoadImageFileGoesByTheUpperCasedExtension)
{
    TBitmap b;
    EXPECT_FALSE(LoadImageFile(&b, QelTest::ProgramDir() + "missing.bmp"));
    // The mixed-case ".JpG" is accepted, but ".jpeg" is not, even though the file holds the same
    // JPEG data.
    const QString jpg = Picture("pic.JpG", 8, 6, 0xFF0000FF, "JPG");
    EXPECT_TRUE(LoadImageFile(&b, jpg));
    EXPECT_EQ(b.Width(), 8);
    const QString jpeg = Picture("pic.jpeg", 8, 6, 0xFF0000FF, "JPG");
    EXPECT_FALSE(LoadImageFile(&b, jpeg));
    const QString png = Picture("pic.png", 3, 4, 0xFFFF0000, "PNG");
    EXPECT_TRUE(LoadImageFile(&b, png));
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(Px(&b, 0, 0), clRed);
    TBitmap bmp(5, 5, pf24bit);
    ASSERT_TRUE(bmp.SaveToFile(QelTest::ProgramDir() + "pic.BMP"));
    EXPECT_TRUE(LoadImageFile(&b, QelTest::ProgramDir() + "pic.bmp"));   // found whatever the case
    EXPECT_EQ(b.Width(), 5);
    // A file with a picture extension but no picture data makes the load fail.
    ASSERT_TRUE(QelTest::WriteAll(QelTest::ProgramDir() + "bad.png", "not a picture"));
    EXPECT_FALSE(LoadImageFile(&b, QelTest::ProgramDir() + "bad.png"));
}

TEST_F(GeneralGraphics, LoadPictureTriesJpegThenBitmap)
{
    TBitmap b;
    QString name = "Tank";
    // When nothing is found, the result is false and the name is left untouched.
    EXPECT_FALSE(LoadPicture(&b, name, 0));
    EXPECT_EQ(name, "Tank");

    TBitmap bmp(4, 4, pf24bit);
    QDir().mkpath(QelTest::ProgramDir() + "Icons");
    ASSERT_TRUE(bmp.SaveToFile(QelTest::ProgramDir() + "Icons/Tank.bmp"));
    name = "Tank";
    // The letter 'I' looks in the Icons folder, and on success the name is replaced by the path of
    // the file found.
    ASSERT_TRUE(LoadPicture(&b, name, 'I'));
    EXPECT_EQ(ExtractFileName(name).toUpper(), "TANK.BMP");
    EXPECT_EQ(b.Width(), 4);

    Picture("Pictures/Tank.jpg", 6, 6, 0xFF00FF00, "JPG");
    name = "Tank";
    ASSERT_TRUE(LoadPicture(&b, name, 0));   // found by the search of the program folder
    EXPECT_EQ(ExtractFileName(name).toUpper(), "TANK.JPG");
    EXPECT_EQ(b.Width(), 6);

    Picture("Pictures/Jeep.jpg", 6, 6, 0xFF00FF00, "JPG");
    name = "Jeep.bmp";   // a name with its own extension is never tried as ".JPG"
    EXPECT_FALSE(LoadPicture(&b, name, 0));
    // 'W' maps to the Weapons folder, and a letter with no folder of its own falls back to
    // Pictures.
    EXPECT_EQ(GetDataSubFolder('W'), ProgramFolder + "Weapons/");
    EXPECT_EQ(GetDataSubFolder('x'), ProgramFolder + "Pictures/");
    EXPECT_EQ(GetHelpFolder(), ProgramFolder + "Help Files/");
}

TEST_F(GeneralGraphics, DrawSymbolBitmapCopiesOneSymbol)
{
    // Widths {15, 30} and heights {10, 20} give two zoom levels; the symbol added is number 1.
    ASSERT_TRUE(CreateNewUnitSet({15, 30}, {10, 20}));
    ASSERT_EQ(AddSymbol(2, "Tank", {10, 20}, {15, 30}, false), 1);
    const symbol_data& set = UnitSymbolSets[0];
    TBitmap* sheet = set.Sheets[1].Sheet.get();
    sheet->Canvas()->Brush.Color = clBlue;
    // Paints symbol 1's cell at level 1 blue, then marks the cell's last pixel red at Right[1],
    // row 19.
    sheet->Canvas()->FillRect(Rect(set.Symbols[1].Left[1], 0, set.Symbols[1].Left[1] + 30, 20));
    sheet->Canvas()->SetPixel(set.Symbols[1].Right[1], 19, clRed);
    BuildSheetMasks(2, 0);

    std::unique_ptr<TBitmap> b;
    DrawSymbolBitmap(2, -1, 1, -1, b);   // zoom -1: the last level
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 30);
    EXPECT_EQ(b->Height(), 20);
    EXPECT_EQ(Px(b, 0, 0), clBlue);
    EXPECT_EQ(Px(b, 29, 19), clRed);   // the cell's last pixel is there
    // At level 0 the symbol is 15 wide, the first width given to the set.
    DrawSymbolBitmap(2, 0, 1, 0, b);
    EXPECT_EQ(b->Width(), 15);
    // A symbol of -1, a symbol number past the set, or level 5 each give a 60-pixel picture; for
    // -1 the middle is black.
    DrawSymbolBitmap(2, 0, -1, 0, b);
    EXPECT_EQ(b->Width(), 60);
    EXPECT_EQ(Px(b, 30, 30), clBlack);
    DrawSymbolBitmap(2, 0, 2, 0, b);
    EXPECT_EQ(b->Height(), 60);
    DrawSymbolBitmap(2, 5, 0, 0, b);
    EXPECT_EQ(b->Height(), 60);

    ASSERT_TRUE(CreateNewTerrainSet("", 3, {20}));
    DrawSymbolBitmap(1, -1, 0, 0, b);
    EXPECT_EQ(b->Width(), 21);   // terrain pictures are one pixel larger than the cell
    EXPECT_EQ(Px(b, 10, 10), clWhite);
}

TEST_F(GeneralGraphics, CardPicturesAndTheCardBackFile)
{
    QDir().mkpath(QelTest::ProgramDir() + "sys images");
    TBitmap back(12, 18, pf24bit);
    back.Canvas()->Brush.Color = clYellow;
    back.Canvas()->FillRect(Rect(0, 0, 12, 18));
    ASSERT_TRUE(back.SaveToFile(QelTest::ProgramDir() + "sys images/card back.bmp"));
    ASSERT_TRUE(CreateNewUnitSet({15}, {10}));
    AddSymbol(2, "Ace", {10}, {15}, false);
    UnitSymbolSets[0].Sheets[0].Sheet->Canvas()->SetPixel(0, 0, clRed);   // the back's top-left
    BuildSheetMasks(2, 0);
    CardContainers.resize(2);
    GameObjects.resize(2);
    GameObjects[0].kind = 2;
    GameObjects[0].cardGroup = 1;
    GameObjects[0].symbolSet = 0;
    GameObjects[0].symbol = 1;
    GameObjects[1].kind = 1;

    std::unique_ptr<TBitmap> b;
    // Object 0 is a card (kind 2) in group 1, drawn from set 0, symbol 1. Object 1, of kind 1, is
    // not a card.
    DrawCardImage(-1, 0, false, -1, -1, b);   // an empty group: the card-back file
    EXPECT_EQ(b->Width(), 12);
    EXPECT_EQ(Px(b, 5, 5), clYellow);
    // Asking for 30 x 20 sets the width to 30, and the red pixel shows that the back comes from
    // the sheet's top-left.
    DrawCardImage(-1, 1, false, 30, 20, b);   // a group: the back of its first card
    EXPECT_EQ(b->Width(), 30);
    EXPECT_EQ(Px(b, 0, 0), clRed);
    // With true, the card itself is drawn as its back.
    DrawCardImage(0, -1, true, -1, -1, b);
    EXPECT_EQ(Px(b, 0, 0), clRed);
    DrawCardImage(0, -1, false, -1, -1, b);   // its own, freshly added symbol: see-through black
    EXPECT_EQ(Px(b, 0, 0), clBlack);
    DrawCardImage(1, -1, false, -1, -1, b);   // not a card: the card-back file
    EXPECT_EQ(Px(b, 5, 5), clYellow);
}

TEST_F(GeneralGraphics, ForcePoolPictureFallsBackToTheSystemPicture)
{
    std::unique_ptr<TBitmap> b;
    DrawForcePoolImage(1, 0, 40, 40, 2, clRed, b);
    EXPECT_EQ(b, nullptr);   // no picture at all: left as it was
    QDir().mkpath(QelTest::ProgramDir() + "sys images");
    TBitmap pool(10, 10, pf24bit);
    pool.Canvas()->Brush.Color = clBlue;
    pool.Canvas()->FillRect(Rect(0, 0, 10, 10));
    ASSERT_TRUE(pool.SaveToFile(QelTest::ProgramDir() + "sys images/forcepool.bmp"));
    GameData.ForcePoolList.resize(1);
    // The icon path does not exist, so the system picture forcepool.bmp is used.
    GameData.ForcePoolList[0].icon = "C:\\Elsewhere\\missing.bmp";
    // The 40 x 30 result has a 3-pixel red border: (1, 1) and (37, 27) lie within it, and the blue
    // picture fills the middle.
    DrawForcePoolImage(1, 0, 40, 30, 3, clRed, b);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 40);
    EXPECT_EQ(Px(b, 1, 1), clRed);
    EXPECT_EQ(Px(b, 20, 15), clBlue);
    EXPECT_EQ(Px(b, 37, 27), clRed);
    DrawForcePoolImage(2, 0, 10, 10, 1, clRed, b);   // only kind 1 has a picture
    EXPECT_EQ(b->Width(), 40);
}

TEST_F(GeneralGraphics, UnitPicturesPlainRotatedAndThumbnail)
{
    // Widths {10, 20, 40} and heights {10, 20, 20} give three zoom levels, the last of them 40 x
    // 20.
    ASSERT_TRUE(CreateNewUnitSet({10, 20, 40}, {10, 20, 20}));
    GameObjects.resize(1);
    GameObjects[0].kind = 1;
    GameObjects[0].symbolSet = 0;
    GameObjects[0].symbol = 0;
    GameObjects[0].facing = 90;
    std::unique_ptr<TBitmap> b;
    DrawUnitImage(0, false, b);   // zoom level 2
    EXPECT_EQ(b->Width(), 40);
    EXPECT_EQ(b->Height(), 20);
    EXPECT_EQ(Px(b, 39, 19), clWhite);

    GameData.CurrentPlayer = 0;
    GameData.FacingSets.resize(1);
    GameData.FacingSets[0].mode = 1;
    GameData.FacingSets[0].flags = 1;   // rotate the piece
    // Facing 90 turns the 40 x 20 piece into 20 x 40, and the result is cut back to 40 x 20 around
    // the middle.
    DrawUnitImage(0, true, b);
    EXPECT_EQ(b->Width(), 40);          // the turned picture's middle is cut out
    EXPECT_EQ(b->Height(), 20);
    EXPECT_EQ(Px(b, 0, 0), clBlack);    // beside the turned 20 x 40 piece
    EXPECT_EQ(Px(b, 20, 10), clWhite);

    // The thumbnail is 50 x 50 and fills the space around the piece with the given colour.
    DrawUnitThumbnail(b, 0, 50, 50, clBlue);
    EXPECT_EQ(b->Width(), 50);
    EXPECT_EQ(Px(b, 0, 0), clBlue);
}

TEST_F(GeneralGraphics, HighlightAndPopupPlacement)
{
    // The highlight lists are replaced by one hex and one colour.
    SetSingleHexHighlight(17, 0x00FF00);
    EXPECT_EQ(MapData.HighlightHexes, std::vector<std::int32_t>({17}));
    EXPECT_EQ(MapData.HighlightColours, std::vector<std::int32_t>({0x00FF00}));

    // Placement is kept inside this 400 x 300 map window, with a margin of 2 pixels.
    MapWinWidth = 400;
    MapWinHeight = 300;
    int left, top;
    // To the left of the point: 200 - 10 - 50 = 140, vertically centred at 100 - 40/2 = 80.
    PlacePopupRect(200, 100, 50, 40, 10, left, top);   // room on the left
    EXPECT_EQ(left, 140);
    EXPECT_EQ(top, 80);
    // 20 - 10 - 50 would be negative, so the rect goes right at 20 + 10 = 30, and the centred top
    // of -10 is moved up to 2.
    PlacePopupRect(20, 10, 50, 40, 10, left, top);     // near the left edge: to the right
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 2);
    // 380 pixels does not fit beside the point in 400, so the rect goes above at 200 - 10 - 100 =
    // 90, and the left is moved to 2.
    PlacePopupRect(100, 200, 380, 100, 10, left, top); // no room beside: above
    EXPECT_EQ(left, 2);
    EXPECT_EQ(top, 90);
    // Above would be 50 - 10 - 100 < 0, so the rect goes below at 50 + 10 = 60.
    PlacePopupRect(100, 50, 380, 100, 10, left, top);  // below
    EXPECT_EQ(top, 60);
    // 150 - 10 - 290 is below 0 and 150 + 10 + 290 = 450 exceeds 300, so the rect falls back to
    // (2, 2).
    PlacePopupRect(100, 150, 380, 290, 10, left, top); // nowhere: (2, 2)
    EXPECT_EQ(left, 2);
    EXPECT_EQ(top, 2);
}

}  // namespace
