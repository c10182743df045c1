// The windows that show pieces, the turn or a name follow a change as soon as it is made, through
// the commands a player uses: the location panel, the stacks of the map, the structured-move
// panel, the advance-turn window, the players editor's box and the dice picture.
#include "GameFormFixture.h"

#include "core/Play_records.h"
#include "game/Game_placing.h"
#include "game/Game_visibility.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TGMEAdvTrn.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TGMELocSelUnits.h"
#include "state/Edition.h"
#include "state/View_state.h"
#include "view/forms/TQEL_PrefsForm.h"

#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

class PanelsFollow : public GameForm {
protected:
    static constexpr int Blue = 1;
    static constexpr int Red = 2;

    // The sample game in Game Play (started from the Mode menu) with the game master logged on.
    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        DsnPnl_PlaceUnits = new TDsnPnl_PlaceUnits(f);
        DsnPnl_MoveUnits = new TDsnPnl_MoveUnits(f);
        GMELocSelUnits = new TGMELocSelUnits(f);
        GMEDice = new TGMEDice(f);
        f->Item(QStringLiteral("MM_PlayView"))->trigger();
        EXPECT_EQ(GameData.CurrentTurn, 1);
        return f;
    }
    void TearDown() override
    {
        DsnPnl_PlaceUnits = nullptr;
        DsnPnl_MoveUnits = nullptr;
        GMELocSelUnits = nullptr;
        GMEDice = nullptr;
        GameForm::TearDown();
    }
    static QString PanelText(TMainForm* f)
    {
        QStringList texts;
        const QTableWidget* grid = f->untStatsGrid;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c)) texts << item->text();
        return texts.join(QLatin1Char('|'));
    }
    // The objects the map's stacks offer under the centre of the location.
    static std::vector<int> HitAt(int location)
    {
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        std::vector<int> objects;
        int units = 0, cards = 0;
        ObjectsAtPoint(AnyObjectKind, x, y, objects, units, cards);
        return objects;
    }
};

// Blue places his reserve 5 cells from Red's hidden "7th": the location panel lists the reserve at
// once (the pointer has not moved since it read "Empty Loc"), and Red's stack, now in Blue's short
// range, is drawn and can be pressed without a zoom or a scroll.
TEST_F(PanelsFollow, APlacementShowsThePlacedPieceAndTheEnemiesItBringsIntoRange)
{
    TMainForm* f = Open();
    PlayerList[Red].useHiddenPieces = 1;
    const int reserve = Find("5th"), seventh = Find("7th");
    ASSERT_GE(reserve, 0);
    ASSERT_GE(seventh, 0);
    const int enemy = Loc(20, 14), at = Loc(15, 14);
    ASSERT_EQ(GameObjects[std::size_t(seventh)].location, enemy);
    HandOverTo(f, Blue);
    ASSERT_EQ(GetObjectVisibilityToViewer(seventh), 0);

    f->Item(QStringLiteral("MM_PlaceUnits"))->trigger();
    ASSERT_EQ(DesignMode, ToolPlaceUnits);
    DsnPnl_PlaceUnits->DrawGrid->setCurrentCell(0, 0);   // "Blue Reinforcements"
    DsnPnl_PlaceUnits->DrawGridClick();
    ASSERT_EQ(PlaceUnitsSelection, std::vector<int>{reserve});
    PressAt(f, at, Qt::LeftButton);
    ASSERT_EQ(GameObjects[std::size_t(reserve)].location, at);
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Have Units"));
    EXPECT_TRUE(PanelText(f).contains(QStringLiteral("5th"))) << PanelText(f).toStdString();

    EXPECT_EQ(GetObjectVisibilityToViewer(seventh), 2);
    EXPECT_EQ(HitAt(enemy), std::vector<int>{seventh});
    EXPECT_EQ(HitAt(at), std::vector<int>{reserve});
}

// Two steps of a structured move: the panel names the location the units stand at after each,
// and the location panel lists them there.
TEST_F(PanelsFollow, AStructuredMoveStepShowsWhereTheUnitsStand)
{
    TMainForm* f = Open();
    const int start = Loc(22, 15);
    Press(f, start, Qt::RightButton);
    f->Item(QStringLiteral("gmePopMoveUnits"))->trigger();
    ASSERT_EQ(DesignMode, ToolMoveUnits);
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        PressAt(f, start + step, Qt::LeftButton);
        ASSERT_EQ(StructuredMoveHex, start + step);
        EXPECT_EQ(DsnPnl_MoveUnits->lblHex->text(), QStringLiteral("Loc: ") + QString::number(start + step));
        EXPECT_EQ(DsnPnl_MoveUnits->unitcb->count(), 3);
        EXPECT_EQ(f->Label4->text(), QStringLiteral("Have Units"));
        EXPECT_TRUE(PanelText(f).contains(QStringLiteral("2nd")));
    }
    DsnPnl_MoveUnits->close();
}

