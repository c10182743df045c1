// The line-of-sight tool and the terrain effects chart from the main window over the sample game.
#include "GameFormFixture.h"

#include "game/Game_file.h"
#include "core/Game_records.h"
#include "game/forms/TGMETEC.h"
#include "state/Los_overlay.h"
#include "los/forms/TLOSForm.h"
#include "platform/Dialogs.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Click presses through the fixture, then releases at the screen point of the same location,
// making a whole click on the map window.
class LosCommands : public GameForm {
protected:
    static void Click(TMainForm* f, int location)
    {
        PressAt(f, location, Qt::LeftButton);
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    }
    // Counts recorded requests of one kind whose form name or title matches, so the count grows by
    // one per window shown.
    static int CountAsked(Dialogs::Kind kind, const QString& nameOrTitle)
    {
        int n = 0;
        for (const Dialogs::Request& r : Dialogs::Asked())
            if (r.kind == kind && (r.formName == nameOrTitle || r.title == nameOrTitle)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(LosCommands, ToolButtonsPickSpotterThenTargets)
{
    TMainForm* f = CreateWithGame();
    for (const char* button : {"SB_LOSPTP", "SpeedButton15"}) {
        SCOPED_TRACE(button);
        Dialogs::ResetScript();
        DesignMode = 0;   // a press while the tool is on leaves it
        // A spotter is preset so the press must clear both ends and start at spotter selection,
        // mode 40.
        LosSpotterHex = 7;
        f->Button(QLatin1String(button))->click();
        EXPECT_EQ(DesignMode, 40);
        EXPECT_EQ(LosSpotterHex, -1);
        EXPECT_EQ(LosTargetHex, -1);
        EXPECT_EQ(f->StatusBar->text(), "Point to Point LOS: Select first point map location");

        // The first click sets the spotter and moves the tool to 41, where clicks name targets.
        Click(f, Loc(22, 15));   // the stack of three
        EXPECT_EQ(DesignMode, 41);
        EXPECT_EQ(LosSpotterHex, Loc(22, 15));
        EXPECT_EQ(f->StatusBar->text(), "Point to Point LOS: Select second point map location");

        // Cleared so that the check itself is shown to build the table.
        MapData.LosTableBuilt = 0;
        Dialogs::QueueModal(1);
        Click(f, Loc(5, 5));
        EXPECT_EQ(LosTargetHex, Loc(5, 5));
        EXPECT_EQ(CountAsked(Dialogs::Kind::Modal, "LOSForm"), 1);
        EXPECT_EQ(MapData.LosTableBuilt, 1);
        EXPECT_EQ(DesignMode, 41);   // the next click checks a new target from the same spotter
        Dialogs::QueueModal(1);
        Click(f, Loc(6, 5));
        EXPECT_EQ(CountAsked(Dialogs::Kind::Modal, "LOSForm"), 2);
        // Just the two line-of-sight windows were asked for, so no other message came between the
        // clicks.
        EXPECT_EQ(Dialogs::Asked().size(), 2u);   // nothing "not available" on the way
    }
}

// After a check closed by "Close" the tool picks a new spotter (40); Escape, Mode > Game Play and
// a second press of the "v" button each leave it, and a stack can be dragged again.
TEST_F(LosCommands, TheToolIsLeftByEscapeGamePlayOrItsButton)
{
    TMainForm* f = CreateWithGame();
    GameData.CurrentTurn = 1;
    // Turn 1 with mode 3 puts the map in play, where a press on a stack starts a drag.
    SetProgramMode(f, 3);
    const std::pair<const char*, std::function<void()>> exits[] = {
        {"Escape", [f] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(f->MapWin, &escape);
         }},
        {"Mode > Game Play", [f] { f->Item(QStringLiteral("MM_PlayView"))->trigger(); }},
        {"the v button again", [f] { f->Button(QStringLiteral("SpeedButton15"))->click(); }},
    };
    int stack = Loc(22, 15);
    // Copied before the loop because each drag moves the pieces to another location.
    const std::vector<int> pieces = HexObjects[std::size_t(stack)];
    ASSERT_EQ(pieces.size(), 3u);
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        // Each pass restarts the tool, picks a spotter and a target, and closes the check before
        // trying one way out.
        f->Button(QStringLiteral("SpeedButton15"))->click();
        Click(f, Loc(10, 12));
        Dialogs::QueueModal(1);
        Click(f, Loc(5, 5));
        ASSERT_EQ(CountAsked(Dialogs::Kind::Modal, "LOSForm") > 0, true);
        {
            TLOSForm w(f, LosSpotterHex, LosTargetHex);   // the check's window, left by "Close"
            // The window is destroyed at the end of the block, and the tool is expected back at
            // spotter selection.
            w.Button1->click();
        }
        ASSERT_EQ(DesignMode, 40);
        leave();
        EXPECT_EQ(DesignMode, 0);
        EXPECT_TRUE(f->pnlGmePlySpdBtns->isVisible());
        EXPECT_EQ(LosLineShown, 0);

        // A press on the stack starts a drag again, which moves it.
        const int to = stack + 1;
        PressAt(f, stack, Qt::LeftButton);
        // The drag timer is fired by hand so the press becomes a drag without waiting.
        f->dragDropTimerTimer();
        int x = 0, y = 0;
        GetHexScreenPos(to, x, y, true);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        for (int p : pieces) EXPECT_EQ(GameObjects[std::size_t(p)].location, to);
        stack = to;
        Dialogs::ResetScript();
    }
}

TEST_F(LosCommands, TecMenuRefusesDuringPlayButTheEditorOpensAtAnyTurn)
{
    TMainForm* f = CreateWithGame();
    QAction* menu = f->Item(QStringLiteral("MM_TerLOS"));
    ASSERT_NE(menu, nullptr);
    GameData.CurrentTurn = 0;
    // At turn 0 the menu opens the editor; once the turn is 1 it shows only a confirmation message
    // with OK.
    SetProgramMode(f, 2);
    Dialogs::ResetScript();
    Dialogs::QueueModal(1);
    menu->trigger();
    EXPECT_EQ(CountAsked(Dialogs::Kind::Modal, "GMETEC"), 1);

    GameData.CurrentTurn = 1;
    Dialogs::ResetScript();
    Dialogs::QueueButton(1);
    menu->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    const Dialogs::Request& r = Dialogs::Asked()[0];
    EXPECT_EQ(r.kind, Dialogs::Kind::MessageDlg);
    EXPECT_EQ(r.title, "Edit TEC");
    EXPECT_EQ(r.text, "The TEC cannot be edited once a game has been started.");
    EXPECT_EQ(r.type, "mtConfirmation");
    EXPECT_EQ(r.buttons, QStringList{"OK"});

    GameData.CurrentTurn = 3;
    Dialogs::ResetScript();
    Dialogs::QueueModal(1);
    // Opened directly, the editor shows even at turn 3.
    ShowTecEditor(f);
    EXPECT_EQ(CountAsked(Dialogs::Kind::Modal, "GMETEC"), 1);
}

TEST_F(LosCommands, TecValuesSurviveSavingAndReopening)
{
    TMainForm* f = CreateWithGame();
    {
        TGMETEC w(f);
        w.FormActivate();
        ASSERT_GT(w.CurrentEntry, -1);
        const int symbol = w.CurrentEntry;
        // The extreme value -32000 checks that block points keep their sign and size through the
        // save.
        w.udBlkPts->setValue(-32000);
        w.udAGL->setValue(12);
        w.udTrgBlk->setValue(77);
        // After switching to line mode, the height 3 set next goes to the first line type, checked
        // after the reopen.
        w.rbLinMde->setChecked(true);
        w.rbLinMdeClick();
        w.udAGL->setValue(3);
        w.btnExit->click();
        ASSERT_EQ(TecSymbols[static_cast<std::size_t>(symbol)].blockPoints, -32000);
    }
    // Copies taken after the editor closes are what the reopened game must match entry for entry.
    const std::vector<los_ter_struct> symbols = TecSymbols, lines = TecLineTypes;
    ASSERT_FALSE(lines.empty());
    const QString path = GamesFolder + "Tec.gme";
    ASSERT_TRUE(SaveGameFile(path, false));
    // A 2 answers the map-save question only when MapModified is set; the open file and the log-on
    // window follow.
    AnswerNoToSavingTheGame();
    if (MapModified) Dialogs::QueueButton(2);
    Dialogs::QueueOpen(path);
    Dialogs::QueueModal(1);   // the log-on window
    OpenGame(f);
    ASSERT_EQ(GameData.GameActive, 1);
    ASSERT_EQ(TecSymbols.size(), symbols.size());
    ASSERT_EQ(TecLineTypes.size(), lines.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        EXPECT_EQ(TecSymbols[i].blockPoints, symbols[i].blockPoints) << i;
        EXPECT_EQ(TecSymbols[i].heightAgl, symbols[i].heightAgl) << i;
        EXPECT_EQ(TecSymbols[i].targetPercent, symbols[i].targetPercent) << i;
    }
    EXPECT_EQ(TecLineTypes[0].heightAgl, 3);
}
