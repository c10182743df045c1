// The "Create Map Archive" window: writes the bundle of the open map into the bundle folder.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TQELCreateWad : public QDialog {
    Q_OBJECT

public:
    explicit TQELCreateWad(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;          // "Map: " + the map file's name
    QLabel* Label3 = nullptr;          // "Map Location: " + its folder
    QCheckBox* CheckBox1 = nullptr;    // "Include Symbol Set"
    QLabel* lblStatus = nullptr;       // "Status:-"
    QPushButton* Button1 = nullptr;    // "Create Archive"
    QPushButton* Button2 = nullptr;    // "Ok"

    // The result of the last "Create Archive" (see CreateMapArchive); 0 before.
    int LastResult = 0;

    void FormActivate();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool activated_ = false;
};
