// The "Image Layers" panel of the map creation dialog: the queue of images that become image
// layers of the new map.
#include "mapstruct/forms/TMAPCreateNew.h"

#include "platform/Named_widget.h"
#include "core/File_stuff.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "mapstruct/Image_sources.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "render/General_graphics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Size of both the preview label and the bitmap drawn for it in ShowImageSourceInfo, so the
// centring there is worked out against the same 80 by 60 box.
constexpr int kPreviewW = 80, kPreviewH = 60;

// A fresh bitmap holding the picture of the file, by its extension (another extension: empty).
std::unique_ptr<TBitmap> LoadSource(const QString& path)
{
    // A failed load leaves a 0 x 0 bitmap, so callers get a non-null pointer back and test for
    // emptiness instead of null.
    auto bmp = std::make_unique<TBitmap>();
    if (!LoadImageFile(bmp.get(), path)) bmp->SetSize(0, 0);
    return bmp;
}

}  // namespace

// Builds three columns (the add/remove buttons with the queue list, the preview with its two
// labels, the position and options), wires them, and returns the group box for the caller to
// place. Remove, chop and scale start disabled until an image is queued and selected.
QGroupBox* TMAPCreateNew::BuildImagePanel()
{
    ImageBox = Named(new QGroupBox(QStringLiteral("Image Layers"), this), "ImageBox");
    auto* row = new QHBoxLayout(ImageBox);

    auto* left = new QVBoxLayout;
    Digital = Named(new QPushButton(QStringLiteral("Add Image Layer"), ImageBox), "Digital");
    XMapBmp = Named(new QPushButton(QStringLiteral("Remove Image Layer"), ImageBox), "XMapBmp");
    XMapBmp->setEnabled(false);
    ScanList = Named(new QListWidget(ImageBox), "ScanList");
    ScanList->setMinimumWidth(180);
    ScanList->setMaximumHeight(90);
    left->addWidget(Digital);
    left->addWidget(XMapBmp);
    left->addWidget(ScanList);
    row->addLayout(left);

    auto* middle = new QVBoxLayout;
    Image = Named(new QLabel(ImageBox), "Image");
    Image->setFixedSize(kPreviewW, kPreviewH);
    Image->setFrameShape(QFrame::Box);
    BmpNamLbl = Named(new QLabel(QStringLiteral("Map Name:-"), ImageBox), "BmpNamLbl");
    BmpInfLbl = Named(new QLabel(QStringLiteral("BMP Info:-"), ImageBox), "BmpInfLbl");
    middle->addWidget(Image);
    middle->addWidget(BmpNamLbl);
    middle->addWidget(BmpInfLbl);
    middle->addStretch();
    row->addLayout(middle);

    auto* right = new QVBoxLayout;
    PosBox = Named(new QWidget(ImageBox), "PosBox");
    auto* pos = new QGridLayout(PosBox);
    pos->setContentsMargins(0, 0, 0, 0);
    pos->addWidget(new QLabel(QStringLiteral("X,Y Position"), PosBox), 0, 0, 1, 4);
    Edit6 = Named(new QLineEdit(QStringLiteral("0"), PosBox), "Edit6");
    Edit6->setMaxLength(5);
    XUD = new TUpDown(PosBox, QStringLiteral("XUD"), 0, 32767);
    Edit7 = Named(new QLineEdit(QStringLiteral("0"), PosBox), "Edit7");
    Edit7->setMaxLength(5);
    YUD = new TUpDown(PosBox, QStringLiteral("YUD"), 0, 32767);
    pos->addWidget(Edit6, 1, 0);
    pos->addWidget(XUD, 1, 1);
    pos->addWidget(Edit7, 1, 2);
    pos->addWidget(YUD, 1, 3);
    Chopper = Named(new QCheckBox(QStringLiteral("Chop Image"), ImageBox), "Chopper");
    Chopper->setEnabled(false);
    ScaleToMap = Named(new QCheckBox(QStringLiteral("Scale Image To Entire Map"), ImageBox), "ScaleToMap");
    ScaleToMap->setEnabled(false);
    PastePanel = Named(new QWidget(ImageBox), "PastePanel");
    auto* paste = new QHBoxLayout(PastePanel);
    paste->setContentsMargins(0, 0, 0, 0);
    ZmLbl = Named(new QLabel(QStringLiteral("Paste Image To Zoom Level:1"), PastePanel), "ZmLbl");
    PasteUD = new TUpDown(PastePanel, "PasteUD");
    paste->addWidget(ZmLbl);
    paste->addWidget(PasteUD);
    right->addWidget(PosBox);
    right->addWidget(ScaleToMap);
    right->addWidget(Chopper);
    right->addWidget(PastePanel);
    right->addStretch();
    row->addLayout(right);

    connect(Digital, &QPushButton::clicked, this, &TMAPCreateNew::DigitalClick);
    connect(XMapBmp, &QPushButton::clicked, this, &TMAPCreateNew::XMapBmpClick);
    // itemClicked passes an item; its row is used as the index into ImageSources, which the list
    // mirrors entry for entry.
    connect(ScanList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ScanListClick(ScanList->row(item)); });
    connect(ScaleToMap, &QCheckBox::clicked, this, &TMAPCreateNew::ScaleToMapClick);
    connect(PasteUD, &TUpDown::Click, this, &TMAPCreateNew::PasteLevelClick);
    // The arrows hold the position; the boxes show it and take typed digits.
    const auto arrows = [this](QLineEdit* box, TUpDown* ud) {
        // An arrow click sets the position to the arrow's stepped value and writes the accepted
        // position back into the box.
        connect(ud, &TUpDown::Click, this, [box, ud](int d) {
            ud->SetPosition(ud->Stepped(d));
            box->setText(QString::number(ud->Position()));
        });
        // textEdited fires only for typing, not for setText, so writing the cleaned text back here
        // or in the arrow handler does not recurse. Non-digits are dropped, and an edit that
        // leaves no digits keeps the old position.
        connect(box, &QLineEdit::textEdited, this, [box, ud](const QString& t) {
            const QString digits = DigitsOnly(t);
            // For example, typing "12a" gives digits "12": the position becomes 12 and the box is
            // rewritten as "12".
            if (!digits.isEmpty()) ud->SetPosition(digits.left(6).toInt());
            if (digits != t) box->setText(digits);
        });
    };
    arrows(Edit6, XUD);
    arrows(Edit7, YUD);
    return ImageBox;
}

