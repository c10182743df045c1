/*
 * An empty, hidden window; destruction clears LOSForm when it points here.
 */
#include "los/TLOSForm.h"

TLOSForm* LOSForm = nullptr;

TLOSForm::TLOSForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LOSForm"));
    hide();
}

TLOSForm::~TLOSForm()
{
    if (LOSForm == this) LOSForm = nullptr;
}
