// A small open map for the layer window tests: a terrain set of named symbols (no sheets), one
// line type "Road" and one "River", and layers built by the test.
#pragma once

#include "QelTest.h"
#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        TerrainSymbolSets.resize(1);
        symbol_data& set = TerrainSymbolSets[0];
        set.Kind = 1;
        set.GridKind = 1;
        set.ZoomCount = 1;
        const std::vector<QString> names = SymbolNames();
        set.Symbols.resize(names.size());
        for (std::size_t s = 0; s < names.size(); ++s) set.Symbols[s].Name = names[s];
        MapData.MapCols = 4;
        MapData.MapRows = 3;
        MapData.MapHexCount = 12;
        MapData.MapLoaded = 1;
        LineDefs.assign(2, linedefs_struct{});
        LineDefs[0].LineName = QStringLiteral("Road");
        LineDefs[1].LineName = QStringLiteral("River");
        MapModified = 0;
    }
    void TearDown() override { QelTest::ResetProgramState(); }

    // Index 7 and 12 share the name "Woods"; 20 and 21 are rotation symbols of 3 and 1000 (the
    // latter not a symbol of the set); 22 names a symbol beyond three digits.
    static std::vector<QString> SymbolNames()
    {
        std::vector<QString> n(24);
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = QStringLiteral("Sym %1").arg(i);
        n[5] = QStringLiteral("Hill");
        n[7] = n[12] = QStringLiteral("Woods");
        n[20] = QStringLiteral("<SysURS 3-F");
        n[21] = QStringLiteral("<SysURS 1000-M");
        n[22] = QStringLiteral("<SysURS 13-B");
        return n;
    }

    // A layer of the kind put on top of the display order, named.
    static int Add(int kind, const QString& name)
    {
        int slot = -1;
        switch (kind) {
        case LayerSymbols: slot = NewSymbolsLayer(); break;
        case LayerHexLines: slot = NewHexLinesLayer(); break;
        case LayerHexSides: slot = NewHexSidesLayer(); break;
        case LayerElevation: slot = NewElevationLayer(); break;
        case LayerText: slot = NewTextLayer(); break;
        case LayerImage: slot = NewImageLayer(); break;
        default: slot = NewGridLayer(); break;
        }
        MapLayers[std::size_t(slot)].LayerName = name;
        LayerDrawOrder.push_back(slot);
        return slot;
    }
    static layer_struct& L(int slot) { return MapLayers[std::size_t(slot)]; }
    static std::vector<int> Order() { return {LayerDrawOrder.begin(), LayerDrawOrder.end()}; }
    static text_struct Text(const QString& t, int size = 10)
    {
        text_struct e;
        e.Text = t;
        e.FontName = QStringLiteral("Serif");
        e.TextColour = 255;
        e.FontSizes = {size, size};
        e.TextAnchors = {1, 2};
        e.FontStyle = TextBold;
        return e;
    }
};
