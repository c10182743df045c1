/*
 * Runs the Layers tool window. It shows a three-column grid of on/off, name and kind, with a
 * header row and one row per layer, top-most first, beside a rename box, move arrows, a Utilities
 * menu and the "ACTIVE LAYER ONLY" toggle. ShowQuickLayerList sets the kind being edited and
 * selects the current layer's row. FillQuickLayerList reloads ListedLayers from the layer store,
 * and PaintGrid rewrites every cell's text and colours from that list. Grid presses reach
 * InfGrdMouseDown through the event filter; the menu and button handlers change the store and then
 * refill and repaint. SelectedRow counts grid rows, so list entry i sits in row i + 1, and
 * filling_ stops text set from code being taken as a rename.
 */
#include "mapedit/forms/TMAPQuickLayer.h"

#include "controls/Panel_controls.h"

#include "core/Layer_store.h"
#include "mapedit/Layer_work.h"
#include "mapedit/Sketch_objects.h"
#include "mapedit/forms/TMAPAdjustImageLayer.h"
#include "mapedit/forms/TMapGetPinToLvl.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Scaled_zoom.h"
#include "state/Main_window.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

// The single instance that the free ShowQuickLayerList forwards to; the destructor clears it only
// while it still names the dying window.
TMAPQuickLayer* MAPQuickLayer = nullptr;

namespace {

// Short type word for the grid's third column; the free and stored-image kinds have no word and
// fall through to "?".
QString KindWord(LayerKind kind)
{
    switch (kind) {
    case LayerSymbols: return QStringLiteral("SYMS");
    case LayerHexLines: return QStringLiteral("LINES");
    case LayerHexSides: return QStringLiteral("SIDES");
    case LayerElevation: return QStringLiteral("ELEV");
    case LayerText: return QStringLiteral("TEXT");
    case LayerGrid: return QStringLiteral("GRID");
    case LayerImage: return QStringLiteral("IMAGE");
    case LayerObjects: return QStringLiteral("OBJECT");
    case LayerFree:
    case LayerStoredImage: break;
    }
    return QStringLiteral("?");
}

// Pointer into MapLayers for a valid slot, else null, so a stale or -1 slot in ListedLayers gives
// a blank row instead of an index out of range.
const layer_struct* LayerAt(int slot) { return IsValidLayerSlot(slot) ? &MapLayers[static_cast<std::size_t>(slot)] : nullptr; }

// Repaints the map only when the main window exists.
void Redraw()
{
    if (MainForm) RefreshMap(MainForm);
}

}  // namespace

// Reports false and does nothing until the window has been created; otherwise hands the kind to
// the instance.
bool ShowQuickLayerList(int kind)
{
    if (!MAPQuickLayer) return false;
    MAPQuickLayer->ShowQuickLayerList(kind);
    return true;
}

// The pin dialog ends with its level plus one, so 0 and any negative result (cancel, close box,
// Escape) become -1; e.g. level 2, shown there as "Level: 3", ends the dialog with 3 and comes
// back here as 2.
int AskPinLevel(QWidget* owner)
{
    TMapGetPinToLvl dialog(owner);
    const int result = Dialogs::ShowModal(&dialog);
    return result >= 1 ? result - 1 : -1;
}

