/*
 * Pairs each terrain symbol with its flip, mirror and flip-and-mirror variants. The grid has a
 * title row, then one row per symbol: its name, the symbol itself and three variant cells, each
 * read through RotationField, where -1 means none. The list beside it shows the symbols in display
 * order with checkboxes. Picking one there sets PickedSymbol and the preview, which Set As writes
 * into the selected grid cell. Create makes a variant of the selected cell, and the batch button
 * makes all three for every checked symbol. While the batch runs, Running disables the controls
 * and blocks closing. Any close saves the alt symbols.
 */
#include "mapstruct/forms/TSetUvoSymRotations.h"

#include "core/Map_file.h"
#include "core/Side_files.h"
#include "core/Link_tables.h"
#include "mapstruct/Rotation_symbols.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Wait_cursor.h"
#include "state/View_state.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sets the objectName and returns the same pointer, so creation and naming fit in one expression.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Indexed by grid column, drawn in row 0.
const char* const kColumnTitles[] = {"Symbol", "Normal", "Flip", "Mirror", "Both"};

// The grid's cells are drawn by the window itself, after the usual background and selection.
class RotationCellDelegate : public QStyledItemDelegate {
public:
    // The delegate only holds the form pointer, so each cell is painted from the form's current
    // state.
    RotationCellDelegate(TSetUvoSymRotations* form) : QStyledItemDelegate(form), form_(form) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setClipRect(option.rect);
        // Selected cells use the highlighted-text color, so titles and names stay readable on the
        // selection background.
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        form_->DrawGridDrawCell(index.column(), index.row(), option.rect, *painter);
        painter->restore();
    }

private:
    TSetUvoSymRotations* form_;
};

// Every helper below reads only the first terrain set and treats a missing set as empty.
const symbol_data* TerrainSet() { return TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0]; }

int SymbolCount()
{
    const symbol_data* set = TerrainSet();
    return set ? static_cast<int>(set->Symbols.size()) : 0;
}

// A missing set or an out-of-range level gives 40. Stored sizes below 1 become 1, so the bitmaps
// built from this are never empty.
int CellSizeAt(int level)
{
    const symbol_data* set = TerrainSet();
    if (!set || level < 0 || static_cast<std::size_t>(level) >= set->CellSizes.size()) return 40;
    return std::max(1, set->CellSizes[static_cast<std::size_t>(level)]);
}

}  // namespace

