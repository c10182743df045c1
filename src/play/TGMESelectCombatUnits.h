// The combat unit selection window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMESelectCombatUnits : public QDialog {
    Q_OBJECT

public:
    explicit TGMESelectCombatUnits(QWidget* owner = nullptr);
    ~TGMESelectCombatUnits() override;
};

extern TGMESelectCombatUnits* GMESelectCombatUnits;
