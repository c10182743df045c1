/*
 * Builds the symbol placement panel hidden and clears the global pointer when that panel is
 * destroyed.
 */
#include "mapedit/TDsnPnl_PlaceSyms.h"

TDsnPnl_PlaceSyms* DsnPnl_PlaceSyms = nullptr;

TDsnPnl_PlaceSyms::TDsnPnl_PlaceSyms(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_PlaceSyms"));
    hide();
}

TDsnPnl_PlaceSyms::~TDsnPnl_PlaceSyms()
{
    if (DsnPnl_PlaceSyms == this) DsnPnl_PlaceSyms = nullptr;
}
