/*
 * A dialog that edits MapSheets, the list of map sheets, each a rectangle of cells with its own
 * numbering settings. LoadMapSheet copies the selected sheet into member fields, ShowSheetFields
 * puts those into the widgets, and the handlers update the members and set Changed. StoreMapSheet
 * writes them back, appending when a new sheet is pending and overwriting the selected one
 * otherwise. Locked is raised while code fills the widgets so their change handlers do not take
 * the filled text as user edits. Before the working sheet is replaced, AskSaveSheetChanges offers
 * to save it.
 */
#include "mapstruct/forms/TMAPGridNumbering.h"

#include "platform/Named_widget.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "mapstruct/Map_sheets.h"
#include "platform/TUpDown.h"
#include "platform/Message_dialog.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "state/View_state.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The shared pointer to the dialog; the destructor clears it only when it points at the object
// being destroyed.
TMAPGridNumbering* MAPGridNumbering = nullptr;

namespace {

// The number in a text; a text without digits counts as 0.
int NumberOf(const QString& text)
{
    // Digits are gathered from anywhere in the text, so "a1b2" reads as 12.
    const QString digits = DigitsOnly(text);
    if (digits.isEmpty()) return 0;
    bool ok = false;
    // At most 9 digits are kept, so the value fits an int: the most is 999,999,999.
    const qlonglong v = digits.left(9).toLongLong(&ok);
    const int n = ok ? static_cast<int>(v) : 0;
    // The sign comes only from a leading '-' after trimming: "-12a3" gives digits "123" and
    // returns -123.
    return text.trimmed().startsWith(QLatin1Char('-')) ? -n : n;
}

}  // namespace

// Widgets are built before Connect so every pointer it uses exists; the dialog stays hidden until
// shown.
TMAPGridNumbering::TMAPGridNumbering(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPGridNumbering"));
    setWindowTitle(QStringLiteral("Map Grid Numbering"));
    BuildLayout();
    Connect();
    hide();
}

TMAPGridNumbering::~TMAPGridNumbering()
{
    if (MAPGridNumbering == this) MAPGridNumbering = nullptr;
}

