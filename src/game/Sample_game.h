// The sample game every build makes, on the sample map (symbols/Sample_data.h): a game master whose
// facing set shows arrows, two players, units alone and in a stack of three, a template, a force
// pool holding a unit, a deck with one card on the map and an empty hand of Red's beside it, the last
// unit of the stack flipping to the template, a terrain effects chart (woods, hills, mountains,
// towns, cities, cliffs and walls), at turn 0 (set-up).
#pragma once

#include <QString>

constexpr const char* SampleGameName = "Sample.gme";

// Writes GamesFolder + "Sample.gme" for the program folder that MakeSampleData filled (the sample
// map and sets must be there). The game names its map and unit set as the program folder's layout
// has them, so that it is found wherever the folder lies. All data are reset before and after.
// True when the file was written.
bool MakeSampleGame(const QString& programFolder);
