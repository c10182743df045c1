/*
 * A modal dialog edits the images of one image layer. It holds a list (row 0 headings, row n for
 * image n-1) with each image's name, size and edges, a preview, position and transparency fields
 * for the selected image, and a pinned zoom level. MM_EditImageLayerClick chooses the target
 * layer, shows the dialog and redraws the map once it closes; every showing runs FormActivate,
 * which resets the list and the drag state and then shows the target. Edits write straight into
 * MapLayers and redraw the map. The Loading flag stays raised while the dialog fills its fields,
 * so the fields' change handlers do not write the shown values back.
 */
#include "mapedit/forms/TMAPAdjustImageLayer.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "game/Game_utilities.h"
#include "mapstruct/Image_layers.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "platform/Wait_cursor.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The dialog's single instance, cleared by its destructor; MM_EditImageLayerClick does nothing
// while it is null.
TMAPAdjustImageLayer* MAPAdjustImageLayer = nullptr;

void MM_EditImageLayerClick(TMainForm* form)
{
    if (!MAPAdjustImageLayer) return;
    // The target is set before showing, because the showEvent handler (FormActivate) displays
    // TargetLayer.
    MAPAdjustImageLayer->SetTargetLayer(GetOrCreateLayer(LayerImage));
    Dialogs::ShowModal(MAPAdjustImageLayer);
    // The map is redrawn only after the modal dialog has returned.
    if (form) RefreshMap(form);
}

namespace {

constexpr int kPreviewW = 200, kPreviewH = 150;
constexpr int kNameColumnWidth = 225;

// The number columns are 35 pixels wide, or as wide as a five-digit value and their titles need
// at the list's font.
int NumberColumnWidth()
{
    const QFontMetrics fm(QApplication::font());
    int w = fm.horizontalAdvance(QStringLiteral("00000"));
    for (const char* title : {"Width", "Height", "Right", "Bottom"})
        w = std::max(w, fm.horizontalAdvance(QLatin1String(title)));
    // Example: if "Bottom" measures 40 pixels and "00000" 35, every number column gets 52; the 35
    // floor applies only at a very small font.
    return std::max(35, w + 12);
}

// Returns null for an invalid slot or an out-of-range index, so callers need to test one pointer.
const map_image_struct* ImageOf(int layer, int image)
{
    if (!IsValidLayerSlot(layer)) return nullptr;
    const auto& images = MapLayers[static_cast<std::size_t>(layer)].LayerImages;
    return image >= 0 && static_cast<std::size_t>(image) < images.size() ? &images[static_cast<std::size_t>(image)] : nullptr;
}

// Only the first bitmap counts; a missing or empty one gives null, which the list shows as "-" and
// the preview as a blank frame.
const TBitmap* LoadedBitmap(const map_image_struct* img)
{
    if (!img || img->ImageBitmaps.empty() || !img->ImageBitmaps[0] || img->ImageBitmaps[0]->Empty()) return nullptr;
    return img->ImageBitmaps[0].get();
}

// A slot outside the vector gives 0, so the level tooltip shows 0-pixel cells instead of reading
// past the end.
int StepAt(const std::vector<std::int32_t>& steps, int slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < steps.size() ? steps[static_cast<std::size_t>(slot)] : 0;
}

}  // namespace

