/*
 * Runs the symbol picker: the constructor builds the widgets, and LayOut places them against a
 * fixed base client size, so the list stretches and the bottom row moves when the window is
 * resized. On each show the window is centred over its owner, then FormShow fills the set combo,
 * makes sure the shown set has a listing order, fills the list, selects the row of PickSymbol and
 * draws the preview. A click in the list, a set change, find typing and the sort switch then
 * update PickSymbol, PickSet and the preview, and OK or Cancel end the dialog with 1 or 2.
 * PickLoading keeps the combo and find handlers quiet while FormShow fills the widgets.
 */
#include "game/forms/TSelectSym.h"

#include "platform/Form_place.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The base client size: LayOut adds any growth beyond it to the list and shifts the widgets below
// the list by the same amount.
constexpr int kClientW = 149;
constexpr int kClientH = 399;

// Returns the text after the last backslash, colon or slash, so "C:\sets\army.sym" gives
// "army.sym"; with no separator, cut stays -1 and the whole path comes back.
QString NameWithoutFolder(const QString& path)
{
    int cut = -1;
    for (int i = 0; i < path.size(); ++i)
        if (path[i] == QLatin1Char('\\') || path[i] == QLatin1Char(':') || path[i] == QLatin1Char('/')) cut = i;
    return path.mid(cut + 1);
}

}  // namespace

TSelectSym::TSelectSym(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectSym"));
    setWindowTitle(QStringLiteral("Map/Board Symbols"));
    // A tool window kept on top with a close button; closing it goes through reject(), which
    // answers 2 just like Cancel.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(kClientW, kClientH);

    SymPan = new QWidget(this);
    SymPan->setObjectName(QStringLiteral("SymPan"));
    SymPan->setAutoFillBackground(true);
    Image1 = new QLabel(SymPan);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(42, 9, 60, 60);
    Image1->setScaledContents(true);
    SymNamPan = new QLabel(SymPan);
    SymNamPan->setObjectName(QStringLiteral("SymNamPan"));
    SymNamPan->setGeometry(2, 75, 137, 17);
    SymNamPan->setAlignment(Qt::AlignCenter);
    SymNamPan->setFont(QFont(QStringLiteral("Arial")));

    SymLst = new QListWidget(this);
    SymLst->setObjectName(QStringLiteral("SymLst"));
    SymLst->setUniformItemSizes(true);
    cmboSet = new QComboBox(this);
    cmboSet->setObjectName(QStringLiteral("cmboSet"));
    cmboSet->setCursor(Qt::PointingHandCursor);
    // A placeholder that the first FillSetCombo replaces.
    cmboSet->addItem(QStringLiteral("No Leaders Defined"));
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    SortCB = new QCheckBox(QStringLiteral("Sort"), this);
    SortCB->setObjectName(QStringLiteral("SortCB"));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(9);
    SortCB->setFont(small);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    LayOut();

    // Only a click on an item runs SymLstClick; FindEditChange calls it itself after it moves the
    // current row.
    connect(SymLst, &QListWidget::itemClicked, this, [this] { SymLstClick(); });
    connect(cmboSet, &QComboBox::currentIndexChanged, this, [this] { cmboSetChange(); });
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
    connect(SortCB, &QCheckBox::clicked, this, [this] { SortCBClick(); });
    connect(Button2, &QPushButton::clicked, this, &TSelectSym::Button2Click);
    connect(OkBtn, &QPushButton::clicked, this, &TSelectSym::Button1Click);
}

TSelectSym::~TSelectSym() = default;

// dw and dh are the growth over the base size. For a 200 by 450 window both are 51, so the list
// becomes 194 wide and 273 tall and OK moves to 146, 427.
void TSelectSym::LayOut()
{
    const int w = width(), h = height();
    const int dh = h - kClientH, dw = w - kClientW;
    SymPan->setGeometry(2, 2, 144 + dw, 95);
    SymLst->setGeometry(2, 100, 143 + dw, 222 + dh);
    cmboSet->setGeometry(2, 326 + dh, 143 + dw, 21);
    FindEdit->setGeometry(2, 349 + dh, 143 + dw, 21);
    SortCB->setGeometry(2, 378 + dh, 40, 17);
    Button2->setGeometry(43 + dw, 376 + dh, 50, 20);
    OkBtn->setGeometry(95 + dw, 376 + dh, 50, 20);
}

