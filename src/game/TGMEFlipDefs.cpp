/*
 * Hidden flip definitions dialog; its destructor nulls the global pointer only when it names this
 * one.
 */
#include "game/TGMEFlipDefs.h"

TGMEFlipDefs* GMEFlipDefs = nullptr;

TGMEFlipDefs::TGMEFlipDefs(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEFlipDefs"));
    hide();
}

TGMEFlipDefs::~TGMEFlipDefs()
{
    if (GMEFlipDefs == this) GMEFlipDefs = nullptr;
}
