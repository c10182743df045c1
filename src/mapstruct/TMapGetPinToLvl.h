// The pin-image-to-zoom-level window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TMapGetPinToLvl : public QDialog {
    Q_OBJECT

public:
    explicit TMapGetPinToLvl(QWidget* owner = nullptr);
    ~TMapGetPinToLvl() override;
};

extern TMapGetPinToLvl* MapGetPinToLvl;
