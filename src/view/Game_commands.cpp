#include "view/Game_commands.h"

#include "core/File_stuff.h"
#include "core/Game_views.h"
#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Gme_card_stuff.h"
#include "game/Game_undo.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/Player_rights.h"
#include "game/forms/TForcePools.h"
#include "game/forms/TGMECardClasses.h"
#include "game/Legacy_game.h"
#include "game/forms/TGMELegacyPasswords.h"
#include "platform/Dialogs.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMESelectObjects.h"
#include "play/forms/TPlrLogOn.h"
#include "platform/Paths.h"
#include "state/Edition.h"
#include "state/Stack_marks.h"
#include "view/Document_life.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "render/Unit_stacks.h"
#include "view/Zoom.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <memory>

std::vector<std::int32_t> PopupObjects;
std::vector<std::int32_t> PopupUnits;
std::vector<std::int32_t> PopupCards;

namespace {

void SetItemEnabled(TMainForm* form, const char* name, bool on)
{
    if (QAction* a = form->Item(QLatin1String(name))) a->setEnabled(on);
}

void SetItemChecked(TMainForm* form, const char* name, bool on)
{
    if (QAction* a = form->Item(QLatin1String(name))) a->setChecked(on);
}

// The objects under the window point (filter -1 all, 1 units, 2 cards) with their units and cards
// counted.
std::vector<std::int32_t> PiecesAt(int filter, int x, int y, int& units, int& cards)
{
    std::vector<int> objects;
    ObjectsAtPoint(filter, x, y, objects, units, cards);
    return objects;
}

}  // namespace

// ---- opening and saving --------------------------------------------------------------------------

bool ImportLegacyGame(TMainForm* form, const QString& path)
{
    // Read whole and its map found first: a file that fails changes nothing.
    LegacyImport import;
    if (!ReadLegacyImport(path, import)) return false;
    const std::vector<int> protectedPlayers = LegacyPlayersWithPasswords(import.game);
    if (!protectedPlayers.empty()) {
        QStringList names;
        for (int i : protectedPlayers) names.append(import.game.players[static_cast<std::size_t>(i)].name);
        TGMELegacyPasswords window(names, form);
        if (Dialogs::ShowModal(&window) != QDialog::Accepted) return false;
        SetLegacyPasswords(import.game, protectedPlayers, window.TypedPasswords());
    }
    // The open document gives way, then the game takes its place; a failure from here on leaves
    // nothing open.
    LeaveNothingOpen(form);
    if (!InstallLegacyImport(import)) {
        LeaveNothingOpen(form);
        return false;
    }
    GameOpened(form, GameData.GameFileName);
    SetStatusText(form, LegacyImportSummary(import));
    return true;
}

void OpenGame(TMainForm* form)
{
    if (IsMapOnlyEdition(Edition)) return;
    if (AskSaveChanges(form) < 0) return;
    const QString path = AbsoluteLocalPath(OpenFileDialog(FileKind::Game));
    if (path.isEmpty()) return;
    if (form) form->repaint();
    OpenGameFile(form, path);
}

bool OpenGameFile(TMainForm* form, const QString& named)
{
    const QString path = AbsoluteLocalPath(named);
    if (HasExtension(path, ".OPS")) {
        if (!ImportLegacyGame(form, path)) return false;
        AddRecentFile(form, GameData.GameFileName);
        return true;
    }
    if (!LoadGameFile(path, false, false, false)) {
        // A game that did not read leaves no document open: the one open before was offered for
        // saving and is given up, as the command meant to replace it.
        LeaveNothingOpen(form);
        return false;
    }
    GameOpened(form, path);
    AddRecentFile(form, GameData.GameFileName);
    return true;
}

