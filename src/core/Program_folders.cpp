#include "core/Program_folders.h"

QString ProgramFolder;
QString DataFolder;
QString MapsFolder;
QString SymbolSetsFolder;
QString GamesFolder;
QString DefaultTessellarSetFile;
