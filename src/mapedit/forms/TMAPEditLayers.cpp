/*
 * A modal editor for the map's layers. FillLayerList lists them top-most first and keeps
 * ListedLayers so that list row i holds slot ListedLayers[i]. SelectLayerRow turns a row into
 * SelectedLayer, and ShowLayerInfo copies that slot into the controls. Before any step that
 * changes the selection or rebuilds the list, StoreLayerInfo writes the controls back to the slot.
 * filling_ is raised while the code itself sets controls, so the signal handlers ignore those
 * changes. Structural edits go straight to the layer store, and Redraw repaints the main map
 * afterwards.
 */
#include "mapedit/forms/TMAPEditLayers.h"

#include "core/Layer_store.h"
#include "mapedit/Layer_work.h"
#include "controls/Panel_controls.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapedit/forms/TMAPAdjustImageLayer.h"
#include "platform/Dialogs.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace {

// Locations holding at least one entry.
template <typename PerHex>
int CountFilled(const std::vector<PerHex>& lists)
{
    // For example, lists {[], [a], [b, c]} give 2: only locations with at least one entry count,
    // not the total number of entries.
    return static_cast<int>(std::count_if(lists.begin(), lists.end(), [](const PerHex& l) { return !l.empty(); }));
}

// Builds the text for the type label. Counted kinds append their entry count, image layers also
// append their slot in brackets, and a free slot gives an empty string.
QString TypeLine(int slot)
{
    const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    const auto n = [](int v) { return QString::number(v); };
    switch (l.LayerType) {
    case LayerSymbols: return QStringLiteral("Type: Symbols");
    case LayerHexLines: return QStringLiteral("Type: Hex Lines (Entries:") + n(CountFilled(l.HexLineLists.Items())) + QLatin1Char(')');
    case LayerHexSides: return QStringLiteral("Type: Hex Sides (Entries:") + n(CountFilled(l.HexSideLists.Items())) + QLatin1Char(')');
    case LayerElevation: return QStringLiteral("Type: Elevations");
    case LayerText: return QStringLiteral("Type: Text (Entries:") + n(CountFilled(l.HexTextLists.Items())) + QLatin1Char(')');
    case LayerGrid: return QStringLiteral("Type: Grid Overlay");
    case LayerImage:
        return QStringLiteral("Type: BitMap (Entries:") + n(static_cast<int>(l.LayerImages.size())) + QStringLiteral(")[") + n(slot) +
               QLatin1Char(']');
    case LayerStoredImage: return QStringLiteral("Trans BitMap (Entries:") + n(static_cast<int>(l.LayerImages.size())) + QLatin1Char(')');
    // Objects layers count their drawn objects (the first entry is the layer's own header).
    case LayerObjects:
        // For example, 4 stored objects give "Entries:3". std::max keeps an empty list at 0
        // instead of -1.
        return QStringLiteral("Type: Objects (Entries:") + n(std::max(0, static_cast<int>(l.LayerObjects.size()) - 1)) + QLatin1Char(')');
    case LayerFree: break;
    }
    return QString();
}

// Repaints only when the main form exists, so the editor can run without a map window.
void Redraw()
{
    if (MainForm) RefreshMap(MainForm);
}

}  // namespace

// The dialog lives on the stack and is destroyed on return. The value returned is whatever done()
// set: the selected slot + 1 from "Ok", or -1 from reject.
int RunEditLayersWindow(TMainForm* form)
{
    TMAPEditLayers dialog(MainWindowWidget(form));
    return Dialogs::ShowModal(&dialog);
}

