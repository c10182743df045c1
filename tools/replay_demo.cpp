// Shows the select-objects window, the place-cards panel and the replay window at work on the
// sample game and takes a picture of the screen at each stage with ImageMagick's
// `import -window root`: the stack of three listed after a click, one of its units flipped, cards
// placed on the map from a hand, a unit moved, and the replay's account after it played all of it
// back (the sample game's last unit of the stack flips to the template; its hand gets cards first).
// Meant for an X server of its own (see README.md):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/replay_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "Demo_shots.h"

#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "platform/Dialogs.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEReplay.h"
#include "play/forms/TGMESelectObjects.h"
#include "state/Edition.h"
#include "view/Game_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using demo::Press;

namespace {

QString g_pictures;

void Shot(const char* name) { demo::Shot(g_pictures, name); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: replay_demo <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::vector<QWidget*> windows = demo::StartProgram(argv, g_pictures);
    demo::OpenSampleGame();
    // Three cards of the deck into Red's hand, face up.
    for (int card : {10, 11, 12}) MoveCardToGroup(card, 1, 0, 1);
    MM_PlayViewClick(MainForm);

    const int stack = 15 * MapData.MapCols + 22;
    CentreViewOnHex(stack);
    RefreshMap(MainForm);
    Press(stack, Qt::LeftButton);
    MainForm->dragDropTimerTimer();   // released before the drag timer: a click
    GMESelectObjects->move(760, 120);
    Shot("stack-listed");
    GMESelectObjects->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, 2);   // "4th", which flips
    GMESelectObjects->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, 2);
    GMESelectObjects->btnFlipClick();
    Shot("unit-flipped");
    GMESelectObjects->close();

    MainForm->Item(QStringLiteral("MM_PlaceCards"))->trigger();
    DsnPnl_PlaceCards->cmboHotCls->setCurrentIndex(1);
    DsnPnl_PlaceCards->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, 0);
    DsnPnl_PlaceCards->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, 0);
    DsnPnl_PlaceCards->DrawGridMouseDown(Qt::LeftButton, Qt::ControlModifier, 2);
    DsnPnl_PlaceCards->DrawGridMouseUp(Qt::LeftButton, Qt::ControlModifier, 2);
    Shot("cards-selected");
    Press(stack + 2, Qt::LeftButton);
    Shot("cards-placed");
    MainForm->UnDoIt->click();   // the cards back in the hand, still selected
    Shot("cards-undone");
    Press(stack + 2, Qt::LeftButton);
    DsnPnl_PlaceCards->close();

    const int lone = 14 * MapData.MapCols + 20;   // Red's unit alone, moved one step
    Press(lone, Qt::RightButton);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    MainForm->Item(QStringLiteral("gmePopMoveUnits"))->trigger();
    Press(lone + 1, Qt::LeftButton);
    DsnPnl_MoveUnits->close();

    MainForm->Button(QStringLiteral("sbGmeReplay"))->click();
    GMEReplay->move(700, 60);
    GMEReplay->btnReplay->click();
    Shot("replayed");

    Dialogs::QueueButton(2);   // not saving the game
    Dialogs::QueueButton(2);
    delete windows.front();
    return 0;
}
