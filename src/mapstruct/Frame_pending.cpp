/*
 * Gives GenerateTileImages a body that does nothing with its composer.
 */
#include "mapstruct/Frame_pending.h"

void GenerateTileImages(TUVOPlotsmith* /*composer*/) {}
