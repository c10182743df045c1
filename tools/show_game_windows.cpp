// Shows one of the card and pool windows over the sample game, for a look or a screenshot:
//   show_game_windows <program folder> <style> groups|compose|pools|deal|select|stacksyms|unitorder|flipdefs|stack|pages|chat
// The style is "Aqua Light Slate" or "Charcoal Dark Slate". The window stays up for 20 seconds.
// The sample game gets a second deck composed of two cards of every symbol of its unit set, two
// hands and a pool with two units; "deal" has dealt two cards to each hand, "select" offers the
// cards of the other groups for the first hand. "stacksyms" shows the player display settings with
// a stack symbol and a draw priority, "unitorder" the unit order of the stack of three, "pages" a
// text page beside a picture page, "chat" the chat window listening on 127.0.0.1. "unitorder red"
// and "flipdefs red" show the window as Red sees it in play, Blue's unit "1st" joined to Red's
// stack; "flipdefs" alone shows the flip definitions as the game master sees them. "stack" shows
// the stack's window over Red's three units, facing 0, 60 and 120, with the game master's arrows
// from the cell rim ("Offset Arrow").
#include "Demo_shots.h"

#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/forms/TForcePools.h"
#include "game/forms/TGMEAddCards.h"
#include "game/forms/TGMECardClasses.h"
#include "game/forms/TGMEFlipDefs.h"
#include "play/forms/TGMECardSelect.h"
#include "play/forms/TGMEDealCards.h"
#include "play/forms/TGMESelectObjects.h"
#include "game/forms/TGMEPages.h"
#include "game/forms/TGMESetUnitDspOrder.h"
#include "game/forms/TGMEStackSyms.h"
#include "platform/Graphics.h"
#include "play/forms/TTCPIPChat.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <cstdio>

