// The set-up editor windows driven as a user drives them: the player editor, the alliances, turn
// names, flip definitions and facing editors.
#include "QelTest.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Player_passwords.h"
#include "game/forms/TGMEAlliances.h"
#include "game/forms/TGMEEditGameTurns.h"
#include "game/forms/TGMEFacing.h"
#include "game/forms/TGMEFlipDefs.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "platform/TUpDown.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using Ints = std::vector<int>;

void Type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->textEdited(text);
}

void Choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Two players besides the game master; player 2 has an older scrambled password.
void ThreePlayers()
{
    AddGameMasterPlayer();
    AddPlayer();
    AddPlayer();
    PlayerList[2].password = ScramblePassword(QStringLiteral("Blue"), PasswordScrambleKey);
}

TEST(PlayerEditor, OpeningAnEmptyGameMakesItsMasterAndShowsHim)
{
    GameData.CurrentPlayer = -1;
    TGme_EditPlayerForm f;
    f.FormActivate();
    ASSERT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(PlayerList[0].name, QStringLiteral("GameMaster"));
    EXPECT_EQ(GameData.CurrentPlayer, 0);
    EXPECT_EQ(f.ShownPlayer, 0);
    EXPECT_EQ(f.edtPlrNam->text(), QStringLiteral("GameMaster"));
    EXPECT_TRUE(f.cbGmeMaster->isChecked());
    EXPECT_FALSE(f.cbGmeMaster->isEnabled());
    EXPECT_TRUE(f.btnDelPlr->isEnabled());
    EXPECT_EQ(f.UpDown2->value(), 0);   // a new player's replay delay of -1 shows as 0
    EXPECT_EQ(f.UpDown1->maximum(), 10000);
}

TEST(PlayerEditor, PasswordBoxKeepsChangesAndRemovesAsTyped)
{
    ThreePlayers();
    GameData.CurrentPlayer = 0;
    TGme_EditPlayerForm f;
    f.FormActivate();
    Choose(f.cmboPlr, 2);
    // The box never shows what is stored.
    EXPECT_TRUE(f.edtPsw->text().isEmpty());
    EXPECT_EQ(f.edtPsw->placeholderText(), QStringLiteral("(password set)"));
    EXPECT_EQ(f.edtPsw->echoMode(), QLineEdit::Password);

    // "Done" twice without touching the box: the old scrambled password still opens.
    const QString before = PlayerList[2].password;
    f.btnDneClick();
    f.btnDneClick();
    EXPECT_EQ(PlayerList[2].password, before);
    EXPECT_TRUE(PasswordMatches(PlayerList[2].password, QStringLiteral("Blue")));

    // A new password is hashed; the older form is gone.
    Type(f.edtPsw, QStringLiteral("Navy"));
    f.btnDneClick();
    EXPECT_TRUE(IsHashedPassword(PlayerList[2].password));
    EXPECT_TRUE(PasswordMatches(PlayerList[2].password, QStringLiteral("Navy")));
    EXPECT_FALSE(PasswordMatches(PlayerList[2].password, QStringLiteral("Blue")));
    EXPECT_TRUE(f.edtPsw->text().isEmpty());
    const QString hashed = PlayerList[2].password;
    f.btnDneClick();
    EXPECT_EQ(PlayerList[2].password, hashed);

    // Typed and emptied: no password.
    Type(f.edtPsw, QStringLiteral("x"));
    Type(f.edtPsw, QString());
    f.btnDneClick();
    EXPECT_TRUE(PlayerList[2].password.isEmpty());
    EXPECT_EQ(f.edtPsw->placeholderText(), QStringLiteral("(no password)"));
}

