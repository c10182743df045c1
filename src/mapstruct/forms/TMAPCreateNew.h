// "Create a New Map/Tile": the modal dialog that makes a new map or tile, either on an existing
// terrain symbol set or on a new, empty set of its own (a raw map). It is created for each use,
// shown modally and freed. Its panels sit side by side in PanelRow ("Map Creation", "Map Size",
// "Orientation and Cell Size"); further panels are added to that row.
//
// The creation itself is CreateNewMap (Map_creation.h); the dialog gathers the choices.
#pragma once

#include "mapstruct/Image_sources.h"
#include "core/Symbol_set_records.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TBitmap;
class TUpDown;

class TMAPCreateNew : public QDialog {
    Q_OBJECT

public:
    explicit TMAPCreateNew(QWidget* owner = nullptr);
    ~TMAPCreateNew() override;

    // ---- state besides the controls ----
    QString SetFileName;                 // the terrain set worked with (empty: none)
    int GridKind = UnknownGridKind;                   // of that set: 1 hex columns, 2 hex rows, 3 squares
    int HexShaped = -1;
    int ZoomCount = 0;
    int Rows = 1;
    int Cols = 1;
    int CurrentLevel = 0;
    std::vector<std::int32_t> CellSizes; // pixels per zoom level, level 1 first
    std::vector<float> ColSteps;         // single precision, one per level
    std::vector<float> RowSteps;
    // A creation failed after the open map had been given up (the program then has no document
    // when the dialog closes).
    bool FailedAttempt = false;

    // ---- controls (objectName = member name) ----
    QHBoxLayout* PanelRow = nullptr;
    QGroupBox* CreateBox = nullptr;
    QGroupBox* SizeBox = nullptr;
    QGroupBox* CellBox = nullptr;
    QRadioButton* UseSymSetRB = nullptr;
    QRadioButton* UseRawRB = nullptr;
    QButtonGroup* ModeGroup = nullptr;
    QPushButton* GetSet = nullptr;
    QLabel* SSet = nullptr;
    QCheckBox* TileCB = nullptr;
    QCheckBox* cbMapFolder = nullptr;
    QRadioButton* VHex = nullptr;
    QRadioButton* HHex = nullptr;
    QRadioButton* GHex = nullptr;
    QRadioButton* GHexC = nullptr;
    QRadioButton* GHexR = nullptr;
    QButtonGroup* OrientationGroup = nullptr;
    QLineEdit* Edit8 = nullptr;          // base elevation
    TUpDown* UpDown2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* InfLbl = nullptr;
    QLineEdit* Edit4 = nullptr;          // rows
    TUpDown* RowUpDn = nullptr;
    QLineEdit* Edit5 = nullptr;          // columns
    TUpDown* ColUpDn = nullptr;
    QLabel* TotHex = nullptr;
    QLabel* MpPx = nullptr;
    QListWidget* LevelBox = nullptr;
    QPushButton* AddLv = nullptr;
    QPushButton* DecLv = nullptr;
    QLineEdit* ZSEB = nullptr;           // cell size of the current level
    TUpDown* UpDown4 = nullptr;
    QCheckBox* CalcMapSizeCB = nullptr;
    QLineEdit* Edit1 = nullptr;          // height (m)
    TUpDown* AreaHgtUD = nullptr;
    QLineEdit* Edit2 = nullptr;          // width (m)
    TUpDown* AreaWDUD = nullptr;
    QLineEdit* Edit3 = nullptr;          // scale (m)
    TUpDown* CellScaleUD = nullptr;

    // ---- the image queue (panel "Image Layers") ----
    std::vector<ScanMap_struct> ImageSources;
    int SelectedImage = 0;               // -1 after the last queued image was removed
    int PasteLevel = 0;                  // 0 .. 2, 3 for all levels
    QString ImagePath;                   // the image last loaded into SourceBitmap
    std::unique_ptr<TBitmap> SourceBitmap;
    QGroupBox* ImageBox = nullptr;
    QPushButton* Digital = nullptr;      // "Add Image Layer"
    QPushButton* XMapBmp = nullptr;      // "Remove Image Layer"
    QListWidget* ScanList = nullptr;
    QLabel* Image = nullptr;             // 80 x 60 preview
    QLabel* BmpNamLbl = nullptr;
    QLabel* BmpInfLbl = nullptr;
    QWidget* PosBox = nullptr;
    QLineEdit* Edit6 = nullptr;          // X
    TUpDown* XUD = nullptr;
    QLineEdit* Edit7 = nullptr;          // Y
    TUpDown* YUD = nullptr;
    QCheckBox* Chopper = nullptr;        // "Chop Image"
    QCheckBox* ScaleToMap = nullptr;     // "Scale Image To Entire Map"
    QWidget* PastePanel = nullptr;
    TUpDown* PasteUD = nullptr;
    QLabel* ZmLbl = nullptr;

    void DigitalClick();
    void XMapBmpClick();
    void ScanListClick(int row);
    void ScaleToMapClick();
    // The paste arrows: the paste level shown, 0 .. 3.
    void PasteLevelClick(int direction);
    void StoreImageSourceSettings();
    void ClearImageSources();
    void EnableImageControls();
    void ShowImageSourceInfo();
    // The image layer of queued image n, built after the map file was written; its slot or -1.
    int BuildImageLayerFromSource(int n);

    // ---- handlers ----
    void FormActivate();                 // the activation steps; they run once
    void UseSymSetRBClick();
    void UseRawRBClick();
    void GetSetClick();
    void TileCBClick();
    void OrientationClick();             // VHexClick .. GHexRClick
    void PasteUDClick(int direction);
    void OKBtnClick();
    void CancelClick();
    void Edit4Change(const QString& text);
    void Edit5Change(const QString& text);
    void RowUpDnClick(int direction);
    void ColUpDnClick(int direction);
    void LevelBoxClick(int row);
    void UpDown4Click(int direction);
    void ZSEBChange(const QString& text);
    void AddLvClick();
    void DecLvClick();
    void CalcMapSizeCBClick();
    void Edit1Change(const QString& text);
    void Edit2Change(const QString& text);
    void Edit3Change(const QString& text);
    void AreaHgtUDClick(int direction);
    void AreaWDUDClick(int direction);
    void CellScaleUDClick(int direction);

    // ---- operations ----
    bool LoadSetHeaderForNewMap();
    void ApplySymbolSetToForm();
    void ApplyCreationMode();
    void UpdateTileOption();
    void EnableMapSizeControls(bool on);
    void CalcLevelCellSteps(int kind, int hexShaped);
    void UpdateMapSizeInfo();
    void FillLevelList();
    void CalcSizeFromScale();
    // The row and column arrows set (the counts and boxes follow).
    void SetRowCount(int rows);
    void SetColCount(int cols);
    // The grid kind the orientation buttons give a raw map: 1, 2, else 3.
    int RawGridKind() const;
    int BaseElevation() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    QGroupBox* BuildImagePanel();
    void ShowPasteLevel();
    void Connect();
    void ShowAreaValue(QLineEdit* box, TUpDown* arrows);
    void SetTileSizeLock(bool tile);
    bool activated_ = false;
    bool levelsFromRaw_ = false;
    bool lock_ = false;                  // the form itself is changing a box
};
