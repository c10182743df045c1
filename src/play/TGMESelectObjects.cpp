/*
 * Builds the select-objects dialog named and hidden; its destructor nulls GMESelectObjects only
 * while it points here.
 */
#include "play/TGMESelectObjects.h"

TGMESelectObjects* GMESelectObjects = nullptr;

TGMESelectObjects::TGMESelectObjects(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMESelectObjects"));
    hide();
}

TGMESelectObjects::~TGMESelectObjects()
{
    if (GMESelectObjects == this) GMESelectObjects = nullptr;
}
