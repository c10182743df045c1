// The image layer window "Image Layers": created once at start-up, kept hidden and shown modally
// for one image layer at a time (SetTargetLayer first). It lists the layer's images, shows one in
// its preview, adds, changes, removes and reorders them (drag in the list), sets position and
// transparency, stretches a picture to the map, chooses the zoom level a new layer's images are
// pinned to, and makes a scaled copy of the layer for the next zoom level up or down.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class TBitmap;
class TUpDown;

class TMAPAdjustImageLayer : public QDialog {
    Q_OBJECT

public:
    explicit TMAPAdjustImageLayer(QWidget* owner = nullptr);
    ~TMAPAdjustImageLayer() override;

    // ---- controls ----
    QMenuBar* MainMenu = nullptr;
    QMenu* Utilities = nullptr;
    QAction* MMScaleUp = nullptr;
    QAction* MMScaleDn = nullptr;
    QTableWidget* Grid = nullptr;
    QLabel* Image = nullptr;
    QGroupBox* imgBox = nullptr;
    QLineEdit* meImgX = nullptr;
    QLineEdit* meImgY = nullptr;
    TUpDown* udImgX = nullptr;
    TUpDown* udImgY = nullptr;
    QCheckBox* cbTrans = nullptr;
    QPushButton* ScaleMp = nullptr;
    QGroupBox* gbImages = nullptr;
    QPushButton* btnAddImg = nullptr;
    QPushButton* XBMPBtn = nullptr;
    QPushButton* btnChngImg = nullptr;
    QGroupBox* gbMapView = nullptr;
    TUpDown* UpDown1 = nullptr;
    TUpDown* UpDown2 = nullptr;
    QGroupBox* gbLayerBox = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QGroupBox* gbZoom = nullptr;
    QLabel* ZmLbl = nullptr;
    TUpDown* zmUD = nullptr;
    QPushButton* OKBtn = nullptr;

    // ---- state ----
    int TargetLayer = -1;          // set before each showing
    int Layer = -1;                // the layer shown
    int SelectedImage = -1;
    int Level = 0;
    bool Loading = false;
    std::vector<int> ImageLayerSlots;
    int GridRow = -1;              // the list row selected (1 = first image)
    int PrevRow = -1;              // the row selected before the last press
    bool ButtonDown = false;
    bool Moved = false;
    std::unique_ptr<TBitmap> PreviewBitmap;

    void SetTargetLayer(int slot);
    void FormActivate();
    void ShowLayer(int slot);
    void CollectImageLayers();
    void FillImageGrid();
    void SelectImageRow(int row);
    void SelectImage(int index);
    void ShowLevelInfo();
    void ViewAtLevel();
    void RefreshImageCopies();
    void LoadLayerImageClick(int index);

    // ---- handlers ----
    void btnAddImgClick();
    void btnChngImgClick();
    void XBMPBtnClick();
    void meImgXChange();
    void meImgYChange();
    void cbTransClick();
    void ScaleMpClick();
    void zmUDClick(bool up);
    void UpDown1Click(bool up);
    void UpDown2Click(bool up);
    void QLyrBtnClick();
    void OKBtnClick();
    void MMScaleUpClick();
    void MMScaleDnClick();
    void GridMouseDown(int row);
    void GridMouseMove(int row);
    void GridMouseUp(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PositionChange(QLineEdit* edit, bool x);
    void Redraw();
    int ImageCount() const;
    int pressedRow_ = -1;
};

extern TMAPAdjustImageLayer* MAPAdjustImageLayer;

class TMainForm;
// "Add/Edit Image Layer": the window aimed at the top-most image layer (or a new one) and shown
// modally.
void MM_EditImageLayerClick(TMainForm* form);