void TMAPGridNumbering::BuildLayout()
{
    auto* outer = new QHBoxLayout(this);

    // ---- sheets ----
    auto* left = new QVBoxLayout;
    MpShtBox = Named(new QGroupBox(QStringLiteral("Map Sheets"), this), "MpShtBox");
    auto* ml = new QVBoxLayout(MpShtBox);
    // The sheet table starts with one blank row; ListSheetNames and ClearVars keep at least one
    // row, so the table never shows empty.
    ShtLst = Named(new QTableWidget(1, 1, MpShtBox), "ShtLst");
    ShtLst->horizontalHeader()->hide();
    ShtLst->verticalHeader()->hide();
    ShtLst->horizontalHeader()->setStretchLastSection(true);
    ShtLst->setSelectionBehavior(QAbstractItemView::SelectRows);
    ShtLst->setSelectionMode(QAbstractItemView::SingleSelection);
    ShtLst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShtLst->setMinimumWidth(160);
    ml->addWidget(ShtLst);
    left->addWidget(MpShtBox, 1);
    auto* buttons = new QGridLayout;
    NewBtn = Named(new QPushButton(QStringLiteral("New"), this), "NewBtn");
    SaveBtn = Named(new QPushButton(QStringLiteral("Save"), this), "SaveBtn");
    RemBtn = Named(new QPushButton(QStringLiteral("Remove"), this), "RemBtn");
    ExitBtn = Named(new QPushButton(QStringLiteral("Done"), this), "ExitBtn");
    buttons->addWidget(NewBtn, 0, 0);
    buttons->addWidget(SaveBtn, 0, 1);
    buttons->addWidget(RemBtn, 1, 0);
    buttons->addWidget(ExitBtn, 1, 1);
    left->addLayout(buttons);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    // ---- name ----
    NameBox = Named(new QGroupBox(QStringLiteral("Sheet Name"), this), "NameBox");
    auto* nl = new QHBoxLayout(NameBox);
    MSName = Named(new QLineEdit(NameBox), "MSName");
    MSName->setMaxLength(40);
    nl->addWidget(MSName);
    right->addWidget(NameBox);

    // ---- cell numbering ----
    SizeBox = Named(new QGroupBox(QStringLiteral("Cell Numbering"), this), "SizeBox");
    auto* sl = new QGridLayout(SizeBox);
    sl->addWidget(new QLabel(QStringLiteral("No. of Row Chars:"), SizeBox), 0, 0);
    NRCLab = Named(new QLabel(QStringLiteral("2"), SizeBox), "NRCLab");
    UpDown1 = new TUpDown(SizeBox, QStringLiteral("UpDown1"), 1, 6, 1, 2);
    sl->addWidget(NRCLab, 0, 1);
    sl->addWidget(UpDown1, 0, 2);
    sl->addWidget(new QLabel(QStringLiteral("No. of Col Chars:"), SizeBox), 1, 0);
    NCCLab = Named(new QLabel(QStringLiteral("2"), SizeBox), "NCCLab");
    UpDown2 = new TUpDown(SizeBox, QStringLiteral("UpDown2"), 1, 6, 1, 2);
    sl->addWidget(NCCLab, 1, 1);
    sl->addWidget(UpDown2, 1, 2);
    // The grid whose columns 1 and 2 PlaceValueFields swaps between row and column values.
    values_ = new QGridLayout;
    SLB1 = Named(new QLabel(QStringLiteral("Row"), SizeBox), "SLB1");
    SLB2 = Named(new QLabel(QStringLiteral("Col"), SizeBox), "SLB2");
    values_->addWidget(SLB1, 0, 1);
    values_->addWidget(SLB2, 0, 2);
    values_->addWidget(new QLabel(QStringLiteral("First:"), SizeBox), 1, 0);
    values_->addWidget(new QLabel(QStringLiteral("Last:"), SizeBox), 2, 0);
    // The maximum length of 2 is a start value; ShowSheetFields and the char-count arrows reset it
    // to the row or column char count. The Last fields are read-only because ShowLastValues
    // computes them.
    auto field = [&](const char* name, bool readOnly) {
        auto* e = Named(new QLineEdit(SizeBox), name);
        e->setMaximumWidth(80);
        e->setMaxLength(2);
        e->setReadOnly(readOnly);
        return e;
    };
    TLRV = field("TLRV", false);
    LRRV = field("LRRV", true);
    TLCV = field("TLCV", false);
    LRCV = field("LRCV", true);
    sl->addLayout(values_, 2, 0, 1, 3);
    auto* hw = new QHBoxLayout;
    hw->addWidget(new QLabel(QStringLiteral("Height:"), SizeBox));
    HtL = Named(new QLineEdit(SizeBox), "HtL");
    HtL->setMaxLength(4);
    HtL->setMaximumWidth(60);
    hw->addWidget(HtL);
    hw->addWidget(new QLabel(QStringLiteral("Width:"), SizeBox));
    WdL = Named(new QLineEdit(SizeBox), "WdL");
    WdL->setMaxLength(4);
    WdL->setMaximumWidth(60);
    hw->addWidget(WdL);
    hw->addStretch();
    sl->addLayout(hw, 3, 0, 1, 3);
    // Placed once here using the starting ColsFirst; it needs all four value fields and both
    // captions to exist.
    PlaceValueFields();
    right->addWidget(SizeBox);

    // ---- style: six pairs of choices ----
    StyleBox = Named(new QGroupBox(QStringLiteral("Numbering Style"), this), "StyleBox");
    auto* yl = new QGridLayout(StyleBox);
    struct Pair {
        QRadioButton** a;
        const char* aName;
        const char* aCaption;
        QRadioButton** b;
        const char* bName;
        const char* bCaption;
    };
    // Each pair goes into its own QButtonGroup. All twelve buttons share StyleBox as parent, so
    // without the groups Qt's auto-exclusivity would let only one of them be checked at a time.
    const Pair pairs[] = {
        {&RwCl, "RwCl", "Rows and Cols", &ClRw, "ClRw", "Cols and Rows"},
        {&NmRw, "NmRw", "Numeric Rows", &AlRw, "AlRw", "Alpha Rows"},
        {&NmCl, "NmCl", "Numeric Cols", &AlCl, "AlCl", "Alpha Cols"},
        {&RwIncR, "RwIncR", "Rows Increase Down", &RwIncL, "RwIncL", "Rows Increase Up"},
        {&ClIncD, "ClIncD", "Cols Increase Right", &ClIncU, "ClIncU", "Cols Increase Left"},
        {&FHD, "FHD", "First Hex Down", &FHU, "FHU", "First Hex UP"},
    };
    int row = 0;
    for (const Pair& p : pairs) {
        auto* group = new QButtonGroup(this);
        *p.a = Named(new QRadioButton(QLatin1String(p.aCaption), StyleBox), p.aName);
        *p.b = Named(new QRadioButton(QLatin1String(p.bCaption), StyleBox), p.bName);
        group->addButton(*p.a);
        group->addButton(*p.b);
        yl->addWidget(*p.a, row, 0);
        yl->addWidget(*p.b, row, 1);
        ++row;
    }
    // The first button of each pair is the default. Connect runs after this, so no handler fires
    // for these checks.
    RwCl->setChecked(true);
    NmRw->setChecked(true);
    NmCl->setChecked(true);
    RwIncR->setChecked(true);
    ClIncD->setChecked(true);
    FHD->setChecked(true);
    right->addWidget(StyleBox);

    // ---- position ----
    PosBox = Named(new QGroupBox(QStringLiteral("Playing Field  Position"), this), "PosBox");
    auto* pl = new QGridLayout(PosBox);
    pl->addWidget(new QLabel(QStringLiteral("Row:"), PosBox), 0, 0);
    SRwPs = Named(new QLabel(QStringLiteral("00"), PosBox), "SRwPs");
    PlayRw = new TUpDown(PosBox, QStringLiteral("PlayRw"), 0, 32767, 1, 0);
    pl->addWidget(SRwPs, 0, 1);
    pl->addWidget(PlayRw, 0, 2);
    pl->addWidget(new QLabel(QStringLiteral("Col:"), PosBox), 1, 0);
    SClPs = Named(new QLabel(QStringLiteral("00"), PosBox), "SClPs");
    PlayCl = new TUpDown(PosBox, QStringLiteral("PlayCl"), 0, 32767, 1, 0);
    pl->addWidget(SClPs, 1, 1);
    pl->addWidget(PlayCl, 1, 2);
    pl->setColumnStretch(3, 1);
    right->addWidget(PosBox);
    right->addStretch();
    outer->addLayout(right);
}

