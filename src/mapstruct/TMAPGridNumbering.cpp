/*
 * Builds the grid numbering window hidden and titled; destroying it resets the global pointer only
 * if that pointer names this window.
 */
#include "mapstruct/TMAPGridNumbering.h"

TMAPGridNumbering* MAPGridNumbering = nullptr;

TMAPGridNumbering::TMAPGridNumbering(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPGridNumbering"));
    setWindowTitle(QStringLiteral("Map Grid Numbering"));
    hide();
}

TMAPGridNumbering::~TMAPGridNumbering()
{
    if (MAPGridNumbering == this) MAPGridNumbering = nullptr;
}
