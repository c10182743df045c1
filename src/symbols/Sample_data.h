// The sample data every build makes: a terrain set of hex columns with three zoom levels and
// terrain symbols drawn here, a unit set of a few unit symbols, and a sample map of 40 x 30
// locations using every kind of layer. Everything is drawn by this program's own canvas and
// written through its own writers, the same way on every run.
#pragma once

#include <QString>

// The files, below the program folder's data folders (Program_folders.h).
constexpr const char* SampleTerrainSetName = "Sample Terrain.tst";
constexpr const char* SampleUnitSetName = "Sample Units.ust";
constexpr const char* SampleMapName = "Sample.qm3";
constexpr const char* SampleImageName = "Sample Compass.bmp";
constexpr int SampleMapColumns = 40;
constexpr int SampleMapRows = 30;

// Sets ProgramFolder to the folder (and the data folders below it, InitProgramFolders with the
// main edition's layout), then writes the terrain set into SymbolSetsFolder, the unit set beside
// it, and the map with its picture into MapsFolder. All map and symbol-set data are reset before
// and after. True when every file was written.
bool MakeSampleData(const QString& programFolder);
