// Making a new map or tile from scratch, without the window: the sizes and steps the creation
// dialog shows, and the creation itself (file name and folder, terrain set, default layers, the
// map file). TMAPCreateNew gathers the choices and calls these.
#pragma once

#include "core/Symbol_set_records.h"

#include <QString>

#include <cstdint>
#include <vector>

// At least one character, and only the digits 0 to 9.
bool IsDigitString(const QString& text);

// Column and row step of every level: the cell size, except on hex-shaped sets (hexShaped != 0)
// of kind 1 (column step cell x 0.8, row step cell - 1) and kind 2 (row step cell x 0.8 - 1).
// Kind -1 gives the plain cell size on both axes.
void CalcCellSteps(const std::vector<std::int32_t>& cellSizes, int kind, int hexShaped,
                   std::vector<float>& colSteps, std::vector<float>& rowSteps);

// " Map Pixel Size: (w,h)" of cols x rows cells at the level, " Map Pixel Size: -" without levels.
QString MapPixelSizeText(const std::vector<float>& colSteps, const std::vector<float>& rowSteps, int level,
                         int cols, int rows);

// A row or column count stepped by an up-down click (direction +1 or -1) within 1 .. 32767; up
// only while (count + 1) x other stays below 63000.
int StepMapCount(int count, int other, int direction);

// Columns and rows of an area of width x height metres at `scale` metres a cell on a grid of the
// kind (kind 1: columns 0.8 x scale apart, kind 2: rows). False for a scale of 0 (no change).
bool SizeFromScale(int gridKind, int width, int height, int scale, int& cols, int& rows);

// What the creation dialog hands to the creation.
struct new_map_request {
    QString ChosenPath;                      // the answer of the save dialog
    bool Tile = false;                       // "Create as Tile"
    bool MapFolder = false;                  // "Create Folder For Map"
    bool Raw = false;                        // a new, empty terrain set for the map
    int RawGridKind = GridSquares;                     // 1 hex columns, 2 hex rows, 3 squares (raw only)
    std::vector<std::int32_t> CellSizes;     // one per zoom level (raw only)
    int Cols = 1;
    int Rows = 1;
    int BaseElevation = 0;
    QString SetFileName;                     // the existing terrain set (set mode only)
};

// The map file a creation writes: the chosen path with the extension ".qm3", inside a folder of
// its stem when `mapFolder` (that folder is `folder`, else empty).
QString NewMapFilePath(const QString& chosen, bool mapFolder, QString* folder = nullptr);

// The files a creation would write over that exist (any letter case): the map file and, for a raw
// map, its ".tst" and the sheets of that set.
bool NewMapFilesExist(const QString& mapPath, bool raw, int levels);

// Results of CreateNewMap.
enum NewMapResult {
    NewMapFailed = -1,    // the program-wide map was already replaced when it failed
    NewMapStopped = 0,    // refused or cancelled before anything changed
    NewMapCreated = 1,
};

// The whole creation: checks the size (MapSizeAllowed, with its message), makes the map folder
// ("Warning. Could not create map directory."), asks "Selected File already exists. Overwrite?"
// before writing over anything, reads the existing set's header; then, the checks passed, sets
// the map values, makes a raw map's terrain set beside it (".tst", open from then on) or opens
// the existing set (a failure gives a message), builds the default layers with the base elevation and writes the map
// file. On success MapFileName is the new file. `madePath` receives the map file's path.
NewMapResult CreateNewMap(const new_map_request& request, QString* madePath = nullptr);
