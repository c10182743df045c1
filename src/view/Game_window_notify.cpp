// What the game side tells the main window (declared in Window_notify.h).
#include "state/Window_notify.h"

#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEAdvTrn.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/forms/TGMEReplay.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "view/Game_commands.h"
#include "view/Map_clicks.h"
#include "render/Unit_stacks.h"
#include "core/Game_records.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"
#include "view/mapmain.h"

void StackMarksChanged()
{
    RebuildMarkedStacks();
    // The pieces changed: the location panel lists what now stands at its location, as the
    // viewer sees it (placed, moved in, removed, sent to a pool).
    if (MainForm) RefreshLocationUnits(MainForm);
}

void RefreshMapWindow()
{
    if (MainForm) RefreshMap(MainForm);
}

void ClearDesignModeInWindow()
{
    if (MainForm) ClearDesignMode(MainForm);
    else DesignMode = ToolPieces;
}

bool RestorePlaceCardsPanelFromUndo(const std::vector<int>& listA, const std::vector<int>& listB)
{
    if (!DsnPnl_PlaceCards || !DsnPnl_PlaceCards->isVisible()) return false;
    return RestorePlaceCardsPanelState(DsnPnl_PlaceCards, listA, listB);
}

bool RestoreSelectObjectsFromUndo(const std::vector<int>& listA, const std::vector<int>& listB)
{
    if (!GMESelectObjects || !GMESelectObjects->isVisible()) return false;
    return RestoreSelectObjectsState(GMESelectObjects, listA, listB);
}

void TurnChangedInWindow()
{
    if (MainForm) ShowCurrentTurn(MainForm);
    if (GMEAdvTrn && GMEAdvTrn->isVisible()) GMEAdvTrn->ShowCurrentTurn();
}

void CardGroupsChangedInWindow()
{
    if (DsnPnl_PlaceCards && DsnPnl_PlaceCards->isVisible()) RefreshPlaceCardsGroups(DsnPnl_PlaceCards);
    // A deck composed anew can have freed cards that lay on the map: the stack's window lets go
    // of them.
    if (GMESelectObjects && GMESelectObjects->isVisible()) GMESelectObjects->LetGoOfFreedObjects();
}

void RefreshPlaceUnitsListInWindow() { RefreshPlaceUnitsList(DsnPnl_PlaceUnits); }

void CombatListsRestoredInWindow()
{
    if (DsnPnl_Combat) CombatListsRestored(DsnPnl_Combat);
}

void CurrentPlayerChangedInWindow()
{
    if (!MainForm) return;
    // What the viewer before chose or was shown of the pieces goes with him: the windows that list
    // pieces close and the tools that hold a choice of them end (a combat's sides are emptied).
    if (GMESelectObjects && GMESelectObjects->isVisible()) GMESelectObjects->close();
    for (QWidget* w : {static_cast<QWidget*>(GMESelectCombatUnits), static_cast<QWidget*>(GMELocSelUnits)})
        if (w && w->isVisible()) w->hide();
    ResetCombatPanel(DsnPnl_Combat, {});
    if (IsGamePlayTool(DesignMode)) ClearDesignMode(MainForm);
    // The replay's account told the viewer before what he saw.
    if (GMEReplay && !GameData.ReplayRunning) GMEReplay->ForgetAccount();
    UpdatePlayerLabel(MainForm);
    RefreshLocationUnits(MainForm);
    // Every stack is composed again for the new viewer and the map shows it before anything else
    // is shown (the log-on window above all). While a game is being opened its stacks wait
    // (StackBuildsHeld) and are built once for the player who logs on; a game being read has
    // nothing to draw yet.
    if (GameData.GameActive) {
        MarkAllStacksForRebuild();
        RefreshMap(MainForm);
    }
}
