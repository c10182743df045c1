// The layer list window "Layers": a small tool window above the main window, created once at
// start-up and kept, hidden, for the whole run; ShowLayersWindow shows, refreshes and hides it.
// It lists every layer of the open map top-most first: switches layers on and off, makes a layer
// of the kind being edited current, renames, moves, adds and deletes layers, shows the current
// layer alone, and sets whether the current layer keeps its place when drawn.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolButton;

class TMAPQuickLayer : public QDialog {
    Q_OBJECT

public:
    explicit TMAPQuickLayer(QWidget* owner = nullptr);
    ~TMAPQuickLayer() override;

    // ---- controls ----
    QTableWidget* InfGrd = nullptr;
    QToolButton* MoveUp = nullptr;
    QToolButton* MoveDown = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* Utilities = nullptr;       // " Utilities"
    QPushButton* Button1 = nullptr;   // "ACTIVE LAYER ONLY" / "RESTORE"
    QCheckBox* KeepLayerOrderCB = nullptr;
    QLineEdit* LyrNam = nullptr;

    // ---- fields ----
    int ListKind = -1;
    int SelectedRow = -1;             // grid row from 1; -1 none
    int ShowingAll = 1;
    std::vector<int> ListedLayers;    // top-most first; row r shows entry r - 1
    std::vector<int> SavedVisibility; // per listed layer: on when "ACTIVE LAYER ONLY" was pressed

    void ShowQuickLayerList(int kind);
    void FillQuickLayerList();
    // Repaints every cell (texts and colours).
    void PaintGrid();
    // The colours of a cell as painted.
    void CellColours(int row, int column, QColor& background, QColor& text) const;
    // The grid's rows are as high as its font needs.
    int RowHeight() const;

    // ---- handlers ----
    void InfGrdMouseDown(Qt::MouseButton button, int row, int column);
    void MoveUpClick();
    void MoveDownClick();
    void AddLayerClick(int kind);     // 1, 2, 3, 5
    void AddImagesClick();
    void AddObjectsClick();
    void DeleteSelectedLayerClick();
    void Button1Click();
    void KeepLayerOrderCBClick();
    void LyrNamChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveSelected(int step);
    // Visibility by slot at the moment "ACTIVE LAYER ONLY" was pressed.
    std::vector<std::pair<int, int>> pressedVisibility_;
    bool filling_ = false;
};

extern TMAPQuickLayer* MAPQuickLayer;

// Fills the layers window for the kind of the current layer (-1 none); false when the window
// does not exist.
bool ShowQuickLayerList(int kind);
// The Pin To Level question: the chosen zoom level counted from 0, negative when cancelled.
int AskPinLevel(QWidget* owner);
