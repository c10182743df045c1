/*
 * Creates the MAPQuickLayer dialog hidden and named, and on destruction clears the global pointer
 * if it still points at this dialog.
 */
#include "mapedit/TMAPQuickLayer.h"

TMAPQuickLayer* MAPQuickLayer = nullptr;

TMAPQuickLayer::TMAPQuickLayer(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPQuickLayer"));
    hide();
}

TMAPQuickLayer::~TMAPQuickLayer()
{
    if (MAPQuickLayer == this) MAPQuickLayer = nullptr;
}
