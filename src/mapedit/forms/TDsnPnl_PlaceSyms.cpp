/*
 * Lets the user pick the terrain symbol that map presses place, and set the placement options. A
 * one-column grid lists symbol names in display order, and RowSymbols holds the symbol of each row
 * at the same index. Grid selection sets CurrentTerrainSymbol and refreshes the preview bitmap,
 * the name label and the status bar. ActivatePlaceSymsPanel has to run before any preview is
 * drawn, because it creates PreviewBitmap. The check boxes do one of three things: switch
 * DesignMode between placing and filling, set shared globals for random and cycle placement, or
 * just clear Erase. Closing the dock clears the design mode.
 */
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"

#include "controls/Panel_controls.h"

#include "platform/Graphics.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "state/Tool_state.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

TDsnPnl_PlaceSyms* DsnPnl_PlaceSyms = nullptr;

namespace {

// Names come only from symbol set 0. With no set, or a negative or too large index, it returns an
// empty string, so the row or label shows a blank instead of reading out of range.
QString NameOf(int symbol)
{
    if (TerrainSymbolSets.empty() || symbol < 0 || static_cast<std::size_t>(symbol) >= TerrainSymbolSets[0].Symbols.size())
        return QString();
    return TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(symbol)].Name;
}

// Builds a named, captioned check box with its starting state, so the seven option boxes below
// each take one line.
QCheckBox* MakeBox(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* b = new QCheckBox(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setChecked(checked);
    return b;
}

}  // namespace

TDsnPnl_PlaceSyms::TDsnPnl_PlaceSyms(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_PlaceSyms"));
    setWindowTitle(QStringLiteral("Design: Place Symbols"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    // MakePanelHead fills DsnLbl, lblHotLayer and QLyrBtn through its arguments. It must run
    // before those widgets are added to the layout and before QLyrBtn is connected.
    QHBoxLayout* head = MakePanelHead(body, QStringLiteral("Design: Place Symbols"), DsnLbl, lblHotLayer, QLyrBtn);

    SymGrid = new QTableWidget(0, 1, body);
    SymGrid->setObjectName(QStringLiteral("SymGrid"));
    SymGrid->horizontalHeader()->hide();
    SymGrid->verticalHeader()->hide();
    // Rows are fixed at 15 pixels, so the grid shows as a compact list.
    SymGrid->verticalHeader()->setDefaultSectionSize(15);
    SymGrid->verticalHeader()->setMinimumSectionSize(15);
    SymGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SymGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SymGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SymGrid->setShowGrid(false);
    SymGrid->horizontalHeader()->setStretchLastSection(true);

    FindEdit = new QLineEdit(QStringLiteral("search"), body);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    Image1 = new QLabel(body);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(64, 64);
    Image1->setFrameShape(QFrame::Box);
    SymNamPan = new QLabel(body);
    SymNamPan->setObjectName(QStringLiteral("SymNamPan"));
    SymNamPan->setFrameShape(QFrame::StyledPanel);
    auto* preview = new QHBoxLayout;
    preview->addWidget(Image1);
    preview->addWidget(SymNamPan, 1);

    AddSyms = MakeBox(body, "AddSyms", "ADD SYMS TO LOC", true);
    AllowDupes = MakeBox(body, "AllowDupes", "ALLOW DUPLICATES IN LOC", false);
    CheckBox5 = MakeBox(body, "CheckBox5", "RANDOMIZE SELECTION", false);
    SymFillCB = MakeBox(body, "SymFillCB", "FILL MODE", false);
    CvrTerCB = MakeBox(body, "CvrTerCB", "CYCLE SYMBOL", false);
    EraseCB = MakeBox(body, "EraseCB", "ERASE", false);
    CheckBox4 = MakeBox(body, "CheckBox4", "SORT LIST", false);

    v->addWidget(DsnLbl);
    v->addLayout(head);
    v->addWidget(SymGrid, 1);
    v->addWidget(FindEdit);
    v->addLayout(preview);
    for (QCheckBox* b : {AddSyms, AllowDupes, CheckBox5, SymFillCB, CvrTerCB, EraseCB, CheckBox4}) v->addWidget(b);
    setWidget(body);

    connect(SymGrid, &QTableWidget::cellClicked, this, [this](int, int) { SymGridClick(); });
    // This also fires on keyboard moves. Row -1 comes when the current cell is cleared and is
    // ignored. This path sets only CurrentTerrainSymbol, not SelectedRow.
    connect(SymGrid, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row >= 0) SymGridSelectCell(col, row);
    });
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
    connect(SymFillCB, &QCheckBox::clicked, this, [this] { SymFillCBClick(); });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
    connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
    connect(CvrTerCB, &QCheckBox::clicked, this, [this] { CvrTerCBClick(); });
    connect(AddSyms, &QCheckBox::clicked, this, [this] { AddSymsClick(); });
    connect(AllowDupes, &QCheckBox::clicked, this, [this] { AllowDupesClick(); });
    connect(QLyrBtn, &QPushButton::clicked, this, [this] { QLyrBtnClick(); });
    // The panel starts hidden; the main window shows and docks it when tool mode 1 becomes active.
    hide();
}

