/*
 * Drives the floating list of the objects in one map hex. Each row shows one object's picture, and
 * the shared SelectedHexObjects list holds the picked ones. ShowObjectsAtHex loads only visible
 * objects and picks an initial selection. Mouse handlers then select rows, drag the selection to a
 * new place in the stacking order, or open a context menu. Its actions flip pieces, move them to a
 * card group or force pool, or begin combat, and apply only to pieces the viewer commands. Changes
 * become undo steps and replay entries, and KeepObjects trims the list afterwards.
 */
#include "play/forms/TGMESelectObjects.h"

#include "mapedit/Map_undo.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/Player_rights.h"
#include "platform/Bitmap_routines.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/Stack_marks.h"
#include "state/Window_notify.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TGMESelectObjects* GMESelectObjects = nullptr;

namespace {

constexpr int ColumnWidth = 100;
constexpr int CurrentFill = 0xFFF8DC;


// Unpacks a colour stored with red in the low byte, then green, then blue, the packing FormCreate
// uses; 0x0A141E gives red 30, green 20, blue 10.
QColor ColourOf(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool Selected(int object)
{
    return std::find(SelectedHexObjects.begin(), SelectedHexObjects.end(), object) != SelectedHexObjects.end();
}

void FlipCardFace(int card)
{
    // Face-down 0 becomes 1; any nonzero value becomes 0.
    Obj(card).faceUp = Obj(card).faceUp == 0 ? 1 : 0;
    MarkHexStacksForRebuild(Obj(card).location);
}

bool HasFlipPartner(int unit)
{
    // A partner counts only when it is a valid object whose slot is not free.
    const int partner = Obj(unit).flipPartner;
    return IsValidObject(partner) && !IsFreeObjectSlot(Obj(partner).kind);
}

// A unit without a flip partner cannot be flipped: the user is told which.
void SayNotFlipped(const std::vector<int>& units)
{
    if (units.empty()) return;
    QStringList names;
    // Each name is the id and type name joined by a space, trimmed so that an empty part leaves no
    // stray space.
    for (int u : units) names << (Obj(u).id + QLatin1Char(' ') + Obj(u).typeName).trimmed();
    MessageDlgEx(QStringLiteral("Flip Unit"),
                 (units.size() == 1 ? QStringLiteral("This unit has no flip partner and cannot be flipped: ")
                                    : QStringLiteral("These units have no flip partner and cannot be flipped: ")) +
                     names.join(QStringLiteral(", ")),
                 QStringLiteral("mtInformation"), QStringLiteral("OK"));
}

void FlipUnit(int unit)
{
    // The location is read before FlipObject, so the stack the unit stood in is the one marked for
    // rebuild.
    const int before = Obj(unit).location;
    FlipObject(unit);
    MarkHexStacksForRebuild(before);
}

}  // namespace

TGMESelectObjects::TGMESelectObjects(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMESelectObjects"));
    setWindowTitle(QStringLiteral("Select Objects"));
    // A tool window of its owner (the main window): above the map, never above a question.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowOpacity(225.0 / 255.0);
    setSizeGripEnabled(true);

    DrawGrid = new TDrawGrid(this, this, QStringLiteral("DrawGrid"), ColumnWidth);
    btnSel = new QPushButton(QStringLiteral("+/-"), this);
    btnSel->setObjectName(QStringLiteral("btnSel"));
    btnSel->setToolTip(QStringLiteral("Toggle card selection all or none"));
    btnFlip = new QPushButton(QStringLiteral("Flip"), this);
    btnFlip->setObjectName(QStringLiteral("btnFlip"));
    btnFlip->setToolTip(QStringLiteral("Flip selected card(s)"));
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The slider value becomes RowHeight directly, from 10 to 100 pixels.
    TrackBar1->setRange(10, 100);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSel);
    buttons->addWidget(btnFlip);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(3, 3, 3, 3);
    all->addWidget(DrawGrid, 1);
    all->addLayout(buttons);
    all->addWidget(TrackBar1);
    // Wide enough for its caption beside the title bar's buttons.
    const QFont title = QApplication::font("QMdiSubWindowTitleBar");
    // Example: a title 120 pixels wide gives 120 * 5 / 4 + 80 = 230, above the floor of
    // ColumnWidth + 30 = 130, so the window starts 230 wide.
    const int captionWidth = QFontMetrics(title).horizontalAdvance(windowTitle()) * 5 / 4 + 80;
    setMinimumWidth(std::max(ColumnWidth + 30, captionWidth));
    resize(std::max(ColumnWidth + 30, captionWidth), 300);

