/*
 * Gives minimal bodies for the main window's calls into units still to come. The tile-builder
 * steps do nothing. The placing and Tilewright commands only show the not-available notice. The
 * two panel restores answer false.
 */
#include "view/Frame_pending.h"

#include "core/Layer_store.h"
#include "game/Game_records.h"
#include "platform/Dialogs.h"
#include "view/Menus.h"
#include "view/mapmain.h"
#include "state/View_state.h"
#include "view/mapmain.h"
#include "symbols/Symbol_sets.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

// Minimal stand-ins; each goes when its real unit is written.

void PrepareTileBuilder(TUVOPlotsmith*) {}

void RunUnattendedTileBuild(TMainForm*) {}



// Mode, location and point go unused: only the form is needed to show the notice.
void GamePlayPress(TMainForm* form, int, int, int, int) { ShowNotAvailable(form); }

bool RestorePlaceCardsPanel(TDsnPnl_PlaceCards*, const std::vector<int>&, const std::vector<int>&) { return false; }

bool RestoreSelectObjectsWindow(TGMESelectObjects*, const std::vector<int>&, const std::vector<int>&) { return false; }


void MN_TilewrightClick(TMainForm* form) { ShowNotAvailable(form); }
