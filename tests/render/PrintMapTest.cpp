#include "QelTest.h"
#include "RenderFixture.h"

#include "platform/Dialogs.h"
#include "render/Print_map.h"
#include "view/forms/TPrintMap.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

class PrintMap : public ::testing::Test {
protected:
    void SetUp() override { QelTest::ResetProgramState(); }
    void TearDown() override { QelTest::ResetProgramState(); }

    // A cols x rows map of solid symbols (symbol = location % 3) in a 100 x 80 view.
    static void MakeSampleMap(int gridKind, int cols, int rows)
    {
        rfx::MakeTerrainSet(gridKind, 1, {20}, 3, rfx::SheetLook::Solid);
        rfx::MakeMap(cols, rows);
        const int layer = rfx::AddLayer(LayerSymbols);
        for (int h = 0; h < cols * rows; ++h) MapLayers[std::size_t(layer)].HexSymbolLists[std::size_t(h)] = {h % 3};
        rfx::MakeView(100, 80);
    }
    // The centre pixel of a location in a whole-map picture drawn at level 0.
    static TColor CentreOf(const TBitmap* b, int h)
    {
        const int c = h % MapData.MapCols, r = h / MapData.MapCols;
        const int kind = TerrainSymbolSets[0].GridKind;
        int x = c * HexStepX[0] + 10, y = r * HexStepY[0] + 10;
        if (kind == 1 && c % 2) y += HexStepY[0] / 2;
        if (kind == 2 && r % 2) x += HexStepX[0] / 2;
        return b->Canvas()->Pixel(x, y);
    }
};

TEST_F(PrintMap, ThePictureReachesTheLastCellOfEveryGridKind)
{
    for (const int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        QelTest::ResetProgramState();
        MakeSampleMap(kind, 5, 4);
        const int sX = HexStepX[0], sY = HexStepY[0];
        int w = 4 * sX + 20, h = 3 * sY + 20;
        if (kind == 1) h += sY / 2;
        if (kind == 2) w += sX / 2;
        std::unique_ptr<TBitmap> pic(RenderWholeMapPicture());
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->Width(), w);
        EXPECT_EQ(pic->Height(), h);
        // The last location, the last shifted column (kind 1) and the last shifted row (kind 2).
        for (const int loc : {19, 18, 15, 3, 0}) EXPECT_EQ(CentreOf(pic.get(), loc), rfx::SymbolColour(loc % 3)) << loc;
    }
}

TEST_F(PrintMap, TheViewIsLeftAsItWas)
{
    MakeSampleMap(1, 8, 6);
    ViewTopLeftHex = 10;
    RedrawMap();
    const QImage before = MapBuffer->Image().copy();
    TBitmap* const buffer = MapBuffer;
    const std::vector<std::int32_t> hexX = HexViewX;
    const int level = ZoomLevel, base = BaseZoomLevel, percent = ZoomPercent;
    const int vw = ViewWidthPx, vh = ViewHeightPx, ox = BufferOffsetX, oy = BufferOffsetY;
    for (const std::int64_t cap : {MaxBitmapPixels, std::int64_t(3000)}) {
        std::unique_ptr<TBitmap> pic(RenderWholeMapPicture(cap));
        ASSERT_TRUE(pic);
        EXPECT_LE(std::int64_t(pic->Width()) * pic->Height(), cap);
        EXPECT_EQ(MapBuffer, buffer);
        EXPECT_EQ(MapBuffer->Image(), before);
        EXPECT_EQ(ViewTopLeftHex, 10);
        EXPECT_EQ(ZoomLevel, level);
        EXPECT_EQ(BaseZoomLevel, base);
        EXPECT_EQ(ZoomPercent, percent);
        EXPECT_EQ(ViewWidthPx, vw);
        EXPECT_EQ(ViewHeightPx, vh);
        EXPECT_EQ(BufferOffsetX, ox);
        EXPECT_EQ(BufferOffsetY, oy);
        EXPECT_EQ(HexViewX, hexX);
    }
    // Past the cap the picture is the map at a smaller scale, still whole.
    std::unique_ptr<TBitmap> small(RenderWholeMapPicture(3000));
    int fullW = 0, fullH = 0;
    WholeMapPictureSize(fullW, fullH);
    EXPECT_LT(small->Width(), fullW);
    EXPECT_GT(small->Width(), fullW / 5);   // the scaled slot steps its cells by 5 pixels
}