TMAPAdjustImageLayer::TMAPAdjustImageLayer(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPAdjustImageLayer"));
    setWindowTitle(QStringLiteral("Image Layers"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Laid out by Qt layouts, so that every caption shows whole at the font the program runs with;
    // the window takes the size its contents ask for.
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setNativeMenuBar(false);
    Utilities = MainMenu->addMenu(QStringLiteral("Utilities"));
    Utilities->setObjectName(QStringLiteral("Utilities"));
    MMScaleUp = Utilities->addAction(QStringLiteral("Scale Layer To Upper Zoom Level"));
    MMScaleUp->setObjectName(QStringLiteral("MMScaleUp"));
    MMScaleDn = Utilities->addAction(QStringLiteral("Scale Layer To Lower Zoom Level"));
    MMScaleDn->setObjectName(QStringLiteral("MMScaleDn"));

    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(7);
    Grid->setRowCount(1);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(18);
    // Cells are never edited in place; their text comes only from FormActivate and FillImageGrid,
    // plus the Left/Top cell updates in PositionChange.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Presses, moves and releases on the list go to eventFilter, which consumes them, so Qt's own
    // click selection is never used for them.
    Grid->viewport()->installEventFilter(this);
    Grid->viewport()->setMouseTracking(true);
    Grid->setColumnWidth(0, kNameColumnWidth);
    for (int c = 1; c < 7; ++c) Grid->setColumnWidth(c, NumberColumnWidth());
    // The minimum width fits the name column, six number columns, both frame edges and a vertical
    // scroll bar, so the columns do not need a horizontal scroll.
    Grid->setMinimumSize(kNameColumnWidth + 6 * NumberColumnWidth() + 2 * Grid->frameWidth() +
                             Grid->verticalScrollBar()->sizeHint().width(),
                         200);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(kPreviewW, kPreviewH);
    Image->setFrameShape(QFrame::Box);
    // One 24-bit preview bitmap of the preview's size, repainted on each selection.
    PreviewBitmap = std::make_unique<TBitmap>(kPreviewW, kPreviewH, pf24bit);

    imgBox = new QGroupBox(QStringLiteral("Image:"), this);
    imgBox->setObjectName(QStringLiteral("imgBox"));
    auto* lx = new QLabel(QStringLiteral("Left:"), imgBox);
    meImgX = new QLineEdit(imgBox);
    meImgX->setObjectName(QStringLiteral("meImgX"));
    // Five characters, in line with the 0 to 32000 range of the arrows.
    meImgX->setMaxLength(5);
    udImgX = new TUpDown(imgBox, "udImgX");
    auto* ly = new QLabel(QStringLiteral("Top:"), imgBox);
    meImgY = new QLineEdit(imgBox);
    meImgY->setObjectName(QStringLiteral("meImgY"));
    meImgY->setMaxLength(5);
    udImgY = new TUpDown(imgBox, "udImgY");
    // A position field holds five digits.
    const int fieldWidth = meImgX->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12;
    meImgX->setFixedWidth(fieldWidth);
    meImgY->setFixedWidth(fieldWidth);
    cbTrans = new QCheckBox(QStringLiteral("Transparent"), imgBox);
    cbTrans->setObjectName(QStringLiteral("cbTrans"));
    ScaleMp = new QPushButton(QStringLiteral("SCALE TO MAP"), imgBox);
    ScaleMp->setObjectName(QStringLiteral("ScaleMp"));
    auto* imgGrid = new QGridLayout(imgBox);
    imgGrid->addWidget(lx, 0, 0);
    imgGrid->addWidget(meImgX, 0, 1);
    imgGrid->addWidget(udImgX, 0, 2);
    imgGrid->addWidget(cbTrans, 0, 3);
    imgGrid->addWidget(ly, 1, 0);
    imgGrid->addWidget(meImgY, 1, 1);
    imgGrid->addWidget(udImgY, 1, 2);
    imgGrid->addWidget(ScaleMp, 2, 0, 1, 4);
    imgGrid->setColumnStretch(3, 1);

    gbImages = new QGroupBox(QStringLiteral("Images:"), this);
    gbImages->setObjectName(QStringLiteral("gbImages"));
    btnAddImg = new QPushButton(QStringLiteral("ADD IMAGE"), gbImages);
    btnAddImg->setObjectName(QStringLiteral("btnAddImg"));
    XBMPBtn = new QPushButton(QStringLiteral("REMOVE IMAGE"), gbImages);
    XBMPBtn->setObjectName(QStringLiteral("XBMPBtn"));
    btnChngImg = new QPushButton(QStringLiteral("CHANGE IMAGE"), gbImages);
    btnChngImg->setObjectName(QStringLiteral("btnChngImg"));
    auto* imagesRow = new QHBoxLayout(gbImages);
    for (QPushButton* b : {btnAddImg, XBMPBtn, btnChngImg}) imagesRow->addWidget(b);

    gbMapView = new QGroupBox(QStringLiteral("Map View"), this);
    gbMapView->setObjectName(QStringLiteral("gbMapView"));
    auto* l1 = new QLabel(QStringLiteral("Scroll Up/Dn"), gbMapView);
    UpDown1 = new TUpDown(gbMapView, "UpDown1");
    auto* l2 = new QLabel(QStringLiteral("Scroll Lft/Rgt"), gbMapView);
    UpDown2 = new TUpDown(gbMapView, "UpDown2");
    auto* viewGrid = new QGridLayout(gbMapView);
    viewGrid->addWidget(l1, 0, 0);
    viewGrid->addWidget(UpDown1, 0, 1);
    viewGrid->addWidget(l2, 1, 0);
    viewGrid->addWidget(UpDown2, 1, 1);
    viewGrid->setColumnStretch(0, 1);

    gbLayerBox = new QGroupBox(QStringLiteral("Layer:"), this);
    gbLayerBox->setObjectName(QStringLiteral("gbLayerBox"));
    QLyrBtn = new QPushButton(QStringLiteral("SHOW LAYERS"), gbLayerBox);
    QLyrBtn->setObjectName(QStringLiteral("QLyrBtn"));
    auto* layerRow = new QVBoxLayout(gbLayerBox);
    layerRow->addWidget(QLyrBtn);
    layerRow->addStretch(1);

    gbZoom = new QGroupBox(QStringLiteral("Pin To Zoom Level"), this);
    gbZoom->setObjectName(QStringLiteral("gbZoom"));
    ZmLbl = new QLabel(gbZoom);
    ZmLbl->setObjectName(QStringLiteral("ZmLbl"));
    zmUD = new TUpDown(gbZoom, "zmUD");
    auto* zoomRow = new QHBoxLayout(gbZoom);
    zoomRow->addWidget(ZmLbl, 1);
    zoomRow->addWidget(zmUD);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setMinimumWidth(100);

    // The list with the image and layer commands below it on the left; the preview, the selected
    // image's settings, the level and OK on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(Grid, 1);
    left->addWidget(gbImages);
    auto* lower = new QHBoxLayout;
    lower->addWidget(gbMapView, 1);
    lower->addWidget(gbLayerBox, 1);
    left->addLayout(lower);
    auto* right = new QVBoxLayout;
    right->addWidget(Image);
    right->addWidget(imgBox);
    right->addWidget(gbZoom);
    right->addStretch(1);
    right->addWidget(OKBtn, 0, Qt::AlignRight);
    auto* root = new QHBoxLayout(this);
    root->setMenuBar(MainMenu);
    root->addLayout(left, 1);
    root->addLayout(right);
    // The layout fixes the window at the size its contents ask for, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAddImg, &QPushButton::clicked, this, &TMAPAdjustImageLayer::btnAddImgClick);
    connect(btnChngImg, &QPushButton::clicked, this, &TMAPAdjustImageLayer::btnChngImgClick);
    connect(XBMPBtn, &QPushButton::clicked, this, &TMAPAdjustImageLayer::XBMPBtnClick);
    connect(meImgX, &QLineEdit::textChanged, this, &TMAPAdjustImageLayer::meImgXChange);
    connect(meImgY, &QLineEdit::textChanged, this, &TMAPAdjustImageLayer::meImgYChange);
    connect(cbTrans, &QCheckBox::clicked, this, &TMAPAdjustImageLayer::cbTransClick);
    connect(ScaleMp, &QPushButton::clicked, this, &TMAPAdjustImageLayer::ScaleMpClick);
    connect(QLyrBtn, &QPushButton::clicked, this, &TMAPAdjustImageLayer::QLyrBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TMAPAdjustImageLayer::OKBtnClick);
    connect(MMScaleUp, &QAction::triggered, this, &TMAPAdjustImageLayer::MMScaleUpClick);
    connect(MMScaleDn, &QAction::triggered, this, &TMAPAdjustImageLayer::MMScaleDnClick);
    // TUpDown passes a signed step; any positive value counts as "up".
    connect(zmUD, &TUpDown::Click, this, [this](int d) { zmUDClick(d > 0); });
    connect(UpDown1, &TUpDown::Click, this, [this](int d) { UpDown1Click(d > 0); });
    connect(UpDown2, &TUpDown::Click, this, [this](int d) { UpDown2Click(d > 0); });
    // The position arrows step the field within 0 .. 32000.
    const auto step = [](QLineEdit* edit, int d) {
        // Down from 0 stays at 0 and up from 32000 stays at 32000; setText fires textChanged, so
        // the step reaches PositionChange and moves the image.
        const int v = std::clamp(DigitsOnly(edit->text()).toInt() + d, 0, 32000);
        edit->setText(QString::number(v));
    };
    connect(udImgX, &TUpDown::Click, this, [this, step](int d) { step(meImgX, d); });
    connect(udImgY, &TUpDown::Click, this, [this, step](int d) { step(meImgY, d); });
    hide();
}

TMAPAdjustImageLayer::~TMAPAdjustImageLayer()
{
    // The global is reset only when it still names this dialog.
    if (MAPAdjustImageLayer == this) MAPAdjustImageLayer = nullptr;
}

void TMAPAdjustImageLayer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing reloads everything from the current map state, after the base class has handled
    // the show.
    FormActivate();
}

bool TMAPAdjustImageLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // rowAt gives -1 below the last row; the drag handlers get that -1 and range-check it.
            const int row = Grid->rowAt(me->position().toPoint().y());
            if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) GridMouseDown(row);
            else if (type == QEvent::MouseMove) GridMouseMove(row);
            else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) GridMouseUp(row);
            // These mouse events are consumed whatever the button, so selection changes only
            // through SelectImageRow.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TMAPAdjustImageLayer::ImageCount() const
{
    // An invalid Layer counts as having no images.
    return IsValidLayerSlot(Layer) ? static_cast<int>(MapLayers[static_cast<std::size_t>(Layer)].LayerImages.size()) : 0;
}