// ---- the queue ------------------------------------------------------------------------------------

void TMAPCreateNew::DigitalClick()
{
    // Image layers are refused while TileCB is checked; nothing is queued or stored.
    if (TileCB->isChecked()) {
        MessageDlgEx(QStringLiteral("Image Layers"), QStringLiteral("Image layers are not supported when creating tiles."),
                     QStringLiteral("mtInformation"), QStringLiteral("Ok"));
        return;
    }
    // The controls are saved into the currently selected record before the selection moves to the
    // new one; without this, unsaved edits to that image would be lost.
    StoreImageSourceSettings();
    ImagePath = OpenFileDialog(FileKind::AnyImage);
    // A cancelled file dialog gives an empty path; a path to a file that does not exist is also
    // dropped, and the queue is left as it was.
    if (ImagePath.isEmpty() || !LocalFileExists(ImagePath)) return;
    SourceBitmap.reset();
    SourceBitmap = LoadSource(ImagePath);
    ScanMap_struct record;
    record.FilePath = ImagePath;
    record.FileName = ExtractFileName(ImagePath);
    ImageSources.push_back(record);
    // The new record sits at the end, so its index is size - 1. ShowImageSourceInfo reads its
    // settings into the controls before its name is added to the list and selected.
    SelectedImage = static_cast<int>(ImageSources.size()) - 1;
    ShowImageSourceInfo();
    ScanList->addItem(record.FileName);
    ScanList->setCurrentRow(SelectedImage);
    XMapBmp->setEnabled(true);
    PosBox->setEnabled(true);
    PastePanel->setEnabled(true);
}

