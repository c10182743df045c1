// The "Facing Definitions" editor: per player how the facings of units are shown on the map
// (GameData.FacingSets, one per player). Changes take effect at once; there is no cancel, undo
// step or replay entry. While it is open the map view steps through the terrain set's defined
// zoom levels (a click on a size column shows that level); however the editor closes, the view
// returns to the zoom it had before.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TClickLabel;
class TUpDown;
struct facing_set_struct;

class TGMEFacing : public QDialog {
    Q_OBJECT

public:
    explicit TGMEFacing(QWidget* owner = nullptr);
    ~TGMEFacing() override;

    QComboBox* cmboSets = nullptr;
    QCheckBox* cbUse = nullptr;           // "None"
    QCheckBox* rbRotateSym = nullptr;
    QCheckBox* cbOverlayArw = nullptr;
    QCheckBox* cbOffsetArw = nullptr;
    QCheckBox* cbPieceEdge = nullptr;
    QCheckBox* cbHexEdge = nullptr;
    TClickLabel* imgSelFil = nullptr;
    TClickLabel* imgSelOutLn = nullptr;
    QTableWidget* LinGrd = nullptr;
    TUpDown* LnSzeUD = nullptr;
    QLabel* ZPanel = nullptr;
    QLabel* imgClrs = nullptr;
    QLabel* lblXBug = nullptr;
    QPushButton* btnOk = nullptr;

    int CurrentSet = -1;        // the set shown, -1 none
    int CurrentZoom = 0;        // the editor's zoom level

    void FormActivate();
    void ShowSet(int set);
    void cmboSetsChange();
    void cbUseClick();
    void rbRotateSymClick();
    void cbOverlayArwClick();
    void cbOffsetArwClick();
    void cbPieceEdgeClick();
    void cbHexEdgeClick();
    void imgSelFilClick();
    void imgSelOutLnClick();
    // A click on a column of the size grid (the fixed first column is not selectable).
    void LinGrdClick(int column);
    void LnSzeUDClick(int direction);
    void btnOkClick();

    // Every way out ends the level-by-level zoom.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    facing_set_struct* Current();
    void RecomputeMask();
    // The colour dialog for a colour of the current set; on OK the swatches and the map follow.
    void ChooseColourOf(int& field);
    void ShowColours();
    void ShowSizes();
    void ShowZoomLabel();
    void EndLevelZoom();

    bool levelZoomOn_ = false;
    int savedZoomPercent_ = 100;
};
