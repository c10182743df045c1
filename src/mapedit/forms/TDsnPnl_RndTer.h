// The random-terrain design panel: replaces the placed symbols of one layer, of the visible
// symbols layers or of every symbols layer by random symbols of the same name ("Randomize"); a
// press on the map (tool mode 20) picks the one symbol to randomise. Created once at start-up.
#pragma once

#include <QDockWidget>

class QLabel;
class QPushButton;
class QRadioButton;

class TDsnPnl_RndTer : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_RndTer(QWidget* owner = nullptr);
    ~TDsnPnl_RndTer() override;

    QLabel* DsnLbl = nullptr;
    QRadioButton* RndTer1RB = nullptr;      // "Hot Layer"
    QRadioButton* RndTer2RB = nullptr;      // "Visble Symbol Layers"
    QRadioButton* RadioButton3 = nullptr;   // "All Symbol Layers"
    QRadioButton* RadioButton4 = nullptr;   // "All Symbols"
    QRadioButton* RndSymRB = nullptr;       // "Selected Symbol": captioned with the picked symbol
    QLabel* Label5 = nullptr;
    QPushButton* RndmMap = nullptr;

    void RndmMapClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TDsnPnl_RndTer* DsnPnl_RndTer;
