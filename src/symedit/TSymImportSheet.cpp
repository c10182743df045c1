/*
 * Defines the single hidden sheet import window, whose destructor clears the global pointer.
 */
#include "symedit/TSymImportSheet.h"

TSymImportSheet* SymImportSheet = nullptr;

TSymImportSheet::TSymImportSheet(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SymImportSheet"));
    hide();
}

TSymImportSheet::~TSymImportSheet()
{
    if (SymImportSheet == this) SymImportSheet = nullptr;
}
