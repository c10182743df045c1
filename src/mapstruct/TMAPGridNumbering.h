// The map-sheet numbering window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TMAPGridNumbering : public QDialog {
    Q_OBJECT

public:
    explicit TMAPGridNumbering(QWidget* owner = nullptr);
    ~TMAPGridNumbering() override;
};

extern TMAPGridNumbering* MAPGridNumbering;
