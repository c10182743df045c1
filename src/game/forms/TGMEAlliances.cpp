/*
 * Builds the alliance editor and keeps its two lists in step with the allies of the player shown.
 * Each show the program requests runs FormActivate. It clears the change mark, prepares the
 * alliance lists, fills the player combo and the potential list with every player in PlayerList
 * order, and picks the player to show. ShowPlayer then fills the allies list from ValidAllies.
 * Double clicks edit through RemoveAllyAtRow or AddAlly and set Changed. RecordShown writes the
 * shown player's list to the replay when the combo moves to another player and when Done is
 * pressed.
 */
#include "game/forms/TGMEAlliances.h"

#include "core/Game_records.h"
#include "game/Player_rights.h"
#include "game/Game_setup.h"
#include "game/Game_visibility.h"
#include "platform/Form_layout.h"
#include "game/Replay_recording.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

TGMEAlliances::TGMEAlliances(QWidget* owner, int player) : QDialog(owner), StartPlayer(player)
{
    setObjectName(QStringLiteral("GMEAlliances"));
    setWindowTitle(QStringLiteral("Alliances"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 330);

    PlacedLabel(this, QStringLiteral("Select Player:"), 10, 8, 200);
    cmboPlr = new QComboBox(this);
    cmboPlr->setObjectName(QStringLiteral("cmboPlr"));
    cmboPlr->setGeometry(10, 28, 195, 26);
    PlacedLabel(this, QStringLiteral("Allies:"), 10, 62, 195);
    lbAllies = new QListWidget(this);
    lbAllies->setObjectName(QStringLiteral("lbAllies"));
    lbAllies->setGeometry(10, 82, 195, 180);
    PlacedLabel(this, QStringLiteral("Double Click to Remove"), 10, 264, 195);
    PlacedLabel(this, QStringLiteral("Select Alliance"), 215, 62, 195);
    lbPotential = new QListWidget(this);
    lbPotential->setObjectName(QStringLiteral("lbPotential"));
    lbPotential->setGeometry(215, 82, 195, 180);
    PlacedLabel(this, QStringLiteral("Double Click to Add"), 215, 264, 195);
    btnDne = PlacedButton(this, "btnDne", QStringLiteral("Done"), 320, 292, 90);

    // activated fires only on a user's choice, so the setCurrentIndex calls in ShowPlayer and
    // FormActivate never re-enter cmboPlrChange.
    connect(cmboPlr, &QComboBox::activated, this, [this] { cmboPlrChange(); });
    connect(lbAllies, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lbAlliesDblClick(item ? lbAllies->row(item) : -1); });
    connect(lbPotential, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lbPotentialDblClick(item ? lbPotential->row(item) : -1); });
    connect(btnDne, &QPushButton::clicked, this, &TGMEAlliances::btnDneClick);
}

void TGMEAlliances::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows from the window system keep the current edit; only a show the program asks
    // for re-prepares the window.
    if (!event->spontaneous()) FormActivate();
}

void TGMEAlliances::FormActivate()
{
    Changed = false;
    PrepareAllianceLists();
    {
        const QSignalBlocker block(cmboPlr);
        cmboPlr->clear();
        for (const players_struct& p : PlayerList) cmboPlr->addItem(p.name);
    }
    lbPotential->clear();
    // Rows here and items of cmboPlr follow PlayerList order, so a row or combo index is a player
    // index; ShowPlayer and AddAlly rely on that.
    for (const players_struct& p : PlayerList) lbPotential->addItem(p.name);
    Restricted = OwnObjectsOnly();
    Fixed = !ViewerMaySetSightValues();
    // A restricted player sees and edits only his own list (a visitor none).
    int shown = IsValidPlayer(StartPlayer) ? StartPlayer : 0;
    if (Restricted) shown = GameData.CurrentPlayer;
    const bool any = IsValidPlayer(shown);
    lbAllies->setEnabled(any);
    lbPotential->setEnabled(any && !Restricted && !Fixed);
    cmboPlr->setEnabled(any && !Restricted);
    // Reset before choosing, so with no valid player RecordShown records nothing and the
    // double-click handlers get -1.
    ShownPlayer = -1;
    if (!any) {
        lbAllies->clear();
        cmboPlr->setCurrentIndex(-1);
        return;
    }
    ShowPlayer(shown);
}

void TGMEAlliances::ShowPlayer(int player)
{
    // An invalid player leaves the previous ShownPlayer and list as they were.
    if (!IsValidPlayer(player)) return;
    ShownPlayer = player;
    const QSignalBlocker block(cmboPlr);
    cmboPlr->setCurrentIndex(player);
    FillAllies();
}

void TGMEAlliances::FillAllies()
{
    lbAllies->clear();
    for (int ally : ValidAllies(ShownPlayer)) lbAllies->addItem(PlayerList[static_cast<std::size_t>(ally)].name);
}

void TGMEAlliances::RecordShown()
{
    // Records only when a list was edited since activation and a player is shown.
    if (Changed && IsValidPlayer(ShownPlayer)) RecordAlliancesReplay(ShownPlayer);
}

void TGMEAlliances::cmboPlrChange()
{
    if (Restricted) return;
    // The outgoing player's list is recorded before the combo's new player replaces it.
    RecordShown();
    ShowPlayer(cmboPlr->currentIndex());
}

void TGMEAlliances::lbAlliesDblClick(int row)
{
    // The list is refilled only when the removal took place.
    if (!RemoveAllyAtRow(ShownPlayer, row)) return;
    Changed = true;
    FillAllies();
}

void TGMEAlliances::lbPotentialDblClick(int row)
{
    // An ally's hidden pieces would show to a restricted player: he adds none.
    if (Restricted || Fixed || !AddAlly(ShownPlayer, row)) return;
    Changed = true;
    FillAllies();
}

void TGMEAlliances::btnDneClick()
{
    RecordShown();
    // Recording happens first; then the dialog closes as accepted.
    done(QDialog::Accepted);
}
