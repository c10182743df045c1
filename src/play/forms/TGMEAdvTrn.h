// The "Advance Turn" window: moves the game on to its next turn, with the choice of clearing the
// replay log, the moved flags and the combat flags, and lets the players name turns. Created for
// one modal showing.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TGMEAdvTrn : public QDialog {
    Q_OBJECT

public:
    explicit TGMEAdvTrn(QWidget* owner = nullptr);
    ~TGMEAdvTrn() override;

    // ---- controls ----
    QLabel* lblCurTrn = nullptr;
    QGroupBox* gbTurnNames = nullptr;   // "Adjust Turn Names"
    QLineEdit* trnEdt = nullptr;
    QPushButton* btnAddTrn = nullptr;
    QPushButton* btnDecTrn = nullptr;
    QPushButton* btnAdvTrn = nullptr;
    QCheckBox* cbClearReplay = nullptr;
    QCheckBox* cbClearMoves = nullptr;
    QCheckBox* cbClearCmbt = nullptr;
    QPushButton* Ok = nullptr;

    // The turn whose name trnEdt shows and edits.
    int EditedTurn = 0;

    void FormActivate();
    // lblCurTrn shows the game's current turn.
    void ShowCurrentTurn();
    void AddTurnNamesUpTo(int n);

    // ---- handlers ----
    void btnAdvTrnClick();
    void btnAddTrnClick();
    void btnDecTrnClick();
    void trnEdtChange();
    void OkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowEditedName();
};

extern TGMEAdvTrn* GMEAdvTrn;
