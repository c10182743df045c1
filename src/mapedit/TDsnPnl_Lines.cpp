/*
 * Builds the lines panel hidden and clears the global pointer when that panel is destroyed.
 */
#include "mapedit/TDsnPnl_Lines.h"

TDsnPnl_Lines* DsnPnl_Lines = nullptr;

TDsnPnl_Lines::TDsnPnl_Lines(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Lines"));
    hide();
}

TDsnPnl_Lines::~TDsnPnl_Lines()
{
    if (DsnPnl_Lines == this) DsnPnl_Lines = nullptr;
}