// "Move Units To" from the pop-up: the units leave the location and the panel lists nothing there.
TEST_F(PanelsFollow, UnitsSentToAPoolLeaveTheLocationPanel)
{
    TMainForm* f = Open();
    const int stack = Loc(22, 15);
    Press(f, stack, Qt::RightButton);
    ASSERT_EQ(f->Label4->text(), QStringLiteral("Have Units"));
    QMenu* pools = f->Item(QStringLiteral("gmePopSendToContainer"))->menu();
    ASSERT_FALSE(pools->actions().isEmpty());
    pools->actions().at(0)->trigger();
    ASSERT_TRUE(HexObjects[std::size_t(stack)].empty());
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Empty Loc"));
    EXPECT_EQ(f->untStatsGrid->rowCount(), 0);
}

// "Advance Turn": the window's own label shows the turn it moved to, each time.
TEST_F(PanelsFollow, TheAdvanceTurnWindowShowsTheNewTurn)
{
    TMainForm* f = Open();
    QStringList labels;
    Dialogs::QueueModal([&labels](QDialog* d) {
        auto* w = static_cast<TGMEAdvTrn*>(d);
        labels << w->lblCurTrn->text();
        for (int i = 0; i < 2; ++i) {
            w->btnAdvTrnClick();
            labels << w->lblCurTrn->text();
        }
        w->OkClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_AdvTrn"))->trigger();
    EXPECT_EQ(labels, (QStringList{"Current Turn: 1", "Current Turn: 2", "Current Turn: 3"}));
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 003"));
}

// A player renamed in the players editor: the player box names him so while the editor is up.
TEST_F(PanelsFollow, ThePlayerBoxFollowsARename)
{
    TMainForm* f = Open();
    QString shown;
    Dialogs::QueueModal([&shown](QDialog* d) {
        auto* w = static_cast<TGme_EditPlayerForm*>(d);
        w->cmboPlr->setCurrentIndex(Red);
        w->cmboPlrChange();
        w->edtPlrNam->setText(QStringLiteral("Crimson"));   // typed
        emit w->edtPlrNam->textEdited(w->edtPlrNam->text());
        shown = w->cmboPlr->currentText();
        w->btnDneClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_EditPlayers"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("Crimson"));
    EXPECT_EQ(PlayerList[Red].name, QStringLiteral("Crimson"));
}

// "Roll  Dice": the picture shows the dice that fell; the same roll the same picture.
TEST_F(PanelsFollow, TheDicePictureShowsTheRoll)
{
    TMainForm* f = Open();
    f->Item(QStringLiteral("MM_RollDice"))->trigger();
    ASSERT_TRUE(GMEDice->isVisible());
    GMEDice->udNum->setValue(2);
    const auto picture = [] { return GMEDice->Image1->pixmap().toImage(); };
    const auto rolled = [] {
        const QStringList lines = GMEDice->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.join(QLatin1Char('|'));
    };
    std::map<QString, QImage> seen;   // each roll with its picture
    for (int i = 0; i < 12; ++i) {
        GMEDice->btnRollClick();
        const auto it = seen.find(rolled());
        if (it != seen.end()) {
            EXPECT_EQ(it->second, picture()) << rolled().toStdString();
        }
        seen[rolled()] = picture();
    }
    ASSERT_GT(seen.size(), 1u);
    int differentPictures = 0;
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b) differentPictures += a->second != b->second;
    EXPECT_EQ(differentPictures, int(seen.size() * (seen.size() - 1) / 2));
    GMEDice->btnDoneClick();
}

// The force-pools window is captioned for what it edits; the colour-scheme notice names the
// edition that is running.
TEST_F(PanelsFollow, CaptionsAndNoticesNameWhatTheyAreAbout)
{
    TMainForm* f = Open();
    Dialogs::QueueModal(1);
    f->Item(QStringLiteral("MM_EditPools"))->trigger();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("ForcePools"));
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Force Pools"));

    const struct {
        int edition;
        const char* text;
    } cases[] = {
        {EditionMain, "The new UI color scheme will be applied the next time QEL3 is loaded."},
        {EditionPro, "The new UI color scheme will be applied the next time QEL3 Pro is loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        Edition = static_cast<std::int8_t>(c.edition);
        TQEL_PrefsForm prefs(f);
        prefs.FormActivate();
        Dialogs::QueueButton(1);
        prefs.rbDkUI->isChecked() ? prefs.rbLtUIClick() : prefs.rbDkUIClick();
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_EQ(Dialogs::Asked().back().text, QLatin1String(c.text));
    }
    Edition = EditionMain;
}

}  // namespace