    grdPop = new QMenu(this);
    grdPop->setObjectName(QStringLiteral("grdPop"));
    popFlipCard = grdPop->addAction(QStringLiteral("Flip Card"));
    popFlipCard->setObjectName(QStringLiteral("popFlipCard"));
    popMoveCardsTo = grdPop->addMenu(new QMenu(QStringLiteral("Move Cards To"), grdPop));
    popMoveCardsTo->setObjectName(QStringLiteral("popMoveCardsTo"));
    grdPop->addSeparator();
    popFlipUnit = grdPop->addAction(QStringLiteral("Flip Unit"));
    popFlipUnit->setObjectName(QStringLiteral("popFlipUnit"));
    popMoveUnitsTo = grdPop->addMenu(new QMenu(QStringLiteral("Move Units To"), grdPop));
    popMoveUnitsTo->setObjectName(QStringLiteral("popMoveUnitsTo"));
    grdPop->addSeparator();
    popBeginCombat = grdPop->addAction(QStringLiteral("Begin Combat"));
    popBeginCombat->setObjectName(QStringLiteral("popBeginCombat"));

    connect(btnSel, &QPushButton::clicked, this, &TGMESelectObjects::btnSelClick);
    connect(btnFlip, &QPushButton::clicked, this, &TGMESelectObjects::btnFlipClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &TGMESelectObjects::TrackBar1Change);
    connect(popFlipCard, &QAction::triggered, this, &TGMESelectObjects::popFlipCardClick);
    connect(popFlipUnit, &QAction::triggered, this, &TGMESelectObjects::popFlipUnitClick);
    connect(popBeginCombat, &QAction::triggered, this, &TGMESelectObjects::popBeginCombatClick);
    // FormCreate runs after the slider exists, because it sets the slider's value.
    FormCreate();
    hide();
}

TGMESelectObjects::~TGMESelectObjects()
{
    if (GMESelectObjects == this) GMESelectObjects = nullptr;
}

int TGMESelectObjects::ObjectOfRow(int row) const
{
    // Any row outside Objects yields -1, which callers treat as no object.
    return row >= 0 && row < static_cast<int>(Objects.size()) ? Objects[static_cast<std::size_t>(row)] : -1;
}

void TGMESelectObjects::SelectAutomatically()
{
    std::vector<int> units, cards;
    FilterUnits(Objects, units);
    FilterCards(Objects, cards);
    // A hex with cards and no units selects only its face-up cards, falling back to the last
    // listed object when all lie face down. Example: three cards with only the second face up
    // selects just that card. When any unit is present, everything is selected.
    if (units.empty() && !cards.empty()) {
        SelectedHexObjects.clear();
        for (int c : cards)
            if (Obj(c).faceUp != 0) SelectedHexObjects.push_back(c);
        if (SelectedHexObjects.empty()) SelectedHexObjects = {Objects.back()};
        return;
    }
    SelectedHexObjects = Objects;
}

