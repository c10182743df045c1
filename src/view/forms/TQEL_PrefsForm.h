// The preferences window "QEL 3 Preferences": map position saving, the table colour and image,
// the selected-location colour, the message switch and the user-interface scheme. The main window's
// Preferences menu creates it, shows it modally and frees it; OK saves the preferences file.
#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TQEL_PrefsForm : public QDialog {
    Q_OBJECT

public:
    explicit TQEL_PrefsForm(QWidget* owner = nullptr);

    QGroupBox* GroupBox1 = nullptr;     // "Colors"; a click chooses the selected-location colour
    QCheckBox* SaveMapPosCB = nullptr;
    QLabel* imgTblClr = nullptr;        // table colour or image; a click chooses the colour
    QPushButton* btnClrTblImg = nullptr;
    QPushButton* btnTblImg = nullptr;
    QLabel* imgHotLocClr = nullptr;     // selected-location colour
    QGroupBox* GroupBox2 = nullptr;     // "Show Game Messages"
    QCheckBox* Msg00CB = nullptr;
    QGroupBox* GroupBox3 = nullptr;     // "UI Color Scheme"
    QRadioButton* rbLtUI = nullptr;
    QRadioButton* rbDkUI = nullptr;
    QPushButton* DefaultBtn = nullptr;
    QPushButton* OKBtn = nullptr;

    void FormActivate();
    void imgTblClrClick();
    void GroupBox1Click();
    void btnTblImgClick();
    void btnClrTblImgClick();
    void rbLtUIClick();
    void rbDkUIClick();
    void DefaultBtnClick();
    void OKBtnClick();

    // The table image (stretched) or the table colour in imgTblClr.
    void DrawTablePreview();
    // What a swatch shows now.
    QImage SwatchImage(const QLabel* swatch) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillSwatch(QLabel* swatch, int colour);
    void ShowSchemeNotice();
    bool activating_ = false;
    bool activated_ = false;
};