TSetUvoSymRotations::TSetUvoSymRotations(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SetUvoSymRotations"));
    setWindowTitle(QStringLiteral("Set Tessellar Rotation Symbols"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* main = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    DrawGrid = Named(new QTableWidget(this), "DrawGrid");
    DrawGrid->setColumnCount(5);
    DrawGrid->horizontalHeader()->hide();
    DrawGrid->verticalHeader()->hide();
    // Lets rows shrink to whatever the cell size needs at small zoom levels.
    DrawGrid->verticalHeader()->setMinimumSectionSize(1);
    DrawGrid->horizontalHeader()->setDefaultSectionSize(80);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setItemDelegate(new RotationCellDelegate(this));
    // Room for five 80-pixel columns plus 24 for the frame and scroll bar.
    DrawGrid->setMinimumWidth(5 * 80 + 24);
    left->addWidget(DrawGrid, 1);
    Label1 = Named(new QLabel(QStringLiteral("Selected: -"), this), "Label1");
    left->addWidget(Label1);
    auto* gridButtons = new QHBoxLayout;
    Button2 = Named(new QPushButton(QStringLiteral("Set As"), this), "Button2");
    Button3 = Named(new QPushButton(QStringLiteral("Create"), this), "Button3");
    Button4 = Named(new QPushButton(QStringLiteral("Clear"), this), "Button4");
    Button5 = Named(new QPushButton(QStringLiteral("Find Next"), this), "Button5");
    for (QPushButton* b : {Button2, Button3, Button4, Button5}) gridButtons->addWidget(b);
    gridButtons->addStretch();
    QZmP = Named(new QToolButton(this), "QZmP");
    QZmP->setText(QStringLiteral("+"));
    QZmM = Named(new QToolButton(this), "QZmM");
    QZmM->setText(QStringLiteral("-"));
    gridButtons->addWidget(QZmP);
    gridButtons->addWidget(QZmM);
    left->addLayout(gridButtons);
    main->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    FindEdit = Named(new QLineEdit(this), "FindEdit");
    right->addWidget(FindEdit);
    SymLst = Named(new QListWidget(this), "SymLst");
    SymLst->setMinimumWidth(220);
    right->addWidget(SymLst, 1);
    CheckBox4 = Named(new QCheckBox(QStringLiteral("Sort List"), this), "CheckBox4");
    right->addWidget(CheckBox4);
    Image1 = Named(new QLabel(this), "Image1");
    Image1->setFixedSize(96, 96);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    right->addWidget(Image1, 0, Qt::AlignHCenter);
    DoAllChecked = Named(new QPushButton(QStringLiteral("Create For All Selected"), this), "DoAllChecked");
    right->addWidget(DoAllChecked);
    Button1 = Named(new QPushButton(QStringLiteral("Ok"), this), "Button1");
    right->addWidget(Button1);
    main->addLayout(right, 2);

    // Both signals give (row, col); DrawGridSelectCell takes (col, row).
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this](int row, int col) { DrawGridSelectCell(col, row); });
    connect(DrawGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { DrawGridSelectCell(col, row); });
    connect(DrawGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { DrawGridDblClick(); });
    connect(SymLst, &QListWidget::currentRowChanged, this, [this](int) { SymLstClick(); });
    connect(Button2, &QPushButton::clicked, this, &TSetUvoSymRotations::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSetUvoSymRotations::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TSetUvoSymRotations::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TSetUvoSymRotations::Button5Click);
    connect(DoAllChecked, &QPushButton::clicked, this, &TSetUvoSymRotations::DoAllCheckedClick);
    connect(Button1, &QPushButton::clicked, this, &TSetUvoSymRotations::Button1Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &TSetUvoSymRotations::CheckBox4Click);
    // textEdited fires only on typing, so the list is searched only for the user's input, not when
    // the code sets the text.
    connect(FindEdit, &QLineEdit::textEdited, this, &TSetUvoSymRotations::FindEditChange);
    connect(QZmP, &QToolButton::clicked, this, &TSetUvoSymRotations::QZmPClick);
    connect(QZmM, &QToolButton::clicked, this, &TSetUvoSymRotations::QZmMClick);

    // Opening.
    const int top = CellSizeAt(TopLevel());
    // The preview bitmap is sized from the cell of the last zoom level.
    PreviewBitmap = std::make_unique<TBitmap>(top, top, pf24bit);
    // E.g. BaseZoomLevel 5 with three levels gives Level 2.
    Level = std::clamp(BaseZoomLevel, 0, TopLevel());
    // One extra row holds the column titles.
    DrawGrid->setRowCount(SymbolCount() + 1);
    // Creates GridBitmap, which DrawGridDrawCell needs before it can draw any symbol.
    SetRotationRowHeight();
    CleanRotatedSymbols();
    FillSymbolList();
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    // Nothing is selected yet. The -1 values keep Set As, Create and Clear from acting.
    DrawGrid->setCurrentCell(-1, -1);
    SelectedSymbol = -1;
    SelectedKind = -1;
    // Through currentRowChanged and SymLstClick this sets PickedSymbol and the preview.
    if (SymLst->count() > 0) SymLst->setCurrentRow(0);
    resize(900, 560);
}

TSetUvoSymRotations::~TSetUvoSymRotations() = default;

// Index of the last zoom level, 0 when the count is zero or less.
int TSetUvoSymRotations::TopLevel() const { return std::max(0, GetZoomLevelCount(TerrainSetKind) - 1); }

// Gives an empty name for bad indices, so callers can pass -1 or stale numbers.
QString TSetUvoSymRotations::SymbolName(int symbol) const
{
    const symbol_data* set = TerrainSet();
    if (!set || symbol < 0 || symbol >= static_cast<int>(set->Symbols.size())) return QString();
    return set->Symbols[static_cast<std::size_t>(symbol)].Name;
}

