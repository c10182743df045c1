// The "Game Dashboard": where a game is set up. In create mode it makes a new game on a map with
// one or more unit sets and writes it as a game file; in both modes it opens every set-up editor.
// It holds no data of its own: its labels and buttons follow the program-wide records each time
// it is shown and after each of its actions. Created by its opener, shown modally, freed.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TMainForm;

class TGMECreateNew : public QDialog {
    Q_OBJECT

public:
    // createMode: the title "Create New Game" and the create button; without it the title is the
    // open game's file name.
    TGMECreateNew(QWidget* owner, bool createMode);

    QLabel* lblTitle = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnSetMap = nullptr;
    QPushButton* btnAddUntSet = nullptr;
    QListWidget* lbUntSets = nullptr;
    QPushButton* btnRemUntSet = nullptr;
    QPushButton* btnAddCards = nullptr;
    QPushButton* btnPlayers = nullptr;
    QLabel* lblPlayers = nullptr;
    QPushButton* btnAddUnits = nullptr;
    QLabel* lblUnits = nullptr;
    QPushButton* btnAddPools = nullptr;
    QLabel* lblPools = nullptr;
    QPushButton* btnAddAlliance = nullptr;
    QLabel* lblAlliances = nullptr;
    QPushButton* btnTurnNames = nullptr;
    QPushButton* btnAddPages = nullptr;
    QPushButton* btnFacings = nullptr;
    QPushButton* btnLOS = nullptr;
    QPushButton* btnCreateGame = nullptr;
    QPushButton* btnDone = nullptr;

    bool CreateMode = false;

    void FormActivate();
    void RefreshDashboard();
    void btnSetMapClick();
    void btnAddUntSetClick();
    void lbUntSetsClick();
    void btnRemUntSetClick();
    void btnAddCardsClick();
    void btnPlayersClick();
    void btnAddUnitsClick();
    void btnAddPoolsClick();
    void btnAddAllianceClick();
    void btnTurnNamesClick();
    void btnAddPagesClick();
    void btnFacingsClick();
    void btnLOSClick();
    void btnCreateGameClick();
    void btnDoneClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// Loads the map as the dashboard does, keeping the game: a map that does not load (or whose
// terrain set does not) leaves the map, the symbol sets and the game records as they were.
// True when the map loaded.
bool LoadDashboardMap(TMainForm* form, const QString& path);
