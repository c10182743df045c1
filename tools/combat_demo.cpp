// Shows a combat on the sample game and takes a picture of the screen at each stage with
// ImageMagick's `import -window root`: the game opened in Game Play, "Begin Combat" on the stack of
// three (the combat panel, the selection window, the green highlight), a defender location added
// (red), the combat entered and the dice rolled, a defender removed after the combat, and that
// removal undone. Meant for an X server of its own (see README.md):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/combat_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "app/Visual_styles.h"
#include "app/WinMain.h"
#include "core/Layer_store.h"
#include "game/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "play/TDsnPnl_Combat.h"
#include "play/TGMEDice.h"
#include "play/TGMESelectCombatUnits.h"
#include "state/Edition.h"
#include "view/Game_commands.h"
#include "view/Menus.h"
#include "view/Renderer.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

QString g_out;
int g_shot = 0;

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Shot(const char* name)
{
    Settle(600);
    const QString file = g_out + QStringLiteral("/%1-%2.png").arg(++g_shot).arg(QLatin1String(name));
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) != 0)
        std::fprintf(stderr, "could not take %s\n", qPrintable(file));
}

void Press(int location, Qt::MouseButton button)
{
    int x = 0, y = 0;
    GetHexScreenPos(location, x, y, true);
    MainForm->MapWinMouseMove(Qt::NoModifier, x, y);
    MainForm->MapWinMouseDown(button, Qt::NoModifier, x, y);
    MainForm->MapWinMouseUp(button, Qt::NoModifier, x, y);
    Settle(150);
}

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
    ProgramFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    ApplyVisualStyle(VisualStyleForScheme(QLatin1String(argv[2]) == QLatin1String("light") ? 1 : 0));
    g_out = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(g_out);
    Edition = 1;
    const std::vector<QWidget*> windows = CreateProgramWindows();
    MainForm->resize(1200, 760);
    MainForm->move(0, 0);
    MainForm->show();
    Settle(500);

    // The program's own questions are answered by the script; the windows shown for the pictures
    // are shown without blocking.
    Dialogs::SetScripted(true);
    Dialogs::QueueOpen(ProgramFolder + QStringLiteral("Games/Sample.gme"));
    OpenGame(MainForm);
    GameData.CurrentPlayer = 0;   // the game master
    ApplyLoggedOnPlayer(MainForm);
    MM_PlayViewClick(MainForm);   // Game Play: the game starts at turn 1

    const int stack = 15 * MapData.MapCols + 22, blue = 12 * MapData.MapCols + 10;
    CentreViewOnHex(16 * MapData.MapCols + 16);
    RefreshMap(MainForm);
    Press(stack, Qt::RightButton);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();   // the pop-up is not clicked
    MainForm->Item(QStringLiteral("gmePopStartCombat"))->trigger();
    PlaceSelectionWindow();
    Shot("attackers-chosen");

    GMESelectCombatUnits->btnClose->click();
    Press(blue, Qt::LeftButton);
    PlaceSelectionWindow();
    Shot("defender-added");

    Dialogs::QueueModal(1);
    DsnPnl_Combat->btnDice->click();
    GMEDice->udNum->setValue(2);
    GMEDice->btnRoll->click();
    GMEDice->move(MainForm->geometry().left() + 60, MainForm->geometry().top() + 380);
    GMEDice->show();
    Shot("combat-entered-dice-rolled");
    GMEDice->hide();

    DsnPnl_Combat->cbDef->item(0)->setSelected(true);
    DsnPnl_Combat->btnDefRem->click();
    Shot("defender-removed");
    MainForm->UnDoIt->click();
    Shot("removal-undone");

    Dialogs::QueueButton(2);   // not saving the game
    Dialogs::QueueButton(2);
    delete windows.front();
    return 0;
}
