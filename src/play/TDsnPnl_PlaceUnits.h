// The place-units play panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_PlaceUnits : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_PlaceUnits(QWidget* owner = nullptr);
    ~TDsnPnl_PlaceUnits() override;
};

extern TDsnPnl_PlaceUnits* DsnPnl_PlaceUnits;