void TMAPGridNumbering::Connect()
{
    connect(NewBtn, &QPushButton::clicked, this, &TMAPGridNumbering::NewBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TMAPGridNumbering::SaveBtnClick);
    connect(RemBtn, &QPushButton::clicked, this, &TMAPGridNumbering::RemBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TMAPGridNumbering::ExitBtnClick);
    connect(ShtLst, &QTableWidget::cellClicked, this, [this](int row, int) { ShtLstClick(row); });
    connect(MSName, &QLineEdit::textEdited, this, &TMAPGridNumbering::MSNameChange);
    connect(UpDown1, &TUpDown::Click, this, &TMAPGridNumbering::UpDown1Click);
    connect(UpDown2, &TUpDown::Click, this, &TMAPGridNumbering::UpDown2Click);
    connect(PlayRw, &TUpDown::Click, this, &TMAPGridNumbering::PlayRwClick);
    connect(PlayCl, &TUpDown::Click, this, &TMAPGridNumbering::PlayClClick);
    connect(TLRV, &QLineEdit::textChanged, this, &TMAPGridNumbering::TLRVChange);
    connect(TLCV, &QLineEdit::textChanged, this, &TMAPGridNumbering::TLCVChange);
    connect(HtL, &QLineEdit::textChanged, this, &TMAPGridNumbering::HtLChange);
    connect(WdL, &QLineEdit::textChanged, this, &TMAPGridNumbering::WdLChange);
    // toggled fires for both buttons of a pair when the choice changes; only the button turned on
    // calls its handler, with the bool stored beside the member pointer.
    auto onToggle = [this](QRadioButton* b, auto handler) {
        connect(b, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on) (this->*handler.first)(handler.second);
        });
    };
    using H = void (TMAPGridNumbering::*)(bool);
    // Rows and Cols means colsFirst false; Cols and Rows means true.
    onToggle(RwCl, std::pair<H, bool>{&TMAPGridNumbering::OrderClick, false});
    onToggle(ClRw, std::pair<H, bool>{&TMAPGridNumbering::OrderClick, true});
    onToggle(NmRw, std::pair<H, bool>{&TMAPGridNumbering::RowStyleClick, true});
    onToggle(AlRw, std::pair<H, bool>{&TMAPGridNumbering::RowStyleClick, false});
    onToggle(NmCl, std::pair<H, bool>{&TMAPGridNumbering::ColStyleClick, true});
    onToggle(AlCl, std::pair<H, bool>{&TMAPGridNumbering::ColStyleClick, false});
    onToggle(RwIncR, std::pair<H, bool>{&TMAPGridNumbering::RowDirectionClick, true});
    onToggle(RwIncL, std::pair<H, bool>{&TMAPGridNumbering::RowDirectionClick, false});
    onToggle(ClIncD, std::pair<H, bool>{&TMAPGridNumbering::ColDirectionClick, true});
    onToggle(ClIncU, std::pair<H, bool>{&TMAPGridNumbering::ColDirectionClick, false});
    onToggle(FHD, std::pair<H, bool>{&TMAPGridNumbering::FirstHexClick, true});
    onToggle(FHU, std::pair<H, bool>{&TMAPGridNumbering::FirstHexClick, false});
    // Typed keys in the two First fields and in Height and Width go through eventFilter; the name
    // field and the read-only Last fields are not filtered.
    for (QLineEdit* e : {TLRV, TLCV, HtL, WdL}) e->installEventFilter(this);
}

