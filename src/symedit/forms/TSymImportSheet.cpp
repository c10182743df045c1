/*
 * Cuts a picture of equal cells into new symbols of the current unit set. Opening a sheet resets
 * the cell size W×H, the start Left/Top and the column and row counts; every spin-box change
 * rereads its value, recomputes RightEdge/BottomEdge and redraws. RedrawSheet stretches the sheet
 * into View, trims the counts so the region stays inside the sheet, then draws the first-cell box,
 * the region outline and an enlarged copy of the first cell. updating_ suppresses redraws while
 * the code itself sets spin boxes. btnImportClick copies each cell, row by row, into a
 * SymbolImageBatch under a numbered name and imports the batch.
 */
#include "symedit/forms/TSymImportSheet.h"

#include "core/File_stuff.h"
#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "platform/Wait_cursor.h"
#include "symbols/Symbol_sets.h"
#include "symedit/Symbol_image_import.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

// Cleared by the destructor only when it points at the instance being destroyed.
TSymImportSheet* SymImportSheet = nullptr;

namespace {
// Width kept at the right for the preview, settings and buttons; the sheet view takes the rest of
// the window.
constexpr int kControlsWidth = 250;

// The edit's text as a number within low .. high (the nearest end when outside), or the default
// when it is no number.
int EditValue(const QLineEdit* edit, int fallback, int low, int high)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    // For example, with the range 5 to 320, "400" gives 320 and "abc" gives the fallback.
    return ok ? std::clamp(v, low, high) : fallback;
}
}  // namespace

