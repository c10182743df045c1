// The map description dialog "Map Description": edits the one-line description stored in the map
// file's header (MapDescription).
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TMAPAddDescription : public QDialog {
    Q_OBJECT

public:
    explicit TMAPAddDescription(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;   // "Ok"
    QPushButton* Button1 = nullptr;   // "Cancel"

    void FormActivate();
    void Button2Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool activated_ = false;
};

// The text with every character the map file cannot store (codes 0 and above 255) left out.
QString StorableDescription(const QString& text);
