/*
 * Lets the viewer pick the attackers or defenders of a combat from the objects at one location.
 * SetupCombatSelection loads Objects and builds Flags, one per object, from the shared
 * CombatAttackers or CombatDefenders list chosen by DesignMode. Each click flips one flag and
 * toggles the object in that side list so both stay in step, then refreshes the combat panel.
 * "Done" after the attackers starts the defender selection; otherwise it switches to the
 * move-attackers tool.
 */
#include "play/forms/TGMESelectCombatUnits.h"

#include "game/Player_rights.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "platform/Graphics.h"
#include "play/Combat_bookkeeping.h"
#include "core/Play_records.h"
#include "core/Symbol_set_records.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "state/View_state.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "controls/Picture_grid.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TGMESelectCombatUnits* GMESelectCombatUnits = nullptr;

namespace {

constexpr int CellSide = 45;
constexpr int Columns = 4;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// The object's picture: its unit symbol at zoom level 2 (or its set's last), a card lying face
// down its back.
void DrawObjectSymbol(int object, std::unique_ptr<TBitmap>& bitmap)
{
    const units_struct& o = GameObjects[static_cast<std::size_t>(object)];
    if (o.kind == ObjectCard && o.faceUp == 0) DrawCardImage(object, -1, true, -1, -1, bitmap);
    else DrawSymbolBitmap(UnitSetKind, o.symbolSet, o.symbol, 2, bitmap);
}

}  // namespace