int ShowObjectsAtHex(TGMESelectObjects* window, const std::vector<int>& objects, int location)
{
    if (!window) return 0;
    // Resetting the press state keeps a drag begun before the reload from carrying over.
    window->Press.currentRow = -1;
    window->Press.previousRow = -1;
    window->DrawGrid->unsetCursor();
    window->Location = location;
    // Only what the viewer may see is offered: hidden pieces are not his to pick.
    window->Objects.clear();
    for (int o : objects)
        if (IsValidObject(o) && GetObjectVisibilityToViewer(o) != 0) window->Objects.push_back(o);
    const int rows = static_cast<int>(window->Objects.size());
    window->DrawGrid->SetRowCount(rows);
    // SelectAutomatically needs at least one object, since it may take Objects.back().
    if (rows > 0) window->SelectAutomatically();
    else SelectedHexObjects.clear();
    // The last row becomes current, or -1 when nothing is listed.
    window->Press.currentRow = rows - 1;
    window->DrawGrid->SetRow(rows - 1);
    window->DrawGrid->update();
    return rows;
}

void TGMESelectObjects::Repaint()
{
    DrawGrid->update();
    RefreshMapWindow();
}

void TGMESelectObjects::FormCreate()
{
    const QColor c = palette().color(QPalette::Base);
    // Packs the base colour as red + green * 256 + blue * 65536 for ColourOf; (10, 20, 30) gives
    // 10 + 5120 + 1966080 = 1971210.
    FrameColour = c.red() + c.green() * 256 + c.blue() * 65536;
    RowHeight = 50;
    // The blocker keeps TrackBar1Change from running while the preset value is applied.
    QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(50);
}

void TGMESelectObjects::FormClose()
{
    // The shared selection is emptied along with the list, so it does not outlive the window.
    SelectedHexObjects.clear();
    DrawGrid->SetRowCount(0);
    DrawGrid->SetDefaultRowHeight(1);
    Objects.clear();
}

void TGMESelectObjects::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // Only an accepted close clears the list; an ignored close leaves it unchanged.
    if (event->isAccepted()) FormClose();
}

void TGMESelectObjects::reject()
{
    // Escape reaches reject, which hides a QDialog without a close event, so the list is emptied
    // here as well.
    QDialog::reject();
    FormClose();
}

void TGMESelectObjects::DrawGridDrawCell(int row, const QRect& rect, QPainter& painter)
{
    const int object = ObjectOfRow(row);
    if (object < 0) return;
    if (Obj(object).kind == ObjectCard) DrawCardImage(object, Obj(object).cardGroup, !CardFaceShownToViewer(object), -1, -1, NaturalPicture);
    else DrawUnitImage(object, true, NaturalPicture);
    if (!NaturalPicture || NaturalPicture->Width() <= 0) return;
    // Pictures are scaled to the column width minus 4. With a 100-wide column, a 192 x 96 picture
    // gives factor 96 / 192 = 0.5 and a size of 96 x 48. A picture no taller than RowHeight, say
    // 60 x 40 at RowHeight 50, becomes 96 wide but keeps its height of 40.
    const double factor = static_cast<double>(DrawGrid->ColWidth() - 4) / NaturalPicture->Width();
    const int w = static_cast<int>(std::ceil(NaturalPicture->Width() * factor));
    int h = static_cast<int>(std::ceil(NaturalPicture->Height() * factor));
    if (NaturalPicture->Height() <= RowHeight) h = NaturalPicture->Height();
    if (!ScaledPicture) ScaledPicture = std::make_unique<TBitmap>();
    StretchBitmap(NaturalPicture.get(), ScaledPicture.get(), std::max(1, w), std::max(1, h), true);
    if (DrawGrid->DefaultRowHeight() != RowHeight) {
        DrawGrid->SetDefaultRowHeight(RowHeight);
        return;   // the grid paints again at the new height
    }
    const bool selected = Selected(object);
    QColor fill = ColourOf(FrameColour);
    // A selected object takes the highlight colour even on the current row.
    if (selected) fill = palette().color(QPalette::Highlight);
    else if (row == DrawGrid->Row()) fill = ColourOf(CurrentFill);
    const QPoint at = rect.topLeft() + QPoint(2, 2);
    // The fill is RowHeight high and starts 2 pixels into the cell, so it and the picture are
    // clipped to the cell.
    painter.fillRect(QRect(at, QSize(DrawGrid->ColWidth(), RowHeight)).intersected(rect), fill);
    painter.save();
    painter.setClipRect(rect);
    painter.drawImage(at + QPoint(1, 1), ScaledPicture->Image());
    painter.restore();
}

