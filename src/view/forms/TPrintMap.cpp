/*
 * Builds the print window and drives printing. The whole map is rendered into WholeMap and reduced
 * into PreviewSource. A confirmed print dialog sets PageWidth and PageHeight from the chosen
 * printer. PrintScale comes from the spin box, or from fitting the map to one sheet while the fit
 * box is checked. DrawPrintPreview lays out the sheets the scaled map needs, scales that area into
 * the preview panel, draws the map thumbnail at the same factor and outlines the sheets when there
 * is more than one. PrintMapPages turns map size, page size and scale into sheets and sends them
 * as one job.
 */
#include "view/forms/TPrintMap.h"

#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "platform/Graphics.h"
#include "platform/Wait_cursor.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "render/Print_map.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPreviewW = 460;
constexpr int kPreviewH = 360;
}  // namespace

// HighResolution makes the printer's width() and height() report the page in its own device
// pixels; these become PageWidth and PageHeight.
TPrintMap::TPrintMap(QWidget* owner) : QDialog(owner), Printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PrintMap"));
    setWindowTitle(QStringLiteral("PrintMap"));
    setFixedSize(kPreviewW + 300, kPreviewH + 56);

    pnlPreview = new QFrame(this);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    pnlPreview->setFrameShape(QFrame::StyledPanel);
    pnlPreview->setGeometry(8, 8, kPreviewW, kPreviewH);
    mapImage = new QLabel(pnlPreview);
    mapImage->setObjectName(QStringLiteral("mapImage"));
    mapImage->setGeometry(5, 5, kPreviewW - 10, kPreviewH - 10);
    mapImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pnlScale = new QWidget(this);
    pnlScale->setObjectName(QStringLiteral("pnlScale"));
    pnlScale->setGeometry(kPreviewW + 16, 8, 276, kPreviewH);
    Label2 = new QLabel(QStringLiteral("Print Scale"), pnlScale);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(4, 4, 220, 18);
    CBScaleToSheet = new QCheckBox(QStringLiteral("Scale Map to Single Printer Sheet"), pnlScale);
    CBScaleToSheet->setObjectName(QStringLiteral("CBScaleToSheet"));
    CBScaleToSheet->setGeometry(4, 26, 230, 20);
    UDScale = new QSpinBox(pnlScale);
    UDScale->setObjectName(QStringLiteral("UDScale"));
    // The scale is a percentage from 10 to 1000 in steps of 10, starting at 100.
    UDScale->setRange(10, 1000);
    UDScale->setSingleStep(10);
    UDScale->setValue(100);
    UDScale->setSuffix(QString());
    UDScale->setGeometry(4, 52, 80, 24);
    lblMapSze = new QLabel(QStringLiteral("Map Size:"), pnlScale);
    lblMapSze->setObjectName(QStringLiteral("lblMapSze"));
    lblMapSze->setGeometry(4, 90, 270, 18);
    Label4 = new QLabel(QStringLiteral("Sheet Size:"), pnlScale);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(4, 112, 270, 18);
    lblScaled = new QLabel(QStringLiteral("Scaled Size:"), pnlScale);
    lblScaled->setObjectName(QStringLiteral("lblScaled"));
    lblScaled->setGeometry(4, 134, 270, 18);
    lblPages = new QLabel(QStringLiteral("Pages:-"), pnlScale);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    lblPages->setGeometry(4, 156, 270, 18);

    const int y = kPreviewH + 20;
    Button1 = new QPushButton(QStringLiteral("Change Printer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, y, 120, 28);
    printBtn = new QPushButton(QStringLiteral("Print"), this);
    printBtn->setObjectName(QStringLiteral("printBtn"));
    printBtn->setGeometry(width() - 176, y, 80, 28);
    okBtn = new QPushButton(QStringLiteral("Done"), this);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setGeometry(width() - 88, y, 80, 28);

    connect(CBScaleToSheet, &QCheckBox::clicked, this, [this] { CBScaleToSheetClick(); });
    // Fires on user edits. FitScaleToSheet blocks this signal so a fitted value does not come back
    // here.
    connect(UDScale, &QSpinBox::valueChanged, this, [this] { EBScaleChange(); });
    connect(Button1, &QPushButton::clicked, this, &TPrintMap::Button1Click);
    connect(printBtn, &QPushButton::clicked, this, &TPrintMap::printBtnClick);
    connect(okBtn, &QPushButton::clicked, this, &TPrintMap::okBtnClick);
    // Runs after the connections. setChecked emits no clicked signal, so no handler runs during
    // creation.
    FormCreate();
}

TPrintMap::~TPrintMap() = default;

void TPrintMap::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) CentreFormOver(this, parentWidget());
    // The render and the print dialog happen only on the first show.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TPrintMap::SetScaleControlsEnabled(bool on)
{
    UDScale->setEnabled(on);
    QPalette pal = UDScale->palette();
    // The spin box gets a grey background while the fitted scale is in charge.
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::Text, QColor(Qt::black));
    UDScale->setPalette(pal);
}

