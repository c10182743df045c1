/*
 * Asks for a zoom level, with + and - stepping from 0 up to the terrain set's highest level,
 * starting from the base zoom level. The modal run ends with the level plus one on OK, or -1 on
 * Cancel, Escape or the close box.
 */
#include "mapedit/forms/TMapGetPinToLvl.h"

#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

TMapGetPinToLvl* MapGetPinToLvl = nullptr;

TMapGetPinToLvl::TMapGetPinToLvl(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MapGetPinToLvl"));
    setWindowTitle(QStringLiteral("Pin To Level"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(240, 110);
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Label1 = new QLabel(QStringLiteral("Select Fixed Zoom Pain To Level"), this);
    named(Label1, "Label1")->setGeometry(8, 8, 224, 18);
    Label2 = new QLabel(QStringLiteral("Zoom"), this);
    named(Label2, "Label2")->setGeometry(8, 38, 40, 22);
    QZmP = new QToolButton(this);
    QZmP->setText(QStringLiteral("+"));
    named(QZmP, "QZmP")->setGeometry(50, 36, 26, 26);
    QZmM = new QToolButton(this);
    QZmM->setText(QStringLiteral("-"));
    named(QZmM, "QZmM")->setGeometry(80, 36, 26, 26);
    lblZmScale = new QLabel(this);
    named(lblZmScale, "lblZmScale")->setGeometry(116, 38, 116, 22);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    named(btnOk, "btnOk")->setGeometry(40, 74, 80, 28);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("CANCEL"), this);
    named(btnCancel, "btnCancel")->setGeometry(128, 74, 80, 28);
    connect(QZmP, &QToolButton::clicked, this, &TMapGetPinToLvl::QZmPClick);
    connect(QZmM, &QToolButton::clicked, this, &TMapGetPinToLvl::QZmMClick);
    connect(btnOk, &QPushButton::clicked, this, &TMapGetPinToLvl::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TMapGetPinToLvl::btnCancelClick);
    hide();
}

TMapGetPinToLvl::~TMapGetPinToLvl()
{
    if (MapGetPinToLvl == this) MapGetPinToLvl = nullptr;
}

void TMapGetPinToLvl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TMapGetPinToLvl::FormActivate()
{
    // With zero or one zoom levels, HighestLevel is 0 and both buttons stay disabled; e.g. 5
    // levels give 0 to 4, shown as Level: 1 to 5.
    HighestLevel = std::max(0, GetZoomLevelCount(TerrainSetKind) - 1);
    // The base level is clamped so the dialog always opens on a valid level.
    Level = std::clamp(BaseZoomLevel, 0, HighestLevel);
    RefreshLevel();
}

void TMapGetPinToLvl::RefreshLevel()
{
    QZmP->setEnabled(Level < HighestLevel);
    QZmM->setEnabled(Level >= 1);
    lblZmScale->setText(QStringLiteral("Level: ") + QString::number(Level + 1));
}

void TMapGetPinToLvl::QZmPClick()
{
    Level = std::min(Level + 1, HighestLevel);
    RefreshLevel();
}

void TMapGetPinToLvl::QZmMClick()
{
    Level = std::max(Level - 1, 0);
    RefreshLevel();
}

// Adding one keeps level 0 apart from a result of 0 or less; AskPinLevel subtracts it again.
void TMapGetPinToLvl::btnOkClick() { done(Level + 1); }

void TMapGetPinToLvl::btnCancelClick() { done(-1); }

// Escape and the close box end the dialog the same way as Cancel.
void TMapGetPinToLvl::reject() { done(-1); }
