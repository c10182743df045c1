/*
 * Dialog that lists the edited set's symbols as a check list and removes the current row's symbol,
 * every checked one, or all of them. ListOrder holds the symbol index of each row, either the
 * set's DisplayOrder or the indices sorted by name. Each row also keeps its index in Qt::UserRole,
 * so removals work on set indices, not row numbers. Every removal goes through RemoveListed, which
 * deletes from the highest index down and rebuilds the list, followed by SaveAndRedraw, which
 * writes the set and refreshes the map window. Updating keeps selection changes made during a
 * refill from reopening a symbol.
 */
#include "symedit/forms/TDeleteSyms.h"

#include "core/Map_file.h"
#include "core/Side_files.h"
#include "core/Link_tables.h"
#include "platform/Message_dialog.h"
#include "state/Window_notify.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "render/General_graphics.h"

#include <QCheckBox>
#include <QCollator>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

TDeleteSyms::TDeleteSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DeleteSyms"));
    setWindowTitle(QStringLiteral("Remove Symbols"));
    setFixedSize(420, 400);
    Syms = new QListWidget(this);
    Syms->setObjectName(QStringLiteral("Syms"));
    Syms->setGeometry(10, 10, 230, 350);
    // Key presses on the list come to eventFilter first, so typed characters can be swallowed.
    Syms->installEventFilter(this);
    SortCB = new QCheckBox(QStringLiteral("Sort"), this);
    SortCB->setObjectName(QStringLiteral("SortCB"));
    SortCB->setGeometry(10, 366, 100, 24);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(260, 10, 124, 124);
    Image1 = new QLabel(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 120, 120);
    SymNmPnl = new QLabel(this);
    SymNmPnl->setObjectName(QStringLiteral("SymNmPnl"));
    SymNmPnl->setGeometry(250, 140, 160, 22);
    SymNmPnl->setAlignment(Qt::AlignCenter);
    auto button = [this](const char* name, const char* text, int y) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(260, y, 150, 30);
        return b;
    };
    DelSym = button("DelSym", "Remove", 180);
    DelAllSel = button("DelAllSel", "Remove All Selected", 216);
    RemAll = button("RemAll", "Remove All", 252);
    CanSym = button("CanSym", "Exit", 360);
    // Row changes made while refilling are ignored; FormActivate and the removal code show the
    // symbol themselves.
    connect(Syms, &QListWidget::currentRowChanged, this, [this] { if (!Updating) SymsClick(); });
    connect(SortCB, &QCheckBox::clicked, this, [this] { SortCBClick(); });
    connect(DelSym, &QPushButton::clicked, this, [this] { DelSymClick(); });
    connect(DelAllSel, &QPushButton::clicked, this, [this] { DelAllSelClick(); });
    connect(RemAll, &QPushButton::clicked, this, [this] { RemAllClick(); });
    connect(CanSym, &QPushButton::clicked, this, [this] { CanSymClick(); });
}

void TDeleteSyms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

bool TDeleteSyms::eventFilter(QObject* watched, QEvent* event)
{
    // Only printable characters are intercepted; arrows and other keys still move through the
    // list.
    if (watched == Syms && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // SymsKeyPress always returns true, so every printable character stops here.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) return SymsKeyPress(key->text().at(0));
    }
    return QDialog::eventFilter(watched, event);
}

void TDeleteSyms::FormActivate()
{
    Updating = true;
    Kind = SymbolEditKind == TerrainSetKind ? TerrainSetKind : UnitSetKind;
    const symbol_data* set = SetOfKind(Kind);
    // The zoom and symbol counts are taken at opening, and UpdateButtons uses SymbolCount from
    // this point.
    ZoomCount = set ? set->ZoomCount : 0;
    SymbolCount = set ? static_cast<int>(set->Symbols.size()) : 0;
    CurrentSymbol = -1;
    // Starts from the set's own order. The Sort box keeps its state between showings, so a checked
    // box sorts again here.
    ListOrder = set ? set->DisplayOrder : std::vector<std::int32_t>{};
    if (SortCB->isChecked()) ApplySort(true);
    FillSymbolList();
    // This selection happens under Updating, so it does not show anything. The explicit SymsClick
    // after Updating is cleared does that.
    if (Syms->count() > 0) Syms->setCurrentRow(0);
    Updating = false;
    SymsClick();
    UpdateButtons();
}

