/*
 * Runs the combat panel from choosing the sides to applying the result. Attackers and defenders
 * live in CombatAttackers and CombatDefenders, and each list widget mirrors its side row for row,
 * so a row index is also an index into CombatSide. The free functions rebuild the lists from those
 * vectors, while the handlers change the vectors through the combat bookkeeping and then rebuild.
 * An enabled btnDice marks that the combat has not yet been entered; pressing it locks choosing,
 * shows the dice modally and unlocks the after-combat buttons.
 */
#include "play/forms/TDsnPnl_Combat.h"

#include "controls/Panel_controls.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "play/Combat_bookkeeping.h"
#include "core/Play_records.h"
#include "core/Symbol_set_records.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "state/View_state.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TDsnPnl_Combat* DsnPnl_Combat = nullptr;

namespace {

// Side pictures are square labels of this many pixels, and DrawSideImage stretches each symbol to
// that size.
constexpr int ImageSide = 40;

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel* SideImageLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedSize(ImageSide, ImageSide);
    l->setFrameShape(QFrame::Box);
    return l;
}

QListWidget* SideListWidget(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setMinimumHeight(56);
    return l;
}

}  // namespace

TDsnPnl_Combat::TDsnPnl_Combat(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Combat"));
    setWindowTitle(QStringLiteral("Combat"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    DsnLbl = MakePanelTitle(body, QStringLiteral("Game: Combat"));
    v->addWidget(DsnLbl);

    imgAtk = SideImageLabel(body, "imgAtk");
    imgDef = SideImageLabel(body, "imgDef");
    cbAtk = SideListWidget(body, "cbAtk");
    cbDef = SideListWidget(body, "cbDef");
    btnAddAtk = Button(body, "btnAddAtk", QStringLiteral("Add From Map"));
    btnAddDef = Button(body, "btnAddDef", QStringLiteral("Add From Map"));
    btnXAtk = Button(body, "btnXAtk", QStringLiteral("Remove"));
    btnXDef = Button(body, "btnXDef", QStringLiteral("Remove"));
    btnAtkRem = Button(body, "btnAtkRem", QStringLiteral("Remove"));
    btnAtkMve = Button(body, "btnAtkMve", QStringLiteral("Move"));
    btnAtkFlp = Button(body, "btnAtkFlp", QStringLiteral("Flip"));
    btnAtkOrd = Button(body, "btnAtkOrd", QStringLiteral("ReOrder"));
    btnDefRem = Button(body, "btnDefRem", QStringLiteral("Remove"));
    btnDefMve = Button(body, "btnDefMve", QStringLiteral("Move"));
    btnDefFlp = Button(body, "btnDefFlp", QStringLiteral("Flip"));
    btnDefOrd = Button(body, "btnDefOrd", QStringLiteral("ReOrder"));

    // Lays out one side in the shared column v: the picture and bold caption, the choosing buttons
    // at a 3:2 width ratio, the stretching list, then the after-combat buttons in a two-by-two
    // grid.
    auto side = [&](const QString& caption, QLabel* image, QListWidget* list, QPushButton* add, QPushButton* x,
                    QPushButton* rem, QPushButton* mve, QPushButton* flp, QPushButton* ord) {
        auto* head = new QHBoxLayout;
        head->addWidget(image);
        auto* title = new QLabel(caption, body);
        title->setFont(DsnLbl->font());   // bold, as the panel's title
        head->addWidget(title, 1);
        v->addLayout(head);
        auto* choose = new QHBoxLayout;
        choose->addWidget(add, 3);
        choose->addWidget(x, 2);
        v->addLayout(choose);
        v->addWidget(list, 1);
        v->addWidget(new QLabel(QStringLiteral("After Combat Actions:"), body));
        auto* after = new QGridLayout;
        after->addWidget(rem, 0, 0);
        after->addWidget(mve, 0, 1);
        after->addWidget(flp, 1, 0);
        after->addWidget(ord, 1, 1);
        v->addLayout(after);
    };
    side(QStringLiteral("Attackers:"), imgAtk, cbAtk, btnAddAtk, btnXAtk, btnAtkRem, btnAtkMve, btnAtkFlp, btnAtkOrd);
    v->addSpacing(6);
    side(QStringLiteral("Defenders:"), imgDef, cbDef, btnAddDef, btnXDef, btnDefRem, btnDefMve, btnDefFlp, btnDefOrd);
    v->addSpacing(6);
    btnDice = Button(body, "btnDice", QStringLiteral("Roll Dice / Enter Combat"));
    v->addWidget(btnDice);
    btnDone = Button(body, "btnDone", QStringLiteral("Done"));
    v->addWidget(btnDone);
    memoStats = new QPlainTextEdit(body);
    memoStats->setObjectName(QStringLiteral("memoStats"));
    memoStats->setReadOnly(true);
    memoStats->setPlainText(QStringLiteral("Combat Stats:"));
    memoStats->setMaximumHeight(60);
    v->addWidget(memoStats);
    setWidget(body);

    // The panel starts in the choosing state, with the after-combat buttons off and both pictures
    // grey.
    EnableAfterCombat(1, false);
    EnableAfterCombat(2, false);
    DrawSideImage(1, -1);
    DrawSideImage(2, -1);

    // Each button is wired to its own handler; the side-specific handlers forward to one shared
    // routine with side number 1 or 2.
    connect(btnAddAtk, &QPushButton::clicked, this, &TDsnPnl_Combat::btnAddAtkClick);
    connect(btnAddDef, &QPushButton::clicked, this, &TDsnPnl_Combat::btnAddDefClick);
    connect(btnXAtk, &QPushButton::clicked, this, &TDsnPnl_Combat::btnXAtkClick);
    connect(btnXDef, &QPushButton::clicked, this, &TDsnPnl_Combat::btnXDefClick);
    connect(btnDice, &QPushButton::clicked, this, &TDsnPnl_Combat::btnDiceClick);
    connect(btnAtkRem, &QPushButton::clicked, this, &TDsnPnl_Combat::btnAtkRemClick);
    connect(btnDefRem, &QPushButton::clicked, this, &TDsnPnl_Combat::btnDefRemClick);
    connect(btnAtkFlp, &QPushButton::clicked, this, &TDsnPnl_Combat::btnAtkFlpClick);
    connect(btnDefFlp, &QPushButton::clicked, this, &TDsnPnl_Combat::btnDefFlpClick);
    connect(btnAtkMve, &QPushButton::clicked, this, &TDsnPnl_Combat::btnAtkMveClick);
    connect(btnDefMve, &QPushButton::clicked, this, &TDsnPnl_Combat::btnDefMveClick);
    connect(btnAtkOrd, &QPushButton::clicked, this, &TDsnPnl_Combat::btnAtkOrdClick);
    connect(btnDefOrd, &QPushButton::clicked, this, &TDsnPnl_Combat::btnDefOrdClick);
    connect(btnDone, &QPushButton::clicked, this, &TDsnPnl_Combat::btnDoneClick);
    // The picture follows the entry the player points at.
    for (int s : {1, 2}) {
        // Rows map to CombatSide entries by position; a row of -1 or beyond the side, as happens
        // while a list is cleared, draws grey.
        connect(SideList(s), &QListWidget::currentRowChanged, this, [this, s](int row) {
            const std::vector<int>& list = CombatSide(s);
            DrawSideImage(s, row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row)] : -1);
        });
    }
    hide();
}