void TPrintMap::FormCreate()
{
    PrintScale = 100;
    CBScaleToSheet->setChecked(true);
    SetScaleControlsEnabled(false);
    // These page sizes hold until a confirmed print dialog replaces them.
    PageWidth = 5100;
    PageHeight = 6600;
}

bool TPrintMap::RunPrintDialog()
{
    if (!Dialogs::ChoosePrinter(*Printer, this)) return false;
    printerChosen_ = true;
    // Every confirmed dialog lays the print out on the chosen printer's page; 5100 x 6600 stays
    // only while no printer has been chosen.
    if (Printer->width() > 0 && Printer->height() > 0) {
        PageWidth = Printer->width();
        PageHeight = Printer->height();
    }
    return true;
}

void TPrintMap::FormActivate()
{
    // The preview is drawn once with the current page size before the dialog. If the dialog is
    // cancelled, printerChosen_ stays false and PrintMapPages asks again.
    PreviewReady = 0;
    PreparePrintPreview();
    if (RunPrintDialog()) {
        if (CBScaleToSheet->isChecked()) FitScaleToSheet();
        DrawPrintPreview();
    }
}

int TPrintMap::MapWidth() const { return WholeMap ? WholeMap->Width() : 0; }
int TPrintMap::MapHeight() const { return WholeMap ? WholeMap->Height() : 0; }

// The old picture is released before rendering. With no picture, MapWidth and MapHeight read 0.
void TPrintMap::RenderWholeMap()
{
    WholeMap.reset();
    WholeMap = RenderWholeMapPicture();
}

void TPrintMap::PreparePrintPreview()
{
    RenderWholeMap();
    PreviewSource.reset();
    PreviewSource = std::make_unique<TBitmap>(0, 0, pf24bit);
    // Each later thumbnail is stretched from this reduced copy, not from the full map.
    if (WholeMap) StretchBitmap(WholeMap.get(), PreviewSource.get(), 800, 600, true);
    if (CBScaleToSheet->isChecked()) FitScaleToSheet();
    PreviewReady = 1;
    DrawPrintPreview();
}

void TPrintMap::FitScaleToSheet()
{
    // The spin box is updated with its signals blocked, so EBScaleChange does not run and redraw a
    // second time.
    PrintScale = ::FitScaleToSheet(MapWidth(), MapHeight(), PageWidth, PageHeight);
    const QSignalBlocker block(UDScale);
    UDScale->setValue(PrintScale);
}

void TPrintMap::CBScaleToSheetClick()
{
    // Unchecking hands the scale to the spin box, starting from the last fitted value.
    if (!CBScaleToSheet->isChecked()) {
        SetScaleControlsEnabled(true);
    } else {
        SetScaleControlsEnabled(false);
        FitScaleToSheet();
    }
    DrawPrintPreview();
}

void TPrintMap::EBScaleChange()
{
    PrintScale = UDScale->value();
    DrawPrintPreview();
}

void TPrintMap::UpdateScaleLabels(int& scaledW, int& scaledH)
{
    // In fit mode the label always says one page. Otherwise rows and columns are added only when
    // both are at least 2, so three sheets in a single row show just "Print Pages: 3".
    GetScaledSize(MapWidth(), MapHeight(), PrintScale, scaledW, scaledH);
    lblScaled->setText(QStringLiteral("Scaled Size: Width: ") + QString::number(scaledW) + QStringLiteral(" Height: ") +
                       QString::number(scaledH));
    if (CBScaleToSheet->isChecked()) {
        lblPages->setText(QStringLiteral("Print Pages: 1"));
        return;
    }
    int pages = 0, columns = 0, rows = 0;
    CountPrintPages(MapWidth(), MapHeight(), PageWidth, PageHeight, PrintScale, pages, columns, rows);
    QString t = QStringLiteral("Print Pages: ") + QString::number(pages);
    if (rows >= 2 && columns >= 2)
        t += QStringLiteral(" Rows: ") + QString::number(rows) + QStringLiteral(" X Cols: ") + QString::number(columns);
    lblPages->setText(t);
}

void TPrintMap::ClearPreview(int colour)
{
    // Fills the preview label with one solid colour.
    QPixmap pm(mapImage->size());
    pm.fill(QColor(TColorToQRgb(TColor(colour))));
    mapImage->setPixmap(pm);
}

