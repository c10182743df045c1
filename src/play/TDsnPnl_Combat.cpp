/*
 * Creates the hidden, named combat dock and clears the global pointer when that instance is
 * destroyed.
 */
#include "play/TDsnPnl_Combat.h"

TDsnPnl_Combat* DsnPnl_Combat = nullptr;

TDsnPnl_Combat::TDsnPnl_Combat(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Combat"));
    hide();
}

TDsnPnl_Combat::~TDsnPnl_Combat()
{
    if (DsnPnl_Combat == this) DsnPnl_Combat = nullptr;
}