void TMAPCreateNew::StoreImageSourceSettings()
{
    // Does nothing without a valid selection, for example SelectedImage at -1 after the queue has
    // emptied.
    if (SelectedImage < 0 || ImageSources.empty() || SelectedImage >= static_cast<int>(ImageSources.size())) return;
    ScanMap_struct& r = ImageSources[static_cast<std::size_t>(SelectedImage)];
    r.X = XUD->Position();
    r.Y = YUD->Position();
    r.Chop = Chopper->isChecked() ? 1 : 0;
    // Paste levels 0 to 2 are stored as they are; 3, shown as "All", sets AllLevels instead and
    // leaves the record's PasteLevel at its previous value.
    if (PasteLevel < 3) r.PasteLevel = PasteLevel;
    else r.AllLevels = 1;
    r.ScaleToMap = ScaleToMap->isChecked() ? 1 : 0;
}

void TMAPCreateNew::ScanListClick(int row)
{
    // Storing comes first so the controls' values go to the image that was selected before the
    // click, not the clicked one.
    StoreImageSourceSettings();
    if (row < 0 || row >= static_cast<int>(ImageSources.size())) return;
    SelectedImage = row;
    const ScanMap_struct& r = ImageSources[static_cast<std::size_t>(row)];
    if (!LocalFileExists(r.FilePath)) return;   // the selection moves, the preview stays
    SourceBitmap.reset();
    SourceBitmap = LoadSource(r.FilePath);
    ImagePath = r.FilePath;
    ShowImageSourceInfo();
}

void TMAPCreateNew::ShowImageSourceInfo()
{
    // The preview starts black, which stays when nothing is selected; with a selection it is
    // refilled with the table colour from the preferences.
    TBitmap preview(kPreviewW, kPreviewH, pf24bit);
    preview.Canvas()->Brush.Color = clBlack;
    preview.Canvas()->FillRect(Rect(0, 0, kPreviewW, kPreviewH));
    const bool any = SelectedImage >= 0 && !ImageSources.empty() && SelectedImage < static_cast<int>(ImageSources.size());
    if (any) {
        const TBitmap empty;
        // A null SourceBitmap is shown as an empty bitmap: size 0 x 0 in the info label and no
        // picture drawn.
        const TBitmap& src = SourceBitmap ? *SourceBitmap : empty;
        BmpInfLbl->setText(QStringLiteral("BMP Info:") + QStringLiteral(" Format: ") + PixelFormatName(src) + QStringLiteral(" Size ") +
                           QString::number(src.Width()) + QStringLiteral(" x ") + QString::number(src.Height()));
        BmpNamLbl->setText(QStringLiteral("Map Name:") + ImagePath);
        preview.Canvas()->Brush.Color = static_cast<TColor>(Prefs.PrefTableColor);
        preview.Canvas()->FillRect(Rect(0, 0, kPreviewW, kPreviewH));
        if (!src.Empty()) {
            TBitmap fitted;
            StretchBitmap(&src, &fitted, kPreviewW, kPreviewH, true);
            // Centred in the box: a fitted picture of 80 x 45 is drawn at (0, 7).
            preview.Canvas()->Draw((kPreviewW - fitted.Width()) / 2, (kPreviewH - fitted.Height()) / 2, &fitted);
        }
        const ScanMap_struct& r = ImageSources[static_cast<std::size_t>(SelectedImage)];
        ScaleToMap->setEnabled(true);
        Chopper->setEnabled(true);
        XUD->SetPosition(r.X);
        YUD->SetPosition(r.Y);
        // The box text is taken back from the arrows' positions, so the boxes show what the arrows
        // accepted.
        Edit6->setText(QString::number(XUD->Position()));
        Edit7->setText(QString::number(YUD->Position()));
        PosBox->setEnabled(true);
        PastePanel->setEnabled(true);
        PasteLevel = r.PasteLevel;
        ShowPasteLevel();
        ScaleToMap->setChecked(r.ScaleToMap == 1);
        // setChecked does not emit clicked, so ScaleToMapClick is called directly; with scaling on
        // it zeroes and greys the position fields.
        ScaleToMapClick();
        Chopper->setChecked(r.Chop == 1);
        XMapBmp->setEnabled(true);
    } else {
        // With no selection the labels go back to "-", both options are cleared and greyed, and
        // the position returns to 0,0 with paste level 1.
        BmpNamLbl->setText(QStringLiteral("Map Name:-"));
        BmpInfLbl->setText(QStringLiteral("BMP Info:-"));
        ScaleToMap->setChecked(false);
        Chopper->setChecked(false);
        ScaleToMap->setEnabled(false);
        Chopper->setEnabled(false);
        XMapBmp->setEnabled(false);
        XUD->SetPosition(0);
        YUD->SetPosition(0);
        Edit6->setText(QStringLiteral("0"));
        Edit7->setText(QStringLiteral("0"));
        PosBox->setEnabled(false);
        PasteLevel = 0;
        ShowPasteLevel();
        PastePanel->setEnabled(false);
    }
    Image->setPixmap(QPixmap::fromImage(preview.Image()));
}

