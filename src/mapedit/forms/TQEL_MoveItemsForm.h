// The move-items dialog "Move Items": moves or deletes chosen kinds of items (symbol names, line
// types, side types, texts) across a whole layer, and puts back the symbols that rotation symbols
// were made from on every symbols layer.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TMainForm;

class TQEL_MoveItemsForm : public QDialog {
    Q_OBJECT

public:
    explicit TQEL_MoveItemsForm(QWidget* owner = nullptr);

    QGroupBox* GroupBox1 = nullptr;   // "Layer Type For Item Move"
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QListWidget* SrcLyrs = nullptr;
    QListWidget* ItmLst = nullptr;    // check list
    QListWidget* DstLyrs = nullptr;
    QPushButton* MveBtn = nullptr;
    QPushButton* Button1 = nullptr;   // "Delete Items"
    QPushButton* XRotSyms = nullptr;
    QPushButton* DneBtn = nullptr;

    std::vector<int> ItemLayers;
    std::vector<int> ItemValues;
    std::vector<QString> ItemNames;
    int SourceLayer = -1;

    int ChosenKind() const;
    void FillLayerLists();
    void SrcLyrsClick(int row);
    void FillItemList();
    void MoveOrDelete(bool move);
    void MveBtnClick();
    void Button1Click();
    void XRotSymsClick();
    void DneBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Move Layer Items": the dialog run modally and freed.
void MM_MoveLayerItemsClick(TMainForm* form);
