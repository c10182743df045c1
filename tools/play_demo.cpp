// Shows the unit windows at work on the sample game and takes a picture of the screen at each
// stage with ImageMagick's `import -window root`: the units editor with the template picker, a
// unit made from the template, the place-units panel on "Open Units", the unit placed, a
// structured move started on the three-unit stack, and that stack walked two steps with the
// second undone. Meant for an X server of its own (see README.md):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/play_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "app/Visual_styles.h"
#include "app/WinMain.h"
#include "Demo_shots.h"
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/forms/TGMEGetUnitFromTemplate.h"
#include "game/forms/TGMEUnits.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "state/Edition.h"
#include "view/Game_commands.h"
#include "render/Renderer.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: play_demo <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QString out;
    const std::vector<QWidget*> windows = demo::StartProgram(argv, out);

    demo::OpenSampleGame();
    int tmpl = -1;
    for (int i = 0; i < static_cast<int>(GameObjects.size()) && tmpl < 0; ++i)
        if (GameObjects[static_cast<std::size_t>(i)].kind == 4) tmpl = i;
    if (tmpl < 0) return 1;

    ShowUnitsEditor(GMEUnits, -1, -1);
    GMEUnits->move(120, 80);
    GMEUnits->show();
    GMEGetUnitFromTemplate->move(760, 120);
    GMEGetUnitFromTemplate->show();
    demo::Shot(out, "editor-and-templates");
    GMEGetUnitFromTemplate->hide();
    Dialogs::QueueModal(tmpl + 1);
    GMEUnits->btnCreateFromTemplateClick();
    demo::Shot(out, "unit-made");
    GMEUnits->btnOkClick();
    GMEUnits->hide();

    const int at = 12 * MapData.MapCols + 14;
    CentreViewOnHex(at);
    MainForm->Item(QStringLiteral("MM_PlaceUnits"))->trigger();
    const int open = DsnPnl_PlaceUnits->DrawGrid->rowCount() - 1;
    DsnPnl_PlaceUnits->DrawGrid->setCurrentCell(open, 0);
    DsnPnl_PlaceUnits->DrawGridClick();
    demo::Shot(out, "place-units-open");
    demo::Press(at, Qt::LeftButton);
    demo::Shot(out, "unit-placed");
    DsnPnl_PlaceUnits->close();

    const int stack = 15 * MapData.MapCols + 22;
    CentreViewOnHex(stack);
    RefreshMap(MainForm);
    demo::Press(stack, Qt::RightButton);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();   // the pop-up is not clicked
    MainForm->Item(QStringLiteral("gmePopMoveUnits"))->trigger();
    demo::Shot(out, "move-started");
    demo::Press(stack + 1, Qt::LeftButton);
    demo::Press(stack + 2, Qt::LeftButton);
    demo::Shot(out, "walked-two-steps");
    MainForm->UnDoIt->click();
    demo::Shot(out, "one-step-undone");
    DsnPnl_MoveUnits->close();

    Dialogs::QueueButton(2);   // not saving the game
    Dialogs::QueueButton(2);
    delete windows.front();
    return 0;
}