void TMAPCreateNew::ShowPasteLevel()
{
    // PasteLevel 0 to 2 is shown as 1 to 3, and 3 is shown as All.
    ZmLbl->setText(PasteLevel == 3 ? QStringLiteral("Paste BMP to Zoom Level: All")
                                   : QStringLiteral("Paste BMP to Zoom Level:") + QString::number(PasteLevel + 1));
}

void TMAPCreateNew::PasteLevelClick(int direction)
{
    // Only the sign of direction counts: one step per click, kept within 0 to 3.
    PasteLevel = std::clamp(PasteLevel + (direction > 0 ? 1 : -1), 0, 3);
    ShowPasteLevel();
}

void TMAPCreateNew::ScaleToMapClick()
{
    // An image scaled to the whole map sits at 0,0 and its position cannot be edited. Unchecking
    // re-enables the fields but keeps the zeros.
    const bool on = ScaleToMap->isChecked();
    if (on) {
        XUD->SetPosition(0);
        YUD->SetPosition(0);
        Edit6->setText(QStringLiteral("0"));
        Edit7->setText(QStringLiteral("0"));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{XUD, YUD, Edit6, Edit7}) w->setEnabled(!on);
}

void TMAPCreateNew::XMapBmpClick()
{
    if (SelectedImage < 0 || ImageSources.empty() || SelectedImage >= static_cast<int>(ImageSources.size())) return;
    // The list is rebuilt from the vector so its rows keep matching ImageSources indexes. The
    // selection then moves to the first remaining image, or to -1 when none is left.
    ImageSources.erase(ImageSources.begin() + SelectedImage);
    ScanList->clear();
    for (const ScanMap_struct& r : ImageSources) ScanList->addItem(r.FileName);
    if (!ImageSources.empty()) {
        ScanList->setCurrentRow(0);
        SelectedImage = 0;
    } else {
        SelectedImage = -1;
    }
    EnableImageControls();
    ShowImageSourceInfo();
}

void TMAPCreateNew::ClearImageSources()
{
    // With the vector empty, ShowImageSourceInfo finds no selection whatever SelectedImage holds,
    // and it clears and greys the controls.
    ImageSources.clear();
    ScanList->clear();
    EnableImageControls();
    ShowImageSourceInfo();
}

void TMAPCreateNew::EnableImageControls()
{
    // The add button stays enabled; the other controls follow whether anything is queued.
    Digital->setEnabled(true);
    const bool any = !ImageSources.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{PosBox, ScaleToMap, Chopper, PastePanel, XMapBmp}) w->setEnabled(any);
}

int TMAPCreateNew::BuildImageLayerFromSource(int n)
{
    // An out-of-range n returns -1 without calling the builder.
    if (n < 0 || n >= static_cast<int>(ImageSources.size())) return -1;
    InfLbl->setText(QStringLiteral("Processing Layer ") + QString::number(n) + QStringLiteral("..."));
    // repaint() paints the label at once, because the build that follows runs before control goes
    // back to the event loop.
    InfLbl->repaint();
    std::vector<QString> saved;
    // The leading :: calls the free function of the same name, not this member, and its result is
    // returned as the layer slot. saved collects the names written during the build; only the last
    // is shown.
    const int slot = ::BuildImageLayerFromSource(ImageSources[static_cast<std::size_t>(n)], n, ColSteps, RowSteps, &saved);
    if (!saved.empty()) {
        InfLbl->setText(QStringLiteral("Saving ") + saved.back());
        InfLbl->repaint();
    }
    return slot;
}