void TDeleteSyms::FillSymbolList()
{
    // The caller's Updating value is restored at the end, so FormActivate's suppression outlasts
    // this refill.
    const bool wasUpdating = Updating;
    Updating = true;
    Syms->clear();
    const symbol_data* set = SetOfKind(Kind);
    const int n = set ? static_cast<int>(set->Symbols.size()) : 0;
    int selected = -1;
    for (std::int32_t s : ListOrder) {
        // Entries outside the set are skipped, so an order longer than the set just shows fewer
        // rows.
        if (s < 0 || s >= n) continue;
        auto* item = new QListWidgetItem(set->Symbols[s].Name, Syms);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The row keeps its symbol index, which stays valid whichever order the rows are in.
        item->setData(Qt::UserRole, s);
        // Remembers the row of the symbol that was shown, so the refill can select it again.
        if (s == CurrentSymbol) selected = Syms->count() - 1;
    }
    // With no rows left, no symbol is current. Otherwise the remembered row is selected, or row 0
    // when that symbol is gone.
    if (Syms->count() == 0) CurrentSymbol = -1;
    else Syms->setCurrentRow(selected >= 0 ? selected : 0);
    Updating = wasUpdating;
}

void TDeleteSyms::SymsClick()
{
    QListWidgetItem* item = Syms->currentItem();
    if (!item) return;
    // The index comes from the row's data, not from its position, because sorting reorders rows.
    CurrentSymbol = item->data(Qt::UserRole).toInt();
    ShowSymbol();
}

void TDeleteSyms::ShowSymbol()
{
    const symbol_data* set = SetOfKind(Kind);
    // With no set or no valid symbol, both the picture and the caption are cleared.
    if (!set || CurrentSymbol < 0 || CurrentSymbol >= static_cast<int>(set->Symbols.size())) {
        Image1->clear();
        SymNmPnl->clear();
        return;
    }
    std::unique_ptr<TBitmap> bitmap;
    // If no bitmap comes back, the previous picture stays in Image1.
    DrawSymbolBitmap(Kind, -1, CurrentSymbol, -1, bitmap);
    if (bitmap) {
        // QImage::scaled ignores the aspect ratio by default, so every symbol fills the 120 by 120
        // box.
        Image1->setPixmap(QPixmap::fromImage(bitmap->Image().scaled(120, 120)));
        bitmap.reset();
    }
    // Shows the name followed by the set index in brackets, for example "Forest [3]".
    SymNmPnl->setText(QStringLiteral("%1 [%2]").arg(set->Symbols[CurrentSymbol].Name).arg(CurrentSymbol));
}

bool TDeleteSyms::SymsKeyPress(QChar key)
{
    // Space toggles the current row's check mark; no other key does anything here.
    if (key == QLatin1Char(' ')) {
        if (QListWidgetItem* item = Syms->currentItem())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    return true;
}

// The order is rebuilt, the rows are refilled, and the current row's symbol is shown again.
void TDeleteSyms::SortCBClick() { ApplySort(SortCB->isChecked()); FillSymbolList(); SymsClick(); }

void TDeleteSyms::ApplySort(bool byName)
{
    const symbol_data* set = SetOfKind(Kind);
    ListOrder.clear();
    if (!set) return;
    // Builds the identity order 0..n-1, which the name sort then rearranges.
    for (int i = 0; i < static_cast<int>(set->Symbols.size()); ++i) ListOrder.push_back(i);
    if (byName) {
        QCollator collator;
        // The collator compares names case-sensitively under the locale's rules. stable_sort keeps
        // equal names in index order.
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::stable_sort(ListOrder.begin(), ListOrder.end(), [&](int a, int b) {
            return collator.compare(set->Symbols[a].Name, set->Symbols[b].Name) < 0;
        });
    } else {
        // When unsorted, the rows follow the set's DisplayOrder again.
        ListOrder = set->DisplayOrder;
    }
}

void TDeleteSyms::RefreshList()
{
    ApplySort(SortCB->isChecked());
    FillSymbolList();
}

void TDeleteSyms::UpdateButtons()
{
    // Uses the count taken at opening: a set that opened with exactly one symbol gets no remove
    // buttons and no Sort box. The count is not updated by later removals.
    const bool on = SymbolCount != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{DelSym, DelAllSel, RemAll, SortCB}) w->setEnabled(on);
}