TDsnPnl_Combat::~TDsnPnl_Combat()
{
    if (DsnPnl_Combat == this) DsnPnl_Combat = nullptr;
}

// Any side other than 1, including 0 or 3, yields the defenders.
QListWidget* TDsnPnl_Combat::SideList(int side) const { return side == 1 ? cbAtk : cbDef; }

QLabel* TDsnPnl_Combat::SideImage(int side) const { return side == 1 ? imgAtk : imgDef; }

std::vector<int> TDsnPnl_Combat::SelectedOfSide(int side) const
{
    std::vector<int> units;
    const QListWidget* list = SideList(side);
    const std::vector<int>& members = CombatSide(side);
    // Bounded by both the list and the side, so a list out of step with its vector never reads
    // past either.
    for (int i = 0; i < list->count() && i < static_cast<int>(members.size()); ++i)
        if (list->item(i)->isSelected()) units.push_back(members[static_cast<std::size_t>(i)]);
    return units;
}

void TDsnPnl_Combat::DrawSideImage(int side, int unit)
{
    QLabel* image = SideImage(side);
    QPixmap picture(image->size());
    picture.fill(QColor(0x80, 0x80, 0x80));
    // An invalid unit such as -1 leaves the grey fill; otherwise a face-down card is drawn through
    // DrawCardImage and anything else as its symbol, into SymbolBitmap.
    if (IsValidObject(unit)) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(unit)];
        if (o.kind == ObjectCard && o.faceUp == 0) DrawCardImage(unit, -1, true, -1, -1, SymbolBitmap);
        else DrawSymbolBitmap(UnitSetKind, o.symbolSet, o.symbol, -1, SymbolBitmap);
        // The drawn symbol is stretched into a 24-bit bitmap the size of the label before it
        // becomes the pixmap.
        TBitmap stretched(image->width(), image->height(), pf24bit);
        stretched.Canvas()->StretchDraw(Rect(0, 0, image->width(), image->height()), SymbolBitmap.get());
        picture = QPixmap::fromImage(stretched.Image());
    }
    image->setPixmap(picture);
}