TMAPEditLayers::TMAPEditLayers(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPEditLayers"));
    setWindowTitle(QStringLiteral("Map Layers"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Every control below is placed at fixed pixel positions inside this fixed size.
    setFixedSize(520, 360);
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* priority = new QLabel(QStringLiteral("Set Draw Priority"), this);
    priority->setGeometry(8, 6, 180, 18);
    Layers = named(new QListWidget(this), "Layers");
    Layers->setGeometry(8, 26, 180, 290);
    MoveUp = named(new QToolButton(this), "MoveUp");
    MoveUp->setArrowType(Qt::UpArrow);
    MoveUp->setGeometry(192, 120, 26, 26);
    MoveDown = named(new QToolButton(this), "MoveDown");
    MoveDown->setArrowType(Qt::DownArrow);
    MoveDown->setGeometry(192, 150, 26, 26);
    XLayer = named(new QPushButton(QStringLiteral("Delete Layer"), this), "XLayer");
    XLayer->setGeometry(8, 322, 180, 28);
    XLayer->setEnabled(false);

    Label1 = named(new QLabel(QStringLiteral("Name:"), this), "Label1");
    Label1->setGeometry(228, 8, 90, 20);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setGeometry(228, 28, 284, 22);
    auto* desc = new QLabel(QStringLiteral("Description:"), this);
    desc->setGeometry(228, 54, 120, 20);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setGeometry(228, 74, 284, 22);
    // No more than the map file keeps of a text.
    CapToFileString(Edit1);
    CapToFileString(Edit2);
    Label2 = named(new QLabel(QStringLiteral("Layer Info"), this), "Label2");
    Label2->setGeometry(228, 102, 284, 20);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Layer is On"), this), "CheckBox1");
    CheckBox1->setGeometry(228, 126, 140, 22);

    auto* range = new QLabel(QStringLiteral("Zoom Display Range"), this);
    range->setGeometry(228, 152, 200, 20);
    TrackBar1 = named(new QSlider(Qt::Horizontal, this), "TrackBar1");
    // The 0 to 200 range matches the "From: 0%" and "To: 200%" percent labels, and ShowZoomRange
    // writes the stored percents straight into the sliders.
    TrackBar1->setRange(0, 200);
    TrackBar1->setGeometry(228, 172, 200, 22);
    Label7 = named(new QLabel(QStringLiteral("From: 0%"), this), "Label7");
    Label7->setGeometry(434, 172, 80, 22);
    TrackBar2 = named(new QSlider(Qt::Horizontal, this), "TrackBar2");
    TrackBar2->setRange(0, 200);
    TrackBar2->setGeometry(228, 198, 200, 22);
    Label8 = named(new QLabel(QStringLiteral("To: 200%"), this), "Label8");
    Label8->setGeometry(434, 198, 80, 22);

    AddSym = named(new QPushButton(QStringLiteral("Add Symbol Layer"), this), "AddSym");
    AddSym->setGeometry(228, 230, 140, 26);
    AddLines = named(new QPushButton(QStringLiteral("Add Line Layer"), this), "AddLines");
    AddLines->setGeometry(372, 230, 140, 26);
    AddSides = named(new QPushButton(QStringLiteral("Add Side Layer"), this), "AddSides");
    AddSides->setGeometry(228, 260, 140, 26);
    AddTxt = named(new QPushButton(QStringLiteral("Add Text Layer"), this), "AddTxt");
    AddTxt->setGeometry(372, 260, 140, 26);
    AddImage = named(new QPushButton(QStringLiteral("Add Image Layer "), this), "AddImage");
    AddImage->setGeometry(228, 290, 140, 26);
    Button2 = named(new QPushButton(QStringLiteral("Add Object Layer "), this), "Button2");
    Button2->setGeometry(372, 290, 140, 26);
    Button1 = named(new QPushButton(QStringLiteral("Ok"), this), "Button1");
    Button1->setGeometry(412, 324, 100, 28);

    // The guard ignores row changes made by code while filling_ is set, and the -1 row that an
    // empty list reports.
    connect(Layers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0) LayersClick(row);
    });
    connect(MoveUp, &QToolButton::clicked, this, &TMAPEditLayers::MoveUpClick);
    connect(MoveDown, &QToolButton::clicked, this, &TMAPEditLayers::MoveDownClick);
    connect(XLayer, &QPushButton::clicked, this, &TMAPEditLayers::XLayerClick);
    // Return commits the name and description at once. Otherwise they are stored only when the
    // selection changes, a layer is added or moved, or the dialog is confirmed.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { StoreLayerInfo(SelectedLayer); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { StoreLayerInfo(SelectedLayer); });
    connect(CheckBox1, &QCheckBox::clicked, this, &TMAPEditLayers::CheckBox1Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMAPEditLayers::TrackBar1Change);
    connect(TrackBar2, &QSlider::valueChanged, this, &TMAPEditLayers::TrackBar2Change);
    connect(AddSym, &QPushButton::clicked, this, [this] { AddLayerClick(LayerSymbols); });
    connect(AddLines, &QPushButton::clicked, this, [this] { AddLayerClick(LayerHexLines); });
    connect(AddSides, &QPushButton::clicked, this, [this] { AddLayerClick(LayerHexSides); });
    connect(AddTxt, &QPushButton::clicked, this, [this] { AddLayerClick(LayerText); });
    connect(AddImage, &QPushButton::clicked, this, &TMAPEditLayers::OpenImageLayerWindow);
    connect(Button2, &QPushButton::clicked, this, &TMAPEditLayers::AddObjectLayerClick);
    connect(Button1, &QPushButton::clicked, this, &TMAPEditLayers::Button1Click);
}

// FormActivate runs only on the first show. The activated_ flag keeps a later re-show from
// resetting the selection to the top row.
void TMAPEditLayers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

