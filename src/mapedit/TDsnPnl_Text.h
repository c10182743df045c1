// The text design panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_Text : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Text(QWidget* owner = nullptr);
    ~TDsnPnl_Text() override;
};

extern TDsnPnl_Text* DsnPnl_Text;
