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

void MN_TilewrightClick(TMainForm* form) { ShowNotAvailable(form); }