void TMAPGridNumbering::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog reloads from MapSheets each time it is shown, dropping any unsaved working sheet.
    FormActivate();
}

// ---- the value fields: rows first or columns first ------------------------------------------------

void TMAPGridNumbering::PlaceValueFields()
{
    // With columns first, the column fields move to grid column 1 and the row fields to column 2,
    // and the captions above them swap to match.
    const int rowColumn = ColsFirst ? 2 : 1;
    const int colColumn = ColsFirst ? 1 : 2;
    // The four fields are taken out before being re-added, so none is left registered at two cells
    // of the grid.
    for (QLineEdit* e : {TLRV, LRRV, TLCV, LRCV}) values_->removeWidget(e);
    values_->addWidget(TLRV, 1, rowColumn);
    values_->addWidget(LRRV, 2, rowColumn);
    values_->addWidget(TLCV, 1, colColumn);
    values_->addWidget(LRCV, 2, colColumn);
    SLB1->setText(ColsFirst ? QStringLiteral("Col") : QStringLiteral("Row"));
    SLB2->setText(ColsFirst ? QStringLiteral("Row") : QStringLiteral("Col"));
}

// ---- activation -----------------------------------------------------------------------------------

void TMAPGridNumbering::FormActivate()
{
    // Drops the selection, any pending new sheet and Changed before reading MapSheets again.
    ClearVars();
    SLB1->setText(QStringLiteral("Row"));
    SLB2->setText(QStringLiteral("Col"));
    // The two captions depend on the grid kind of the first terrain set; with no set loaded, the
    // Left/Right captions are used.
    const bool hexCols = !TerrainSymbolSets.empty() && TerrainSymbolSets[0].GridKind == GridHexColumns;
    FHD->setText(hexCols ? QStringLiteral("First Hex Down") : QStringLiteral("First Hex Left"));
    FHU->setText(hexCols ? QStringLiteral("First Hex UP") : QStringLiteral("First Hex Right"));
    if (!MapSheets.empty()) {
        SelectedSheet = 0;
        ListSheetNames();
        LoadMapSheet();
        ShowSheetFields();
        SaveBtn->setEnabled(true);
        RemBtn->setEnabled(true);
        EnableSheetControls(true);
        // Changed is cleared last, so any handler that ran while the fields were being filled does
        // not count as an edit.
        Changed = false;
    } else {
        // The value fields stand as their captions say: rows first.
        Locked = true;
        ColsFirst = false;
        RwCl->setChecked(true);
        PlaceValueFields();
        SaveBtn->setEnabled(false);
        RemBtn->setEnabled(false);
        EnableSheetControls(false);
    }
}

void TMAPGridNumbering::ListSheetNames()
{
    ShtLst->clearContents();
    // At least one row, so with no sheets a single blank row remains.
    ShtLst->setRowCount(std::max<int>(1, static_cast<int>(MapSheets.size())));
    for (std::size_t i = 0; i < MapSheets.size(); ++i)
        ShtLst->setItem(static_cast<int>(i), 0, new QTableWidgetItem(MapSheets[i].SheetName));
    ShtLst->clearSelection();
    // The current row is selected only when SelectedSheet is a valid index; -1 leaves nothing
    // selected.
    if (SelectedSheet >= 0 && static_cast<std::size_t>(SelectedSheet) < MapSheets.size()) ShtLst->selectRow(SelectedSheet);
}

void TMAPGridNumbering::EnableSheetControls(bool on)
{
    // The sheet list box follows whether any sheets exist, independent of on.
    const bool sheets = !MapSheets.empty();
    // A disabled box greys its caption in the scheme's own disabled colour.
    MpShtBox->setEnabled(sheets);
    for (QGroupBox* b : {NameBox, SizeBox, StyleBox, PosBox}) b->setEnabled(on);
    // Disabling the editors also raises Locked, so change handling stops while they are greyed.
    Locked = !on;
}

