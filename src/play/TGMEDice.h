// The dice window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEDice : public QDialog {
    Q_OBJECT

public:
    explicit TGMEDice(QWidget* owner = nullptr);
    ~TGMEDice() override;
};

extern TGMEDice* GMEDice;