namespace {

// Where a game opens without a view of its own: the middle of the box around the pieces on the
// map that every player sees, so that the first view tells nobody where a hidden piece stands;
// the middle of the map when no such piece stands there.
int MiddleOfThePieces()
{
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (cols <= 0 || rows <= 0) return -1;
    int left = -1, right = -1, top = -1, bottom = -1;
    const VisibilityListing listing;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(i)];
        if (IsFreeObjectSlot(o.kind) || !IsValidLocation(o.location)) continue;
        if (GetVisibilityToAllPlayers(i) == 0) continue;
        const int c = o.location % cols, r = o.location / cols;
        if (left < 0 || c < left) left = c;
        if (c > right) right = c;
        if (top < 0 || r < top) top = r;
        if (r > bottom) bottom = r;
    }
    if (left < 0) return rows / 2 * cols + cols / 2;
    return (top + bottom) / 2 * cols + (left + right) / 2;
}

// After a save of the game under the path by the user: with "Save Map Position" on, the view is
// kept for the game (beside the preferences: the game file has no room for it); with it off, a
// view kept before is dropped. The save stands whether or not the view could be kept.
void KeepGameView(const QString& path)
{
    const int cols = MapData.MapCols;
    if (PrefSaveMapPosition == 0) {
        ForgetGameView(path);
        return;
    }
    if (cols <= 0) return;
    RecordGameView({path, ViewTopLeftHex % cols, ViewTopLeftHex / cols, ZoomPercent});
}

}  // namespace

void GameOpened(TMainForm* form, const QString& path)
{
    GameData.GameFileName = path;
    {
        // The pieces are listed by location, and their pictures are built once, for whoever
        // looks at them: at once when the game has no players, else after the log-on. Until then
        // nobody is logged on, and the map shows without its pieces.
        const StackBuildsHeld held;
        ListOnMapObjects();
        GameReplacesDocument(form);
        if (form && form->Label4) form->Label4->setText(QStringLiteral("GAME: ") + QFileInfo(ToLocalPath(path)).completeBaseName());
        // The view the user saved the game with, else the middle of the open pieces.
        game_view_struct kept;
        if (PrefSaveMapPosition != 0 && FindGameView(path, kept)) {
            ShowStoredView(form, kept.Col, kept.Row, kept.ZoomPercent);
        } else {
            CentreViewOnHex(MiddleOfThePieces());
            UpdateScrollBars(form);
        }
        if (!PlayerList.empty()) {
            SetCurrentPlayer(-1);
            UpdatePlayerLabel(form);
            RefreshMap(form);
            ShowLogOnWindow(form);
        }
    }
    if (PlayerList.empty()) RedrawGamePieces(form);
    else ApplyLoggedOnPlayer(form);
    // The game is what its file holds, whoever logged on.
    NoteGameMatchesItsFile();
}

void ReopenGameFile(TMainForm* form, const QString& named)
{
    const QString entry = AbsoluteLocalPath(named);
    if (AskSaveChanges(form) < 0) return;
    if (HasExtension(entry, ".OPS")) {
        // The older file goes into the preserve folder: the list names the game written instead.
        if (ImportLegacyGame(form, entry)) AddRecentFile(form, GameData.GameFileName);
        return;
    }
    if (!LoadGameFile(entry, false, false, false)) {
        LeaveNothingOpen(form);
        return;
    }
    GameOpened(form, entry);
}

int SaveGame(TMainForm* form)
{
    const QString ext = ExtractFileExt(GameData.GameFileName).toUpper();
    if (GameData.GameFileName.isEmpty() || ext == QLatin1String(".OPS")) return SaveGameAs(form);
    const int saved = SaveGameFile(GameData.GameFileName, false) ? 1 : 0;
    if (saved) {
        KeepGameView(GameData.GameFileName);
        UpdateMainCaption(form);
        SetStatusText(form, QStringLiteral("Game saved: ") + ToLocalPath(GameData.GameFileName));
    }
    return saved;
}

int SaveGameAs(TMainForm* form)
{
    QString name = ExtractFileName(GameData.GameFileName);
    if (HasExtension(name, ".OPS")) name = ChangeFileExt(name, QStringLiteral(".GME"));
    const QString path = SaveFileDialog(FileKind::Game, name, ExtractFilePath(GameData.GameFileName));
    if (path.isEmpty()) return 0;
    if (!SaveGameFile(path, false)) return 0;
    GameData.GameFileName = path;
    KeepGameView(path);
    UpdateMainCaption(form);
    SetStatusText(form, QStringLiteral("Game saved: ") + ToLocalPath(path));
    return 1;
}

