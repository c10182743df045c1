/*
 * Drives the Place Cards dock panel. The player picks a card group from those open to the viewer,
 * and its cards not on the map are listed, in pile order, in a grid the panel paints itself. A
 * selection (SelectedCards) built by clicks, drags and the +/- button is then flipped, moved to
 * another group, reordered within the pile, or placed on the map by PlaceCardsPress. Each change
 * to the game first pushes an undo step holding the three combo indices, the press rows, the grid
 * row and the selection, and RestorePlaceCardsPanelState reapplies them after rebuilding the
 * boxes. ListedCards, AllGroups, MoveToGroups and PickUpGroups map rows and box indices to object
 * and group numbers.
 */
#include "play/forms/TDsnPnl_PlaceCards.h"

#include "controls/Panel_controls.h"
#include "mapedit/Map_undo.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "play/forms/TGMECardSelect.h"
#include "play/forms/TGMEDealCards.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "platform/Graphics.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMEMoveCards.h"
#include "state/Stack_marks.h"
#include "state/Window_notify.h"
#include "render/General_graphics.h"
#include "state/Main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

// Global handle to the panel; the destructor clears it only when it still points at that instance.
TDsnPnl_PlaceCards* DsnPnl_PlaceCards = nullptr;

namespace {

// Pixel width shared by the card preview and the grid column.
constexpr int ColumnWidth = 140;
// Frame colours are packed with red in the lowest byte, the layout ColourOf unpacks.
constexpr int SelectedFrame = 0xFFDEAD;
constexpr int CurrentFrame = 0xFFF8DC;

// Red comes from bits 0-7, green from 8-15 and blue from 16-23, so 0x0000FF is pure red;
// FormActivate packs FrameColour the same way.
QColor ColourOf(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }


// The Ignored horizontal policy lets a button shrink below its caption's width, so two columns fit
// the narrow side panel.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setMinimumWidth(0);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return b;
}

// The box is sized for at least six characters rather than its longest item, which keeps the
// column narrow.
QComboBox* Box(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    return c;
}

// The names of the groups into the box, the first chosen; "None" and off without any.
void ListGroups(QComboBox* box, const std::vector<int>& groups)
{
    box->clear();
    for (int g : groups) box->addItem(CardContainers[static_cast<std::size_t>(g)].name);
    if (groups.empty()) box->addItem(QStringLiteral("None"));
    box->setCurrentIndex(0);
    box->setEnabled(!groups.empty());
}

// Maps a box index to a group number. With no groups the "None" placeholder sits at index 0, which
// is out of range, so the result is -1.
int Chosen(const QComboBox* box, const std::vector<int>& groups)
{
    const int i = box->currentIndex();
    return i >= 0 && i < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(i)] : -1;
}

// A faceUp of 0 becomes 1; any other value becomes 0.
void FlipFace(int card) { Obj(card).faceUp = Obj(card).faceUp == 0 ? 1 : 0; }

}  // namespace

