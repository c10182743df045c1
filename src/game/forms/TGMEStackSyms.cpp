/*
 * Edits, for one player at a time, the stack symbol of each unit template, the draw priority list
 * of templates, and per terrain zoom level the stack display mode and the most stack symbols
 * shown. A non-spontaneous show fills the player box and calls ShowPlayerDisplaySettings for the
 * current player, which pads the zoom settings, shows the highest zoom level and fills the
 * template grid and priority list. Each edit writes straight into that player's PlayerList record
 * and sets Pending. Switching player or pressing Ok records pending edits for the replay, and a
 * changed priority marks every stack for rebuild. Ok's result is 1 only when something was
 * recorded since the last show.
 */
#include "game/forms/TGMEStackSyms.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Form_layout.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "game/Replay_recording.h"
#include "state/Stack_marks.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "game/forms/TSelectSym.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <memory>

// Cleared by the destructor when it names the instance being destroyed.
TGMEStackSyms* GMEStackSyms = nullptr;

namespace {

// kCell is the height of a grid row and the least column width; kPicture is the side of a cell's
// picture.
constexpr int kCell = 60;
constexpr int kPicture = 50;

// A pointer into PlayerList, or null for an invalid index; every handler checks it before it reads
// or writes.
players_struct* Player(int player) { return IsValidPlayer(player) ? &PlayerList[static_cast<std::size_t>(player)] : nullptr; }

// The position of the template in the player's stack lists, -1 when it is not listed.
int StackEntry(const players_struct& p, int templ)
{
    // Only indices where all three parallel lists have an element are searched; with 4 templates
    // but 3 symbols, index 3 counts as not listed.
    const std::size_t n = std::min({p.stackTemplates.size(), p.stackSymbols.size(), p.stackSymbolSets.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (p.stackTemplates[i] == templ) return static_cast<int>(i);
    return -1;
}

// A set or symbol of -1, as written by "Clear", fails here, as do indices past the end of the
// loaded sets.
bool ValidUnitSymbol(int set, int symbol)
{
    return set >= 0 && set < static_cast<int>(UnitSymbolSets.size()) && symbol >= 0 &&
           symbol < static_cast<int>(UnitSymbolSets[static_cast<std::size_t>(set)].Symbols.size());
}

// Zoom level 2, or the set's last one when it has fewer.
int CellZoom(int set)
{
    const int levels = GetZoomLevelCount(UnitSetKind, set);
    // With 5 levels this gives 2, with 2 levels it gives 1, and with 0 levels max(-1, 0) gives 0.
    return std::min(2, std::max(levels - 1, 0));
}

}  // namespace

TGMEStackSyms::TGMEStackSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEStackSyms"));
    setWindowTitle(QStringLiteral("Player Unit Display Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    PlacedLabel(this, QStringLiteral("Player:"), 10, 8, 200);
    cmboPlr = new QComboBox(this);
    cmboPlr->setObjectName(QStringLiteral("cmboPlr"));
    cmboPlr->setGeometry(10, 28, 200, 26);

    PlacedLabel(this, QStringLiteral("Stack Syms:"), 10, 62, 160);
    DrawGrid = new QTableWidget(0, 2, this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    DrawGrid->setHorizontalHeaderLabels({QStringLiteral("Unit Type"), QStringLiteral("Stack Sym")});
    DrawGrid->verticalHeader()->hide();
    DrawGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Columns of a cell's width, or wider where the font needs it for the captions; the controls on
    // the right stand beside the grid.
    const int column = std::max(kCell, DrawGrid->fontMetrics().horizontalAdvance(QStringLiteral("Unit Type")) + 16);
    DrawGrid->horizontalHeader()->setDefaultSectionSize(column);
    // The grid holds two columns, plus 22 pixels.
    const int gridWidth = 2 * column + 22;
    DrawGrid->setGeometry(10, 82, gridWidth, 300);
    const int right = 10 + gridWidth + 60;   // x of the right-hand controls
    DrawGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DrawGrid->verticalHeader()->setDefaultSectionSize(kCell);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setIconSize(QSize(kPicture, kPicture));
    Button1 = PlacedButton(this, "Button1", QStringLiteral("Set"), 10, 390, 66);
    btnClrStkSym = PlacedButton(this, "btnClrStkSym", QStringLiteral("Clear"), 86, 390, 66);
    btnAddDrwOrder = PlacedButton(this, "btnAddDrwOrder", QStringLiteral(">>"), 10 + gridWidth + 10, 200, 40);
    btnAddDrwOrder->setToolTip(QStringLiteral("Add to Draw Priority"));

    PlacedLabel(this, QStringLiteral("Draw Priority:"), right, 62, 160);
    lbDrwOrd = new QListWidget(this);
    lbDrwOrd->setObjectName(QStringLiteral("lbDrwOrd"));
    lbDrwOrd->setGeometry(right, 82, 200, 160);
    btnOrdUp = PlacedButton(this, "btnOrdUp", QStringLiteral("+"), right + 208, 82, 40);
    btnOrdDn = PlacedButton(this, "btnOrdDn", QStringLiteral("-"), right + 208, 116, 40);
    btnRemDrwOrd = PlacedButton(this, "btnRemDrwOrd", QStringLiteral("Remove "), right, 248, 90);

    auto* mode = new QGroupBox(QStringLiteral("Unit Display Mode"), this);
    mode->setGeometry(right, 290, 250, 132);
    rbSingleSym = new QRadioButton(QStringLiteral("Single Sym"), mode);
    rbSingleSym->setObjectName(QStringLiteral("rbSingleSym"));
    rbSingleSym->setGeometry(10, 24, 110, 22);
    rbMultiSym = new QRadioButton(QStringLiteral("Multiple Sym"), mode);
    rbMultiSym->setObjectName(QStringLiteral("rbMultiSym"));
    rbMultiSym->setGeometry(10, 48, 120, 22);
    lblStkMx = new QLabel(QStringLiteral("Max Stack Syms: "), mode);
    lblStkMx->setObjectName(QStringLiteral("lblStkMx"));
    lblStkMx->setGeometry(10, 76, 150, 22);
    udMaxPerLoc = new TUpDown(mode, QStringLiteral("udMaxPerLoc"), 1, 128, 1, 5);
    udMaxPerLoc->setGeometry(160, 74, 24, 28);
    ZPanel = new QLabel(QStringLiteral("Zm Lv: "), mode);
    ZPanel->setObjectName(QStringLiteral("ZPanel"));
    ZPanel->setGeometry(130, 24, 70, 22);
    btnZmUp = PlacedButton(mode, "btnZmUp", QStringLiteral("+"), 200, 22, 36);
    btnZmDn = PlacedButton(mode, "btnZmDn", QStringLiteral("-"), 200, 50, 36);

    btnOk = PlacedButton(this, "btnOk", QStringLiteral("Ok"), right + 160, 432, 90);

    setFixedSize(right + 260, 474);

    // activated is emitted only for a choice the user makes, not for setCurrentIndex, so filling
    // and selecting from code never switches the player.
    connect(cmboPlr, &QComboBox::activated, this, [this] { cmboPlrChange(); });
    connect(Button1, &QPushButton::clicked, this, &TGMEStackSyms::Button1Click);
    connect(btnClrStkSym, &QPushButton::clicked, this, &TGMEStackSyms::btnClrStkSymClick);
    connect(btnAddDrwOrder, &QPushButton::clicked, this, &TGMEStackSyms::btnAddDrwOrderClick);
    connect(lbDrwOrd, &QListWidget::itemClicked, this, [this] { lbDrwOrdClick(); });
    connect(btnOrdUp, &QPushButton::clicked, this, &TGMEStackSyms::btnOrdUpClick);
    connect(btnOrdDn, &QPushButton::clicked, this, &TGMEStackSyms::btnOrdDnClick);
    connect(btnRemDrwOrd, &QPushButton::clicked, this, &TGMEStackSyms::btnRemDrwOrdClick);
    connect(rbSingleSym, &QRadioButton::clicked, this, &TGMEStackSyms::rbSingleSymClick);
    connect(rbMultiSym, &QRadioButton::clicked, this, &TGMEStackSyms::rbMultiSymClick);
    connect(udMaxPerLoc, &TUpDown::Click, this, &TGMEStackSyms::udMaxPerLocClick);
    connect(btnZmUp, &QPushButton::clicked, this, &TGMEStackSyms::btnZmUpClick);
    connect(btnZmDn, &QPushButton::clicked, this, &TGMEStackSyms::btnZmDnClick);
    connect(btnOk, &QPushButton::clicked, this, &TGMEStackSyms::btnOkClick);
    // Built hidden; FormShow runs on the first non-spontaneous show.
    hide();
}

TGMEStackSyms::~TGMEStackSyms()
{
    if (GMEStackSyms == this) GMEStackSyms = nullptr;
}

void TGMEStackSyms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show from code reloads, so pending edits and the count of recordings survive a restore.
    if (!event->spontaneous()) FormShow();
}

void TGMEStackSyms::FormShow()
{
    {
        // Combo index i is PlayerList[i], which ShowPlayerDisplaySettings and cmboPlrChange rely
        // on; the blocker keeps clear and addItem from emitting signals.
        const QSignalBlocker block(cmboPlr);
        cmboPlr->clear();
        for (const players_struct& p : PlayerList) cmboPlr->addItem(p.name);
    }
    PriorityChanged = false;
    ShowPlayerDisplaySettings(GameData.CurrentPlayer);
    // Each showing starts with no pending edits and no recordings, so Ok's result reflects only
    // this showing.
    Pending = false;
    RecordedCount = 0;
}

void TGMEStackSyms::ShowPlayerDisplaySettings(int player)
{
    // An invalid player becomes -1: the combo shows no entry and every editing handler returns
    // early because Player(-1) is null.
    SelectedPlayer = IsValidPlayer(player) ? player : -1;
    {
        const QSignalBlocker block(cmboPlr);
        cmboPlr->setCurrentIndex(SelectedPlayer);
    }
    const int levels = GetZoomLevelCount(TerrainSetKind);
    // The terrain set may have gained levels since the player was made: the new ones get defaults.
    PadPlayerZoomSettings(SelectedPlayer, levels);
    // The view starts at the highest level; with no terrain levels ZoomShown is -1 and
    // ShowZoomSettings blanks the mode controls.
    ZoomShown = levels - 1;
    ShowZoomSettings();
    FillTemplateGrid();
    FillDrawPriorityList();
    // Locked to the shown player when OwnObjectsOnly holds; cmboPlrChange checks it again.
    cmboPlr->setEnabled(!OwnObjectsOnly());
}

void TGMEStackSyms::ShowZoomSettings()
{
    const players_struct* p = Player(SelectedPlayer);
    const int last = GetZoomLevelCount(TerrainSetKind) - 1;
    // With 3 levels last is 2: at ZoomShown 2 only "-" is enabled, at 0 only "+".
    btnZmUp->setEnabled(ZoomShown >= 0 && ZoomShown < last);
    btnZmDn->setEnabled(ZoomShown > 0);
    if (!p || ZoomShown < 0) {
        ZPanel->setText(QStringLiteral("Zm Lv: "));
        const QSignalBlocker b1(rbSingleSym), b2(rbMultiSym);
        // An auto-exclusive radio button ignores being unchecked while it is the checked one, so
        // exclusivity is lifted around the unchecking.
        rbSingleSym->setAutoExclusive(false);
        rbSingleSym->setChecked(false);
        rbMultiSym->setChecked(false);
        rbSingleSym->setAutoExclusive(true);
        lblStkMx->setText(QStringLiteral("Max Stack Syms: "));
        return;
    }
    const std::size_t z = static_cast<std::size_t>(ZoomShown);
    ZPanel->setText(QStringLiteral("Zm Lv: ") + QString::number(ZoomShown + 1));
    // A level missing from the player's lists shows mode 1 and at most 5 symbols, without writing
    // them; mode 1 is single symbol, any other value multiple.
    const int mode = z < p->stackDisplayMode.size() ? p->stackDisplayMode[z] : 1;
    const int most = z < p->stackMaxCount.size() ? p->stackMaxCount[z] : 5;
    // setChecked does not emit clicked, so showing a level never sets Pending.
    if (mode == 1) rbSingleSym->setChecked(true);
    else rbMultiSym->setChecked(true);
    udMaxPerLoc->SetPosition(most);
    lblStkMx->setText(QStringLiteral("Max Stack Syms: ") + QString::number(most));
}

void TGMEStackSyms::btnZmUpClick()
{
    const int last = GetZoomLevelCount(TerrainSetKind) - 1;
    if (ZoomShown < last) ++ZoomShown;
    ShowZoomSettings();
}

void TGMEStackSyms::btnZmDnClick()
{
    if (ZoomShown > 0) --ZoomShown;
    ShowZoomSettings();
}

void TGMEStackSyms::rbSingleSymClick()
{
    players_struct* p = Player(SelectedPlayer);
    // A zoom level beyond the player's mode list is ignored, not appended.
    if (!p || ZoomShown < 0 || ZoomShown >= static_cast<int>(p->stackDisplayMode.size())) return;
    p->stackDisplayMode[static_cast<std::size_t>(ZoomShown)] = 1;
    Pending = true;
}

void TGMEStackSyms::rbMultiSymClick()
{
    players_struct* p = Player(SelectedPlayer);
    if (!p || ZoomShown < 0 || ZoomShown >= static_cast<int>(p->stackDisplayMode.size())) return;
    p->stackDisplayMode[static_cast<std::size_t>(ZoomShown)] = 2;
    Pending = true;
}

void TGMEStackSyms::udMaxPerLocClick(int direction)
{
    players_struct* p = Player(SelectedPlayer);
    if (!p || ZoomShown < 0 || ZoomShown >= static_cast<int>(p->stackMaxCount.size())) return;
    // The up-down's position is stepped first, then stored, so the player's value, the control and
    // the label always agree.
    udMaxPerLoc->SetPosition(udMaxPerLoc->Stepped(direction));
    p->stackMaxCount[static_cast<std::size_t>(ZoomShown)] = udMaxPerLoc->Position();
    lblStkMx->setText(QStringLiteral("Max Stack Syms: ") + QString::number(udMaxPerLoc->Position()));
    Pending = true;
}

// ---- the template grid -------------------------------------------------------------------------

void TGMEStackSyms::FillTemplateGrid()
{
    std::vector<int> partners;
    // Templates is filled here; grid row i shows Templates[i], which DrawTemplateCell and
    // SelectedTemplate rely on.
    ListTemplates(Templates, partners);
    DrawGrid->clearContents();
    DrawGrid->setRowCount(static_cast<int>(Templates.size()));
    // One flag per row, set for column 1 by DrawTemplateCell.
    Unselected.assign(Templates.size(), true);
    for (int templ : Templates) {
        DrawTemplateCell(templ, 0);
        DrawTemplateCell(templ, 1);
    }
    // Row 0 is selected so that Set, Clear and ">>" act on a template at once.
    if (!Templates.empty()) DrawGrid->selectRow(0);
    DrawGrid->scrollToTop();
}

void TGMEStackSyms::DrawTemplateCell(int templ, int column)
{
    // The row is found by search, so a template listed twice only ever draws into its first row.
    const auto at = std::find(Templates.begin(), Templates.end(), templ);
    if (at == Templates.end()) return;
    const int row = static_cast<int>(at - Templates.begin());
    int set = -1, symbol = -1;
    if (column == 0) {
        GetObjectSymbol(templ, set, symbol);
    } else if (const players_struct* p = Player(SelectedPlayer)) {
        const int e = StackEntry(*p, templ);
        if (e >= 0) {
            set = p->stackSymbolSets[static_cast<std::size_t>(e)];
            symbol = p->stackSymbols[static_cast<std::size_t>(e)];
        }
    }
    QPixmap picture;
    // Column 0 always draws the template's own symbol; only the stack symbol column can show the
    // "no symbol" picture.
    const bool unselected = column == 1 && !ValidUnitSymbol(set, symbol);
    if (unselected) {
        // No stack symbol (or one whose set or symbol is gone): the "no symbol" picture.
        RecreateBitmap(PictureBitmap, 120, 120, 24);
        // When the image does not load, picture stays null and the cell shows no icon, though the
        // row still counts as unselected.
        if (LoadImageFile(PictureBitmap.get(), ProgramFolder + QStringLiteral("sys images/unselected.bmp"))) {
            RecreateBitmap(CellBitmap, kPicture, kPicture, 24);
            StretchBitmap(PictureBitmap.get(), CellBitmap.get(), kPicture, kPicture, false);
            picture = QPixmap::fromImage(CellBitmap->Image());
        }
    } else {
        DrawSymbolBitmap(UnitSetKind, set, symbol, CellZoom(set), CellBitmap);
        picture = QPixmap::fromImage(CellBitmap->Image());
    }
    // Only column 1 updates the flag, so RowShowsUnselected reports the stack symbol column.
    if (column == 1) Unselected[static_cast<std::size_t>(row)] = unselected;
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DecorationRole, picture);
    item->setToolTip(GetObjectDescription(templ, false, false));
    // The new item replaces the cell's previous one, and the table owns it.
    DrawGrid->setItem(row, column, item);
}

int TGMEStackSyms::SelectedTemplate() const
{
    const int row = DrawGrid->currentRow();
    // With no current row, currentRow is -1 and the result is -1, which every caller treats as
    // nothing selected.
    if (row < 0 || row >= static_cast<int>(Templates.size())) return -1;
    return Templates[static_cast<std::size_t>(row)];
}

bool TGMEStackSyms::RowShowsUnselected(int row) const
{
    return row >= 0 && row < static_cast<int>(Unselected.size()) && Unselected[static_cast<std::size_t>(row)];
}

void TGMEStackSyms::Button1Click()
{
    const int templ = SelectedTemplate();
    if (!Player(SelectedPlayer) || templ < 0) return;
    // The picker is deleted when this method returns, whatever the dialog's result.
    const std::unique_ptr<TSelectSym> picker(new TSelectSym(this));
    picker->SetMode(0, UnitSetKind, 0, 0);
    // Any result but 1 leaves the player untouched and Pending unchanged.
    if (Dialogs::ShowModal(picker.get()) != 1) return;
    players_struct& p = *Player(SelectedPlayer);
    const int e = StackEntry(p, templ);
    if (e >= 0) {
        p.stackSymbols[static_cast<std::size_t>(e)] = picker->PickSymbol;
        p.stackSymbolSets[static_cast<std::size_t>(e)] = picker->PickSet;
    } else {
        // The three lists stay parallel.
        const std::size_t n = std::min({p.stackTemplates.size(), p.stackSymbols.size(), p.stackSymbolSets.size()});
        // With 4 templates but 3 symbols and 3 sets, all three lists are cut to 3 and the new
        // entry goes at index 3 in each.
        p.stackTemplates.resize(n);
        p.stackSymbols.resize(n);
        p.stackSymbolSets.resize(n);
        p.stackTemplates.push_back(templ);
        p.stackSymbols.push_back(picker->PickSymbol);
        p.stackSymbolSets.push_back(picker->PickSet);
    }
    Pending = true;
    DrawTemplateCell(templ, 1);
}

void TGMEStackSyms::btnClrStkSymClick()
{
    const int templ = SelectedTemplate();
    players_struct* p = Player(SelectedPlayer);
    if (!p || templ < 0) return;
    const int e = StackEntry(*p, templ);
    if (e >= 0) {
        // The entry is kept with -1 in both lists, so the template stays listed while
        // ValidUnitSymbol fails and the cell shows the "no symbol" picture.
        p->stackSymbols[static_cast<std::size_t>(e)] = -1;
        p->stackSymbolSets[static_cast<std::size_t>(e)] = -1;
        Pending = true;
    }
    // Redrawn even when the template had no entry, in which case nothing is marked pending.
    DrawTemplateCell(templ, 1);
}

// ---- the draw priority -------------------------------------------------------------------------

void TGMEStackSyms::btnAddDrwOrderClick()
{
    const int templ = SelectedTemplate();
    players_struct* p = Player(SelectedPlayer);
    if (!p || templ < 0) return;
    // A template already in the priority list is not added again.
    if (std::find(p->drawPriority.begin(), p->drawPriority.end(), templ) != p->drawPriority.end()) return;
    p->drawPriority.push_back(templ);
    FillDrawPriorityList();
    btnRemDrwOrd->setEnabled(true);
    // FillDrawPriorityList selected row 0, so the added template at the end is selected here
    // instead.
    lbDrwOrd->setCurrentRow(lbDrwOrd->count() - 1);
    UpdatePriorityButtons();
    Pending = true;
    PriorityChanged = true;
}

void TGMEStackSyms::FillDrawPriorityList()
{
    lbDrwOrd->clear();
    if (const players_struct* p = Player(SelectedPlayer))
        for (int templ : p->drawPriority) {
            // An invalid template is listed without an id.
            const QString id = IsValidObject(templ) ? GameObjects[static_cast<std::size_t>(templ)].id : QString();
            lbDrwOrd->addItem(id + QLatin1Char(' ') + GetObjectDescription(templ, false, false));
        }
    // Every refill selects row 0; the callers that need another row select it afterwards.
    if (lbDrwOrd->count() > 0) lbDrwOrd->setCurrentRow(0);
    btnRemDrwOrd->setEnabled(lbDrwOrd->count() > 0);
    UpdatePriorityButtons();
}

void TGMEStackSyms::UpdatePriorityButtons()
{
    const int row = lbDrwOrd->currentRow();
    const int n = lbDrwOrd->count();
    // With 3 entries, row 0 disables "+", row 2 disables "-" and row 1 enables both.
    const bool any = Player(SelectedPlayer) && n > 0 && row >= 0;
    btnOrdUp->setEnabled(any && row > 0);
    btnOrdDn->setEnabled(any && row < n - 1);
}

void TGMEStackSyms::lbDrwOrdClick() { UpdatePriorityButtons(); }

// The selected template swaps places with the one step (-1 before, +1 after) from it.
void TGMEStackSyms::MovePriority(int step)
{
    players_struct* p = Player(SelectedPlayer);
    const int row = lbDrwOrd->currentRow();
    const int other = row + step;
    // At row 0 a step of -1 gives other -1, and at the last row a step of +1 passes the end; both
    // return without a change.
    if (!p || row < 0 || other < 0 || row >= static_cast<int>(p->drawPriority.size()) ||
        other >= static_cast<int>(p->drawPriority.size()))
        return;
    std::swap(p->drawPriority[static_cast<std::size_t>(row)], p->drawPriority[static_cast<std::size_t>(other)]);
    Pending = true;
    PriorityChanged = true;
    FillDrawPriorityList();
    // The selection follows the moved template to its new row.
    lbDrwOrd->setCurrentRow(other);
    UpdatePriorityButtons();
}

void TGMEStackSyms::btnOrdUpClick() { MovePriority(-1); }

void TGMEStackSyms::btnOrdDnClick() { MovePriority(1); }

void TGMEStackSyms::btnRemDrwOrdClick()
{
    players_struct* p = Player(SelectedPlayer);
    const int row = lbDrwOrd->currentRow();
    if (!p || row < 0 || row >= static_cast<int>(p->drawPriority.size())) return;
    // After the erase the list is refilled, which selects row 0 and updates the up and down
    // buttons.
    p->drawPriority.erase(p->drawPriority.begin() + row);
    Pending = true;
    PriorityChanged = true;
    FillDrawPriorityList();
}

// ---- players and closing -----------------------------------------------------------------------

void TGMEStackSyms::RecordDisplaySettings()
{
    // Pending is cleared even without a valid player, so those edits are never recorded.
    Pending = false;
    if (!Player(SelectedPlayer)) return;
    // RecordedCount counts recordings made during this showing, for Ok's result.
    RecordPlayerSettingsReplay(SelectedPlayer, {});
    ++RecordedCount;
}

void TGMEStackSyms::cmboPlrChange()
{
    // Checked again though the box is disabled in that case, so a player switch never happens
    // then.
    if (OwnObjectsOnly()) return;
    // SelectedPlayer still names the player being left, so his pending edits are recorded under
    // him before the switch.
    if (Pending) RecordDisplaySettings();
    ShowPlayerDisplaySettings(cmboPlr->currentIndex());
}

void TGMEStackSyms::Finish()
{
    if (Pending) RecordDisplaySettings();
    // The stacks are drawn in the owners' draw priority.
    if (PriorityChanged) MarkAllStacksForRebuild();
    // Cleared so a later Finish does not rebuild the stacks again for the same change.
    PriorityChanged = false;
}

void TGMEStackSyms::btnOkClick()
{
    Finish();
    // Finish may record first, so pending edits made just before Ok still count towards the result
    // of 1.
    done(RecordedCount > 0 ? 1 : -1);
}
