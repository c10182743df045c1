// "Map Information": a plain text window with the lines the map checks collected in MemoLines.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TQEL_MemoForm : public QDialog {
public:
    explicit TQEL_MemoForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OkBtn = nullptr;

    // Memo1 emptied, then one line per entry of MemoLines.
    void FormActivate();
    void OkBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
