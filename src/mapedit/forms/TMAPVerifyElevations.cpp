/*
 * Runs the elevation range check. Two up-down boxes set a minimum and a maximum, and "Find Hexes"
 * lists the locations that HexesOutsideElevationRange returns for the elevation layer. Clicking a
 * result highlights that location, brings it into view and enables the new-elevation box and
 * "Change". FoundHexes holds the locations in list order, so a list row indexes it directly, and
 * CurrentHex and CurrentRow keep the clicked one for ApplyNewElevation. Done, Escape, the close
 * box and losing activation all close the window, and each close clears the map highlight.
 */
#include "mapedit/forms/TMAPVerifyElevations.h"

#include "core/Layer_store.h"
#include "mapedit/Elevation_ops.h"
#include "platform/TUpDown.h"
#include "state/View_state.h"
#include "state/Main_window.h"
#include "render/Renderer.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The single instance; the destructor clears it only while it still names the dying window.
TMAPVerifyElevations* MAPVerifyElevations = nullptr;

namespace {

// The box beside an up-down shows its position; a typed number moves the position.
void Pair(QLineEdit* edit, TUpDown* updown)
{
    // The validator rejects typed text outside the up-down's range. Each arrow click steps the
    // position and rewrites the box, so the position is always what the search reads.
    edit->setValidator(new QIntValidator(updown->Min(), updown->Max(), edit));
    edit->setText(QString::number(updown->Position()));
    QObject::connect(updown, &TUpDown::Click, edit, [edit, updown](int direction) {
        updown->SetPosition(updown->Stepped(direction));
        edit->setText(QString::number(updown->Position()));
    });
    // textEdited fires only for user typing, so the setText in the click handler above does not
    // loop back here; text that does not parse leaves the position unchanged.
    QObject::connect(edit, &QLineEdit::textEdited, updown, [updown](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok) updown->SetPosition(value);
    });
}

// e.g. head "Loc: ", location 42 and elevation 250 give "Loc: 42  Elev=250".
QString ResultRow(const char* head, int location, int elevation)
{
    return QLatin1String(head) + QString::number(location) + QStringLiteral("  Elev=") + QString::number(elevation);
}

}  // namespace

// Does nothing before the window exists; otherwise shows it without blocking and brings it to the
// front.
void MM_VerifyElevationRangesClick(TMainForm*)
{
    if (!MAPVerifyElevations) return;
    MAPVerifyElevations->show();
    MAPVerifyElevations->raise();
    MAPVerifyElevations->activateWindow();
}

