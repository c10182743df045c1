// The per-player unit display settings window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEStackSyms : public QDialog {
    Q_OBJECT

public:
    explicit TGMEStackSyms(QWidget* owner = nullptr);
    ~TGMEStackSyms() override;
};

extern TGMEStackSyms* GMEStackSyms;
