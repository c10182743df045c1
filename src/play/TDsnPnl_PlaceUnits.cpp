/*
 * Builds the place-units dock panel named and hidden; its destructor nulls DsnPnl_PlaceUnits only
 * while that still points here.
 */
#include "play/TDsnPnl_PlaceUnits.h"

TDsnPnl_PlaceUnits* DsnPnl_PlaceUnits = nullptr;

TDsnPnl_PlaceUnits::TDsnPnl_PlaceUnits(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_PlaceUnits"));
    hide();
}

TDsnPnl_PlaceUnits::~TDsnPnl_PlaceUnits()
{
    if (DsnPnl_PlaceUnits == this) DsnPnl_PlaceUnits = nullptr;
}
