// The dice window "Dice": rolls a number of dice with a number of sides each, shows the total and
// the single values, rattles, and in Game Play records the roll for the replay; it also adds a
// free text message to the replay. Created once at start-up and kept, hidden, for the whole run:
// the menu shows it without blocking, the combat panel modally. It keeps its settings and the last
// result between showings.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TGMEDice : public QDialog {
    Q_OBJECT

public:
    explicit TGMEDice(QWidget* owner = nullptr);
    ~TGMEDice() override;

    // ---- controls ----
    QSpinBox* udNum = nullptr;     // dice to roll, 1..100
    QLineEdit* Edit2 = nullptr;
    QSpinBox* udSides = nullptr;   // sides of each die, 1..100
    QLineEdit* Edit1 = nullptr;
    QPushButton* btnRoll = nullptr;
    QPushButton* btnDone = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* edtMsg = nullptr;
    QPushButton* btnAddMsg = nullptr;

    // ---- handlers ----
    void btnRollClick();
    void btnDoneClick();
    void edtMsgChange();
    void btnAddMsgClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TGMEDice* GMEDice;