void TSetUvoSymRotations::SetRotationRowHeight()
{
    const int cell = CellSizeAt(Level);
    // Rows are 1.5 cells tall, e.g. a 40-pixel cell gives 60-pixel rows. GridBitmap is rebuilt to
    // the new cell size.
    DrawGrid->verticalHeader()->setDefaultSectionSize(cell + cell / 2);
    GridBitmap.reset();
    GridBitmap = std::make_unique<TBitmap>(cell, cell, pf24bit);
    RepaintGrid();
}

void TSetUvoSymRotations::RepaintGrid() { DrawGrid->viewport()->update(); }

// Items read like "12) name", with the symbol index in UserRole. Each rebuild clears every check
// mark, so callers that keep checks must restore them.
void TSetUvoSymRotations::FillSymbolList()
{
    SymLst->clear();
    const symbol_data* set = TerrainSet();
    if (!set) return;
    for (std::int32_t s : set->DisplayOrder) {
        if (s < 0 || s >= static_cast<int>(set->Symbols.size())) continue;
        auto* item = new QListWidgetItem(QString::number(s) + QStringLiteral(") ") + SymbolName(s), SymLst);
        item->setData(Qt::UserRole, s);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Finds a symbol's list row by UserRole. The list follows display order, so row and index differ;
// absent gives -1.
int TSetUvoSymRotations::ListRowOf(int symbol) const
{
    for (int i = 0; i < SymLst->count(); ++i)
        if (SymLst->item(i)->data(Qt::UserRole).toInt() == symbol) return i;
    return -1;
}

void TSetUvoSymRotations::DrawGridDrawCell(int col, int row, const QRect& rect, QPainter& painter)
{
    const int count = SymbolCount();
    // Rows past the symbols and columns outside 0..4 draw nothing.
    if (row > count || col < 0 || col > 4) return;
    const QPoint at = rect.topLeft() + QPoint(5, 3);
    const QRect textRect = rect.adjusted(5, 3, 0, 0);
    if (row == 0) {
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, QLatin1String(kColumnTitles[col]));
        return;
    }
    // E.g. row 3, column 2 draws the variant stored in RotationField(2, 1).
    const int s = row - 1;
    if (col == 0) {
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, SymbolName(s));
        return;
    }
    int shown = s;
    if (col > 1) {
        const int* field = RotationField(s, col - 1);
        shown = field ? *field : -1;
        // An empty variant cell (-1 or no field) keeps only the default background.
        if (shown < 0) return;
    }
    if (!GridBitmap) return;
    DrawSymbolBitmap(TerrainSetKind, -1, shown, Level, GridBitmap);
    painter.drawImage(at, GridBitmap->Image());
}

void TSetUvoSymRotations::DrawGridSelectCell(int col, int row)
{
    // The title row and rows past the symbols leave the selection as it was.
    if (row < 1 || row > SymbolCount()) return;
    SelectedSymbol = row - 1;
    // The name column gives kind -1 and the symbol column 0. Only the three variant columns
    // relabel Set As and set Clear.
    SelectedKind = col - 1;
    QString description = SymbolName(SelectedSymbol);
    static const char* const kinds[] = {" Flip >", " Mirrors >", " Flip and Mirror"};
    static const char* const setAs[] = {"Set As Flip", "Set As Mirror", "Set As Both"};
    if (SelectedKind >= RotationFlip && SelectedKind <= RotationBoth) {
        description += QLatin1String(kinds[SelectedKind - 1]);
        const int* field = RotationField(SelectedSymbol, SelectedKind);
        if (field && *field >= 0) description += QLatin1Char(' ') + SymbolName(*field);
        Button2->setText(QLatin1String(setAs[SelectedKind - 1]));
        Button4->setEnabled(field && *field >= 0);
    }
    Label1->setText(QStringLiteral("Selected: ") + description);
    Button3->setText(QStringLiteral("Create ") + description);
    // Create is enabled for any column, but CreateSelected returns at once unless the kind is a
    // variant.
    Button3->setEnabled(!Running);
    Button2->setEnabled(PickedSymbol >= 0 && !Running);
}

