// "Alternate Symbols": the named game views of the terrain set (kind 1) or the current unit set
// (kind 2). For each view every symbol may name another symbol of the set to stand for it, and
// unit symbols may be marked as able to rotate in it. Edits change the set at once and reach disk
// with the set.
#pragma once

#include "core/Symbol_set_records.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPixmap;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;
class TBitmap;
struct symbol_data;

class TJEXAltSyms : public QDialog {
    Q_OBJECT

public:
    TJEXAltSyms(QWidget* owner, int kind);
    ~TJEXAltSyms() override;

    QTableWidget* DrawGrid = nullptr;
    QWidget* pnl_Main = nullptr;
    QLabel* lbl_MainHdr = nullptr;
    QLabel* Label1 = nullptr;            // "Selected: -"
    QPushButton* btn_AddView = nullptr;  // "Add View"
    QPushButton* btn_NameView = nullptr; // "Rename View"
    QPushButton* btn_XView = nullptr;    // "Remove View"
    QPushButton* btn_XViewSym = nullptr; // "Clear View Symbol"
    QCheckBox* CheckBox1 = nullptr;      // "Can Rotate"
    QWidget* ZPanel = nullptr;
    QToolButton* QZmP = nullptr;         // "+"
    QToolButton* QZmM = nullptr;         // "-"
    QWidget* pnl_Preview = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* FindEdit = nullptr;
    QListWidget* SymLst = nullptr;
    QCheckBox* CheckBox4 = nullptr;      // "Sort List"
    QPushButton* btn_SetViewSym = nullptr; // "Set As Game View"
    QPushButton* Button1 = nullptr;      // "Done"
    QWidget* pnl_Input = nullptr;
    QLabel* lbl_InputMode = nullptr;
    QLabel* lbl_Input = nullptr;
    QLineEdit* edit_ViewName = nullptr;
    QPushButton* btn_NewAccept = nullptr; // "Ok"
    QPushButton* btn_NewCancel = nullptr; // "Cancel"

    std::int32_t Kind = TerrainSetKind;
    std::int32_t InputMode = 0;   // 0 none, 1 add view, 2 rename view, 3 remove view
    std::int32_t Zoom = 0;        // the level the grid shows
    std::int32_t ListSymbol = -1; // the candidate alternate
    std::int32_t SelSymbol = -1;  // selected cell: symbol (row - 1)
    std::int32_t SelView = -1;    // and view (column - 2)
    // The list's symbols; "Sort List" orders this list only, the set keeps its own order.
    std::vector<std::int32_t> ListOrder;

    void FormCreate();
    void DrawGridSelectCell(int column, int row);
    void SymLstClick();
    void FindEditChange();
    void CheckBox4Click();
    void btn_SetViewSymClick();
    void btn_XViewSymClick();
    void btn_AddViewClick();
    void btn_NameViewClick();
    void btn_XViewClick();
    void btn_NewAcceptClick();
    void btn_NewCancelClick();
    void QZmPClick();
    void QZmMClick();
    void Button1Click();

    void FillViewSymbolList();
    void ShowListSymbol();
    void SizeViewGrid();
    // The grid's cells from the set (the grid's repaint).
    void RepaintGrid();
    QPixmap DrawViewSymbol(int symbol, int zoom) const;
    void ShowViewInput(int mode, int view);
    void StoreCanRotate();
    int ViewCount() const;

protected:
    void done(int result) override;

private:
    symbol_data* Set() const;
    void ShowMainPanel();
    void SetEdited();
    int rowHeight_ = 60;
    bool closed_ = false;
};
