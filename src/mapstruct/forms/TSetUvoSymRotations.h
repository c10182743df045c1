// "Set Tessellar Rotation Symbols": the modal window in which the designer assigns, for every
// symbol of the map's terrain set, the symbols that show it flipped, mirrored or both, or creates
// such variants as new symbols of the set. Created for each showing and freed afterwards; closing
// it writes the rotation list beside the terrain set (SaveAltSymbols).
//
// The grid DrawGrid has one title row and one row per symbol in index order, with the columns
// "Symbol" (the name), "Normal", "Flip", "Mirror" and "Both" (the pictures at the window's zoom
// level). The check list SymLst lists the symbols in the set's listing order (DisplayOrder, which
// "Sort List" sorts by name).
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;
class QToolButton;
class TBitmap;

class TSetUvoSymRotations : public QDialog {
    Q_OBJECT

public:
    explicit TSetUvoSymRotations(QWidget* owner = nullptr);
    ~TSetUvoSymRotations() override;

    // ---- controls (objectName = member name) ----
    QTableWidget* DrawGrid = nullptr;
    QLabel* Label1 = nullptr;           // "Selected: -"
    QListWidget* SymLst = nullptr;      // checkable: index + ") " + name
    QLabel* Image1 = nullptr;           // the picked symbol at the top zoom level
    QPushButton* Button2 = nullptr;     // "Set As"
    QPushButton* Button3 = nullptr;     // "Create"
    QPushButton* Button4 = nullptr;     // "Clear"
    QPushButton* Button5 = nullptr;     // "Find Next"
    QPushButton* DoAllChecked = nullptr;// "Create For All Selected"
    QPushButton* Button1 = nullptr;     // "Ok"
    QCheckBox* CheckBox4 = nullptr;     // "Sort List"
    QLineEdit* FindEdit = nullptr;
    QToolButton* QZmP = nullptr;        // "+"
    QToolButton* QZmM = nullptr;        // "-"

    // ---- state ----
    int Level = 0;             // the zoom level the grid's pictures are drawn at
    int PickedSymbol = -1;     // the symbol picked in the list
    int SelectedSymbol = -1;   // the grid's selected symbol
    int SelectedKind = -1;     // 1 flip, 2 mirror, 3 both, 0 "Normal", -1 "Symbol" or none
    bool Running = false;      // "Create For All Selected" is under way
    std::unique_ptr<TBitmap> PreviewBitmap;   // one cell of the top zoom level
    std::unique_ptr<TBitmap> GridBitmap;      // one cell of the window's level

    // Row height (a cell of the level and half of it again) and the grid's work bitmap.
    void SetRotationRowHeight();
    void FillSymbolList();
    // Draws one grid cell: titles, the name, the symbol and its variants.
    void DrawGridDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    void DrawGridSelectCell(int col, int row);
    void DrawGridDblClick();
    void SymLstClick();
    void ShowPick(int symbol);
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void DoAllCheckedClick();
    void CheckBox4Click();
    void FindEditChange();
    void QZmPClick();
    void QZmMClick();
    void Button1Click();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int TopLevel() const;
    QString SymbolName(int symbol) const;
    void RepaintGrid();
    void CreateSelected();
    int ListRowOf(int symbol) const;
    void SetRunning(bool on);
};