// Builds the group box, a hidden preview, the card grid and a two-column grid of actions. The
// slider runs 10 to 100 and starts at 50, the same default as CardHeightPercent. A right-click
// menu offers flip, preview toggle and a checkable text/graphic toggle.
TDsnPnl_PlaceCards::TDsnPnl_PlaceCards(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_PlaceCards"));
    setWindowTitle(QStringLiteral("Game: Place Cards"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    DsnLbl = MakePanelTitle(body, QStringLiteral("Game: Place Cards"));
    v->addWidget(DsnLbl);
    cmboHotCls = Box(body, "cmboHotCls");
    cmboHotCls->setToolTip(QStringLiteral("Select card group"));
    v->addWidget(cmboHotCls);
    crdImage = new QLabel(body);
    crdImage->setObjectName(QStringLiteral("crdImage"));
    crdImage->setFixedSize(ColumnWidth, 80);
    crdImage->setScaledContents(true);
    crdImage->hide();
    v->addWidget(crdImage, 0, Qt::AlignHCenter);
    DrawGrid = new TDrawGrid(body, this, QStringLiteral("DrawGrid"), ColumnWidth);
    v->addWidget(DrawGrid, 1);

    // Two columns, as narrow as the side panel.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    btnSelAll = Button(body, "btnSelAll", "+/-", "Toggle card selection");
    btnShuffle = Button(body, "btnShuffle", "Shuffle", "Shuffle all cards in current deck/hand");
    btnDeal = Button(body, "btnDeal", "Deal", "Deal cards to other hands/decks");
    grid->addWidget(btnSelAll, 0, 0);
    grid->addWidget(btnShuffle, 0, 1);
    grid->addWidget(btnDeal, 1, 1);
    TrackBar1 = new QSlider(Qt::Horizontal, body);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(10, 100);
    TrackBar1->setValue(50);
    grid->addWidget(TrackBar1, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Selected Cards:"), body), 3, 0, 1, 2);
    btnFlipCards = Button(body, "btnFlipCards", "Flip Cards", "Flip selected cards");
    btnMveToCls = Button(body, "btnMveToCls", "Move Cards", "Move selected cards to group");
    grid->addWidget(btnFlipCards, 4, 0);
    grid->addWidget(btnMveToCls, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Move To:"), body), 5, 0);
    cmboMveCls = Box(body, "cmboMveCls");
    grid->addWidget(cmboMveCls, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pick Up All Cards"), body), 6, 0, 1, 2);
    btnPckUpAll = Button(body, "btnPckUpAll", "Pick Up Cards", "Move cards on board the current group");
    cmboPckUp = Box(body, "cmboPckUp");
    grid->addWidget(btnPckUpAll, 7, 0);
    grid->addWidget(cmboPckUp, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Add Cards"), body), 8, 0, 1, 2);
    btnAddCrds = Button(body, "btnAddCrds", "Add Cards", "Add cards to the current group");
    grid->addWidget(btnAddCrds, 9, 0);
    v->addLayout(grid);
    setWidget(body);

    grdPop = new QMenu(this);
    grdPop->setObjectName(QStringLiteral("grdPop"));
    popFlipCard = grdPop->addAction(QStringLiteral("Flip Card"));
    popFlipCard->setObjectName(QStringLiteral("popFlipCard"));
    grdPop->addSeparator();
    popShowSelCard = grdPop->addAction(QStringLiteral("Toggle Selected Card Display"));
    popShowSelCard->setObjectName(QStringLiteral("popShowSelCard"));
    popGridTxtMode = grdPop->addAction(QStringLiteral("Toggle Graphic/Text Display Mode"));
    popGridTxtMode->setObjectName(QStringLiteral("popGridTxtMode"));
    popGridTxtMode->setCheckable(true);

    // Only the combo and slider handlers check filling_, since only those widgets are changed by
    // code while the boxes are refilled.
    connect(cmboHotCls, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cmboHotClsChange();
    });
    connect(btnFlipCards, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnFlipCardsClick);
    connect(btnMveToCls, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnMveToClsClick);
    connect(btnPckUpAll, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnPckUpAllClick);
    connect(btnAddCrds, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnAddCrdsClick);
    connect(btnDeal, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnDealClick);
    connect(btnSelAll, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnSelAllClick);
    connect(btnShuffle, &QPushButton::clicked, this, &TDsnPnl_PlaceCards::btnShuffleClick);
    connect(TrackBar1, &QSlider::valueChanged, this, [this] {
        if (!filling_) TrackBar1Change();
    });
    connect(popFlipCard, &QAction::triggered, this, &TDsnPnl_PlaceCards::popFlipCardClick);
    connect(popShowSelCard, &QAction::triggered, this, &TDsnPnl_PlaceCards::popShowSelCardClick);
    connect(popGridTxtMode, &QAction::triggered, this, &TDsnPnl_PlaceCards::popGridTxtModeClick);
    hide();
}

TDsnPnl_PlaceCards::~TDsnPnl_PlaceCards()
{
    if (DsnPnl_PlaceCards == this) DsnPnl_PlaceCards = nullptr;
}

// ---- the steps -------------------------------------------------------------------------------------

int TDsnPnl_PlaceCards::CardOfRow(int row) const
{
    // Any out-of-range row, including -1, gives -1, which every caller treats as no card.
    return row >= 0 && row < static_cast<int>(ListedCards.size()) ? ListedCards[static_cast<std::size_t>(row)] : -1;
}

bool TDsnPnl_PlaceCards::IsSelected(int card) const
{
    // Linear search of the selection.
    return std::find(SelectedCards.begin(), SelectedCards.end(), card) != SelectedCards.end();
}

// The hot box is filled under filling_ so its index signal does not run CurrentGroupChanged; it is
// then called once explicitly. Add Cards is enabled only when at least two groups are open.
void TDsnPnl_PlaceCards::FillGroupBoxes()
{
    filling_ = true;
    ListGroups(cmboHotCls, AllGroups);
    filling_ = false;
    CurrentGroupChanged();
    FillPickUpBox();
    btnAddCrds->setEnabled(AllGroups.size() >= 2);
}

// With no group (-1) the list is not refilled and the five action buttons are disabled. The cards
// test counts the whole pile, including cards on the map. The move-to box is rebuilt on every call
// so it never offers the current group.
void TDsnPnl_PlaceCards::CurrentGroupChanged()
{
    CurrentGroup = Chosen(cmboHotCls, AllGroups);
    bool cards = false;
    if (CurrentGroup >= 0) {
        RefillList();
        cards = !CardContainers[static_cast<std::size_t>(CurrentGroup)].pile.empty();
        DrawGrid->setEnabled(cards);
        DrawGrid->SetRow(cards ? 0 : -1);
        ShowCardOfRow(cards ? 0 : -1);
    }
    for (QPushButton* b : {btnMveToCls, btnFlipCards, btnShuffle, btnDeal, btnSelAll}) b->setEnabled(cards);
    FillMoveToBox();
}

void TDsnPnl_PlaceCards::FillMoveToBox()
{
    // Every open group except the current one: AllGroups {3,5,8} with current 5 gives {3,8}. An
    // empty result disables Move even though CurrentGroupChanged enabled it just before.
    MoveToGroups.clear();
    for (int g : AllGroups)
        if (g != CurrentGroup) MoveToGroups.push_back(g);
    filling_ = true;
    ListGroups(cmboMveCls, MoveToGroups);
    filling_ = false;
    if (MoveToGroups.empty()) btnMveToCls->setEnabled(false);
}

// Offers every open group and leaves the box on its first.
void TDsnPnl_PlaceCards::FillPickUpBox()
{
    PickUpGroups = AllGroups;
    filling_ = true;
    ListGroups(cmboPckUp, PickUpGroups);
    filling_ = false;
    btnPckUpAll->setEnabled(!PickUpGroups.empty());
}

// The row count drops to zero before the list is rebuilt. Only valid objects with a negative
// location, that is, not on the map, are listed, in pile order. An invalid group leaves the list
// empty.
void TDsnPnl_PlaceCards::RefillList()
{
    ListedCards.clear();
    DrawGrid->SetRowCount(0);
    if (IsValidGroup(CurrentGroup)) {
        const std::vector<int>& pile = CardContainers[static_cast<std::size_t>(CurrentGroup)].pile;
        DrawGrid->setEnabled(!pile.empty());
        for (int c : pile)
            if (IsValidObject(c) && Obj(c).location < 0) ListedCards.push_back(c);
    }
    DrawGrid->SetRowCount(static_cast<int>(ListedCards.size()));
}

void TDsnPnl_PlaceCards::ShowCardOfRow(int row)
{
    const int card = CardOfRow(row);
    std::unique_ptr<TBitmap> picture;
    // With no card (row -1) the back-face flag is false. When no picture comes back, the old
    // pixmap stays.
    DrawCardImage(card, CurrentGroup, card >= 0 && !CardFaceShownToViewer(card), crdImage->width(), crdImage->height(), picture);
    if (picture) crdImage->setPixmap(QPixmap::fromImage(picture->Image()));
}

// Refreshes the list after a change to the game and moves to row 0, or to no row when the pile is
// empty. The group boxes are not rebuilt.
void RefreshPlaceCardsGroup(TDsnPnl_PlaceCards* panel)
{
    if (!panel) return;
    panel->RefillList();
    const bool cards = IsValidGroup(panel->CurrentGroup) &&
                       !CardContainers[static_cast<std::size_t>(panel->CurrentGroup)].pile.empty();
    panel->DrawGrid->setEnabled(cards);
    panel->DrawGrid->SetRow(cards ? 0 : -1);
    panel->ShowCardOfRow(cards ? 0 : -1);
    panel->DrawGrid->update();
}

// Resets to graphic mode, a hidden preview, a fresh press state and the default cursor, then
// rebuilds the groups. A null panel does nothing.
void InitPlaceCardsPanel(TDsnPnl_PlaceCards* panel)
{
    if (!panel) return;
    panel->DisplayMode = 1;
    panel->popGridTxtMode->setChecked(true);
    panel->CardDisplay = 0;
    panel->crdImage->hide();
    panel->Press = row_press_struct();
    panel->DrawGrid->unsetCursor();
    // Each opening starts with nothing selected: cards picked before, perhaps in another group or
    // in a game closed since, would go onto the map unseen with the next press.
    panel->SelectedCards.clear();
    CardGroupsOpenToViewer(panel->AllGroups);
    panel->FillGroupBoxes();
    panel->CardHeightPercent = 50;
    // The slider is set with its signals blocked, so TrackBar1Change does not run;
    // CardHeightPercent was set directly just above.
    QSignalBlocker quiet(panel->TrackBar1);
    panel->TrackBar1->setValue(50);
}

// Opens an undo step, stores six ints (three box indices, the press's current and previous rows,
// the grid row) and the selection, then returns whether PushGameUndo succeeded, so callers can
// discard a step that led nowhere.
static bool SavePlaceCardsPanelStatePushed(TDsnPnl_PlaceCards* panel, const QString& caption)
{
    BeginGameUndoStep(UndoKindPlaceCards, caption);
    // The list's own row last: the last press need not be the row the list shows (a refill puts
    // the list on its first row).
    PendingUndoListA = {panel->cmboHotCls->currentIndex(), panel->cmboMveCls->currentIndex(),
                        panel->cmboPckUp->currentIndex(), panel->Press.currentRow, panel->Press.previousRow,
                        panel->DrawGrid->Row()};
    PendingUndoListB = panel->SelectedCards;
    return PushGameUndo();
}

// Null-safe wrapper that drops the push result.
void SavePlaceCardsPanelState(TDsnPnl_PlaceCards* panel, const QString& caption)
{
    if (panel) SavePlaceCardsPanelStatePushed(panel, caption);
}

// Needs at least five ints; the sixth, the grid row, is used only when present and naming a listed
// card.
bool RestorePlaceCardsPanelState(TDsnPnl_PlaceCards* panel, const std::vector<int>& listA, const std::vector<int>& listB)
{
    if (!panel || listA.size() < 5) return false;
    // The restored game may hold other groups: the boxes list them anew, then take their indices.
    CardGroupsOpenToViewer(panel->AllGroups);
    panel->FillGroupBoxes();
    // The blockers last to the end of the function, so none of the index changes below runs a
    // handler; CurrentGroupChanged is therefore called by hand.
    QSignalBlocker a(panel->cmboHotCls), b(panel->cmboMveCls), c(panel->cmboPckUp);
    if (listA[0] >= 0 && listA[0] < panel->cmboHotCls->count()) panel->cmboHotCls->setCurrentIndex(listA[0]);
    panel->CurrentGroupChanged();
    // The move-to index is applied after CurrentGroupChanged, because that call rebuilt the
    // move-to box for the restored group.
    if (listA[1] >= 0 && listA[1] < panel->cmboMveCls->count()) panel->cmboMveCls->setCurrentIndex(listA[1]);
    if (listA[2] >= 0 && listA[2] < panel->cmboPckUp->count()) panel->cmboPckUp->setCurrentIndex(listA[2]);
    panel->RefillList();
    panel->SelectedCards = listB;
    panel->Press.currentRow = listA[3];
    panel->Press.previousRow = listA[4];
    // A saved row that names no card falls back to 0: a saved row 7 with five cards listed becomes
    // 0.
    if (panel->CardOfRow(panel->Press.currentRow) < 0) panel->Press.currentRow = 0;
    const int shown = listA.size() > 5 && panel->CardOfRow(listA[5]) >= 0 ? listA[5] : panel->Press.currentRow;
    panel->DrawGrid->SetRow(shown);
    panel->ShowCardOfRow(shown);
    panel->DrawGrid->update();
    return true;
}

void PlaceCardsPress(TDsnPnl_PlaceCards* panel, int location, int x, int y)
{
    // Nothing happens without a selection, and an invalid target pushes no undo step.
    if (!panel || panel->SelectedCards.empty()) return;
    int target = location;
    const int under = GetCardLocationAtPoint(x, y);
    // A card location under the point overrides the clicked location.
    if (under > -1) target = under;
    if (!IsValidLocation(target)) return;
    SavePlaceCardsPanelStatePushed(panel, QStringLiteral("Place Cards"));
    PlaceCardsOnMap(target, panel->SelectedCards);
    RefreshMapWindow();
    RefreshPlaceCardsGroup(panel);
}

// Rebuilds the group lists and then reselects the given group by its new index. A group no longer
// open leaves the box on the first group, as FillGroupBoxes set it.
void TDsnPnl_PlaceCards::ShowGroupsAgain(int group)
{
    CardGroupsOpenToViewer(AllGroups);
    FillGroupBoxes();
    const auto it = std::find(AllGroups.begin(), AllGroups.end(), group);
    if (it != AllGroups.end()) {
        {
            QSignalBlocker quiet(cmboHotCls);
            cmboHotCls->setCurrentIndex(static_cast<int>(it - AllGroups.begin()));
        }
        CurrentGroupChanged();
        // The pick-up box is refilled, which puts it back on its first group.
        FillPickUpBox();
    }
}

void RefreshPlaceCardsGroups(TDsnPnl_PlaceCards* panel)
{
    if (!panel) return;
    // Drops selected entries that are no longer valid card objects before the boxes are rebuilt.
    std::erase_if(panel->SelectedCards, [](int c) { return !IsValidObject(c) || Obj(c).kind != ObjectCard; });
    panel->ShowGroupsAgain(panel->CurrentGroup);
}

// No undo step is pushed without a target group and a selection. The selection is cleared once its
// cards have moved.
void TDsnPnl_PlaceCards::MoveSelectedCards(int position, int face)
{
    const int target = Chosen(cmboMveCls, MoveToGroups);
    if (target < 0 || SelectedCards.empty()) return;
    SavePlaceCardsPanelStatePushed(this, QStringLiteral("Card Transfer"));
    MoveCardsToGroup(SelectedCards, target, position, face, true);
    SelectedCards.clear();
    RefreshPlaceCardsGroup(this);
}

void TDsnPnl_PlaceCards::PickUpAllCards(int position, int face)
{
    const int group = Chosen(cmboPckUp, PickUpGroups);
    // Stops when no card is on the board, before any undo step is pushed.
    if (group < 0 || !AnyCardOnBoard()) return;
    SavePlaceCardsPanelStatePushed(this, QStringLiteral("Pickup all cards"));
    MoveCardsOnBoardToGroup(group, position, face, true);
    RefreshMapWindow();
    RefreshPlaceCardsGroup(this);
}

// ---- handlers --------------------------------------------------------------------------------------

void TDsnPnl_PlaceCards::cmboHotClsChange() { CurrentGroupChanged(); }

void TDsnPnl_PlaceCards::btnFlipCardsClick()
{
    // The current group is re-read from the box before acting.
    CurrentGroup = Chosen(cmboHotCls, AllGroups);
    if (CurrentGroup < 0 || ListedCards.empty() || SelectedCards.empty()) return;
    SavePlaceCardsPanelStatePushed(this, QStringLiteral("Flip Cards"));
    {
        // Only a card on the map has a stack to rebuild, and its stack is rebuilt once.
        const StackMarksCollected collected;
        for (int c : SelectedCards)
            if (IsValidObject(c)) {
                FlipFace(c);
                if (Obj(c).location >= 0) MarkHexStacksForRebuild(Obj(c).location);
            }
    }
    RecordCardFlipReplay(CurrentGroup, SelectedCards);
    RefreshPlaceCardsGroup(this);
}

void TDsnPnl_PlaceCards::btnMveToClsClick()
{
    CurrentGroup = Chosen(cmboHotCls, AllGroups);
    if (CurrentGroup < 0 || Chosen(cmboMveCls, MoveToGroups) < 0 || SelectedCards.empty()) return;
    // Position 0 and face -1 are the starting values handed to the options dialog; a cancel leaves
    // the game untouched.
    int position = 0, face = -1;
    if (!AskMoveCardsOptions(this, QStringLiteral("Move Cards"), QStringLiteral("Move Cards"), position, face)) return;
    MoveSelectedCards(position, face);
}

void TDsnPnl_PlaceCards::btnPckUpAllClick()
{
    // Checked before the dialog opens, so no dialog appears when there is nothing to pick up.
    if (!AnyCardOnBoard()) return;
    int position = 0, face = -1;
    if (!AskMoveCardsOptions(this, QStringLiteral("Pickup Cards"), QStringLiteral("Pickup"), position, face)) return;
    PickUpAllCards(position, face);
}

void TDsnPnl_PlaceCards::btnAddCrdsClick()
{
    CurrentGroup = Chosen(cmboHotCls, AllGroups);
    if (CurrentGroup < 0) return;
    // The step is pushed before the dialog opens and discarded when the dialog returns negative,
    // so a cancel leaves no undo entry.
    const bool pushed = SavePlaceCardsPanelStatePushed(this, QStringLiteral("Transfer cards to deck/hand"));
    auto window = std::make_unique<TGMECardSelect>(this);
    CentreFormOver(window.get(), this);
    SetupCardSelect(window.get(), -1, CurrentGroup);
    if (Dialogs::ShowModal(window.get()) < 0 && pushed) DiscardLastGameUndo();
    // The window is destroyed before the list is refilled.
    window.reset();
    RefillList();
    DrawGrid->update();
}

void TDsnPnl_PlaceCards::btnDealClick()
{
    CurrentGroup = Chosen(cmboHotCls, AllGroups);
    if (CurrentGroup < 0) return;
    // The group is copied before the dialog opens, and ShowGroupsAgain later reselects that group
    // in the rebuilt boxes.
    const int group = CurrentGroup;
    const bool pushed = SavePlaceCardsPanelStatePushed(this, QStringLiteral("Deal Cards"));
    auto window = std::make_unique<TGMEDealCards>(this);
    CentreFormOver(window.get(), this);
    SetupDealCards(window.get(), group);
    window->Dealt = false;
    const int result = Dialogs::ShowModal(window.get());
    // A deal that dealt nothing leaves no step, whatever the window answered.
    if ((result < 0 || !window->Dealt) && pushed) DiscardLastGameUndo();
    window.reset();
    ShowGroupsAgain(group);
}

void TDsnPnl_PlaceCards::btnSelAllClick()
{
    // A toggle rather than a select-all: with two of five cards selected, a press clears the
    // selection.
    if (SelectedCards.empty()) SelectedCards = ListedCards;
    else SelectedCards.clear();
    DrawGrid->update();
}

void TDsnPnl_PlaceCards::btnShuffleClick()
{
    CurrentGroup = Chosen(cmboHotCls, AllGroups);
    if (CurrentGroup < 0) return;
    // Shuffles the whole group's pile, including cards on the map, then refreshes the list.
    SavePlaceCardsPanelStatePushed(this, QStringLiteral("Shuffle Cards"));
    ShuffleGroup(CurrentGroup);
    RefreshPlaceCardsGroup(this);
}

void TDsnPnl_PlaceCards::TrackBar1Change()
{
    // Sets the share of a card's scaled height that each row shows, from 10 to 100 percent.
    CardHeightPercent = TrackBar1->value();
    DrawGrid->update();
}

void TDsnPnl_PlaceCards::DrawGridDrawCell(int row, const QRect& rect, QPainter& painter)
{
    const int card = CardOfRow(row);
    if (card < 0) return;
    // Precedence: selected beats the current row, which beats the palette frame colour.
    const int frame = IsSelected(card) ? SelectedFrame : row == DrawGrid->Row() ? CurrentFrame : FrameColour;
    const QPoint at = rect.topLeft() + QPoint(2, 2);
    if (DisplayMode == 1) {
        DrawCardImage(card, CurrentGroup, !CardFaceShownToViewer(card), -1, -1, NaturalCard);
        // A missing or zero-width image draws nothing and avoids dividing by zero below.
        if (!NaturalCard || NaturalCard->Width() <= 0) return;
        // Scales the natural card to the column width. For a 140 column and a 200x300 card the
        // factor is 0.7, giving 140x210, and at 50% the row is 105 high.
        const double factor = static_cast<double>(DrawGrid->ColWidth()) / NaturalCard->Width();
        const int w = static_cast<int>(std::ceil(NaturalCard->Width() * factor));
        const int h = static_cast<int>(std::ceil(NaturalCard->Height() * factor));
        const int rowHeight = std::max(1, h * CardHeightPercent / 100);
        // When the height differs, painting stops here and the grid paints again at the new
        // height.
        if (rowHeight != DrawGrid->DefaultRowHeight()) {
            DrawGrid->SetDefaultRowHeight(rowHeight);
            return;   // the grid paints again at the new height
        }
        // The image is inset by 4 (136x206 in the example) and clipped to the row height, so below
        // 100% only the top of the card shows.
        const QImage scaled = NaturalCard->Image().scaled(std::max(1, w - 4), std::max(1, h - 4), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation);
        painter.fillRect(QRect(at, QSize(w, rowHeight)), ColourOf(frame));
        painter.save();
        painter.setClipRect(QRect(at, QSize(w - 4, rowHeight)).intersected(rect));
        painter.drawImage(at + QPoint(2, 2), scaled);
        painter.restore();
        return;
    }
    // Text mode: fill for a selected or current row, outline in the frame colour, then the name in
    // black on a fill or in the palette text colour otherwise.
    if (IsSelected(card) || row == DrawGrid->Row()) painter.fillRect(rect.adjusted(1, 1, -1, -1), ColourOf(frame));
    painter.setPen(QPen(ColourOf(frame), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(IsSelected(card) || row == DrawGrid->Row() ? QColor(Qt::black) : palette().color(QPalette::Text));
    painter.drawText(QRect(at, rect.size() - QSize(4, 4)), Qt::AlignLeft | Qt::AlignVCenter, GetCardName(card));
}

// Left: record the press and make the row current. Right: remember PopupRow for the menu, enable
// flipping only over a card, and open the menu only while the panel is visible. Modifiers are
// ignored here.
void TDsnPnl_PlaceCards::DrawGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int row)
{
    if (button == Qt::LeftButton) {
        NoteRowPress(Press, row);
        if (row >= 0) DrawGrid->SetRow(row);
        return;
    }
    if (button == Qt::RightButton) {
        PopupRow = row;
        popFlipCard->setEnabled(CardOfRow(row) >= 0);
        if (isVisible()) grdPop->popup(QCursor::pos());
    }
}

void TDsnPnl_PlaceCards::DrawGridMouseMove(int row)
{
    // The drag cursor appears once NoteRowMove returns true.
    if (NoteRowMove(Press, row)) DrawGrid->setCursor(Qt::DragMoveCursor);
}

void TDsnPnl_PlaceCards::DrawGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row)
{
    // Press flags reset before any return, so an early exit leaves no stale press.
    DrawGrid->unsetCursor();
    const bool dropped = Press.dragging;
    Press.pressed = false;
    Press.dragging = false;
    if (button != Qt::LeftButton || CardOfRow(row) < 0) return;
    // A drag ending on another row reorders; anything else is a click that PickRowItem turns into
    // a selection change using the modifiers.
    if (dropped && row != Press.currentRow) {
        // The listed cards are reordered among the places they hold in the pile; cards of the pile
        // that lie on the map keep theirs.
        std::vector<int> reordered = ListedCards;
        MoveItemsToPositionInOrder(reordered, SelectedCards, row);
        // An undo step is pushed only when the order actually changed.
        if (reordered != ListedCards && IsValidGroup(CurrentGroup)) {
            SavePlaceCardsPanelStatePushed(this, QStringLiteral("Reorder Cards"));
            std::vector<int>& pile = CardContainers[static_cast<std::size_t>(CurrentGroup)].pile;
            std::size_t next = 0;
            // Reordered cards fill the slots of off-map cards in turn: pile {A,M,B,C}, with M on
            // the map and reordered {C,A,B}, becomes {C,M,A,B}.
            for (int& c : pile)
                if (IsValidObject(c) && Obj(c).location < 0 && next < reordered.size()) c = reordered[next++];
            RecordCardReorderReplay(CurrentGroup, pile);
            RefillList();
        }
        Press.previousRow = Press.currentRow;
        Press.currentRow = row;
        DrawGrid->SetRow(row);
    } else {
        PickRowItem(SelectedCards, ListedCards, row, Press.previousRow, keys);
    }
    ShowCardOfRow(row);
    DrawGrid->update();
}

void TDsnPnl_PlaceCards::popFlipCardClick()
{
    // Acts on the row right-clicked, which may differ from the grid's current row shown
    // afterwards.
    const int card = CardOfRow(PopupRow);
    if (card < 0) return;
    SavePlaceCardsPanelStatePushed(this, QStringLiteral("Flip Card"));
    FlipFace(card);
    RecordCardFlipReplay(CurrentGroup, {card});
    ShowCardOfRow(DrawGrid->Row());
    DrawGrid->update();
}

void TDsnPnl_PlaceCards::popShowSelCardClick()
{
    // Shows or hides the card preview.
    CardDisplay = CardDisplay ? 0 : 1;
    crdImage->setVisible(CardDisplay == 1);
}

void TDsnPnl_PlaceCards::popGridTxtModeClick()
{
    // Graphic mode starts rows at a third of the first card's natural height (300 gives 100), and
    // the next paint resets it to CardHeightPercent of the scaled height. Text rows are 16 high.
    // An empty list leaves the height unchanged.
    DisplayMode = DisplayMode ? 0 : 1;
    popGridTxtMode->setChecked(DisplayMode == 1);
    if (!ListedCards.empty()) {
        if (DisplayMode == 1) {
            DrawCardImage(ListedCards.front(), CurrentGroup, !CardFaceShownToViewer(ListedCards.front()), -1, -1, NaturalCard);
            if (NaturalCard) DrawGrid->SetDefaultRowHeight(std::max(1, NaturalCard->Height() / 3));
        } else {
            DrawGrid->SetDefaultRowHeight(16);
        }
    }
    DrawGrid->update();
}

void TDsnPnl_PlaceCards::FormActivate()
{
    // Packs the palette's Mid colour in the layout ColourOf reads; running on every show keeps the
    // frame colour in step with the palette.
    const QColor c = palette().color(QPalette::Mid);
    FrameColour = c.red() + c.green() * 256 + c.blue() * 65536;
}

// Closing only clears design mode.
void TDsnPnl_PlaceCards::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_PlaceCards::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; FormClose runs only when the close was accepted.
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

void TDsnPnl_PlaceCards::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    FormActivate();
}
