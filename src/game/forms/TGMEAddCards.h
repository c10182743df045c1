// The deck composition window ("Deck Composition: " + the deck's name): how many cards of each
// symbol of a unit set the deck holds. Symbol 0, the card back, never becomes a card. Nothing
// changes until "Update Deck"; "Cancel" leaves the deck as it was. Created by the card groups
// editor for one modal run.
#pragma once

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;

class TGMEAddCards : public QDialog {
    Q_OBJECT

public:
    explicit TGMEAddCards(QWidget* owner = nullptr);

    QComboBox* cmboSet = nullptr;          // "Symbol Set"
    QTableWidget* DrawGrid = nullptr;      // "Card", "Image", "Toal Qty"
    QLabel* lblNam = nullptr;              // "Selected Card:-"
    QSpinBox* udQty = nullptr;             // count of the selected card
    QLineEdit* Edit1 = nullptr;            // udQty's text
    QPushButton* btnAddCrds = nullptr;     // "Create"
    QSpinBox* udGlb = nullptr;             // "this number of all cards >>"
    QLineEdit* Edit2 = nullptr;            // udGlb's text
    QSlider* TrackBar1 = nullptr;          // image row height, 10 to 100 percent
    QPushButton* btnAddCardSet = nullptr;  // "Add Symbol Set"
    QPushButton* btnUpdateDeck = nullptr;  // "Update Deck"
    QPushButton* btnDone = nullptr;        // "Cancel"

    int Deck = -1;
    int CardSet = -1;                      // the unit set shown
    std::vector<int> Wanted;               // per symbol of the set shown
    int SelectedSymbol = -1;
    int RowPercent = 50;
    std::vector<int> SetIndices;           // the unit set behind each item of cmboSet
    std::vector<int> RowSymbols;           // the symbol behind each row of DrawGrid

    // Prepares the window for the deck.
    void SetupDeck(int deck);
    void cmboSetChange(int index);
    void DrawGridSelectCell(int row);
    void Edit1Change(int value);
    void btnAddCrdsClick();
    void TrackBar1Change(int percent);
    void btnAddCardSetClick();
    void btnUpdateDeckClick();
    void btnDoneClick();
    // The grid again from the set shown, the wanted counts and the row height.
    void RedrawGrid();
    // Only the count column again.
    void RedrawCounts();

private:
    void FillSetCombo();
    void ShowSet(int item);
};
