// The symbol picker: a small modal window in which the user picks one symbol of the terrain set
// or of a unit set from a list of names, with a preview, find-as-you-type, a sort switch and, for
// unit sets, a choice of the set. The caller creates it, calls SetMode, shows it modally and, on
// OK (result 1), reads PickSymbol and PickSet.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TBitmap;

class TSelectSym : public QDialog {
    Q_OBJECT

public:
    explicit TSelectSym(QWidget* owner = nullptr);
    ~TSelectSym() override;

    QWidget* SymPan = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* SymNamPan = nullptr;
    QListWidget* SymLst = nullptr;
    QComboBox* cmboSet = nullptr;
    QLineEdit* FindEdit = nullptr;
    QCheckBox* SortCB = nullptr;
    QPushButton* Button2 = nullptr;   // "Cancel"
    QPushButton* OkBtn = nullptr;     // "OK"

    std::uint8_t PickLoading = 0;
    std::int32_t PickListIndex = 0;
    std::unique_ptr<TBitmap> PickPreview;
    std::int32_t PickShowButtons = 0;
    std::int32_t PickKind = 1;
    std::int32_t PickSymbol = 0;
    std::int32_t PickSet = 0;

    void SetMode(int showButtons, int kind, int symbol, int setIndex);
    void UpdateCaption();
    void FillSetCombo();
    void FillSymbolList();
    void ShowSelectedSymbol();
    void ApplySortMode(int mode);

    void FormShow();
    void SymLstClick();
    void cmboSetChange();
    void FindEditChange();
    void SortCBClick();
    void Button1Click();
    void Button2Click();

    // Closing the window answers Cancel (2).
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void SelectRowOfPickSymbol();
};