void TSelectSym::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void TSelectSym::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is centred before FormShow fills it.
    if (parentWidget()) CentreFormOver(this, parentWidget());
    FormShow();
}

void TSelectSym::SetMode(int showButtons, int kind, int symbol, int setIndex)
{
    PickShowButtons = showButtons;
    PickKind = kind;
    PickSymbol = symbol;
    // Only the unit kind keeps the given set index. FormShow later takes PickSet from the combo
    // for kind 2 and sets it to 0 otherwise.
    PickSet = kind == UnitSetKind ? setIndex : 0;
}

void TSelectSym::UpdateCaption()
{
    setWindowTitle(DesignMode == ToolViewContents ? QStringLiteral("Overlay Symbol") : QStringLiteral("Select Symbol"));
}

namespace {

symbol_data* ShownSet(int kind, int set)
{
    // The terrain kind always shows set 0. Both kinds return nullptr when there is nothing to
    // show, and every caller checks for that.
    if (kind == TerrainSetKind) return TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0];
    if (set < 0 || set >= static_cast<int>(UnitSymbolSets.size())) return nullptr;
    return &UnitSymbolSets[std::size_t(set)];
}

// The listing order of the shown set, built by the symbol operations (which work on the current
// unit set: the shown one is made current for the call).
void BuildShownOrder(int mode, int kind, int set)
{
    if (kind != UnitSetKind) {
        BuildSymbolOrder(mode, TerrainSetKind);
        return;
    }
    // The current unit set is swapped only for this call and restored afterwards, so the program's
    // own choice of set is unchanged.
    const std::int8_t saved = CurUnitSet;
    CurUnitSet = static_cast<std::int8_t>(set);
    BuildSymbolOrder(mode, UnitSetKind);
    CurUnitSet = saved;
}

}  // namespace

void TSelectSym::FillSetCombo()
{
    QStringList names;
    if (PickKind == 1) {
        if (!TerrainSymbolSets.empty()) names << NameWithoutFolder(TerrainSymbolSets[0].FileName);
    } else {
        for (const symbol_data& s : UnitSymbolSets) names << NameWithoutFolder(s.FileName);
    }
    // Signals are blocked so that clearing and refilling the combo does not run cmboSetChange; the
    // earlier blocked state is put back.
    const bool blocked = cmboSet->blockSignals(true);
    cmboSet->clear();
    cmboSet->addItems(names);
    // The combo is enabled only when it offers a choice, i.e. with two or more sets.
    cmboSet->setEnabled(names.size() >= 2);
    // The last set is selected, or none (-1) when the list is empty.
    cmboSet->setCurrentIndex(names.isEmpty() ? -1 : int(names.size()) - 1);
    cmboSet->blockSignals(blocked);
}

void TSelectSym::FillSymbolList()
{
    SymLst->clear();
    const symbol_data* set = ShownSet(PickKind, PickSet);
    if (!set) return;
    // Row r shows symbol DisplayOrder[r]. An order entry out of range still gets a row, with no
    // name, so rows stay aligned with the order.
    for (const std::int32_t s : set->DisplayOrder) {
        const QString name = (s >= 0 && s < static_cast<int>(set->Symbols.size())) ? set->Symbols[std::size_t(s)].Name
                                                                                  : QString();
        auto* item = new QListWidgetItem(name, SymLst);
        item->setSizeHint(QSize(0, 13));
    }
}

// PickListIndex ends as the last row whose order entry is PickSymbol, or 0 when none matches; the
// loop stops at whichever is shorter, the order or the list.
void TSelectSym::SelectRowOfPickSymbol()
{
    const symbol_data* set = ShownSet(PickKind, PickSet);
    PickListIndex = 0;
    if (set)
        for (int r = 0; r < static_cast<int>(set->DisplayOrder.size()) && r < SymLst->count(); ++r)
            if (set->DisplayOrder[std::size_t(r)] == PickSymbol) PickListIndex = r;
    if (SymLst->count() > 0) SymLst->setCurrentRow(PickListIndex);
}

