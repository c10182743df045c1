// The images queued in the map creation dialog and the image layers built from them once the new
// map file exists: one layer per queued image, its picture (whole, stretched to the map, or cut
// into 3 x 3 tiles) saved as BMP files beside the map file.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TBitmap;

// One queued image.
struct ScanMap_struct {
    QString FilePath;                 // full path of the image file
    QString FileName;                 // without folder: the text of the image list
    std::int32_t X = 0;               // left on the map in pixels (0 .. 32767)
    std::int32_t Y = 0;
    std::int32_t Chop = 0;            // 1: cut into 3 x 3 tiles
    std::int32_t PasteLevel = 0;      // 0 .. 2
    std::int32_t AllLevels = 0;       // 1 once "all levels" was stored for the image; never reset
    std::int32_t ScaleToMap = 0;      // 1: stretched to the map's pixel size
};

// The name of a bitmap's pixel format as the dialog shows it ("1Bit", "4Bit", "8Bit", "24Bit",
// "32Bit").
QString PixelFormatName(const TBitmap& bitmap);

// The file of picture `part` ("01" for a whole picture, "00" .. "08" for tiles) of queued image n:
// the map file without its extension + "_L" + n + "_ZM" + zoom level count + "_" + part + ".BMP".
QString ImageLayerFilePath(const QString& mapFileName, int n, int zoomCount, const QString& part);

// Builds the image layer of queued image n for the open map (MapFileName, MapCols, MapRows and the
// terrain set of the new map), with the cell steps per level of the creation dialog. The layer is
// "Image Layer " + n, on, zoom range 10 to 200, its images pinned to the set's last level; it is
// not put in the display order. Each picture is saved beside the map; one that cannot be saved is
// reported ("File Error") and left out, and a layer that gets no picture is not made. `saved`
// receives the files written. The slot, or -1 (the image cannot be loaded, no slot, nothing saved).
int BuildImageLayerFromSource(const ScanMap_struct& source, int n, const std::vector<float>& colSteps,
                              const std::vector<float>& rowSteps, std::vector<QString>* saved = nullptr);
