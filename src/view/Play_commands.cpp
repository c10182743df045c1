#include "view/Play_commands.h"

#include "platform/Dialogs.h"
#include "play/TGMEAdvTrn.h"
#include "play/TGMEDice.h"
#include "play/TTCPIPChat.h"
#include "game/TGMESetUnitDspOrder.h"
#include "view/mapmain.h"

#include <memory>

void MM_RollDiceClick(TMainForm*)
{
    if (!GMEDice) return;
    GMEDice->show();
    GMEDice->raise();
    GMEDice->activateWindow();
}

void MM_AdvTrnClick(TMainForm* form)
{
    auto window = std::make_unique<TGMEAdvTrn>(form);
    GMEAdvTrn = window.get();
    Dialogs::ShowModal(window.get());
}

void ShowUnitOrderForHex(int location)
{
    if (!GMESetUnitDspOrder) return;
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
