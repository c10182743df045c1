// The sketch design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_Sketch : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Sketch(QWidget* owner = nullptr);
    ~TDsnPnl_Sketch() override;
};

extern TDsnPnl_Sketch* DsnPnl_Sketch;
