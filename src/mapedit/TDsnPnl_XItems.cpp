/*
 * Creates the remove-items design panel as a hidden, named dock window, and clears the global
 * pointer when it is destroyed.
 */
#include "mapedit/TDsnPnl_XItems.h"

TDsnPnl_XItems* DsnPnl_XItems = nullptr;

TDsnPnl_XItems::TDsnPnl_XItems(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_XItems"));
    hide();
}

TDsnPnl_XItems::~TDsnPnl_XItems()
{
    if (DsnPnl_XItems == this) DsnPnl_XItems = nullptr;
}
