/*
 * Builds the "Link Symbols And Elevations" window, finds or creates the elevation layer, and reads
 * its span and distinct values once. It keeps two vectors mirrored by two lists: AvailableSymbols,
 * the terrain symbols in display order that are not yet linked, shown in SymBox, and
 * LinkedSymbols, the chosen order, shown in ListBox. Each edit changes LinkedSymbols first, then
 * refills the affected list and calls UpdateElevationLinkButtons to work out again which buttons
 * are enabled. "Update Map Now" passes LinkedSymbols, ElevationValues, the layer and the span to
 * BuildElevationShading.
 */
#include "mapedit/forms/TMAPLinkSymsAndElevations.h"

#include "core/Layer_store.h"
#include "mapedit/Elevation_shading.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "state/View_state.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// Gives the symbol's name from the first terrain symbol set, or the number itself when there is no
// set or the index is out of range, so -1 gives "-1".
QString SymbolName(std::int32_t s)
{
    if (TerrainSymbolSets.empty() || s < 0 || static_cast<std::size_t>(s) >= TerrainSymbolSets[0].Symbols.size())
        return QString::number(s);
    return TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(s)].Name;
}

// Callers read the result as 1 for the first button and 2 for the second, and treat any other
// value as the last choice.
int Ask(QWidget* owner, const QString& text, const QStringList& buttons)
{
    return Dialogs::MessageBox(QStringLiteral("Confirm"), text, buttons, owner);
}

}  // namespace

// The window lives on the stack, so it is freed as soon as ShowModal returns.
void MM_AutoSetElevationShadingClick(TMainForm* form)
{
    TMAPLinkSymsAndElevations window(MainWindowWidget(form));
    Dialogs::ShowModal(&window);
}

// FormCreate runs last because it fills the list widgets and labels made here.
TMAPLinkSymsAndElevations::TMAPLinkSymsAndElevations(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPLinkSymsAndElevations"));
    setWindowTitle(QStringLiteral("Link Symbols And Elevations"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(660, 560);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setGeometry(0, 0, 660, 24);
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    OpenFile = file->addAction(QStringLiteral("Open Saved List"));
    OpenFile->setObjectName(QStringLiteral("OpenFile"));
    SaveFile = file->addAction(QStringLiteral("Save Current List"));
    SaveFile->setObjectName(QStringLiteral("SaveFile"));

    const auto label = [this](const char* name, const QString& text, int x, int y, int w, int h = 20) {
        auto* l = new QLabel(text, this);
        if (name) l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, h);
        return l;
    };
    const auto button = [this](const char* name, const QString& caption, int x, int y, int w = 110) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, w, 30);
        return b;
    };
    // Both lists scroll per item, so their vertical scroll bar value is a row index, which TopRow
    // and SetTopRow rely on.
    const auto list = [this](const char* name, int x) {
        auto* w = new QListWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(x, 116, 200, 300);
        w->setSelectionMode(QAbstractItemView::ExtendedSelection);
        w->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        return w;
    };

    auto* note = label(nullptr,
                       QStringLiteral("NOTE: Symbols are matched to elevation ranges in the order they are listed, "
                                      "lower elevations (top)  to higher (bottom) "),
                       8, 30, 644, 36);
    note->setWordWrap(true);
    Label4 = label("Label4", QString(), 8, 70, 200);
    Label5 = label("Label5", QString(), 216, 70, 200);
    Label9 = label("Label9", QString(), 424, 70, 228);
    label(nullptr, QStringLiteral("Available Symbols:"), 8, 94, 200);
    label(nullptr, QStringLiteral("Selected Symbol List:"), 334, 94, 200);
    SymBox = list("SymBox", 8);
    ListBox = list("ListBox", 334);
    AddNow = button("AddNow", QStringLiteral("Add Now"), 214, 116);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(223, 156, 91, 91);
    Image1->setFrameShape(QFrame::Box);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(544, 116, 91, 91);
    Image2->setFrameShape(QFrame::Box);
    Up = button("Up", QStringLiteral("Move Up"), 542, 216, 110);
    Down = button("Down", QStringLiteral("Move Dn"), 542, 252, 110);
    ClearThis = button("ClearThis", QStringLiteral("Clear"), 542, 300, 110);
    Clear = button("Clear", QStringLiteral("Clear ALL"), 542, 336, 110);
    ElevOfSelectedText = label("ElevOfSelectedText", QString(), 334, 420, 318);
    Label7 = label("Label7", QString(), 8, 420, 318);
    auto* hint = label(nullptr,
                       QStringLiteral("Symbols can be added by either double clicking them, or by highlighting one (or "
                                      "more) symbols and clicking \"Add Now\".  "),
                       8, 446, 644, 36);
    hint->setWordWrap(true);
    UpdateNow = button("UpdateNow", QStringLiteral("Update Map Now"), 8, 516, 150);
    Cancel = button("Cancel", QStringLiteral("Cancel"), 542, 516, 110);

    // The item argument of these signals is dropped; the handlers read the current and selected
    // rows themselves.
    connect(SymBox, &QListWidget::itemClicked, this, [this] { SymBoxClick(); });
    connect(SymBox, &QListWidget::itemDoubleClicked, this, [this] { SymBoxDblClick(); });
    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(AddNow, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::AddNowClick);
    connect(ClearThis, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::ClearThisClick);
    connect(Clear, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::ClearClick);
    connect(Up, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::UpClick);
    connect(Down, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::DownClick);
    connect(UpdateNow, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::UpdateNowClick);
    connect(Cancel, &QPushButton::clicked, this, &TMAPLinkSymsAndElevations::CancelClick);
    connect(OpenFile, &QAction::triggered, this, &TMAPLinkSymsAndElevations::OpenFileClick);
    connect(SaveFile, &QAction::triggered, this, &TMAPLinkSymsAndElevations::SaveFileClick);

    FormCreate();
}