TMAPQuickLayer::TMAPQuickLayer(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPQuickLayer"));
    setWindowTitle(QStringLiteral("Layers"));
    // A tool window: stays above the main window and never takes the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(250, 330);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setNativeMenuBar(false);
    MainMenu->setGeometry(0, 0, 250, 22);
    Utilities = MainMenu->addMenu(QStringLiteral(" Utilities"));
    Utilities->setObjectName(QStringLiteral("Utilities"));
    QMenu* add = Utilities->addMenu(QStringLiteral("Add Layer"));
    add->setObjectName(QStringLiteral("AddLayer"));
    // Menu entries for the plain kinds; each number goes unchanged to AddLayerClick and on to
    // AddNamedLayer, and each lambda captures its own copy of the kind.
    const struct { const char* name; const char* caption; int kind; } adds[] = {
        {"AddSymbols", "Symbols", 1}, {"AddLines", "Lines ", 2}, {"AddSides", "Sides ", 3}, {"AddText", "Text ", 5}};
    for (const auto& a : adds) {
        QAction* act = add->addAction(QLatin1String(a.caption));
        act->setObjectName(QLatin1String(a.name));
        const int kind = a.kind;
        connect(act, &QAction::triggered, this, [this, kind] { AddLayerClick(kind); });
    }
    // Images and objects have their own adders, the objects one asking for a pin level first.
    QAction* images = add->addAction(QStringLiteral("Images"));
    images->setObjectName(QStringLiteral("AddImages"));
    connect(images, &QAction::triggered, this, &TMAPQuickLayer::AddImagesClick);
    QAction* objects = add->addAction(QStringLiteral("Objects"));
    objects->setObjectName(QStringLiteral("AddObjects"));
    connect(objects, &QAction::triggered, this, &TMAPQuickLayer::AddObjectsClick);
    QAction* del = Utilities->addAction(QStringLiteral("Delete Selected Layer"));
    del->setObjectName(QStringLiteral("DeleteSelectedLayer"));
    connect(del, &QAction::triggered, this, &TMAPQuickLayer::DeleteSelectedLayerClick);

    InfGrd = new QTableWidget(this);
    InfGrd->setObjectName(QStringLiteral("InfGrd"));
    InfGrd->setGeometry(4, 26, 214, 220);
    InfGrd->setColumnCount(3);
    // Only the header row at first; FillQuickLayerList and PaintGrid grow the table to one row per
    // listed layer.
    InfGrd->setRowCount(1);
    InfGrd->horizontalHeader()->hide();
    InfGrd->verticalHeader()->hide();
    // Fixed section sizes make every row exactly RowHeight high.
    InfGrd->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    InfGrd->verticalHeader()->setMinimumSectionSize(RowHeight());
    InfGrd->verticalHeader()->setDefaultSectionSize(RowHeight());
    InfGrd->setColumnWidth(0, 28);
    InfGrd->setColumnWidth(1, 130);
    InfGrd->setColumnWidth(2, 52);
    InfGrd->setShowGrid(true);
    // No editing, selection or focus: the grid is a clickable display, and every press is handled
    // through the viewport filter installed next.
    InfGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InfGrd->setSelectionMode(QAbstractItemView::NoSelection);
    InfGrd->setFocusPolicy(Qt::NoFocus);
    InfGrd->viewport()->installEventFilter(this);

    MoveUp = new QToolButton(this);
    MoveUp->setObjectName(QStringLiteral("MoveUp"));
    MoveUp->setArrowType(Qt::UpArrow);
    MoveUp->setGeometry(222, 60, 24, 24);
    MoveDown = new QToolButton(this);
    MoveDown->setObjectName(QStringLiteral("MoveDown"));
    MoveDown->setArrowType(Qt::DownArrow);
    MoveDown->setGeometry(222, 90, 24, 24);

    LyrNam = new QLineEdit(this);

    CapToFileString(LyrNam);
    LyrNam->setObjectName(QStringLiteral("LyrNam"));
    LyrNam->setGeometry(4, 250, 242, 22);
    Button1 = new QPushButton(QStringLiteral("ACTIVE LAYER ONLY"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(4, 276, 242, 24);
    KeepLayerOrderCB = new QCheckBox(QStringLiteral("Maintain Layer Draw Order"), this);
    KeepLayerOrderCB->setObjectName(QStringLiteral("KeepLayerOrderCB"));
    KeepLayerOrderCB->setGeometry(4, 304, 242, 20);
    // Starts unchecked; KeepLayerOrderCBClick copies its state into KeepLayerOrder on each click.
    KeepLayerOrderCB->setChecked(false);

    connect(MoveUp, &QToolButton::clicked, this, &TMAPQuickLayer::MoveUpClick);
    connect(MoveDown, &QToolButton::clicked, this, &TMAPQuickLayer::MoveDownClick);
    connect(Button1, &QPushButton::clicked, this, &TMAPQuickLayer::Button1Click);
    connect(KeepLayerOrderCB, &QCheckBox::clicked, this, &TMAPQuickLayer::KeepLayerOrderCBClick);
    // textChanged also fires for text set from code, which is why every setText on the name box
    // elsewhere is wrapped in filling_.
    connect(LyrNam, &QLineEdit::textChanged, this, &TMAPQuickLayer::LyrNamChange);
    hide();
}

TMAPQuickLayer::~TMAPQuickLayer()
{
    // Clears the global only if it still points here, so another instance's pointer is left alone.
    if (MAPQuickLayer == this) MAPQuickLayer = nullptr;
}

void TMAPQuickLayer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Repaints on each show so the grid reflects layer changes made while the window was hidden.
    PaintGrid();
}

bool TMAPQuickLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Presses are consumed (true is returned) so the table's own handling never runs; a press
    // outside any cell, where rowAt or columnAt gives -1, is swallowed with no action.
    if (watched == InfGrd->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        const int row = InfGrd->rowAt(p.y());
        const int column = InfGrd->columnAt(p.x());
        if (row >= 0 && column >= 0) InfGrdMouseDown(me->button(), row, column);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- filling -----------------------------------------------------------------------------------

void TMAPQuickLayer::ShowQuickLayerList(int kind)
{
    // The current layer's row is found by matching slots: entry i gives row i + 1, and the row
    // stays -1 when the current layer is not listed.
    ListKind = kind;
    FillQuickLayerList();
    SelectedRow = -1;
    for (std::size_t i = 0; i < ListedLayers.size(); ++i)
        if (ListedLayers[i] == CurrentLayer) SelectedRow = static_cast<int>(i) + 1;
    // The name box is filled under filling_ so this text change is not stored as a rename of the
    // selected layer.
    if (SelectedRow > 0 && IsValidLayerSlot(CurrentLayer)) {
        filling_ = true;
        LyrNam->setText(MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerName);
        filling_ = false;
    }
    PaintGrid();
}

void TMAPQuickLayer::FillQuickLayerList()
{
    // Replaces the listing with the store's top-first order; SelectedRow is not touched here, so
    // callers that shift rows adjust it themselves.
    ListedLayers = ListedLayersTopFirst();
    // The visibility "RESTORE" brings back stays that of the moment "ACTIVE LAYER ONLY" was
    // pressed; outside that state it follows the layers.
    SavedVisibility.clear();
    for (int slot : ListedLayers) {
        const layer_struct* l = LayerAt(slot);
        // While "ACTIVE LAYER ONLY" is in force (ShowingAll 0), a value recorded at the press
        // replaces the layer's present visibility; a slot with no record keeps its present value.
        int on = l && l->LayerVisible ? 1 : 0;
        if (ShowingAll == 0)
            for (const auto& [s, v] : pressedVisibility_)
                if (s == slot) on = v;
        SavedVisibility.push_back(on);
    }
    // One header row plus one row per listed layer.
    InfGrd->setRowCount(static_cast<int>(ListedLayers.size()) + 1);
    PaintGrid();
}

// Font height plus 2 pixels; e.g. a 16-pixel font gives 18-pixel rows.
int TMAPQuickLayer::RowHeight() const { return InfGrd->fontMetrics().height() + 2; }

namespace {

// The colour a share of the way from one colour to another.
QColor Blend(const QColor& from, const QColor& to, double share)
{
    // Linear mix per channel: share 0 gives from and 1 gives to; e.g. red 1.0 toward 0.0 at share
    // 0.45 gives 0.55. Alpha is not mixed, so the result is opaque.
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

// The colours are chosen in order. The header row takes button colours and stops. Other rows start
// from base colours, dim the text for a layer not of ListKind, and tint the selected row 30%
// toward highlight. The current layer's row then takes full highlight colours over all of these.
// The column does not affect the result.
void TMAPQuickLayer::CellColours(int row, int, QColor& background, QColor& text) const
{
    // The scheme's own colours: the list reads the same in the light and in the dark scheme.
    const QPalette& p = InfGrd->palette();
    background = p.color(QPalette::Base);
    text = p.color(QPalette::Text);
    if (row == 0) {
        background = p.color(QPalette::Button);
        text = p.color(QPalette::ButtonText);
        return;
    }
    const int entry = row - 1;
    // A row past the listing gets slot -1, which LayerAt turns into null, so the row is dimmed.
    const int slot = entry < static_cast<int>(ListedLayers.size()) ? ListedLayers[static_cast<std::size_t>(entry)] : -1;
    const layer_struct* l = LayerAt(slot);
    // A layer of another kind is dimmed, not faded out.
    if (!l || l->LayerType != ListKind) text = Blend(text, background, 0.45);
    if (row == SelectedRow) background = Blend(background, p.color(QPalette::Highlight), 0.3);
    if (slot >= 0 && slot == CurrentLayer) {
        background = p.color(QPalette::Highlight);
        text = p.color(QPalette::HighlightedText);
    }
}

void TMAPQuickLayer::PaintGrid()
{
    // The row count is checked again here because PaintGrid also runs from showEvent and from
    // ShowQuickLayerList.
    const int rows = static_cast<int>(ListedLayers.size()) + 1;
    if (InfGrd->rowCount() != rows) InfGrd->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        // Heights are reapplied on every pass so rows follow the current font.
        InfGrd->setRowHeight(r, RowHeight());
        QString texts[3];
        if (r == 0) {
            texts[0] = QStringLiteral("0/1");
            texts[1] = QStringLiteral("Name");
            texts[2] = QStringLiteral("Type");
        } else if (const layer_struct* l = LayerAt(ListedLayers[static_cast<std::size_t>(r - 1)])) {
            // X marks a visible layer and - a hidden one; the name is shown in capitals while the
            // stored name keeps its case.
            texts[0] = l->LayerVisible ? QStringLiteral("X") : QStringLiteral("-");
            texts[1] = l->LayerName.toUpper();
            texts[2] = KindWord(l->LayerType);
        }
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = InfGrd->item(r, c);
            // Each cell's item is created on the first paint and reused after that.
            if (!item) {
                item = new QTableWidgetItem;
                InfGrd->setItem(r, c, item);
            }
            item->setText(texts[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            QColor bg, fg;
            CellColours(r, c, bg, fg);
            item->setBackground(bg);
            item->setForeground(fg);
        }
    }
    InfGrd->viewport()->update();
}

// ---- handlers -------------------------------------------------------------------------------------

void TMAPQuickLayer::InfGrdMouseDown(Qt::MouseButton button, int row, int column)
{
    // Ignores the header row and rows past the listing; any other row becomes selected whichever
    // button was pressed.
    if (ListedLayers.empty() || row < 1 || row > static_cast<int>(ListedLayers.size())) return;
    SelectedRow = row;
    // A right click only moves the selection and changes no layer.
    if (button == Qt::RightButton) {
        PaintGrid();
        return;
    }
    const int slot = ListedLayers[static_cast<std::size_t>(row - 1)];
    layer_struct* l = IsValidLayerSlot(slot) ? &MapLayers[static_cast<std::size_t>(slot)] : nullptr;
    // Clicking the current layer only refreshes the name box. On another layer, column 0 toggles
    // its visibility. Other columns make it current and switch it on, but only when its kind
    // matches ListKind.
    if (l && slot != CurrentLayer) {
        if (column == 0) {
            SetLayerOn(slot, !l->LayerVisible);
        } else if (l->LayerType == ListKind) {
            CurrentLayer = slot;
            l->LayerVisible = 1;
            if (MainForm) SetCurrentLayer(MainForm, slot);
            if (ListKind == LayerImage && MAPAdjustImageLayer && MAPAdjustImageLayer->isVisible())
                MAPAdjustImageLayer->ShowLayer(slot);
            if (ListKind == LayerObjects) {
                // The view shows the level the objects layer is pinned to, at its own size.
                const int level = GetObjectLayerZoomLevel(slot);
                // A scaled zoom level is added only when the layer has a pinned level
                // (non-negative) that differs from BaseZoomLevel.
                if (level >= 0 && level != BaseZoomLevel) AddScaledZoomLevel(100, level);
                if (MainForm) {
                    UpdateZoomControls(MainForm);
                    RefreshMap(MainForm);
                }
                FillSketchObjectList(slot);
            }
        }
    }
    // The name box follows the clicked row even when no layer changed, again under filling_.
    if (IsValidLayerSlot(slot)) {
        filling_ = true;
        LyrNam->setText(MapLayers[static_cast<std::size_t>(slot)].LayerName);
        filling_ = false;
    }
    PaintGrid();
    Redraw();
}

// Moves the selected entry by step; e.g. SelectedRow 3 with step -1 swaps entries 2 and 1 and
// selects row 2. A move past either end, or a swap the store refuses, changes nothing.
void TMAPQuickLayer::MoveSelected(int step)
{
    const int i = SelectedRow - 1;
    if (i < 0 || i + step < 0 || i + step >= static_cast<int>(ListedLayers.size())) return;
    if (!SwapListedLayers(ListedLayers, i, i + step)) return;
    SelectedRow += step;
    // Refills after the swap so the grid reads the store's new order.
    FillQuickLayerList();
    Redraw();
}

void TMAPQuickLayer::MoveUpClick() { MoveSelected(-1); }

void TMAPQuickLayer::MoveDownClick() { MoveSelected(1); }

void TMAPQuickLayer::AddLayerClick(int kind)
{
    // A negative result means no layer was made, so the list is left as it is.
    if (AddNamedLayer(kind, true) < 0) return;
    FillQuickLayerList();
}

void TMAPQuickLayer::AddImagesClick()
{
    if (AddEmptyImageLayer() < 0) return;
    FillQuickLayerList();
}

void TMAPQuickLayer::AddObjectsClick()
{
    // Cancelling the pin question ends here with nothing added.
    const int level = AskPinLevel(this);
    if (level < 0) return;
    if (AddObjectsLayerAt(level) < 0) return;
    FillQuickLayerList();
}

void TMAPQuickLayer::DeleteSelectedLayerClick()
{
    // Only a listed, selected row can be deleted, and the current layer is refused with a warning.
    const int i = SelectedRow - 1;
    if (i < 0 || i >= static_cast<int>(ListedLayers.size())) return;
    const int slot = ListedLayers[static_cast<std::size_t>(i)];
    if (slot == CurrentLayer) {
        MessageDlgEx(QStringLiteral("Active Layer Removal"), QStringLiteral("The Active Layer cannot be removed"),
                     QStringLiteral("mtWarning"), QStringLiteral("Ok"));
        return;
    }
    const QString name = IsValidLayerSlot(slot) ? MapLayers[static_cast<std::size_t>(slot)].LayerName : QString();
    // Any answer other than 1 from the Yes|No question leaves the layer in place.
    if (MessageDlgEx(QStringLiteral("Delete Layer?"), QStringLiteral("Delete layer ") + name + QStringLiteral(" ?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) != 1)
        return;
    if (!DeleteLayerKeepOrder(slot)) return;
    // ListedLayers still holds the old count here; deleting the last row moves the selection up
    // one, e.g. 5 layers with row 5 selected leaves row 4.
    if (SelectedRow == static_cast<int>(ListedLayers.size())) --SelectedRow;
    FillQuickLayerList();
    Redraw();
}

// Toggles on ShowingAll. The first press records every listed layer's visibility and switches off
// all but the current layer. The second press puts the recorded values back for slots that are not
// now LayerFree, then clears the record.
void TMAPQuickLayer::Button1Click()
{
    if (ShowingAll == 1) {
        pressedVisibility_.clear();
        for (int slot : ListedLayers) {
            const layer_struct* l = LayerAt(slot);
            if (!l) continue;
            pressedVisibility_.emplace_back(slot, l->LayerVisible ? 1 : 0);
            if (slot != CurrentLayer) SetLayerOn(slot, false);
        }
        ShowingAll = 0;
        Button1->setText(QStringLiteral("RESTORE"));
    } else {
        for (const auto& [slot, on] : pressedVisibility_)
            if (LayerAt(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType != LayerFree) SetLayerOn(slot, on != 0);
        pressedVisibility_.clear();
        ShowingAll = 1;
        Button1->setText(QStringLiteral("ACTIVE LAYER ONLY"));
    }
    PaintGrid();
    // Hex group numbers are rebuilt after the visibility change and before the map redraw.
    RebuildHexGroupNumbers();
    Redraw();
}

void TMAPQuickLayer::KeepLayerOrderCBClick()
{
    // Stores 1 when checked and 0 when not; the redraw applies the new setting.
    KeepLayerOrder = KeepLayerOrderCB->isChecked() ? 1 : 0;
    Redraw();
}

void TMAPQuickLayer::LyrNamChange()
{
    // Text set from code is ignored, as is any change with no listed row selected. Otherwise each
    // keystroke renames the selected layer and refills the list.
    if (filling_) return;
    const int i = SelectedRow - 1;
    if (i < 0 || i >= static_cast<int>(ListedLayers.size())) return;
    SetLayerName(ListedLayers[static_cast<std::size_t>(i)], LyrNam->text());
    FillQuickLayerList();
}
