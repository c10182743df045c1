/*
 * Builds the combat unit selection dialog named and hidden; its destructor nulls
 * GMESelectCombatUnits only while that global still points here.
 */
#include "play/TGMESelectCombatUnits.h"

TGMESelectCombatUnits* GMESelectCombatUnits = nullptr;

TGMESelectCombatUnits::TGMESelectCombatUnits(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMESelectCombatUnits"));
    hide();
}

TGMESelectCombatUnits::~TGMESelectCombatUnits()
{
    if (GMESelectCombatUnits == this) GMESelectCombatUnits = nullptr;
}