void TMAPAdjustImageLayer::Redraw()
{
    if (MainForm) RefreshMap(MainForm);
}

// ---- showing a layer --------------------------------------------------------------------------

void TMAPAdjustImageLayer::SetTargetLayer(int slot)
{
    // An existing image slot is kept as it is; otherwise an image layer is fetched through
    // GetOrCreateLayer.
    if (IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerImage) {
        TargetLayer = slot;
        return;
    }
    TargetLayer = GetOrCreateLayer(LayerImage);
    if (TargetLayer < 0) {
        TargetLayer = NewImageLayer();
        if (TargetLayer >= 0) {
            // A freshly made layer is appended to the draw order, so it is drawn and found by
            // CollectImageLayers, and the map is marked modified.
            LayerDrawOrder.push_back(TargetLayer);
            MapModified = 1;
        }
    }
}

void TMAPAdjustImageLayer::FormActivate()
{
    Loading = true;
    // The level starts at the highest zoom level; FillImageGrid replaces it with the first image's
    // level when that image has a file.
    Level = std::max(0, GetZoomLevelCount(TerrainSetKind) - 1);
    static const char* const titles[] = {"Images", "Width", "Height", "Left", "Top", "Right", "Bottom"};
    for (int c = 0; c < 7; ++c) {
        auto* item = new QTableWidgetItem(QLatin1String(titles[c]));
        // The heading cells are only enabled, not selectable, and SelectImageRow also rejects row
        // 0.
        item->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(0, c, item);
    }
    // The drag state is reset so that a press from an earlier showing cannot count as a drag.
    GridRow = PrevRow = pressedRow_ = -1;
    ButtonDown = Moved = false;
    CollectImageLayers();
    ShowLayer(TargetLayer);
    // Loading is lowered only after the fields are filled, so their change handlers write nothing
    // during the load.
    Loading = false;
}

