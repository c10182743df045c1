/*
 * Defines the single hidden image import window, whose destructor clears the global pointer.
 */
#include "symedit/TSymLoadImages.h"

TSymLoadImages* SymLoadImages = nullptr;

TSymLoadImages::TSymLoadImages(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SymLoadImages"));
    hide();
}

TSymLoadImages::~TSymLoadImages()
{
    if (SymLoadImages == this) SymLoadImages = nullptr;
}
