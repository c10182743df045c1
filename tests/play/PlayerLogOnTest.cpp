// The "Player Log On" window: who is at the keyboard after it closes.
#include "QelTest.h"

#include "platform/Paths.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Player_passwords.h"
#include "play/forms/TPlrLogOn.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace {

// The fixture builds three players. Player 0 is the game master, who has no password, as the first
// cases show. Red has his own picture and a password stored by StoredPasswordOf. Blue has one
// scrambled the older way.
class PlayerLogOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's blank user picture, and one of the player's own.
        QDir().mkpath(ProgramFolder + "sys images");
        // The blank picture is copied from the test binary's folder. The window falls back to it
        // at 96x96 when a player has no picture, or when there is no player at all.
        ASSERT_TRUE(QFile::copy(QelTest::BinDir() + "sys images/blank user.bmp", ProgramFolder + "sys images/blank user.bmp"));
        // The picture is 200 by 100, so fitted to the box width its height must be exactly half
        // that width.
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        ASSERT_TRUE(wide.save(ProgramFolder + "Red.bmp", "BMP"));

        AddGameMasterPlayer();
        AddPlayer();
        AddPlayer();
        PlayerList[1].name = QStringLiteral("Red");
        PlayerList[1].picture = ProgramFolder + "Red.bmp";
        PlayerList[1].password = StoredPasswordOf(QStringLiteral("Crimson"));
        PlayerList[2].name = QStringLiteral("Blue");
        PlayerList[2].password = ScramblePassword(QStringLiteral("Navy"), PasswordScrambleKey);   // an older game's
        // CurrentPlayer is set to 2 before FormActivate, so the first test can show that
        // activating the window resets it to -1.
        GameData.CurrentPlayer = 2;
        w_.FormActivate();
    }
    // LogOn calls the combo's change handler directly after picking the player. It counts as
    // success only when the dialog is Accepted and the chosen player is now current.
    bool LogOn(int player, const QString& typed)
    {
        w_.cmboPlr->setCurrentIndex(player);
        w_.cmboPlrChange();
        w_.ebPsw->setText(typed);
        w_.btnLogInClick();
        return w_.result() == QDialog::Accepted && GameData.CurrentPlayer == player;
    }
    TPlrLogOn w_;
};

TEST_F(PlayerLogOn, OpensWithNobodyLoggedOnAndTheFirstPlayerChosen)
{
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    EXPECT_EQ(w_.windowTitle(), QStringLiteral("Player Log On"));
    EXPECT_EQ(w_.cmboPlr->count(), 3);
    EXPECT_EQ(w_.cmboPlr->currentIndex(), 0);
    EXPECT_TRUE(w_.ebPsw->isEnabled());
    EXPECT_EQ(w_.ebPsw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w_.lblInf->text(), QStringLiteral("Info:-"));
    // No picture of his own: the blank user picture, unscaled.
    EXPECT_EQ(w_.imgPic->pixmap().size(), QSize(96, 96));
}

// Letter case matters for both the hash and the older scrambled form. Player 0 accepts any text,
// including none.
TEST_F(PlayerLogOn, PasswordsAreCheckedExactly)
{
    struct Case {
        const char* name;
        int player;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"no password, anything typed", 0, "whatever", true},
        {"no password, nothing typed", 0, "", true},
        {"hash, right", 1, "Crimson", true},
        {"hash, letter case", 1, "crimson", false},
        {"hash, nothing typed", 1, "", false},
        {"older form, right", 2, "Navy", true},
        {"older form, letter case", 2, "NAVY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the result clears an Accepted left by the previous case, so a refusal cannot
        // pass on a stale result. FormActivate sets the current player back to -1.
        w_.setResult(0);
        w_.FormActivate();
        EXPECT_EQ(LogOn(c.player, QLatin1String(c.typed)), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(GameData.CurrentPlayer, -1);
            EXPECT_EQ(w_.lblInf->text(), QStringLiteral("Password incorrect, try again."));
            EXPECT_EQ(w_.ebPsw->text(), QLatin1String(c.typed));   // the typed text stays
        }
    }
}

// Cancel after a failed try leaves Rejected with nobody logged on. Visitor accepts the dialog but
// still leaves nobody.
TEST_F(PlayerLogOn, CancelAndVisitorLeaveNobody)
{
    EXPECT_FALSE(LogOn(1, QStringLiteral("wrong")));
    w_.btnCancelClick();
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    EXPECT_EQ(w_.result(), QDialog::Rejected);

    w_.FormActivate();
    EXPECT_TRUE(LogOn(0, QString()));
    w_.FormActivate();   // shown again: nobody while it is up
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    w_.btnVisitorClick();
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    EXPECT_EQ(w_.result(), QDialog::Accepted);

    // Closing the window is Cancel.
    GameData.CurrentPlayer = 0;
    // Player 0 was set just before, so this shows reject() itself clears the current player, not
    // only the Cancel button.
    w_.reject();
    EXPECT_EQ(GameData.CurrentPlayer, -1);
}

// The typed password survives a change of player and is then checked against the newly chosen
// player. "Crimson" logs Red on.
TEST_F(PlayerLogOn, AnotherPlayerChangesThePictureButKeepsTheTypedText)
{
    w_.ebPsw->setText(QStringLiteral("Crimson"));
    w_.cmboPlr->setCurrentIndex(1);
    w_.cmboPlrChange();
    EXPECT_EQ(w_.ebPsw->text(), QStringLiteral("Crimson"));
    // His own picture, fitted into the box with its proportions.
    const QSize shown = w_.imgPic->pixmap().size();
    EXPECT_EQ(shown.width(), w_.imgPic->width());
    // A 200x100 picture fitted to a box of width w comes out w by w/2, so its proportions are
    // kept.
    EXPECT_EQ(shown.height(), w_.imgPic->width() / 2);
    w_.btnLogInClick();
    EXPECT_EQ(GameData.CurrentPlayer, 1);
}

// With an empty list the password box is disabled and the blank picture is shown. Log In leaves
// the result at 0 and nobody logged on.
TEST_F(PlayerLogOn, AGameWithoutPlayers)
{
    PlayerList.clear();
    w_.FormActivate();
    EXPECT_EQ(w_.cmboPlr->count(), 0);
    EXPECT_FALSE(w_.ebPsw->isEnabled());
    EXPECT_EQ(w_.imgPic->pixmap().size(), QSize(96, 96));
    w_.btnLogInClick();
    EXPECT_EQ(w_.result(), 0);   // nothing happens
    EXPECT_EQ(GameData.CurrentPlayer, -1);
}

}  // namespace
