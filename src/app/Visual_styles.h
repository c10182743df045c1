// The program's two visual styles: "Aqua Light Slate" (the light scheme) and "Charcoal Dark Slate"
// (the dark one), each a palette of our own over the Fusion style.
#pragma once

#include <QPalette>
#include <QString>

// The style of a scheme byte of the preferences: 1 light, any other value dark.
QString VisualStyleForScheme(int scheme);
// The palette of a style name (unknown names answer the light palette).
QPalette VisualStylePalette(const QString& style);
// Makes the style the application's style.
void ApplyVisualStyle(const QString& style);
// The style applied last ("" before any).
QString CurrentVisualStyle();
