/*
 * Moves the game on one turn and keeps a name for every turn up to the current one. AdvanceTurn
 * calls AddTurnNamesUpTo only after the increment, so the new turn always has a name.
 */
#include "play/Play_turns.h"

#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "state/Window_notify.h"

#include <QString>

void AddTurnNamesUpTo(int n)
{
    std::vector<turn_names_struct>& names = GameData.TurnNames;
    // With two names and n = 3 this appends "Turn 2" and "Turn 3"; a negative n appends nothing.
    while (n >= 0 && static_cast<int>(names.size()) <= n)
        names.push_back({QStringLiteral("Turn ") + QString::number(names.size())});
}

int AdvanceTurn(bool clearReplay, bool clearMoves, bool clearCombat)
{
    if (!clearReplay) {
        BeginGameUndoStep(UndoKindPlayersOrPools, QStringLiteral("Advance Turn"));
        PushGameUndo();
    }
    ++GameData.CurrentTurn;
    TurnChangedInWindow();
    AddTurnNamesUpTo(GameData.CurrentTurn);
    if (clearReplay) {
        ResetReplay();
        ClearGameUndo();
    }
    for (units_struct& o : GameObjects) {
        if (clearMoves) o.moved = 0;
        if (clearCombat) o.fought = 0;
    }
    return GameData.CurrentTurn;
}
