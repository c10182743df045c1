/*
 * Creates the elevation check dialog hidden and named; its destructor clears the global pointer
 * only while that pointer still refers to this dialog.
 */
#include "mapedit/TMAPVerifyElevations.h"

TMAPVerifyElevations* MAPVerifyElevations = nullptr;

TMAPVerifyElevations::TMAPVerifyElevations(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPVerifyElevations"));
    hide();
}

TMAPVerifyElevations::~TMAPVerifyElevations()
{
    if (MAPVerifyElevations == this) MAPVerifyElevations = nullptr;
}
