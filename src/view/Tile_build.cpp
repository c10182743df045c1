/*
 * Rebuilds a set of map tiles from the saved tile list and drives the unattended build.
 * RestoreTessellarSet loads the first tile as a map, then registers each further tile through
 * MapFileName. It copies each saved placement onto the entry that loading or registering produced.
 * BuildTessellarMap then assembles the set, and WriteAssembledMap stores it.
 */
#include "view/Tile_build.h"

#include "core/Map_file.h"
#include "mapstruct/Tile_assembly.h"
#include "mapstruct/Tile_source.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "state/View_state.h"
#include "view/Map_commands.h"

// Returns -1 when every tile was restored and the index of the first failed tile otherwise; an
// empty saved list gives 0. SkipTile goes on past failures, the other rules stop at the first one,
// and EmptyList also clears the live list on failure.
int RestoreTessellarSet(TMainForm* form, const QString& sourcePath, TileSetFailure rule)
{
    // The loop reads from this saved copy, while loading and registering fill the live list.
    TessellarMapsSaved = TessellarMaps;
    if (TessellarMapsSaved.empty()) return 0;
    auto failed = [rule](int i) {
        if (rule == TileSetFailure::EmptyList) TessellarMaps.clear();
        return i;
    };
    const QString first = FindTileFile(TessellarMapsSaved.front().TileFile, sourcePath);
    if (first.isEmpty() || LoadMap(form, first, MapOpening::Tool) < 1) return failed(0);
    if (TessellarMaps.empty()) return failed(0);
    AdoptSavedPlacement(TessellarMaps.front(), TessellarMapsSaved.front());
    const QString mapFile = MapFileName;

    int firstFailure = -1;
    for (std::size_t i = 1; i < TessellarMapsSaved.size(); ++i) {
        const QString path = FindTileFile(TessellarMapsSaved[i].TileFile, sourcePath);
        bool registered = false;
        if (!path.isEmpty()) {
            // Registering reads MapFileName, so it is pointed at each tile in turn and set back to
            // the loaded map's name after the loop.
            MapFileName = path;
            registered = RegisterTileFromMapFile() == 1;
        }
        if (registered) {
            AdoptSavedPlacement(TessellarMaps.back(), TessellarMapsSaved[i]);
            continue;
        }
        if (firstFailure < 0) firstFailure = static_cast<int>(i);
        if (rule != TileSetFailure::SkipTile) break;
    }
    MapFileName = mapFile;
    return firstFailure < 0 ? -1 : failed(firstFailure);
}

bool RunUnattendedTileBuild(TMainForm* form)
{
    Dialogs::SetUnattended(true);
    const QString source = HandOffBuildFile;
    auto stop = [&](const QString& why) {
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("The tile map was not built: ") + why);
        return false;
    };
    if (source.isEmpty() || !HasExtension(source, ".qg3") || !LocalFileExists(source))
        return stop(QStringLiteral("the tile-map source file \"%1\" does not exist or is no .qg3 file.").arg(source));
    if (ReadTessellarSource(source) <= 0)
        return stop(QStringLiteral("the tile-map source file \"%1\" could not be read.").arg(source));
    const int missing = RestoreTessellarSet(form, source, TileSetFailure::Stop);
    if (missing >= 0) {
        const QString tile = static_cast<std::size_t>(missing) < TessellarMapsSaved.size()
                                 ? TessellarMapsSaved[static_cast<std::size_t>(missing)].TileFile
                                 : QString();
        return stop(QStringLiteral("the tile \"%1\" could not be opened.").arg(tile));
    }
    if (!BuildTessellarMap(1, 1, 1)) return stop(QStringLiteral("the tiles could not be assembled."));
    // Written as the composer's "Save Map Set" writes it: a map, not a tile.
    HandOffBuildFile = ChangeFileExt(source, QStringLiteral(".QM3"));
    return WriteAssembledMap(HandOffBuildFile) == 1;
}
