/*
 * Creates the text design panel as a hidden, named dock window, and clears the global pointer when
 * it is destroyed.
 */
#include "mapedit/TDsnPnl_Text.h"

TDsnPnl_Text* DsnPnl_Text = nullptr;

TDsnPnl_Text::TDsnPnl_Text(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Text"));
    hide();
}

TDsnPnl_Text::~TDsnPnl_Text()
{
    if (DsnPnl_Text == this) DsnPnl_Text = nullptr;
}
