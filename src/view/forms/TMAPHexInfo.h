// The location information window: every symbol, hex line, hex side and text that the map's
// layers hold for the selected location (SelectedHex), one row each; in Map Creation mode the
// designer can delete one item, all items of one kind, or everything at the location.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QPushButton;
class QTableWidget;

class TMAPHexInfo : public QDialog {
    Q_OBJECT

public:
    explicit TMAPHexInfo(QWidget* owner = nullptr);

    QTableWidget* ObjGrd = nullptr;
    QPushButton* ClrElmBtn = nullptr;   // "Clear Element"
    QPushButton* ClrSecBtn = nullptr;   // "Clear Type"
    QPushButton* ClrHexBtn = nullptr;   // "Clear All"
    QPushButton* ExitBtn = nullptr;     // "Done"

    // One entry per listed item, in grid row order.
    std::vector<std::int32_t> RowLayer;
    std::vector<std::int32_t> RowItem;
    std::vector<std::int32_t> RowKind;      // 1 symbol, 2 hex line, 3 hex side, 5 text
    std::vector<std::int32_t> RowLocation;
    // Hex sides: the bits of the entry that the row stands for (a neighbour's entry: only the
    // bits that are sides of the selected location).
    std::vector<std::int32_t> RowBits;
    std::int32_t SelectedEntry = -1;

    void FormActivate();
    void FillLocationGrid();
    void ObjGrdClick();
    void ClrElmBtnClick();
    void ClrSecBtnClick();
    void ClrHexBtnClick();
    void ExitBtnClick();

    // The texts of a row (tests and the grid).
    QString CellText(int row, int column) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetButtonsEnabled(bool on);
    int GridSelectedRow() const;
    bool activated_ = false;
};

// The type texts of the grid: "Hex Line" and "Hex Side" followed by their direction words.
QString HexLineTypeText(int maskA, int maskB);
QString HexSideTypeText(int sideBits, bool ownSide);
