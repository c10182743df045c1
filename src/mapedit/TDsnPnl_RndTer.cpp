/*
 * Builds the random terrain panel hidden and clears the global pointer when destroyed.
 */
#include "mapedit/TDsnPnl_RndTer.h"

TDsnPnl_RndTer* DsnPnl_RndTer = nullptr;

TDsnPnl_RndTer::TDsnPnl_RndTer(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_RndTer"));
    hide();
}

TDsnPnl_RndTer::~TDsnPnl_RndTer()
{
    if (DsnPnl_RndTer == this) DsnPnl_RndTer = nullptr;
}
