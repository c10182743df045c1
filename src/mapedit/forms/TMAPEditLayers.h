// The layer edit window "Map Layers": a modal dialog that lists the layers top-most first and
// edits the selected one (name, description, on/off, zoom display range), adds layers, deletes
// and moves them, and opens the image layer window. Its result is the selected slot + 1 ("Ok"),
// or -1 when closed through the title bar; every change is made on the layers at once.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;
class TMainForm;

class TMAPEditLayers : public QDialog {
    Q_OBJECT

public:
    explicit TMAPEditLayers(QWidget* owner = nullptr);

    // ---- controls ----
    QListWidget* Layers = nullptr;
    QToolButton* MoveUp = nullptr;
    QToolButton* MoveDown = nullptr;
    QPushButton* XLayer = nullptr;
    QLabel* Label1 = nullptr;        // "Name:"
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label2 = nullptr;        // the type line
    QCheckBox* CheckBox1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* AddSym = nullptr;
    QPushButton* AddLines = nullptr;
    QPushButton* AddSides = nullptr;
    QPushButton* AddTxt = nullptr;
    QPushButton* AddImage = nullptr;
    QPushButton* Button2 = nullptr;  // "Add Object Layer "
    QPushButton* Button1 = nullptr;  // "Ok"

    // ---- fields ----
    int SelectedLayer = -1;
    std::vector<int> ListedLayers;

    void FormActivate();
    void FillLayerList();
    void SelectLayerRow(int row);
    void ShowLayerInfo(int slot);
    void StoreLayerInfo(int slot);
    void ShowZoomRange(int slot);

    // ---- handlers ----
    void LayersClick(int row);
    void AddLayerClick(int kind);
    void XLayerClick();
    void MoveDownClick();
    void MoveUpClick();
    void CheckBox1Click();
    void TrackBar1Change();
    void TrackBar2Change();
    void OpenImageLayerWindow();
    void AddObjectLayerClick();
    void Button1Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Move(int step);
    bool activated_ = false;
    bool filling_ = false;
};

// Runs the window modally and frees it: its result.
int RunEditLayersWindow(TMainForm* form);
