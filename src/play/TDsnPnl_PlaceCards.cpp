/*
 * Builds the place-cards dock panel named and hidden; its destructor nulls DsnPnl_PlaceCards only
 * while that still points here.
 */
#include "play/TDsnPnl_PlaceCards.h"

TDsnPnl_PlaceCards* DsnPnl_PlaceCards = nullptr;

TDsnPnl_PlaceCards::TDsnPnl_PlaceCards(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_PlaceCards"));
    hide();
}

TDsnPnl_PlaceCards::~TDsnPnl_PlaceCards()
{
    if (DsnPnl_PlaceCards == this) DsnPnl_PlaceCards = nullptr;
}
