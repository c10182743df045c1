// The symbol placement design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_PlaceSyms : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_PlaceSyms(QWidget* owner = nullptr);
    ~TDsnPnl_PlaceSyms() override;
};

extern TDsnPnl_PlaceSyms* DsnPnl_PlaceSyms;
