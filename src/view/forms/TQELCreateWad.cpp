/*
 * Shows the open map's file name and folder and, on "Create Archive", packs the map through
 * CreateMapArchive, passing whether the symbol set is to be included. The labels are filled from
 * the global MapFileName on the first show only. When the map has unsaved changes, the user is
 * asked about them before packing, and the outcome is kept in LastResult.
 */
#include "view/forms/TQELCreateWad.h"

#include "core/Map_bundles.h"
#include "core/Map_file.h"
#include "platform/Form_place.h"
#include "platform/Paths.h"
#include "state/Main_window.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

// A fixed-size dialog in which every control sits at absolute pixel positions, so moving one means
// adjusting its neighbours' coordinates by hand.
TQELCreateWad::TQELCreateWad(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QELCreateWad"));
    setWindowTitle(QStringLiteral("Create Map Archive"));
    setFixedSize(502, 118);
    Label1 = new QLabel(QStringLiteral("Map: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 486, 16);
    Label3 = new QLabel(QStringLiteral("Map Location: "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(8, 24, 486, 16);
    CheckBox1 = new QCheckBox(QStringLiteral("Include Symbol Set"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 48, 200, 18);
    lblStatus = new QLabel(QStringLiteral("Status:-"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(8, 72, 270, 16);
    Button1 = new QPushButton(QStringLiteral("Create Archive"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(288, 88, 115, 25);
    Button2 = new QPushButton(QStringLiteral("Ok"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(416, 88, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TQELCreateWad::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TQELCreateWad::Button2Click);
}

void TQELCreateWad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) CentreFormOver(this, parentWidget());
    // Because of activated_, the labels keep showing MapFileName as it was at this dialog object's
    // first show.
    if (!activated_) FormActivate();
}

void TQELCreateWad::FormActivate()
{
    activated_ = true;
    Label1->setText(QStringLiteral("Map: ") + ExtractFileName(MapFileName));
    Label3->setText(QStringLiteral("Map Location: ") + ExtractFilePath(MapFileName));
}

void TQELCreateWad::Button1Click()
{
    // Nothing happens without a map file name, and LastResult keeps its previous value.
    if (MapFileName.isEmpty()) return;
    // The bundle packs the files on disk: unsaved changes are offered for saving first.
    if (MapModified != 0 && AskSaveChanges(MainForm) < 0) return;
    LastResult = CreateMapArchive(CheckBox1->isChecked());
}

// Closes with result code 2, which the modal run returns to its caller.
void TQELCreateWad::Button2Click() { done(2); }