// ---- players -------------------------------------------------------------------------------------

void ShowLogOnWindow(TMainForm* form)
{
    // Nobody is logged on while the window is up; it leaves a player or the visitor.
    SetCurrentPlayer(-1);
    const std::unique_ptr<TPlrLogOn> window(new TPlrLogOn(form));
    PlrLogOn = window.get();
    Dialogs::ShowModal(window.get());
    PlrLogOn = nullptr;
}

void LogOnPlayer(TMainForm* form)
{
    ShowLogOnWindow(form);
    ApplyLoggedOnPlayer(form);
}

void ApplyLoggedOnPlayer(TMainForm* form)
{
    UpdatePlayerLabel(form);
    if (form) {
        static const char* const items[] = {"MM_Gme_Edit", "MM_MapView", "MM_GameView", "MM_PlayView"};
        const bool visitor = GameData.CurrentPlayer == -1;
        for (const char* n : items) SetItemEnabled(form, n, !visitor);
        // The visitor acts on nothing, but the way to a player's log-on stays open to him: the Play
        // menu offers him "Player LogOn" alone, and the game panels' log-on buttons stay enabled.
        const bool game = GameData.GameActive != 0;
        SetItemEnabled(form, "MM_Gme_Play", true);
        for (const char* n : {"MM_PlaceUnits", "MM_PlaceCards", "MM_AdvTrn"}) SetItemEnabled(form, n, game && !visitor);
        SetItemEnabled(form, "MM_RollDice", !visitor);
        if (visitor) {
            SetItemChecked(form, "MM_MapView", false);
            SetItemChecked(form, "MM_GameView", false);
            SetItemChecked(form, "MM_PlayView", true);
        }
    }
    // What the new viewer may see decides every stack.
    RedrawGamePieces(form);
}

void RedrawGamePieces(TMainForm* form)
{
    if (HexObjects.empty()) RebuildOnMapObjects();
    else PreDrawAllUnits();
    RefreshMap(form);
}

void UpdatePlayerLabel(TMainForm* form)
{
    if (!form || !form->lblGmePlr) return;
    const int p = GameData.CurrentPlayer;
    QString name;
    if (p < 0) name = QStringLiteral("Visitor");
    else if (p < static_cast<int>(PlayerList.size())) name = PlayerList[static_cast<std::size_t>(p)].name;
    form->lblGmePlr->setText(QStringLiteral("Player: ") + name + QStringLiteral(" (") + QString::number(p) +
                             QLatin1Char(')'));
}

void ShowCurrentTurn(TMainForm* form)
{
    if (!form || !form->Label7) return;
    form->Label7->setText(QStringLiteral("Turn: ") + QStringLiteral("%1").arg(GameData.CurrentTurn, 3, 10, QLatin1Char('0')));
}

// ---- the information column ----------------------------------------------------------------------

namespace {

int g_locationUnitsShown = -1;   // the location the grid last showed, -1 none

}  // namespace

void RefreshLocationUnits(TMainForm* form)
{
    if (g_locationUnitsShown < 0) ClearLocationUnits(form);
    else ShowLocationUnits(form, g_locationUnitsShown);
}

void ClearLocationUnits(TMainForm* form)
{
    g_locationUnitsShown = -1;
    if (!form || !form->untStatsGrid || !form->Label4) return;
    form->untStatsGrid->clear();
    form->untStatsGrid->setRowCount(0);
    form->untStatsGrid->hide();
    // The label keeps what it says of the game; only its word for the grid goes with the grid.
    if (form->Label4->text() == QLatin1String("Have Units")) form->Label4->setText(QStringLiteral("Empty Loc"));
}