void TMAPAdjustImageLayer::CollectImageLayers()
{
    ImageLayerSlots.clear();
    // Only image layers listed in LayerDrawOrder are collected, in that order; the scaling menu
    // commands use their count.
    for (int slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerImage)
            ImageLayerSlots.push_back(slot);
}

void TMAPAdjustImageLayer::ShowLayer(int slot)
{
    // A slot that is not an image layer is ignored, and the current layer stays shown.
    if (!IsValidLayerSlot(slot) || MapLayers[static_cast<std::size_t>(slot)].LayerType != LayerImage) return;
    Layer = slot;
    // The program-wide CurrentLayer follows the layer shown here.
    CurrentLayer = slot;
    Grid->setRowCount(ImageCount() + 1);
    // The selection starts at the last image; with 3 images that is index 2, which is row 3.
    // FillImageGrid clamps it, and with no images it becomes -1.
    SelectedImage = ImageCount() - 1;
    FillImageGrid();
    ShowLevelInfo();
    ViewAtLevel();
    gbLayerBox->setTitle(QStringLiteral("Layer: ") + MapLayers[static_cast<std::size_t>(slot)].LayerName);
    // Showing a layer in the dialog always switches it visible.
    MapLayers[static_cast<std::size_t>(slot)].LayerVisible = 1;
}

