#include "view/Frame_pending.h"

#include "core/Layer_store.h"
#include "view/mapmain.h"

#include <QAction>

// Minimal stand-ins; each goes when its real unit is written.

void LoadBrushPatterns(TMainForm*) {}

void HideSidePanel(TMainForm* form)
{
    if (form->VPanel) form->VPanel->hide();
}

void PrepareTileBuilder(TUVOPlotsmith*) {}

void UpdateElevationMenuCaption(TMainForm* form)
{
    if (QAction* a = form->Item(QStringLiteral("MM_MapElvDisp"))) a->setText(QStringLiteral("Elevation Layer is:Off"));
}

bool IsLayerTypeVisible(int kind)
{
    for (const layer_struct& l : MapLayers)
        if (l.LayerType == kind && l.LayerVisible) return true;
    return false;
}

void RunUnattendedTileBuild(TMainForm*) {}