// The layer count is taken before the lookup so that growth afterwards shows a layer was added.
void TMAPLinkSymsAndElevations::FormCreate()
{
    ShowTerrainSymbolImage(Image1, -1);
    ShowTerrainSymbolImage(Image2, -1);
    const std::size_t layers = LayerDrawOrder.size();
    ElevLayer = GetOrCreateLayer(LayerElevation);
    if (ElevLayer < 0) ElevLayer = NewElevationLayer();
    // If no layer could be had, the lists stay empty and every button stays disabled.
    if (ElevLayer < 0) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Elevation Layer Allocation error."), {}, this);
        UpdateElevationLinkButtons();
        return;
    }
    // A new elevation layer changes the map, so it is marked modified.
    if (LayerDrawOrder.size() != layers) MapModified = 1;   // the map had no elevation layer
    ElevationSpan(ElevLayer, MinElevation, MaxElevation);
    Label4->setText(QStringLiteral("Min Map Elevation: ") + QString::number(MinElevation));
    Label5->setText(QStringLiteral("Max Map Elevation: ") + QString::number(MaxElevation));
    ElevationValues = ListDistinctElevations(ElevLayer);
    Label9->setText(QStringLiteral("No. of Elevation Vals: ") + QString::number(ElevationValues.size()));
    // LinkedSymbols is cleared before FillAvailableSymbols so that every terrain symbol is
    // offered.
    LinkedSymbols.clear();
    AvailableSymbols.clear();
    FillAvailableSymbols();
    FillLinkedSymbols();
    UpdateElevationLinkButtons();
}

// Rebuilds AvailableSymbols and SymBox together, leaving out linked symbols, so row r of SymBox
// always shows AvailableSymbols[r].
void TMAPLinkSymsAndElevations::FillAvailableSymbols()
{
    std::vector<std::int32_t> order;
    ListSymbolsInDisplayOrder(TerrainSetKind, -1, order);
    AvailableSymbols.clear();
    SymBox->clear();
    for (std::int32_t s : order)
        if (std::find(LinkedSymbols.begin(), LinkedSymbols.end(), s) == LinkedSymbols.end()) {
            AvailableSymbols.push_back(s);
            SymBox->addItem(SymbolName(s));
        }
}

// Row r of ListBox shows LinkedSymbols[r]; refilling drops any selection, so callers select again
// if they need to.
void TMAPLinkSymsAndElevations::FillLinkedSymbols()
{
    ListBox->clear();
    for (std::int32_t s : LinkedSymbols) ListBox->addItem(SymbolName(s));
}

// Disables every button, then enables each one only from the current state, so no earlier state
// carries over.
void TMAPLinkSymsAndElevations::UpdateElevationLinkButtons()
{
    for (QPushButton* b : {Clear, ClearThis, Up, Down, AddNow, UpdateNow}) b->setEnabled(false);
    UpdateNow->setDefault(false);
    ElevOfSelectedText->hide();
    if (!SymBox->selectedItems().isEmpty()) AddNow->setEnabled(true);
    if (ListBox->count() > 0) {
        Clear->setEnabled(true);
        UpdateNow->setEnabled(true);
        UpdateNow->setDefault(true);
    }
    const std::vector<int> selected = SelectedRows(ListBox);
    if (!selected.empty()) {
        ClearThis->setEnabled(true);
        // Up is enabled unless row 0 is selected, and Down unless the last row is; with rows {2,5}
        // selected of 6, Up is on and Down is off.
        Up->setEnabled(selected.front() != 0);
        Down->setEnabled(selected.back() != ListBox->count() - 1);
        if (ListBox->currentRow() >= 0) ShowSelectedElevationRange(ListBox->currentRow());
    }
    Label7->setText(QStringLiteral("Elevation Range Per Symbol: ") +
                    QString::number(ElevationRangePerSymbol(MinElevation, MaxElevation, static_cast<int>(LinkedSymbols.size()))));
}

