// The program's two visual styles: "Aqua Light Slate" (the light scheme) and "Charcoal Dark Slate"
// (the dark one), each a palette of our own over the Fusion style.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The style of a scheme byte of the preferences: 1 light, any other value dark.
QString VisualStyleForScheme(int scheme);
// The palette of a style name (unknown names answer the light palette).
QPalette VisualStylePalette(const QString& style);
// The ring drawn round check box and radio button indicators: three fifths text, two fifths base,
// so that an indicator stands out from the window in either scheme.
QColor IndicatorRingColour(const QPalette& palette);
// Makes the style the application's style.
void ApplyVisualStyle(const QString& style);
// The style applied last ("" before any).
QString CurrentVisualStyle();
