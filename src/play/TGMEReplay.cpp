/*
 * Builds the replay dialog hidden; destruction nulls GMEReplay only when it points here.
 */
#include "play/TGMEReplay.h"

TGMEReplay* GMEReplay = nullptr;

TGMEReplay::TGMEReplay(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEReplay"));
    hide();
}

TGMEReplay::~TGMEReplay()
{
    if (GMEReplay == this) GMEReplay = nullptr;
}
