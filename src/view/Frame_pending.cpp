#include "view/Frame_pending.h"

#include "core/Layer_store.h"
#include "game/Game_records.h"
#include "platform/Dialogs.h"
#include "view/Message_dialog.h"
#include "view/View_state.h"
#include "view/mapmain.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

// A real definition elsewhere takes the place of these at link time.
#define QEL3_PENDING __attribute__((weak))

QEL3_PENDING int AskSaveChanges(TMainForm*)
{
    const QString buttons = QStringLiteral("Yes|No|Cancel");
    if (GameData.GameActive &&
        MessageDlgEx(QStringLiteral("Save Game"), QStringLiteral("Do you want to save the current game?"),
                     QStringLiteral("mtConfirmation"), buttons) == 3)
        return -1;
    if (MapData.MapLoaded && MapModified &&
        MessageDlgEx(QStringLiteral("Save Map"), QStringLiteral("Do you want to save the current map?"),
                     QStringLiteral("mtConfirmation"), buttons) == 3)
        return -1;
    return 0;
}

QEL3_PENDING void FillReopenMenu(TMainForm* form)
{
    static const char* names[] = {"MapA1", "MapB1", "MapC1", "MapD1", "MapE1"};
    static const char* captions[] = {"MapA", "MapB", "MapC", "MapD", "MapE"};
    for (int i = 0; i < 5; ++i)
        if (QAction* a = form->Item(QLatin1String(names[i]))) a->setText(QLatin1String(captions[i]));
}

QEL3_PENDING void LoadBrushPatterns(TMainForm*) {}

QEL3_PENDING void HideSidePanel(TMainForm* form)
{
    if (form->VPanel) form->VPanel->hide();
}

QEL3_PENDING void PrepareTileBuilder(TUVOPlotsmith*) {}

QEL3_PENDING int LoadMap(TMainForm*, const QString&, int) { return 0; }

QEL3_PENDING void EnableMapCommands(TMainForm* form, bool)
{
    if (form->MM_SymbolEditor) form->MM_SymbolEditor->setEnabled(true);
}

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