void TMAPAdjustImageLayer::FillImageGrid()
{
    // Loading is saved and restored rather than cleared, so a call made during FormActivate keeps
    // it raised.
    const bool wasLoading = Loading;
    Loading = true;
    XBMPBtn->setEnabled(true);
    btnChngImg->setEnabled(true);
    ScaleMp->setEnabled(true);
    Grid->setEnabled(true);
    const int count = ImageCount();
    Grid->setRowCount(count + 1);
    if (count > 0) {
        imgBox->setEnabled(true);
        for (int i = 0; i < count; ++i) {
            const map_image_struct* img = ImageOf(Layer, i);
            QString cells[7];
            // An entry without a file shows "None" and "-" for its size; its four edge cells stay
            // empty.
            if (img->ImageFile.isEmpty()) {
                cells[0] = QStringLiteral("None");
                cells[1] = cells[2] = QStringLiteral("-");
            } else {
                cells[0] = ExtractFileName(img->ImageFile);
                const TBitmap* bmp = LoadedBitmap(img);
                // The shown position is the first stored position, or 0,0 when there is none.
                const QPoint p = img->ImagePositions.empty() ? QPoint() : img->ImagePositions[0];
                // A picture whose file was missing has no size to show.
                const int w = bmp ? bmp->Width() : 0, h = bmp ? bmp->Height() : 0;
                cells[1] = bmp ? QString::number(w) : QStringLiteral("-");
                cells[2] = bmp ? QString::number(h) : QStringLiteral("-");
                cells[3] = QString::number(p.x());
                cells[4] = QString::number(p.y());
                // Right and Bottom add the size to the position: a 640×480 picture at (100, 50)
                // shows 740 and 530. When no bitmap is loaded, the size is 0, so Right equals
                // Left.
                cells[5] = QString::number(p.x() + w);
                cells[6] = QString::number(p.y() + h);
            }
            for (int c = 0; c < 7; ++c) {
                // Existing items are reused; new ones are made only for rows that had none.
                QTableWidgetItem* item = Grid->item(i + 1, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    Grid->setItem(i + 1, c, item);
                }
                item->setText(cells[c]);
            }
        }
        const map_image_struct* first = ImageOf(Layer, 0);
        // The pinned level follows the layer's first image when it has a file.
        if (first && !first->ImageFile.isEmpty()) Level = first->ImageLevel;
        SelectedImage = std::clamp(SelectedImage, 0, count - 1);
        SelectImageRow(SelectedImage + 1);
        ShowLevelInfo();
        // While the layer has images, its level is set by them, so the level arrows are switched
        // off; they are switched back on only for an empty layer.
        zmUD->setEnabled(false);
    } else {
        SelectedImage = -1;
        // A GridRow of -1 makes the change and remove buttons do nothing.
        GridRow = -1;
        imgBox->setEnabled(false);
        XBMPBtn->setEnabled(false);
        ScaleMp->setEnabled(false);
        btnChngImg->setEnabled(false);
        Grid->setEnabled(false);
        zmUD->setEnabled(true);
    }
    Loading = wasLoading;
}

void TMAPAdjustImageLayer::SelectImageRow(int row)
{
    // Rows are 1-based: row n selects image n-1, and row 0 or a row past the list is ignored.
    if (row < 1 || row > ImageCount()) return;
    GridRow = row;
    Grid->selectRow(row);
    SelectImage(row - 1);
}

