/*
 * Edits the game's force pools in a modal dialog: the left list holds the pools the viewer may
 * edit, the middle panel shows the current pool's name, picture, controller, hidden switch and its
 * units, and the right list holds candidate units filtered by player. Row vectors map each list
 * row or combo item to a pool, object or controller index, so every handler must keep them in step
 * with the widgets. Each change is written straight into GameData or GameObjects and recorded
 * through Record, which carries ChangeFlags and then clears them. A non-spontaneous show rebuilds
 * everything through FormActivate, and done flushes any flags still pending.
 */
#include "game/forms/TForcePools.h"

#include "core/Program_folders.h"
#include "game/Game_objects.h"
#include "game/Game_file.h"
#include "controls/Game_form_controls.h"
#include "core/Game_records.h"
#include "game/Game_visibility.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/Player_rights.h"
#include "game/forms/TGMEUnits.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "game/Replay_recording.h"
#include "render/General_graphics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The viewer acts on his own units and pools only: while some player has a password, or once the
// game has begun without game-master rights.
bool OwnsOnly() { return OwnObjectsOnly() || PlayRulesBindViewer(); }

// An open dialog for bitmap files starting in ProgramFolder; the chosen existing path or "".
QString OpenBitmapDialog(const QString& title)
{
    // The filter is given as pairs of description and pattern joined by '|', and the dialog starts
    // in ProgramFolder.
    const QString path = Dialogs::OpenFile(title, QStringLiteral("Windows Bitmap Files (*.BMP)|*.bmp|All Files|*.*"),
                                           ProgramFolder, QString());
    // A cancelled dialog or a path that no longer exists both give an empty string, so callers
    // need only test isEmpty.
    return !path.isEmpty() && LocalFileExists(path) ? path : QString();
}

}  // namespace

namespace {

// This is the controller value stored for the "All Players" entry, which FillControllers always
// appends last.
constexpr int kAllPlayers = 200;
// The side of the square pool picture, used both for the Image1 label and for the bitmap
// DrawForcePoolImage draws.
constexpr int kIconSize = 60;

// Every button gets a fixed height of 28; a tooltip is set only when the hint is non-empty.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint, int x, int y,
                    int w)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setGeometry(x, y, w, 28);
    return b;
}

// With no context menu, a right press on these lists serves only to open the units editor through
// eventFilter.
QListWidget* CheckList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    return list;
}

// Guards every index into ForcePoolList; the "none" value -1 of CurrentPool fails it.
bool ValidPool(int pool) { return pool >= 0 && pool < static_cast<int>(GameData.ForcePoolList.size()); }

}  // namespace

void ShowForcePools()
{
    // A stack object, so the dialog and its widgets are freed when the modal run returns.
    TForcePools editor;
    Dialogs::ShowModal(&editor);
}