void TGMESelectObjects::DrawGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int row)
{
    if (button == Qt::LeftButton) {
        // A left press only records the row for a later click or drag; the selection changes on
        // release.
        NoteRowPress(Press, row);
        if (row >= 0) DrawGrid->SetRow(row);
        return;
    }
    // The popup opens only over a listed row, and only while the window is visible.
    if (button == Qt::RightButton && row >= 0 && row < static_cast<int>(Objects.size())) {
        PreparePopup(row);
        if (isVisible()) grdPop->popup(QCursor::pos());
    }
}

void TGMESelectObjects::DrawGridMouseMove(int row)
{
    if (NoteRowMove(Press, row)) DrawGrid->setCursor(Qt::DragMoveCursor);
    else DrawGrid->unsetCursor();
}

void TGMESelectObjects::DrawGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row)
{
    DrawGrid->unsetCursor();
    const bool dropped = Press.dragging;
    Press.pressed = false;
    Press.dragging = false;
    if (ObjectOfRow(row) < 0 || button != Qt::LeftButton) return;
    // A drop onto the previous or current row is handled as a click, not a move.
    if (dropped && row != Press.previousRow && row != Press.currentRow) {
        // The selection goes to the row in list order and is drawn last, on top of its stack;
        // of it only what the viewer commands: another side's pieces keep their places.
        const std::vector<int> commanded = ObjectsViewerCommands(SelectedHexObjects);
        if (commanded.empty()) {
            Repaint();
            if (!SelectedHexObjects.empty())
                MessageDlgEx(windowTitle(), NotYoursToCommand(SelectedHexObjects.front()), QStringLiteral("mtInformation"),
                             QStringLiteral("OK"));
            return;
        }
        // Objects is reordered first and chosen is read back from it, so the pieces reach
        // MoveObjectsInDrawOrder in their new list order.
        MoveItemsToPositionInOrder(Objects, commanded, row);
        std::vector<int> chosen;
        for (int o : Objects)
            if (std::find(commanded.begin(), commanded.end(), o) != commanded.end()) chosen.push_back(o);
        MoveObjectsInDrawOrder(chosen, true);
        {
            // The marks for every moved piece are gathered into one batch.
            const StackMarksCollected collected;
            for (int o : chosen) MarkHexStacksForRebuild(Obj(o).location);
        }
        Press.previousRow = Press.currentRow;
        Press.currentRow = row;
        DrawGrid->SetRow(row);
        Repaint();
        return;
    }
    // Any other left release is a click: PickRowItem updates the selection from the row, the
    // previous row and the modifier keys.
    PickRowItem(SelectedHexObjects, Objects, row, Press.previousRow, keys);
    Repaint();
}

