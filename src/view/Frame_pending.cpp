#include "view/Frame_pending.h"

#include "core/Layer_store.h"
#include "game/Game_records.h"
#include "platform/Dialogs.h"
#include "view/Menus.h"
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

void ShowPlayerLogOnWindow(TMainForm*)
{
    GameData.CurrentPlayer = -1;
    for (const players_struct& p : PlayerList)
        if (!p.password.isEmpty()) return;
    if (PlayerList.empty()) return;
    GameData.CurrentPlayer = 0;
    for (std::size_t i = 0; i < PlayerList.size(); ++i)
        if (PlayerList[i].gameMaster != 0) {
            GameData.CurrentPlayer = static_cast<int>(i);
            return;
        }
}

void OpenLosWindowForPress(TMainForm* form, int, int) { ShowNotAvailable(form); }

bool RestorePlaceCardsPanel(TDsnPnl_PlaceCards*, const std::vector<int>&, const std::vector<int>&) { return false; }

bool RestoreSelectObjectsWindow(TGMESelectObjects*, const std::vector<int>&, const std::vector<int>&) { return false; }

void ShowLineSideSymsForm(TMainForm* form, int) { ShowNotAvailable(form); }

void BeginCropTool(TMainForm* form) { ShowNotAvailable(form); }

void ShowMapResizeWindow(TMainForm* form) { ShowNotAvailable(form); }

void MM_GenLineSymsClick(TMainForm* form) { ShowNotAvailable(form); }

void MM_GenSideSymsClick(TMainForm* form) { ShowNotAvailable(form); }

void MM_OverlaySymsClick(TMainForm* form) { ShowNotAvailable(form); }

void MM_AutoSetElevationShadingClick(TMainForm* form) { ShowNotAvailable(form); }

void MM_VerifyElevationRangesClick(TMainForm* form) { ShowNotAvailable(form); }

void MM_ViewEditUvoRotationSymsClick(TMainForm* form) { ShowNotAvailable(form); }

void MN_TilewrightClick(TMainForm* form) { ShowNotAvailable(form); }

int ShowCropNameDialog(TMainForm* form, QString&)
{
    ShowNotAvailable(form);
    return 0;
}

void CropMapToSelection(const std::vector<std::int32_t>&, const QString&) {}

int AlignCropCornerHex(int location)
{
    if (TerrainSymbolSets.empty() || TerrainSymbolSets[0].GridKind != 2 || MapData.MapCols <= 0) return location;
    if ((location / MapData.MapCols) % 2 == 0) return location;
    const int up = location - MapData.MapCols;
    return up > 0 ? up : location + MapData.MapCols;
}