void TMAPAdjustImageLayer::SelectImage(int index)
{
    const bool wasLoading = Loading;
    Loading = true;
    // The preview is filled with the table colour first, so an entry without a picture leaves a
    // blank preview.
    PreviewBitmap->SetSize(kPreviewW, kPreviewH);
    PreviewBitmap->Canvas()->Brush.Color = static_cast<TColor>(Prefs.PrefTableColor);
    PreviewBitmap->Canvas()->Brush.Style = bsSolid;
    PreviewBitmap->Canvas()->FillRect(Rect(0, 0, kPreviewW, kPreviewH));
    const map_image_struct* img = ImageOf(Layer, index);
    const TBitmap* bmp = LoadedBitmap(img);
    // Only an entry with a file and a loaded bitmap becomes selected; otherwise SelectedImage is
    // -1, and the position, transparency and scale handlers do nothing.
    if (img && !img->ImageFile.isEmpty() && bmp) {
        SelectedImage = index;
        ScaleMp->setEnabled(true);
        const QPoint p = img->ImagePositions.empty() ? QPoint() : img->ImagePositions[0];
        meImgX->setText(QString::number(p.x()));
        meImgY->setText(QString::number(p.y()));
        cbTrans->setChecked(img->ImageTransparent != 0);
        TBitmap fitted;
        // The picture's own pixels (a mask blackens the see-through ones of the bitmap).
        TBitmap source;
        // ImagePicture is used only when its size equals the bitmap's size; otherwise the bitmap
        // itself is copied.
        if (!img->ImagePicture.isNull() && img->ImagePicture.size() == bmp->Image().size()) source.SetImage(img->ImagePicture);
        else source.Assign(bmp);
        StretchBitmap(&source, &fitted, kPreviewW, kPreviewH, true);
        // The fitted picture is centred: a 200×100 result is drawn at (0, 25).
        PreviewBitmap->Canvas()->Draw((kPreviewW - fitted.Width()) / 2, (kPreviewH - fitted.Height()) / 2, &fitted);
        ShowLevelInfo();
    } else {
        SelectedImage = -1;
        ScaleMp->setEnabled(false);
        meImgX->setText(QStringLiteral("0"));
        meImgY->setText(QStringLiteral("0"));
        cbTrans->setChecked(true);
    }
    Image->setPixmap(QPixmap::fromImage(PreviewBitmap->Image()));
    Loading = wasLoading;
}

void TMAPAdjustImageLayer::ShowLevelInfo()
{
    // The level is shown counting from 1, so Level 0 reads "Level: 1".
    ZmLbl->setText(QStringLiteral("Level: ") + QString::number(Level + 1));
    const int sx = StepAt(HexStepX, Level), sy = StepAt(HexStepY, Level);
    // Example: 64×56 cells on a map of 20 rows and 30 columns give "Map Cells: 64 x 56 Pixels 20
    // Rows x 30 Cols 1920 x 1120 Pixels".
    zmUD->setToolTip(QStringLiteral("Map Cells: ") + QString::number(sx) + QStringLiteral(" x ") + QString::number(sy) +
                     QStringLiteral(" Pixels ") + QString::number(MapData.MapRows) + QStringLiteral(" Rows x ") +
                     QString::number(MapData.MapCols) + QStringLiteral(" Cols ") + QString::number(MapData.MapCols * sx) +
                     QStringLiteral(" x ") + QString::number(MapData.MapRows * sy) + QStringLiteral(" Pixels"));
    const int top = GetZoomLevelCount(TerrainSetKind) - 1;
    // Each scaling command is enabled only when a level exists in its direction.
    MMScaleUp->setEnabled(Level < top);
    MMScaleDn->setEnabled(Level > 0);
}

void TMAPAdjustImageLayer::ViewAtLevel()
{
    {
        // The wait cursor lasts through the zoom and the redraw, and it ends before the zoom
        // controls update.
        WaitCursor wait;
        // The map is shown at the pinned level at 100 %.
        AddScaledZoomLevel(100, Level);
        Redraw();
    }
    if (MainForm) UpdateZoomControls(MainForm);
}