void TSelectSym::ShowSelectedSymbol()
{
    const symbol_data* set = ShownSet(PickKind, PickSet);
    const int count = set ? static_cast<int>(set->Symbols.size()) : 0;
    if (count == 0) {
        // Nothing to pick: no preview, and OK stays disabled.
        Image1->clear();
        SymNamPan->clear();
        OkBtn->setEnabled(false);
        return;
    }
    OkBtn->setEnabled(true);
    if (PickSymbol < 0) PickSymbol = 0;
    // A negative pick is stored as 0, but an out-of-range pick is only shown as 0. With 10 symbols
    // and PickSymbol 12, the preview reads "[0]" while PickSymbol stays 12.
    const int shown = PickSymbol < count ? PickSymbol : 0;
    DrawSymbolBitmap(PickKind, PickSet, shown, set->ZoomCount - 1, PickPreview);
    DrawBitmapCentred(PickPreview, Image1->width(), Image1->height());
    if (PickPreview) Image1->setPixmap(QPixmap::fromImage(PickPreview->Image()));
    // The name is followed by the symbol index, e.g. "Tank [4]".
    SymNamPan->setText(set->Symbols[std::size_t(shown)].Name + QStringLiteral(" [") + QString::number(shown) +
                       QStringLiteral("]"));
}

// Rebuilds the order and the rows only; the current row and the preview are not updated here.
void TSelectSym::ApplySortMode(int mode)
{
    BuildShownOrder(mode, PickKind, PickSet);
    FillSymbolList();
}

void TSelectSym::FormShow()
{
    // The flag stays set until the end, so the combo refill and the find text set below do not run
    // their handlers.
    PickLoading = 1;
    OkBtn->setVisible(PickShowButtons != 0);
    Button2->setVisible(PickShowButtons != 0);
    UpdateCaption();
    FillSetCombo();
    if (PickKind == 2) PickSet = cmboSet->currentIndex() < 0 ? 0 : cmboSet->currentIndex();
    else PickSet = 0;
    // The order is rebuilt unsorted only when it is shorter than the symbol list, so an order
    // built earlier, for example a sorted one, is kept.
    if (symbol_data* set = ShownSet(PickKind, PickSet))
        if (set->DisplayOrder.size() < set->Symbols.size()) BuildShownOrder(0, PickKind, PickSet);
    FillSymbolList();
    SelectRowOfPickSymbol();
    ShowSelectedSymbol();
    // This fires FindEditChange, which returns at once because PickLoading is still 1.
    FindEdit->setText(QStringLiteral("search"));
    PickLoading = 0;
}

void TSelectSym::SymLstClick()
{
    const symbol_data* set = ShownSet(PickKind, PickSet);
    const int row = SymLst->currentRow();
    if (!set || row < 0 || row >= static_cast<int>(set->DisplayOrder.size())) return;
    PickListIndex = row;
    PickSymbol = set->DisplayOrder[std::size_t(row)];
    ShowSelectedSymbol();
}

void TSelectSym::cmboSetChange()
{
    // Ignored while loading and for every kind but 2, the only kind whose combo can list more than
    // one set.
    if (PickLoading || PickKind != 2) return;
    PickSet = cmboSet->currentIndex() < 0 ? 0 : cmboSet->currentIndex();
    if (symbol_data* set = ShownSet(PickKind, PickSet))
        if (set->DisplayOrder.size() < set->Symbols.size()) BuildShownOrder(0, PickKind, PickSet);
    FillSymbolList();
    SelectRowOfPickSymbol();
    ShowSelectedSymbol();
}

// Selects the first row whose name starts with the typed text, case-sensitively; empty text
// matches row 0, and with no match the selection stays.
void TSelectSym::FindEditChange()
{
    if (PickLoading) return;
    const QString t = FindEdit->text();
    for (int r = 0; r < SymLst->count(); ++r) {
        if (SymLst->item(r)->text().startsWith(t, Qt::CaseSensitive)) {
            SymLst->setCurrentRow(r);
            SymLstClick();
            return;
        }
    }
}

// Checked sorts with mode 1; unchecked goes back to mode 0.
void TSelectSym::SortCBClick() { ApplySortMode(SortCB->isChecked() ? 1 : 0); }

void TSelectSym::Button1Click() { done(1); }

void TSelectSym::Button2Click() { done(2); }
