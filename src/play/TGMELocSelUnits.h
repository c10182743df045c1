// The select-units list window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMELocSelUnits : public QDialog {
    Q_OBJECT

public:
    explicit TGMELocSelUnits(QWidget* owner = nullptr);
    ~TGMELocSelUnits() override;
};

extern TGMELocSelUnits* GMELocSelUnits;
