/*
 * Builds the tile composer window hidden and untitled; destruction clears the global pointer only
 * if it points here.
 */
#include "mapstruct/TUVOPlotsmith.h"

TUVOPlotsmith* UVOPlotsmith = nullptr;

TUVOPlotsmith::TUVOPlotsmith(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("UVOPlotsmith"));
    hide();
}

TUVOPlotsmith::~TUVOPlotsmith()
{
    if (UVOPlotsmith == this) UVOPlotsmith = nullptr;
}
