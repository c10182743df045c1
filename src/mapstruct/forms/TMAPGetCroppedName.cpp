/*
 * A small dialog around the shared CropMapName. The field is refilled from it when the dialog is
 * built and each time it is shown. Only Ok writes the field back, and it ends the dialog with 1.
 * Cancel, Escape and the window's close button all end it with 2 and leave the name untouched.
 */
#include "mapstruct/forms/TMAPGetCroppedName.h"

#include "state/Tool_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMAPGetCroppedName::TMAPGetCroppedName(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPGetCroppedName"));
    setWindowTitle(QStringLiteral("Confirm Map Crop"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* main = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Enter new name for cropped map:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    main->addWidget(Label1);
    main->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    main->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TMAPGetCroppedName::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMAPGetCroppedName::Button2Click);
    FormActivate();
}

// The base show runs first, then the field is refilled, so a dialog kept and shown again picks up
// any name set since.
void TMAPGetCroppedName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TMAPGetCroppedName::FormActivate() { Edit1->setText(CropMapName); }

void TMAPGetCroppedName::Button1Click()
{
    CropMapName = Edit1->text();
    done(1);
}

void TMAPGetCroppedName::Button2Click() { done(2); }

// QDialog's own reject would end with 0; overriding it makes Escape and the close button report 2,
// as Cancel does.
void TMAPGetCroppedName::reject() { done(2); }