TForcePools::TForcePools(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ForcePools"));
    setWindowTitle(QStringLiteral("Force Pools"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(790, 470);

    PlaceCaption(this, QStringLiteral("Force Pools:"), 8, 8, 170);
    lbPools = new QListWidget(this);
    lbPools->setObjectName(QStringLiteral("lbPools"));
    lbPools->setGeometry(8, 28, 170, 360);
    btnFPNew = Button(this, "btnFPNew", QStringLiteral("New"), QStringLiteral("Create new Force Pool."), 8, 396, 80);
    btnFPRem = Button(this, "btnFPRem", QStringLiteral("Remove "), QStringLiteral("Remove selected Force Pool from game."),
                      98, 396, 80);

    pnlPool = new QWidget(this);
    pnlPool->setObjectName(QStringLiteral("pnlPool"));
    pnlPool->setGeometry(188, 4, 270, 388);
    PlaceCaption(pnlPool, QStringLiteral("Name:"), 0, 4, 180);
    edtPoolNam = new QLineEdit(pnlPool);
    edtPoolNam->setObjectName(QStringLiteral("edtPoolNam"));
    CapToFileString(edtPoolNam);   // no more than the game file keeps of a text
    edtPoolNam->setGeometry(0, 24, 190, 24);
    Image1 = new QLabel(pnlPool);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Click to change icon"));
    Image1->setGeometry(204, 4, kIconSize, kIconSize);
    Image1->setFrameShape(QFrame::Box);
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the left press on the picture is caught in eventFilter.
    Image1->installEventFilter(this);
    PlaceCaption(pnlPool, QStringLiteral("Plr:"), 0, 56, 30);
    cbPoolPlr = new QComboBox(pnlPool);
    cbPoolPlr->setObjectName(QStringLiteral("cbPoolPlr"));
    cbPoolPlr->setGeometry(32, 54, 158, 24);
    cbHiddenPools = new QCheckBox(QStringLiteral("Pieces Always Hidden"), pnlPool);
    cbHiddenPools->setObjectName(QStringLiteral("cbHiddenPools"));
    cbHiddenPools->setGeometry(0, 84, 260, 22);
    lblPoolUnits = PlaceCaption(pnlPool, QStringLiteral("Units in Pool:"), 0, 112, 260);
    lblPoolUnits->setObjectName(QStringLiteral("lblPoolUnits"));
    lbPoolUnits = CheckList(pnlPool, "lbPoolUnits");
    lbPoolUnits->setGeometry(0, 132, 270, 220);
    btnSelAll = Button(pnlPool, "btnSelAll", QStringLiteral("+"), QString(), 0, 358, 40);
    btnClearAll = Button(pnlPool, "btnClearAll", QStringLiteral("-"), QString(), 46, 358, 40);

    cmboActions = new QComboBox(this);
    cmboActions->setObjectName(QStringLiteral("cmboActions"));
    cmboActions->setToolTip(QStringLiteral("Perform actions on selected units in pool"));
    cmboActions->setPlaceholderText(QStringLiteral("Actions"));
    cmboActions->setGeometry(188, 398, 160, 24);
    btnAction = Button(this, "btnAction", QStringLiteral("Perform Action"),
                       QStringLiteral("Perform selected Force Poll action."), 354, 396, 104);

    PlaceCaption(this, QStringLiteral("All Units"), 470, 8, 100);
    PlaceCaption(this, QStringLiteral("Plr:"), 570, 8, 30);
    gmePlrCombo = new QComboBox(this);
    gmePlrCombo->setObjectName(QStringLiteral("gmePlrCombo"));
    gmePlrCombo->setGeometry(602, 4, 180, 24);
    lbAllUnits = CheckList(this, "lbAllUnits");
    lbAllUnits->setGeometry(470, 34, 312, 320);
    btnAddToPool = Button(this, "btnAddToPool", QStringLiteral("<< Add To Pool "),
                          QStringLiteral("Add selected units to active Force Pool."), 470, 360, 120);
    btnNewUnits = Button(this, "btnNewUnits", QStringLiteral("Create New/ Edit"), QStringLiteral("Create or Edit units."),
                         666, 360, 116);
    btnDone = Button(this, "btnDone", QStringLiteral("Ok"), QString(), 682, 430, 100);

    // The handlers below are hooked to activated, clicked and textEdited, which fire on user
    // actions only, so filling the widgets in code does not run them.
    connect(lbPools, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lbPoolsClick(lbPools->row(item)); });
    connect(edtPoolNam, &QLineEdit::textEdited, this, &TForcePools::edtPoolNamChange);
    connect(cbPoolPlr, &QComboBox::activated, this, &TForcePools::cbPoolPlrChange);
    connect(cbHiddenPools, &QCheckBox::clicked, this, &TForcePools::cbHiddenPoolsClick);
    connect(btnFPNew, &QPushButton::clicked, this, &TForcePools::btnFPNewClick);
    connect(btnFPRem, &QPushButton::clicked, this, &TForcePools::btnFPRemClick);
    connect(btnSelAll, &QPushButton::clicked, this, &TForcePools::btnSelAllClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TForcePools::btnClearAllClick);
    connect(cmboActions, &QComboBox::activated, this, &TForcePools::cmboActionsChange);
    connect(btnAction, &QPushButton::clicked, this, &TForcePools::btnActionClick);
    connect(gmePlrCombo, &QComboBox::activated, this, &TForcePools::gmePlrComboChange);
    connect(btnAddToPool, &QPushButton::clicked, this, &TForcePools::btnAddToPoolClick);
    connect(btnNewUnits, &QPushButton::clicked, this, &TForcePools::btnNewUnitsClick);
    connect(btnDone, &QPushButton::clicked, this, &TForcePools::btnDoneClick);
    // Mouse presses on a list widget arrive at its viewport, not at the list itself.
    for (QListWidget* list : {lbPoolUnits, lbAllUnits}) list->viewport()->installEventFilter(this);
}

void TForcePools::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show made by the program (the modal run) rebuilds the dialog; a spontaneous one, such
    // as restoring a minimized window, keeps the lists and ticks as they are.
    if (!event->spontaneous()) FormActivate();
}

