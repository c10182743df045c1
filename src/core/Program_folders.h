// The program's folders. Each ends in "/" (the program writes its paths Windows-style; see
// platform/Paths.h for how such a path becomes a local one).
#pragma once

#include <QString>

extern QString ProgramFolder;
extern QString DataFolder;
extern QString MapsFolder;
extern QString SymbolSetsFolder;
extern QString GamesFolder;
extern QString DefaultTessellarSetFile;
