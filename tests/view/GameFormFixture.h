// A main window of the main edition over the sample game of the build (Games/Sample.gme, on the
// sample map): three red units stacked at (22, 15), a red unit at (20, 14), a blue unit at
// (10, 12) facing 60, a face-up card at (30, 8), a game master with arrows, no passwords.
#pragma once

#include "MainFormFixture.h"

#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "platform/Dialogs.h"
#include "game/Game_file.h"
#include "core/Game_records.h"
#include "game/Sample_game.h"
#include "play/forms/TPlrLogOn.h"
#include "symbols/Sample_data.h"
#include "view/Game_commands.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class GameForm : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        ASSERT_TRUE(MakeSampleGame(ProgramFolder));
        ResetAll();
        ASSERT_GE(InitProgramFolders(), 0);
        sample_ = GamesFolder + QString::fromLatin1(SampleGameName);
    }
    TMainForm* Create()
    {
        Edition = 1;
        form_ = std::make_unique<TMainForm>();
        InstallMenuCommands(form_.get());
        form_->PopupMenus = false;
        form_->resize(1000, 700);
        form_->show();
        QApplication::processEvents();
        return form_.get();
    }
    // Create, then open the sample game through "Open Game"; its game master logs on in the
    // log-on window the opening shows.
    TMainForm* CreateWithGame()
    {
        TMainForm* f = Create();
        Dialogs::QueueOpen(sample_);
        AnswerLogOn(0);
        OpenGame(f);
        EXPECT_EQ(GameData.GameActive, 1);
        EXPECT_EQ(GameData.CurrentPlayer, 0);
        return f;
    }
    // The next log-on window worked as the user works it: the player picked in its box, his
    // password typed and "Log -In Now" pressed; a player below 0 presses "Visitor". A wrong
    // password leaves the window up, and the answer given is its Cancel.
    static void AnswerLogOn(int player, const QString& password = QString())
    {
        Dialogs::QueueModal([player, password](QDialog* d) {
            auto* w = qobject_cast<TPlrLogOn*>(d);
            EXPECT_NE(w, nullptr) << "another window opened: " << d->objectName().toStdString();
            if (!w) return 0;
            if (player < 0) {
                w->btnVisitor->click();
                return w->result();
            }
            w->cmboPlr->setCurrentIndex(player);
            emit w->cmboPlr->activated(player);
            w->ebPsw->setText(password);
            w->btnLogIn->click();
            if (w->isVisible() || GameData.CurrentPlayer != player) w->btnCancel->click();
            return w->result();
        });
    }
    // "Player LogOn" from the Games menu with the window answered so: the player is logged on
    // (the visitor for a player below 0).
    static void LogOnAs(TMainForm* f, int player, const QString& password = QString())
    {
        AnswerLogOn(player, password);
        QAction* item = f->Item(QStringLiteral("MM_SwitchPlr"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << "Player LogOn cannot be chosen";
        item->trigger();
        EXPECT_EQ(GameData.CurrentPlayer, player);
    }
    // The hand-over to the next player at the keyboard: the same route.
    static void HandOverTo(TMainForm* f, int player, const QString& password = QString())
    {
        LogOnAs(f, player, password);
    }
    // "No" to "Do you want to save the current game?", which is asked only while the open game
    // holds what its file lacks.
    static void AnswerNoToSavingTheGame()
    {
        if (GameData.GameActive && GameChangedSinceSaved()) Dialogs::QueueButton(2);
    }
    static int Loc(int col, int row) { return row * SampleMapColumns + col; }
    // The view centred on the location, the pointer over its centre and the button pressed there.
    static void PressAt(TMainForm* f, int location, Qt::MouseButton button)
    {
        CentreViewOnHex(location);
        RefreshMap(f);
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseDown(button, Qt::NoModifier, x, y);
    }
    // The same, then the button released there: a click.
    static void Press(TMainForm* f, int location, Qt::MouseButton button = Qt::LeftButton)
    {
        PressAt(f, location, button);
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        f->MapWinMouseUp(button, Qt::NoModifier, x, y);
    }
    // The object with the ID; -1 when there is none.
    static int Find(const char* id)
    {
        for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
            if (GameObjects[static_cast<std::size_t>(i)].id == QLatin1String(id)) return i;
        return -1;
    }

    QString sample_;
};
