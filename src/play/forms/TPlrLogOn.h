// The "Player Log On" window: who is at the keyboard. A player of the game logs on (after his
// password when one is set) or a visitor; the result is GameData.CurrentPlayer (-1 nobody or the
// visitor). Created by its opener, shown modally, freed afterwards.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPlrLogOn : public QDialog {
    Q_OBJECT

public:
    explicit TPlrLogOn(QWidget* owner = nullptr);
    ~TPlrLogOn() override;

    QComboBox* cmboPlr = nullptr;
    QLabel* imgPic = nullptr;
    QLineEdit* ebPsw = nullptr;
    QLabel* lblInf = nullptr;
    QPushButton* btnLogIn = nullptr;
    QPushButton* btnVisitor = nullptr;
    QPushButton* btnCancel = nullptr;

    // Prepares the window each time it is shown: nobody is logged on while it is up.
    void FormActivate();
    void FillPlayerList();
    void ShowSelectedPlayer(int index);
    void cmboPlrChange();
    // The file fitted into the picture box, or the blank user picture when it does not exist.
    void LoadPlayerPicture(const QString& file);
    void btnLogInClick();
    void btnVisitorClick();
    void btnCancelClick();

    // Closing the window is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TPlrLogOn* PlrLogOn;
