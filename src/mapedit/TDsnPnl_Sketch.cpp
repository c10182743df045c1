#include "mapedit/TDsnPnl_Sketch.h"

TDsnPnl_Sketch* DsnPnl_Sketch = nullptr;

TDsnPnl_Sketch::TDsnPnl_Sketch(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Sketch"));
    hide();
}

TDsnPnl_Sketch::~TDsnPnl_Sketch()
{
    if (DsnPnl_Sketch == this) DsnPnl_Sketch = nullptr;
}
