/*
 * Runs the card groups editor. ShowCardGroups sets Kind on the one shared instance, shows it
 * modally and then reports the change. Each show the program asks for clears the flags and the
 * current group and calls SwitchKind. SwitchKind sets the radio buttons and captions, rebuilds
 * Groups, which maps each list row to an index into CardContainers, and shows the first group.
 * Edits write straight into CardContainers for CurrentGroup and raise one of three ChangeFlags.
 * RecordCardEditReplay turns the pending flags into one replay entry and clears them. It runs
 * before another group or kind is shown, right after a group is added and from done. A deck's
 * composition opens a TGMEAddCards window for the current group.
 */
#include "game/forms/TGMECardClasses.h"

#include "game/Game_file.h"
#include "controls/Game_form_controls.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "game/Player_rights.h"
#include "game/forms/TGMEAddCards.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "game/Replay_recording.h"
#include "render/General_graphics.h"
#include "state/Window_notify.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>

// The destructor clears this pointer, after which ShowCardGroups returns without showing anything.
TGMECardClasses* GMECardClasses = nullptr;

namespace {

constexpr int kPictureWidth = 90;
constexpr int kPictureHeight = 120;

}  // namespace

void ShowCardGroups(int kind)
{
    if (!GMECardClasses) return;
    // Any kind other than CardHand is shown as decks.
    GMECardClasses->Kind = kind == CardHand ? CardHand : CardDeck;
    Dialogs::ShowModal(GMECardClasses);
    // Called after the modal run whatever its result.
    CardGroupsChangedInWindow();
}

