// The sketch design panel: created once at start-up and kept, hidden, for the whole run.
#pragma once

#include <QDockWidget>

class QListWidget;
class QPushButton;

class TDsnPnl_Sketch : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Sketch(QWidget* owner = nullptr);
    ~TDsnPnl_Sketch() override;

    QListWidget* Sktch_LstBox = nullptr;   // one row per object, newest first
    QPushButton* Sktch_XVec = nullptr;     // "Delete"
};

extern TDsnPnl_Sketch* DsnPnl_Sketch;
