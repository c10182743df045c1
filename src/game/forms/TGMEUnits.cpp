/*
 * Edits units and unit templates: it lists them, creates, copies and removes them, and edits the
 * ID, type, owner, symbols, facing and action values of one object. It is created once and reached
 * through GMEUnits. Prepare fills the combos and the list before each modal showing, and
 * EditUnitsAsUndoStep wraps that showing in a game undo step. Field edits write straight into
 * Obj(EditedObject). BeforeCopy holds that object's state from when it was picked. Whenever the
 * object, the mode or the filter changes, or the window closes, RecordObjectAdjustment compares
 * against BeforeCopy and records a replay entry. filling_ makes the edit handlers ignore changes
 * the code makes itself. The result is 1 when Changed, else -1.
 */
#include "game/forms/TGMEUnits.h"

#include "game/Game_objects.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Player_rights.h"
#include "game/forms/TGMEFlipDefs.h"
#include "game/forms/TGMEGetUnitFromTemplate.h"
#include "game/Unit_editing.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "game/Replay_recording.h"
#include "state/Stack_marks.h"
#include "state/Window_notify.h"
#include "symbols/Symbol_sets.h"
#include "game/forms/TSelectSym.h"
#include "render/General_graphics.h"
#include "state/Main_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

// Cleared by the destructor of the instance it points to.
TGMEUnits* GMEUnits = nullptr;

namespace {

// The side of the MAIN and HIDDEN symbol pictures, in pixels.
constexpr int ImageSide = 72;

// The facing arrows act on a press of an arrow only; typing in the edit changes nothing.
class FacingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Called after each arrow step, once the box holds its new value.
    std::function<void()> arrowPressed;
    // Qt sends arrow clicks, the up and down keys and the wheel here, but not typed text.
    void stepBy(int steps) override
    {
        QSpinBox::stepBy(steps);
        if (arrowPressed) arrowPressed();
    }
};

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A framed fixed square. Its clicks are handled in eventFilter, because a QLabel has no click
// signal.
QLabel* Picture(QWidget* parent, const char* name, const char* hint)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedSize(ImageSide, ImageSide);
    l->setFrameShape(QFrame::Box);
    l->setToolTip(QLatin1String(hint));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Gives an empty name for a definition index outside ActionValueDefs.
QString DefinitionName(int definition)
{
    if (definition < 0 || definition >= static_cast<int>(ActionValueDefs.size())) return QString();
    return ActionValueDefs[static_cast<std::size_t>(definition)].name;
}

// valueType 1 is the numeric kind, which actComboChange labels "NUMERIC".
bool NumericDefinition(int definition)
{
    return definition >= 0 && definition < static_cast<int>(ActionValueDefs.size()) &&
           ActionValueDefs[static_cast<std::size_t>(definition)].valueType == 1;
}

// Numeric values show their number and all other kinds show their stored text.
QString ValueText(const unit_action_vals_struct& v)
{
    return NumericDefinition(v.definition) ? QString::number(v.value) : v.text;
}

}  // namespace