TEST(PlayerEditor, RestrictedPlayersAndPlay)
{
    ThreePlayers();
    struct Case {
        const char* name;
        int player, turn;
        int shown;
        bool combo, add, del;
    };
    const Case cases[] = {
        {"game master at set-up", 0, 0, 0, true, true, true},
        {"game master in play", 0, 1, 0, true, true, false},
        {"player without rights", 1, 0, 1, false, false, false},
        {"nobody logged on", -1, 0, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData.CurrentPlayer = c.player;
        GameData.CurrentTurn = c.turn;
        TGme_EditPlayerForm f;
        f.FormActivate();
        EXPECT_EQ(f.ShownPlayer, c.shown);
        EXPECT_EQ(f.cmboPlr->isEnabled(), c.combo);
        EXPECT_EQ(f.btnAddPlr->isEnabled(), c.add);
        EXPECT_EQ(f.btnDelPlr->isEnabled(), c.del);
        EXPECT_EQ(f.edtPlrNam->isEnabled(), c.shown >= 0);
        Choose(f.cmboPlr, 1);
        f.btnDelPlrClick();   // refused unless enabled
        EXPECT_EQ(PlayerList.size(), c.del ? 2u : 3u);
        if (c.del) {
            // The editor opens again as it did; the remaining players keep their places.
            EXPECT_EQ(f.cmboPlr->count(), 2);
            EXPECT_EQ(f.ShownPlayer, 0);
            AddPlayer();
        }
    }
}

TEST(PlayerEditor, ChangesAreRecordedForThePlayerTheyWereMadeTo)
{
    ThreePlayers();
    GameData.CurrentPlayer = 0;
    GameData.CurrentTurn = 1;   // in play the editor records
    TGme_EditPlayerForm f;
    f.FormActivate();
    Type(f.edtPlrNam, QStringLiteral("Referee"));
    Type(f.edtPsw, QStringLiteral("TopSecret"));
    Choose(f.cmboPlr, 1);
    EXPECT_EQ(PlayerList[0].name, QStringLiteral("Referee"));
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayPlayerSettings);
    EXPECT_EQ(ReplayEntries[0].entryValues[0], 0);
    EXPECT_EQ(f.cmboPlr->itemText(0), QStringLiteral("Referee"));

    // Nothing pending: a switch records nothing; "Add Player" records the new one at once.
    Choose(f.cmboPlr, 2);
    EXPECT_EQ(ReplayEntries.size(), 1u);
    f.btnAddPlrClick();
    ASSERT_EQ(PlayerList.size(), 4u);
    EXPECT_EQ(f.ShownPlayer, 3);
    ASSERT_EQ(ReplayEntries.size(), 2u);
    EXPECT_EQ(ReplayEntries[1].entryValues[0], 3);

    // No entry carries a password, its hash or the typed text.
    for (const replay_struct& e : ReplayEntries) {
        for (const QString& line : e.entryLines) {
            EXPECT_FALSE(line.contains(QStringLiteral("TopSecret")));
            EXPECT_FALSE(line.contains(QLatin1String(PasswordHashMarker)));
        }
        EXPECT_FALSE(e.entryText.contains(QLatin1String(PasswordHashMarker)));
    }
}

TEST(PlayerEditor, HiddenSymbolAndPictureBoxes)
{
    AddGameMasterPlayer();
    GameData.CurrentPlayer = 0;
    PlayerList[0].hiddenPieceSymbol = 40;   // no unit set: reset when shown
    PlayerList[0].hiddenPieceSymbolSet = 2;
    PlayerList[0].picture = QStringLiteral("/no/such/picture.bmp");
    TGme_EditPlayerForm f;
    f.FormActivate();
    EXPECT_EQ(PlayerList[0].hiddenPieceSymbol, -1);
    EXPECT_EQ(PlayerList[0].hiddenPieceSymbolSet, 0);
    f.imgPicRightPress();
    EXPECT_TRUE(PlayerList[0].picture.isEmpty());
    EXPECT_EQ(f.ChangeFlags[5], 1);
    f.cbUseHidden->setChecked(true);
    f.cbUseHiddenClick();
    EXPECT_EQ(PlayerList[0].useHiddenPieces, 1);
    EXPECT_TRUE(f.UpDown1->isEnabled());
    EXPECT_EQ(f.ChangeFlags[3], 1);
    f.btnDneClick();
    EXPECT_EQ(f.ChangeFlags, Ints(10, 0));
}

