// The card selection window "Select Cards": the user ticks cards of one group and "Done" moves
// them to the bottom of the target group, face down. Only the group's cards off the map are
// listed; a card the logged-on player may not see reads "Card (?)" and shows its back. Created by
// its opener, set up with SetupCardSelect, shown modally and freed; its result is 1 when cards
// moved, else -1.
#pragma once

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TGMECardSelect : public QDialog {
    Q_OBJECT

public:
    explicit TGMECardSelect(QWidget* owner = nullptr);

    QComboBox* cmboCrdSrc = nullptr;       // "Card Groups:"
    QListWidget* cbCards = nullptr;        // the source's cards, row 0 the top
    QLabel* Image1 = nullptr;              // the face of the clicked card
    QPushButton* btnSelAll = nullptr;      // "+/-"
    QPushButton* btnDone = nullptr;        // "Done"

    std::vector<int> Sources;              // the group behind each item of cmboCrdSrc
    int Source = -1;
    int Target = -1;
    std::vector<int> Rows;                 // the card behind each row of cbCards

    void cmboCrdSrcChange(int index);
    void cbCardsClick(int row);
    void btnSelAllClick();
    void btnDoneClick();
    // The list and the picture for a source group.
    void ShowSource(int group);

protected:
    void done(int result) override;

private:
    void DrawPicture(int card);
    bool moved_ = false;
};

// Prepares the window to move chosen cards into the target: the sources are every group but the
// target (only the given source when it is 0 or more), the first one shown.
void SetupCardSelect(TGMECardSelect* dialog, int source, int target);