void TGMESelectObjects::PreparePopup(int row)
{
    // Everything starts disabled and is enabled below only where it applies, so nothing stays
    // enabled from an earlier row.
    for (QAction* a : {popFlipCard, popMoveCardsTo, popFlipUnit, popMoveUnitsTo}) a->setEnabled(false);
    // The viewer acts on what is his (every piece with game-master rights): what is listed of
    // another side is there to be seen.
    const std::vector<int> commanded = ObjectsViewerCommands(SelectedHexObjects);
    popBeginCombat->setEnabled(!commanded.empty());
    PopupRow = row;
    const int object = ObjectOfRow(row);
    // The flip actions follow the clicked row, not the selection. Flip Unit is offered for any
    // partner index of 0 or more, and popFlipUnitClick checks the partner in full.
    if (ViewerCommandsObject(object)) {
        if (Obj(object).kind == ObjectCard) popFlipCard->setEnabled(true);
        else if (Obj(object).flipPartner >= 0) popFlipUnit->setEnabled(true);
    }
    std::vector<int> cards, units, groups, pools;
    CardGroupsOpenToViewer(groups);
    if (FilterCards(commanded, cards) > 0 && !groups.empty()) {
        popMoveCardsTo->setEnabled(true);
        QMenu* sub = popMoveCardsTo->menu();
        // Clearing before refilling keeps actions from piling up over repeated popups.
        sub->clear();
        for (int g : groups)
            connect(sub->addAction(CardContainers[static_cast<std::size_t>(g)].name), &QAction::triggered, this,
                    [this, g] { MoveCardsToGroupClick(g); });
    }
    // Pools come from the current player. The submenu needs both a commanded unit in the selection
    // and at least one pool.
    GetPlayerForcePools(GameData.CurrentPlayer, pools);
    if (FilterUnits(commanded, units) > 0 && !pools.empty()) {
        popMoveUnitsTo->setEnabled(true);
        QMenu* sub = popMoveUnitsTo->menu();
        sub->clear();
        for (int p : pools)
            connect(sub->addAction(GameData.ForcePoolList[static_cast<std::size_t>(p)].name), &QAction::triggered, this,
                    [this, p] { MoveUnitsToPoolClick(p); });
    }
}

void TGMESelectObjects::btnSelClick()
{
    // A partial selection also becomes none, since only an empty selection switches to all.
    if (SelectedHexObjects.empty()) SelectedHexObjects = Objects;
    else SelectedHexObjects.clear();
    DrawGrid->update();
}

void TGMESelectObjects::btnFlipClick()
{
    std::vector<int> flippable, unflippable;
    for (int o : ObjectsViewerCommands(SelectedHexObjects)) {
        if (!IsValidObject(o)) continue;
        if (Obj(o).kind == ObjectCard || HasFlipPartner(o)) flippable.push_back(o);
        else unflippable.push_back(o);
    }
    if (!flippable.empty()) {
        // One undo step, taken before any piece changes, covers the whole flip.
        SaveSelectObjectsState(this, QStringLiteral("Flip Units/Cards"));
        std::vector<int> cards, units;
        {
            const StackMarksCollected collected;   // the stacks are rebuilt once, for every piece
            for (int o : flippable) {
                if (Obj(o).kind == ObjectCard) {
                    FlipCardFace(o);
                    cards.push_back(o);
                } else {
                    FlipUnit(o);
                    units.push_back(o);
                }
            }
        }
        // Cards and units go into separate replay entries, each written only when its list is not
        // empty.
        if (!cards.empty()) RecordCardFlipReplay(-1, cards);
        if (!units.empty()) RecordFlipReplay(-1, units);
        Repaint();
    }
    // Units without a partner are reported after the rest are flipped; an empty list reports
    // nothing.
    SayNotFlipped(unflippable);
}

void TGMESelectObjects::TrackBar1Change()
{
    RowHeight = TrackBar1->value();
    DrawGrid->update();
}

void TGMESelectObjects::popFlipCardClick()
{
    const int card = ObjectOfRow(PopupRow);
    // Ownership and kind are checked again when the action is chosen.
    if (!ViewerCommandsObject(card) || Obj(card).kind != ObjectCard) return;
    SaveSelectObjectsState(this, QStringLiteral("Flip Card"));
    FlipCardFace(card);
    RecordCardFlipReplay(-1, {card});
    Repaint();
}

void TGMESelectObjects::popFlipUnitClick()
{
    const int unit = ObjectOfRow(PopupRow);
    if (!ViewerCommandsObject(unit)) return;
    if (!HasFlipPartner(unit)) {
        SayNotFlipped({unit});
        return;
    }
    SaveSelectObjectsState(this, QStringLiteral("Flip Unit"));
    FlipUnit(unit);
    RecordFlipReplay(-1, {unit});
    Repaint();
}

