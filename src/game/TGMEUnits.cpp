/*
 * Hidden units editor dialog whose destructor nulls GMEUnits only if it points here.
 */
#include "game/TGMEUnits.h"

TGMEUnits* GMEUnits = nullptr;

TGMEUnits::TGMEUnits(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEUnits"));
    hide();
}

TGMEUnits::~TGMEUnits()
{
    if (GMEUnits == this) GMEUnits = nullptr;
}
