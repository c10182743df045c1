// "Tessellar Plotsmith", the tile composer: the tool window in which a Tessellar map is put
// together from tiles. It shows the component list TessellarMaps as a grid and as a sketch of tile
// rectangles in which tiles are dragged into place; every change reassembles the map in the main
// window. It adds, flips, mirrors, reorders and removes tiles, saves and loads the tile-map source
// file and renders a preview picture for every tile of the tile folder. In the tile-map edition it
// is the main tool: "Done" after a hand-off writes the exit hand-off file and ends the program.
//
// Created once at start-up (hidden) and kept for the whole run; the main window calls
// PrepareTileBuilder before each showing. The arithmetic lives in Tile_layout.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QWidget;
class TBitmap;
class TGenericHelpForm;
class TMainForm;
class TUpDown;

class TUVOPlotsmith : public QDialog {
    Q_OBJECT

public:
    explicit TUVOPlotsmith(QWidget* owner = nullptr);
    ~TUVOPlotsmith() override;

    // ---- form state ----
    int Changed = 0;            // the list changed since it was last saved
    int SelectedTile = -1;
    int DraggedTile = -1;
    int DragStartCol = -1;
    int DragStartRow = -1;
    float SketchScale = 1.0f;   // map cells per sketch pixel
    int FirstPaintPending = 1;  // the start question has not been asked
    std::unique_ptr<TBitmap> SketchBitmap;
    TGenericHelpForm* HelpWindow = nullptr;

    // ---- controls (objectName = member name) ----
    QMenuBar* MainMenu = nullptr;
    QMenu* Utilities = nullptr;
    QAction* ClearTessellarMap = nullptr;
    QAction* GenerateTileImagesItem = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* AboutTilewright = nullptr;
    QAction* HelpItem = nullptr;
    QPushButton* OK = nullptr;          // "Done"
    QPushButton* Button1 = nullptr;     // "Add Tile"
    QPushButton* XMap = nullptr;        // "Remove Tile"
    QPushButton* Button2 = nullptr;     // "Save Map Set"
    QPushButton* Button3 = nullptr;     // "Load Map Set"
    QPushButton* MoveUp = nullptr;
    QPushButton* MoveDown = nullptr;
    QPushButton* FlipBtn = nullptr;
    QPushButton* MirrorBtn = nullptr;
    QPushButton* Button4 = nullptr;     // "LOCATE TILE ON MAP"
    QTableWidget* UvoGrid = nullptr;
    QWidget* JMap = nullptr;            // the sketch
    QCheckBox* NullSymsCB = nullptr;
    QCheckBox* AddSymsCB = nullptr;
    QCheckBox* ConnectLinesCB = nullptr;
    QWidget* PositionPanel = nullptr;   // the position controls and "ReBuild Map"
    QLineEdit* Edit1 = nullptr;         // column
    TUpDown* UpDown1 = nullptr;
    QLineEdit* Edit2 = nullptr;         // row
    TUpDown* UpDown2 = nullptr;
    QPushButton* MergeBtn = nullptr;    // "ReBuild Map"

    // ---- handlers ----
    void OKClick();
    void Button1Click();                // shows the load-tile dialog, then AddTileFromFile
    void XMapClick();
    void Button2Click();
    void Button3Click();
    void MoveUpClick();
    void MoveDownClick();
    void FlipBtnClick();
    void MirrorBtnClick();
    void Button4Click();
    void UvoGridClick(int row);         // grid row; row i + 1 is component i
    void JMapMouseDown(int x, int y);
    void JMapMouseMove(int x, int y);
    void JMapMouseUp(int x, int y);
    void CheckBoxClick();
    void UpDown1Click(int direction);
    void UpDown2Click(int direction);
    void EditChange();
    void MergeBtnClick();
    void ClearTessellarMapClick();
    void GenerateTileImagesClick();
    void AboutTilewrightClick();
    void HelpClick();
    // The start question of the first showing (once).
    void FormFirstPaint();

    // ---- operations ----
    // "Add Tile" after the dialog: the tile file becomes the first component (opened as the map)
    // or is registered and placed beside the others. False when it could not be opened.
    bool AddTileFromFile(const QString& path);
    // "Load Map Set" for a chosen source file. True when the set was restored.
    bool LoadTileMapSet(const QString& path);
    void RefreshTileGrid();
    // The selected tile takes the typed position (only while the position controls show it).
    void StoreTypedPosition();
    // Selects component index (-1 none; the typed position is stored first) and shows its place.
    void SelectTile(int index);
    void ShowTilePosition();
    void SetUpDownIncrements();
    void SetButtonStates();
    void RebuildTileMap();
    // Places unplaced tiles and reassembles when any was placed.
    void AutoPlace();
    void DrawTileSketch(bool newScale);
    void AskSaveTileMapSet(bool forHandOff = false);
    // Mode 3 saves without asking (MapsFolder + "sysUvoMap.qg3" without a name); other modes ask.
    // 1 saved; 0 when the dialog was cancelled or a write failed (the changed flag then stays).
    int SaveTileMapSet(int mode);
    // The assembled map written beside the source file with the extension ".QM3".
    bool WriteBuiltMap();
    // A preview picture for every tile file of the folder tree without one; the list is emptied
    // and the map layers cleared afterwards. Answers how many pictures were written.
    int RenderMissingTileImages(const QString& folder);
    // Empty list, nothing open, the start picture.
    void ClearComposerState();
    TMainForm* Main() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window as its close box does.
    void reject() override { close(); }

private:
    void BuildLayout();
    void Connect();
    void ApplyEdition();
    void AfterSetRestored(const QString& path);
    // After a change of the list: flagged, shown and reassembled.
    void ListChanged();
    // Exchanges the selected tile with the one step places away; it stays selected.
    void MoveSelected(int step);
    void MarkMapBuilt();
};

extern TUVOPlotsmith* UVOPlotsmith;

// The main window's preparation before it shows the composer: no selection, unplaced tiles
// placed, TessellarMapsSaved taken, the grid filled with the last tile selected, the main window's
// editing controls disabled and the sketch drawn.
void PrepareTileBuilder(TUVOPlotsmith* composer);

// "Generate Tile Images": preview pictures for the tile folder's tiles that have none, the
// composer's set put back afterwards. The load-tile dialog's "Change Folder/Browse" calls it.
void GenerateTileImages(TUVOPlotsmith* composer);

// The folder the load-tile dialog lists first: the tile-map data's "Tiles" folder when it exists,
// else the program folder.
QString DefaultTileFolder();
