/*
 * Builds the image layer window hidden and titled; destroying it resets the global pointer only
 * while that pointer still names this window.
 */
#include "mapstruct/TMAPAdjustImageLayer.h"

TMAPAdjustImageLayer* MAPAdjustImageLayer = nullptr;

TMAPAdjustImageLayer::TMAPAdjustImageLayer(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPAdjustImageLayer"));
    setWindowTitle(QStringLiteral("Image Layers"));
    hide();
}

TMAPAdjustImageLayer::~TMAPAdjustImageLayer()
{
    if (MAPAdjustImageLayer == this) MAPAdjustImageLayer = nullptr;
}
