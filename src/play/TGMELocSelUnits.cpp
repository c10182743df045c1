/*
 * Builds the select-units dialog named and hidden; destruction nulls GMELocSelUnits only while it
 * points here.
 */
#include "play/TGMELocSelUnits.h"

TGMELocSelUnits* GMELocSelUnits = nullptr;

TGMELocSelUnits::TGMELocSelUnits(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMELocSelUnits"));
    hide();
}

TGMELocSelUnits::~TGMELocSelUnits()
{
    if (GMELocSelUnits == this) GMELocSelUnits = nullptr;
}
