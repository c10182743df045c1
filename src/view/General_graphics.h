// Small routines every subsystem uses: bitmaps and pictures, symbol and piece images, and
// integer/string array helpers.
#pragma once

#include "platform/Graphics.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// ---- bitmaps and pictures ------------------------------------------------------------------
// (bitmap section: begin)
// (bitmap section: end)

// ---- integer, string and array routines -----------------------------------------------------
// (array section: begin)
// (array section: end)
