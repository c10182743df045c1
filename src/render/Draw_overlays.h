// Marks a drawing pass adds after the layers and unit stacks: location group numbers of the area
// fill tool, the structured-move trail, highlight circles and the line of sight with its "S" and
// "T" markers. All go into the pass's target only; positions come from PassHexPos with the
// centre flag, relative to the pass origin.
#pragma once

#include "platform/Graphics.h"
#include "render/Render_pass.h"

#include <QString>

// The text centred in the cell at (x, y); nothing below a cell size of 24. The three colour
// values are not used.
// How far past its cell a group number of at most `chars` characters can reach (0 while none is
// drawn at this cell size).
int GroupNumberReach(int chars);
// How far past its cell a highlight circle reaches (0 without highlights).
int HighlightReach();
void DrawMapText(const RenderPass& pass, int x, int y, TColor c1, TColor c2, TColor c3, const QString& text);
// A circle a quarter larger than the cell around every location of HighlightHexes.
void DrawHexHighlights(const RenderPass& pass);
// The trail of MovePath: a red dot at the start, red segments between the centres.
void DrawPathLine(const RenderPass& pass);
// The line of sight between LosLineFromHex and LosLineToHex and its two markers.
void DrawLosMarkers(const RenderPass& pass);
// A white 5-pixel line between the two centres.
void DrawLosLine(const RenderPass& pass, int fromHex, int toHex);
// A circle of diameter d on the location's centre, with the text centred in it when d >= 8.
void DrawHexMarker(const RenderPass& pass, int h, int d, TColor penColour, int penWidth, TColor brushColour,
                   TBrushStyle brushStyle, TColor fontColour, const QString& text);
