// The "Game Turns" editor: the names of the game's turns (turn 0 is the set-up turn). It works on
// GameData.TurnNames directly; there is no cancel. Created by its opener, shown modally, freed.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TGMEEditGameTurns : public QDialog {
    Q_OBJECT

public:
    explicit TGMEEditGameTurns(QWidget* owner = nullptr);

    QListWidget* lbTurns = nullptr;
    QLineEdit* trnEdt = nullptr;
    QPushButton* btnFPNew = nullptr;    // "Add"
    QPushButton* btnRemTrn = nullptr;   // "Remove "
    QPushButton* btnDone = nullptr;

    void FormActivate();
    void FillTurnList();
    void lbTurnsClick();
    void trnEdtChange();
    // The box left (Return, or another control) empty: the name stays, and the user is told.
    void trnEdtDone();
    void btnFPNewClick();
    void btnRemTrnClick();
    void btnDoneClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SelectTurn(int row);
};
