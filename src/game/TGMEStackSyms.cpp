/*
 * Hidden unit display settings dialog; its destructor nulls GMEStackSyms only if it points here.
 */
#include "game/TGMEStackSyms.h"

TGMEStackSyms* GMEStackSyms = nullptr;

TGMEStackSyms::TGMEStackSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEStackSyms"));
    hide();
}

TGMEStackSyms::~TGMEStackSyms()
{
    if (GMEStackSyms == this) GMEStackSyms = nullptr;
}
