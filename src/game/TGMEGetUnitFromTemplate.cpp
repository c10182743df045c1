/*
 * Creates the hidden units-from-a-template dialog; destroying it nulls GMEGetUnitFromTemplate only
 * when that pointer still names this dialog.
 */
#include "game/TGMEGetUnitFromTemplate.h"

TGMEGetUnitFromTemplate* GMEGetUnitFromTemplate = nullptr;

TGMEGetUnitFromTemplate::TGMEGetUnitFromTemplate(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEGetUnitFromTemplate"));
    hide();
}

TGMEGetUnitFromTemplate::~TGMEGetUnitFromTemplate()
{
    if (GMEGetUnitFromTemplate == this) GMEGetUnitFromTemplate = nullptr;
}