void TPrintMap::DrawPrintPreview()
{
    // Nothing is drawn until PreparePrintPreview has set PreviewReady.
    if (!PreviewReady) return;
    int pages = 0, columns = 0, rows = 0;
    CountPrintPages(MapWidth(), MapHeight(), PageWidth, PageHeight, PrintScale, pages, columns, rows);
    // This is the full sheet layout in page units, counted as at least one sheet each way.
    const int areaW = PageWidth * std::max(columns, 1);
    const int areaH = PageHeight * std::max(rows, 1);
    int pw = 0, ph = 0;
    // The layout is fitted into the panel less 10 pixels, which is the size of mapImage inside it.
    FitExtent(areaW, areaH, pnlPreview->width() - 10, pnlPreview->height() - 10, pw, ph);
    previewPicture_.reset();
    previewPicture_ = std::make_unique<TBitmap>(std::max(pw, 1), std::max(ph, 1), pf24bit);
    previewPicture_->Image().fill(Qt::white);
    // One sheet's cell in preview pixels. With two or more sheets a pixel is added so the
    // rounded-down division leaves no gap: pw 400 over 3 columns gives 134.
    const int cw = columns >= 2 ? pw / columns + 1 : pw;
    const int ch = rows >= 2 ? ph / rows + 1 : ph;
    // Preview pixels per page unit. For example, a 10200-wide layout in 400 pixels makes a scaled
    // width of 5100 draw 200 pixels wide; sizes are rounded up.
    const double fx = areaW > 0 ? double(pw) / areaW : 0.0, fy = areaH > 0 ? double(ph) / areaH : 0.0;
    int sw = 0, sh = 0;
    UpdateScaleLabels(sw, sh);
    const int tw = static_cast<int>(std::ceil(sw * fx)), th = static_cast<int>(std::ceil(sh * fy));
    QPainter p(&previewPicture_->Image());
    // No thumbnail is drawn when nothing was rendered or its size rounds to zero.
    if (PreviewSource && !PreviewSource->Empty() && tw > 0 && th > 0) {
        TBitmap thumb(0, 0, pf24bit);
        StretchBitmap(PreviewSource.get(), &thumb, tw, th, true);
        p.drawImage(0, 0, thumb.Image());
    }
    lblMapSze->setText(QStringLiteral("Map Size:  ") + QString::number(MapWidth()) + QStringLiteral(" x ") +
                       QString::number(MapHeight()));
    Label4->setText(QStringLiteral("Page Size: ") + QString::number(PageWidth) + QStringLiteral(" x ") +
                    QString::number(PageHeight));
    if (pages > 1) {
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        for (int r = 0; r < std::max(rows, 1); ++r)
            for (int c = 0; c < std::max(columns, 1); ++c) {
                const int x = c * cw, y = r * ch;
                // Outlines are clamped to the picture's last pixel so the right and bottom edges
                // stay visible.
                const int right = std::min(x + cw, pw - 1), bottom = std::min(y + ch, ph - 1);
                p.drawRect(QRect(QPoint(x, y), QPoint(right, bottom)));
            }
    }
    // Painting is finished before the image is copied into the label.
    p.end();
    mapImage->setPixmap(QPixmap::fromImage(previewPicture_->Image()));
}

void TPrintMap::Button1Click()
{
    // If the dialog is cancelled, the previous printer and page size stay.
    if (!RunPrintDialog()) return;
    if (CBScaleToSheet->isChecked()) FitScaleToSheet();
    DrawPrintPreview();
}

bool TPrintMap::PrintMapPages()
{
    // Nothing has been chosen yet (the start-up dialog was cancelled): ask now.
    if (!printerChosen_) {
        if (!RunPrintDialog()) return false;
        if (CBScaleToSheet->isChecked()) FitScaleToSheet();
        DrawPrintPreview();
    }
    // With no rendered map there is nothing to print.
    if (!WholeMap) return false;
    // Shows the wait cursor until this function returns.
    const WaitCursor wait;
    const std::vector<print_sheet_struct> sheets =
        BuildPrintSheets(MapWidth(), MapHeight(), PageWidth, PageHeight, PrintScale);
    // An empty sheet list returns false without a message; only a failed print job is reported.
    if (sheets.empty()) return false;
    if (!PrintSheets(*Printer, WholeMap.get(), sheets)) {
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Could not start the print job."));
        return false;
    }
    SetStatusText(MainForm, QStringLiteral("Map printed: ") + QString::number(sheets.size()) +
                                (sheets.size() == 1 ? QStringLiteral(" page") : QStringLiteral(" pages")));
    return true;
}

void TPrintMap::printBtnClick()
{
    // WholeMap is rendered afresh, so the print shows the map's current state, while PreviewSource
    // keeps the last prepared picture.
    RenderWholeMap();
    PrintMapPages();
}

void TPrintMap::okBtnClick() { done(1); }
