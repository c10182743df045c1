#include "view/Play_commands.h"

#include "platform/Dialogs.h"
#include "play/TGMEAdvTrn.h"
#include "play/TGMEDice.h"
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
