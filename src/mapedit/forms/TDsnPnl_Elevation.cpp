/*
 * Builds the elevation design dock and handles its controls. A number box with arrows sets
 * CurrentElevation, the value that map presses write. A check box switches the tool between
 * setting single hexes and filling an enclosed area, and swaps the status text and help to match.
 * A percentage box with a button scales every value of the current elevation layer inside one undo
 * step. The free functions at the end let the menu, the dock and the keys drive the mode and the
 * elevation whether or not the panel exists; without it they set the tool mode, status or value
 * directly.
 */
#include "mapedit/forms/TDsnPnl_Elevation.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "mapedit/Elevation_ops.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "state/Main_window.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

TDsnPnl_Elevation* DsnPnl_Elevation = nullptr;

namespace {

const char* const SetHelp =
    "Click on a hex to set its elevation individually or or hold down the mouse button and drag to 'paint' "
    "elevations. Use the <1> or <2> keys to quickly add or subtract elevation values.";
const char* const FillHelp =
    "Make sure you have the fill area completely enclosed with the current elevation (map edges are closed "
    "sides), then click [Use Elev] and followed by any hex inside the area.";

// Only fill 1 picks the fill tool; every other value, including 2, picks single-hex setting. The
// status text is written only when MainStatusBar returns a label.
void SetModeAndStatus(TMainForm* form, int fill)
{
    DesignMode = fill == 1 ? ToolFillElevation : ToolElevation;
    if (QLabel* status = MainStatusBar(form)) status->setText(fill == 1 ? QStringLiteral("Fill Map Elevations") : QStringLiteral("Set Hex Elevation"));
}

}  // namespace