void TMAPGridNumbering::ClearVars()
{
    // Locked is raised while fields are cleared, because clear() emits textChanged and the
    // handlers would otherwise mark Changed and recompute values. The old Locked value is restored
    // afterwards.
    const bool was = Locked;
    Locked = true;
    for (QLineEdit* e : {TLRV, LRRV, TLCV, LRCV, HtL, WdL, MSName}) e->clear();
    SRwPs->setText(QStringLiteral("00"));
    SClPs->setText(QStringLiteral("00"));
    ShtLst->clearContents();
    ShtLst->setRowCount(1);
    ShtLst->setItem(0, 0, new QTableWidgetItem(QString()));
    ShtLst->clearSelection();
    Locked = was;
    SelectedSheet = -1;
    NewSheetPending = false;
    Changed = false;
}

// ---- the working sheet and MapSheets ----------------------------------------------------------------

void TMAPGridNumbering::StoreMapSheet()
{
    // Last cell = first + size - 1: PosCol 3 with width 10 gives LastCol 12. A width of 0 gives
    // LastCol = PosCol - 1.
    map_sheet_type_struct s;
    s.FirstCol = PosCol;
    s.FirstRow = PosRow;
    s.LastCol = PosCol + SheetWidth - 1;
    s.LastRow = PosRow + SheetHeight - 1;
    // Cut to 40 characters, matching the name field's maximum length.
    s.SheetName = MSName->text().left(40);
    // SheetValid is set on every stored sheet; each other flag bit is set only when its option is
    // on.
    s.SheetOptions = static_cast<std::uint8_t>(SheetValid | (ColsFirst ? SheetColsFirst : 0)
                                               | (NumericCols ? SheetNumericCols : 0)
                                               | (NumericRows ? SheetNumericRows : 0)
                                               | (ColsIncrease ? SheetColsIncrease : 0)
                                               | (RowsIncrease ? SheetRowsIncrease : 0)
                                               | (FirstHexShift ? SheetFirstHexShift : 0));
    s.SheetSpare1 = 0;
    s.SheetSpare2 = 0;
    s.FirstColValue = FirstColValue;
    s.FirstRowValue = FirstRowValue;
    s.ColLabelSetting = static_cast<std::uint8_t>(ColChars);
    s.RowLabelSetting = static_cast<std::uint8_t>(RowChars);
    // Appended for a pending new sheet or when no valid sheet is selected; otherwise the selected
    // entry is overwritten.
    if (NewSheetPending || SelectedSheet < 0 || static_cast<std::size_t>(SelectedSheet) >= MapSheets.size())
        MapSheets.push_back(s);
    else
        MapSheets[static_cast<std::size_t>(SelectedSheet)] = s;
}

// The inverse of StoreMapSheet: width = LastCol - FirstCol + 1. An invalid selection returns and
// leaves the members as they were.
void TMAPGridNumbering::LoadMapSheet()
{
    if (SelectedSheet < 0 || static_cast<std::size_t>(SelectedSheet) >= MapSheets.size()) return;
    const map_sheet_type_struct& s = MapSheets[static_cast<std::size_t>(SelectedSheet)];
    PosCol = s.FirstCol;
    PosRow = s.FirstRow;
    SheetWidth = s.LastCol - s.FirstCol + 1;
    SheetHeight = s.LastRow - s.FirstRow + 1;
    SheetName = s.SheetName;
    ColsFirst = (s.SheetOptions & SheetColsFirst) != 0;
    NumericCols = (s.SheetOptions & SheetNumericCols) != 0;
    NumericRows = (s.SheetOptions & SheetNumericRows) != 0;
    ColsIncrease = (s.SheetOptions & SheetColsIncrease) != 0;
    RowsIncrease = (s.SheetOptions & SheetRowsIncrease) != 0;
    FirstHexShift = (s.SheetOptions & SheetFirstHexShift) != 0;
    FirstColValue = s.FirstColValue;
    FirstRowValue = s.FirstRowValue;
    // Char counts are clamped to 1..6, the range the char-count arrows keep, so a stored 0 reads
    // as 1.
    ColChars = std::clamp<int>(s.ColLabelSetting, 1, 6);
    RowChars = std::clamp<int>(s.RowLabelSetting, 1, 6);
}

