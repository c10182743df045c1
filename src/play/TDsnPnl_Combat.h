// The combat bookkeeping play panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_Combat : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Combat(QWidget* owner = nullptr);
    ~TDsnPnl_Combat() override;
};

extern TDsnPnl_Combat* DsnPnl_Combat;