void TDeleteSyms::RemoveListed(std::vector<std::int32_t> symbols, int row)
{
    // Sorted highest first, with duplicates dropped, so each index is deleted once. If a removal
    // shifts the later symbols down, the indices still waiting are all lower and stay valid.
    std::sort(symbols.begin(), symbols.end(), std::greater<>());
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
    const symbol_data* set = SetOfKind(Kind);
    // The terrain set keeps its first symbol.
    if (Kind == TerrainSetKind && set && static_cast<int>(symbols.size()) >= static_cast<int>(set->Symbols.size()) && !symbols.empty())
        symbols.pop_back();
    // After the trim, a full list of a five-symbol terrain set, {4,3,2,1,0}, deletes 4 down to 1
    // and leaves symbol 0.
    for (std::int32_t s : symbols) DeleteSymbol(Kind, s);
    // With no current symbol, the refill below selects row 0. The row passed in then chooses the
    // final selection.
    CurrentSymbol = -1;
    RefreshList();
    set = SetOfKind(Kind);
    const int n = set ? static_cast<int>(set->Symbols.size()) : 0;
    // The row is kept within the shorter list: with 5 symbols and row 4, removing one leaves row 3
    // selected.
    if (row >= n) row = n - 1;
    if (row >= 0 && row < Syms->count()) {
        Syms->setCurrentRow(row);
        SymsClick();
    } else {
        // When no row remains, CurrentSymbol is -1 and ShowSymbol clears the picture.
        ShowSymbol();
    }
}

void TDeleteSyms::SaveAndRedraw()
{
    // Each kind is written to its own file name. SaveSymbolSet's result decides the changed flag
    // below.
    const bool saved = Kind == TerrainSetKind ? SaveSymbolSet(TerrainSetFileName, TerrainSetKind, -1, 1) : SaveSymbolSet(UnitSetFileName, UnitSetKind, -1, 1);
    // 1 marks the set as holding changes its file lacks; a successful write clears the mark.
    SymEditSetChanged = saved ? 0 : 1;
    RefreshMapWindow();
}

void TDeleteSyms::DelSymClick()
{
    if (CurrentSymbol >= 0) {
        const symbol_data* set = SetOfKind(Kind);
        // The only symbol of a terrain set is never removed, and nothing is saved in that case.
        if (Kind == TerrainSetKind && set && set->Symbols.size() == 1) return;
        // The current row is passed so that the selection stays near where it was.
        RemoveListed({CurrentSymbol}, Syms->currentRow());
    }
    // Runs even when no symbol was current, so the set is still written and the map redrawn.
    SaveAndRedraw();
}

void TDeleteSyms::DelAllSelClick()
{
    const int row = Syms->currentRow();
    std::vector<std::int32_t> checked;
    for (int p = 0; p < Syms->count(); ++p)
        if (Syms->item(p)->checkState() == Qt::Checked) checked.push_back(Syms->item(p)->data(Qt::UserRole).toInt());
    if (!checked.empty()) RemoveListed(checked, row);
    SaveAndRedraw();
}

void TDeleteSyms::RemAllClick()
{
    // An answer of 2 stops before anything is removed.
    if (MessageDlgEx(QStringLiteral("Remove All Symbols?"), QStringLiteral("Are you sure you want to remove all symbols?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Ok|Cancel"))
        == 2)
        return;
    const symbol_data* set = SetOfKind(Kind);
    std::vector<std::int32_t> all;
    if (set)
        for (int i = 0; i < static_cast<int>(set->Symbols.size()); ++i) all.push_back(i);
    // For a terrain set, RemoveListed still keeps symbol 0.
    RemoveListed(all, Syms->currentRow());
    if (Kind == TerrainSetKind) {
        RotatedSymbols.clear();
        // The emptied list is written too, or the old one would come back with the set.
        SaveAltSymbols();
    }
    SaveAndRedraw();
}

void TDeleteSyms::CanSymClick() { done(1); }