void TMAPEditLayers::FormActivate()
{
    activated_ = true;
    FillLayerList();
    SelectLayerRow(0);
}

void TMAPEditLayers::FillLayerList()
{
    // Both the signal blocker and filling_ are used, so clearing and refilling the list cannot
    // reach LayersClick.
    const QSignalBlocker block(Layers);
    filling_ = true;
    Layers->clear();
    ListedLayers = ListedLayersTopFirst();
    for (int slot : ListedLayers)
        Layers->addItem(IsValidLayerSlot(slot) ? MapLayers[static_cast<std::size_t>(slot)].LayerName : QString());
    filling_ = false;
}

void TMAPEditLayers::SelectLayerRow(int row)
{
    if (ListedLayers.empty()) {
        SelectedLayer = -1;
    } else {
        // An out-of-range row falls back to the top row. The bound also uses LayerDrawOrder, so
        // the two lists must agree in length for lower rows to be reachable.
        if (row < 0 || row >= static_cast<int>(LayerDrawOrder.size()) || row >= static_cast<int>(ListedLayers.size())) row = 0;
        filling_ = true;
        Layers->setCurrentRow(row);
        filling_ = false;
        SelectedLayer = ListedLayers[static_cast<std::size_t>(row)];
    }
    // ShowLayerInfo enables Delete and the on/off box. The two lines after it must follow it,
    // because they disable both again for the current layer and when nothing is selected.
    ShowLayerInfo(SelectedLayer);
    const bool other = SelectedLayer != CurrentLayer;
    XLayer->setEnabled(SelectedLayer >= 0 && other);
    CheckBox1->setEnabled(SelectedLayer >= 0 && other);
}

void TMAPEditLayers::ShowLayerInfo(int slot)
{
    filling_ = true;
    // The empty branch also covers a stale slot: every edit control is blanked and disabled.
    if (!LayerDrawOrder.empty() && IsValidLayerSlot(slot)) {
        const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        CheckBox1->setEnabled(true);
        Layers->setEnabled(true);
        Edit1->setEnabled(true);
        Edit2->setEnabled(true);
        CheckBox1->setChecked(l.LayerVisible != 0);
        Label1->setText(QStringLiteral("Name:"));
        Edit1->setText(l.LayerName);
        Edit2->setText(l.LayerDescription);
        Label2->setText(TypeLine(slot));
        ShowZoomRange(slot);
        XLayer->setEnabled(true);
    } else {
        CheckBox1->setChecked(false);
        CheckBox1->setEnabled(false);
        Layers->setEnabled(false);
        Label1->setText(QStringLiteral("Name:-"));
        Label2->setText(QStringLiteral("Type:- Info: No Layers Defined"));
        Edit1->clear();
        Edit2->clear();
        Edit1->setEnabled(false);
        Edit2->setEnabled(false);
    }
    filling_ = false;
}

void TMAPEditLayers::ShowZoomRange(int slot)
{
    const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    // The caller's flag is saved and restored because ShowLayerInfo calls this with filling_
    // already set. Clearing it here would end that outer guard too early. While it is set, the
    // slider handlers ignore the valueChanged signals that setValue fires.
    const bool was = filling_;
    filling_ = true;
    TrackBar1->setValue(l.ZoomFromPercent);
    TrackBar2->setValue(l.ZoomToPercent);
    Label7->setText(QStringLiteral("From: ") + QString::number(l.ZoomFromPercent) + QLatin1Char('%'));
    Label8->setText(QStringLiteral("To: ") + QString::number(l.ZoomToPercent) + QLatin1Char('%'));
    filling_ = was;
}

void TMAPEditLayers::StoreLayerInfo(int slot)
{
    // Free or invalid slots are skipped, so this is harmless when SelectedLayer is -1.
    if (!IsValidLayerSlot(slot) || MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerFree) return;
    SetLayerOn(slot, CheckBox1->isChecked());
    SetLayerName(slot, Edit1->text());
    SetLayerDescription(slot, Edit2->text());
    // The list row for the slot is renamed to the edited name without rebuilding the whole list.
    for (std::size_t i = 0; i < ListedLayers.size(); ++i)
        if (ListedLayers[i] == slot && static_cast<int>(i) < Layers->count())
            Layers->item(static_cast<int>(i))->setText(Edit1->text());
}

// ---- handlers -------------------------------------------------------------------------------

void TMAPEditLayers::LayersClick(int row)
{
    // The old layer must be stored before SelectLayerRow, because ShowLayerInfo overwrites the
    // edit fields with the new layer's values.
    StoreLayerInfo(SelectedLayer);
    SelectLayerRow(row);
}