// ElevationBandOfRow derives the band from the row, the number of links and the span.
void TMAPLinkSymsAndElevations::ShowSelectedElevationRange(int row)
{
    int lo = 0, hi = 0;
    ElevationBandOfRow(row, static_cast<int>(LinkedSymbols.size()), MinElevation, MaxElevation, lo, hi);
    ElevOfSelectedText->setText(QStringLiteral("Elev of Selected Symbol: ") + QString::number(lo) + QStringLiteral(" - ") +
                                QString::number(hi));
    ElevOfSelectedText->show();
}

// The fallback -1 clears the preview if the row is past the end of AvailableSymbols.
void TMAPLinkSymsAndElevations::SymBoxClick()
{
    const int row = SymBox->currentRow();
    if (!SymBox->selectedItems().isEmpty() && row >= 0)
        ShowTerrainSymbolImage(Image1, static_cast<std::size_t>(row) < AvailableSymbols.size()
                                           ? AvailableSymbols[static_cast<std::size_t>(row)] : -1);
    UpdateElevationLinkButtons();
}

void TMAPLinkSymsAndElevations::ListBoxClick()
{
    const int row = ListBox->currentRow();
    if (!ListBox->selectedItems().isEmpty() && row >= 0) {
        ShowTerrainSymbolImage(Image2, static_cast<std::size_t>(row) < LinkedSymbols.size()
                                           ? LinkedSymbols[static_cast<std::size_t>(row)] : -1);
        ShowSelectedElevationRange(row);
    }
    UpdateElevationLinkButtons();
}

// Selected symbols are added to the end in row order, so they take the highest elevation bands.
void TMAPLinkSymsAndElevations::AddNowClick()
{
    for (int row : SelectedRows(SymBox)) {
        if (static_cast<std::size_t>(row) < AvailableSymbols.size())
            LinkedSymbols.push_back(AvailableSymbols[static_cast<std::size_t>(row)]);
        SymBox->item(row)->setSelected(false);
    }
    // The SymBox scroll position is kept across the refill, and ListBox is scrolled to its end;
    // with 20 rows and 10 visible, the top row becomes 11.
    const int top = TopRow(SymBox);
    FillAvailableSymbols();
    SetTopRow(SymBox, top);
    FillLinkedSymbols();
    SetTopRow(ListBox, std::max(0, ListBox->count() + 1 - VisibleRows(ListBox)));
    UpdateElevationLinkButtons();
    ShowTerrainSymbolImage(Image1, -1);
    ShowTerrainSymbolImage(Image2, -1);
    UpdateNow->setEnabled(!LinkedSymbols.empty());
}

// Rows are erased from the back so earlier indices stay valid; with {1,3}, erasing 1 first would
// move the old row 3 to 2.
void TMAPLinkSymsAndElevations::ClearThisClick()
{
    const std::vector<int> rows = SelectedRows(ListBox);
    for (auto at = rows.rbegin(); at != rows.rend(); ++at)
        if (static_cast<std::size_t>(*at) < LinkedSymbols.size()) LinkedSymbols.erase(LinkedSymbols.begin() + *at);
    FillLinkedSymbols();
    UpdateElevationLinkButtons();
    ShowTerrainSymbolImage(Image2, -1);
    if (LinkedSymbols.empty()) UpdateNow->setEnabled(false);
}

// Nothing is cleared unless the first button, OK, is chosen.
void TMAPLinkSymsAndElevations::ClearClick()
{
    if (Ask(this, QStringLiteral("Really want to clear all existing symbol to elevation links?"),
            {QStringLiteral("OK"), QStringLiteral("Cancel")}) != 1)
        return;
    LinkedSymbols.clear();
    FillLinkedSymbols();
    UpdateElevationLinkButtons();
    UpdateNow->setEnabled(false);
}