TEST_F(PrintMap, Arithmetic)
{
    struct Fit {
        int w, h, pw, ph, scale;
    };
    for (const Fit& f : {Fit{2000, 1500, 5100, 6600, 250}, Fit{30000, 100, 5100, 6600, 10}, Fit{0, 0, 5100, 6600, 1000},
                         Fit{10, 10, 5100, 6600, 1000}, Fit{5100, 6600, 5100, 6600, 100}})
        EXPECT_EQ(FitScaleToSheet(f.w, f.h, f.pw, f.ph), f.scale) << f.w << "x" << f.h;
    int pages = 0, cols = 0, rows = 0;
    CountPrintPages(2000, 1500, 5100, 6600, 260, pages, cols, rows);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(cols, 2);
    int ow = 0, oh = 0;
    FitExtent(200, 100, 50, 50, ow, oh);
    EXPECT_EQ(ow, 50);
    EXPECT_EQ(oh, 25);
    FitExtent(10, 40, 100, 100, ow, oh);   // scaled up into the box
    EXPECT_EQ(ow, 25);
    EXPECT_EQ(oh, 100);
    int sw = 0, sh = 0;
    GetScaledSize(333, 101, 150, sw, sh);
    EXPECT_EQ(sw, 499);
    EXPECT_EQ(sh, 151);
}

TEST_F(PrintMap, SixSheetsInOnePdfMatchTheMap)
{
    MakeSampleMap(1, 5, 4);
    const QString pdf = QelTest::ProgramDir() + "map.pdf";
    TPrintMap f;
    Dialogs::Answer a;
    a.kind = Dialogs::Kind::Print;
    a.path = pdf;
    Dialogs::Queue(a);
    f.FormActivate();
    ASSERT_TRUE(f.WholeMap);
    // The dialog shown on opening takes the printer's page, and so does "Change Printer".
    EXPECT_GT(f.PageWidth, 5000);   // the PDF printer's page in device pixels
    EXPECT_NE(f.PageHeight, 6600);
    EXPECT_EQ(f.PageWidth, f.Printer->width());
    f.PageWidth = 100;
    Dialogs::Queue(a);
    f.Button1Click();
    EXPECT_EQ(f.PageWidth, f.Printer->width());
    EXPECT_EQ(f.PageHeight, f.Printer->height());
    const int W = f.MapWidth(), H = f.MapHeight();
    EXPECT_EQ(f.lblMapSze->text(), QStringLiteral("Map Size:  %1 x %2").arg(W).arg(H));

    // Sheets of a third of the width and about half the height: 3 columns, 2 rows.
    f.PageWidth = (W + 2) / 3;
    f.PageHeight = H / 2 + 1;
    f.CBScaleToSheet->setChecked(false);
    f.CBScaleToSheetClick();
    f.UDScale->setValue(100);
    EXPECT_EQ(f.lblPages->text(), "Print Pages: 6 Rows: 2 X Cols: 3");
    EXPECT_TRUE(f.UDScale->isEnabled());
    const std::vector<print_sheet_struct> sheets = BuildPrintSheets(W, H, f.PageWidth, f.PageHeight, 100);
    ASSERT_EQ(sheets.size(), 6u);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const print_sheet_struct& s = sheets[i];
        EXPECT_EQ(s.Dest.size(), s.Source.size()) << i;   // 100 %: one map pixel a printer pixel
        QImage page(f.PageWidth, f.PageHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        DrawPrintSheet(p, f.WholeMap.get(), s);
        p.end();
        EXPECT_EQ(page.copy(s.Dest), f.WholeMap->Image().copy(s.Source)) << i;
    }
    EXPECT_EQ(sheets[1].Source.left(), sheets[0].Source.right() + 1);   // row by row, left to right
    EXPECT_EQ(sheets[3].Source.top(), sheets[0].Source.bottom() + 1);
    EXPECT_EQ(sheets[5].Source.bottomRight(), QPoint(W - 1, H - 1));

    f.printBtnClick();
    const QByteArray bytes = QelTest::ReadAll(pdf);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 6);

    // Three columns, one row.
    f.PageHeight = H + 10;
    f.DrawPrintPreview();
    EXPECT_EQ(f.lblPages->text(), "Print Pages: 3");
    // Fitting to one sheet again.
    f.CBScaleToSheet->setChecked(true);
    f.CBScaleToSheetClick();
    EXPECT_EQ(f.lblPages->text(), "Print Pages: 1");
    EXPECT_FALSE(f.UDScale->isEnabled());
    EXPECT_EQ(f.PrintScale, FitScaleToSheet(W, H, f.PageWidth, f.PageHeight));
}

TEST_F(PrintMap, ACancelledDialogKeepsTheDefaultPage)
{
    MakeSampleMap(3, 3, 3);
    TPrintMap f;
    Dialogs::QueueCancel(Dialogs::Kind::Print);
    f.FormActivate();
    EXPECT_EQ(f.PageWidth, 5100);
    EXPECT_EQ(f.PageHeight, 6600);
    EXPECT_EQ(f.Label4->text(), "Page Size: 5100 x 6600");
    EXPECT_EQ(f.PrintScale, 1000);   // a 60 x 60 map fits one sheet beyond the control's range
    EXPECT_EQ(f.UDScale->value(), 1000);
    ASSERT_TRUE(f.PreviewPicture());
    EXPECT_FALSE(f.PreviewPicture()->Empty());
    // Print without a printer: the dialog is asked for, cancelled, nothing printed.
    Dialogs::QueueCancel(Dialogs::Kind::Print);
    EXPECT_FALSE(f.PrintMapPages());
}

}  // namespace
