// "Link Symbols And Elevations": the designer lists terrain symbols, lowest elevations first, and
// "Update Map Now" fills the "Elevation Shading" layer from them; the list can be kept in a ".qex"
// link file. The span and the distinct elevations are taken once, when the window is made.
// Created per use, shown modally and freed.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class TMainForm;

class TMAPLinkSymsAndElevations : public QDialog {
    Q_OBJECT

public:
    explicit TMAPLinkSymsAndElevations(QWidget* owner = nullptr);

    QMenuBar* MainMenu = nullptr;
    QAction* OpenFile = nullptr;        // "Open Saved List"
    QAction* SaveFile = nullptr;        // "Save Current List"
    QListWidget* SymBox = nullptr;      // "Available Symbols:" (multi-select)
    QListWidget* ListBox = nullptr;     // "Selected Symbol List:" (multi-select)
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* AddNow = nullptr;
    QPushButton* ClearThis = nullptr;   // "Clear"
    QPushButton* Clear = nullptr;       // "Clear ALL"
    QPushButton* Up = nullptr;          // "Move Up"
    QPushButton* Down = nullptr;        // "Move Dn"
    QPushButton* UpdateNow = nullptr;   // "Update Map Now"
    QPushButton* Cancel = nullptr;
    QLabel* Label4 = nullptr;           // "Min Map Elevation: "
    QLabel* Label5 = nullptr;           // "Max Map Elevation: "
    QLabel* Label7 = nullptr;           // "Elevation Range Per Symbol: "
    QLabel* Label9 = nullptr;           // "No. of Elevation Vals: "
    QLabel* ElevOfSelectedText = nullptr;

    int ElevLayer = -1;
    std::int32_t MinElevation = 0;
    std::int32_t MaxElevation = 0;
    std::vector<std::int32_t> ElevationValues;
    std::vector<std::int32_t> LinkedSymbols;
    std::vector<std::int32_t> AvailableSymbols;

    void FormCreate();
    void FillAvailableSymbols();
    void FillLinkedSymbols();
    void UpdateElevationLinkButtons();
    void ShowSelectedElevationRange(int row);
    void SymBoxClick();
    void SymBoxDblClick() { AddNowClick(); }
    void ListBoxClick();
    void AddNowClick();
    void ClearThisClick();
    void ClearClick();
    void UpClick();
    void DownClick();
    void UpdateNowClick();
    void CancelClick();
    void OpenFileClick();
    void SaveFileClick();

    // The rows shown at once, and the top row, of a list.
    static int VisibleRows(const QListWidget* list);
    static int TopRow(const QListWidget* list);
    static void SetTopRow(QListWidget* list, int row);

private:
    std::vector<int> SelectedRows(const QListWidget* list) const;
    void SelectRows(QListWidget* list, const std::vector<int>& rows);
};

// "Auto Set Elevation Shading": the window, shown modally and freed.
void MM_AutoSetElevationShadingClick(TMainForm* form);
