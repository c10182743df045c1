// The "Players" editor: adds, deletes and edits the players of the game (name, log-on password,
// picture, hidden-piece options with their search ranges and hidden symbol, replay delay); it
// shows the game-master right and the player's allies. Edits go straight into PlayerList; a
// batch of changes is recorded as one replay entry for the player it concerns.
//
// The password box never shows a stored value: it starts empty with a placeholder saying whether
// a password is set. Left untouched the password stays; typed in, the text becomes the new
// password (a hash), an emptied box removing it.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;
class TClickLabel;

class TGme_EditPlayerForm : public QDialog {
    Q_OBJECT

public:
    explicit TGme_EditPlayerForm(QWidget* owner = nullptr);

    QComboBox* cmboPlr = nullptr;
    QPushButton* btnAddPlr = nullptr;
    QPushButton* btnDelPlr = nullptr;
    QWidget* pnlPic = nullptr;
    QWidget* pnlName = nullptr;
    QWidget* pnlPsw = nullptr;
    TClickLabel* imgPic = nullptr;
    QLineEdit* edtPlrNam = nullptr;
    QLineEdit* edtPsw = nullptr;
    TClickLabel* imgSym = nullptr;
    QCheckBox* cbUseHidden = nullptr;
    QCheckBox* cbUseHiddenSymbol = nullptr;
    QSpinBox* UpDown1 = nullptr;   // short search range, edit Edit2
    QSpinBox* UpDown3 = nullptr;   // long search range, edit Edit5
    QSpinBox* UpDown2 = nullptr;   // replay delay, edit Edit4
    QCheckBox* cbGmeMaster = nullptr;
    QPushButton* btnAlliances = nullptr;
    QListWidget* lbAllies = nullptr;
    QPushButton* btnDne = nullptr;

    int ShownPlayer = -1;
    std::vector<int> ChangeFlags;    // ten flags, see RecordPendingChanges
    bool PasswordTyped = false;      // typed in the password box since the player was shown

    void FormActivate();
    void ShowPlayer(int player);
    // Stores the boxes into the player shown (the password only when typed).
    void StorePlayerFields();
    // One replay entry for the shown player when any flag is set; the flags return to 0.
    void RecordPendingChanges();
    void FillAllies();
    void DrawPicture();
    void DrawHiddenSymbol();

    void cmboPlrChange();
    void btnAddPlrClick();
    void btnDelPlrClick();
    void imgPicLeftPress();
    void imgPicRightPress();
    void imgSymLeftPress();
    void imgSymRightPress();
    void cbUseHiddenClick();
    void cbUseHiddenSymbolClick();
    void btnAlliancesClick();
    void btnDneClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetFlag(int index);
    void EnablePanels(bool on);
    bool loading_ = false;
};
