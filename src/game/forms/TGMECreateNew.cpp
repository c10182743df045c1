/*
 * Builds the game dashboard. It is a column of buttons that open the set-up editors, each followed
 * by RefreshDashboard. RefreshDashboard takes its label texts and the enabled state of each button
 * from DashboardView. In create mode a "Create New Game" button writes the new game file and
 * closes the window. LoadDashboardMap loads a map under the open game. Before the load it writes
 * the current map and game to a temporary folder and notes the file names and player. If the load
 * fails after changing state, it restores them from those copies.
 */
#include "game/forms/TGMECreateNew.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "core/Game_records.h"
#include "game/Game_setup.h"
#include "game/forms/TForcePools.h"
#include "game/forms/TGMEAlliances.h"
#include "game/forms/TGMECardClasses.h"
#include "game/forms/TGMETEC.h"
#include "game/forms/TGMEEditGameTurns.h"
#include "game/forms/TGMEFacing.h"
#include "game/forms/TGMEUnits.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "platform/Dialogs.h"
#include "platform/Form_layout.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "game/forms/TGMEPages.h"
#include "state/Main_window.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTemporaryDir>

#include <memory>

namespace {

QPushButton* Button(const char* name, const char* text, QWidget* parent, int x, int y, int w = 130)
{
    // Buttons are 130 wide unless a width is given.
    return PlacedButton(parent, name, QLatin1String(text), x, y, w);
}

// A label as high as the button beside it, its text centred on the button's.
QLabel* Label(const char* name, const QString& text, QWidget* parent, int x, int y, int w)
{
    QLabel* l = PlacedLabel(parent, text, x, y, w, name);
    // Fixed at 28 high so the label lines up with a button in the same row.
    l->resize(w, 28);
    return l;
}

template <class Editor>
void RunEditor(Editor* editor)
{
    // Takes ownership of the newly created editor; the unique_ptr deletes it after the modal run,
    // or if ShowModal throws.
    const std::unique_ptr<Editor> owned(editor);
    Dialogs::ShowModal(owned.get());
}

}  // namespace

