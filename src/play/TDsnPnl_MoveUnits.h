// The move-units play panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_MoveUnits : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_MoveUnits(QWidget* owner = nullptr);
    ~TDsnPnl_MoveUnits() override;
};

extern TDsnPnl_MoveUnits* DsnPnl_MoveUnits;
