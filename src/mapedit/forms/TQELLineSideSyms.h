// "Generate Line Symbols" / "Generate Side Symbols": one source hex-lines (or hex-sides) layer,
// the types to convert and one destination symbols layer; "Generate Symbols" puts the symbols the
// link table gives for those entries into the destination. Choosing a source switches it on (and
// the previous one off); leaving the window by any way puts every layer's on flag back.
// Created per use, shown modally and freed.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TMainForm;

class TQELLineSideSyms : public QDialog {
    Q_OBJECT

public:
    explicit TQELLineSideSyms(QWidget* owner = nullptr);

    QGroupBox* GroupBox1 = nullptr;     // "Generate Symbols For:", hidden: the caller fixes the mode
    QRadioButton* LinesRB = nullptr;
    QRadioButton* SidesRB = nullptr;
    QLabel* SrcLbl = nullptr;           // "Source Line Layers" / "Source Side Layers"
    QListWidget* SrcLyrs = nullptr;
    QListWidget* ItmLst = nullptr;      // check list of the source's types
    QListWidget* DstLyrs = nullptr;
    QPushButton* MveBtn = nullptr;      // "Generate Symbols"
    QPushButton* DneBtn = nullptr;      // "Done"

    std::vector<int> SourceLayers;
    std::vector<int> DestLayers;
    std::vector<int> ItemTypes;
    std::vector<std::uint8_t> SavedOnFlags;   // per slot of MapLayers, taken at set-up
    int ChosenSourceLayer = -1;

    // Mode 1 hex lines, any other value hex sides.
    void SetupLineSideSymsForm(int mode);
    void FormActivate();
    void SrcLyrsClick(int row);
    void ListItemTypes();
    void GenerateLineSideSymbols();
    void MveBtnClick() { GenerateLineSideSymbols(); }
    void DneBtnClick();

    void reject() override;   // the close box and Escape: as "Done"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RestoreOnFlags();
    bool activated_ = false;
};

// The window for hex lines (1) or hex sides (2), set up, shown modally and freed.
void ShowLineSideSymsForm(TMainForm* form, int mode);
// "Generate Line Symbols" and "Generate Side Symbols": the tool mode is left first.
void MM_GenLineSymsClick(TMainForm* form);
void MM_GenSideSymsClick(TMainForm* form);
