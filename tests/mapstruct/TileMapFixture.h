// Base of the tile-map tests: a terrain set of named symbols held in memory (no sheets), line
// types of every class, tiles written with the program's own map writer into a "tiles" folder of
// the test's program folder, and helpers that lay entries and read the assembled map.
#pragma once

#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <utility>
#include <vector>

class TileMapTest : public ::testing::Test {
public:
    // Line types: 0 Road, 1 Trail, 2 Hedge (side type 2 is never continued), 3 Stone Wall,
    // 4 River, 5 Stream, 6 Fence, 7 Farm Road.
    enum { Road, Trail, Hedge, Wall, River, Stream, Fence, FarmRoad };

    void SetUp() override
    {
        QelTest::ResetProgramState();
        dir_ = QelTest::ProgramDir() + "tiles/";
        QDir().mkpath(dir_);
        TerrainSymbolSets.resize(1);
        symbol_data& set = TerrainSymbolSets[0];
        set.Kind = 1;
        set.GridKind = 2;
        set.HexShaped = 1;
        set.ZoomCount = 1;
        set.Symbols.resize(100);
        for (std::size_t s = 0; s < set.Symbols.size(); ++s) set.Symbols[s].Name = QStringLiteral("Sym %1").arg(s);
        set.Symbols[1].Name = QStringLiteral("Open");
        set.Symbols[2].Name = QStringLiteral("Desert");
        set.Symbols[3].Name = QStringLiteral("Rough");
        set.Symbols[96].Name = QStringLiteral("Marsh");
        const char* names[] = {"Road", "Trail", "Hedge", "Stone Wall", "River", "Stream", "Fence", "Farm Road"};
        LineDefs.assign(8, linedefs_struct{});
        for (std::size_t i = 0; i < LineDefs.size(); ++i) LineDefs[i].LineName = QLatin1String(names[i]);
        SeedPlayRandom(1);
    }
    void TearDown() override
    {
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        QelTest::ResetProgramState();
    }

    static void Grid(int kind) { TerrainSymbolSets[0].GridKind = kind; }

    // An empty map of the size (the layers go).
    static void Open(int cols, int rows)
    {
        ClearMapLayers();
        MapData.MapCols = cols;
        MapData.MapRows = rows;
        MapData.MapHexCount = cols * rows;
        MapData.MapLoaded = 1;
    }
    static int Add(int kind, const QString& name)
    {
        const int slot = NewLayerOfType(kind);
        MapLayers[std::size_t(slot)].LayerName = name;
        MapLayers[std::size_t(slot)].OwnerTag = 1;
        LayerDrawOrder.push_back(slot);
        return slot;
    }
    static layer_struct& L(int slot) { return MapLayers[std::size_t(slot)]; }
    // The map's layer of the kind and name (-1 when none).
    static int Find(int kind, const QString& name)
    {
        for (std::int32_t s : LayerDrawOrder)
            if (L(s).LayerType == kind && L(s).LayerName == name) return s;
        return -1;
    }
    static int At(int col, int row) { return row * MapData.MapCols + col; }

    // Writes the open map as a tile file of the folder; its path.
    QString Save(const QString& name)
    {
        const QString path = dir_ + name;
        EXPECT_EQ(WriteMapFile(path), 1);
        return path;
    }
    static uvo_maps_struct Rec(const QString& file, int col, int row, int cols, int rows, int flip = 0, int mirror = 0)
    {
        uvo_maps_struct m;
        m.TileFile = file;
        m.ColOffset = col;
        m.RowOffset = row;
        m.Cols = cols;
        m.Rows = rows;
        m.GridKind = TerrainSymbolSets[0].GridKind;
        m.Flip = flip;
        m.Mirror = mirror;
        return m;
    }

    static void AnswerMessages(int n)
    {
        for (int i = 0; i < n; ++i) Dialogs::QueueButton(1, Dialogs::Kind::Message);
    }
    static std::vector<QString> Captions()
    {
        std::vector<QString> got;
        for (const auto& r : Dialogs::Asked()) got.push_back(r.title);
        return got;
    }
    static int TileSlotsLeft()
    {
        int n = 0;
        for (const layer_struct& l : MapLayers) n += l.OwnerTag == -1 ? 1 : 0;
        return n;
    }

    QString dir_;
};
