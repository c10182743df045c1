#include "view/Frame_pending.h"

#include "view/Combat_commands.h"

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



void GamePlayPress(TMainForm* form, int, int, int, int) { ShowNotAvailable(form); }

// Starting a combat from another window (view/Combat_commands.h). Minimal: "not available yet".
void BeginCombatUnitSelection(int, int, bool, const std::vector<int>&) { ShowNotAvailable(MainForm); }


void MN_TilewrightClick(TMainForm* form) { ShowNotAvailable(form); }

void ShowGamePagesWindow(QWidget*) { ShowNotAvailable(MainForm); }
