// The place-cards play panel: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDockWidget>

class TDsnPnl_PlaceCards : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_PlaceCards(QWidget* owner = nullptr);
    ~TDsnPnl_PlaceCards() override;
};

extern TDsnPnl_PlaceCards* DsnPnl_PlaceCards;
