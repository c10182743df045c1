// The remove-items design panel of the four removal modes (101 symbols, 102 hex lines, 103 hex
// sides, 105 text): a press on the map clears the items of that kind at one location, "Clear All"
// at every location; three radio buttons choose the layers that are cleared. Created once at
// start-up and kept for the whole run.
#pragma once

#include <QDockWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class TMainForm;

class TDsnPnl_XItems : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_XItems(QWidget* owner = nullptr);
    ~TDsnPnl_XItems() override;

    QLabel* DsnLbl = nullptr;
    QLabel* lblHotLayer = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QRadioButton* XSymRB1 = nullptr;   // the current layer only
    QRadioButton* XSymRB2 = nullptr;   // the layers of the kind switched on, and the current layer
    QRadioButton* XSymRB3 = nullptr;   // every layer of the kind
    QPushButton* MM_XALL = nullptr;

    // 1, 2 or 3: the radio button chosen.
    int Scope() const;

    void MM_XALLClick();
    void QLyrBtnClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TDsnPnl_XItems* DsnPnl_XItems;

// The scope of the removal presses: 1 "Active Layer Only", 2 the visible layers, 3 every layer.
int RemoveItemsScope();
// The captions of the panel's second and third choices, set by the remove commands.
void SetRemoveItemsCaptions(const QString& second, const QString& third);
// Clears the items of the kind (1 symbols, 2 hex lines, 3 hex sides, 4 text) at every location, in
// the panel's scope, after one undo step "Remove location objects". With a status label it shows
// "Clearing location n of m ..." at most ten times a second (from a tenth of a second on), and
// it is emptied at the end.
void ClearAllLocationItems(TMainForm* form, int kind, QLabel* status);
// The loop of it: the clearing at every location, with the status line when one is given; no
// undo step and no redraw.
void ClearItemsAtEveryLocation(int kind, QLabel* status);
