// The elevation check window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TMAPVerifyElevations : public QDialog {
    Q_OBJECT

public:
    explicit TMAPVerifyElevations(QWidget* owner = nullptr);
    ~TMAPVerifyElevations() override;
};

extern TMAPVerifyElevations* MAPVerifyElevations;
