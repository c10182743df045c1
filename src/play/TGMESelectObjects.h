// The select-objects window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMESelectObjects : public QDialog {
    Q_OBJECT

public:
    explicit TGMESelectObjects(QWidget* owner = nullptr);
    ~TGMESelectObjects() override;
};

extern TGMESelectObjects* GMESelectObjects;
