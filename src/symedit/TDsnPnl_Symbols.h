// The symbol design panel of the symbol editor: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_Symbols : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Symbols(QWidget* owner = nullptr);
    ~TDsnPnl_Symbols() override;
};

extern TDsnPnl_Symbols* DsnPnl_Symbols;