void ShowLocationUnits(TMainForm* form, int location)
{
    if (!form || !form->untStatsGrid || !form->Label4) return;
    g_locationUnitsShown = location;
    std::vector<int> objects;
    std::vector<QString> texts;
    GetVisibleObjectsAtHex(location, objects, texts, false);
    if (objects.empty() && DesignMode == ToolPieces && !MapData.HighlightHexes.empty())
        GetVisibleObjectsAtHex(MapData.HighlightHexes[0], objects, texts, false);
    QTableWidget* grid = form->untStatsGrid;
    if (objects.empty()) {
        form->Label4->setText(QStringLiteral("Empty Loc"));
        // Hidden is not enough: what the grid held must not wait there for the next viewer.
        grid->clear();
        grid->setRowCount(0);
        grid->hide();
        return;
    }
    form->Label4->setText(QStringLiteral("Have Units"));
    grid->show();

    // One column per value definition that some listed object carries, in definition order.
    std::vector<int> definitions;
    for (int object : objects)
        for (const unit_action_vals_struct& v : GameObjects[static_cast<std::size_t>(object)].actionValues)
            if (v.definition >= 0 && v.definition < static_cast<int>(ActionValueDefs.size()) &&
                std::find(definitions.begin(), definitions.end(), v.definition) == definitions.end())
                definitions.push_back(v.definition);
    std::sort(definitions.begin(), definitions.end());

    grid->clear();
    grid->setColumnCount(1 + static_cast<int>(definitions.size()));
    grid->setRowCount(static_cast<int>(objects.size()) + 1);
    auto cell = [grid](int col, int row, const QString& text) { grid->setItem(row, col, new QTableWidgetItem(text)); };
    cell(0, 0, QStringLiteral("Name"));
    for (std::size_t j = 0; j < definitions.size(); ++j)
        cell(static_cast<int>(j) + 1, 0, ActionValueDefs[static_cast<std::size_t>(definitions[j])].name);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        cell(0, row, i < texts.size() ? texts[i] : GetObjectDescription(objects[i], false, false));
        for (const unit_action_vals_struct& v : GameObjects[static_cast<std::size_t>(objects[i])].actionValues) {
            const auto at = std::find(definitions.begin(), definitions.end(), v.definition);
            if (at == definitions.end()) continue;
            const bool numeric = ActionValueDefs[static_cast<std::size_t>(v.definition)].valueType == 1;
            cell(static_cast<int>(at - definitions.begin()) + 1, row, numeric ? QString::number(v.value) : v.text);
        }
    }
}

void SetStatusText(TMainForm* form, const QString& text)
{
    if (form && form->StatusBar) form->StatusBar->setText(text);
}

void TMainForm::pnlGmeInfoClick()
{
    if (pnlGmeInfo) pnlGmeInfo->setFixedHeight(std::max(0, pnlGmeInfo->height() - 10));
}

// ---- the game pop-up -------------------------------------------------------------------------------

namespace {

// Every piece under the pointer when the pop-up last opened, in drawing order.
std::vector<int> g_popupPieces;

// Empties the submenu and gives it one item per listed index, captioned by its name and tagged
// with the index.
void FillSubmenu(TMainForm* form, const char* name, const std::vector<int>& tags, const std::vector<QString>& names,
                 void (*handler)(TMainForm*, int))
{
    QAction* a = form->Item(QLatin1String(name));
    QMenu* sub = a ? a->menu() : nullptr;
    if (!sub) return;
    sub->clear();
    for (int tag : tags) {
        if (tag < 0 || tag >= static_cast<int>(names.size())) continue;
        QAction* item = sub->addAction(names[static_cast<std::size_t>(tag)]);
        item->setData(tag);
        QObject::connect(item, &QAction::triggered, form, [form, handler, tag] { handler(form, tag); });
    }
}

// The units at the selected location that the viewer sees and commands, in drawing order.
std::vector<int> CommandedUnitsAtSelectedHex()
{
    std::vector<int> units, commanded;
    GetObjectsAtLocation(MapData.SelectedHex, ObjectUnit, units);
    for (int u : units)
        if (GetObjectVisibilityToViewer(u) != 0 && ViewerCommandsObject(u)) commanded.push_back(u);
    return commanded;
}

}  // namespace

