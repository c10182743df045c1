// The hex lines and hex sides design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_Lines : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Lines(QWidget* owner = nullptr);
    ~TDsnPnl_Lines() override;
};

extern TDsnPnl_Lines* DsnPnl_Lines;
