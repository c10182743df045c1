// The "Pin To Level" dialog: asks for a zoom level of the terrain set. Its modal result is the
// chosen level counted from 1 ("OK"), or -1 ("CANCEL" or the title bar).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

class TMapGetPinToLvl : public QDialog {
    Q_OBJECT

public:
    explicit TMapGetPinToLvl(QWidget* owner = nullptr);
    ~TMapGetPinToLvl() override;

    QLabel* Label1 = nullptr;         // "Select Fixed Zoom Pain To Level"
    QLabel* Label2 = nullptr;         // "Zoom"
    QToolButton* QZmP = nullptr;      // "+"
    QToolButton* QZmM = nullptr;      // "-"
    QLabel* lblZmScale = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    int HighestLevel = 0;
    int Level = 0;

    void FormActivate();
    void RefreshLevel();
    void QZmPClick();
    void QZmMClick();
    void btnOkClick();
    void btnCancelClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TMapGetPinToLvl* MapGetPinToLvl;