void TMAPEditLayers::AddLayerClick(int kind)
{
    StoreLayerInfo(SelectedLayer);
    // A negative result means no layer was added, and the list is left as it is.
    if (AddNamedLayer(kind, false) < 0) return;
    FillLayerList();
    SelectLayerRow(0);
}

void TMAPEditLayers::XLayerClick()
{
    // The current layer cannot be deleted. This matches the Delete button that SelectLayerRow
    // disables for it.
    if (SelectedLayer < 0 || SelectedLayer == CurrentLayer) return;
    DeleteLayerKeepOrder(SelectedLayer);
    FillLayerList();
    SelectLayerRow(0);
    Redraw();
}

void TMAPEditLayers::Move(int step)
{
    const int r = Layers->currentRow();
    // For example, with 3 rows, moving up from row 0 (0 - 1 < 0) or down from row 2 (2 + 1 >= 3)
    // does nothing.
    if (r < 0 || r + step < 0 || r + step >= static_cast<int>(ListedLayers.size())) return;
    StoreLayerInfo(SelectedLayer);
    SwapListedLayers(ListedLayers, r, r + step);
    // FillLayerList rebuilds ListedLayers from ListedLayersTopFirst, so the move shows only as far
    // as the swap changed the stored order. The selection then follows the moved layer to r +
    // step.
    FillLayerList();
    SelectLayerRow(r + step);
    Redraw();
}

void TMAPEditLayers::MoveDownClick() { Move(1); }

void TMAPEditLayers::MoveUpClick() { Move(-1); }

void TMAPEditLayers::CheckBox1Click()
{
    if (SelectedLayer < 0) return;
    SetLayerOn(SelectedLayer, CheckBox1->isChecked());
    Redraw();
    // Turning an elevation layer on or off also updates a main menu caption.
    if (MapLayers[static_cast<std::size_t>(SelectedLayer)].LayerType == LayerElevation && MainForm)
        UpdateElevationMenuCaption(MainForm);
}

void TMAPEditLayers::TrackBar1Change()
{
    // Only the start of the range changes, and the stored end is passed through. ShowZoomRange
    // then reads the stored values back, so the slider and label show what was kept, not the raw
    // slider value.
    if (filling_ || SelectedLayer < 0) return;
    SetLayerZoomRange(SelectedLayer, TrackBar1->value(), MapLayers[static_cast<std::size_t>(SelectedLayer)].ZoomToPercent);
    ShowZoomRange(SelectedLayer);
}

void TMAPEditLayers::TrackBar2Change()
{
    // This mirrors TrackBar1Change for the end of the range, keeping the stored start.
    if (filling_ || SelectedLayer < 0) return;
    SetLayerZoomRange(SelectedLayer, MapLayers[static_cast<std::size_t>(SelectedLayer)].ZoomFromPercent, TrackBar2->value());
    ShowZoomRange(SelectedLayer);
}

void TMAPEditLayers::OpenImageLayerWindow()
{
    int target = -1;
    if (SelectedLayer >= 0) {
        StoreLayerInfo(SelectedLayer);
        // Target -1 is passed when the selection is not an image layer.
        if (MapLayers[static_cast<std::size_t>(SelectedLayer)].LayerType == LayerImage) target = SelectedLayer;
    }
    if (!MAPAdjustImageLayer) return;
    MAPAdjustImageLayer->SetTargetLayer(target);
    Dialogs::ShowModal(MAPAdjustImageLayer);
    // The image window may have made a layer: the list shows it.
    const int keep = SelectedLayer;
    // The list is rebuilt and the same slot is selected again by searching for it. If that slot is
    // no longer listed, the top row is selected.
    FillLayerList();
    int row = 0;
    for (std::size_t i = 0; i < ListedLayers.size(); ++i)
        if (ListedLayers[i] == keep) row = static_cast<int>(i);
    SelectLayerRow(row);
}

void TMAPEditLayers::AddObjectLayerClick()
{
    StoreLayerInfo(SelectedLayer);
    // A negative level is treated as cancelled, and nothing is added.
    const int level = AskPinLevel(this);
    if (level < 0 || AddObjectsLayerAt(level) < 0) return;
    FillLayerList();
    SelectLayerRow(0);
}

void TMAPEditLayers::Button1Click()
{
    StoreLayerInfo(SelectedLayer);
    if (SelectedLayer < 0) return;   // no layers: the dialog stays open
    // Adding 1 keeps slot 0 apart from the -1 of reject. For example, slot 0 returns 1 and slot 4
    // returns 5.
    done(SelectedLayer + 1);
}

// Escape and the title-bar close both come here, so the dialog result is -1 rather than QDialog's
// usual 0.
void TMAPEditLayers::reject() { done(-1); }