void PrepareGamePopup(TMainForm* form, int x, int y)
{
    if (!form) return;
    for (const char* n : {"gmePopMoveUnits", "gmePopStartCombat", "gmePopEditUnits", "gmePopSendToContainer",
                          "gmePopFlipCard", "gmePopShuffleCards", "gmePopPickUpCards", "gmePopPickUpAllCards",
                          "gmePopSelectCards"})
        SetItemEnabled(form, n, false);
    // What the last pop-up offered is gone: a visitor's menu offers nothing to move.
    PopupCards.clear();
    PopupUnits.clear();
    PopupObjects.clear();
    g_popupPieces.clear();
    if (GameData.CurrentPlayer < 0) return;

    int units = 0, cards = 0, u = 0, c = 0;
    g_popupPieces = PiecesAt(-1, x, y, units, cards);
    // The viewer is offered what he may act on: the card groups open to him, the pools he may use,
    // and the unit items only over units of his own (any unit with game-master rights).
    std::vector<QString> groupNames, poolNames;
    for (const card_class& g : CardContainers) groupNames.push_back(g.name);
    for (const force_pool_struct& p : GameData.ForcePoolList) poolNames.push_back(p.name);
    std::vector<int> groups, pools;
    CardGroupsOpenToViewer(groups);
    GetPlayerForcePools(GameData.CurrentPlayer, pools);

    if (units + cards > 1) SetItemEnabled(form, "gmePopSelectCards", true);
    if (AnyCardOnBoard() && !groups.empty()) {
        SetItemEnabled(form, "gmePopPickUpAllCards", true);
        FillSubmenu(form, "gmePopPickUpAllCards", groups, groupNames, gmePopPickUpAllClick);
    }
    if (cards > 0) {
        SetItemEnabled(form, "gmePopFlipCard", true);
        if (cards > 1) SetItemEnabled(form, "gmePopShuffleCards", true);
        SetItemEnabled(form, "gmePopPickUpCards", !groups.empty());
        FillSubmenu(form, "gmePopPickUpCards", groups, groupNames, gmePopPickUpClick);
        PopupCards = PiecesAt(2, x, y, u, c);
        PopupObjects = PopupCards;
    }
    const std::vector<int> own = ObjectsViewerCommands(PiecesAt(ObjectUnit, x, y, u, c));
    if (!own.empty()) {
        for (const char* n : {"gmePopMoveUnits", "gmePopStartCombat", "gmePopEditUnits"}) SetItemEnabled(form, n, true);
        SetItemEnabled(form, "gmePopSendToContainer", !pools.empty());
        FillSubmenu(form, "gmePopSendToContainer", pools, poolNames, gmePopSendToBoxClick);
        PopupUnits = own;
        PopupObjects = PopupUnits;
    }
}

void gmePopFlipCardClick(TMainForm* form)
{
    if (PopupCards.empty()) return;
    const int card = PopupCards.back();
    if (!IsValidObject(card)) return;
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Flip Card"));
    PushGameUndo();
    units_struct& o = GameObjects[static_cast<std::size_t>(card)];
    o.faceUp = o.faceUp == 0 ? 1 : 0;
    PreDrawHexUnits(o.location);
    RecordCardFlipReplay(-1, {card});
    RefreshMap(form);
}

void gmePopShuffleCardsClick(TMainForm* form)
{
    if (PopupCards.empty() || !IsValidObject(PopupCards.front())) return;
    const int location = GameObjects[static_cast<std::size_t>(PopupCards.front())].location;
    ShuffleCards(PopupCards);
    MoveObjectsToLocation(location, PopupCards, true);
    RefreshMap(form);
    // Ten more redraws 50 ms apart show the shuffle, without holding up the window meanwhile.
    auto* timer = new QTimer(form);
    timer->setInterval(50);
    auto* count = new int(0);
    QObject::connect(timer, &QTimer::timeout, form, [form, timer, count] {
        RefreshMap(form);
        if (++*count >= 11) {
            timer->stop();
            timer->deleteLater();
            delete count;
        }
    });
    timer->start();
    if (GMESelectObjects && GMESelectObjects->isVisible()) ShowCardsAtHex(location);
}