TDsnPnl_Elevation::TDsnPnl_Elevation(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Elevation"));
    setWindowTitle(QStringLiteral("Design: Elevation"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    // MakePanelHead is relied on to fill DsnLbl, lblHotLayer and QLyrBtn, because they are added
    // to the layout and connected below.
    QHBoxLayout* head = MakePanelHead(body, QStringLiteral("Design: Elevation"), DsnLbl, lblHotLayer, QLyrBtn);

    Edit1 = new QLineEdit(QStringLiteral("0"), body);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(70);
    Elv_UD = new TUpDown(body, "Elv_UD");
    auto* elevation = new QHBoxLayout;
    elevation->addWidget(new QLabel(QStringLiteral("Elevation: "), body));
    elevation->addWidget(Edit1);
    elevation->addWidget(Elv_UD);
    elevation->addStretch(1);

    FillMode = new QCheckBox(QStringLiteral("Fill Mode"), body);
    FillMode->setObjectName(QStringLiteral("FillMode"));
    Memo1 = new QPlainTextEdit(body);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(110);

    auto* adjust = new QGroupBox(QStringLiteral("Adjust Map Elevation:"), body);
    auto* av = new QVBoxLayout(adjust);
    av->setContentsMargins(4, 4, 4, 4);
    Edit2 = new QLineEdit(QStringLiteral("100"), adjust);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setFixedWidth(50);
    UpDown1 = new TUpDown(adjust, "UpDown1");
    auto* percent = new QHBoxLayout;
    percent->addWidget(new QLabel(QStringLiteral("Adjust by %"), adjust));
    percent->addWidget(Edit2);
    percent->addWidget(UpDown1);
    percent->addStretch(1);
    btnAdjElev = new QPushButton(QStringLiteral("Adjust Elevation"), adjust);
    btnAdjElev->setObjectName(QStringLiteral("btnAdjElev"));
    av->addLayout(percent);
    av->addWidget(btnAdjElev);

    v->addWidget(DsnLbl);
    v->addLayout(head);
    v->addLayout(elevation);
    v->addWidget(FillMode);
    v->addWidget(Memo1);
    v->addWidget(adjust);
    v->addStretch(1);
    setWidget(body);

    // Each edit updates CurrentElevation only when the text parses; text that does not parse
    // leaves the previous value in force.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // The sign of the arrow's direction picks up or down; its size is ignored.
    connect(Elv_UD, &TUpDown::Click, this, [this](int direction) { Elv_UDClick(direction > 0); });
    connect(UpDown1, &TUpDown::Click, this, [this](int direction) { UpDown1Click(direction > 0); });
    connect(FillMode, &QCheckBox::clicked, this, [this] { FillModeClick(); });
    connect(btnAdjElev, &QPushButton::clicked, this, [this] { btnAdjElevClick(); });
    connect(QLyrBtn, &QPushButton::clicked, this, [this] { QLyrBtnClick(); });
    hide();
}

TDsnPnl_Elevation::~TDsnPnl_Elevation()
{
    if (DsnPnl_Elevation == this) DsnPnl_Elevation = nullptr;
}

void TDsnPnl_Elevation::SetElevationPanelMode(int fill)
{
    // The tool mode and status are set first, then the help text is replaced with the one for that
    // mode.
    SetModeAndStatus(MainForm, fill);
    Memo1->clear();
    Memo1->appendPlainText(QLatin1String(fill == 1 ? FillHelp : SetHelp));
}

void TDsnPnl_Elevation::Edit1Change()
{
    std::int32_t value = 0;
    // For example, typing "abc" after "5" keeps CurrentElevation at 5.
    if (ParseWholeNumber(Edit1->text(), value)) CurrentElevation = value;
}

void TDsnPnl_Elevation::Elv_UDClick(bool up)
{
    // The value stays within 0..63000: an up press at 63000 and a down press at 0 both leave it
    // unchanged.
    if (up) CurrentElevation = std::min(CurrentElevation + 1, 63000);
    else if (CurrentElevation > 0) CurrentElevation -= 1;
    // The box always shows the elevation the presses write.
    const QSignalBlocker block(Edit1);
    // Signals are blocked so this text does not run Edit1Change again, since CurrentElevation
    // already holds the value shown.
    Edit1->setText(QString::number(CurrentElevation));
}

void TDsnPnl_Elevation::UpDown1Click(bool up)
{
    std::int32_t percent = 100;
    // Text that does not parse counts as 100. The stepped value is clamped to 0..200; for example,
    // "250" stepped down gives 249 and is clamped to 200.
    if (!ParseWholeNumber(Edit2->text(), percent)) percent = 100;
    percent = std::clamp(percent + (up ? 1 : -1), 0, 200);
    Edit2->setText(QString::number(percent));
}

// A checked box gives fill mode 1; an unchecked one gives 0.
void TDsnPnl_Elevation::FillModeClick() { SetElevationPanelMode(FillMode->isChecked() ? 1 : 0); }

void TDsnPnl_Elevation::FormPaint()
{
    // The mode follows the "Fill Mode" box and is applied when the panel is shown
    // (ElevationPanelShown); a repaint leaves the tool mode alone.
}

void TDsnPnl_Elevation::btnAdjElevClick()
{
    std::int32_t percent = 0;
    // Unparsable text does nothing at all, while a parsed value outside 0..200 gets a message.
    if (!ParseWholeNumber(Edit2->text(), percent)) return;
    if (percent < 0 || percent > 200) {
        Dialogs::ShowMessage(QStringLiteral("Information"), QStringLiteral("Adjust by % must be between 0 and 200."));
        return;
    }
    // Runs only on a valid layer slot of elevation type, and this check comes before the undo
    // step, so nothing is recorded otherwise.
    if (!IsValidLayerSlot(CurrentLayer) || MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType != LayerElevation) return;
    // The undo step is opened and pushed before AdjustElevationsByPercent, so it is recorded
    // before any value changes.
    BeginUndoStep(UndoKindNone, QStringLiteral("Map elevation change"));
    UndoOperation(MapUndoOp::Push);
    AdjustElevationsByPercent(CurrentLayer, percent);
    // The map is marked changed, then redrawn.
    MapModified = 1;
    RefreshMap(MainForm);
}

void TDsnPnl_Elevation::QLyrBtnClick() { ShowLayersWindow(MainForm, 1); }

// Closing the panel leaves the design mode.
void TDsnPnl_Elevation::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_Elevation::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; the design mode is cleared only when the close was accepted.
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

// ---- what the menu command, the dock and the keys call -------------------------------------------

void SetElevationPanelMode(TMainForm* form, int mode)
{
    // Going through the panel also replaces its help text; without a panel only the tool mode and
    // the status text change.
    if (DsnPnl_Elevation) DsnPnl_Elevation->SetElevationPanelMode(mode);
    else SetModeAndStatus(form, mode);
}

void ElevationPanelShown(TMainForm* form)
{
    // Does nothing without the panel; the mode then comes from the "Fill Mode" box.
    if (DsnPnl_Elevation) SetElevationPanelMode(form, DsnPnl_Elevation->FillMode->isChecked() ? 1 : 0);
}

void StepElevationControl(int delta)
{
    // Only the sign of delta matters: delta 5 raises the elevation by just 1, and 0 is ignored.
    if (delta == 0) return;
    if (DsnPnl_Elevation) {
        // With the panel, the step goes through its arrow handler so the edit box shows the new
        // value.
        DsnPnl_Elevation->Elv_UDClick(delta > 0);
        return;
    }
    // Without the panel, the same 0..63000 bounds as Elv_UDClick apply.
    CurrentElevation = delta > 0 ? std::min(CurrentElevation + 1, 63000) : (CurrentElevation > 0 ? CurrentElevation - 1 : CurrentElevation);
}
