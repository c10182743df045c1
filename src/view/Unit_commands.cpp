#include "view/Unit_commands.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_undo.h"
#include "game/forms/TGMEUnits.h"
#include "platform/Dialogs.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/Unit_moving.h"
#include "play/forms/TGMELocSelUnits.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "render/General_graphics.h"
#include "view/Map_clicks.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QLabel>

void MM_PlaceUnitsClick(TMainForm* form)
{
    if (!form || UnitSymbolSets.empty()) return;
    if (form->MapWin) form->MapWin->setCursor(ProgramCursor(HandCursor));
    form->StatusBar->setText(QStringLiteral("Place Units: Click Map to Place Unit "));
    ClearHexHighlight(form);
    SetDesignMode(form, ToolPlaceUnits, -1);
    RefreshMap(form);
}

namespace {

// The place-units panel, while it is open, shows its unit as the units editor left it.
void RedrawPlaceUnitsPreview()
{
    if (DsnPnl_PlaceUnits && DsnPnl_PlaceUnits->isVisible()) DsnPnl_PlaceUnits->ShowPreview();
}

}  // namespace

void MM_CreateUnitsClick(TMainForm*)
{
    if (UnitSymbolSets.empty()) return;
    EditUnitsAsUndoStep(UndoKindNone, -1, -1);
    RedrawPlaceUnitsPreview();
}

void gmePopMoveUnitsClick(TMainForm* form)
{
    const int location = MapData.SelectedHex;
    if (!form || location < 0 || location >= MapData.MapHexCount) return;
    if (MovableUnitsAt(location).empty()) return;   // none of the viewer's own to move there
    SetSingleHexHighlight(location, 0x00FF00);
    RefreshMap(form);
    ShowUnitsAtLocation(GMELocSelUnits, location);
    if (GMELocSelUnits) GMELocSelUnits->show();
    SetDesignMode(form, ToolMoveUnits, location);
}

void gmePopEditUnitsClick(TMainForm* form)
{
    if (UnitSymbolSets.empty() || !GMEUnits) return;
    if (MovableUnitsAt(MapData.SelectedHex).empty()) return;   // none of the viewer's own there
    // One "Edit Units" step of its own, as from the menu: an Undo takes back the edit alone, not
    // the move before it.
    EditUnitsAsUndoStep(UndoKindNone, -1, MapData.SelectedHex);
    RefreshMap(form);
    RedrawPlaceUnitsPreview();
}
