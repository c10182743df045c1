/*
 * Builds the move-cards dialog hidden; destruction nulls GMEMoveCards only when it points here.
 */
#include "play/TGMEMoveCards.h"

TGMEMoveCards* GMEMoveCards = nullptr;

TGMEMoveCards::TGMEMoveCards(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEMoveCards"));
    hide();
}

TGMEMoveCards::~TGMEMoveCards()
{
    if (GMEMoveCards == this) GMEMoveCards = nullptr;
}
