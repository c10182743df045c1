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

int AskSaveChanges(TMainForm*)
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

void FillReopenMenu(TMainForm* form)
{
    static const char* names[] = {"MapA1", "MapB1", "MapC1", "MapD1", "MapE1"};
    static const char* captions[] = {"MapA", "MapB", "MapC", "MapD", "MapE"};
    for (int i = 0; i < 5; ++i)
        if (QAction* a = form->Item(QLatin1String(names[i]))) a->setText(QLatin1String(captions[i]));
}

void LoadBrushPatterns(TMainForm*) {}

void HideSidePanel(TMainForm* form)
{
    if (form->VPanel) form->VPanel->hide();
}

void PrepareTileBuilder(TUVOPlotsmith*) {}

int LoadMap(TMainForm*, const QString&, int) { return 0; }

void EnableMapCommands(TMainForm* form, bool)
{
    if (form->MM_SymbolEditor) form->MM_SymbolEditor->setEnabled(true);
}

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

int RedrawMap(TMainForm*) { return 0; }

void BlitMapBuffer(TMainForm*) {}

void RunUnattendedTileBuild(TMainForm*) {}

void ShowAboutWindow(TMainForm* form)
{
    auto* about = new QDialog(form);
    about->setObjectName(QStringLiteral("AboutQEL3"));
    about->setWindowTitle(QStringLiteral("About "));
    Dialogs::ShowModal(about);
    delete about;
}