TGMESelectCombatUnits::TGMESelectCombatUnits(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMESelectCombatUnits"));
    setWindowTitle(QStringLiteral("Select Combat Units"));
    // No close box: "Done" ends the choice.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowOpacity(200.0 / 255.0);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    mdeLbl = new QLabel(QStringLiteral("Attackers Loc: "), this);
    mdeLbl->setObjectName(QStringLiteral("mdeLbl"));
    v->addWidget(mdeLbl);
    DrawGrid = MakePictureGrid(this, Columns, CellSide);
    v->addWidget(DrawGrid, 1);
    btnClose = new QPushButton(QStringLiteral("Done"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    v->addWidget(btnClose);
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { DrawGridClick(column, row); });
    connect(btnClose, &QPushButton::clicked, this, &TGMESelectCombatUnits::btnCloseClick);
    // Starts one row high, 4 * 45 + 8 = 188 wide and 45 + 60 = 105 high; SetupCombatSelection
    // refits it.
    resize(Columns * CellSide + 8, CellSide + 60);
    hide();
}

TGMESelectCombatUnits::~TGMESelectCombatUnits()
{
    if (GMESelectCombatUnits == this) GMESelectCombatUnits = nullptr;
}

void SetupCombatSelection(TGMESelectCombatUnits* dialog, int location, bool autoSelect)
{
    if (!dialog) return;
    dialog->Location = location;
    // Emptying the rows first drops every cell of the previous location before the grid is sized
    // again.
    dialog->DrawGrid->setRowCount(0);
    const bool attackers = DesignMode == ToolPickAttackers;
    dialog->mdeLbl->setText((attackers ? QStringLiteral("Attackers Loc: ") : QStringLiteral("Defenders Loc: ")) +
                            QString::number(location));
    // Automatic filling applies only to a side that is still empty, so an existing choice is never
    // overwritten here.
    const bool automatic = autoSelect && ((attackers && CombatAttackers.empty()) ||
                                          (DesignMode == ToolPickDefenders && CombatDefenders.empty()));
    dialog->Objects = CombatObjectsAt(location);
    // The viewer attacks with what he commands; he may name any piece he sees as a defender.
    if (attackers) dialog->Objects = ObjectsViewerCommands(dialog->Objects);
    // Flags is rebuilt to the length of the new Objects, all 0, so an index into Objects always
    // matches one into Flags.
    dialog->Flags.assign(dialog->Objects.size(), 0);
    for (std::size_t i = 0; i < dialog->Objects.size(); ++i) {
        const int o = dialog->Objects[i];
        if ((attackers && Contains(CombatAttackers, o)) || (DesignMode == ToolPickDefenders && Contains(CombatDefenders, o)))
            dialog->Flags[i] = 1;
    }
    SizePictureGrid(dialog->DrawGrid, static_cast<int>(dialog->Objects.size()), CellSide);
    // The else branch is reached only with the defenders tool, because automatic needs one of the
    // two pick modes. The side list becomes exactly the offered objects, and the panel refresh
    // uses 1 for attackers and 2 for defenders.
    if (automatic) {
        std::fill(dialog->Flags.begin(), dialog->Flags.end(), 1);
        if (attackers) {
            CombatAttackers = dialog->Objects;
            RefreshCombatLists(DsnPnl_Combat, 1);
        } else {
            CombatDefenders = dialog->Objects;
            RefreshCombatLists(DsnPnl_Combat, 2);
        }
    }
    dialog->DrawAllCells();
    // The layout is activated first so that its sizeHint reflects the new row count before the
    // window is fitted.
    dialog->layout()->activate();
    dialog->resize(dialog->layout()->sizeHint());
}

void TGMESelectCombatUnits::FormShow()
{
    DrawGrid->setColumnWidth(0, CellSide);
    DrawAllCells();
}

void TGMESelectCombatUnits::DrawAllCells()
{
    for (int r = 0; r < DrawGrid->rowCount(); ++r)
        for (int c = 0; c < Columns; ++c) DrawGridDrawCell(c, r);
}

void TGMESelectCombatUnits::DrawGridDrawCell(int column, int row)
{
    const int index = column + Columns * row;
    auto* item = new QTableWidgetItem;
    // Indices past the end, and objects that are no longer valid, get an empty item.
    if (index >= 0 && index < static_cast<int>(Objects.size()) && IsValidObject(Objects[static_cast<std::size_t>(index)])) {
        const int object = Objects[static_cast<std::size_t>(index)];
        RecreateBitmap(CellBitmap, CellSide, CellSide, 24);
        TCanvas* c = CellBitmap->Canvas();
        // The whole cell takes the tick colour and the symbol is stretched into the inset from 2
        // to 43, so a 2-pixel border of that colour shows the state.
        c->Brush.Color = Flags[static_cast<std::size_t>(index)] == 1 ? 255 : 0;
        c->Brush.Style = bsSolid;
        c->FillRect(Rect(0, 0, CellSide, CellSide));
        DrawObjectSymbol(object, SymbolBitmap);
        c->StretchDraw(Rect(2, 2, CellSide - 2, CellSide - 2), SymbolBitmap.get());
        item->setIcon(QIcon(QPixmap::fromImage(CellBitmap->Image())));
        item->setData(Qt::UserRole, object);
        item->setToolTip(GetObjectDescription(object, false, false));
    }
    DrawGrid->setItem(row, column, item);
}

void TGMESelectCombatUnits::DrawGridClick(int column, int row)
{
    const int index = column + Columns * row;
    if (index < 0 || index >= static_cast<int>(Objects.size())) return;
    const auto i = static_cast<std::size_t>(index);
    // The flag flips even outside a pick tool, but the side list is touched only within one.
    Flags[i] = Flags[i] == 1 ? 0 : 1;
    const int object = Objects[i];
    if (IsCombatPickTool(DesignMode)) {
        const int side = DesignMode == ToolPickAttackers ? 1 : 2;
        const bool listed = Contains(CombatSide(side), object);
        // ToggleCombatant is called only when list membership disagrees with the new flag, so
        // repeated clicks neither add an object twice nor remove one that was never listed.
        if (listed != (Flags[i] == 1)) ToggleCombatant(side, object);
        RefreshCombatLists(DsnPnl_Combat, side);
    }
    DrawAllCells();
}

void TGMESelectCombatUnits::btnCloseClick()
{
    // Side 2 with location -1 and an empty list starts the defender pass; the window closes in
    // both cases.
    if (DesignMode == ToolPickAttackers) BeginCombatUnitSelection(2, -1, false, {});
    else DesignMode = ToolMoveAttackers;
    close();
}

void TGMESelectCombatUnits::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}
