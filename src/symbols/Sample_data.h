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
// The tile-map edition's layout, below the program folder: "Zul Shared/Tilewright/" with the
// Tessellar set in "Symbol Set/" and two tiles of the same size in "Tiles/" (its "System/" palette
// comes from data/).
constexpr const char* TilewrightSetName = "uvomap horizontal hex.tst";
constexpr const char* SampleTileName = "Sample Tile.qm3";
constexpr const char* SecondSampleTileName = "Sample Tile 2.qm3";
constexpr int SampleTileColumns = 12;
constexpr int SampleTileRows = 10;

// The default layer configuration that new maps start with, below the program folder.
constexpr const char* DefaultLayerConfigFile = "system/Default Layer Config.dlc";
// Levels for which its line types carry a width.
constexpr int DefaultConfigLevels = 10;

// Sets ProgramFolder to the folder (and the data folders below it, InitProgramFolders with the
// main edition's layout), then writes the terrain set into SymbolSetsFolder, the unit set beside
// it, the map with its picture into MapsFolder and the default layer configuration. All map and
// symbol-set data are reset before and after. True when every file was written.
bool MakeSampleData(const QString& programFolder);

// Writes the tile-map edition's set (hex rows) and the two tiles on it below
// programFolder + "Zul Shared/Tilewright/"; ProgramFolder and the data folders are left alone.
// All map and symbol-set data are reset before and after. True when every file was written.
bool MakeTilewrightData(const QString& programFolder);
