/*
 * Edits the per-view alternate symbols of the terrain or unit set being edited, working directly
 * on the set that SetOfKind returns. The grid has one row per symbol, showing its name and its own
 * image, then one column per view holding that view's alternate symbol drawn at the grid zoom.
 * Clicking a cell sets SelSymbol and SelView, clicking the right-hand list sets ListSymbol, and
 * "Set As Game View" stores ListSymbol into the chosen cell. View names live in the set's
 * ViewNames, and entry v of each symbol's GameViews belongs to view v, so adding or removing a
 * view resizes or erases that entry in every symbol. The add, rename and remove buttons swap the
 * main panel for an input panel whose Ok applies the mode kept in InputMode; every change marks
 * the set changed, and closing runs SaveAltSymbols once.
 */
#include "symedit/forms/TJEXAltSyms.h"

#include "core/Side_files.h"
#include "platform/Wait_cursor.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "render/General_graphics.h"

#include <QCheckBox>
#include <QCollator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {
// This is the width of each of the two side panels. The grid gets the rest of the 900-pixel
// window: 900-500-24 = 376.
constexpr int kPanelWidth = 250;
}

// Any kind other than the terrain kind is treated as the unit kind.
TJEXAltSyms::TJEXAltSyms(QWidget* owner, int kind) : QDialog(owner), Kind(kind == TerrainSetKind ? TerrainSetKind : UnitSetKind)
{
    setObjectName(QStringLiteral("JEXAltSyms"));
    setWindowTitle(QStringLiteral("Alternate Symbols"));
    resize(900, 560);
    DrawGrid = new QTableWidget(this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    DrawGrid->setGeometry(8, 8, 900 - 2 * kPanelWidth - 24, 544);
    DrawGrid->setStyleSheet(QStringLiteral("QTableWidget { background: black; color: white; gridline-color: #404040; }"));
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->verticalHeader()->hide();
    DrawGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    pnl_Main = new QWidget(this);
    pnl_Main->setObjectName(QStringLiteral("pnl_Main"));
    // The main panel starts at 900-500-8 = 392 and the preview panel at 900-250 = 650, so both sit
    // to the right of the grid.
    pnl_Main->setGeometry(900 - 2 * kPanelWidth - 8, 8, kPanelWidth, 544);
    auto label = [](QWidget* parent, const char* name, const QString& text, int y) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(8, y, kPanelWidth - 16, 22);
        return l;
    };
    auto button = [](QWidget* parent, const char* name, const char* text, int y) {
        auto* b = new QPushButton(QString::fromUtf8(text), parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(8, y, kPanelWidth - 16, 30);
        return b;
    };
    lbl_MainHdr = label(pnl_Main, "lbl_MainHdr", QStringLiteral("View:-"), 8);
    Label1 = label(pnl_Main, "Label1", QStringLiteral("Selected: -"), 34);
    btn_AddView = button(pnl_Main, "btn_AddView", "Add View", 64);
    btn_NameView = button(pnl_Main, "btn_NameView", "Rename View", 100);
    btn_XView = button(pnl_Main, "btn_XView", "Remove View", 136);
    btn_XViewSym = button(pnl_Main, "btn_XViewSym", "Clear View Symbol", 172);
    CheckBox1 = new QCheckBox(QStringLiteral("Can Rotate"), pnl_Main);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 210, kPanelWidth - 16, 24);
    ZPanel = new QWidget(pnl_Main);
    ZPanel->setObjectName(QStringLiteral("ZPanel"));
    ZPanel->setGeometry(8, 244, kPanelWidth - 16, 32);
    QZmP = new QToolButton(ZPanel);
    QZmP->setObjectName(QStringLiteral("QZmP"));
    QZmP->setText(QStringLiteral("+"));
    QZmP->setGeometry(0, 0, 32, 28);
    QZmM = new QToolButton(ZPanel);
    QZmM->setObjectName(QStringLiteral("QZmM"));
    QZmM->setText(QStringLiteral("-"));
    QZmM->setGeometry(40, 0, 32, 28);

    // The input panel is given no geometry here. ShowViewInput lays it over the main panel when it
    // is shown.
    pnl_Input = new QWidget(this);
    pnl_Input->setObjectName(QStringLiteral("pnl_Input"));
    lbl_InputMode = label(pnl_Input, "lbl_InputMode", QString(), 8);
    lbl_Input = label(pnl_Input, "lbl_Input", QString(), 34);
    lbl_Input->setWordWrap(true);
    lbl_Input->setFixedHeight(40);
    edit_ViewName = new QLineEdit(pnl_Input);
    edit_ViewName->setObjectName(QStringLiteral("edit_ViewName"));
    edit_ViewName->setGeometry(8, 80, kPanelWidth - 16, 26);
    btn_NewAccept = new QPushButton(QStringLiteral("Ok"), pnl_Input);
    btn_NewAccept->setObjectName(QStringLiteral("btn_NewAccept"));
    btn_NewAccept->setGeometry(8, 116, 100, 30);
    btn_NewCancel = new QPushButton(QStringLiteral("Cancel"), pnl_Input);
    btn_NewCancel->setObjectName(QStringLiteral("btn_NewCancel"));
    btn_NewCancel->setGeometry(116, 116, 100, 30);

    pnl_Preview = new QWidget(this);
    pnl_Preview->setObjectName(QStringLiteral("pnl_Preview"));
    pnl_Preview->setGeometry(900 - kPanelWidth, 8, kPanelWidth - 8, 544);
    Image1 = new QLabel(pnl_Preview);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 0, 120, 120);
    Image1->setScaledContents(true);
    FindEdit = new QLineEdit(pnl_Preview);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setGeometry(8, 128, kPanelWidth - 24, 26);
    SymLst = new QListWidget(pnl_Preview);
    SymLst->setObjectName(QStringLiteral("SymLst"));
    SymLst->setGeometry(8, 160, kPanelWidth - 24, 280);
    CheckBox4 = new QCheckBox(QStringLiteral("Sort List"), pnl_Preview);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setGeometry(8, 444, 120, 24);
    btn_SetViewSym = new QPushButton(QStringLiteral("Set As Game View"), pnl_Preview);
    btn_SetViewSym->setObjectName(QStringLiteral("btn_SetViewSym"));
    btn_SetViewSym->setGeometry(8, 472, kPanelWidth - 24, 30);
    Button1 = new QPushButton(QStringLiteral("Done"), pnl_Preview);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 508, kPanelWidth - 24, 30);

    // cellClicked gives (row, column), but DrawGridSelectCell takes (column, row), so the
    // arguments are swapped here.
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this](int r, int c) { DrawGridSelectCell(c, r); });
    connect(SymLst, &QListWidget::itemClicked, this, [this] { SymLstClick(); });
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
    connect(edit_ViewName, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
    connect(btn_SetViewSym, &QPushButton::clicked, this, [this] { btn_SetViewSymClick(); });
    connect(btn_XViewSym, &QPushButton::clicked, this, [this] { btn_XViewSymClick(); });
    connect(btn_AddView, &QPushButton::clicked, this, [this] { btn_AddViewClick(); });
    connect(btn_NameView, &QPushButton::clicked, this, [this] { btn_NameViewClick(); });
    connect(btn_XView, &QPushButton::clicked, this, [this] { btn_XViewClick(); });
    connect(btn_NewAccept, &QPushButton::clicked, this, [this] { btn_NewAcceptClick(); });
    connect(btn_NewCancel, &QPushButton::clicked, this, [this] { btn_NewCancelClick(); });
    connect(QZmP, &QToolButton::clicked, this, [this] { QZmPClick(); });
    connect(QZmM, &QToolButton::clicked, this, [this] { QZmMClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // FormCreate runs last because it fills the widgets made above.
    FormCreate();
}

TJEXAltSyms::~TJEXAltSyms() = default;

// The set is looked up through SetOfKind on each call rather than kept. It is null when no set of
// the kind is loaded.
symbol_data* TJEXAltSyms::Set() const { return SetOfKind(Kind); }

int TJEXAltSyms::ViewCount() const
{
    const symbol_data* set = Set();
    return set ? static_cast<int>(set->ViewNames.size()) : 0;
}

// This sets the same set-level dirty flag that the symbol panel asks about before it lets a set
// go.
void TJEXAltSyms::SetEdited() { SymEditSetChanged = 1; }

void TJEXAltSyms::FormCreate()
{
    InputMode = 0;
    pnl_Input->hide();
    setWindowTitle(Kind == TerrainSetKind ? QStringLiteral("Terrain Sym Game Views") : QStringLiteral("Unit Sym Game Views"));
    const symbol_data* set = Set();
    // The level shown lies within the edited set's levels.
    const int levels = set ? set->ZoomCount : 0;
    // Example: BaseZoomLevel 5 with 4 levels gives 3. No set gives 0.
    Zoom = std::clamp(BaseZoomLevel, 0, std::max(levels - 1, 0));
    if (set) ListOrder = set->DisplayOrder;
    SizeViewGrid();
    FillViewSymbolList();
    // Nothing is selected at first, so the buttons and the rotate box that depend on a cell start
    // disabled.
    SelSymbol = SelView = -1;
    lbl_MainHdr->setText(QStringLiteral("View:-"));
    for (QWidget* w : std::initializer_list<QWidget*>{btn_NameView, btn_XView, btn_SetViewSym, btn_XViewSym}) w->setEnabled(false);
    CheckBox1->setEnabled(false);
    if (SymLst->count() > 0) {
        SymLst->setCurrentRow(0);
        ShowListSymbol();
    }
    RepaintGrid();
}

void TJEXAltSyms::SizeViewGrid()
{
    // Unit rows are 60 pixels high. Terrain rows are one and a half cell heights at the current
    // zoom, so a 40-pixel cell gives 60, and 60 is kept when the cell height is 0 or less. The
    // icons follow the row height, and the grid is redrawn because its images depend on Zoom.
    int height = 60;
    if (Kind == TerrainSetKind) {
        int h, w;
        GetZoomCellSize(Zoom, h, w);
        if (h > 0) height = h + h / 2;
    }
    rowHeight_ = height;
    DrawGrid->verticalHeader()->setDefaultSectionSize(rowHeight_);
    DrawGrid->setIconSize(QSize(rowHeight_, rowHeight_));
    RepaintGrid();
}

void TJEXAltSyms::FillViewSymbolList()
{
    SymLst->clear();
    symbol_data* set = Set();
    if (!set) return;
    const int views = ViewCount();
    // ListOrder entries outside the symbol range are skipped. Each listed symbol's GameViews is
    // grown to the view count so that it can be indexed by view. Each item carries its symbol
    // index in UserRole, because list rows and symbol indices differ.
    for (std::int32_t s : ListOrder) {
        if (s < 0 || s >= static_cast<int>(set->Symbols.size())) continue;
        std::vector<GameViewSyms_struct>& list = set->Symbols[s].GameViews;
        if (static_cast<int>(list.size()) < views) list.resize(views);
        auto* item = new QListWidgetItem(QStringLiteral("%1) %2").arg(s).arg(set->Symbols[s].Name), SymLst);
        item->setData(Qt::UserRole, s);
    }
}

void TJEXAltSyms::ShowListSymbol()
{
    QListWidgetItem* item = SymLst->currentItem();
    if (!item) return;
    // The preview is drawn at the set's last zoom level, not at the grid's. The set button is
    // enabled only when a cell with a view is already chosen.
    ListSymbol = item->data(Qt::UserRole).toInt();
    const symbol_data* set = Set();
    const int last = set ? set->ZoomCount - 1 : 0;
    Image1->setPixmap(DrawViewSymbol(ListSymbol, last));
    if (SelSymbol >= 0 && SelView >= 0) btn_SetViewSym->setEnabled(true);
}

QPixmap TJEXAltSyms::DrawViewSymbol(int symbol, int zoom) const
{
    std::unique_ptr<TBitmap> bitmap;
    // An empty pixmap is returned when DrawSymbolBitmap leaves the bitmap unset.
    DrawSymbolBitmap(Kind, -1, symbol, zoom, bitmap);
    QPixmap out;
    if (bitmap) out = QPixmap::fromImage(bitmap->Image());
    return out;
}

void TJEXAltSyms::RepaintGrid()
{
    const symbol_data* set = Set();
    const int views = ViewCount();
    const int n = set ? static_cast<int>(set->Symbols.size()) : 0;
    // There are two fixed columns, name and own image, then one column per view. Every call
    // rebuilds all rows and columns from the set and replaces every item.
    DrawGrid->setColumnCount(views + 2);
    DrawGrid->setRowCount(n);
    QStringList heads{QStringLiteral("Name"), QStringLiteral("Symbol")};
    // A view with an empty name shows "-".
    for (int v = 0; v < views; ++v) heads << (set->ViewNames[v].isEmpty() ? QStringLiteral("-") : set->ViewNames[v]);
    DrawGrid->setHorizontalHeaderLabels(heads);
    for (int r = 0; r < n; ++r) {
        const symbol_data_struct& sym = set->Symbols[r];
        auto* name = new QTableWidgetItem(sym.Name);
        DrawGrid->setItem(r, 0, name);
        auto* own = new QTableWidgetItem();
        own->setData(Qt::DecorationRole, DrawViewSymbol(r, Zoom));
        DrawGrid->setItem(r, 1, own);
        for (int v = 0; v < views; ++v) {
            auto* cell = new QTableWidgetItem();
            if (v < static_cast<int>(sym.GameViews.size())) {
                const int alt = sym.GameViews[v].AltSymbol;
                // An AltSymbol outside the symbol range, such as -1 after clearing, leaves the
                // cell blank.
                if (alt >= 0 && alt < n) cell->setData(Qt::DecorationRole, DrawViewSymbol(alt, Zoom));
            }
            DrawGrid->setItem(r, v + 2, cell);
        }
    }
}

void TJEXAltSyms::DrawGridSelectCell(int column, int row)
{
    // The rotate box still belongs to the previous cell, so it is stored before SelSymbol and
    // SelView change.
    StoreCanRotate();
    const symbol_data* set = Set();
    if (!set) return;
    SelSymbol = row;
    // Columns 0 and 1 give SelView -2 and -1, which take the else branch: no view is chosen.
    SelView = column - 2;
    if (SelSymbol >= 0 && SelSymbol < static_cast<int>(set->Symbols.size()))
        Label1->setText(QStringLiteral("Sym: ") + set->Symbols[SelSymbol].Name);
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(Kind == UnitSetKind);
    btn_AddView->setEnabled(true);
    if (SelView >= 0 && SelView < ViewCount()) {
        const std::vector<GameViewSyms_struct>& list = set->Symbols[SelSymbol].GameViews;
        // A symbol whose list is shorter than the view count reads a default entry.
        const GameViewSyms_struct entry = SelView < static_cast<int>(list.size()) ? list[SelView] : GameViewSyms_struct{};
        if (Kind == UnitSetKind) CheckBox1->setChecked(entry.AltValue != 0);
        btn_NameView->setEnabled(true);
        btn_XView->setEnabled(true);
        btn_SetViewSym->setEnabled(true);
        btn_XViewSym->setEnabled(entry.AltSymbol >= 0);
        lbl_MainHdr->setText(set->ViewNames[SelView]);
    } else {
        SelView = -1;
        for (QWidget* w : std::initializer_list<QWidget*>{btn_NameView, btn_XView, btn_SetViewSym, btn_XViewSym}) w->setEnabled(false);
        lbl_MainHdr->setText(QStringLiteral("View:-"));
    }
}

void TJEXAltSyms::StoreCanRotate()
{
    symbol_data* set = Set();
    // Only unit sets keep the rotate flag, and only for a valid selected cell. The flag is stored
    // in AltValue as 1 or 0, and the set is marked changed only when the value differs.
    if (Kind != UnitSetKind || !set || SelSymbol < 0 || SelSymbol >= static_cast<int>(set->Symbols.size()) || SelView < 0
        || SelView >= ViewCount())
        return;
    std::vector<GameViewSyms_struct>& list = set->Symbols[SelSymbol].GameViews;
    if (static_cast<int>(list.size()) <= SelView) list.resize(SelView + 1);
    const int value = CheckBox1->isChecked() ? 1 : 0;
    if (list[SelView].AltValue != value) SetEdited();
    list[SelView].AltValue = value;
}

void TJEXAltSyms::SymLstClick() { ShowListSymbol(); }

void TJEXAltSyms::FindEditChange()
{
    const symbol_data* set = Set();
    if (!set || SymLst->count() == 0) return;
    const QString text = FindEdit->text();
    int row = 0;
    // Selects the first list row whose symbol name starts with the text, ignoring case. Empty text
    // goes back to row 0, and no match leaves the selection alone.
    if (!text.isEmpty()) {
        row = -1;
        for (int p = 0; p < SymLst->count() && row < 0; ++p) {
            const int s = SymLst->item(p)->data(Qt::UserRole).toInt();
            if (set->Symbols[s].Name.startsWith(text, Qt::CaseInsensitive)) row = p;
        }
        if (row < 0) return;
    }
    SymLst->setCurrentRow(row);
    ShowListSymbol();
}

void TJEXAltSyms::CheckBox4Click()
{
    const WaitCursor wait;
    const symbol_data* set = Set();
    if (!set) return;
    ListOrder.clear();
    // Sorting starts from every index 0..n-1, and stable_sort keeps equal names in index order.
    // Unchecking the box goes back to the set's DisplayOrder rather than to plain index order.
    for (int i = 0; i < static_cast<int>(set->Symbols.size()); ++i) ListOrder.push_back(i);
    if (CheckBox4->isChecked()) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::stable_sort(ListOrder.begin(), ListOrder.end(),
                         [&](int a, int b) { return collator.compare(set->Symbols[a].Name, set->Symbols[b].Name) < 0; });
    } else {
        ListOrder = set->DisplayOrder;
    }
    FillViewSymbolList();
}

void TJEXAltSyms::btn_SetViewSymClick()
{
    symbol_data* set = Set();
    if (!set || SelSymbol < 0 || SelSymbol >= static_cast<int>(set->Symbols.size()) || SelView < 0 || SelView >= ViewCount()
        || ListSymbol < 0)
        return;
    std::vector<GameViewSyms_struct>& list = set->Symbols[SelSymbol].GameViews;
    // The list is grown so that the view's entry exists, and the list symbol is stored as
    // AltSymbol. The rotate box is then stored for the same cell.
    if (static_cast<int>(list.size()) <= SelView) list.resize(SelView + 1);
    list[SelView].AltSymbol = ListSymbol;
    SetEdited();
    StoreCanRotate();
    btn_XViewSym->setEnabled(true);
    RepaintGrid();
}

void TJEXAltSyms::btn_XViewSymClick()
{
    symbol_data* set = Set();
    if (!set || SelSymbol < 0 || SelSymbol >= static_cast<int>(set->Symbols.size()) || SelView < 0) return;
    std::vector<GameViewSyms_struct>& list = set->Symbols[SelSymbol].GameViews;
    // A list too short to hold the view has no alternate there. The set is marked changed either
    // way.
    if (SelView < static_cast<int>(list.size())) list[SelView].AltSymbol = -1;
    SetEdited();
    RepaintGrid();
    btn_XViewSym->setEnabled(false);
}

void TJEXAltSyms::ShowViewInput(int mode, int view)
{
    const symbol_data* set = Set();
    InputMode = mode;
    // The input panel takes the main panel's place and size. Mode 1 adds a view, 2 renames it and
    // 3 removes it; for removal the name is shown read-only.
    pnl_Input->setGeometry(pnl_Main->geometry());
    pnl_Main->hide();
    pnl_Input->show();
    edit_ViewName->setReadOnly(mode == 3);
    if (mode == 1) {
        lbl_InputMode->setText(QStringLiteral("Add New View"));
        edit_ViewName->setText(QStringLiteral("New View"));
        lbl_Input->setText(QStringLiteral("Enter a name for the alternate symbol view:"));
    } else {
        const QString name = set && view >= 0 && view < ViewCount() ? set->ViewNames[view] : QString();
        lbl_InputMode->setText(mode == 2 ? QStringLiteral("Rename View") : QStringLiteral("Remove View"));
        edit_ViewName->setText(name);
        lbl_Input->setText(mode == 2 ? QStringLiteral("Enter a new name for the alternate symbol view:")
                                     : QStringLiteral("Delete alternate symbol view?"));
    }
}

void TJEXAltSyms::btn_AddViewClick()
{
    // The rotate box is stored first, as before any other change to the views.
    StoreCanRotate();
    ShowViewInput(1, -1);
}

void TJEXAltSyms::btn_NameViewClick()
{
    if (SelView >= 0) ShowViewInput(2, SelView);
}

void TJEXAltSyms::btn_XViewClick()
{
    if (SelView >= 0) ShowViewInput(3, SelView);
}

void TJEXAltSyms::ShowMainPanel()
{
    InputMode = 0;
    pnl_Input->hide();
    pnl_Main->show();
}

void TJEXAltSyms::btn_NewAcceptClick()
{
    const int mode = InputMode;
    InputMode = 0;
    const QString name = edit_ViewName->text();
    symbol_data* set = Set();
    if (mode >= 1 && mode <= 3 && name.isEmpty()) return;   // the panel stays; the next "Ok" only goes back
    if (set) {
        const int views = ViewCount();
        if (mode == 1) {
            // View v is entry v of every list: the lists reach the new view's place first.
            for (symbol_data_struct& sym : set->Symbols) sym.GameViews.resize(views + 1);
            set->ViewNames.push_back(name);
            SetEdited();
        } else if (mode == 2 && SelView >= 0 && SelView < views) {
            set->ViewNames[SelView] = name;
            lbl_MainHdr->setText(QStringLiteral("View: ") + name);
            SetEdited();
        } else if (mode == 3 && SelView >= 0 && SelView < views) {
            // Removing a view erases its name and entry SelView in every list that has one, which
            // shifts later views left: views {a,b,c} without b leave {a,c}. The selection is
            // dropped because its column is gone.
            set->ViewNames.erase(set->ViewNames.begin() + SelView);
            for (symbol_data_struct& sym : set->Symbols)
                if (SelView < static_cast<int>(sym.GameViews.size())) sym.GameViews.erase(sym.GameViews.begin() + SelView);
            SelView = -1;
            lbl_MainHdr->setText(QStringLiteral("View:-"));
            for (QWidget* w : std::initializer_list<QWidget*>{btn_NameView, btn_XView, btn_SetViewSym, btn_XViewSym})
                w->setEnabled(false);
            SetEdited();
        }
    }
    // The grid is rebuilt and the main panel shown again, whichever mode ran.
    RepaintGrid();
    ShowMainPanel();
}

void TJEXAltSyms::btn_NewCancelClick() { ShowMainPanel(); }

void TJEXAltSyms::QZmPClick()
{
    const symbol_data* set = Set();
    // Zoom stays within 0..ZoomCount-1. Each step resizes the rows and redraws the grid.
    if (set && Zoom + 1 < set->ZoomCount) ++Zoom;
    SizeViewGrid();
}

void TJEXAltSyms::QZmMClick()
{
    if (Zoom > 0) --Zoom;
    SizeViewGrid();
}

void TJEXAltSyms::Button1Click()
{
    // The rotate box of the selected cell is stored before closing, because otherwise it is stored
    // only by later actions in the window.
    StoreCanRotate();
    done(1);
}

void TJEXAltSyms::done(int result)
{
    // closed_ makes SaveAltSymbols run only once, even if done is reached a second time.
    if (!closed_) {
        closed_ = true;
        SaveAltSymbols();
    }
    QDialog::done(result);
}