void TMAPAdjustImageLayer::RefreshImageCopies()
{
    // The view shows the pinned level at 100 % while the window is open: the copies keep the size.
    ScaleImageLayersToZoom(1.0f, Layer);
    Redraw();
    // The list is refilled after the copies are scaled, so its cells match the new state.
    FillImageGrid();
}

// ---- images -------------------------------------------------------------------------------------

void TMAPAdjustImageLayer::LoadLayerImageClick(int index)
{
    // A negative index means "add": an empty entry is appended and given a row before the file
    // dialog opens.
    const bool isNew = index < 0;
    if (isNew) {
        index = AppendImageEntry(Layer);
        if (index < 0) return;
        Grid->setRowCount(ImageCount() + 1);
    }
    const QString path = OpenFileDialog(FileKind::AnyImage);
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty() || !LoadLayerImage(Layer, index, path, isNew, Level)) {
        // A new entry stays, without a file ("None").
        if (isNew) {
            SelectedImage = index;
            FillImageGrid();
            SelectImageRow(index + 1);
        }
        return;
    }
    SelectedImage = index;
    // A loaded picture makes its layer visible.
    MapLayers[static_cast<std::size_t>(Layer)].LayerVisible = 1;
    FillImageGrid();
    RefreshImageCopies();
}

void TMAPAdjustImageLayer::btnAddImgClick() { LoadLayerImageClick(-1); }

void TMAPAdjustImageLayer::btnChngImgClick()
{
    // The selected row: a row without a picture ("None") can be given one too.
    if (GridRow >= 1 && GridRow <= ImageCount()) LoadLayerImageClick(GridRow - 1);
}

void TMAPAdjustImageLayer::XBMPBtnClick()
{
    // GridRow is 1-based, so the entry removed is GridRow - 1.
    const int row = GridRow;
    if (row < 1 || row > ImageCount()) return;
    RemoveImageEntry(Layer, row - 1);
    if (ImageCount() > 0) {
        // After a removal, the selection moves to the first remaining image.
        SelectedImage = 0;
        FillImageGrid();
        ScaleImageLayersToZoom(1.0f, Layer);
        SelectImageRow(1);
    } else {
        FillImageGrid();
        SelectImage(-1);
        zmUD->setEnabled(true);
    }
    Redraw();
}

void TMAPAdjustImageLayer::PositionChange(QLineEdit* edit, bool x)
{
    // Nothing is written while fields are being filled or while no image is selected.
    if (Loading || SelectedImage < 0) return;
    const QString digits = DigitsOnly(edit->text());
    // Text that is not an integer is ignored, and the image keeps its position.
    if (!IsIntegerText(digits)) return;
    const int v = digits.toInt();
    auto& images = MapLayers[static_cast<std::size_t>(Layer)].LayerImages;
    if (static_cast<std::size_t>(SelectedImage) >= images.size()) return;
    map_image_struct& img = images[static_cast<std::size_t>(SelectedImage)];
    // At least two positions are kept; new ones start at (-1, -1) and are overwritten by the loop,
    // which gives every stored position the same coordinate.
    if (img.ImagePositions.size() < 2) img.ImagePositions.resize(2, QPoint(-1, -1));
    for (QPoint& p : img.ImagePositions) {
        // The map is marked modified only if some position actually changes.
        if (x && p.x() != v) MapModified = 1;
        if (!x && p.y() != v) MapModified = 1;
        (x ? p.rx() : p.ry()) = v;
    }
    // Only the Left or Top cell is updated here; Right and Bottom are recomputed on the next
    // FillImageGrid.
    if (QTableWidgetItem* item = Grid->item(SelectedImage + 1, x ? 3 : 4)) item->setText(QString::number(v));
    Redraw();
}

void TMAPAdjustImageLayer::meImgXChange() { PositionChange(meImgX, true); }

void TMAPAdjustImageLayer::meImgYChange() { PositionChange(meImgY, false); }

void TMAPAdjustImageLayer::cbTransClick()
{
    if (SelectedImage < 0) return;
    SetImageTransparency(Layer, SelectedImage, cbTrans->isChecked());
    RefreshImageCopies();
    Redraw();
}

