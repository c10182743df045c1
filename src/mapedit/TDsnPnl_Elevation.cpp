/*
 * Builds the elevation panel hidden and clears the global pointer when that panel is destroyed.
 */
#include "mapedit/TDsnPnl_Elevation.h"

TDsnPnl_Elevation* DsnPnl_Elevation = nullptr;

TDsnPnl_Elevation::TDsnPnl_Elevation(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Elevation"));
    hide();
}

TDsnPnl_Elevation::~TDsnPnl_Elevation()
{
    if (DsnPnl_Elevation == this) DsnPnl_Elevation = nullptr;
}
