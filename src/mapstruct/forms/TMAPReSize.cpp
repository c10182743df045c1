/*
 * Builds and runs the window that resizes the open map at its edges. The constructor builds four
 * identical edge boxes, each holding a count field, an up-down and an Add/Trim pair, then wires
 * them and calls FormActivate. FormActivate shows the current size and sets the step of the four
 * up-downs from the first terrain set's grid. OK turns each edge into a signed count, hands the
 * four counts and the name to ResizeMapEdges, then saves and refreshes. A show with no map loaded
 * rejects at once.
 */
#include "mapstruct/forms/TMAPReSize.h"

#include "core/Layer_store.h"
#include "mapstruct/Map_resize.h"
#include "platform/TUpDown.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sets the objectName and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The one bound on an edge count. The field allows three digits, so a typed 999 is possible, and
// EdgeCount brings it down to 250.
constexpr int MaxEdgeCount = 250;

// Reads a field as a count. Empty or non-numeric text gives 0, and numbers are clamped, e.g. "
// 300" gives 250 and "-5" gives 0.
int EdgeCount(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? std::clamp(v, 0, MaxEdgeCount) : 0;
}

}  // namespace

TMAPReSize::TMAPReSize(TMainForm* owner) : QDialog(MainWindowWidget(owner)), form_(owner)
{
    setObjectName(QStringLiteral("MAPReSize"));
    setWindowTitle(QStringLiteral("Adjust Map Area Size"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* main = new QVBoxLayout(this);

    HeaderLabel = Named(new QLabel(QStringLiteral("Adjust the Playing Area by adding or trimming rows and columns from the "
                                                  "edges.  Click OK to proceed ot Cancel to exit."),
                                   this),
                        "HeaderLabel");
    HeaderLabel->setWordWrap(true);
    main->addWidget(HeaderLabel);

    auto* edges = new QGridLayout;
    // Builds one edge box at (row, col) of the 2 x 2 grid and stores its widgets through the
    // reference parameters. Trim starts checked, so an untouched edge trims 0.
    auto edge = [&](QGroupBox*& box, const char* boxName, const QString& caption, QLineEdit*& edit, const char* editName,
                    TUpDown*& arrows, const char* arrowsName, QRadioButton*& add, const char* addName, QRadioButton*& trim,
                    const char* trimName, int row, int col) {
        box = Named(new QGroupBox(caption, this), boxName);
        auto* l = new QHBoxLayout(box);
        edit = Named(new QLineEdit(QStringLiteral("0"), box), editName);
        edit->setMaxLength(3);
        edit->setMaximumWidth(48);
        arrows = new TUpDown(box, QLatin1String(arrowsName), 0, MaxEdgeCount, 1, 0);
        add = Named(new QRadioButton(QStringLiteral("Add"), box), addName);
        trim = Named(new QRadioButton(QStringLiteral("Trim"), box), trimName);
        trim->setChecked(true);
        l->addWidget(edit);
        l->addWidget(arrows);
        l->addSpacing(8);
        l->addWidget(add);
        l->addWidget(trim);
        l->addStretch();
        edges->addWidget(box, row, col);
        // The connection captures this pointer value, so each arrow click edits its own edge's
        // field.
        QLineEdit* field = edit;
        connect(arrows, &TUpDown::Click, this, [this, field](int direction) { EdgeUpDownClick(field, direction); });
        // Both radios re-run UpdateTrimGraphicsBox, so switching an edge to Add unticks the
        // graphics checkbox at once.
        connect(add, &QRadioButton::clicked, this, &TMAPReSize::UpdateTrimGraphicsBox);
        connect(trim, &QRadioButton::clicked, this, &TMAPReSize::UpdateTrimGraphicsBox);
    };
    edge(TopBox, "TopBox", QStringLiteral("Top Edge"), EditTop, "EditTop", UpDownTop, "UpDownTop", RadioButton5,
         "RadioButton5", RadioButton6, "RadioButton6", 0, 0);
    edge(BottomBox, "BottomBox", QStringLiteral("Bottom Edge"), EditBottom, "EditBottom", UpDownBottom, "UpDownBottom",
         RadioButton3, "RadioButton3", RadioButton4, "RadioButton4", 0, 1);
    edge(LeftBox, "LeftBox", QStringLiteral("Left Edge"), EditLeft, "EditLeft", UpDownLeft, "UpDownLeft", RadioButton1,
         "RadioButton1", RadioButton2, "RadioButton2", 1, 0);
    edge(RightBox, "RightBox", QStringLiteral("Right Edge"), EditRight, "EditRight", UpDownRight, "UpDownRight",
         RadioButton7, "RadioButton7", RadioButton8, "RadioButton8", 1, 1);
    main->addLayout(edges);

    XBaseBmps = Named(new QCheckBox(QStringLiteral("Trim Associated Graphic Layers"), this), "XBaseBmps");
    main->addWidget(XBaseBmps);

    auto* nameRow = new QHBoxLayout;
    Label8 = Named(new QLabel(QStringLiteral("Adjusted Map Name:"), this), "Label8");
    Edit1 = Named(new QLineEdit(QStringLiteral("newMap"), this), "Edit1");
    nameRow->addWidget(Label8);
    nameRow->addWidget(Edit1, 1);
    main->addLayout(nameRow);

    Label9 = Named(new QLabel(this), "Label9");
    main->addWidget(Label9);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OK = Named(new QPushButton(QStringLiteral("OK"), this), "OK");
    OK->setDefault(true);
    CancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    buttons->addWidget(OK);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, &TMAPReSize::OKClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMAPReSize::CancelButtonClick);
    // The size label and the step are filled here, from MapData and the terrain sets as they are
    // at construction.
    FormActivate();
}

void TMAPReSize::showEvent(QShowEvent* event)
{
    // The base show runs first. The reject is queued so that it runs from the event loop after
    // showing finishes, not inside the show event.
    QDialog::showEvent(event);
    // Without a map there is nothing to resize: the window closes as soon as it shows.
    if (!MapData.MapLoaded) QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

void TMAPReSize::FormActivate()
{
    // E.g. a map of 40 columns and 30 rows reads "40  x  30".
    Label9->setText(QStringLiteral("Current Playing Area Measurements (W x H): ") + QString::number(MapData.MapCols) +
                    QStringLiteral("  x  ") + QString::number(MapData.MapRows));
    // With no terrain set the kind is NoGridKind, which is not GridSquares, so the step is 2.
    const int grid = TerrainSymbolSets.empty() ? NoGridKind : TerrainSymbolSets[0].GridKind;
    Step = grid == GridSquares ? 1 : 2;
    for (TUpDown* arrows : {UpDownTop, UpDownBottom, UpDownLeft, UpDownRight}) arrows->SetIncrement(Step);
    UpdateTrimGraphicsBox();
}

void TMAPReSize::UpdateTrimGraphicsBox()
{
    // When all four edges are on Trim, the tick is left as the user set it.
    XBaseBmps->setEnabled(true);
    if (RadioButton5->isChecked() || RadioButton3->isChecked() || RadioButton1->isChecked() || RadioButton7->isChecked())
        XBaseBmps->setChecked(false);
}

void TMAPReSize::EdgeUpDownClick(QLineEdit* edit, int direction)
{
    // E.g. with Step 2 and "249", up gives 251, clamped to 250. With "abc", down gives -2, clamped
    // to 0, and the field is rewritten as "0".
    const int value = std::clamp(EdgeCount(edit) + (direction > 0 ? Step : -Step), 0, MaxEdgeCount);
    edit->setText(QString::number(value));
}

void TMAPReSize::OKClick()
{
    const QString name = Edit1->text();
    // An empty name makes OK do nothing: no message, and the window stays open.
    if (name.isEmpty()) return;
    // The clamped count goes through GridEdgeCount. Add makes it positive and Trim negative, e.g.
    // Trim 4 passes -GridEdgeCount(4).
    auto signedCount = [](const QLineEdit* edit, const QRadioButton* add) {
        const int n = GridEdgeCount(EdgeCount(edit));
        return add->isChecked() ? n : -n;
    };
    const int top = signedCount(EditTop, RadioButton5);
    const int bottom = signedCount(EditBottom, RadioButton3);
    const int left = signedCount(EditLeft, RadioButton1);
    const int right = signedCount(EditRight, RadioButton7);
    // On failure the window stays open, Resized stays false and nothing is saved.
    if (!ResizeMapEdges(top, bottom, left, right, XBaseBmps->isChecked(), name)) return;
    Resized = true;
    SaveMap(form_);
    if (form_) RefreshAll(form_);
    accept();
}

// Closes without touching the map or Resized.
void TMAPReSize::CancelButtonClick() { reject(); }