TSymImportSheet::TSymImportSheet(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SymImportSheet"));
    setWindowTitle(QStringLiteral("Import Symbol Sheets"));
    resize(900, 600);
    imgSheet = new QLabel(this);
    imgSheet->setObjectName(QStringLiteral("imgSheet"));
    imgSheet->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cntrlPnl = new QWidget(this);
    cntrlPnl->setObjectName(QStringLiteral("cntrlPnl"));
    auto label = [](QWidget* parent, const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setGeometry(x, y, w, 20);
        return l;
    };
    // Builds a named spin box on the control panel and hands back its edit through e.
    auto number = [this](const char* name, const char* edit, int low, int high, QLineEdit*& e, int x, int y) {
        QSpinBox* box = NamedNumberBox(cntrlPnl, name, edit, low, high, e);
        box->setGeometry(x, y, 90, 24);
        return box;
    };
    label(cntrlPnl, "Symbol Size", 0, 0, 200);
    label(cntrlPnl, "Width", 0, 24, 60);
    udSymWd = number("udSymWd", "edtSymWd", 5, 320, edtSymWd, 60, 22);
    label(cntrlPnl, "Height", 0, 52, 60);
    udSymHt = number("udSymHt", "edtSymHt", 5, 320, edtSymHt, 60, 50);
    label(cntrlPnl, "Symbol Start", 0, 84, 200);
    label(cntrlPnl, "Left", 0, 108, 60);
    udRegionX = number("udRegionX", "edtRegionX", 0, 64000, edtRegionX, 60, 106);
    label(cntrlPnl, "Top", 0, 136, 60);
    udRegionY = number("udRegionY", "edtRegionY", 0, 64000, edtRegionY, 60, 134);
    auto* rlbl = label(cntrlPnl, "Symbols", 0, 168, 200);
    rlbl->setObjectName(QStringLiteral("rlbl"));
    label(cntrlPnl, "Columns", 0, 192, 60);
    udRegionWd = number("udRegionWd", "edtRegionWd", 1, 64000, edtRegionWd, 60, 190);
    label(cntrlPnl, "Rows", 0, 220, 60);
    udRegionHt = number("udRegionHt", "edtRegionHt", 1, 64000, edtRegionHt, 60, 218);
    label(cntrlPnl, "Region", 160, 24, 60);
    regBoxImg = new QToolButton(cntrlPnl);
    regBoxImg->setObjectName(QStringLiteral("regBoxImg"));
    regBoxImg->setGeometry(160, 46, 40, 24);
    label(cntrlPnl, "Symbol", 160, 84, 60);
    symBoxImg = new QToolButton(cntrlPnl);
    symBoxImg->setObjectName(QStringLiteral("symBoxImg"));
    symBoxImg->setGeometry(160, 106, 40, 24);
    cbGrid = new QCheckBox(QStringLiteral("Show Grid"), cntrlPnl);
    cbGrid->setObjectName(QStringLiteral("cbGrid"));
    cbGrid->setGeometry(160, 140, 90, 24);
    Panel2 = new QWidget(cntrlPnl);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 250, kControlsWidth - 10, 50);
    label(Panel2, "Import Sym Base Name", 0, 0, 200);
    Edit1 = new QLineEdit(QStringLiteral("Import Sym"), Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(0, 22, kControlsWidth - 20, 24);
    symImg = new QLabel(this);
    symImg->setObjectName(QStringLiteral("symImg"));
    Button1 = new QPushButton(QStringLiteral("Select Sheet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    btnImport = new QPushButton(QStringLiteral("Import Symbols"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    Button2 = new QPushButton(QStringLiteral("Done"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    // The handlers ignore the signal's value and read their edit's text back through EditValue.
    connect(udSymWd, &QSpinBox::valueChanged, this, [this] { edtSymWdChange(); });
    connect(udSymHt, &QSpinBox::valueChanged, this, [this] { edtSymHtChange(); });
    connect(udRegionX, &QSpinBox::valueChanged, this, [this] { edtRegionXChange(); });
    connect(udRegionY, &QSpinBox::valueChanged, this, [this] { edtRegionYChange(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { edtRegionYChange(); });
    connect(udRegionWd, &QSpinBox::valueChanged, this, [this] { edtRegionWdChange(); });
    connect(udRegionHt, &QSpinBox::valueChanged, this, [this] { edtRegionHtChange(); });
    connect(regBoxImg, &QToolButton::clicked, this, [this] { regBoxImgClick(); });
    connect(symBoxImg, &QToolButton::clicked, this, [this] { symBoxImgClick(); });
    connect(cbGrid, &QCheckBox::clicked, this, [this] { cbGridClick(); });
    // FormCreate drops any sheet and resets both colours; FormResize then lays out the controls.
    FormCreate();
    FormResize();
    hide();
}

TSymImportSheet::~TSymImportSheet()
{
    // Another instance being destroyed leaves the global untouched.
    if (SymImportSheet == this) SymImportSheet = nullptr;
}

void TSymImportSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TSymImportSheet::FormResize()
{
    const int w = width(), h = height();
    // For a 900-pixel-wide window cx is 650, so the sheet view is 634 wide.
    const int cx = w - kControlsWidth;
    imgSheet->setGeometry(8, 8, std::max(cx - 16, 10), std::max(h - 16, 10));
    symImg->setGeometry(cx, 8, 193, 200);
    // The panel spans y 216 to 516, so the button row is held at 520 or lower: at height 600 it
    // sits at 562, and at 500 it stays at 520 even though that runs past the window's bottom.
    cntrlPnl->setGeometry(cx, 216, kControlsWidth - 8, 300);
    // One row of buttons under the settings.
    const int by = std::max(h - 38, 520);
    Button1->setGeometry(cx, by, 84, 30);
    btnImport->setGeometry(cx + 88, by, 100, 30);
    Button2->setGeometry(cx + 192, by, 50, 30);
    // The view is stretched to imgSheet's new size, so it must be rebuilt after every layout
    // change.
    RedrawSheet();
}

void TSymImportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSymImportSheet::ShowSwatch(QToolButton* swatch, TColor colour)
{
    QPixmap p(32, 16);
    p.fill(QColor::fromRgb(TColorToQRgb(colour)));
    swatch->setIcon(QIcon(p));
    swatch->setIconSize(QSize(32, 16));
}

void TSymImportSheet::FormCreate()
{
    Sheet.reset();
    RegionColour = SymbolBoxColour = clRed;
    ShowSwatch(regBoxImg, RegionColour);
    ShowSwatch(symBoxImg, SymbolBoxColour);
}

void TSymImportSheet::FormShow()
{
    // Sizes are held at 1 or more so the grey placeholders are never null pixmaps.
    QPixmap grey(std::max(imgSheet->width(), 1), std::max(imgSheet->height(), 1));
    grey.fill(QColor(128, 128, 128));
    imgSheet->setPixmap(grey);
    QPixmap small(193, 200);
    small.fill(QColor(128, 128, 128));
    symImg->setPixmap(small);
    const bool open = Sheet != nullptr;
    // The settings and the import stay disabled until a sheet has been opened.
    cntrlPnl->setEnabled(open);
    btnImport->setEnabled(open);
    if (open) RedrawSheet();
}

void TSymImportSheet::Button1Click()
{
    const QString path = OpenFileDialog(FileKind::Image);
    // A cancelled dialog gives an empty path.
    if (path.isEmpty() || !LocalFileExists(path)) return;
    OpenSheet(path);
}

bool TSymImportSheet::OpenSheet(const QString& path)
{
    auto sheet = std::make_unique<TBitmap>();
    // Reading into a fresh bitmap means a failed or empty read leaves the current Sheet in place.
    if (!ReadImportImage(path, *sheet) || sheet->Empty()) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("The picture %1 could not be read.").arg(ToLocalPath(path)));
        return false;
    }
    Sheet = std::move(sheet);
    // Each setValue still runs its handler, which sets its field, but RedrawSheet returns early
    // while updating_ is set.
    updating_ = true;
    udSymWd->setValue(100);
    udSymHt->setValue(100);
    udRegionX->setValue(0);
    udRegionY->setValue(0);
    udRegionWd->setValue(1);
    udRegionHt->setValue(1);
    updating_ = false;
    // The fields are set to match the reset boxes: one 100-pixel cell at 0,0 gives edges of 100.
    W = H = 100;
    Left = Top = 0;
    RightEdge = BottomEdge = 100;
    RedrawSheet();
    cntrlPnl->setEnabled(true);
    btnImport->setEnabled(true);
    return true;
}

// A result of 1 is the same as QDialog::Accepted.
void TSymImportSheet::Button2Click() { done(1); }

int TSymImportSheet::Columns() const { return udRegionWd->value(); }
int TSymImportSheet::Rows() const { return udRegionHt->value(); }

void TSymImportSheet::edtSymWdChange()
{
    // A typed value of 3 becomes 5; non-numeric text also gives 5.
    W = EditValue(edtSymWd, 5, 5, 320);
    UpdateRegionEdges();
    RedrawSheet();
}

void TSymImportSheet::edtSymHtChange()
{
    H = EditValue(edtSymHt, 5, 5, 320);
    UpdateRegionEdges();
    RedrawSheet();
}

void TSymImportSheet::edtRegionXChange()
{
    Left = EditValue(edtRegionX, 0, 0, 64000);
    UpdateRegionEdges();
    RedrawSheet();
}

void TSymImportSheet::edtRegionYChange()
{
    Top = EditValue(edtRegionY, 0, 0, 64000);
    UpdateRegionEdges();
    RedrawSheet();
}

void TSymImportSheet::edtRegionWdChange()
{
    UpdateRegionEdges();
    RedrawSheet();
}

void TSymImportSheet::edtRegionHtChange()
{
    UpdateRegionEdges();
    RedrawSheet();
}

void TSymImportSheet::UpdateRegionEdges()
{
    // For example, Left 10, W 50 and 3 columns give RightEdge 160.
    RightEdge = Columns() * W + Left;
    BottomEdge = Rows() * H + Top;
}

void TSymImportSheet::RedrawSheet()
{
    // Nothing is drawn before a sheet exists or while the spin boxes are being set by code.
    if (!Sheet || updating_) return;
    StretchBitmap(Sheet.get(), &View, std::max(imgSheet->width(), 1), std::max(imgSheet->height(), 1), true);
    // The counts are trimmed before drawing so the outline and grid use the counts that fit.
    FitRegionToSheet();
    DrawSymbolBox();
    DrawRegion();
    ShowView();
}

void TSymImportSheet::FitRegionToSheet()
{
    if (!Sheet) return;
    int columns = Columns(), rows = Rows();
    while (columns > 1 && std::int64_t(Left) + std::int64_t(columns) * W > Sheet->Width()) --columns;
    while (rows > 1 && std::int64_t(Top) + std::int64_t(rows) * H > Sheet->Height()) --rows;
    if (columns != Columns() || rows != Rows()) {
        // The trimmed counts are written back under updating_ so their handlers do not start
        // another redraw.
        updating_ = true;
        udRegionWd->setValue(columns);
        udRegionHt->setValue(rows);
        updating_ = false;
    }
    UpdateRegionEdges();
}

float TSymImportSheet::PreviewScale() const
{
    if (!Sheet) return 1.0f;
    const float sx = static_cast<float>(Sheet->Width()) / static_cast<float>(std::max(imgSheet->width(), 1));
    const float sy = static_cast<float>(Sheet->Height()) / static_cast<float>(std::max(imgSheet->height(), 1));
    // The larger ratio keeps the whole sheet in view: a 2000×1000 sheet in a 1000×800 label gives
    // 2, and both axes are divided by it.
    return std::max(sx, sy);
}

TRect TSymImportSheet::ViewBox(int left, int top, int width, int height) const
{
    const float s = PreviewScale();
    auto at = [s](std::int64_t v) { return static_cast<int>(static_cast<float>(v) / s); };
    // Right and bottom are the last pixel inside (left + width - 1), summed in 64 bits before
    // scaling.
    return Rect(at(left), at(top), at(std::int64_t(left) + width - 1), at(std::int64_t(top) + height - 1));
}

void TSymImportSheet::DrawSymbolBox()
{
    // The view is as large as the window's picture, so that the overlays can reach past the sheet.
    if (View.Width() < imgSheet->width() || View.Height() < imgSheet->height()) {
        // The grey enlarged view keeps the old picture in its top-left corner.
        TBitmap grown(std::max(imgSheet->width(), 1), std::max(imgSheet->height(), 1));
        grown.Canvas()->Brush.Color = 0x808080;
        grown.Canvas()->FillRect(Rect(0, 0, grown.Width(), grown.Height()));
        grown.Canvas()->CopyRect(Rect(0, 0, View.Width(), View.Height()), View.Canvas(), Rect(0, 0, View.Width(), View.Height()));
        View = grown;
    }
    const TRect box = ViewBox(Left, Top, W, H);
    TCanvas* c = View.Canvas();
    c->Pen = TPen{SymbolBoxColour, 1, psSolid, pmCopy};
    // The first cell is filled with diagonal hatching in the symbol-box colour.
    c->Brush.Style = bsBDiagonal;
    c->Brush.Color = SymbolBoxColour;
    c->Rectangle(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
}

void TSymImportSheet::DrawRegion()
{
    TCanvas* c = View.Canvas();
    const TRect region = ViewBox(Left, Top, RightEdge - Left, BottomEdge - Top);
    // The region is outlined with a 2-pixel pen and no fill.
    c->Pen = TPen{RegionColour, 2, psSolid, pmCopy};
    c->Brush.Style = bsClear;
    c->Rectangle(region.Left, region.Top, region.Right + 1, region.Bottom + 1);
    if (cbGrid->isChecked()) {
        c->Pen = TPen{RegionColour, 1, psSolid, pmCopy};
        // The grid draws one full-height box per column; rows get no lines of their own.
        for (int col = 0; col < Columns(); ++col) {
            const TRect column = ViewBox(Left + col * W, Top, W, BottomEdge - Top);
            c->Rectangle(column.Left, column.Top, column.Right + 1, column.Bottom + 1);
        }
    }
    // The brush goes back to solid for later drawing on this canvas.
    c->Brush.Style = bsSolid;
    // The first cell enlarged.
    if (!Sheet) return;
    // The black background shows wherever the first cell reaches past the sheet.
    TBitmap cell(W, H);
    cell.Canvas()->Brush.Color = clBlack;
    cell.Canvas()->FillRect(Rect(0, 0, W, H));
    cell.Canvas()->CopyRect(Rect(0, 0, W, H), Sheet->Canvas(), Bounds(Left, Top, W, H));
    QImage big(193, 200, QImage::Format_RGB32);
    big.fill(QColor(128, 128, 128));
    TBitmap shown;
    shown.SetImage(big);
    // The cell is stretched over the grey picture to give the enlarged preview in symImg.
    shown.Canvas()->StretchDraw(Rect(0, 0, 200, 200), &cell);
    symImg->setPixmap(QPixmap::fromImage(shown.Image()));
}

void TSymImportSheet::ShowView() { imgSheet->setPixmap(QPixmap::fromImage(View.Image())); }

void TSymImportSheet::regBoxImgClick()
{
    TColor c = RegionColour;
    if (!Dialogs::ChooseColour(c, this)) return;
    RegionColour = c;
    ShowSwatch(regBoxImg, c);
    RedrawSheet();
}

void TSymImportSheet::symBoxImgClick()
{
    TColor c = SymbolBoxColour;
    if (!Dialogs::ChooseColour(c, this)) return;
    SymbolBoxColour = c;
    ShowSwatch(symBoxImg, c);
    RedrawSheet();
}

int TSymImportSheet::btnImportClick()
{
    if (!Sheet || !CanImportUnitSymbols()) return 0;
    // The first cell must lie fully inside the sheet before anything is cut.
    if (Left + W > Sheet->Width() || Top + H > Sheet->Height()) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("The first symbol lies outside the sheet."));
        return 0;
    }
    // The counts are trimmed first so that the allowed-count check and the loops use the counts
    // that fit.
    FitRegionToSheet();
    const int columns = Columns(), rows = Rows();
    if (!ImportCountAllowed(columns * rows)) return 0;
    std::vector<std::int32_t> widths, heights;
    // The batch starts from the current unit set's last symbol sizes.
    GetLastSymbolSizes(CurUnitSet, widths, heights);
    const WaitCursor wait;
    SymbolImageBatch batch(widths, heights, false);
    bool fits = true;
    // Cells are cut row by row, left to right, and named from the base name plus Count()+1, so
    // "Import Sym" gives "Import Sym 1", "Import Sym 2" and so on; both loops stop at the first
    // Add that returns false.
    for (int r = 0; r < rows && fits; ++r) {
        const int y = Top + r * H;
        for (int col = 0; col < columns && fits; ++col) {
            const int x = Left + col * W;
            TBitmap cell(W, H);
            cell.Canvas()->CopyRect(Rect(0, 0, W, H), Sheet->Canvas(), Bounds(x, y, W, H));
            fits = batch.Add(cell, Edit1->text() + QStringLiteral(" ") + QString::number(batch.Count() + 1));
        }
    }
    // A sheet past its size limit (said by the set): nothing of this import is added.
    if (batch.Import() < 0) return 0;
    // Every earlier exit returns 0; otherwise the result is the number of cells the batch holds.
    return batch.Count();
}
