// The merge dialog "Merge Layers": appends the contents of ticked layers of one kind (symbols,
// hex lines, hex sides or text) to an existing layer of that kind or to a new one, and can delete
// the sources. Several merges can be made in one run.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TMainForm;

class TMergeLayers : public QDialog {
    Q_OBJECT

public:
    explicit TMergeLayers(QWidget* owner = nullptr);

    QGroupBox* GroupBox1 = nullptr;   // "Layerr Type To Merge"
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QListWidget* SrcLyrs = nullptr;   // check list
    QListWidget* DstLyr = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button2 = nullptr;   // "MERGE"
    QPushButton* Button1 = nullptr;   // "Ok"

    std::vector<int> MergeCandidates;

    // The kind of the chosen radio button: 1, 2, 3 or 5.
    int ChosenKind() const;
    void FillLists();
    void DstLyrClick();
    void Button2Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Merge Layers": the dialog run modally and freed.
void MM_MergeLayersClick(TMainForm* form);