void TGMESelectObjects::KeepObjects(const std::vector<int>& left)
{
    RefreshMapWindow();
    if (left.size() < 2) {
        // Fewer than two remaining objects close the window instead of refreshing the list.
        close();
        return;
    }
    Objects = left;
    DrawGrid->SetRowCount(static_cast<int>(Objects.size()));
    SelectAutomatically();
    Press.currentRow = static_cast<int>(Objects.size()) - 1;
    DrawGrid->SetRow(Press.currentRow);
    DrawGrid->update();
}

void TGMESelectObjects::LetGoOfFreedObjects()
{
    std::vector<int> left;
    for (int o : Objects)
        if (IsValidObject(o) && !IsFreeObjectSlot(Obj(o).kind)) left.push_back(o);
    if (left.size() == Objects.size()) return;
    // Freed objects also leave the selection before the list is trimmed.
    std::erase_if(SelectedHexObjects, [&left](int o) { return std::find(left.begin(), left.end(), o) == left.end(); });
    KeepObjects(left);
}

void TGMESelectObjects::MoveCardsToGroupClick(int group)
{
    if (SelectedHexObjects.empty() || !CardGroupOpenToViewer(group)) return;
    std::vector<int> cards;
    FilterCards(ObjectsViewerCommands(SelectedHexObjects), cards);
    if (cards.empty()) return;
    // The undo step is recorded before PickUpCards changes anything.
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Move cards to deck/hand"));
    PushGameUndo();
    PickUpCards(cards, group, 0, 0, true);
    std::vector<int> left;
    for (int o : Objects)
        if (std::find(cards.begin(), cards.end(), o) == cards.end()) left.push_back(o);
    KeepObjects(left);
}

void TGMESelectObjects::MoveUnitsToPoolClick(int pool)
{
    if (SelectedHexObjects.empty() || !ViewerMayUsePool(pool)) return;
    std::vector<int> units;
    FilterUnits(ObjectsViewerCommands(SelectedHexObjects), units);
    if (units.empty()) return;
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Move objects to container"));
    PushGameUndo();
    std::vector<int> locations;
    // Locations are saved before the assignment so the stacks the units left can be rebuilt.
    for (int u : units) locations.push_back(Obj(u).location);
    {
        const StackMarksCollected collected;
        // The replay entry is written only when AssignObjectsToForcePool returns 1.
        if (AssignObjectsToForcePool(pool, units) == 1) RecordMoveToPoolReplay(pool, units);
        for (int l : locations) MarkHexStacksForRebuild(l);
    }
    std::vector<int> left;
    for (int o : Objects)
        if (std::find(units.begin(), units.end(), o) == units.end() || Obj(o).location >= 0) left.push_back(o);
    KeepObjects(left);
}

void TGMESelectObjects::popBeginCombatClick()
{
    const std::vector<int> attackers = ObjectsViewerCommands(SelectedHexObjects);
    if (attackers.empty()) return;
    // Combat is placed at the first attacker's location, or at -1 when that object is not valid.
    const int location = IsValidObject(attackers.front()) ? Obj(attackers.front()).location : -1;
    BeginCombatUnitSelection(1, location, true, attackers);
    close();
}

void SaveSelectObjectsState(TGMESelectObjects* window, const QString& caption)
{
    if (!window) return;
    BeginGameUndoStep(UndoKindSelectObjects, caption);
    // List A holds the current row then the previous row, and list B the selection;
    // RestoreSelectObjectsState reads them back in that order.
    PendingUndoListA = {window->Press.currentRow, window->Press.previousRow};
    PendingUndoListB = SelectedHexObjects;
    PushGameUndo();
}

bool RestoreSelectObjectsState(TGMESelectObjects* window, const std::vector<int>& listA, const std::vector<int>& listB)
{
    // When list A has fewer than two entries, it cannot supply both rows, so nothing is restored
    // and the function returns false.
    if (!window || listA.size() < 2) return false;
    window->Press.currentRow = listA[0];
    window->Press.previousRow = listA[1];
    SelectedHexObjects = listB;
    window->DrawGrid->SetRow(window->Press.currentRow);
    window->DrawGrid->update();
    RefreshMapWindow();
    return true;
}