void TForcePools::done(int result)
{
    // Accept, reject and the title-bar close button all end here, so pending name, controller and
    // picture changes are recorded however the window closes.
    RecordPendingChanges();
    QDialog::done(result);
}

bool TForcePools::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (watched == Image1 && press->button() == Qt::LeftButton) {
            Image1Click();
            return true;
        }
        if (press->button() == Qt::RightButton) {
            const QPoint at = press->position().toPoint();
            if (watched == lbPoolUnits->viewport()) {
                // The pool list uses its current row, while the all-units list uses the row under
                // the pointer; itemAt gives null there, row gives -1, and UnitListRightPress
                // ignores that.
                UnitListRightPress(false, lbPoolUnits->currentRow());
                return true;
            }
            if (watched == lbAllUnits->viewport()) {
                UnitListRightPress(true, lbAllUnits->row(lbAllUnits->itemAt(at)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- activation and the lists ---------------------------------------------------------------------

void TForcePools::FormActivate()
{
    // Cleared first so that nothing filled below treats an index left over from an earlier run as
    // the current pool.
    CurrentPool = -1;
    {
        const QSignalBlocker block(gmePlrCombo);
        gmePlrCombo->clear();
        for (const players_struct& p : PlayerList) gmePlrCombo->addItem(p.name);
        // Falls back to the first player when the current player index is not valid.
        if (gmePlrCombo->count() > 0) gmePlrCombo->setCurrentIndex(IsValidPlayer(GameData.CurrentPlayer) ? GameData.CurrentPlayer : 0);
        // While the viewer acts on his own units only, the filter stays fixed on the current
        // player.
        gmePlrCombo->setEnabled(!OwnsOnly());
    }
    // Emptied before FillAllUnits so that no ticks carry over from an earlier run; that method
    // keeps ticks of rows still listed.
    lbAllUnits->clear();
    FillAllUnits();
    FillPoolList();
    FillActions();
    // Ten zeros: any flag set during an earlier run is dropped, not recorded.
    ChangeFlags.assign(10, 0);
    if (!PoolRows.empty()) MakePoolCurrent(0);
    else NoPoolCurrent();
}

void TForcePools::FillPoolList()
{
    // ListEditablePools fills PoolRows with the pool indices this viewer may edit; row i of
    // lbPools then shows pool PoolRows[i].
    ListEditablePools(PoolRows);
    const QSignalBlocker block(lbPools);
    lbPools->clear();
    for (int p : PoolRows) lbPools->addItem(GameData.ForcePoolList[static_cast<std::size_t>(p)].name);
}

void TForcePools::FillActions()
{
    const QSignalBlocker block(cmboActions);
    cmboActions->clear();
    // Item 0 is always "Remove", and item i+1 is "Transfer to" the pool of PoolRows[i];
    // btnActionClick and edtPoolNamChange rely on this offset of one.
    cmboActions->addItem(QStringLiteral("Remove "));
    for (int p : PoolRows)
        cmboActions->addItem(QStringLiteral("Transfer to ") + GameData.ForcePoolList[static_cast<std::size_t>(p)].name);
    ResetActions();
}

void TForcePools::ResetActions()
{
    const QSignalBlocker block(cmboActions);
    // No action is chosen and the button stays disabled until the user picks one in the combo.
    cmboActions->setCurrentIndex(-1);
    btnAction->setEnabled(false);
}

void TForcePools::FillAllUnits()
{
    // Rows ticked before stay ticked while their unit is still listed.
    std::vector<int> ticked;
    // Bounded by both sizes so that a list and row vector out of step cannot be indexed past
    // either end.
    for (int row = 0; row < lbAllUnits->count() && row < static_cast<int>(AllUnitRows.size()); ++row)
        if (lbAllUnits->item(row)->checkState() == Qt::Checked) ticked.push_back(AllUnitRows[static_cast<std::size_t>(row)]);
    // The combo index is passed as the player whose candidate units are listed.
    ListPoolCandidates(gmePlrCombo->currentIndex(), AllUnitRows);
    lbAllUnits->clear();
    for (int o : AllUnitRows) {
        AddCheckRow(lbAllUnits, GetObjectDescription(o, true, true));
        // For example, with objects 4 and 9 ticked and a new list that still holds 9 but not 4,
        // only the row of 9 comes back ticked.
        if (std::find(ticked.begin(), ticked.end(), o) != ticked.end())
            lbAllUnits->item(lbAllUnits->count() - 1)->setCheckState(Qt::Checked);
    }
}

void TForcePools::FillPoolUnits()
{
    // PoolUnitRows receives the pool's objects this viewer may see; row i of lbPoolUnits is object
    // PoolUnitRows[i].
    GetVisiblePoolObjects(CurrentPool, PoolUnitRows);
    lbPoolUnits->clear();
    for (int o : PoolUnitRows) {
        const units_struct& u = GameObjects[static_cast<std::size_t>(o)];
        AddCheckRow(lbPoolUnits, u.id + QLatin1Char(' ') + u.typeName);
    }
}

void TForcePools::FillControllers()
{
    const QSignalBlocker block(cbPoolPlr);
    cbPoolPlr->clear();
    ControllerRows.clear();
    for (int i = 0; i < static_cast<int>(PlayerList.size()); ++i) {
        // While the viewer acts on his own units only, the current player is the only player
        // offered.
        if (OwnsOnly() && i != GameData.CurrentPlayer) continue;
        cbPoolPlr->addItem(PlayerList[static_cast<std::size_t>(i)].name);
        ControllerRows.push_back(i);
    }
    cbPoolPlr->addItem(QStringLiteral("All Players"));
    ControllerRows.push_back(kAllPlayers);
    // For example, with ControllerRows {2, 200} and a pool controller of 200, "All Players" at
    // index 1 is selected; a controller not offered leaves index -1, so the combo shows nothing.
    int selected = -1;
    if (ValidPool(CurrentPool))
        for (std::size_t i = 0; i < ControllerRows.size(); ++i)
            if (ControllerRows[i] == GameData.ForcePoolList[static_cast<std::size_t>(CurrentPool)].controller)
                selected = static_cast<int>(i);
    cbPoolPlr->setCurrentIndex(selected);
}

void TForcePools::MakePoolCurrent(int row)
{
    // Out-of-range rows are ignored and the current pool stays unchanged.
    if (row < 0 || row >= static_cast<int>(PoolRows.size())) return;
    CurrentPool = PoolRows[static_cast<std::size_t>(row)];
    const force_pool_struct& p = GameData.ForcePoolList[static_cast<std::size_t>(CurrentPool)];
    {
        const QSignalBlocker block(edtPoolNam);
        edtPoolNam->setText(p.name);
    }
    lblPoolUnits->setText(p.name);
    FillPoolUnits();
    {
        const QSignalBlocker block(lbPools);
        lbPools->setCurrentRow(row);
    }
    DrawPoolPicture();
    {
        const QSignalBlocker block(cbHiddenPools);
        cbHiddenPools->setChecked(p.piecesAlwaysHidden == 1);
    }
    // Undoes the disabling done by NoPoolCurrent.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddToPool, btnFPRem, pnlPool, cmboActions}) w->setEnabled(true);
    // Who controls a pool and whether its pieces stay hidden decide what each side sees and owns:
    // fixed once the game has begun, but for game-master rights.
    cbPoolPlr->setEnabled(ViewerMaySetSightValues());
    cbHiddenPools->setEnabled(ViewerMaySetSightValues());
    // Called after CurrentPool is set, since it selects the item matching this pool's controller.
    FillControllers();
}

void TForcePools::NoPoolCurrent()
{
    CurrentPool = -1;
    // With no current pool, every control that acts on one is disabled and its contents are
    // cleared.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddToPool, btnFPRem, pnlPool, cmboActions}) w->setEnabled(false);
    PoolUnitRows.clear();
    lbPoolUnits->clear();
    lblPoolUnits->setText(QStringLiteral("Units in Pool:"));
    {
        const QSignalBlocker block(edtPoolNam);
        edtPoolNam->clear();
    }
    Image1->clear();
    ResetActions();
}

void TForcePools::DrawPoolPicture()
{
    std::unique_ptr<TBitmap> picture;
    // If no picture is drawn, the label gets an empty pixmap.
    DrawForcePoolImage(1, CurrentPool, kIconSize, kIconSize, 0, 0, picture);
    Image1->setPixmap(picture ? QPixmap::fromImage(picture->Image()) : QPixmap());
}

// ---- recording --------------------------------------------------------------------------------------

void TForcePools::Record(int pool, int target, const std::vector<int>& units)
{
    RecordForcePoolReplay(pool, target, ChangeFlags, units);
    // Cleared after each entry, so an entry carries only the changes made since the previous one.
    ChangeFlags.assign(10, 0);
}

void TForcePools::RecordPendingChanges()
{
    bool any = false;
    for (int f : ChangeFlags) any = any || f != 0;
    // A target of -1 and no units: the entry stands for the flagged property changes of the pool
    // alone.
    if (any && ValidPool(CurrentPool)) Record(CurrentPool, -1, {});
}

// ---- the pool's own controls --------------------------------------------------------------------------

void TForcePools::lbPoolsClick(int row)
{
    if (row < 0 || row >= static_cast<int>(PoolRows.size())) return;
    // Recorded before the switch, because the pending flags belong to the pool that is current
    // now.
    RecordPendingChanges();
    MakePoolCurrent(row);
}

void TForcePools::edtPoolNamChange(const QString& text)
{
    if (!ValidPool(CurrentPool)) return;
    GameData.ForcePoolList[static_cast<std::size_t>(CurrentPool)].name = text;
    // The renamed pool's row in lbPools is row i, and its "Transfer to" action is item i+1.
    for (std::size_t i = 0; i < PoolRows.size(); ++i)
        if (PoolRows[i] == CurrentPool) {
            lbPools->item(static_cast<int>(i))->setText(text);
            cmboActions->setItemText(static_cast<int>(i) + 1, QStringLiteral("Transfer to ") + text);
        }
    lblPoolUnits->setText(text);
    // Flag 5 marks a new name; it is recorded later by RecordPendingChanges.
    ChangeFlags[5] = 1;
}

void TForcePools::Image1Click()
{
    if (!ValidPool(CurrentPool)) return;
    const QString path = OpenBitmapDialog(QStringLiteral("Select Force Pool Icon"));
    if (path.isEmpty() || !LocalFileExists(path)) return;
    GameData.ForcePoolList[static_cast<std::size_t>(CurrentPool)].icon = path;
    DrawPoolPicture();
    // Flag 7 marks a new picture.
    ChangeFlags[7] = 1;
}

void TForcePools::cbPoolPlrChange(int index)
{
    if (!ValidPool(CurrentPool) || index < 0 || index >= static_cast<int>(ControllerRows.size())) return;
    // Checked again here as well as through the combo's enabled state.
    if (!ViewerMaySetSightValues()) return;
    // Flag 6 marks a new controller.
    GameData.ForcePoolList[static_cast<std::size_t>(CurrentPool)].controller = ControllerRows[static_cast<std::size_t>(index)];
    ChangeFlags[6] = 1;
}

void TForcePools::cbHiddenPoolsClick(bool checked)
{
    if (!ValidPool(CurrentPool) || !ViewerMaySetSightValues()) return;
    GameData.ForcePoolList[static_cast<std::size_t>(CurrentPool)].piecesAlwaysHidden = checked ? 1 : 0;
}

void TForcePools::btnFPNewClick()
{
    RecordPendingChanges();
    // The new pool's index is taken as the value NewForcePool returns, less one.
    const int pool = NewForcePool() - 1;
    FillPoolList();
    FillActions();
    // Flag 0 marks creation, and it is recorded at once instead of waiting for a pool switch or
    // close.
    ChangeFlags[0] = 1;
    Record(pool, -1, {});
    int row = -1;
    for (std::size_t i = 0; i < PoolRows.size(); ++i)
        if (PoolRows[i] == pool) row = static_cast<int>(i);
    // A pool the viewer may not use (made with nobody logged on) is made but not listed.
    if (row >= 0) MakePoolCurrent(row);
    else if (!PoolRows.empty() && !ValidPool(CurrentPool)) MakePoolCurrent(0);
}

void TForcePools::btnFPRemClick()
{
    // Both a valid pool and a selected row are needed before anything is removed.
    if (!ValidPool(CurrentPool) || lbPools->currentRow() < 0) return;
    ChangeFlags[1] = 1;
    // Recorded with flag 1 before DeleteForcePool, so the entry names the pool by the index it
    // still has.
    Record(CurrentPool, -1, {});
    DeleteForcePool(CurrentPool);
    // The old index no longer names this pool, so it is dropped before the lists are refilled.
    CurrentPool = -1;
    FillPoolList();
    FillActions();
    // The removed pool's units may now show up as candidates, so the all-units list is rebuilt
    // too.
    FillAllUnits();
    if (!PoolRows.empty()) MakePoolCurrent(0);
    else NoPoolCurrent();
}

void TForcePools::btnSelAllClick() { TickAllRows(lbPoolUnits, true); }

void TForcePools::btnClearAllClick() { TickAllRows(lbPoolUnits, false); }

// ---- actions ------------------------------------------------------------------------------------------

void TForcePools::cmboActionsChange(int index) { btnAction->setEnabled(index >= 0); }

void TForcePools::btnActionClick()
{
    const int action = cmboActions->currentIndex();
    if (action < 0 || !ValidPool(CurrentPool)) return;
    // Read once, so that every row is judged by the same rule.
    const bool ownOnly = OwnsOnly();
    std::vector<int> collected;
    bool refused = false;
    for (int row = 0; row < lbPoolUnits->count() && row < static_cast<int>(PoolUnitRows.size()); ++row) {
        QListWidgetItem* item = lbPoolUnits->item(row);
        if (item->checkState() != Qt::Checked) continue;
        const int object = PoolUnitRows[static_cast<std::size_t>(row)];
        // A ticked unit the viewer does not own is unticked and left out, and the user is asked
        // whether to go on with the rest.
        if (ownOnly && GameObjects[static_cast<std::size_t>(object)].owner != GameData.CurrentPlayer) {
            item->setCheckState(Qt::Unchecked);
            refused = true;
        } else {
            collected.push_back(object);
        }
    }
    if (refused) {
        const QString name = IsValidPlayer(GameData.CurrentPlayer) ? PlayerList[static_cast<std::size_t>(GameData.CurrentPlayer)].name : QString();
        const int answer = MessageDlgEx(QStringLiteral("ForcePool Action"),
                                        name + QStringLiteral(" Player does not have permission to transfer/remove all "
                                                              "selected units. Proceed with action?"),
                                        QStringLiteral("mtConfirmation"), QStringLiteral("Proceed|Cancel"));
        // The buttons are passed as "Proceed|Cancel", and an answer of 2 is taken as Cancel.
        if (answer == 2) {
            ResetActions();
            return;
        }
    }
    // If nothing permitted is left, the action ends with no change and no record.
    if (collected.empty()) {
        ResetActions();
        return;
    }
    // Action 0 takes the units out of their pools; any other action moves them into
    // PoolRows[action-1]. For example, with PoolRows {3, 5}, action 2 moves them to pool 5.
    if (action == 0) {
        RemoveObjectsFromForcePools(collected);
        ChangeFlags[3] = 1;
        Record(CurrentPool, -1, collected);
    } else if (action - 1 < static_cast<int>(PoolRows.size())) {
        const int target = PoolRows[static_cast<std::size_t>(action - 1)];
        AssignObjectsToForcePool(target, collected);
        ChangeFlags[4] = 1;
        // The entry names both the pool the units came from and the pool they were moved to.
        Record(CurrentPool, target, collected);
    }
    // Both unit lists are rebuilt, since units have left this pool and may have become candidates
    // again.
    FillPoolUnits();
    FillAllUnits();
    ResetActions();
}

void TForcePools::gmePlrComboChange(int) { FillAllUnits(); }

void TForcePools::btnAddToPoolClick()
{
    if (!ValidPool(CurrentPool)) return;
    std::vector<int> collected;
    // Ticked rows are collected and unticked, so FillAllUnits cannot re-tick them.
    for (int row = 0; row < lbAllUnits->count() && row < static_cast<int>(AllUnitRows.size()); ++row) {
        QListWidgetItem* item = lbAllUnits->item(row);
        if (item->checkState() != Qt::Checked) continue;
        collected.push_back(AllUnitRows[static_cast<std::size_t>(row)]);
        item->setCheckState(Qt::Unchecked);
    }
    if (collected.empty()) return;
    AssignObjectsToForcePool(CurrentPool, collected);
    FillAllUnits();
    FillPoolUnits();
    ChangeFlags[2] = 1;
    // Flag 2 marks units added; the entry lists exactly the units collected.
    Record(CurrentPool, -1, collected);
}

// ---- the units editor ---------------------------------------------------------------------------------

void TForcePools::OpenUnitsEditor(int object)
{
    // ShowUnitsEditor prepares GMEUnits for the object, where -1 means a new unit; the editor runs
    // modally only when it exists.
    ShowUnitsEditor(GMEUnits, object, -1);
    if (GMEUnits) Dialogs::ShowModal(GMEUnits);
    // The editor may have made, changed or removed units, so both unit lists are rebuilt
    // afterwards.
    FillAllUnits();
    if (ValidPool(CurrentPool)) FillPoolUnits();
}

void TForcePools::btnNewUnitsClick() { OpenUnitsEditor(-1); }

void TForcePools::UnitListRightPress(bool allUnits, int row)
{
    const std::vector<int>& rows = allUnits ? AllUnitRows : PoolUnitRows;
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const int object = rows[static_cast<std::size_t>(row)];
    if (!IsValidObject(object)) return;
    // While the viewer acts on his own units only, a right press on another player's unit does
    // nothing.
    if (OwnsOnly() && GameObjects[static_cast<std::size_t>(object)].owner != GameData.CurrentPlayer) return;
    OpenUnitsEditor(object);
}

// Goes through done, which records any pending changes.
void TForcePools::btnDoneClick() { accept(); }
