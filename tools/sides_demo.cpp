// Shows what each side of the sample game sees and may change once play has begun, and takes a
// picture of the screen at each stage with ImageMagick's `import -window root`: the hand-over
// (the log-on window up, the map drawn for the visitor), "Place Cards" as Blue (Red's hidden hand
// not offered), the players editor as Blue (the values that decide sight disabled), and the
// replay's account as Blue and as Red. Red hides his pieces, his hand is "Hidden to all" with
// three cards dealt face down, Red moves "7th" into Blue's sight and out of it again and puts one
// of his cards on the table face down (his replay names it, Blue's reads "Card (?)").
// Meant for an X server of its own (see README.md):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/sides_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "Demo_shots.h"

#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Gme_card_stuff.h"
#include "game/Replay_recording.h"
#include "platform/Dialogs.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEReplay.h"
#include "play/forms/TPlrLogOn.h"
#include "state/Edition.h"
#include "view/Game_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

namespace {

QString g_pictures;

void Shot(const char* name) { demo::Shot(g_pictures, name); }

// "Player LogOn": the window shown over the map for a picture, then the player logged on in it.
void HandOverTo(int player, const char* picture)
{
    Dialogs::QueueModal([player, picture](QDialog* d) {
        auto* w = static_cast<TPlrLogOn*>(d);
        if (picture) Shot(picture);
        w->cmboPlr->setCurrentIndex(player);
        w->cmboPlrChange();
        w->btnLogInClick();
        return w->result();
    });
    MainForm->Item(QStringLiteral("MM_SwitchPlr"))->trigger();
}

// A move of the units at from to to as the user's drag records it.
void Move(int from, int to)
{
    std::vector<int> units;
    GetObjectsAtLocation(from, ObjectUnit, units);
    PlaceOrMoveUnits(to, units, PlaceMode::WithoutUndo);
    RecordPiecesMovedReplay(units, to);
}

void Replay(const char* picture)
{
    MainForm->Button(QStringLiteral("sbGmeReplay"))->click();
    GMEReplay->move(760, 60);
    GMEReplay->resize(420, 600);
    GMEReplay->btnReplay->click();
    Shot(picture);
    GMEReplay->btnDne->click();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: sides_demo <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::vector<QWidget*> windows = demo::StartProgram(argv, g_pictures);
    demo::OpenSampleGame();
    constexpr int Blue = 1, Red = 2;
    PlayerList[Red].useHiddenPieces = 1;
    CardContainers[1].visibility = 1;   // "Red Hand", Red's, hidden to all
    for (int card : {10, 11, 12}) MoveCardToGroup(card, 1, 0, 0);
    MM_PlayViewClick(MainForm);

    const int cols = MapData.MapCols;
    const int seventh = 14 * cols + 20, near = 12 * cols + 14, far = 12 * cols + 26;
    HandOverTo(Red, nullptr);
    Move(seventh, near);   // into Blue's sight
    Move(near, far);       // out of it again
    std::vector<int> card{10};   // a card of his hidden hand, face down, onto the table in Blue's sight
    PlaceCardsOnMap(near - 2, card);
    CentreViewOnHex(12 * cols + 16);
    RefreshMap(MainForm);
    Shot("red-sees");
    HandOverTo(Blue, "hand-over");
    Shot("blue-sees");

    MainForm->Item(QStringLiteral("MM_PlaceCards"))->trigger();
    DsnPnl_PlaceCards->cmboHotCls->showPopup();
    Shot("place-cards-blue");
    DsnPnl_PlaceCards->cmboHotCls->hidePopup();
    DsnPnl_PlaceCards->close();

    Dialogs::QueueModal([](QDialog* d) {
        d->move(200, 120);
        Shot("players-blue");
        return 1;
    });
    MainForm->Item(QStringLiteral("MM_EditPlayers"))->trigger();

    Replay("replay-blue");
    HandOverTo(Red, nullptr);
    MainForm->Item(QStringLiteral("MM_PlaceCards"))->trigger();
    DsnPnl_PlaceCards->cmboHotCls->setCurrentIndex(1);
    Shot("place-cards-red");
    DsnPnl_PlaceCards->close();
    Replay("replay-red");

    Dialogs::QueueButton(2);   // not saving the game
    Dialogs::QueueButton(2);
    delete windows.front();
    return 0;
}
