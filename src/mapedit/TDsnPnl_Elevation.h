// The elevation design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_Elevation : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Elevation(QWidget* owner = nullptr);
    ~TDsnPnl_Elevation() override;
};

extern TDsnPnl_Elevation* DsnPnl_Elevation;