TGMECardClasses::TGMECardClasses(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMECardClasses"));
    setWindowTitle(QStringLiteral("Create Card Groups"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(430, 380);

    auto* type = new QGroupBox(QStringLiteral("Type"), this);
    type->setGeometry(8, 6, 200, 48);
    rbDecks = new QRadioButton(QStringLiteral("Decks"), type);
    rbDecks->setObjectName(QStringLiteral("rbDecks"));
    rbDecks->setToolTip(QStringLiteral("Show current card decks"));
    rbDecks->setGeometry(10, 20, 80, 22);
    rbHands = new QRadioButton(QStringLiteral("Hands"), type);
    rbHands->setObjectName(QStringLiteral("rbHands"));
    rbHands->setToolTip(QStringLiteral("Show current card hands"));
    rbHands->setGeometry(100, 20, 80, 22);

    Label1 = PlaceCaption(this, QStringLiteral("Decks:"), 8, 60, 200);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbClasses = new QListWidget(this);
    lbClasses->setObjectName(QStringLiteral("lbClasses"));
    lbClasses->setGeometry(8, 80, 200, 250);

    PlaceCaption(this, QStringLiteral("Name:"), 220, 10, 200);
    edtClsNam = new QLineEdit(this);
    edtClsNam->setObjectName(QStringLiteral("edtClsNam"));
    CapToFileString(edtClsNam);   // no more than the game file keeps of a text
    edtClsNam->setGeometry(220, 30, 200, 24);
    PlaceCaption(this, QStringLiteral("Player:"), 220, 60, 200);
    cmboPlr = new QComboBox(this);
    cmboPlr->setObjectName(QStringLiteral("cmboPlr"));
    cmboPlr->setGeometry(220, 80, 200, 24);
    // Index 0 means open and index 1 means hidden; ShowGroup and cmboPlrChange both map through
    // these two positions.
    cmboPlr->addItems({QStringLiteral("Open to all"), QStringLiteral("Hidden to all")});
    // The placeholder shows when the index is -1, that is, when no group is shown.
    cmboPlr->setPlaceholderText(QStringLiteral("-"));
    PlaceCaption(this, QStringLiteral("Owner:"), 220, 110, 200);
    cmboOwner = new QComboBox(this);
    cmboOwner->setObjectName(QStringLiteral("cmboOwner"));
    cmboOwner->setToolTip(QStringLiteral("The player whose hand it is"));
    cmboOwner->setGeometry(220, 130, 200, 24);
    cmboOwner->setPlaceholderText(QStringLiteral("-"));

    imgCrd = new QLabel(this);
    imgCrd->setObjectName(QStringLiteral("imgCrd"));
    imgCrd->setGeometry(220, 164, kPictureWidth, kPictureHeight);
    imgCrd->setFrameShape(QFrame::Box);
    Label4 = PlaceCaption(this, QStringLiteral("Cards in group: "), 220, 290, 200);
    Label4->setObjectName(QStringLiteral("Label4"));

    btnAddCls = new QPushButton(QStringLiteral("Add Deck"), this);
    btnAddCls->setObjectName(QStringLiteral("btnAddCls"));
    btnAddCls->setToolTip(QStringLiteral("Create new card deck or hand"));
    btnAddCls->setGeometry(8, 340, 100, 30);
    btnAddCards = new QPushButton(QStringLiteral("Set Deck Composition"), this);
    btnAddCards->setObjectName(QStringLiteral("btnAddCards"));
    btnAddCards->setToolTip(QStringLiteral("Add new card symbols to the selected deck"));
    btnAddCards->setGeometry(118, 340, 190, 30);
    btnDone = new QPushButton(QStringLiteral("Done"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setGeometry(320, 340, 100, 30);

    connect(rbDecks, &QRadioButton::clicked, this, &TGMECardClasses::rbDecksClick);
    connect(rbHands, &QRadioButton::clicked, this, &TGMECardClasses::rbHandsClick);
    connect(lbClasses, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lbClassesClick(lbClasses->row(item)); });
    // textEdited fires only on typing, so the setText calls in ShowGroup never write a name back.
    connect(edtClsNam, &QLineEdit::textEdited, this, &TGMECardClasses::edtClsNamChange);
    connect(cmboPlr, &QComboBox::activated, this, &TGMECardClasses::cmboPlrChange);
    connect(cmboOwner, &QComboBox::activated, this, &TGMECardClasses::cmboOwnerChange);
    connect(btnAddCls, &QPushButton::clicked, this, &TGMECardClasses::btnAddClsClick);
    connect(btnAddCards, &QPushButton::clicked, this, &TGMECardClasses::btnAddCardsClick);
    connect(btnDone, &QPushButton::clicked, this, &TGMECardClasses::btnDoneClick);
    // Hidden at construction; it is shown only through modal runs.
    hide();
}

TGMECardClasses::~TGMECardClasses()
{
    // Only clears the global when it still points to this instance.
    if (GMECardClasses == this) GMECardClasses = nullptr;
}

void TGMECardClasses::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown again after a child dialog closed: not a new activation.
    if (!event->spontaneous()) FormActivate();
}

void TGMECardClasses::done(int result)
{
    // Every way of closing (accept from Done, reject from Escape or the close button) passes here,
    // so pending flags are recorded first.
    RecordCardEditReplay();
    QDialog::done(result);
}

void TGMECardClasses::FormActivate()
{
    // CurrentGroup is set to -1 so that nothing from an earlier showing is recorded by the
    // RecordCardEditReplay calls that follow.
    ChangeFlags.assign(3, 0);
    CurrentGroup = -1;
    SwitchKind(Kind);
}

void TGMECardClasses::SwitchKind(int kind)
{
    Kind = kind == CardHand ? CardHand : CardDeck;
    {
        const QSignalBlocker a(rbDecks), b(rbHands);
        rbDecks->setChecked(Kind == CardDeck);
        rbHands->setChecked(Kind == CardHand);
    }
    Label1->setText(Kind == CardDeck ? QStringLiteral("Decks:") : QStringLiteral("Hands:"));
    btnAddCls->setText(Kind == CardDeck ? QStringLiteral("Add Deck") : QStringLiteral("Add Hand"));
    btnAddCards->setEnabled(false);
    FillGroupList();
    // Shows row 0, or the empty state when this kind has no groups.
    ShowGroup(Groups.empty() ? -1 : 0);
}

void TGMECardClasses::FillGroupList()
{
    // Groups is rebuilt so that row i of the list shows CardContainers[Groups[i]].
    GroupsOfKind(Kind, Groups);
    const QSignalBlocker block(lbClasses);
    lbClasses->clear();
    for (int g : Groups) lbClasses->addItem(CardContainers[static_cast<std::size_t>(g)].name);
    // The "(None)" row has no entry in Groups, so lbClassesClick's bounds check ignores it.
    if (Groups.empty()) lbClasses->addItem(QStringLiteral("(None)"));
    lbClasses->setEnabled(!Groups.empty());
}

void TGMECardClasses::ShowGroup(int row)
{
    // Example: Groups {3, 7}: row 1 shows group 7, while row 2 or -1 leaves CurrentGroup at -1.
    const bool valid = row >= 0 && row < static_cast<int>(Groups.size());
    CurrentGroup = valid ? Groups[static_cast<std::size_t>(row)] : -1;
    const QSignalBlocker a(lbClasses), b(edtClsNam), c(cmboPlr), d(cmboOwner);
    // Refilled from PlayerList each time, so an owner's combo index equals its player index in
    // cmboOwnerChange.
    cmboOwner->clear();
    for (const players_struct& p : PlayerList) cmboOwner->addItem(p.name);
    if (!valid) {
        // With no group to show, the box takes the name of the group "Add" makes next.
        edtClsNam->clear();
        edtClsNam->setEnabled(true);
        cmboPlr->setCurrentIndex(-1);
        cmboPlr->setEnabled(false);
        cmboOwner->setCurrentIndex(-1);
        cmboOwner->setEnabled(false);
        btnAddCards->setEnabled(false);
        DrawGroupPicture();
        return;
    }
    const card_class& g = CardContainers[static_cast<std::size_t>(CurrentGroup)];
    edtClsNam->setText(g.name);
    edtClsNam->setEnabled(true);
    // Who may see a group's cards is fixed once the game has begun, but for game-master rights.
    const bool sight = ViewerMaySetSightValues();
    cmboPlr->setEnabled(sight);
    // Any visibility other than GroupHiddenToAll shows as "Open to all".
    cmboPlr->setCurrentIndex(g.visibility == GroupHiddenToAll ? 1 : 0);
    // A deck, or a hand whose owner is not a valid player, shows the placeholder.
    cmboOwner->setCurrentIndex(g.kind == CardHand && IsValidPlayer(g.owner) ? g.owner : -1);
    cmboOwner->setEnabled(sight && g.kind == CardHand);
    DrawGroupPicture();
    lbClasses->setCurrentRow(row);
    // Composition applies to decks only; hands keep the button disabled.
    btnAddCards->setEnabled(g.kind == CardDeck);
}

void TGMECardClasses::DrawGroupPicture()
{
    std::unique_ptr<TBitmap> picture;
    DrawCardImage(-1, CurrentGroup, true, kPictureWidth, kPictureHeight, picture);
    // When DrawCardImage leaves picture empty, the label is cleared.
    imgCrd->setPixmap(picture ? QPixmap::fromImage(picture->Image()) : QPixmap());
    picture.reset();
    std::vector<int> cards;
    const int count = CurrentGroup >= 0 ? CardsOfGroup(CurrentGroup, cards) : 0;
    // No group, or a group with zero cards, shows "-" rather than 0.
    Label4->setText(QStringLiteral("Cards in group: ") + (count > 0 ? QString::number(count) : QStringLiteral("-")));
}

void TGMECardClasses::rbDecksClick()
{
    // Pending flags belong to the group shown now, so they are recorded before SwitchKind replaces
    // CurrentGroup.
    RecordCardEditReplay();
    SwitchKind(CardDeck);
}

void TGMECardClasses::rbHandsClick()
{
    RecordCardEditReplay();
    SwitchKind(CardHand);
}

void TGMECardClasses::lbClassesClick(int row)
{
    // Ignores the "(None)" row and any row without a group.
    if (row < 0 || row >= static_cast<int>(Groups.size())) return;
    RecordCardEditReplay();
    ShowGroup(row);
}

void TGMECardClasses::edtClsNamChange(const QString& text)
{
    if (!IsValidGroup(CurrentGroup)) return;
    CardContainers[static_cast<std::size_t>(CurrentGroup)].name = text;
    // Each list row that shows the renamed group is updated at once.
    for (std::size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i] == CurrentGroup) lbClasses->item(static_cast<int>(i))->setText(text);
    ChangeFlags[1] = 1;
}

void TGMECardClasses::cmboPlrChange(int index)
{
    // Index -1 and viewers without sight rights are ignored, even though the combo is normally
    // disabled for them.
    if (!IsValidGroup(CurrentGroup) || index < 0 || !ViewerMaySetSightValues()) return;
    CardContainers[static_cast<std::size_t>(CurrentGroup)].visibility = index == 1 ? GroupHiddenToAll : GroupOpenToAll;
    ChangeFlags[2] = 1;
}

void TGMECardClasses::cmboOwnerChange(int index)
{
    if (!IsValidGroup(CurrentGroup) || !IsValidPlayer(index) || !ViewerMaySetSightValues()) return;
    card_class& g = CardContainers[static_cast<std::size_t>(CurrentGroup)];
    // Only a hand has an owner; decks are left unchanged.
    if (g.kind != CardHand) return;
    g.owner = index;
    ChangeFlags[2] = 1;
}

void TGMECardClasses::btnAddClsClick()
{
    RecordCardEditReplay();
    // The typed text is used only in the empty state; while a group is shown, the box holds that
    // group's existing name.
    const QString typed = CurrentGroup < 0 ? edtClsNam->text().trimmed() : QString();
    const int group = NewCardGroup(Kind);
    if (!typed.isEmpty()) CardContainers[static_cast<std::size_t>(group)].name = typed;
    FillGroupList();
    // The new group's row is found by searching Groups; row 0 is used if it is absent.
    int row = 0;
    for (std::size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i] == group) row = static_cast<int>(i);
    ShowGroup(row);
    ChangeFlags[0] = 1;
    RecordCardEditReplay();
    const QSignalBlocker block(cmboPlr);
    // Only the combo is set to "Open to all"; the group's visibility is not written here.
    cmboPlr->setCurrentIndex(0);
}

void TGMECardClasses::btnAddCardsClick()
{
    if (CurrentGroup < 0 || CardContainers[static_cast<std::size_t>(CurrentGroup)].kind != CardDeck) return;
    // A selected list row is also required, besides a current deck.
    if (!lbClasses->currentItem()) return;
    // The window lives on the stack for this one modal run.
    TGMEAddCards composition(this);
    composition.SetupDeck(CurrentGroup);
    Dialogs::ShowModal(&composition);
    // Redrawn so that the card count shows the new composition.
    DrawGroupPicture();
}

// accept goes through the overridden done, so pending flags are recorded.
void TGMECardClasses::btnDoneClick() { accept(); }

void TGMECardClasses::RecordCardEditReplay()
{
    // With no valid group nothing is recorded and the flags stay pending.
    if (!IsValidGroup(CurrentGroup)) return;
    ::RecordCardEditReplay(CurrentGroup, ChangeFlags, -1, {});
    ChangeFlags.assign(3, 0);
}
