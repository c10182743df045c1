// The remove-items design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_XItems : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_XItems(QWidget* owner = nullptr);
    ~TDsnPnl_XItems() override;
};

extern TDsnPnl_XItems* DsnPnl_XItems;