void TDsnPnl_Combat::EnableAfterCombat(int side, bool on)
{
    QPushButton* const attackers[] = {btnAtkRem, btnAtkMve, btnAtkFlp, btnAtkOrd};
    QPushButton* const defenders[] = {btnDefRem, btnDefMve, btnDefFlp, btnDefOrd};
    // Side 1 picks the attackers' four buttons; every other value picks the defenders'.
    for (QPushButton* b : side == 1 ? attackers : defenders) b->setEnabled(on);
}

void TDsnPnl_Combat::EnableChoosing(bool on)
{
    for (QPushButton* b : {btnAddAtk, btnAddDef, btnXAtk, btnXDef}) b->setEnabled(on);
}

void ResetCombatPanel(TDsnPnl_Combat* panel, const std::vector<int>& units)
{
    // The global vectors are cleared even without a panel, so the combat state resets whether or
    // not the panel exists.
    SelectedUnits.clear();
    CombatAttackers.clear();
    CombatDefenders.clear();
    if (panel) {
        for (QListWidget* list : {panel->cbAtk, panel->cbDef}) {
            list->clear();
            list->setCurrentRow(-1);
        }
        panel->EnableAfterCombat(1, false);
        panel->EnableAfterCombat(2, false);
        panel->btnDice->setEnabled(true);
        panel->EnableChoosing(true);
    }
    // With no units given, RefreshCombatLists is not called, so the highlights are not rebuilt and
    // the map is not redrawn here.
    if (!units.empty()) {
        CombatAttackers = units;
        // Only the attackers need rebuilding; the defenders' list was just cleared above.
        RefreshCombatLists(panel, 1);
    }
}

void RefreshCombatLists(TDsnPnl_Combat* panel, int which)
{
    if (panel) {
        for (int side : {1, 2}) {
            // For example, which 1 skips side 2 and which 2 skips side 1, while 0 or 3 skips
            // neither.
            if (which == 3 - side) continue;   // which names the other side alone
            QListWidget* list = panel->SideList(side);
            const std::vector<int>& members = CombatSide(side);
            // Blocks currentRowChanged while the list is refilled, so the picture is drawn once
            // below rather than for each passing row.
            const QSignalBlocker quiet(list);
            list->clear();
            for (int unit : members) list->addItem(GetObjectDescription(unit, true, true));
            if (members.empty()) {
                panel->DrawSideImage(side, -1);
            } else {
                // The last entry becomes current without touching the selection, and its unit is
                // the one pictured.
                list->setCurrentRow(list->count() - 1, QItemSelectionModel::NoUpdate);
                panel->DrawSideImage(side, members.back());
            }
        }
    }
    // The highlights and the map redraw run even when panel is null.
    RebuildCombatHighlights();
    RefreshMap(MainForm);
}

void CombatListsRestored(TDsnPnl_Combat* panel)
{
    RefreshCombatLists(panel, 0);
    // An enabled dice button means the combat has not been entered, so the after-combat buttons
    // stay as they are.
    if (!panel || panel->btnDice->isEnabled()) return;
    panel->EnableAfterCombat(1, !CombatAttackers.empty());
    panel->EnableAfterCombat(2, !CombatDefenders.empty());
}

// ---- choosing the sides ------------------------------------------------------------------------

void TDsnPnl_Combat::btnAddAtkClick() { BeginCombatUnitSelection(1, -1, false, {}); }

void TDsnPnl_Combat::btnAddDefClick() { BeginCombatUnitSelection(2, -1, false, {}); }

void TDsnPnl_Combat::btnXAtkClick() { RemoveBeforeCombat(1); }

void TDsnPnl_Combat::btnXDefClick() { RemoveBeforeCombat(2); }

