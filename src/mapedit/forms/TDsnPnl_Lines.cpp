/*
 * Builds the Lines design dock that edits the map's line or side types: name, colour, pen style,
 * one width per zoom level, and a draw-priority slot. The slot lives in one of two ten-entry
 * tables, chosen by the panel mode (2 for sides, anything else for lines). SetupLinesPanel
 * prepares the panel for a mode, and picking a list row shows that type through ShowLineType.
 * Edits write straight into LineDefs, set MapModified and usually redraw. Priorities are edited in
 * PriorityCopy and written back to the mode's table by StorePriorityTable, which each
 * StoreLineTypeName call runs. Deleting or moving a type pushes an undo step first, and
 * MapRestored brings the panel back in line after the map data changes under it.
 */
#include "mapedit/forms/TDsnPnl_Lines.h"

#include "core/Layer_store.h"
#include "controls/Panel_controls.h"
#include "mapedit/forms/TQELLineSideSyms.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"
#include "state/Edition.h"
#include "render/General_graphics.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TDsnPnl_Lines* DsnPnl_Lines = nullptr;

namespace {

// SelectedLineType -1, meaning no type shown, fails this check just as an index past the end does.
bool ValidType(int index) { return index >= 0 && index < static_cast<int>(LineDefs.size()); }

QGroupBox* Group(QWidget* parent, const char* caption)
{
    auto* g = new QGroupBox(QLatin1String(caption), parent);
    return g;
}

// Mode 2 gives the sides table and any other mode the lines table. A reference is returned, so
// writes through it change the map's own table.
std::array<std::uint8_t, 10>& TableOfMode(int mode) { return mode == 2 ? SidePriorityTable : LinePriorityTable; }

}  // namespace