TGMECreateNew::TGMECreateNew(QWidget* owner, bool createMode) : QDialog(owner), CreateMode(createMode)
{
    setObjectName(QStringLiteral("GMECreateNew"));
    setWindowTitle(QStringLiteral("Game Dashboard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 580);

    lblTitle = Label("lblTitle", createMode ? QStringLiteral("Create New Game") : ExtractFileName(GameData.GameFileName),
                     this, 10, 6, 450);
    QFont big = lblTitle->font();
    big.setBold(true);
    // The title is bold and three points larger than the label's default font.
    big.setPointSize(big.pointSize() + 3);
    lblTitle->setFont(big);

    btnSetMap = Button("btnSetMap", "Map/Game Board", this, 10, 42);
    Label1 = Label("Label1", QString(), this, 150, 42, 310);

    auto* sets = new QGroupBox(QStringLiteral("Game Piece/Unit Symbols"), this);
    sets->setGeometry(10, 80, 450, 130);
    lbUntSets = new QListWidget(sets);
    lbUntSets->setObjectName(QStringLiteral("lbUntSets"));
    lbUntSets->setGeometry(8, 22, 290, 98);
    btnAddUntSet = Button("btnAddUntSet", "Add Set", sets, 308, 22);
    btnRemUntSet = Button("btnRemUntSet", "Remove Set", sets, 308, 56);
    btnRemUntSet->setEnabled(false);

    // One row a set-up editor: its button and a label beside it (named where the dashboard
    // refreshes it, else a fixed text).
    struct Row {
        QPushButton** button;
        const char* name;
        const char* caption;
        QLabel** label;
        const char* labelName;
        const char* text;
    };
    // Nine rows are placed from y 222 in steps of 34, so the last is at 222 + 8 × 34 = 494, above
    // the bottom buttons at 542.
    const Row rows[] = {
        {&btnPlayers, "btnPlayers", "Players", &lblPlayers, "lblPlayers", ""},
        {&btnAddUnits, "btnAddUnits", "Units", &lblUnits, "lblUnits", ""},
        {&btnAddCards, "btnAddCards", "Cards", nullptr, nullptr, "Card Decks and Hands"},
        {&btnAddPools, "btnAddPools", "Force Pools", &lblPools, "lblPools", ""},
        {&btnAddAlliance, "btnAddAlliance", "Alliances:", &lblAlliances, "lblAlliances", ""},
        {&btnTurnNames, "btnTurnNames", "Turn Names", nullptr, nullptr, "Set Turn Names"},
        {&btnAddPages, "btnAddPages", "Game Pages", nullptr, nullptr, "Add Game Info Pages"},
        {&btnFacings, "btnFacings", "Facing Definitions", nullptr, nullptr, "Set Facing Definitions:"},
        {&btnLOS, "btnLOS", "Map LOS", nullptr, nullptr, "Map LOS"},
    };
    int y = 222;
    for (const Row& r : rows) {
        *r.button = Button(r.name, r.caption, this, 10, y);
        QLabel* l = Label(r.labelName, QLatin1String(r.text), this, 150, y, 310);
        // Rows with a fixed text keep no pointer to their label.
        if (r.label) *r.label = l;
        y += 34;
    }

    btnCreateGame = Button("btnCreateGame", "Create New Game", this, 200, 542, 140);
    // Visible only in create mode; RefreshDashboard decides whether it is enabled.
    btnCreateGame->setVisible(createMode);
    btnCreateGame->setEnabled(false);
    btnDone = Button("btnDone", "Cancel", this, 350, 542, 110);

    connect(btnSetMap, &QPushButton::clicked, this, &TGMECreateNew::btnSetMapClick);
    connect(btnAddUntSet, &QPushButton::clicked, this, &TGMECreateNew::btnAddUntSetClick);
    // The clicked item itself is not used; lbUntSetsClick reads currentRow.
    connect(lbUntSets, &QListWidget::itemClicked, this, [this] { lbUntSetsClick(); });
    connect(btnRemUntSet, &QPushButton::clicked, this, &TGMECreateNew::btnRemUntSetClick);
    connect(btnAddCards, &QPushButton::clicked, this, &TGMECreateNew::btnAddCardsClick);
    connect(btnPlayers, &QPushButton::clicked, this, &TGMECreateNew::btnPlayersClick);
    connect(btnAddUnits, &QPushButton::clicked, this, &TGMECreateNew::btnAddUnitsClick);
    connect(btnAddPools, &QPushButton::clicked, this, &TGMECreateNew::btnAddPoolsClick);
    connect(btnAddAlliance, &QPushButton::clicked, this, &TGMECreateNew::btnAddAllianceClick);
    connect(btnTurnNames, &QPushButton::clicked, this, &TGMECreateNew::btnTurnNamesClick);
    connect(btnAddPages, &QPushButton::clicked, this, &TGMECreateNew::btnAddPagesClick);
    connect(btnFacings, &QPushButton::clicked, this, &TGMECreateNew::btnFacingsClick);
    connect(btnLOS, &QPushButton::clicked, this, &TGMECreateNew::btnLOSClick);
    connect(btnCreateGame, &QPushButton::clicked, this, &TGMECreateNew::btnCreateGameClick);
    connect(btnDone, &QPushButton::clicked, this, &TGMECreateNew::btnDoneClick);
}

void TGMECreateNew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

void TGMECreateNew::FormActivate()
{
    // The caption depends on whether a game is active; both captions close the window the same
    // way.
    btnDone->setText(GameData.GameActive ? QStringLiteral("Done") : QStringLiteral("Cancel"));
    RefreshDashboard();
}

void TGMECreateNew::RefreshDashboard()
{
    const dashboard_view_struct v = DashboardView();
    Label1->setText(v.mapLabel);
    // The selection survives the rebuild only if that row still exists. Example: row 2 is kept
    // with three sets and dropped with two.
    const int keep = lbUntSets->currentRow();
    lbUntSets->clear();
    for (const QString& s : v.unitSets) lbUntSets->addItem(s);
    if (keep >= 0 && keep < lbUntSets->count()) lbUntSets->setCurrentRow(keep);
    // The list row is passed as the set index to CanRemoveSymbolSet.
    btnRemUntSet->setEnabled(lbUntSets->currentRow() >= 0 && CanRemoveSymbolSet(UnitSetKind, lbUntSets->currentRow()));
    lblPlayers->setText(v.playersLabel);
    lblUnits->setText(v.unitsLabel);
    lblPools->setText(v.poolsLabel);
    lblAlliances->setText(QStringLiteral("Set Alliances"));
    btnPlayers->setEnabled(v.players);
    btnAddCards->setEnabled(v.cards);
    btnAddUnits->setEnabled(v.units);
    btnAddPools->setEnabled(v.pools);
    btnAddAlliance->setEnabled(v.alliances);
    btnFacings->setEnabled(v.facings);
    btnLOS->setEnabled(v.los);
    btnSetMap->setEnabled(v.setMap);
    btnCreateGame->setEnabled(v.createGame);
}

void TGMECreateNew::btnSetMapClick()
{
    const QString path = OpenFileDialog(FileKind::Map);
    if (path.isEmpty()) return;
    // The main window is repainted before the load, when there is one.
    if (MainForm) MainWindowWidget(MainForm)->repaint();
    // The result is not checked; the map and dashboard are refreshed either way.
    LoadDashboardMap(MainForm, path);
    RefreshMap(MainForm);
    RefreshDashboard();
}

void TGMECreateNew::btnAddUntSetClick()
{
    const QString path = OpenFileDialog(FileKind::UnitOrLegacySet);
    // The dashboard is refreshed even when the file dialog was cancelled.
    if (!path.isEmpty()) AddDashboardUnitSet(path);
    RefreshDashboard();
}

void TGMECreateNew::lbUntSetsClick()
{
    const int row = lbUntSets->currentRow();
    btnRemUntSet->setEnabled(row >= 0 && CanRemoveSymbolSet(UnitSetKind, row));
}

void TGMECreateNew::btnRemUntSetClick()
{
    const int row = lbUntSets->currentRow();
    if (row < 0 || !CanRemoveSymbolSet(UnitSetKind, row)) return;
    RemoveUnitSet(UnitSetKind, row);
    // The selection is cleared so RefreshDashboard does not keep a row that now shows another set.
    lbUntSets->setCurrentRow(-1);
    RefreshDashboard();
}

void TGMECreateNew::btnAddCardsClick()
{
    ShowCardGroups(CardDeck);
    RefreshDashboard();
}

void TGMECreateNew::btnPlayersClick()
{
    RunEditor(new TGme_EditPlayerForm(this));
    RefreshDashboard();
}

void TGMECreateNew::btnAddUnitsClick()
{
    // The same route as the menu's units editor, with its undo step.
    if (UnitSymbolSets.empty()) return;
    // Without unit symbol sets the click does nothing at all.
    EditUnitsAsUndoStep(UndoKindNone, -1, -1);
    RefreshDashboard();
}

void TGMECreateNew::btnAddPoolsClick()
{
    ShowForcePools();
    RefreshDashboard();
}

// -1 makes the alliance editor show player 0 first.
void TGMECreateNew::btnAddAllianceClick() { RunEditor(new TGMEAlliances(this, -1)); }

void TGMECreateNew::btnTurnNamesClick() { RunEditor(new TGMEEditGameTurns(this)); }

void TGMECreateNew::btnAddPagesClick() { ShowGamePagesWindow(this); }

void TGMECreateNew::btnFacingsClick() { RunEditor(new TGMEFacing(this)); }

void TGMECreateNew::btnLOSClick() { ShowTecEditor(this); }

void TGMECreateNew::btnCreateGameClick()
{
    // Suggests NewGame.gme in the program's Games folder.
    const QString path = SaveFileDialog(FileKind::Game, QStringLiteral("NewGame.gme"), ProgramFolder + QStringLiteral("Games"));
    if (path.isEmpty()) return;
    // An existing file is overwritten only when the confirmation returns 1.
    if (LocalFileExists(path) &&
        MessageDlgEx(QStringLiteral("Create New Game"), QStringLiteral("Selected File already exists. Overwrite?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) != 1)
        return;
    // The game exists only once its file is written; a failed save keeps the dashboard open.
    if (!WriteNewGame(path)) return;
    done(QDialog::Accepted);
}

// Both "Done" and "Cancel" close the window as accepted.
void TGMECreateNew::btnDoneClick() { done(QDialog::Accepted); }

// ---- loading a map under the open game -----------------------------------------------------------

bool LoadDashboardMap(TMainForm* form, const QString& path)
{
    // What a failed load would take away is written aside first.
    QTemporaryDir aside;
    const bool hadMap = MapData.MapLoaded != 0;
    const QString mapFile = MapFileName;
    const QString terrainFile = TerrainSetFileName;
    std::vector<QString> unitSets;
    for (const symbol_data& s : UnitSymbolSets) unitSets.push_back(s.FileName);
    const QString mapCopy = aside.filePath(QStringLiteral("map.qm3"));
    const QString gameCopy = aside.filePath(QStringLiteral("game.gme"));
    // The map copy is made only when a map was loaded and the temporary folder could be created.
    const bool mapSaved = aside.isValid() && hadMap && WriteMapFile(mapCopy, true) > 0;
    const bool gameSaved = aside.isValid() && SaveGameFile(gameCopy, true);
    const std::uint8_t active = GameData.GameActive;
    const QString gameFile = GameData.GameFileName;
    const int player = GameData.CurrentPlayer;

    // On success the new state stays; the QTemporaryDir removes its copies when it goes out of
    // scope.
    if (LoadMap(form, path, MapOpening::GameCreation) > 0) return true;

    // Something is restored only if the failed load changed the map name, whether a map is loaded,
    // or the number of unit sets.
    const bool touched = MapFileName != mapFile || (MapData.MapLoaded != 0) != hadMap ||
                         UnitSymbolSets.size() != unitSets.size();
    if (!touched) return false;
    // The old map is read back from its copy and its terrain set reopened. The hex count is then
    // recomputed as columns × rows; for example 40 × 30 gives 1200.
    if (mapSaved && ReadMapFile(1, mapCopy) > 0 && OpenMapSymbolSets(terrainFile, 0, 0) == 1) {
        MapFileName = mapFile;
        MapData.MapLoaded = 1;
        MapData.MapHexCount = MapData.MapCols * MapData.MapRows;
    } else if (!hadMap) {
        ClearMapLayers();
        MapFileName = mapFile;
    }
    // Unit sets are reloaded from the noted file names only when the failed load left none.
    if (UnitSymbolSets.empty())
        for (const QString& set : unitSets) LoadSymbolSet(set, UnitSetKind);
    if (gameSaved) {
        LoadGameFile(gameCopy, true, true, true);
        RebuildOnMapObjects();
    }
    // The active flag, file name and player are put back whether or not the game copy could be
    // reloaded.
    GameData.GameActive = active;
    GameData.GameFileName = gameFile;
    SetCurrentPlayer(player);
    if (MapData.MapLoaded) SetDocumentState(form, 1);
    // Every failed load returns false, whether or not anything was restored.
    return false;
}
