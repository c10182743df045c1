// The image layer window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TMAPAdjustImageLayer : public QDialog {
    Q_OBJECT

public:
    explicit TMAPAdjustImageLayer(QWidget* owner = nullptr);
    ~TMAPAdjustImageLayer() override;
};

extern TMAPAdjustImageLayer* MAPAdjustImageLayer;
