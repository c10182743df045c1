/*
 * Defines the single hidden symbol design panel, whose destructor clears the global pointer.
 */
#include "symedit/TDsnPnl_Symbols.h"

TDsnPnl_Symbols* DsnPnl_Symbols = nullptr;

TDsnPnl_Symbols::TDsnPnl_Symbols(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Symbols"));
    hide();
}

TDsnPnl_Symbols::~TDsnPnl_Symbols()
{
    if (DsnPnl_Symbols == this) DsnPnl_Symbols = nullptr;
}
