// The "Extract Map Bundle" window: lists the bundles of the bundle folder, shows what one holds
// (sortable by name, date and size), and unpacks all or the selected entries into a folder named
// after the bundle.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TUtilities : public QDialog {
    Q_OBJECT

public:
    explicit TUtilities(QWidget* owner = nullptr);

    QListWidget* QMDList = nullptr;
    QLabel* Label1 = nullptr;          // "Contents:"
    QTableWidget* Grid = nullptr;
    QLabel* Label2 = nullptr;          // "Source Directory:"
    QLineEdit* Edit1 = nullptr;
    QPushButton* SrcDirBtn = nullptr;  // "DIR"
    QLabel* Label3 = nullptr;          // "Dest Directory:"
    QLineEdit* Edit2 = nullptr;
    QPushButton* DstDirBtn = nullptr;  // "DIR"
    QLabel* lblStatus = nullptr;       // "Status:-"
    QPushButton* ExtractMQD = nullptr; // "Extract Archive"
    QPushButton* OkBtn = nullptr;      // "OK"

    std::vector<QString> BundleFileNames;
    std::vector<QString> EntryNames;
    std::vector<std::int32_t> EntryDates;
    std::vector<std::int32_t> EntrySizes;
    std::vector<std::uint8_t> EntrySelected;
    int SortColumn = 0;                // 0 name, 1 date, 2 size
    int SortDirection = 0;             // 0 after a reset, then 1 and 2 alternating
    QString LastPickedFolder;

    void FormActivate();
    void FillBundleList();
    void ResetBundleView();
    void QMDListClick();
    void LoadBundleIntoGrid();
    void GridDrawCell(int column, int row);
    void GridClick(int row);
    void GridMouseDown(int x, int y);
    void SortBundleEntries();
    bool EntryComesFirst(int a, int b) const;
    void ExtractMQDClick();
    void DirBtnClick();
    void OkBtnClick();

    // The texts of a grid cell (row 0 is the title row).
    QString CellText(int column, int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RepaintGrid();
    bool activated_ = false;
};

// The size column's text: "1 KB" below 1,000 bytes, else the size in KB rounded, with thousands
// separators, and " KB".
QString BundleSizeText(std::int32_t size);
// The date column's text in the user's format (the date alone at midnight).
QString BundleDateText(std::int32_t packed);
