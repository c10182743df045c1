// "Confirm Map Crop": asks for the name of the cropped map. Shows CropMapName on activation;
// "Ok" copies the typed name into CropMapName and ends with 1, "Cancel" ends with 2 and leaves
// CropMapName alone.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TMAPGetCroppedName : public QDialog {
    Q_OBJECT

public:
    explicit TMAPGetCroppedName(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;          // "Enter new name for cropped map:"
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;    // "Ok"
    QPushButton* Button2 = nullptr;    // "Cancel"

    void FormActivate();
    void Button1Click();
    void Button2Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