// The guard makes k-1 valid for every row, since SelectedRows is ascending; swapping in ascending
// order moves a selected block up as one, so {2,3} becomes {1,2} and the row that was at 1 goes to
// 3.
void TMAPLinkSymsAndElevations::UpClick()
{
    std::vector<int> rows = SelectedRows(ListBox);
    if (rows.empty() || rows.front() < 1) return;
    const int top = TopRow(ListBox);
    for (int& k : rows) {
        std::swap(LinkedSymbols[static_cast<std::size_t>(k)], LinkedSymbols[static_cast<std::size_t>(k - 1)]);
        --k;
    }
    FillLinkedSymbols();
    SelectRows(ListBox, rows);
    // The top row is kept unless the first selected row comes within 5 of it; with top 10 and the
    // first row now 12, the top becomes 7.
    SetTopRow(ListBox, std::max(0, std::min(top, rows.front() - 5)));
    UpdateElevationLinkButtons();
}

// This mirrors UpClick, swapping from the back so a selected block moves down as one.
void TMAPLinkSymsAndElevations::DownClick()
{
    std::vector<int> rows = SelectedRows(ListBox);
    const int count = static_cast<int>(LinkedSymbols.size());
    if (rows.empty() || rows.back() >= count - 1) return;
    const int v = VisibleRows(ListBox) - 1;
    // b is the last visible row; it is pushed to at least 5 rows past the last selected row and
    // capped at count, then the top becomes b-v; with 10 visible, top 0 and the last row now 7, b
    // is 12 and the top is 3.
    int b = TopRow(ListBox) + v;
    for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
        std::swap(LinkedSymbols[static_cast<std::size_t>(*at)], LinkedSymbols[static_cast<std::size_t>(*at + 1)]);
        ++*at;
    }
    FillLinkedSymbols();
    if (b < rows.back() + 5) b = rows.back() + 5;
    if (b >= count) b = count;
    SetTopRow(ListBox, std::max(0, b - v));
    SelectRows(ListBox, rows);
    UpdateElevationLinkButtons();
}

// The map is shaded before the question, so Cancel keeps the window open with the shading already
// built; Yes saves and closes, and No closes.
void TMAPLinkSymsAndElevations::UpdateNowClick()
{
    BuildElevationShading(LinkedSymbols, ElevationValues, ElevLayer, MinElevation, MaxElevation);
    RefreshMap(MainForm);
    if (MainForm) MainWindowWidget(MainForm)->update();
    const int answer = Ask(this, QStringLiteral("Would you like to save this list to a file?"),
                           {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")});
    if (answer == 1) SaveElevationLinks(LinkedSymbols);
    if (answer == 1 || answer == 2) accept();
}

// The window closes with reject only when OK is chosen.
void TMAPLinkSymsAndElevations::CancelClick()
{
    if (Ask(this, QStringLiteral("Really want to Exit?"), {QStringLiteral("OK"), QStringLiteral("Cancel")}) == 1) reject();
}

void TMAPLinkSymsAndElevations::OpenFileClick()
{
    // LinkedSymbols is refreshed only when LoadElevationLinks reports success.
    if (!LoadElevationLinks(LinkedSymbols)) return;
    // What the file brought is no longer offered.
    FillAvailableSymbols();
    FillLinkedSymbols();
    UpdateElevationLinkButtons();
}

// Writes LinkedSymbols in its current order, which is the low-to-high order of the bands.
void TMAPLinkSymsAndElevations::SaveFileClick() { SaveElevationLinks(LinkedSymbols); }

// The rows are returned in ascending order, which UpClick, DownClick and ClearThisClick depend on.
std::vector<int> TMAPLinkSymsAndElevations::SelectedRows(const QListWidget* list) const
{
    std::vector<int> rows;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) rows.push_back(r);
    return rows;
}

// Rows out of range are skipped; the current row is set to the first selected row without changing
// the selection, so UpdateElevationLinkButtons shows that row's range.
void TMAPLinkSymsAndElevations::SelectRows(QListWidget* list, const std::vector<int>& rows)
{
    list->clearSelection();
    for (int r : rows)
        if (r >= 0 && r < list->count()) list->item(r)->setSelected(true);
    if (!rows.empty()) list->setCurrentRow(rows.front(), QItemSelectionModel::NoUpdate);
}

// This is the viewport height divided by the height of row 0, at least 1, and 1 for an empty list;
// a 296-pixel viewport with 16-pixel rows gives 18.
int TMAPLinkSymsAndElevations::VisibleRows(const QListWidget* list)
{
    const int item = list->count() > 0 ? list->sizeHintForRow(0) : 0;
    return item > 0 ? std::max(1, list->viewport()->height() / item) : 1;
}

// Because the list scrolls per item, this value is the index of the top visible row.
int TMAPLinkSymsAndElevations::TopRow(const QListWidget* list) { return list->verticalScrollBar()->value(); }

// The scroll bar clamps the value to its range, so rows past the end only scroll as far as they
// can.
void TMAPLinkSymsAndElevations::SetTopRow(QListWidget* list, int row) { list->verticalScrollBar()->setValue(row); }