TEST(AlliancesEditor, ShownPlayerRecordingAndRestriction)
{
    ThreePlayers();
    GameData.CurrentPlayer = 0;
    GameData.CurrentTurn = 1;
    {
        TGMEAlliances a(nullptr, -1);
        a.FormActivate();
        EXPECT_EQ(a.ShownPlayer, 0);   // no particular player: player 0
        EXPECT_TRUE(a.cmboPlr->isEnabled());
        a.lbPotentialDblClick(0);   // himself: nothing, no flag
        a.lbPotentialDblClick(-1);  // no row under the pointer
        EXPECT_FALSE(a.Changed);
        a.lbPotentialDblClick(2);
        a.lbPotentialDblClick(2);   // already listed
        EXPECT_EQ(GameData.AllianceLists[0].allies, (Ints{2}));
        EXPECT_EQ(a.lbAllies->count(), 1);
        Choose(a.cmboPlr, 2);
        EXPECT_TRUE(GameData.AllianceLists[2].allies.empty());
        ASSERT_EQ(ReplayEntries.size(), 1u);
        EXPECT_EQ(ReplayEntries[0].entryKind, ReplayAlliances);
        a.btnDneClick();   // once changed, every switch and Done record
        EXPECT_EQ(ReplayEntries.size(), 2u);
    }
    // A player without rights where a password exists: his own list, to remove from only.
    GameData.AllianceLists[1].allies = {0, 2};
    GameData.CurrentPlayer = 1;
    TGMEAlliances a(nullptr, 0);
    a.FormActivate();
    EXPECT_EQ(a.ShownPlayer, 1);
    EXPECT_FALSE(a.cmboPlr->isEnabled());
    EXPECT_FALSE(a.lbPotential->isEnabled());
    a.lbPotentialDblClick(2);
    a.lbAlliesDblClick(0);
    EXPECT_EQ(GameData.AllianceLists[1].allies, (Ints{2}));
    // A visitor sees no list.
    GameData.CurrentPlayer = -1;
    a.FormActivate();
    EXPECT_EQ(a.ShownPlayer, -1);
    EXPECT_FALSE(a.lbAllies->isEnabled());
}

TEST(TurnNamesEditor, AddSelectRenameAndRemove)
{
    TGMEEditGameTurns t;
    t.FormActivate();
    ASSERT_EQ(t.lbTurns->count(), 1);
    EXPECT_EQ(t.lbTurns->item(0)->text(), QStringLiteral("SetUp (Turn 0)"));
    EXPECT_FALSE(t.btnRemTrn->isEnabled());
    t.btnFPNewClick();
    EXPECT_EQ(t.lbTurns->currentRow(), 1);
    EXPECT_EQ(t.trnEdt->text(), QStringLiteral("Turn 1"));
    EXPECT_TRUE(t.btnRemTrn->isEnabled());
    for (int i = 0; i < 3; ++i) t.btnFPNewClick();
    Type(t.trnEdt, QStringLiteral("Last"));
    EXPECT_EQ(GameData.TurnNames[4].name, QStringLiteral("Last"));
    EXPECT_EQ(t.lbTurns->item(4)->text(), QStringLiteral("Last"));
    t.lbTurns->setCurrentRow(2);
    t.lbTurnsClick();
    t.btnRemTrnClick();
    ASSERT_EQ(GameData.TurnNames.size(), 4u);
    EXPECT_EQ(GameData.TurnNames[2].name, QStringLiteral("Turn 3"));
    EXPECT_EQ(t.lbTurns->currentRow(), 0);
    t.btnRemTrnClick();   // turn 0 stays
    EXPECT_EQ(GameData.TurnNames.size(), 4u);
}

