#include "view/Frame_pending.h"

#include "core/Layer_store.h"
#include "platform/Dialogs.h"
#include "view/mapmain.h"

#include <QAction>
#include <QDialog>

// A real definition elsewhere takes the place of these at link time.
#define QEL3_PENDING __attribute__((weak))

QEL3_PENDING void LoadBrushPatterns(TMainForm*) {}

QEL3_PENDING void HideSidePanel(TMainForm* form)
{
    if (form->VPanel) form->VPanel->hide();
}

QEL3_PENDING void PrepareTileBuilder(TUVOPlotsmith*) {}

QEL3_PENDING void UpdateElevationMenuCaption(TMainForm* form)
{
    if (QAction* a = form->Item(QStringLiteral("MM_MapElvDisp"))) a->setText(QStringLiteral("Elevation Layer is:Off"));
}

QEL3_PENDING bool IsLayerTypeVisible(int kind)
{
    for (const layer_struct& l : MapLayers)
        if (l.LayerType == kind && l.LayerVisible) return true;
    return false;
}

QEL3_PENDING void RunUnattendedTileBuild(TMainForm*) {}

QEL3_PENDING void ShowAboutWindow(TMainForm* form)
{
    auto* about = new QDialog(form);
    about->setObjectName(QStringLiteral("AboutQEL3"));
    about->setWindowTitle(QStringLiteral("About "));
    Dialogs::ShowModal(about);
    delete about;
}