void gmePopSelectCardsClick(TMainForm*)
{
    if (!GMESelectObjects || g_popupPieces.empty() || !IsValidObject(g_popupPieces.front())) return;
    const int location = GameObjects[static_cast<std::size_t>(g_popupPieces.front())].location;
    ShowObjectsAtHex(GMESelectObjects, g_popupPieces, location);
    GMESelectObjects->show();
}

void ShowCardsAtHex(int location)
{
    if (!GMESelectObjects) return;
    std::vector<int> cards;
    GetCardsAtHex(location, cards);
    ShowObjectsAtHex(GMESelectObjects, cards, location);
    GMESelectObjects->show();
}

void gmePopPickUpClick(TMainForm* form, int group)
{
    if (PopupCards.empty() || !CardGroupOpenToViewer(group)) return;
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Move cards to deck/hand"));
    PushGameUndo();
    {
        const StackMarksCollected collected;
        PickUpCards(PopupCards, group, 0, 0, true);
        RebuildStacksAfterMove();
    }
    RefreshMap(form);
}

void gmePopSendToBoxClick(TMainForm* form, int pool)
{
    // The units at the location that the viewer sees and commands: hidden pieces and another
    // side's units are not his to move, nor another side's pool his to fill.
    const std::vector<int> shown = CommandedUnitsAtSelectedHex();
    if (shown.empty() || !ViewerMayUsePool(pool)) return;
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Move objects to container"));
    PushGameUndo();
    {
        const StackMarksCollected collected;
        if (AssignObjectsToForcePool(pool, shown) == 1) RecordMoveToPoolReplay(pool, shown);
        RebuildStacksAfterMove();
    }
    RefreshMap(form);
}

void gmePopPickUpAllClick(TMainForm* form, int group)
{
    if (!AnyCardOnBoard() || !CardGroupOpenToViewer(group)) return;
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Pick Up All Cards"));
    PushGameUndo();
    {
        const StackMarksCollected collected;
        MoveCardsOnBoardToGroup(group, 0, 0, true);
        RebuildStacksAfterMove();
    }
    RefreshMap(form);
}

void TMainForm::MapWinDblClick()
{
    if (!IsGameProgramMode(ProgramMode) || DesignMode != ToolPieces || PopupObjects.empty()) return;
    if (GameData.CurrentPlayer < 0) return;   // a visitor moves nothing
    const int from = MapData.SelectedHex, to = PressHex;
    if (to < 0 || to >= MapData.MapHexCount || to == from) return;
    std::vector<int> objects;
    for (int o : ObjectsViewerCommands(PopupObjects))
        if (GameObjects[static_cast<std::size_t>(o)].location == from) objects.push_back(o);
    if (objects.empty()) return;
    PushPlaceOrMoveUndo(PlaceMode::Moving);
    {
        const StackMarksCollected collected;   // every stack is rebuilt once, for all the pieces
        MoveObjectsToLocation(to, objects, true);
        RecordPiecesMovedReplay(objects, to);
        RebuildStacksAfterMove();
    }
    RefreshMap(this);
}

void gmePopToggleDspMdeClick(TMainForm* form)
{
    StackDisplayMode = StackDisplayMode == 1 ? 0 : 1;
    if (form && form->gmePopToggleDspMde)
        form->gmePopToggleDspMde->setText(StackDisplayMode == 1 ? QStringLiteral("Display Mode: Stacks")
                                                                : QStringLiteral("Display Mode: Flat"));
    RefreshMap(form);
}

void ResetGameCommandsGlobals()
{
    PopupObjects.clear();
    PopupUnits.clear();
    PopupCards.clear();
}

// ---- the card and pool editors -----------------------------------------------------------------

void EditCardGroups(TMainForm* form)
{
    ShowCardGroups(CardDeck);
    RefreshMap(form);
}

void MM_CardsClick(TMainForm* form)
{
    BeginGameUndoStep(UndoKindNone, QStringLiteral("Edit Card Decks/Hands"));
    PushGameUndo();
    EditCardGroups(form);
}

void MM_EditPoolsClick(TMainForm* form)
{
    BeginGameUndoStep(UndoKindPlayersOrPools, QStringLiteral("Force Pool Actions"));
    PushGameUndo();
    ShowForcePools();
    RefreshMap(form);
}