void TSetUvoSymRotations::SymLstClick()
{
    QListWidgetItem* item = SymLst->currentItem();
    if (!item) return;
    ShowPick(item->data(Qt::UserRole).toInt());
}

void TSetUvoSymRotations::ShowPick(int symbol)
{
    PickedSymbol = symbol;
    DrawSymbolBitmap(TerrainSetKind, -1, symbol, -1, PreviewBitmap);
    TBitmap shown;
    // Scaled 4 pixels inside the label so the picture clears its box frame.
    StretchBitmap(PreviewBitmap.get(), &shown, Image1->width() - 4, Image1->height() - 4, false);
    Image1->setPixmap(QPixmap::fromImage(shown.Image()));
    // Set As needs both a grid selection and this pick. DrawGridSelectCell checks the same pair
    // the other way round.
    Button2->setEnabled(SelectedSymbol >= 0 && SelectedKind >= 0 && !Running);
}

void TSetUvoSymRotations::Button2Click()
{
    int* field = RotationField(SelectedSymbol, SelectedKind);
    // Nothing changes when the selected cell gives no field or no symbol is picked.
    if (!field || PickedSymbol < 0) return;
    *field = PickedSymbol;
    Button4->setEnabled(true);
    RepaintGrid();
}

void TSetUvoSymRotations::Button4Click()
{
    int* field = RotationField(SelectedSymbol, SelectedKind);
    if (!field) return;
    *field = -1;
    RepaintGrid();
    Button4->setEnabled(false);
}

void TSetUvoSymRotations::CreateSelected()
{
    if (SelectedKind < RotationFlip || SelectedKind > RotationBoth || SelectedSymbol < 0) return;
    const WaitCursor wait;
    // A non-negative result is the new symbol's index. The set is saved, and the new symbol is
    // appended at the end of the list, outside display order, until the list is rebuilt.
    const int made = CreateRotationVariant(SelectedSymbol, SelectedKind);
    if (made >= 0) {
        SaveSymbolSet(TerrainSetFileName, TerrainSetKind, -1, 1);
        auto* item = new QListWidgetItem(QString::number(made) + QStringLiteral(") ") + SymbolName(made), SymLst);
        item->setData(Qt::UserRole, made);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        DrawGrid->setRowCount(SymbolCount() + 1);
        RepaintGrid();
    }
    Button4->setEnabled(true);
}

void TSetUvoSymRotations::Button3Click() { CreateSelected(); }

void TSetUvoSymRotations::DrawGridDblClick()
{
    const symbol_data* set = TerrainSet();
    // A double-click acts only while SelectedSymbol is below the display-order count.
    if (!set || SelectedSymbol < 0 || SelectedSymbol >= static_cast<int>(set->DisplayOrder.size())) return;
    CreateSelected();
}

void TSetUvoSymRotations::SetRunning(bool on)
{
    Running = on;
    // Label1 stays enabled so it can show progress.
    for (QWidget* w : std::initializer_list<QWidget*>{DrawGrid, SymLst, Button1, Button2, Button3, Button4, Button5,
                                                      DoAllChecked, CheckBox4, FindEdit, QZmP, QZmM})
        w->setEnabled(!on);
}

