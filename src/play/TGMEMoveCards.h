// The move-cards window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEMoveCards : public QDialog {
    Q_OBJECT

public:
    explicit TGMEMoveCards(QWidget* owner = nullptr);
    ~TGMEMoveCards() override;
};

extern TGMEMoveCards* GMEMoveCards;
