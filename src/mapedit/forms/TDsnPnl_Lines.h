// The hex lines and hex sides design panel (tool modes 7 and 8). It edits the one list of line
// and side types of the map (LineDefs: name, colour, pen style, width per zoom level), chooses the
// type that presses on the map draw with (CurrentLineType), edits the ten-slot draw priority
// table of its kind and holds the "Erase" switch that the presses read. Created once at start-up
// and kept for the whole run; the main window docks it while tool mode 7 or 8 is active.
#pragma once

#include "mapedit/Line_type_ops.h"

#include <QDockWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class TSwatch;
class TUpDown;

class TDsnPnl_Lines : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Lines(QWidget* owner = nullptr);
    ~TDsnPnl_Lines() override;

    // ---- controls ----
    QLabel* DsnLbl = nullptr;
    QLabel* lblHotLayer = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QListWidget* LinLst = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* DelLine = nullptr;
    QToolButton* MoveUp = nullptr;
    QToolButton* MoveDown = nullptr;
    QLineEdit* LNam = nullptr;
    TSwatch* imgLnClr = nullptr;
    QComboBox* LinCombo = nullptr;
    QTableWidget* LinGrd = nullptr;   // row 0 the "Zm n" headers, row 1 the widths; a column per zoom level
    TUpDown* LnSzeUD = nullptr;
    QLabel* DrwPri = nullptr;
    TUpDown* DPUpDown = nullptr;
    QPushButton* RSetPri = nullptr;
    QCheckBox* EraseCB = nullptr;
    QPushButton* Button1 = nullptr;

    // ---- fields ----
    int LinesPanelMode = 1;           // 1 hex lines, 2 hex sides
    int SelectedLineType = -1;        // the definition being edited
    int ZoomColumn = 0;               // the zoom level whose width the arrows change
    PriorityTable PriorityCopy{};     // working copy of the priority table of the panel's kind
    int PrioritySlot = 0;             // slot (1 to 10) of the edited type in PriorityCopy, 0 none

    // mode 1 hex lines, 2 hex sides; called after the panel is docked and shown.
    void SetupLinesPanel(int mode);
    void FillLineTypeList();
    void SelectLineType(bool store);
    void StoreLineTypeName(int index);
    void ShowLineType();
    void StorePriorityTable();
    // The working copy of the draw priorities from the map's table (after the table changed).
    void ReloadPriorityCopy();
    // After a map undo: the list, the shown type and the priorities as the restored map has them.
    void MapRestored();
    void ShowLineWidths();
    void SwapLineTypes(int index, int direction);   // direction -1 up, +1 down
    void NewLineType();
    void DeleteLineType();

    // ---- handlers ----
    void LinLstClick();
    void LNamChange();
    void LinComboChange();
    void LinGrdClick();
    void LnSzeUDClick(bool up);
    void RSetPriClick();
    void DPUpDownClick(bool up);
    void DelLineClick();
    void NewBtnClick();
    void MoveUpClick();
    void MoveDownClick();
    void Button1Click();
    void imgLnClrClick();
    void QLyrBtnClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowPrioritySlot(const char* none);
    void ShowNoLineType();
    void SelectWidthCell();
};

extern TDsnPnl_Lines* DsnPnl_Lines;

// The panel's set-up for hex lines (1) or hex sides (2), called by the menu commands.
void SetupLinesPanel(int kind);
// The panel's "Erase" box, read by the presses of tool modes 7 and 8.
bool LinesPanelEraseChecked();
