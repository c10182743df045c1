#include "view/Frame_pending.h"

#include "core/Layer_store.h"
#include "platform/Dialogs.h"
#include "view/Menus.h"
#include "view/mapmain.h"

#include <QAction>
#include <QDialog>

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

bool ShowCreateNewMapForm(TMainForm* form)
{
    ShowNotAvailable(form);
    return false;
}

void ShowAboutWindow(TMainForm* form)
{
    auto* about = new QDialog(form);
    about->setObjectName(QStringLiteral("AboutQEL3"));
    about->setWindowTitle(QStringLiteral("About "));
    Dialogs::ShowModal(about);
    delete about;
}
