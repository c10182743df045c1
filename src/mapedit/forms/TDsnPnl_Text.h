// The map text design panel (tool mode 4). A press on the map chooses a location of the current
// text layer; the panel then shows the location's last text, or makes one when it has none, and
// every control writes straight into that text: its words, font, style, colour, and a size and an
// anchor per zoom level. Created once at start-up and kept for the whole run.
#pragma once

#include <QDockWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TSwatch;
class TUpDown;
struct text_struct;

// The anchor names of the orientation box (the stored value is the row) and their grid codes.
constexpr int TextAnchorCount = 9;
constexpr int HexCenterAnchor = 8;
extern const char* const TextAnchorNames[TextAnchorCount];
extern const char* const TextAnchorCodes[TextAnchorCount];

class TDsnPnl_Text : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Text(QWidget* owner = nullptr);
    ~TDsnPnl_Text() override;

    // ---- controls ----
    QLabel* DsnLbl = nullptr;
    QLabel* lblHotLayer = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QWidget* Txt_Pnl = nullptr;       // holds the text's controls; enabled while a location is chosen
    QLineEdit* LocText = nullptr;
    QComboBox* FntCombo = nullptr;
    QComboBox* OriCombo = nullptr;
    QCheckBox* TxtBld = nullptr;
    QCheckBox* TxtItl = nullptr;
    QCheckBox* TxtUnd = nullptr;
    TSwatch* imgTClr = nullptr;
    QTableWidget* FntGrd = nullptr;   // row 0 the "Zm n" headers, row 1 size and anchor code
    TUpDown* ZmSzeUD = nullptr;
    QPushButton* RemveBtn = nullptr;

    // ---- fields ----
    int TextLocation = -1;            // the location whose text is edited
    int SelectedText = -1;            // index of the shown text in that location's list
    int ZoomColumn = 0;               // the zoom level whose size and anchor the controls change
    int LastTextLayer = -1;           // the text made last; a new text copies its look
    int LastTextLocation = -1;
    int LastTextIndex = -1;

    void SetupTextPanel();
    int NewMapText();
    void ShowMapText();
    void ShowTextSizes();
    void ToggleTextStyle(int bit);
    int FindFontIndex(const QString& name) const;
    void RemoveMapText(int index);

    // ---- handlers ----
    void LocTextChange();
    void FntComboChange();
    void OriComboChange();
    void FntGrdClick();
    void ZmSzeUDClick(bool up);
    void TxtBldClick();
    void TxtItlClick();
    void TxtUndClick();
    void imgTClrClick();
    void RemveBtnClick();
    void FormCreate();
    void FormClose();
    void QLyrBtnClick();

    // The text shown, or null.
    text_struct* ShownText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SelectSizeCell();
    void ZoomSlotEdited(bool redraw);
};

extern TDsnPnl_Text* DsnPnl_Text;

// The location chosen by a press in tool mode 4, and the panel's set-up (run by SetDesignMode).
void SetTextPanelLocation(int location);
void SetupTextPanel();