void TMAPGridNumbering::AskSaveSheetChanges()
{
    // Without changes nothing is asked. Any answer but 1, the first button (Yes), leaves the sheet
    // unsaved and Changed still set.
    if (!Changed) return;
    if (MessageDlgEx(QStringLiteral("Map Sheets"), QStringLiteral("Save changes to MapSheet?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) != 1)
        return;
    // As Save does: stored, the map changed, the names listed again.
    StoreMapSheet();
    MapModified = 1;
    Changed = false;
    ListSheetNames();
}

void TMAPGridNumbering::ShowFirstValues()
{
    // SheetValueText shows each first value as a number or as letters, following the row and
    // column styles.
    TLRV->setText(SheetValueText(FirstRowValue, NumericRows));
    TLCV->setText(SheetValueText(FirstColValue, NumericCols));
}

void TMAPGridNumbering::ShowSheetFields()
{
    // Locked stops the textChanged handlers from re-parsing the filled text. The members already
    // hold the values being checked, so the style and direction toggle handlers find nothing to
    // change.
    Locked = true;
    MSName->setText(SheetName);
    UpDown1->SetPosition(RowChars);
    UpDown2->SetPosition(ColChars);
    NRCLab->setText(QString::number(RowChars));
    NCCLab->setText(QString::number(ColChars));
    TLRV->setMaxLength(RowChars);
    LRRV->setMaxLength(RowChars);
    TLCV->setMaxLength(ColChars);
    LRCV->setMaxLength(ColChars);
    (ColsFirst ? ClRw : RwCl)->setChecked(true);
    (NumericRows ? NmRw : AlRw)->setChecked(true);
    (NumericCols ? NmCl : AlCl)->setChecked(true);
    (RowsIncrease ? RwIncR : RwIncL)->setChecked(true);
    (ColsIncrease ? ClIncD : ClIncU)->setChecked(true);
    (FirstHexShift ? FHD : FHU)->setChecked(true);
    PlaceValueFields();
    ShowFirstValues();
    HtL->setText(QString::number(SheetHeight));
    WdL->setText(QString::number(SheetWidth));
    PlayRw->SetPosition(PosRow);
    PlayCl->SetPosition(PosCol);
    SRwPs->setText(QString::number(PosRow));
    SClPs->setText(QString::number(PosCol));
    Locked = false;
    EnableSheetControls(true);
    // Run after Locked is lowered, so the Last fields are computed from the members just shown.
    ShowLastValues();
    SaveBtn->setEnabled(true);
}

void TMAPGridNumbering::ShowLastValues()
{
    // A height below 1 has no last row; the Last field is cleared and the last value is kept equal
    // to the first.
    if (SheetHeight < 1) {
        LastRowValue = FirstRowValue;
        LRRV->clear();
    } else {
        // For example, first row value 5 with height 10 gives 14 when rows increase and -4 when
        // they decrease.
        LastRowValue = RowsIncrease ? FirstRowValue + SheetHeight - 1 : FirstRowValue - SheetHeight + 1;
        LRRV->setText(SheetValueText(LastRowValue, NumericRows));
    }
    if (SheetWidth < 1) {
        LastColValue = FirstColValue;
        LRCV->clear();
    } else {
        LastColValue = ColsIncrease ? FirstColValue + SheetWidth - 1 : FirstColValue - SheetWidth + 1;
        LRCV->setText(SheetValueText(LastColValue, NumericCols));
    }
}

// ---- buttons and the list -------------------------------------------------------------------------

void TMAPGridNumbering::NewBtnClick()
{
    // The current sheet is offered for saving first; after that, the members are replaced by the
    // defaults for a new sheet, columns first.
    AskSaveSheetChanges();
    NewSheetPending = true;
    ShtLst->clearSelection();
    SheetName = QStringLiteral("New Sheet");
    RowChars = ColChars = 2;
    FirstRowValue = LastRowValue = FirstColValue = LastColValue = 0;
    SheetHeight = SheetWidth = 0;
    NumericRows = NumericCols = true;
    ColsFirst = true;
    RowsIncrease = ColsIncrease = true;
    FirstHexShift = true;
    PosRow = PosCol = 0;
    ShowSheetFields();
    // The First fields are blanked under Locked, so they show empty while the members hold 0.
    Locked = true;
    TLRV->clear();
    TLCV->clear();
    Locked = false;
    SaveBtn->setEnabled(true);
    // Changed is set so that leaving or switching sheets asks whether to save the new sheet.
    Changed = true;
}

void TMAPGridNumbering::SaveBtnClick()
{
    // A new sheet is appended by StoreMapSheet, so it becomes the last index and the selection
    // moves to it.
    MapModified = 1;
    Changed = false;
    StoreMapSheet();
    if (NewSheetPending) {
        SelectedSheet = static_cast<int>(MapSheets.size()) - 1;
        NewSheetPending = false;
    }
    ListSheetNames();
    EnableSheetControls(true);
    RemBtn->setEnabled(true);
    if (SelectedSheet >= 0) ShtLst->selectRow(SelectedSheet);
}

void TMAPGridNumbering::RemBtnClick()
{
    // 2 is the second button, Cancel; any other answer removes the sheet.
    if (MessageDlgEx(QStringLiteral("Map Sheets"), QStringLiteral("Are you sure you want to remove the MapSheet?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|Cancel")) == 2)
        return;
    MapModified = 1;
    Changed = false;
    DeleteMapSheet(SelectedSheet);
    NewSheetPending = false;
    if (!MapSheets.empty()) {
        // The selection moves to the previous sheet, clamped to the list: removing index 3 of 5
        // selects 2, and removing index 0 selects the new index 0.
        SelectedSheet = std::clamp(SelectedSheet - 1, 0, static_cast<int>(MapSheets.size()) - 1);
        ListSheetNames();
        LoadMapSheet();
        ShowSheetFields();
        return;
    }
    // With the last sheet gone, the editors are greyed and cleared, and only New stays useful.
    EnableSheetControls(false);
    ClearVars();
    SaveBtn->setEnabled(false);
    RemBtn->setEnabled(false);
}

void TMAPGridNumbering::ExitBtnClick()
{
    AskSaveSheetChanges();
    // Unsaved changes are offered for saving before the dialog closes with Accepted.
    done(QDialog::Accepted);
}

void TMAPGridNumbering::ShtLstClick(int row)
{
    // Clicks on rows past the sheets, such as the blank placeholder row, are ignored; the working
    // sheet is offered for saving before the switch.
    if (row < 0 || static_cast<std::size_t>(row) >= MapSheets.size()) return;
    AskSaveSheetChanges();
    SelectedSheet = row;
    LoadMapSheet();
    ShowSheetFields();
    Changed = false;
    NewSheetPending = false;
}

// ---- the fields ---------------------------------------------------------------------------------

void TMAPGridNumbering::MSNameChange()
{
    // Connected to textEdited, so only typing reaches this; the Locked check also ignores it while
    // the fields are greyed.
    if (!Locked) Changed = true;
}

void TMAPGridNumbering::UpDown1Click(int direction)
{
    Changed = true;
    // The step is added and kept within 1..6; the First and Last row fields are then limited to
    // that many characters.
    RowChars = std::clamp(RowChars + direction, 1, 6);
    UpDown1->SetPosition(RowChars);
    TLRV->setMaxLength(RowChars);
    LRRV->setMaxLength(RowChars);
    NRCLab->setText(QString::number(RowChars));
}

void TMAPGridNumbering::UpDown2Click(int direction)
{
    Changed = true;
    ColChars = std::clamp(ColChars + direction, 1, 6);
    UpDown2->SetPosition(ColChars);
    TLCV->setMaxLength(ColChars);
    LRCV->setMaxLength(ColChars);
    NCCLab->setText(QString::number(ColChars));
}

void TMAPGridNumbering::PlayRwClick(int direction)
{
    Changed = true;
    // Kept within the map's rows: with 50 rows the range is 0..49, and a map with no rows pins it
    // at 0.
    PosRow = std::clamp(PosRow + direction, 0, std::max(0, MapData.MapRows - 1));
    PlayRw->SetPosition(PosRow);
    SRwPs->setText(QString::number(PosRow));
}

void TMAPGridNumbering::PlayClClick(int direction)
{
    Changed = true;
    // Kept within the map's columns, 0 to MapCols - 1, or 0 when the map has none.
    PosCol = std::clamp(PosCol + direction, 0, std::max(0, MapData.MapCols - 1));
    PlayCl->SetPosition(PosCol);
    SClPs->setText(QString::number(PosCol));
}

void TMAPGridNumbering::TLRVChange(const QString& text)
{
    if (Locked) return;
    Changed = true;
    // textChanged also fires for setText, hence the Locked check. Numeric text goes through
    // NumberOf, letters through LettersToHexColumn.
    FirstRowValue = NumericRows ? NumberOf(text) : LettersToHexColumn(text);
    ShowLastValues();
}

void TMAPGridNumbering::TLCVChange(const QString& text)
{
    if (Locked) return;
    Changed = true;
    FirstColValue = NumericCols ? NumberOf(text) : LettersToHexColumn(text);
    ShowLastValues();
}

void TMAPGridNumbering::HtLChange(const QString& text)
{
    if (Locked) return;
    Changed = true;
    // Typed height; 0 or less clears the Last row field through ShowLastValues.
    SheetHeight = NumberOf(text);
    ShowLastValues();
}

void TMAPGridNumbering::WdLChange(const QString& text)
{
    if (Locked) return;
    Changed = true;
    // Typed width; 0 or less clears the Last column field through ShowLastValues.
    SheetWidth = NumberOf(text);
    ShowLastValues();
}

void TMAPGridNumbering::RowStyleClick(bool numeric)
{
    if (numeric == NumericRows) return;
    // The member changes even while Locked, so it matches the checked button.
    NumericRows = numeric;
    if (Locked) return;
    Changed = true;
    // The first value is rewritten in the new style under Locked, so the stored number is shown
    // again rather than the old text being parsed in the new style.
    Locked = true;
    ShowFirstValues();
    Locked = false;
    ShowLastValues();
}

void TMAPGridNumbering::ColStyleClick(bool numeric)
{
    if (numeric == NumericCols) return;
    NumericCols = numeric;
    if (Locked) return;
    Changed = true;
    Locked = true;
    ShowFirstValues();
    Locked = false;
    ShowLastValues();
}

void TMAPGridNumbering::OrderClick(bool colsFirst)
{
    // The fields are re-placed even while Locked, so the layout follows the checked button during
    // loading too.
    ColsFirst = colsFirst;
    PlaceValueFields();
    if (!Locked) Changed = true;
}

void TMAPGridNumbering::RowDirectionClick(bool increase)
{
    // Ignored while Locked, so checking buttons during loading does not swap values.
    if (Locked || increase == RowsIncrease) return;
    RowsIncrease = increase;
    // Swapping keeps the same span: first 1 and last 10 with height 10 become first 10, and the
    // new last is 10 - 10 + 1 = 1.
    std::swap(FirstRowValue, LastRowValue);
    Locked = true;
    TLRV->setText(SheetValueText(FirstRowValue, NumericRows));
    Locked = false;
    ShowLastValues();
    Changed = true;
}

void TMAPGridNumbering::ColDirectionClick(bool increase)
{
    if (Locked || increase == ColsIncrease) return;
    ColsIncrease = increase;
    std::swap(FirstColValue, LastColValue);
    Locked = true;
    TLCV->setText(SheetValueText(FirstColValue, NumericCols));
    Locked = false;
    ShowLastValues();
    Changed = true;
}

void TMAPGridNumbering::FirstHexClick(bool shift)
{
    // Only stored here; the caption of FHD and FHU is set in FormActivate from the grid kind.
    FirstHexShift = shift;
    if (!Locked) Changed = true;
}

// ---- key filters --------------------------------------------------------------------------------

bool TMAPGridNumbering::KeyPasses(QLineEdit* field, const QString& text) const
{
    // Empty text, control characters below 32 and 127 pass, so backspace, delete and cursor keys
    // keep working.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) return true;   // control keys
    const QChar c = text.at(0);
    if (field == TLRV || field == TLCV) {
        const bool numeric = field == TLRV ? NumericRows : NumericCols;
        // The First fields take ASCII digits for a numeric style and ASCII letters otherwise.
        return numeric ? c.isDigit() && c.unicode() < 128 : (c.isLetter() && c.unicode() < 128);
    }
    if (field == HtL || field == WdL) {
        if (!(c.isDigit() && c.unicode() < 128)) return false;
        // With decreasing numbering, the size formed by appending the key must not exceed first +
        // 1, so the last value, first - size + 1, stays at 0 or above. With first 5, a height of 6
        // is accepted and 7 is refused.
        const bool decreasing = field == HtL ? !RowsIncrease : !ColsIncrease;
        if (!decreasing) return true;
        const qlonglong formed = (field->text() + c).toLongLong();
        const int first = field == HtL ? FirstRowValue : FirstColValue;
        return formed <= qlonglong(first) + 1;
    }
    return true;
}

bool TMAPGridNumbering::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are filtered; other events, and objects that are not line edits, go to the
    // base filter.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* field = qobject_cast<QLineEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!field) return QDialog::eventFilter(watched, event);
    const QString text = key->text();
    // Returning true swallows a refused key.
    if (!KeyPasses(field, text)) return true;
    // Letters go in as capitals.
    if ((field == TLRV || field == TLCV) && !text.isEmpty() && text.at(0).isLower()) {
        // A lower-case letter is inserted in upper case at the cursor and the original key is
        // swallowed; KeyPasses has already accepted it as a letter.
        field->insert(text.toUpper());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
