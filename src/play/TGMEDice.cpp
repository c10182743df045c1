/*
 * Builds the titled dice dialog hidden; destruction nulls GMEDice only while it points here.
 */
#include "play/TGMEDice.h"

TGMEDice* GMEDice = nullptr;

TGMEDice::TGMEDice(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEDice"));
    setWindowTitle(QStringLiteral("Dice"));
    hide();
}

TGMEDice::~TGMEDice()
{
    if (GMEDice == this) GMEDice = nullptr;
}