TDsnPnl_Lines::TDsnPnl_Lines(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Lines"));
    setWindowTitle(QStringLiteral("Design: Lines"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    QHBoxLayout* head = MakePanelHead(body, QStringLiteral("Design: Lines"), DsnLbl, lblHotLayer, QLyrBtn);

    auto* defs = Group(body, "Line Definitions");
    auto* dv = new QVBoxLayout(defs);
    dv->setContentsMargins(4, 4, 4, 4);
    LinLst = new QListWidget(defs);
    LinLst->setObjectName(QStringLiteral("LinLst"));
    LinLst->setSelectionMode(QAbstractItemView::SingleSelection);
    NewBtn = new QPushButton(QStringLiteral("New"), defs);
    NewBtn->setObjectName(QStringLiteral("NewBtn"));
    DelLine = new QPushButton(QStringLiteral("Delete"), defs);
    DelLine->setObjectName(QStringLiteral("DelLine"));
    MoveUp = new QToolButton(defs);
    MoveUp->setObjectName(QStringLiteral("MoveUp"));
    MoveUp->setArrowType(Qt::UpArrow);
    MoveDown = new QToolButton(defs);
    MoveDown->setObjectName(QStringLiteral("MoveDown"));
    MoveDown->setArrowType(Qt::DownArrow);
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(MoveUp);
    arrows->addWidget(MoveDown);
    arrows->addStretch(1);
    auto* list = new QHBoxLayout;
    list->addWidget(LinLst, 1);
    list->addLayout(arrows);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewBtn);
    buttons->addWidget(DelLine);
    LNam = new QLineEdit(defs);
    CapToFileString(LNam);
    LNam->setObjectName(QStringLiteral("LNam"));
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Name:"), defs));
    name->addWidget(LNam, 1);
    dv->addLayout(list, 1);
    dv->addLayout(buttons);
    dv->addLayout(name);

    auto* look = Group(body, "Color and Style");
    auto* lh = new QHBoxLayout(look);
    lh->setContentsMargins(4, 4, 4, 4);
    imgLnClr = new TSwatch(look, "imgLnClr", 40, 20);
    LinCombo = new QComboBox(look);
    LinCombo->setObjectName(QStringLiteral("LinCombo"));
    lh->addWidget(imgLnClr);
    lh->addWidget(LinCombo, 1);

    auto* widths = Group(body, "Zoom Width");
    auto* wh = new QHBoxLayout(widths);
    wh->setContentsMargins(4, 4, 4, 4);
    // Row 0 holds the "Zm n" captions and row 1 the widths; ShowLineWidths sets one column per
    // zoom level.
    LinGrd = new QTableWidget(2, 0, widths);
    LinGrd->setObjectName(QStringLiteral("LinGrd"));
    LinGrd->horizontalHeader()->hide();
    LinGrd->verticalHeader()->hide();
    LinGrd->horizontalHeader()->setDefaultSectionSize(40);
    LinGrd->verticalHeader()->setDefaultSectionSize(20);
    LinGrd->setFixedHeight(46);
    // Cells cannot be edited, so widths change only through the LnSzeUD arrows.
    LinGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LinGrd->setSelectionMode(QAbstractItemView::SingleSelection);
    LinGrd->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LinGrd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LnSzeUD = new TUpDown(widths, "LnSzeUD", QStringLiteral("Set line or side width"));
    wh->addWidget(LinGrd, 1);
    wh->addWidget(LnSzeUD);

    auto* priority = Group(body, "Draw Priority");
    auto* ph = new QHBoxLayout(priority);
    ph->setContentsMargins(4, 4, 4, 4);
    DrwPri = new QLabel(QStringLiteral("-"), priority);
    DrwPri->setObjectName(QStringLiteral("DrwPri"));
    DrwPri->setMinimumWidth(30);
    DrwPri->setAlignment(Qt::AlignCenter);
    DPUpDown = new TUpDown(priority, "DPUpDown", QStringLiteral("Highest Priority (10) is drawn on top"));
    RSetPri = new QPushButton(QStringLiteral("Reset Priority"), priority);
    RSetPri->setObjectName(QStringLiteral("RSetPri"));
    ph->addWidget(DrwPri);
    ph->addWidget(DPUpDown);
    ph->addStretch(1);
    ph->addWidget(RSetPri);

    EraseCB = new QCheckBox(QStringLiteral("Erase"), body);
    EraseCB->setObjectName(QStringLiteral("EraseCB"));
    Button1 = new QPushButton(QStringLiteral("Overlay Symbols"), body);
    Button1->setObjectName(QStringLiteral("Button1"));

    v->addWidget(DsnLbl);
    v->addLayout(head);
    v->addWidget(defs, 1);
    v->addWidget(look);
    v->addWidget(widths);
    v->addWidget(priority);
    v->addWidget(EraseCB);
    v->addWidget(Button1);
    setWidget(body);

    connect(LinLst, &QListWidget::itemClicked, this, [this] { LinLstClick(); });
    // textEdited fires only on typing, so the setText calls in ShowLineType and NewLineType do not
    // run LNamChange.
    connect(LNam, &QLineEdit::textEdited, this, [this] { LNamChange(); });
    // activated fires only on a user choice, so the setCurrentIndex calls in ShowLineType do not
    // write a pen style back.
    connect(LinCombo, &QComboBox::activated, this, [this] { LinComboChange(); });
    connect(LinGrd, &QTableWidget::cellClicked, this, [this] { LinGrdClick(); });
    connect(LnSzeUD, &TUpDown::Click, this, [this](int direction) { LnSzeUDClick(direction > 0); });
    connect(DPUpDown, &TUpDown::Click, this, [this](int direction) { DPUpDownClick(direction > 0); });
    connect(RSetPri, &QPushButton::clicked, this, [this] { RSetPriClick(); });
    connect(DelLine, &QPushButton::clicked, this, [this] { DelLineClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(MoveUp, &QToolButton::clicked, this, [this] { MoveUpClick(); });
    connect(MoveDown, &QToolButton::clicked, this, [this] { MoveDownClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(imgLnClr, &TSwatch::Clicked, this, [this] { imgLnClrClick(); });
    connect(QLyrBtn, &QPushButton::clicked, this, [this] { QLyrBtnClick(); });
    hide();
}

TDsnPnl_Lines::~TDsnPnl_Lines()
{
    if (DsnPnl_Lines == this) DsnPnl_Lines = nullptr;
}

// ---- set-up and showing -----------------------------------------------------------------------

void TDsnPnl_Lines::SetupLinesPanel(int mode)
{
    // The Delete button is hidden in the MapBuilder edition.
    DelLine->setVisible(Edition != EditionMapBuilder);
    // Any mode other than 2 becomes 1.
    LinesPanelMode = mode == 2 ? 2 : 1;
    SelectedLineType = -1;
    // Width editing starts on the base zoom level's column.
    ZoomColumn = BaseZoomLevel;
    {
        const QSignalBlocker block(LinCombo);
        LinCombo->clear();
        LinCombo->addItems({QStringLiteral("Solid"), QStringLiteral("Dotted"), QStringLiteral("Dash Dot"),
                            QStringLiteral("Dashed"), QStringLiteral("Dash Dot Dot")});
    }
    // The working copy starts from this map's table, also when there is no type to show.
    const std::array<std::uint8_t, 10>& table = TableOfMode(LinesPanelMode);
    for (std::size_t k = 0; k < 10; ++k) PriorityCopy[k] = table[k];
    // The slot is reset here and recomputed by ShowLineType when a type exists.
    PrioritySlot = 0;
    FillLineTypeList();
    if (!LineDefs.empty()) {
        SelectedLineType = 0;
        LinLst->setCurrentRow(0);
        ShowLineType();
        // store is false because no type was shown yet, so LNam's old text must not be written
        // into any type.
        SelectLineType(false);
    } else {
        LNam->clear();
        ShowPrioritySlot("-");
        ShowLineWidths();
    }
    // Highlights the width cell of ZoomColumn only if that column exists.
    SelectWidthCell();
    // The caption follows DesignMode, not the mode argument.
    DsnLbl->setText(DesignMode == ToolHexLines ? QStringLiteral("Design: Lines") : QStringLiteral("Design: Sides"));
    setWindowTitle(DsnLbl->text());
    ClearHexHighlight(MainForm);
    ZoomByLevel = 1;
    UpdateZoomControls(MainForm);
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::FillLineTypeList()
{
    // Blocking the list means refilling it emits no list signals.
    const QSignalBlocker block(LinLst);
    LinLst->clear();
    for (const linedefs_struct& d : LineDefs) LinLst->addItem(d.LineName);
}

void TDsnPnl_Lines::SelectLineType(bool store)
{
    if (LineDefs.empty()) return;
    // Storing first saves the name in LNam to the type shown so far, and writes the priority copy
    // back, before the new row replaces them.
    if (store) StoreLineTypeName(SelectedLineType);
    const int row = LinLst->currentRow();
    // currentRow is -1 when nothing is selected, and then the shown type stays.
    if (!ValidType(row)) return;
    SelectedLineType = row;
    ShowLineType();
    // CurrentLineType is the type that later map presses draw with.
    CurrentLineType = row;
    LineTypeChosen = 1;   // a line half drawn restarts at the next press
    if (MainForm) ShowLineSidePrompt(MainForm);
}

void TDsnPnl_Lines::StoreLineTypeName(int index)
{
    if (ValidType(index)) {
        // The name is written even when unchanged; the list text is touched only when it differs.
        LineDefs[static_cast<std::size_t>(index)].LineName = LNam->text();
        // The list names the type as it is now called.
        if (QListWidgetItem* item = LinLst->item(index); item && item->text() != LNam->text()) item->setText(LNam->text());
    }
    // The priority table is stored even when the index is invalid.
    StorePriorityTable();
}

void TDsnPnl_Lines::ReloadPriorityCopy()
{
    const std::array<std::uint8_t, 10>& table = TableOfMode(LinesPanelMode);
    for (std::size_t k = 0; k < 10; ++k) PriorityCopy[k] = table[k];
    // The slot is looked up again in the refreshed copy, because the table may have changed under
    // the panel.
    PrioritySlot = PrioritySlotOf(PriorityCopy, SelectedLineType);
}

void TDsnPnl_Lines::ShowNoLineType()
{
    // Nothing left to show: the controls are cleared and ignored until a type is made.
    SelectedLineType = -1;
    LNam->clear();
    PrioritySlot = 0;
    ShowPrioritySlot("-");
    ShowLineWidths();
}

void TDsnPnl_Lines::MapRestored()
{
    ReloadPriorityCopy();
    FillLineTypeList();
    if (LineDefs.empty()) {
        ShowNoLineType();
        return;
    }
    // A selection that is still valid is kept; otherwise the first type is shown.
    if (!ValidType(SelectedLineType)) SelectedLineType = 0;
    {
        const QSignalBlocker block(LinLst);
        // The row is set with signals blocked, so ShowLineType below is the only refresh.
        LinLst->setCurrentRow(SelectedLineType);
    }
    ShowLineType();
}

void TDsnPnl_Lines::StorePriorityTable()
{
    std::array<std::uint8_t, 10>& table = TableOfMode(LinesPanelMode);
    for (std::size_t k = 0; k < 10; ++k) table[k] = static_cast<std::uint8_t>(PriorityCopy[k]);
}

void TDsnPnl_Lines::ShowLineType()
{
    if (!ValidType(SelectedLineType)) return;
    const linedefs_struct& d = LineDefs[static_cast<std::size_t>(SelectedLineType)];
    LNam->setText(d.LineName);
    imgLnClr->Fill(static_cast<TColor>(d.LineColour));
    ShowLineWidths();
    {
        const QSignalBlocker block(LinCombo);
        // PenStyle 1..5 maps to combo rows 0..4 (PenStyle 3 shows "Dash Dot"); any other value
        // shows no row.
        LinCombo->setCurrentIndex(d.PenStyle >= 1 && d.PenStyle <= 5 ? d.PenStyle - 1 : -1);
    }
    const std::array<std::uint8_t, 10>& table = TableOfMode(LinesPanelMode);
    // The working copy is reloaded from the mode's table each time a type is shown, so the slot
    // displayed matches the stored table.
    for (std::size_t k = 0; k < 10; ++k) PriorityCopy[k] = table[k];
    PrioritySlot = PrioritySlotOf(PriorityCopy, SelectedLineType);
    // A type without a slot shows "--" here, while the other paths show "-".
    ShowPrioritySlot("--");
}

void TDsnPnl_Lines::ShowLineWidths()
{
    // The column count follows the zoom level count of the current terrain set.
    const int levels = GetZoomLevelCount(TerrainSetKind);
    const QSignalBlocker block(LinGrd);
    LinGrd->setColumnCount(levels);
    for (int i = 0; i < levels; ++i) {
        // Cells are created on first use; caption cells in row 0 are only enabled, so they cannot
        // be selected.
        auto cell = [this, i](int row) {
            QTableWidgetItem* item = LinGrd->item(row, i);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                if (row == 0) item->setFlags(Qt::ItemIsEnabled);
                LinGrd->setItem(row, i, item);
            }
            return item;
        };
        cell(0)->setText(QStringLiteral("Zm ") + QString::number(i + 1));
        QString width;
        if (ValidType(SelectedLineType)) {
            const std::vector<std::int32_t>& w = LineDefs[static_cast<std::size_t>(SelectedLineType)].LineWidths;
            // A width stays blank when no type is shown or the type has fewer widths than levels;
            // with 4 levels and 3 widths, column 4 is blank.
            if (static_cast<std::size_t>(i) < w.size()) width = QString::number(w[static_cast<std::size_t>(i)]);
        }
        cell(1)->setText(width);
    }
}

void TDsnPnl_Lines::ShowPrioritySlot(const char* none)
{
    // Slot 0 means no slot, and then the given placeholder is shown.
    DrwPri->setText(PrioritySlot > 0 ? QString::number(PrioritySlot) : QLatin1String(none));
}

void TDsnPnl_Lines::SelectWidthCell()
{
    // Does nothing when the column is out of range, for example after a zoom set with fewer
    // levels.
    if (ZoomColumn < 0 || ZoomColumn >= LinGrd->columnCount()) return;
    const QSignalBlocker block(LinGrd);
    LinGrd->setCurrentCell(1, ZoomColumn);
}

// ---- editing the definitions ------------------------------------------------------------------

void TDsnPnl_Lines::LinLstClick() { SelectLineType(true); }

void TDsnPnl_Lines::LNamChange()
{
    if (!ValidType(SelectedLineType)) return;   // nothing shown: typing names nothing
    StoreLineTypeName(SelectedLineType);
    MapModified = 1;
}

void TDsnPnl_Lines::LinComboChange()
{
    if (!ValidType(SelectedLineType) || LinCombo->currentIndex() < 0) return;
    LineDefs[static_cast<std::size_t>(SelectedLineType)].PenStyle = LinCombo->currentIndex() + 1;
    MapModified = 1;
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::imgLnClrClick()
{
    TColor colour = ValidType(SelectedLineType) ? static_cast<TColor>(LineDefs[static_cast<std::size_t>(SelectedLineType)].LineColour) : 0;
    if (!Dialogs::ChooseColour(colour, this) || !ValidType(SelectedLineType)) return;
    LineDefs[static_cast<std::size_t>(SelectedLineType)].LineColour = static_cast<std::int32_t>(colour);
    imgLnClr->Fill(colour);
    MapModified = 1;
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::LinGrdClick()
{
    const QList<QTableWidgetSelectionRange> ranges = LinGrd->selectedRanges();
    int column = LinGrd->currentColumn();
    // The leftmost selected column wins over the current column, and a click on the caption row
    // still picks the zoom column; the width cell in row 1 is then reselected.
    if (!ranges.isEmpty()) column = ranges.first().leftColumn();
    if (column >= 0) ZoomColumn = column;
    SelectWidthCell();
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::LnSzeUDClick(bool up)
{
    if (!ValidType(SelectedLineType) || ZoomColumn < 0) return;
    std::vector<std::int32_t>& widths = LineDefs[static_cast<std::size_t>(SelectedLineType)].LineWidths;
    // The list goes through ExtendZoomList(widths, 0) before the size check; if the column is
    // still past its end, nothing changes.
    ExtendZoomList(widths, 0);
    if (static_cast<std::size_t>(ZoomColumn) >= widths.size()) return;
    std::int32_t& w = widths[static_cast<std::size_t>(ZoomColumn)];
    // Widths stay within 0..255: 255 stepped up and 0 stepped down are both unchanged.
    w = std::clamp(w + (up ? 1 : -1), 0, 255);
    MapModified = 1;
    ShowLineWidths();
    SelectWidthCell();
    // Only a change on the base zoom column is copied into the ZoomLevel entry and redrawn; other
    // columns are stored without a redraw.
    if (ZoomColumn == BaseZoomLevel && ZoomLevel >= 0) {
        widths[static_cast<std::size_t>(ZoomLevel)] = w;
        RefreshMap(MainForm);
    }
}

void TDsnPnl_Lines::NewLineType()
{
    // No type is added once MaxLineTypes exist.
    if (static_cast<int>(LineDefs.size()) >= MaxLineTypes) {
        Dialogs::ShowMessage(QStringLiteral("Information"), QStringLiteral("No more line types can be added."));
        return;
    }
    // The new type's index is the old count, so it becomes the last entry.
    SelectedLineType = static_cast<int>(LineDefs.size());
    LineDefs.emplace_back();
    LinLst->clearSelection();
    linedefs_struct& d = LineDefs.back();
    LNam->setText(QStringLiteral("Line ") + QString::number(LineDefs.size() + 1));
    d.LineName = LNam->text();
    d.LineColour = 0;
    imgLnClr->Fill(0);
    const int levels = GetZoomLevelCount(TerrainSetKind);
    // levels + 1 entries, with the first levels set to 1..levels; for 3 levels that gives {1, 2,
    // 3, 0}.
    d.LineWidths.assign(static_cast<std::size_t>(levels + 1), 0);
    for (int i = 0; i < levels; ++i) d.LineWidths[static_cast<std::size_t>(i)] = i + 1;
    ExtendZoomList(d.LineWidths, 0);
    // The ZoomLevel entry copies the base level's width.
    if (BaseZoomLevel >= 0 && ZoomLevel >= 0)
        d.LineWidths[static_cast<std::size_t>(ZoomLevel)] = d.LineWidths[static_cast<std::size_t>(BaseZoomLevel)];
    ShowLineWidths();
    {
        const QSignalBlocker block(LinCombo);
        LinCombo->setCurrentIndex(0);
    }
    d.PenStyle = 1;
    // A new type starts with no priority slot.
    PrioritySlot = 0;
    ShowPrioritySlot("-");
    // Stores the name and writes the priority copy back before the list is rebuilt with the new
    // row.
    StoreLineTypeName(SelectedLineType);
    FillLineTypeList();
    LinLst->setCurrentRow(SelectedLineType);
    CurrentLineType = SelectedLineType;
    LineTypeChosen = 1;
    MapModified = 1;
    if (MainForm) ShowLineSidePrompt(MainForm);
}

void TDsnPnl_Lines::NewBtnClick() { NewLineType(); }

void TDsnPnl_Lines::DeleteLineType()
{
    // Deletes the list's current row, which becomes SelectedLineType even when another type was
    // shown.
    SelectedLineType = LinLst->currentRow();
    if (!ValidType(SelectedLineType)) return;
    const QString text = QStringLiteral("Are you sure you want to delete: ") +
                         LineDefs[static_cast<std::size_t>(SelectedLineType)].LineName +
                         QStringLiteral("?  \n\r(All lines of this type will be removed from the map).  ");
    // Only a return value of 1 goes on with the delete.
    if (Dialogs::MessageBox(QStringLiteral("Confirm"), text, {QStringLiteral("Yes"), QStringLiteral("Cancel")}, this) != 1)
        return;
    // The undo step is pushed before any type is removed.
    PushLineTypeUndoStep(QStringLiteral("Delete Line Type"));
    DeleteLineTypeEverywhere(SelectedLineType);
    ReloadPriorityCopy();   // the table has lost the type's slot: the working copy with it
    MapModified = 1;
    FillLineTypeList();
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::DelLineClick()
{
    DeleteLineType();
    // After a delete, no types means cleared controls. Otherwise the first row is selected without
    // storing, so the text left in LNam is not written into a remaining type.
    if (LineDefs.empty()) {
        ShowNoLineType();
        return;
    }
    LinLst->setCurrentRow(0);
    SelectLineType(false);
}

void TDsnPnl_Lines::SwapLineTypes(int index, int direction)
{
    const int j = index + direction;
    // Both types must exist, so the top row cannot move up and the bottom row cannot move down.
    if (!ValidType(index) || !ValidType(j)) return;
    PushLineTypeUndoStep(QStringLiteral("Move Line Type"));
    SwapLineTypeNumbers(index, j);
    // Entries naming either type swap, so priorities follow the types: swapping 0 and 1 turns a
    // copy {0, 1, 4} into {1, 0, 4}.
    for (int& slot : PriorityCopy) {
        if (slot == index) slot = j;
        else if (slot == j) slot = index;
    }
    MapModified = 1;
}

void TDsnPnl_Lines::MoveUpClick()
{
    const int i = LinLst->currentRow();
    if (!ValidType(i) || !ValidType(i - 1)) return;
    SwapLineTypes(i, -1);
    FillLineTypeList();
    // The selection follows the moved type to its new row.
    SelectedLineType = i - 1;
    LinLst->setCurrentRow(SelectedLineType);
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::MoveDownClick()
{
    const int i = LinLst->currentRow();
    if (!ValidType(i) || !ValidType(i + 1)) return;
    SwapLineTypes(i, +1);
    FillLineTypeList();
    SelectedLineType = i + 1;
    LinLst->setCurrentRow(SelectedLineType);
    RefreshMap(MainForm);
}

// ---- draw priority -------------------------------------------------------------------------------

void TDsnPnl_Lines::DPUpDownClick(bool up)
{
    if (!ValidType(SelectedLineType)) return;
    const int before = PrioritySlot;
    // The old slot and copy are kept so that a step that changes nothing returns without marking
    // the map changed.
    const PriorityTable copy = PriorityCopy;
    PrioritySlot = StepPrioritySlot(PriorityCopy, PrioritySlot, SelectedLineType, up);
    if (PrioritySlot == before && copy == PriorityCopy) return;
    ShowPrioritySlot("-");
    // StoreLineTypeName writes the changed copy back to the mode's table.
    StoreLineTypeName(SelectedLineType);
    MapModified = 1;
    RefreshMap(MainForm);
}

void TDsnPnl_Lines::RSetPriClick()
{
    if (!ValidType(SelectedLineType)) return;
    // Every type of this mode loses its slot, not only the selected one, in both the map's table
    // and the working copy.
    TableOfMode(LinesPanelMode).fill(EmptyPrioritySlot);
    ClearPriorityTable(PriorityCopy);
    PrioritySlot = 0;
    ShowPrioritySlot("-");
    StoreLineTypeName(SelectedLineType);
    MapModified = 1;
    RefreshMap(MainForm);
}

// ---- the rest ------------------------------------------------------------------------------------

void TDsnPnl_Lines::Button1Click() { ShowLineSideSymsForm(MainForm, LinesPanelMode); }

// Opens the layers window from this panel.
void TDsnPnl_Lines::QLyrBtnClick() { ShowLayersWindow(MainForm, 1); }

// Closing the panel leaves the design mode.
void TDsnPnl_Lines::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_Lines::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; the design mode is cleared only when the close was accepted.
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

// ---- what the map presses and the menu commands call -------------------------------------------

void SetupLinesPanel(int kind)
{
    // Does nothing when the panel does not exist.
    if (DsnPnl_Lines) DsnPnl_Lines->SetupLinesPanel(kind);
}

// Without the panel, erasing is off.
bool LinesPanelEraseChecked() { return DsnPnl_Lines && DsnPnl_Lines->EraseCB->isChecked(); }