TDsnPnl_PlaceSyms::~TDsnPnl_PlaceSyms()
{
    // Clears the global only if it still points here, so it never refers to a destroyed panel.
    if (DsnPnl_PlaceSyms == this) DsnPnl_PlaceSyms = nullptr;
}

void TDsnPnl_PlaceSyms::ActivatePlaceSymsPanel()
{
    // Frees the old preview before the new one is allocated, so each activation rebuilds it at the
    // current set's size.
    PreviewBitmap.reset();
    int size = 1;
    if (!TerrainSymbolSets.empty()) {
        const symbol_data& set = TerrainSymbolSets[0];
        // Uses the cell size of zoom index ZoomCount - 1, with at least 1 pixel. It falls back to
        // 1 when there is no set or the index is outside CellSizes. Example: ZoomCount 4 with
        // CellSizes {8,16,32,64} gives a 64 by 64 bitmap.
        const int top = set.ZoomCount - 1;
        if (top >= 0 && top < static_cast<int>(set.CellSizes.size())) size = std::max(1, static_cast<int>(set.CellSizes[static_cast<std::size_t>(top)]));
    }
    PreviewBitmap = std::make_unique<TBitmap>(size, size, pf24bit);
    // setText emits textChanged only if the text actually changes, so FindEditChange is also
    // called directly. It runs against the rows the grid has before the refill below.
    FindEdit->setText(QStringLiteral("search"));
    FindEditChange();
    FillPlaceSymsGrid();
    // Makes the symbol of the current row (or of row 0) current and draws its preview.
    SymGridClick();
}

void TDsnPnl_PlaceSyms::FillPlaceSymsGrid()
{
    // Rebuilds RowSymbols in display order. Every row index below relies on it.
    ListSymbolsInDisplayOrder(TerrainSetKind, 1, RowSymbols);
    // Blocks signals so that resizing and selecting do not fire SymGridSelectCell while rows and
    // RowSymbols are still out of step.
    const QSignalBlocker block(SymGrid);
    SymGrid->setRowCount(static_cast<int>(RowSymbols.size()));
    for (int i = 0; i < static_cast<int>(RowSymbols.size()); ++i) {
        // Existing items are reused and only the missing ones are created; setRowCount has already
        // dropped the surplus rows.
        auto* item = SymGrid->item(i, 0);
        if (!item) {
            item = new QTableWidgetItem;
            SymGrid->setItem(i, 0, item);
        }
        item->setText(NameOf(RowSymbols[static_cast<std::size_t>(i)]));
    }
    // If the list shrank, the remembered row falls back to 0. For example, SelectedRow 12 with 10
    // rows becomes 0.
    if (SelectedRow >= static_cast<int>(RowSymbols.size())) SelectedRow = 0;
    // The current cell is set only when none is current, so an existing selection keeps its row
    // even if that row now holds another symbol.
    if (!RowSymbols.empty() && SymGrid->currentRow() < 0) SymGrid->setCurrentCell(SelectedRow, 0);
}

void TDsnPnl_PlaceSyms::ShowPlaceSymsPreview()
{
    DrawSymbolBitmap(TerrainSetKind, -1, CurrentTerrainSymbol, -1, PreviewBitmap);
    // The label picture changes only when the draw produced a non-empty bitmap; otherwise the
    // previous picture stays.
    if (PreviewBitmap && !PreviewBitmap->Empty())
        Image1->setPixmap(QPixmap::fromImage(PreviewBitmap->Image().scaled(Image1->size())));
    const QString name = NameOf(CurrentTerrainSymbol);
    // The label reads as the name followed by the symbol index in brackets, for example "Forest
    // [12]".
    SymNamPan->setText(name + QStringLiteral(" [") + QString::number(CurrentTerrainSymbol) + QStringLiteral("]"));
    if (QLabel* status = MainStatusBar(MainForm)) status->setText(QStringLiteral("Click Hex to Place Terrain ") + name);
}

// The column is ignored because the grid has one column.
void TDsnPnl_PlaceSyms::SymGridSelectCell(int, int row)
{
    if (row < 0 || row >= static_cast<int>(RowSymbols.size())) return;
    CurrentTerrainSymbol = RowSymbols[static_cast<std::size_t>(row)];
    ShowPlaceSymsPreview();
}

void TDsnPnl_PlaceSyms::SymGridClick()
{
    if (RowSymbols.empty()) return;   // an empty list selects nothing
    int row = SymGrid->currentRow();
    // If there is no current row (-1) or it is out of range, row 0 is used.
    if (row < 0 || row >= static_cast<int>(RowSymbols.size())) row = 0;
    SelectedRow = row;
    CurrentTerrainSymbol = RowSymbols[static_cast<std::size_t>(SelectedRow)];
    ShowPlaceSymsPreview();
}