void TMAPAdjustImageLayer::ScaleMpClick()
{
    if (SelectedImage < 0) return;
    // Scaling uses the view's current ZoomLevel rather than the pinned Level; any result other
    // than 1 leaves the dialog untouched.
    if (ScaleImageToMap(Layer, SelectedImage, ZoomLevel) != 1) return;
    FillImageGrid();
    RefreshImageCopies();
    Redraw();
}

void TMAPAdjustImageLayer::zmUDClick(bool up)
{
    const int top = std::max(0, GetZoomLevelCount(TerrainSetKind) - 1);
    // With 4 zoom levels the top is 3: up at 3 stays at 3, and down at 0 stays at 0.
    Level = std::clamp(Level + (up ? 1 : -1), 0, top);
    ShowLevelInfo();
    ViewAtLevel();
}

void TMAPAdjustImageLayer::UpDown1Click(bool up)
{
    // Each arrow press scrolls the main map by one step.
    if (MainForm) ScrollMap(MainForm, up ? QStringLiteral("up") : QStringLiteral("down"), 1);
}

void TMAPAdjustImageLayer::UpDown2Click(bool up)
{
    if (MainForm) ScrollMap(MainForm, up ? QStringLiteral("right") : QStringLiteral("left"), 1);
}

void TMAPAdjustImageLayer::QLyrBtnClick()
{
    if (MainForm) ShowLayersWindow(MainForm, 1);
}

void TMAPAdjustImageLayer::OKBtnClick()
{
    RedrawMap();
    // Closes the modal dialog with result 1 after the full map redraw.
    done(1);
}

void TMAPAdjustImageLayer::MMScaleUpClick()
{
    // On success, the image layers are collected again and the made slot is shown; on failure, the
    // current layer is shown afresh.
    const int made = ScaleLayerToLevel(Layer, Level, Level + 1, static_cast<int>(ImageLayerSlots.size()) + 1);
    if (made >= 0) {
        CollectImageLayers();
        ShowLayer(made);
    } else {
        ShowLayer(Layer);
    }
}

void TMAPAdjustImageLayer::MMScaleDnClick()
{
    // Unlike the scale-up command, a failed scale-down leaves the dialog as it is.
    const int made = ScaleLayerToLevel(Layer, Level, Level - 1, static_cast<int>(ImageLayerSlots.size()) + 1);
    if (made >= 0) {
        CollectImageLayers();
        ShowLayer(made);
    }
}

// ---- dragging in the list ------------------------------------------------------------------------

void TMAPAdjustImageLayer::GridMouseDown(int row)
{
    // PrevRow keeps the row selected before this press; a drag moves that row's image.
    PrevRow = GridRow;
    GridRow = row;
    pressedRow_ = row;
    ButtonDown = true;
    Moved = false;
}

// The move counts only while the button is held and the pointer is over a row other than the
// pressed one; coming back to that row clears it.
void TMAPAdjustImageLayer::GridMouseMove(int row) { Moved = ButtonDown && row != pressedRow_; }

void TMAPAdjustImageLayer::GridMouseUp(int row)
{
    // Example: with row 2 selected, a press on row 2 and a release on row 4 calls MoveImage(Layer,
    // 1, 3).
    const bool moved = Moved && row != PrevRow;
    ButtonDown = false;
    Moved = false;
    const int count = ImageCount();
    // The copies, the map and the list are rebuilt only when MoveImage reports a move.
    if (moved && MoveImage(Layer, PrevRow - 1, row - 1)) {
        ScaleImageLayersToZoom(1.0f, Layer);
        Redraw();
        FillImageGrid();
    }
    // After a release, the selection goes to the released row if it is valid, else back to the
    // earlier row, else to the first image.
    if (row >= 1 && row <= count) {
        PrevRow = pressedRow_;
        SelectImageRow(row);
    } else if (PrevRow >= 1 && PrevRow <= count) {
        SelectImageRow(PrevRow);
    } else if (count > 0) {
        SelectImageRow(1);
    }
    // The list is repainted so the new selection and order show at once.
    Grid->viewport()->update();
}
