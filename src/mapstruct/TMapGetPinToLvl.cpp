/*
 * Builds the window hidden and untitled; destroying it clears the global pointer only when that
 * pointer names this one.
 */
#include "mapstruct/TMapGetPinToLvl.h"

TMapGetPinToLvl* MapGetPinToLvl = nullptr;

TMapGetPinToLvl::TMapGetPinToLvl(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MapGetPinToLvl"));
    hide();
}

TMapGetPinToLvl::~TMapGetPinToLvl()
{
    if (MapGetPinToLvl == this) MapGetPinToLvl = nullptr;
}
