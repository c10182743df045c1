// The random terrain design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_RndTer : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_RndTer(QWidget* owner = nullptr);
    ~TDsnPnl_RndTer() override;
};

extern TDsnPnl_RndTer* DsnPnl_RndTer;