namespace {

// Red logged on in play, with Blue's unit "1st" standing in Red's stack of three.
void PlayAsRed()
{
    GameData.CurrentTurn = 1;
    GameData.CurrentPlayer = 2;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[static_cast<std::size_t>(i)].id == QLatin1String("1st")) PlaceObjectAtHex(i, 15 * 40 + 22, true);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    demo::StartWindowTool(
        argc, argv,
        "show_game_windows <program folder> <style> groups|compose|pools|deal|select|stacksyms|unitorder|flipdefs|stack|pages|chat", true);
    const QString which = QString::fromLocal8Bit(argv[3]);
    if (!LoadGameFile(ProgramFolder + QStringLiteral("Games/Sample.gme"), false, false, false) || UnitSymbolSets.empty()) {
        std::fprintf(stderr, "the sample game did not load\n");
        return 1;
    }
    GameData.GameActive = 1;
    GameData.CurrentPlayer = 0;
    const int deck = NewCardGroup(1);
    const int hand = NewCardGroup(2);
    NewCardGroup(2);
    SetDeckComposition(deck, 0, std::vector<int>(UnitSymbolSets[0].Symbols.size(), 2));
    for (int c : CardContainers[static_cast<std::size_t>(deck)].pile) GameObjects[static_cast<std::size_t>(c)].faceUp = 1;
    const int pool = NewForcePool() - 1;
    std::vector<int> units;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[static_cast<std::size_t>(i)].kind == 1) units.push_back(i);
    if (units.size() >= 2) AssignObjectsToForcePool(pool, {units[0], units[1]});

    QDialog* shown = nullptr;
    if (which == QLatin1String("groups")) {
        GMECardClasses->Kind = 1;
        shown = GMECardClasses;
    } else if (which == QLatin1String("compose")) {
        auto* form = new TGMEAddCards;
        form->SetupDeck(deck);
        shown = form;
    } else if (which == QLatin1String("pools")) {
        shown = new TForcePools;
    } else if (which == QLatin1String("deal")) {
        auto* form = new TGMEDealCards;
        SetupDealCards(form, deck);
        for (QCheckBox* box : form->HandBoxes) box->setChecked(true);
        form->rbDealNum->setChecked(true);
        form->udCrds->setValue(2);
        form->btnDealClick();
        shown = form;
    } else if (which == QLatin1String("select")) {
        auto* form = new TGMECardSelect;
        SetupCardSelect(form, -1, hand);
        if (form->cbCards->count() > 1) {
            form->cbCards->item(1)->setCheckState(Qt::Checked);
            form->cbCardsClick(1);
        }
        shown = form;
    } else if (which == QLatin1String("stacksyms")) {
        GMEStackSyms->FormShow();
        PlayerList[0].stackTemplates = {0};
        PlayerList[0].stackSymbols = {2};
        PlayerList[0].stackSymbolSets = {0};
        GMEStackSyms->DrawGrid->selectRow(0);
        GMEStackSyms->btnAddDrwOrderClick();
        GMEStackSyms->FormShow();
        shown = GMEStackSyms;
    } else if (which == QLatin1String("unitorder")) {
        RebuildOnMapObjects();
        if (argc > 4) PlayAsRed();
        GMESetUnitDspOrder->show();
        GMESetUnitDspOrder->SetUnitOrderHex(15 * 40 + 22);
        shown = GMESetUnitDspOrder;
    } else if (which == QLatin1String("flipdefs")) {
        RebuildOnMapObjects();
        if (argc > 4) PlayAsRed();
        const int red = NewObject(ObjectTemplate);
        GameObjects[static_cast<std::size_t>(red)].owner = 2;
        GameObjects[static_cast<std::size_t>(red)].typeName = QStringLiteral("Guards");
        GameObjects[static_cast<std::size_t>(red)].symbol = 2;
        GameObjects[static_cast<std::size_t>(red)].symbolSet = 0;
        GMEFlipDefs->show();
        GMEFlipDefs->DrawGrid->setCurrentCell(1, 1);   // Blue's "Infantry"
        GMEFlipDefs->lbUnits->setCurrentRow(1);
        shown = GMEFlipDefs;
    } else if (which == QLatin1String("stack")) {
        RebuildOnMapObjects();
        GameData.FacingSets[0].flags = 4;
        std::vector<int> stack;
        GetObjectsAtLocation(15 * 40 + 22, 1, stack);
        for (std::size_t i = 0; i < stack.size(); ++i) GameObjects[stack[i]].facing = static_cast<int>(60 * i);
        ShowObjectsAtHex(GMESelectObjects, stack, 15 * 40 + 22);
        GMESelectObjects->resize(GMESelectObjects->width(), 420);
        shown = GMESelectObjects;
    } else if (which == QLatin1String("pages")) {
        infoPage_struct text;
        text.pageTitle = QStringLiteral("Special Rules");
        text.textLines = {QStringLiteral("Rivers may be crossed at bridges only."), QString(),
                          QStringLiteral("Night turns halve every search range.")};
        GameData.GamePages.push_back(text);
        infoPage_struct picture;
        picture.pageKind = 2;
        picture.pageTitle = QStringLiteral("Compass");
        picture.imageBitmap = std::make_unique<TBitmap>();
        picture.imageBitmap->LoadFromFile(ProgramFolder + QStringLiteral("Maps/Sample Compass.bmp"));
        GameData.GamePages.push_back(picture);
        auto* form = new TGMEPages;
        form->show();
        if (argc > 4) form->cmboPagesClick(1);
        shown = form;
    } else if (which == QLatin1String("chat")) {
        TCPIPChat->ChatStarted = true;
        TCPIPChat->edtNam->setText(QStringLiteral("alpha"));
        TCPIPChat->edtIP4Server->setText(QStringLiteral("127.0.0.1"));
        TCPIPChat->edtPort->setText(QStringLiteral("3333"));
        shown = TCPIPChat;
    } else {
        std::fprintf(stderr, "no window named %s\n", argv[3]);
        return 2;
    }
    return demo::ShowForAWhile(shown);
}
