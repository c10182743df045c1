/*
 * Creates the hidden, named move-units dock; destroying it clears the global pointer only while
 * that still points to it.
 */
#include "play/TDsnPnl_MoveUnits.h"

TDsnPnl_MoveUnits* DsnPnl_MoveUnits = nullptr;

TDsnPnl_MoveUnits::TDsnPnl_MoveUnits(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_MoveUnits"));
    hide();
}

TDsnPnl_MoveUnits::~TDsnPnl_MoveUnits()
{
    if (DsnPnl_MoveUnits == this) DsnPnl_MoveUnits = nullptr;
}
