/*
 * The Game Play commands that open the play windows. Dice, chat and replay reuse the single
 * windows held in globals. Advance Turn is created per click. Place Cards either switches the map
 * into the place-cards tool or offers to create cards, and each map press in that tool then goes
 * to the place-cards panel.
 */
#include "view/Play_commands.h"

#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEAdvTrn.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TTCPIPChat.h"
#include "game/forms/TGMESetUnitDspOrder.h"
#include "play/forms/TGMEReplay.h"
#include "state/View_state.h"
#include "view/Design_tools.h"
#include "view/Game_commands.h"
#include "view/Map_clicks.h"
#include "view/mapmain.h"

#include <QLabel>

#include <memory>

void MM_RollDiceClick(TMainForm*)
{
    // With no dice window created, the command does nothing; the same guard protects the chat,
    // replay and unit order windows below.
    if (!GMEDice) return;
    GMEDice->show();
    GMEDice->raise();
    GMEDice->activateWindow();
}

void MM_AdvTrnClick(TMainForm* form)
{
    auto window = std::make_unique<TGMEAdvTrn>(form);
    // The global names this window while the modal run lasts, so code reached from inside the
    // dialog can find it.
    GMEAdvTrn = window.get();
    Dialogs::ShowModal(window.get());
}

void ShowUnitOrderForHex(int location)
{
    if (!GMESetUnitDspOrder) return;
    // The location is passed before the window is shown, so it opens on that location's units.
    GMESetUnitDspOrder->SetUnitOrderHex(location);
    GMESetUnitDspOrder->show();
    GMESetUnitDspOrder->raise();
}

void MM_NetPlayClick(TMainForm*)
{
    if (!TCPIPChat) return;
    TCPIPChat->show();
    TCPIPChat->raise();
    TCPIPChat->activateWindow();
}

void sbGmeReplayClick(TMainForm*)
{
    if (!GMEReplay) return;
    GMEReplay->show();
    GMEReplay->raise();
    GMEReplay->activateWindow();
}

void MM_PlaceCardsClick(TMainForm* form)
{
    if (!form) return;
    if (CardContainers.empty()) {
        // A result of 1 is the "Create" answer. Any other answer only returns, and the map stays
        // out of the place-cards tool.
        if (MessageDlgEx(QStringLiteral("Place Cards"), QStringLiteral("No card groups have been defined. Create cards?"),
                         QStringLiteral("mtConfirmation"), QStringLiteral("Create|Cancel")) == 1)
            EditCardGroups(form);
        return;
    }
    if (form->MapWin) form->MapWin->setCursor(ProgramCursor(HandCursor));
    form->StatusBar->setText(QStringLiteral("Place Cards: Click Board to Place Card "));
    // Highlights are cleared before the tool mode changes, so none is left from the previous tool.
    ClearHexHighlight(form);
    SetDesignMode(form, ToolPlaceCards, -1);
    RefreshMap(form);
}

void PlaceCardsMapPress(TMainForm* form, int location, int x, int y)
{
    // The panel receives both the location and the pixel point of the press; the redraw then shows
    // the placed cards.
    PlaceCardsPress(DsnPnl_PlaceCards, location, x, y);
    RefreshMap(form);
}