TMAPVerifyElevations::TMAPVerifyElevations(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPVerifyElevations"));
    setWindowTitle(QStringLiteral("Verify Map Elevations"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(380, 440);

    auto* about = new QLabel(QStringLiteral("This utility checks all hex elevations and determines if they are in the "
                                            "range between the values specified below. "),
                             this);
    about->setGeometry(8, 8, 364, 40);
    about->setWordWrap(true);
    // Builds one row at height y (a caption, a box and a 0 to 32000 up-down starting at start),
    // hands the pointers back through box and arrows, and pairs them.
    const auto number = [this](const char* edit, const char* updown, const QString& caption, int y, int start,
                               QLineEdit*& box, TUpDown*& arrows) {
        auto* l = new QLabel(caption, this);
        l->setGeometry(8, y, 70, 24);
        box = new QLineEdit(this);
        box->setObjectName(QLatin1String(edit));
        box->setGeometry(80, y, 70, 24);
        arrows = new TUpDown(this, QLatin1String(updown), 0, 32000, 1, start);
        arrows->setGeometry(152, y, 20, 24);
        Pair(box, arrows);
        return l;
    };
    number("Edit1", "MinUD", QStringLiteral("Minimum"), 56, 0, Edit1, MinUD);
    number("Edit2", "MaxUD", QStringLiteral("Maximum"), 86, 200, Edit2, MaxUD);
    Button3 = new QPushButton(QStringLiteral("Find Hexes"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(200, 60, 160, 44);

    auto* results = new QLabel(QStringLiteral("Results:"), this);
    results->setGeometry(8, 118, 200, 20);
    auto* hint = new QLabel(QStringLiteral("Click on hexes in Results Box to jump to them on the map/set elev."), this);
    hint->setGeometry(8, 138, 364, 36);
    hint->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 178, 240, 212);
    // Sits over the list and is shown only when a search finds nothing.
    Label5 = new QLabel(QStringLiteral("None Found."), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(20, 188, 200, 20);
    Label6 = new QLabel(QStringLiteral("New Elev:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(256, 178, 110, 20);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setGeometry(256, 200, 80, 24);
    NewUD = new TUpDown(this, QStringLiteral("NewUD"), 0, 32000, 1, 200);
    NewUD->setGeometry(338, 200, 20, 24);
    Pair(Edit3, NewUD);
    ChngElv = new QPushButton(QStringLiteral("Change"), this);
    ChngElv->setObjectName(QStringLiteral("ChngElv"));
    ChngElv->setGeometry(256, 232, 102, 30);
    // Stays disabled until a result is clicked.
    ChngElv->setEnabled(false);
    Button1 = new QPushButton(QStringLiteral("Done"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(256, 398, 116, 32);

    connect(Button3, &QPushButton::clicked, this, &TMAPVerifyElevations::Button3Click);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ChngElv, &QPushButton::clicked, this, &TMAPVerifyElevations::ChngElvClick);
    connect(Button1, &QPushButton::clicked, this, &TMAPVerifyElevations::Button1Click);

    FormCreate();
    hide();
}

TMAPVerifyElevations::~TMAPVerifyElevations()
{
    if (MAPVerifyElevations == this) MAPVerifyElevations = nullptr;
}

void TMAPVerifyElevations::FormCreate()
{
    Label5->hide();
    ShowEditControls(false, false);
}

void TMAPVerifyElevations::ShowEditControls(bool visible, bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Edit3, NewUD, Label6}) {
        w->setVisible(visible);
        w->setEnabled(enabled);
    }
}

void TMAPVerifyElevations::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TMAPVerifyElevations::FormShow()
{
    // The first show does not search; every later show reruns the search with the current range.
    if (ShownBefore) FindHexesOutsideRange();
    else ShownBefore = true;
    CurrentHex = -1;
}

void TMAPVerifyElevations::FindHexesOutsideRange()
{
    // The draw order's size before the call shows whether GetOrCreateLayer had to add a layer.
    const std::size_t layers = LayerDrawOrder.size();
    ElevLayer = GetOrCreateLayer(LayerElevation);
    if (ElevLayer < 0) return;
    if (LayerDrawOrder.size() != layers) MapModified = 1;   // the search made the map's elevation layer
    Label5->hide();
    ShowEditControls(false, false);
    ChngElv->setEnabled(false);
    // The range is read from the up-down positions, after the edit controls and Change were reset
    // until a row is clicked.
    FoundHexes = HexesOutsideElevationRange(ElevLayer, MinUD->Position(), MaxUD->Position());
    ListBox1->clear();
    const std::vector<std::int32_t>& elevations = MapLayers[static_cast<std::size_t>(ElevLayer)].HexElevations.Items();
    // Each row pairs a location with its elevation from the layer's items, in the order FoundHexes
    // gives.
    for (int h : FoundHexes) ListBox1->addItem(ResultRow("Loc: ", h, elevations[static_cast<std::size_t>(h)]));
    // With results, the edit controls appear but stay disabled; with none, "None Found." shows
    // instead.
    if (!FoundHexes.empty()) ShowEditControls(true, false);
    else Label5->show();
    CurrentHex = -1;
    CurrentRow = -1;
}

void TMAPVerifyElevations::ListBox1Click()
{
    CurrentRow = ListBox1->currentRow();
    if (CurrentRow < 0 || static_cast<std::size_t>(CurrentRow) >= FoundHexes.size()) return;
    CurrentHex = FoundHexes[static_cast<std::size_t>(CurrentRow)];
    ShowEditControls(true, true);
    ChngElv->setEnabled(true);
    // An empty highlight list gets this one location and one colour entry; otherwise only the
    // first location is replaced, and any other entries are kept.
    if (MapData.HighlightHexes.empty()) {
        MapData.HighlightHexes = {CurrentHex};
        MapData.HighlightColours = {65280};
    } else {
        MapData.HighlightHexes[0] = CurrentHex;
    }
    MakeHexVisible(CurrentHex);
    RefreshMap(MainForm);
}

void TMAPVerifyElevations::ApplyNewElevation()
{
    // Nothing happens before a result is clicked, or when the store refuses the value; on success
    // the row is rewritten in the "Hex: " form with the new elevation.
    if (CurrentHex < 0) return;
    const int value = NewUD->Position();
    if (!SetHexElevationValue(ElevLayer, CurrentHex, value)) return;
    if (CurrentRow >= 0 && CurrentRow < ListBox1->count())
        ListBox1->item(CurrentRow)->setText(ResultRow("Hex: ", CurrentHex, value));
    RefreshMap(MainForm);
}

void TMAPVerifyElevations::FormClose()
{
    // Nothing is written here: only "Change" gives a location its new elevation.
    if (MainForm) ClearHexHighlight(MainForm);
    RefreshMap(MainForm);
    hide();
}

void TMAPVerifyElevations::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// Escape goes through close(), so closeEvent clears the highlight just as the close box does.
void TMAPVerifyElevations::reject() { close(); }

void TMAPVerifyElevations::FormDeactivate()
{
    if (isVisible()) close();
}

void TMAPVerifyElevations::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // wasActive_ makes only a loss of activation after the window was active close it; a
    // deactivation before it ever became active is ignored.
    if (isActiveWindow()) wasActive_ = true;
    else if (wasActive_) {
        wasActive_ = false;
        FormDeactivate();
    }
}