void TDsnPnl_Combat::RemoveBeforeCombat(int side)
{
    // The selection is read before the list is rebuilt, because RefreshCombatLists clears the
    // entries.
    const std::vector<int> units = SelectedOfSide(side);
    bool onDialog = false;
    // If any removed unit stands on the location that the open selection dialog shows, that dialog
    // is set up again for the same location after the removal.
    if (GMESelectCombatUnits && GMESelectCombatUnits->isVisible()) {
        for (int unit : units)
            onDialog = onDialog || (IsValidObject(unit) &&
                                    GameObjects[static_cast<std::size_t>(unit)].location == GMESelectCombatUnits->Location);
    }
    RemoveFromCombatSide(side, units);
    RefreshCombatLists(this, side);
    if (onDialog) SetupCombatSelection(GMESelectCombatUnits, GMESelectCombatUnits->Location, false);
}

// ---- entering the combat -----------------------------------------------------------------------

void TDsnPnl_Combat::btnDiceClick()
{
    // Nothing happens until both sides have at least one unit.
    if (CombatAttackers.empty() || CombatDefenders.empty()) return;
    if (GMESelectCombatUnits && GMESelectCombatUnits->isVisible()) GMESelectCombatUnits->close();
    // Choosing is locked before EnterCombat so the sides cannot change while the combat is under
    // way.
    EnableChoosing(false);
    EnterCombat();
    if (GMEDice) {
        if (GMEDice->isVisible()) GMEDice->hide();   // shown without blocking from the menu
        Dialogs::ShowModal(GMEDice);
    }
    // These run once ShowModal returns; a disabled btnDice then marks the combat as entered for
    // CombatListsRestored.
    EnableAfterCombat(1, true);
    EnableAfterCombat(2, true);
    btnDice->setEnabled(false);
}

// ---- after the combat --------------------------------------------------------------------------

void TDsnPnl_Combat::btnAtkRemClick() { RemoveAfterCombat(1); }

void TDsnPnl_Combat::btnDefRemClick() { RemoveAfterCombat(2); }

void TDsnPnl_Combat::RemoveAfterCombat(int side)
{
    RemoveCombatUnits(side, SelectedOfSide(side));
    RefreshMap(MainForm);
    RefreshCombatLists(this, side);
    // The side's after-combat buttons go off once its last unit has been removed.
    if (CombatSide(side).empty()) EnableAfterCombat(side, false);
}

void TDsnPnl_Combat::btnAtkFlpClick() { FlipAfterCombat(1); }

void TDsnPnl_Combat::btnDefFlpClick() { FlipAfterCombat(2); }

void TDsnPnl_Combat::FlipAfterCombat(int side)
{
    FlipCombatUnits(side, SelectedOfSide(side));
    RefreshMap(MainForm);
    // The entries and the picture show the flipped side.
    const int row = SideList(side)->currentRow();
    const std::vector<int> selected = SelectedOfSide(side);
    RefreshCombatLists(this, side);
    QListWidget* list = SideList(side);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(std::find(selected.begin(), selected.end(),
                                             CombatSide(side)[static_cast<std::size_t>(i)]) != selected.end());
    if (row >= 0 && row < list->count()) list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

void TDsnPnl_Combat::btnAtkMveClick() { MoveAfterCombat(1); }

void TDsnPnl_Combat::btnDefMveClick() { MoveAfterCombat(2); }

void TDsnPnl_Combat::MoveAfterCombat(int side)
{
    // The move itself waits for a map click in the tool mode set here; SelectedUnits carries the
    // side's chosen units to it.
    SelectedUnits = SelectedOfSide(side);
    DesignMode = side == 1 ? ToolMoveAttackers : ToolMoveDefenders;
    SetStatusText(MainForm, side == 1 ? QStringLiteral("Click location to move attacking units to")
                                      : QStringLiteral("Click location to move defending units to."));
    RefreshMap(MainForm);
}

void TDsnPnl_Combat::btnAtkOrdClick() { ReOrder(1); }

void TDsnPnl_Combat::btnDefOrdClick() { ReOrder(2); }

void TDsnPnl_Combat::ReOrder(int side)
{
    SelectedUnits = SelectedOfSide(side);
    // The order shown is that of the first selected unit's location; with nothing selected or an
    // invalid first unit, -1 is passed.
    const int location = !SelectedUnits.empty() && IsValidObject(SelectedUnits.front())
                             ? GameObjects[static_cast<std::size_t>(SelectedUnits.front())].location
                             : -1;
    ShowUnitOrderForHex(location);
}

void TDsnPnl_Combat::btnDoneClick() { close(); }

void TDsnPnl_Combat::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_Combat::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // FormClose, which clears the design mode, runs only after the base handler has accepted the
    // close.
    if (event->isAccepted()) FormClose();
}