void TSetUvoSymRotations::DoAllCheckedClick()
{
    if (Running) return;
    std::vector<int> symbols;
    // The checked symbols are collected before the loop, because FillSymbolList at the end
    // rebuilds the list.
    for (int i = 0; i < SymLst->count(); ++i)
        if (SymLst->item(i)->checkState() == Qt::Checked) symbols.push_back(SymLst->item(i)->data(Qt::UserRole).toInt());
    const int total = static_cast<int>(symbols.size());
    const WaitCursor wait;
    SetRunning(true);
    int done = 0;
    bool failed = false;
    for (int s : symbols) {
        // The three variants of a symbol are made together: the sheets grow and are saved once.
        Label1->setText(QStringLiteral(" ") + QString::number(done + 1) + QStringLiteral(" of ") + QString::number(total) +
                        QLatin1Char(' ') + SymbolName(s) + QStringLiteral(" Flip, Mirror, Both").leftJustified(29));
        // Repainted now, because events are processed only at the end of each pass.
        Label1->repaint();
        // The first negative result stops the batch. Symbols done before it are kept.
        failed = CreateRotationVariants(s, {RotationFlip, RotationMirror, RotationBoth}) < 0;
        if (failed) break;
        DrawGrid->setRowCount(SymbolCount() + 1);
        // Moves to the symbol's row, keeping the current column or using column 0. This also
        // reselects through currentCellChanged.
        DrawGrid->setCurrentCell(s + 1, DrawGrid->currentColumn() < 0 ? 0 : DrawGrid->currentColumn());
        RepaintGrid();
        const int row = ListRowOf(s);
        // The check mark goes during the run. The rebuild at the end clears all checks anyway.
        if (row >= 0) SymLst->item(row)->setCheckState(Qt::Unchecked);
        ++done;
        SaveAltSymbols();
        // Keeps the window painting. Input stays blocked by the disabled controls and by Running.
        QCoreApplication::processEvents();
    }
    if (failed) Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error creating Alt Symbol"));
    // What was made stays: the set is saved with it (and so its rotation list).
    if (done > 0 || failed) {
        SaveSymbolSet(TerrainSetFileName, TerrainSetKind, -1, 1);
        SaveAltSymbols();
    }
    DrawGrid->setRowCount(SymbolCount() + 1);
    // Rebuilds the list in display order, dropping the appended positions.
    FillSymbolList();
    SetRunning(false);
    RepaintGrid();
}

void TSetUvoSymRotations::CheckBox4Click()
{
    const WaitCursor wait;
    std::vector<int> checked;
    for (int i = 0; i < SymLst->count(); ++i)
        if (SymLst->item(i)->checkState() == Qt::Checked) checked.push_back(SymLst->item(i)->data(Qt::UserRole).toInt());
    // Rebuilds the display order, sorted when ticked. The checks are kept by symbol index and
    // restored on the new rows.
    BuildSymbolOrder(CheckBox4->isChecked() ? 1 : 0, TerrainSetKind);
    FillSymbolList();
    for (int s : checked) {
        const int row = ListRowOf(s);
        if (row >= 0) SymLst->item(row)->setCheckState(Qt::Checked);
    }
}

void TSetUvoSymRotations::FindEditChange()
{
    const QString text = FindEdit->text();
    for (int i = 0; i < SymLst->count(); ++i) {
        const int s = SymLst->item(i)->data(Qt::UserRole).toInt();
        // Matches the first entry whose name starts with the text, ignoring case. Empty text
        // matches the first entry, and no match changes nothing.
        if (SymbolName(s).startsWith(text, Qt::CaseInsensitive)) {
            SymLst->setCurrentRow(i);
            ShowPick(s);
            return;
        }
    }
}

void TSetUvoSymRotations::Button5Click()
{
    // With -1, setCurrentCell goes to the title row, which DrawGridSelectCell ignores.
    // SelectedSymbol is set again after the move because the move reselects the cell.
    const int s = FindNextSymbolWithoutVariants(SelectedSymbol);
    SelectedSymbol = s;
    DrawGrid->setCurrentCell(s + 1, std::max(0, DrawGrid->currentColumn()));
    SelectedSymbol = s;
    const int row = ListRowOf(s);
    if (row >= 0) SymLst->setCurrentRow(row);
}

void TSetUvoSymRotations::QZmPClick()
{
    // Zoom stays within 0..TopLevel; each step rebuilds rows and bitmap.
    if (Level + 1 > TopLevel()) return;
    ++Level;
    SetRotationRowHeight();
}

void TSetUvoSymRotations::QZmMClick()
{
    if (Level - 1 < 0) return;
    --Level;
    SetRotationRowHeight();
}

void TSetUvoSymRotations::Button1Click() { done(QDialog::Accepted); }

// Every close runs through here, including Ok, Esc and the close button via reject. While the
// batch runs, nothing happens.
void TSetUvoSymRotations::done(int result)
{
    if (Running) return;
    SaveAltSymbols();
    QDialog::done(result);
}

void TSetUvoSymRotations::closeEvent(QCloseEvent* event)
{
    // A close request during a batch is refused, so the controls the loop uses stay in place.
    if (Running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
