/*
 * Runs the game set-up editors behind the main window's menu commands. Most editors go through
 * RunEditor, which creates, shows modally and deletes each one, and most commands end with
 * AfterGameEdit, which redraws the player label, every stack and the map. Create New Game replaces
 * the open game with an empty one before the dashboard runs in create mode. Whether a game is
 * active afterwards decides the program mode. The players and alliances editors begin and push a
 * game undo step before they open, so the undo step records the game as it was before the edit.
 */
#include "view/Game_setup_commands.h"

#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/forms/TGMEAlliances.h"
#include "game/forms/TGMECreateNew.h"
#include "game/forms/TGMEEditGameTurns.h"
#include "game/forms/TGMEFacing.h"
#include "game/forms/TGMEPages.h"
#include "game/forms/TGMEStackSyms.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "view/Game_commands.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "render/Unit_stacks.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "view/mapmain.h"

#include <memory>

namespace {

// Takes ownership of an editor just created with new, shows it modally and deletes it when the
// function returns. It returns ShowModal's result, which the callers here ignore.
template <class Editor>
int RunEditor(Editor* editor)
{
    const std::unique_ptr<Editor> owned(editor);
    return Dialogs::ShowModal(owned.get());
}

// The open game gives way to an empty one. This is the one place where "Create New Game" replaces
// the open game.
void StartEmptyGame()
{
    ClearGameData(false, false);
    SetCurrentPlayer(-1);
}

// What the set-up editors changed is drawn again.
void AfterGameEdit(TMainForm* form)
{
    UpdatePlayerLabel(form);
    PreDrawAllUnits();
    RefreshMap(form);
}

}  // namespace

void MM_CreateGameClick(TMainForm* form)
{
    // A negative answer from the save prompt ends the command, leaving the open game untouched.
    if (AskSaveChanges(form) < 0) return;
    // Clearing is offered only when a map or symbol set is loaded. An answer of 1, the first
    // button, resets all data and disables the map commands; any other answer keeps them.
    if (MapOrUnitSetsLoaded() &&
        MessageDlgEx(QStringLiteral("Create New Game"), QStringLiteral("Clear active map and symbol sets?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) == 1) {
        ResetAllData();
        EnableMapCommands(form, false);
    }
    // The game is emptied and CurrentPlayer set to -1 before the dashboard opens, so the editor
    // always starts from a blank game.
    StartEmptyGame();
    RefreshMap(form);
    RunEditor(new TGMECreateNew(form, true));
    // The dashboard decides the outcome. If a game is active afterwards, it opens at zoom 100 in
    // Game Creation mode with menus and caption updated. Otherwise the program returns to Map
    // Creation.
    if (GameData.GameActive) {
        SetZoom(form, 100, -1, 0);
        SetProgramMode(form, GameCreationMode);
        UpdateMenusAfterLoad(form);
        UpdateMainCaption(form);
        AfterGameEdit(form);
    } else {
        SetProgramMode(form, MapCreationMode);
    }
}

void MM_DashBoardClick(TMainForm* form)
{
    RunEditor(new TGMECreateNew(form, false));
    AfterGameEdit(form);
}

void MM_EditPlayersClick(TMainForm* form)
{
    // The undo step is pushed before the editor runs, so it captures the players as they stood
    // before the edit.
    BeginGameUndoStep(UndoKindPlayersOrPools, QStringLiteral("Edit Players"));
    PushGameUndo();
    RunEditor(new TGme_EditPlayerForm(form));
    AfterGameEdit(form);
}

void MM_AlliancesClick(TMainForm* form)
{
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Edit Alliances"));
    PushGameUndo();
    // The alliances editor receives the logged-on player; -1 is passed while nobody is logged on.
    RunEditor(new TGMEAlliances(form, GameData.CurrentPlayer));
    AfterGameEdit(form);
}

void MM_FacingDefsClick(TMainForm* form)
{
    RunEditor(new TGMEFacing(form));
    AfterGameEdit(form);
}

// Turn names change nothing drawn, so no redraw follows this editor.
void MM_TurnNamesClick(TMainForm* form) { RunEditor(new TGMEEditGameTurns(form)); }

void MM_StackSymsClick(TMainForm* form)
{
    // This window is held globally and not created here. Without it the command does nothing, and
    // the window is not deleted afterwards.
    if (!GMEStackSyms) return;
    Dialogs::ShowModal(GMEStackSyms);
    RefreshMap(form);
}

void MM_GamePagesClick(TMainForm* form) { ShowGamePagesWindow(form); }
