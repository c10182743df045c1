// "Link HexLines Types And Symbols": for each line or side type (one tab each) and each of its
// configurations, the terrain symbol that stands for it. Edits LineSymbolLinks; the link file is
// written by "Save", "Save This List" or the OK answer at "Done". Created per use, shown modally.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTabBar;
class TMainForm;

class TMAPLinkSidesAndSymbols : public QDialog {
    Q_OBJECT

public:
    explicit TMAPLinkSidesAndSymbols(QWidget* owner = nullptr);

    QMenuBar* MainMenu = nullptr;
    QAction* OpenFile = nullptr;        // "Open a saved list"
    QAction* SaveFile = nullptr;        // "Save This List"
    QTabBar* Tab1 = nullptr;            // one tab per line type
    QLabel* Label4 = nullptr;           // "(" + type name + ")"
    QListWidget* ListBox1 = nullptr;    // the configurations of the current tab
    QListWidget* TerLst = nullptr;      // the terrain symbols in display order
    QPushButton* Button1 = nullptr;     // "None"
    QLabel* Image1 = nullptr;           // the configuration
    QLabel* Image2 = nullptr;           // the symbol
    QLineEdit* FindEdit = nullptr;
    QCheckBox* SortCB = nullptr;
    QPushButton* Button4 = nullptr;     // "Clear All"
    QPushButton* Button3 = nullptr;     // "Done"
    QPushButton* Button5 = nullptr;     // "Save"

    bool LinksChanged = false;          // a link changed since the window was activated
    bool CloseOnPaint = false;          // a precondition failed: the first paint closes the window
    std::vector<std::int32_t> ListedSymbols;   // the symbol of each TerLst row

    void FormCreate();
    void FormActivate();
    void FormPaint();
    void Tab1Change();
    void ListBox1Click();
    void TerLstClick();
    void TerLstDblClick();
    void Button1Click();
    void Button4Click();
    void Button3Click();
    void SaveFileClick();
    void OpenFileClick();
    void FindEditChange();
    void SortCBClick();

    void FillConfigurationList();
    void FillLinkSymbolList();
    // False (a message shown, nothing changed) when no configuration row or tab is chosen.
    bool SetConfigurationLink(std::int32_t symbol);
    void ShowConfigurationPreview(int configuration);
    void ShowLinkSymbolPreview(int symbol);
    void SelectSymbolInList(int symbol);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool activated_ = false;
};

// "View/Edit/Set Line Overlay Symbols": the window, shown modally and freed.
void MM_OverlaySymsClick(TMainForm* form);
