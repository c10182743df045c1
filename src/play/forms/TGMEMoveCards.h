// The options window "Move Cards": where moved cards go in the target pile and which face they
// show. Created for each use with its opener as owner, centred on the main window, shown modally
// and freed; "Cancel" answers 2, the move button 1.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

class TGMEMoveCards : public QDialog {
    Q_OBJECT

public:
    explicit TGMEMoveCards(QWidget* owner = nullptr);
    ~TGMEMoveCards() override;

    QRadioButton* rbFaceDown = nullptr;    // "Face Down"
    QRadioButton* rbFaceUp = nullptr;      // "Face Up"
    QRadioButton* rbLeave = nullptr;       // "Leave as is" (preset)
    QRadioButton* rbBottom = nullptr;      // "To the bottom" (preset)
    QRadioButton* rbTop = nullptr;         // "To the top"
    QRadioButton* rbRandom = nullptr;      // "Randomly"
    QPushButton* btnCancel = nullptr;      // "Cancel"
    QPushButton* btnMove = nullptr;

    // The answers as a card move takes them: position bottom 0, top 1, random -1; face down 0,
    // up 1, unchanged -1.
    int Position() const;
    int Face() const;

    void btnMoveClick();
    void btnCancelClick();
};

extern TGMEMoveCards* GMEMoveCards;

// The window with its caption and move button, shown modally: true when the move was chosen,
// with its position and face.
bool AskMoveCardsOptions(QWidget* owner, const QString& caption, const QString& button, int& position, int& face);
