/*
 * Hidden card groups dialog and its global pointer, cleared on destruction only when it points
 * here.
 */
#include "game/TGMECardClasses.h"

TGMECardClasses* GMECardClasses = nullptr;

TGMECardClasses::TGMECardClasses(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMECardClasses"));
    hide();
}

TGMECardClasses::~TGMECardClasses()
{
    if (GMECardClasses == this) GMECardClasses = nullptr;
}
