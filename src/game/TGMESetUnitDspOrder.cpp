/*
 * Hidden unit display order dialog; the destructor sets GMESetUnitDspOrder to null only when it
 * points at this object.
 */
#include "game/TGMESetUnitDspOrder.h"

TGMESetUnitDspOrder* GMESetUnitDspOrder = nullptr;

TGMESetUnitDspOrder::TGMESetUnitDspOrder(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMESetUnitDspOrder"));
    hide();
}

TGMESetUnitDspOrder::~TGMESetUnitDspOrder()
{
    if (GMESetUnitDspOrder == this) GMESetUnitDspOrder = nullptr;
}