TEST(FlipDefinitionsEditor, GridRowsAndDefinitions)
{
    for (const char* id : {"A", "B", "C"}) {
        const int t = NewObject(4);
        GameObjects[std::size_t(t)].id = QLatin1String(id);
    }
    NewObject(1);   // a unit is no template
    GameData.CurrentTurn = 1;
    TGMEFlipDefs f;
    f.FormActivate();
    EXPECT_EQ(f.DrawGrid->rowCount(), 4);
    EXPECT_EQ(f.DrawGrid->item(0, 1)->text(), QStringLiteral("Template"));
    EXPECT_EQ(f.DrawGrid->item(0, 3)->text(), QStringLiteral("Flip To"));
    EXPECT_EQ(f.lbUnits->count(), 3);
    f.DrawGrid->setCurrentCell(3, 0);
    f.lbUnits->setCurrentRow(0);
    f.btnSetDefClick();
    EXPECT_EQ(GameObjects[2].flipPartner, 0);
    EXPECT_EQ(f.DrawGrid->item(3, 3)->text(), GetObjectDescription(0, false, false));
    f.btnRemDefClick();
    EXPECT_EQ(GameObjects[2].flipPartner, -1);
    EXPECT_EQ(f.DrawGrid->item(3, 3)->text(), QStringLiteral("-"));
    f.btnOkClick();
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayFlipSettings);
}

TEST(FacingEditor, MaskRulesSizesAndRestriction)
{
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].ZoomCount = 3;
    AddGameMasterPlayer();
    AddPlayer();
    GameData.CurrentPlayer = 1;
    TGMEFacing f;
    f.FormActivate();
    ASSERT_EQ(f.CurrentSet, 1);
    const facing_set_struct& s = GameData.FacingSets[1];
    EXPECT_TRUE(f.cbUse->isChecked());
    EXPECT_FALSE(f.cbOverlayArw->isChecked());   // display 0 hides the mask
    EXPECT_EQ(s.fillColour, 65535);
    EXPECT_EQ(s.penColour, 255);
    EXPECT_EQ(s.sizes, (Ints{3, 3, 3}));
    EXPECT_EQ(f.LinGrd->item(1, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(f.LinGrd->item(1, 2)->text(), QStringLiteral("3"));
    EXPECT_TRUE(f.cmboSets->isEnabled());   // nobody has a password

    f.cbUse->setChecked(false);
    f.cbUseClick();
    EXPECT_EQ(s.mode, 1);
    auto tick = [](QCheckBox* b, auto handler) {
        b->setChecked(true);
        handler();
    };
    tick(f.cbOverlayArw, [&] { f.cbOverlayArwClick(); });
    tick(f.cbPieceEdge, [&] { f.cbPieceEdgeClick(); });
    EXPECT_EQ(s.flags, 10);
    tick(f.cbOffsetArw, [&] { f.cbOffsetArwClick(); });
    EXPECT_FALSE(f.cbOverlayArw->isChecked());
    EXPECT_EQ(s.flags, 12);
    tick(f.rbRotateSym, [&] { f.rbRotateSymClick(); });
    EXPECT_EQ(s.flags, 1);
    EXPECT_EQ(f.lblXBug->text(), QStringLiteral("Type: 1"));
    tick(f.cbHexEdge, [&] { f.cbHexEdgeClick(); });
    EXPECT_EQ(s.flags, 17);   // an edge ticked afterwards joins the rotation

    // The size of the current level stops at 5 and at 1.
    f.CurrentZoom = 0;
    for (int i = 0; i < 3; ++i) f.LnSzeUD->Press(true);
    EXPECT_EQ(s.sizes[0], 5);
    for (int i = 0; i < 7; ++i) f.LnSzeUD->Press(false);
    EXPECT_EQ(s.sizes[0], 1);
    f.LinGrdClick(0);   // the fixed column is not selectable
    EXPECT_EQ(f.CurrentZoom, 0);

    // A player without rights in a game with a password edits only his set.
    PlayerList[0].password = StoredPasswordOf(QStringLiteral("pw"));
    f.FormActivate();
    EXPECT_FALSE(f.cmboSets->isEnabled());
    EXPECT_EQ(f.CurrentSet, 1);
    f.btnOkClick();
    EXPECT_EQ(ZoomByLevel, 0);   // however it closes, the level zoom ends
}

}  // namespace