// The list, mode and filter controls go on the left and the fields of the edited object in
// pnlUnits on the right. The window starts hidden, and Prepare must run before it is shown.
TGMEUnits::TGMEUnits(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEUnits"));
    setWindowTitle(QStringLiteral("Create Game Pieces"));

    auto* left = new QVBoxLayout;
    rbUnits = new QRadioButton(QStringLiteral("Units"), this);
    rbUnits->setObjectName(QStringLiteral("rbUnits"));
    rbTemplates = new QRadioButton(QStringLiteral("Templates"), this);
    rbTemplates->setObjectName(QStringLiteral("rbTemplates"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbUnits);
    modes->addButton(rbTemplates);
    rbUnits->setChecked(true);
    btnUpdateUnits = Button(this, "btnUpdateUnits", "Update Units");
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(rbUnits);
    modeRow->addWidget(rbTemplates);
    modeRow->addWidget(btnUpdateUnits);
    left->addLayout(modeRow);
    auto* listRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Units:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    gmePlrCombo = new QComboBox(this);
    gmePlrCombo->setObjectName(QStringLiteral("gmePlrCombo"));
    listRow->addWidget(Label1);
    listRow->addStretch(1);
    listRow->addWidget(new QLabel(QStringLiteral("Plr:"), this));
    listRow->addWidget(gmePlrCombo, 2);
    left->addLayout(listRow);
    lbUnits = new QListWidget(this);
    lbUnits->setObjectName(QStringLiteral("lbUnits"));
    left->addWidget(lbUnits, 1);
    btnNewUnit = Button(this, "btnNewUnit", "Create New");
    btnCpyUnt = Button(this, "btnCpyUnt", "Copy Unit");
    btnCreateFromTemplate = Button(this, "btnCreateFromTemplate", "Create New From Template");
    btnFlipDefs = Button(this, "btnFlipDefs", "Edit Flip Definitions");
    btnUntRem = Button(this, "btnUntRem", "Remove ");
    btnOk = Button(this, "btnOk", "Ok");
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnNewUnit, 0, 0);
    buttons->addWidget(btnCpyUnt, 0, 1);
    buttons->addWidget(btnCreateFromTemplate, 1, 0, 1, 2);
    buttons->addWidget(btnFlipDefs, 2, 0, 1, 2);
    buttons->addWidget(btnUntRem, 3, 0);
    buttons->addWidget(btnOk, 3, 1);
    left->addLayout(buttons);

    pnlUnits = new QGroupBox(this);
    pnlUnits->setObjectName(QStringLiteral("pnlUnits"));
    auto* right = new QVBoxLayout(pnlUnits);
    auto* fields = new QFormLayout;
    edtID = new QLineEdit(pnlUnits);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtTyp = new QLineEdit(pnlUnits);
    edtTyp->setObjectName(QStringLiteral("edtTyp"));
    untPlrCombo = new QComboBox(pnlUnits);
    untPlrCombo->setObjectName(QStringLiteral("untPlrCombo"));
    fields->addRow(QStringLiteral("ID:"), edtID);
    fields->addRow(QStringLiteral("Type:"), edtTyp);
    fields->addRow(QStringLiteral("Player:"), untPlrCombo);
    right->addLayout(fields);
    lblFlips = new QLabel(QStringLiteral("Auto Flip: -"), pnlUnits);
    lblFlips->setObjectName(QStringLiteral("lblFlips"));
    right->addWidget(lblFlips);
    Image1 = Picture(pnlUnits, "Image1", "click to select");
    Image2 = Picture(pnlUnits, "Image2", "click to select, right click to clear");
    // Mouse presses on the two pictures pass through eventFilter, which turns them into symbol
    // picks.
    Image1->installEventFilter(this);
    Image2->installEventFilter(this);
    auto* facing = new FacingSpinBox(pnlUnits);
    facing->setObjectName(QStringLiteral("facingUD"));
    // The step of 30 is only the initial value; Prepare replaces it with FacingStep().
    facing->setRange(0, 360);
    facing->setSingleStep(30);
    facing->setToolTip(QStringLiteral("Facing"));
    facing->arrowPressed = [this] { facingUDClick(); };
    // A facing typed into the box counts once the box is left (Return, or another control).
    connect(facing, &QSpinBox::editingFinished, this, [this] { KeepTypedFacing(); });
    facingUD = facing;
    auto* pictures = new QGridLayout;
    pictures->addWidget(new QLabel(QStringLiteral("MAIN"), pnlUnits), 0, 0, Qt::AlignHCenter);
    pictures->addWidget(new QLabel(QStringLiteral("HIDDEN"), pnlUnits), 0, 1, Qt::AlignHCenter);
    pictures->addWidget(new QLabel(QStringLiteral("Facing"), pnlUnits), 0, 2, Qt::AlignHCenter);
    pictures->addWidget(Image1, 1, 0);
    pictures->addWidget(Image2, 1, 1);
    pictures->addWidget(facingUD, 1, 2, Qt::AlignVCenter);
    right->addLayout(pictures);
    lbActions = new QListWidget(pnlUnits);
    lbActions->setObjectName(QStringLiteral("lbActions"));
    right->addWidget(lbActions, 1);
    actCombo = new QComboBox(pnlUnits);
    actCombo->setObjectName(QStringLiteral("actCombo"));
    actCombo->setPlaceholderText(QStringLiteral("Select Action Value"));
    right->addWidget(actCombo);
    auto* valueRow = new QHBoxLayout;
    edtActVal = new QLineEdit(pnlUnits);
    edtActVal->setObjectName(QStringLiteral("edtActVal"));
    lblValTyp = new QLabel(QStringLiteral("-"), pnlUnits);
    lblValTyp->setObjectName(QStringLiteral("lblValTyp"));
    valueRow->addWidget(edtActVal, 1);
    valueRow->addWidget(lblValTyp);
    right->addLayout(valueRow);
    auto* valueButtons = new QHBoxLayout;
    btnAVAdd = Button(pnlUnits, "btnAVAdd", "Add/Update");
    btnAVRem = Button(pnlUnits, "btnAVRem", "Remove ");
    xbgLbl = new QLabel(QStringLiteral("xbgLbl"), pnlUnits);
    xbgLbl->setObjectName(QStringLiteral("xbgLbl"));
    QFont small = xbgLbl->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    xbgLbl->setFont(small);
    valueButtons->addWidget(btnAVAdd);
    valueButtons->addWidget(btnAVRem);
    valueButtons->addStretch(1);
    valueButtons->addWidget(xbgLbl);
    right->addLayout(valueButtons);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addWidget(pnlUnits, 1);

    connect(rbUnits, &QRadioButton::clicked, this, [this] { rbUnitsClick(); });
    connect(rbTemplates, &QRadioButton::clicked, this, [this] { rbTemplatesClick(); });
    connect(btnUpdateUnits, &QPushButton::clicked, this, [this] { btnUpdateUnitsClick(); });
    connect(gmePlrCombo, &QComboBox::activated, this, [this] { gmePlrComboChange(); });
    connect(lbUnits, &QListWidget::itemClicked, this, [this] { lbUnitsClick(); });
    connect(btnNewUnit, &QPushButton::clicked, this, [this] { btnNewUnitClick(); });
    connect(btnCpyUnt, &QPushButton::clicked, this, [this] { btnCpyUntClick(); });
    connect(btnCreateFromTemplate, &QPushButton::clicked, this, [this] { btnCreateFromTemplateClick(); });
    connect(btnFlipDefs, &QPushButton::clicked, this, [this] { btnFlipDefsClick(); });
    connect(btnUntRem, &QPushButton::clicked, this, [this] { btnUntRemClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(edtID, &QLineEdit::textEdited, this, [this] { edtIDChange(); });
    connect(edtTyp, &QLineEdit::textEdited, this, [this] { edtTypChange(); });
    connect(untPlrCombo, &QComboBox::activated, this, [this] { untPlrComboChange(); });
    connect(actCombo, &QComboBox::activated, this, [this] { actComboChange(); });
    connect(btnAVAdd, &QPushButton::clicked, this, [this] { btnAVAddClick(); });
    connect(lbActions, &QListWidget::itemClicked, this, [this] { lbActionsClick(); });
    connect(btnAVRem, &QPushButton::clicked, this, [this] { btnAVRemClick(); });
    connect(edtActVal, &QLineEdit::textEdited, this, [this] { edtActValChange(); });
    resize(620, 480);
    hide();
}

// Clears the global only when it points at this instance.
TGMEUnits::~TGMEUnits()
{
    if (GMEUnits == this) GMEUnits = nullptr;
}

bool TGMEUnits::Templates() const { return rbTemplates->isChecked(); }

// -1 while the combo has no player selected.
int TGMEUnits::FilterPlayer() const { return gmePlrCombo->currentIndex(); }

int TGMEUnits::OwnerFromCombo() const
{
    // With no object edited the owner box shows nobody's: a new object goes to the player the
    // list is filtered by, so that it is listed at once.
    if (!IsValidObject(EditedObject) && FilterPlayer() >= 0) return FilterPlayer();
    // Falls back to player 0 when the owner combo has no selection.
    return untPlrCombo->currentIndex() >= 0 ? untPlrCombo->currentIndex() : 0;
}

void TGMEUnits::PutInOwnersPool(int object)
{
    // A unit made during play stands off the map: it waits in its owner's first pool, where it can
    // be placed from (a unit of a pool the owner may use keeps it).
    if (GameData.CurrentTurn < 1 || !IsValidObject(object) || Obj(object).kind != ObjectUnit) return;
    std::vector<int> pools;
    GetPlayerForcePools(Obj(object).owner, pools);
    if (pools.empty()) return;
    // For example, with pools {3, 5} a unit in pool 7 moves to pool 3, and a unit in pool 5 stays.
    if (std::find(pools.begin(), pools.end(), Obj(object).forcePool) == pools.end()) Obj(object).forcePool = pools.front();
}

// ---- preparing ---------------------------------------------------------------------------------

void ShowUnitsEditor(TGMEUnits* editor, int object, int locationFilter)
{
    // A null editor does nothing.
    if (editor) editor->Prepare(object, locationFilter);
}

// Returns 0 without the window. The undo snapshot is pushed before showing, and a result below 0
// (closed with nothing changed) discards it, so no empty undo step remains.
int EditUnitsAsUndoStep(int undoKind, int object, int locationFilter)
{
    if (!GMEUnits) return 0;
    BeginGameUndoStep(undoKind, QStringLiteral("Edit Units"));
    const bool pushed = PushGameUndo();
    ShowUnitsEditor(GMEUnits, object, locationFilter);
    const int result = Dialogs::ShowModal(GMEUnits);
    if (result < 0 && pushed) DiscardLastGameUndo();
    // The stacks the editor changed were marked while it was up; the map shows them now.
    RefreshMapWindow();
    return result;
}

void TGMEUnits::Prepare(int object, int locationFilter)
{
    // filling_ stays set while the combos are refilled, so their handlers and the field handlers
    // write nothing.
    filling_ = true;
    Changed = false;
    PendingLink = false;
    SetObjectFieldsEnabled(false);
    RecreateBitmap(WorkBitmap, 120, 120, 24);
    facingUD->setSingleStep(FacingStep());

    gmePlrCombo->clear();
    untPlrCombo->clear();
    for (const players_struct& p : PlayerList) {
        gmePlrCombo->addItem(p.name);
        untPlrCombo->addItem(p.name);
    }
    gmePlrCombo->setEnabled(true);
    const int players = static_cast<int>(PlayerList.size());
    const int viewer = GameData.CurrentPlayer;
    // The player filter starts at the given object's owner, else at the current player, else at
    // the first player. An owner beyond the player list leaves the combo with no player.
    if (IsValidObject(object)) {
        gmePlrCombo->setCurrentIndex(Obj(object).owner < players ? Obj(object).owner : -1);
    } else if (viewer >= 0 && viewer < players) {
        gmePlrCombo->setCurrentIndex(viewer);
        // The filter is locked to the current player under OwnObjectsOnly or PlayRulesBindViewer.
        if (OwnObjectsOnly() || PlayRulesBindViewer()) gmePlrCombo->setEnabled(false);
    } else {
        gmePlrCombo->setCurrentIndex(players > 0 ? 0 : -1);
    }

    // Fills ActionValueDefs with defaults when it is empty, so the action combo always has entries
    // if any defaults exist.
    if (ActionValueDefs.empty()) CreateDefaultActionValues();
    actCombo->clear();
    for (const action_vals_struct& d : ActionValueDefs) actCombo->addItem(d.name);
    actCombo->setCurrentIndex(-1);
    lblValTyp->setText(QStringLiteral("-"));

    // Each preparing starts in Units mode, with "Update Units" disabled.
    rbUnits->setChecked(true);
    Label1->setText(QStringLiteral("Units:"));
    btnUpdateUnits->setEnabled(false);
    filling_ = false;

    // Kept for later rebuilds after a filter change or a creation. Mode switches and removal
    // rebuild with -1 instead.
    LocationFilter = locationFilter;
    RebuildObjectList(locationFilter, object);
    SelectListedObject(object);
}

// ---- the list ----------------------------------------------------------------------------------

void TGMEUnits::RebuildObjectList(int locationFilter, int preselect)
{
    // ShownObjects runs parallel to the list rows: row r lists object ShownObjects[r].
    filling_ = true;
    const bool templates = Templates();
    ShownObjects = EditorObjectList(locationFilter, FilterPlayer(), templates);
    lbUnits->clear();
    for (int object : ShownObjects) lbUnits->addItem(EditorEntryText(object, templates));
    filling_ = false;
    const auto it = std::find(ShownObjects.begin(), ShownObjects.end(), preselect);
    // When preselect is listed it becomes the edited object with a fresh snapshot. When it is not,
    // EditedObject and the row are left as they were.
    if (preselect >= 0 && it != ShownObjects.end()) {
        lbUnits->setCurrentRow(static_cast<int>(it - ShownObjects.begin()));
        EditedObject = preselect;
        FillObjectFields(preselect);
        SetObjectFieldsEnabled(true);
        TakeObjectSnapshot();
    }
}

void TGMEUnits::SelectEntryOf(int object)
{
    const auto it = std::find(ShownObjects.begin(), ShownObjects.end(), object);
    // An object that is not listed selects row 0.
    const int row = it == ShownObjects.end() ? 0 : static_cast<int>(it - ShownObjects.begin());
    lbUnits->setCurrentRow(row);
}

void TGMEUnits::SelectListedObject(int object)
{
    // An empty list disables the fields and sets EditedObject to -1. Otherwise the object, or the
    // first row if it is not listed (for example -1), becomes the edited object with a fresh
    // snapshot.
    if (ShownObjects.empty()) {
        lbUnits->setCurrentRow(-1);
        SetObjectFieldsEnabled(false);
        return;
    }
    SelectEntryOf(object);
    EditedObject = ShownObjects[static_cast<std::size_t>(lbUnits->currentRow())];
    FillObjectFields(EditedObject);
    SetObjectFieldsEnabled(true);
    TakeObjectSnapshot();
}

void TGMEUnits::SetObjectFieldsEnabled(bool on)
{
    btnAVAdd->setEnabled(on);
    btnAVRem->setEnabled(on);
    pnlUnits->setEnabled(on);
    // Removing is possible only before turn 1, the same rule btnUntRemClick checks again.
    btnUntRem->setEnabled(on && GameData.CurrentTurn < 1);
    if (on) return;
    // Turning the fields off also forgets the edited object. The pictures are redrawn empty after
    // filling_ is reset; Image2 then shows hidden.bmp.
    filling_ = true;
    EditedObject = -1;
    edtID->clear();
    edtTyp->clear();
    lbActions->clear();
    edtActVal->clear();
    lblFlips->setText(QStringLiteral("Auto Flip: -"));
    filling_ = false;
    DrawObjectSymbol(1, -1, -1);
    DrawObjectSymbol(2, -1, -1);
}

void TGMEUnits::FillActionList()
{
    // Rows follow the order of actionValues, so a row index of lbActions is an index into that
    // vector.
    lbActions->clear();
    if (!IsValidObject(EditedObject)) return;
    for (const unit_action_vals_struct& v : Obj(EditedObject).actionValues)
        lbActions->addItem(DefinitionName(v.definition) + QLatin1Char(' ') + ValueText(v));
}

void TGMEUnits::ShowEntryValue(int position, bool fromCombo)
{
    // A position outside the object's values does nothing. filling_ keeps edtActValChange from
    // writing the text back.
    if (!IsValidObject(EditedObject)) return;
    const std::vector<unit_action_vals_struct>& values = Obj(EditedObject).actionValues;
    if (position < 0 || position >= static_cast<int>(values.size())) return;
    const unit_action_vals_struct& v = values[static_cast<std::size_t>(position)];
    filling_ = true;
    edtActVal->setText(fromCombo && NumericDefinition(v.definition) ? QString::number(v.value) : ValueText(v));
    filling_ = false;
}

void TGMEUnits::FillObjectFields(int object)
{
    if (!IsValidObject(object)) return;
    const units_struct& o = Obj(object);
    // EditedObject is set before FillActionList, which reads it. "Add/Update" stays disabled until
    // a definition is picked. "Remove" is enabled and the first value shown only when the object
    // has values.
    filling_ = true;
    edtID->setText(o.id);
    edtTyp->setText(o.typeName);
    EditedObject = object;
    FillActionList();
    edtActVal->clear();
    btnAVAdd->setEnabled(false);
    btnAVRem->setEnabled(false);
    actCombo->setCurrentIndex(-1);
    lblValTyp->setText(QStringLiteral("-"));
    if (!o.actionValues.empty()) {
        btnAVRem->setEnabled(true);
        ShowEntryValue(0, false);
    }
    // An owner beyond the combo's players shows no selection.
    untPlrCombo->setCurrentIndex(o.owner < untPlrCombo->count() ? o.owner : -1);
    facingUD->setValue(o.facing);
    lblFlips->setText(AutoFlipText(object));
    filling_ = false;
    DrawObjectSymbol(1, o.symbolSet, o.symbol);
    DrawObjectSymbol(2, o.hiddenSymbolSet, o.hiddenSymbol);
}

void TGMEUnits::DrawObjectSymbol(int which, int set, int symbol)
{
    QLabel* image = which == 2 ? Image2 : Image1;
    const bool present = set >= 0 && set < static_cast<int>(UnitSymbolSets.size()) && symbol >= 0 &&
                         symbol < static_cast<int>(UnitSymbolSets[static_cast<std::size_t>(set)].Symbols.size());
    if (which == 2 && !present) {
        TBitmap hidden;
        const QString file = ProgramFolder + QStringLiteral("sys images\\hidden.bmp");
        if (LocalFileExists(file) && hidden.LoadFromFile(ToLocalPath(file)))
            image->setPixmap(QPixmap::fromImage(hidden.Image()).scaled(image->size(), Qt::KeepAspectRatio));
        else
            image->clear();
        return;
    }
    DrawSymbolBitmap(UnitSetKind, present ? set : 0, present ? symbol : -1, -1, WorkBitmap);
    DrawBitmapCentred(WorkBitmap, image->width(), image->height());
    image->setPixmap(QPixmap::fromImage(WorkBitmap->Image()));
}

// ---- change detection and template links -------------------------------------------------------

void TGMEUnits::TakeObjectSnapshot()
{
    // This is the baseline that RecordObjectAdjustment compares against.
    if (IsValidObject(EditedObject)) BeforeCopy = Obj(EditedObject);
}

void TGMEUnits::RecordObjectAdjustment()
{
    // Free object slots are skipped. A change is recorded only when DescribeUnitChanges reports at
    // least one difference. The snapshot is then renewed, so the same change is not recorded
    // twice.
    if (!IsValidObject(EditedObject) || IsFreeObjectSlot(Obj(EditedObject).kind)) return;
    std::vector<QString> lines;
    if (DescribeUnitChanges(Obj(EditedObject), BeforeCopy, lines) > 0) {
        Changed = true;
        RecordUnitAdjustedReplay(EditedObject);
        BeforeCopy = Obj(EditedObject);
    }
}

void TGMEUnits::LinkObjectToTemplate()
{
    // PendingLink is set only for a unit made with "Create New". It is cleared first so the link
    // is made once, when that unit is left or the window closes.
    if (!PendingLink) return;
    PendingLink = false;
    if (IsValidObject(EditedObject)) ::LinkObjectToTemplate(EditedObject);
}

void TGMEUnits::UpdateUnitsFromTemplate(int templateObject)
{
    if (!IsValidObject(templateObject)) return;
    // Only button 1, "Update", goes on. After it, Changed is set and a replay entry is recorded
    // even when no unit was updated.
    if (MessageDlgEx(QStringLiteral("Update Units"), QStringLiteral("Update all units derived from this template?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Update|Cancel")) != 1)
        return;
    const std::vector<int> updated = ::UpdateUnitsFromTemplate(templateObject);
    Changed = true;
    RecordUnitsFromTemplateReplay(templateObject, updated);
    RefreshMap(MainForm);
}

void TGMEUnits::RedrawObjectStack(int object)
{
    // Only marks the stack at the object's location for a rebuild, and does nothing for an object
    // off the map (-1). EditUnitsAsUndoStep refreshes the map after the window closes.
    if (IsValidObject(object) && Obj(object).location >= 0) MarkHexStacksForRebuild(Obj(object).location);
}

// ---- mode, filter and list -----------------------------------------------------------------

void TGMEUnits::rbUnitsClick()
{
    // The adjustment is recorded before the list is rebuilt, because that rebuild replaces the
    // edited object. The rebuild also drops any location filter.
    RecordObjectAdjustment();
    Label1->setText(QStringLiteral("Units:"));
    btnUpdateUnits->setEnabled(false);
    RebuildObjectList(-1, -1);
    SelectListedObject(-1);
}

void TGMEUnits::rbTemplatesClick()
{
    RecordObjectAdjustment();
    Label1->setText(QStringLiteral("Templates:"));
    btnUpdateUnits->setEnabled(true);
    RebuildObjectList(-1, -1);
    SelectListedObject(-1);
}

void TGMEUnits::btnUpdateUnitsClick()
{
    if (!Templates()) return;
    const int row = lbUnits->currentRow();
    if (row < 0 || row >= static_cast<int>(ShownObjects.size())) return;
    // Pending edits to the template are recorded first, so the replay holds them before the update
    // that uses them.
    RecordObjectAdjustment();
    UpdateUnitsFromTemplate(ShownObjects[static_cast<std::size_t>(row)]);
}

void TGMEUnits::gmePlrComboChange()
{
    // Rebuilds with the same location filter and edits the first listed object, if any.
    RecordObjectAdjustment();
    EditedObject = -1;
    RebuildObjectList(LocationFilter, -1);
    SelectListedObject(-1);
}

void TGMEUnits::lbUnitsClick()
{
    // A facing typed but not yet confirmed is applied first, so the comparison that follows
    // includes it.
    KeepTypedFacing();
    RecordObjectAdjustment();
    LinkObjectToTemplate();
    const int row = lbUnits->currentRow();
    if (row < 0 || row >= static_cast<int>(ShownObjects.size())) return;
    EditedObject = ShownObjects[static_cast<std::size_t>(row)];
    FillObjectFields(EditedObject);
    SetObjectFieldsEnabled(true);
    TakeObjectSnapshot();
}

// ---- creating and removing ---------------------------------------------------------------------

void TGMEUnits::btnNewUnitClick()
{
    RecordObjectAdjustment();
    LinkObjectToTemplate();
    const int owner = OwnerFromCombo();
    // The new object gets the owner from OwnerFromCombo and, in Templates mode, becomes a
    // template. The symbol picker opens at once for its main symbol.
    const int object = NewObject(ObjectUnit);
    Obj(object).owner = owner;
    if (Templates()) Obj(object).kind = ObjectTemplate;
    PutInOwnersPool(object);
    EditedObject = object;
    PickSymbol(false);
    Changed = true;
    // The last argument tells the replay a template (2) from a unit (1).
    RecordUnitAddedReplay(object, Templates() ? 2 : 1);
    SetObjectFieldsEnabled(true);
    FillObjectFields(object);
    RebuildObjectList(LocationFilter, object);
    EditedObject = object;
    // A new unit is linked to a template only when it is left; see LinkObjectToTemplate.
    if (!Templates()) PendingLink = true;
    // The snapshot is taken after the creation is recorded, so later edits are compared with the
    // new object's first state.
    TakeObjectSnapshot();
}

void TGMEUnits::btnCpyUntClick()
{
    if (!IsValidObject(EditedObject)) return;
    RecordObjectAdjustment();
    LinkObjectToTemplate();
    Changed = true;
    // The copy gets no location, the owner from OwnerFromCombo and possibly another pool.
    const int object = CopyObject(EditedObject, -1);
    if (object < 0) return;
    units_struct& o = Obj(object);
    o.kind = Templates() ? 4 : 1;
    o.location = -1;
    o.owner = OwnerFromCombo();
    PutInOwnersPool(object);
    RecordUnitAddedReplay(object, Templates() ? 2 : 1);
    SetObjectFieldsEnabled(true);
    FillObjectFields(object);
    RebuildObjectList(LocationFilter, object);
    EditedObject = object;
    TakeObjectSnapshot();
}

void TGMEUnits::btnCreateFromTemplateClick()
{
    RecordObjectAdjustment();
    LinkObjectToTemplate();
    TGMEGetUnitFromTemplate* dialog = GMEGetUnitFromTemplate;
    if (!dialog) return;
    if (Templates()) dialog->udCreate->setValue(1);
    dialog->udCreate->setEnabled(!Templates());
    // The dialog returns the chosen template's index plus 1, so for example 8 means template 7,
    // and 0 or less means cancelled. In Templates mode the count box is set to 1 and locked during
    // the dialog; it is unlocked again afterwards whatever the result.
    const int result = Dialogs::ShowModal(dialog);
    dialog->udCreate->setEnabled(true);
    if (result < 1) return;
    const int templateObject = result - 1;
    if (!IsValidObject(templateObject) || Obj(templateObject).kind != ObjectTemplate) return;
    const int count = Templates() ? 1 : dialog->udCreate->value();
    Changed = true;
    int last = -1;
    const int owner = OwnerFromCombo();
    // Stops at the first copy that fails. The last copy made becomes the edited object.
    for (int i = 0; i < count; ++i) {
        const int object = CopyObject(templateObject, -1);
        if (object < 0) break;
        units_struct& o = Obj(object);
        o.kind = Templates() ? 4 : 1;
        o.location = -1;
        o.owner = owner;
        PutInOwnersPool(object);
        // A unit made from the template stays linked to it, so that "Update Units" reaches it.
        if (!Templates()) o.templateIndex = templateObject;
        RecordUnitAddedReplay(object, Templates() ? 2 : 1);
        last = object;
    }
    if (last < 0) return;
    SetObjectFieldsEnabled(true);
    FillObjectFields(last);
    RebuildObjectList(LocationFilter, last);
    EditedObject = last;
    TakeObjectSnapshot();
}

void TGMEUnits::btnUntRemClick()
{
    // Refused once the game has started (turn 1 or more).
    if (GameData.CurrentTurn >= 1) return;
    const int row = lbUnits->currentRow();
    if (row < 0 || row >= static_cast<int>(ShownObjects.size())) return;
    const int object = ShownObjects[static_cast<std::size_t>(row)];
    RecordObjectAdjustment();
    const bool templates = Templates();
    // Only removing a template asks for confirmation; button 1 is "Delete".
    if (templates &&
        MessageDlgEx(QStringLiteral("Delete Template"), QStringLiteral("Are you sure you want to delete a unit template?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Delete|Cancel")) != 1)
        return;
    // A pending link to an object that is being deleted is dropped.
    if (object == EditedObject) PendingLink = false;
    DeleteObject(object);
    // Only removing a unit refreshes the map at once.
    if (!templates) RefreshMap(MainForm);
    Changed = true;
    RecordUnitDeletedReplay(object, templates ? 2 : 1);
    EditedObject = -1;
    RebuildObjectList(-1, -1);
    SelectListedObject(-1);
}

void TGMEUnits::btnFlipDefsClick()
{
    if (GMEFlipDefs) Dialogs::ShowModal(GMEFlipDefs);
    // The auto flip text is refreshed, since the flip definitions may have changed in that window.
    if (IsValidObject(EditedObject)) lblFlips->setText(AutoFlipText(EditedObject));
}

void TGMEUnits::btnOkClick()
{
    KeepTypedFacing();
    RecordObjectAdjustment();
    LinkObjectToTemplate();
    // CurUnitSet goes back to 0. The result 1 or -1 decides whether EditUnitsAsUndoStep keeps the
    // undo step.
    CurUnitSet = 0;
    done(Changed ? 1 : -1);
}

// ---- the fields of the edited object -------------------------------------------------------

void TGMEUnits::edtIDChange()
{
    if (filling_ || !IsValidObject(EditedObject)) return;
    // The list row text is rebuilt as ID, a space and the type name.
    Obj(EditedObject).id = edtID->text();
    if (QListWidgetItem* item = lbUnits->currentItem())
        item->setText(Obj(EditedObject).id + QLatin1Char(' ') + Obj(EditedObject).typeName);
}

void TGMEUnits::edtTypChange()
{
    if (filling_ || !IsValidObject(EditedObject)) return;
    Obj(EditedObject).typeName = edtTyp->text();
    if (QListWidgetItem* item = lbUnits->currentItem())
        item->setText(Obj(EditedObject).id + QLatin1Char(' ') + Obj(EditedObject).typeName);
}

void TGMEUnits::untPlrComboChange()
{
    if (filling_ || !IsValidObject(EditedObject) || untPlrCombo->currentIndex() < 0) return;
    // Only the owner field changes: the list is not rebuilt and the pool is not checked.
    Obj(EditedObject).owner = untPlrCombo->currentIndex();
}

void TGMEUnits::PickSymbol(bool hidden)
{
    if (!IsValidObject(EditedObject)) return;
    units_struct& o = Obj(EditedObject);
    const std::unique_ptr<TSelectSym> picker(new TSelectSym(this));
    // The picker opens in mode 1 at the symbol and set the object has now. Only a result of 1
    // takes its pick.
    picker->SetMode(1, UnitSetKind, hidden ? o.hiddenSymbol : o.symbol, hidden ? o.hiddenSymbolSet : o.symbolSet);
    if (Dialogs::ShowModal(picker.get()) != 1) return;
    // The object is looked up again after the modal picker before the pick is written into it.
    units_struct& edited = Obj(EditedObject);
    if (hidden) {
        edited.hiddenSymbol = picker->PickSymbol;
        edited.hiddenSymbolSet = picker->PickSet;
        DrawObjectSymbol(2, edited.hiddenSymbolSet, edited.hiddenSymbol);
    } else {
        edited.symbol = picker->PickSymbol;
        edited.symbolSet = picker->PickSet;
        DrawObjectSymbol(1, edited.symbolSet, edited.symbol);
    }
    // Either symbol may be what a stack shows (the hidden one to those who may not see the piece).
    RedrawObjectStack(EditedObject);
}

void TGMEUnits::Image1Click() { PickSymbol(false); }

void TGMEUnits::Image2Click() { PickSymbol(true); }

void TGMEUnits::Image2RightClick()
{
    if (!IsValidObject(EditedObject)) return;
    // Sets the hidden symbol to -1 in set 0, so the picture falls back to hidden.bmp.
    Obj(EditedObject).hiddenSymbol = -1;
    Obj(EditedObject).hiddenSymbolSet = 0;
    DrawObjectSymbol(2, 0, -1);
    RedrawObjectStack(EditedObject);
}

void TGMEUnits::KeepTypedFacing()
{
    if (filling_ || !IsValidObject(EditedObject)) return;
    // interpretText turns typed text into the box's value. A value that differs from the object's
    // facing is then applied as if an arrow had been pressed.
    facingUD->interpretText();
    if (facingUD->value() != Obj(EditedObject).facing) facingUDClick();
}

void TGMEUnits::facingUDClick()
{
    if (filling_ || !IsValidObject(EditedObject)) return;
    // The facing is written at once and the map is refreshed immediately, not only when the window
    // closes.
    Obj(EditedObject).facing = facingUD->value();
    RedrawObjectStack(EditedObject);
    RefreshMap(MainForm);
}

bool TGMEUnits::eventFilter(QObject* watched, QEvent* event)
{
    // Presses count only while pnlUnits is enabled, that is while an object is edited. On Image2
    // every button press is consumed; on Image1 only the left press is, and other presses pass on.
    if (event->type() == QEvent::MouseButtonPress && pnlUnits->isEnabled()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (watched == Image1 && press->button() == Qt::LeftButton) {
            Image1Click();
            return true;
        }
        if (watched == Image2) {
            if (press->button() == Qt::LeftButton) Image2Click();
            else if (press->button() == Qt::RightButton) Image2RightClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- action values -----------------------------------------------------------------------------

void TGMEUnits::actComboChange()
{
    const int definition = actCombo->currentIndex();
    if (definition < 0 || definition >= static_cast<int>(ActionValueDefs.size())) {
        btnAVAdd->setEnabled(false);
        lblValTyp->setText(QStringLiteral("-"));
        return;
    }
    btnAVAdd->setEnabled(true);
    const int type = ActionValueDefs[static_cast<std::size_t>(definition)].valueType;
    // Type 1 is shown as NUMERIC, 2 as ALPHA, and any other type as YES/NO.
    lblValTyp->setText(type == 1 ? QStringLiteral("NUMERIC") : type == 2 ? QStringLiteral("ALPHA") : QStringLiteral("YES/NO"));
}

void TGMEUnits::btnAVAddClick()
{
    const int definition = actCombo->currentIndex();
    if (!IsValidObject(EditedObject) || definition < 0 || definition >= static_cast<int>(ActionValueDefs.size())) return;
    const int type = ActionValueDefs[static_cast<std::size_t>(definition)].valueType;
    const QString text = edtActVal->text();
    int number = 0;
    // Numeric text that ParseNumericActionValue rejects adds nothing.
    if (type == 1 && !ParseNumericActionValue(text, number)) return;
    SetObjectActionValue(EditedObject, definition, type, number, text);
    FillActionList();
    // After the value is stored the combo is reset, so a later text edit in edtActValChange may
    // write to the selected row.
    actCombo->setCurrentIndex(-1);
    lblValTyp->setText(QStringLiteral("-"));
    btnAVAdd->setEnabled(false);
    const std::vector<unit_action_vals_struct>& values = Obj(EditedObject).actionValues;
    // Selects the row of the definition just stored. If several rows match, the last one ends up
    // selected.
    for (std::size_t k = 0; k < values.size(); ++k)
        if (values[k].definition == definition) {
            lbActions->setCurrentRow(static_cast<int>(k));
            ShowEntryValue(static_cast<int>(k), false);
        }
    btnAVRem->setEnabled(true);
}

void TGMEUnits::lbActionsClick()
{
    const int row = lbActions->currentRow();
    if (!IsValidObject(EditedObject) || row < 0 || row >= static_cast<int>(Obj(EditedObject).actionValues.size())) return;
    ShowEntryValue(row, false);
    // Combo items follow ActionValueDefs, so the definition index is also the combo row.
    actCombo->setCurrentIndex(Obj(EditedObject).actionValues[static_cast<std::size_t>(row)].definition);
    actComboChange();
    btnAVAdd->setEnabled(true);
}

void TGMEUnits::btnAVRemClick()
{
    const int row = lbActions->currentRow();
    if (!IsValidObject(EditedObject) || row < 0) return;
    std::vector<unit_action_vals_struct>& values = Obj(EditedObject).actionValues;
    if (row >= static_cast<int>(values.size())) return;
    values.erase(values.begin() + row);
    FillActionList();
    // The text is cleared under filling_, so the now stale row is not written to.
    filling_ = true;
    edtActVal->clear();
    filling_ = false;
}

void TGMEUnits::edtActValChange()
{
    // Writes only while no definition is picked in the combo, and only into the text of the
    // selected row.
    if (filling_ || !IsValidObject(EditedObject) || actCombo->currentIndex() >= 0) return;
    const int row = lbActions->currentRow();
    std::vector<unit_action_vals_struct>& values = Obj(EditedObject).actionValues;
    if (row < 0 || row >= static_cast<int>(values.size())) return;
    values[static_cast<std::size_t>(row)].text = edtActVal->text();
    xbgLbl->setText(QStringLiteral("QDX ") + QString::number(row));
}
