// Shows a combat on the sample game and takes a picture of the screen at each stage with
// ImageMagick's `import -window root`: the game opened in Game Play, "Begin Combat" on the stack of
// three (the combat panel, the selection window, the green highlight), a defender location added
// (red), the combat entered and the dice rolled, a defender removed after the combat, and that
// removal undone. Meant for an X server of its own (see README.md):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/combat_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "app/Visual_styles.h"
#include "app/WinMain.h"
#include "Demo_shots.h"
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "state/Edition.h"
#include "view/Game_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <cstdio>

namespace {

// The selection window beside the map, where it hides no piece of the combat.
void PlaceSelectionWindow()
{
    GMESelectCombatUnits->move(MainForm->geometry().left() + 40, MainForm->geometry().top() + 120);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: combat_demo <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QString out;
    const std::vector<QWidget*> windows = demo::StartProgram(argv, out);

    demo::OpenSampleGame();
    MM_PlayViewClick(MainForm);   // Game Play: the game starts at turn 1

    const int stack = 15 * MapData.MapCols + 22, blue = 12 * MapData.MapCols + 10;
    CentreViewOnHex(16 * MapData.MapCols + 16);
    RefreshMap(MainForm);
    demo::Press(stack, Qt::RightButton);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();   // the pop-up is not clicked
    MainForm->Item(QStringLiteral("gmePopStartCombat"))->trigger();
    PlaceSelectionWindow();
    demo::Shot(out, "attackers-chosen");

    GMESelectCombatUnits->btnClose->click();
    demo::Press(blue, Qt::LeftButton);
    PlaceSelectionWindow();
    demo::Shot(out, "defender-added");

    Dialogs::QueueModal(1);
    DsnPnl_Combat->btnDice->click();
    GMEDice->udNum->setValue(2);
    GMEDice->btnRoll->click();
    GMEDice->move(MainForm->geometry().left() + 60, MainForm->geometry().top() + 380);
    GMEDice->show();
    demo::Shot(out, "combat-entered-dice-rolled");
    GMEDice->hide();

    DsnPnl_Combat->cbDef->item(0)->setSelected(true);
    DsnPnl_Combat->btnDefRem->click();
    demo::Shot(out, "defender-removed");
    MainForm->UnDoIt->click();
    demo::Shot(out, "removal-undone");

    Dialogs::QueueButton(2);   // not saving the game
    Dialogs::QueueButton(2);
    delete windows.front();
    return 0;
}
