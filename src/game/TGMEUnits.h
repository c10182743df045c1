// The units and templates editor: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEUnits : public QDialog {
    Q_OBJECT

public:
    explicit TGMEUnits(QWidget* owner = nullptr);
    ~TGMEUnits() override;
};

extern TGMEUnits* GMEUnits;