void TDsnPnl_PlaceSyms::SelectPlaceSymsRow(int row)
{
    // The row is checked against the grid's row count. Because signals are blocked, moving the
    // selection here does not change CurrentTerrainSymbol.
    if (row < 0 || row >= SymGrid->rowCount()) return;
    const QSignalBlocker block(SymGrid);
    SymGrid->setCurrentCell(row, 0);
    SymGrid->selectRow(row);
}

void TDsnPnl_PlaceSyms::SelectCurrentSymbolInPanel()
{
    if (RowSymbols.empty()) return;
    int row = 0;
    // Linear search for the current symbol. If it is not listed, row 0 is used and its symbol
    // becomes current.
    const auto it = std::find(RowSymbols.begin(), RowSymbols.end(), CurrentTerrainSymbol);
    if (it == RowSymbols.end()) CurrentTerrainSymbol = RowSymbols[0];
    else row = static_cast<int>(it - RowSymbols.begin());
    SelectedRow = row;
    SelectPlaceSymsRow(row);
    ShowPlaceSymsPreview();
}

// Selects the first row whose name starts with the typed text, ignoring case (both sides lowered,
// then compared locale-aware). For example, "for" matches "Forest". Empty text matches row 0. If
// nothing matches, nothing changes.
void TDsnPnl_PlaceSyms::FindEditChange()
{
    const QString text = FindEdit->text();
    for (int row = 0; row < SymGrid->rowCount(); ++row) {
        const QTableWidgetItem* item = SymGrid->item(row, 0);
        const QString name = item ? item->text() : QString();
        if (name.length() < text.length()) continue;
        if (QString::localeAwareCompare(name.left(text.length()).toLower(), text.toLower()) != 0) continue;
        // Scrolls only when the found row is not already at the top. The selection that follows
        // does not change the current symbol.
        if (SymGrid->rowAt(0) != row) SymGrid->scrollToItem(SymGrid->item(row, 0), QAbstractItemView::PositionAtTop);
        SelectPlaceSymsRow(row);
        return;
    }
}

// Checked sorts with mode 1, unchecked with mode 0.
void TDsnPnl_PlaceSyms::CheckBox4Click() { SortPlaceSymsList(CheckBox4->isChecked() ? 1 : 0); }

void TDsnPnl_PlaceSyms::SortPlaceSymsList(int mode)
{
    // Rows change order, so the grid is refilled and the current symbol's row is found again.
    BuildSymbolOrder(mode, TerrainSetKind);
    FillPlaceSymsGrid();
    SelectCurrentSymbolInPanel();
}

void TDsnPnl_PlaceSyms::SymFillCBClick()
{
    // Every option click unchecks Erase, so choosing an option always leaves erasing off.
    EraseCB->setChecked(false);
    if (SymFillCB->isChecked()) {
        DesignMode = ToolFillSymbols;
        // Group numbers are rebuilt when fill mode starts, before any fill press uses them.
        RebuildHexGroupNumbers();
        if (QLabel* status = MainStatusBar(MainForm)) status->setText(QStringLiteral("Fill Terrain:  ") + NameOf(CurrentTerrainSymbol));
    } else {
        DesignMode = ToolPlaceSymbols;
        // The cursor and status text are set only when the main window exists.
        if (MainForm) {
            MainMapWindow(MainForm)->setCursor(ProgramCursor(HandCursor));
            MainStatusBar(MainForm)->setText(QStringLiteral("Place Symbols: Click Hex to Place Terrain "));
        }
    }
    RefreshMap(MainForm);
}

void TDsnPnl_PlaceSyms::CheckBox5Click()
{
    EraseCB->setChecked(false);
    // Flips the global instead of reading the box. Box and global stay in step only while every
    // change goes through this handler.
    RandomizeSymbolChoice = RandomizeSymbolChoice == 0 ? 1 : 0;
}

void TDsnPnl_PlaceSyms::CvrTerCBClick()
{
    EraseCB->setChecked(false);
    CycleSymbolMode = CvrTerCB->isChecked() ? 1 : 0;
    // Forgets the last cycled symbol and hex, so the next press starts a new cycle.
    CycleLastSymbol = -1;
    CycleLastHex = -1;
}

void TDsnPnl_PlaceSyms::AddSymsClick() { EraseCB->setChecked(false); }

void TDsnPnl_PlaceSyms::AllowDupesClick() { EraseCB->setChecked(false); }

void TDsnPnl_PlaceSyms::QLyrBtnClick() { ShowLayersWindow(MainForm, 1); }

void TDsnPnl_PlaceSyms::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_PlaceSyms::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // FormClose runs only when the close was accepted, so a refused close keeps the design mode.
    if (event->isAccepted()) FormClose();
}

void TDsnPnl_PlaceSyms::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // Gives the grid focus on show, so the arrow keys move the selection at once.
    SymGrid->setFocus();
}
