// A main window over a small map of one grid kind with named terrain symbols, the symbol panels
// created as at start-up, and helpers that move, press and release the pointer over a location.
#pragma once

#include "MainFormFixture.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class MapEditing : public MainFormFixture {
protected:
    void SetUp() override;

    // Names of the terrain symbols, by index.
    static const std::vector<const char*>& SymbolNames();
    // A map of cols x rows of the grid kind (cells of 50 pixels) with a symbols layer "Terrain"
    // (every location holding symbol 0), an elevation layer, a hex-lines and a hex-sides layer
    // and a text layer, in that draw order, and one line definition "Road".
    void MakeMap(int gridKind, int cols, int rows);
    // The window pixel of the location's cell origin.
    void CellOrigin(int location, int& x, int& y) const;
    // Moves the pointer to the cell's pixel (dx, dy), presses and releases the button there.
    void Press(int location, Qt::MouseButton button = Qt::LeftButton, int dx = 25, int dy = 25);
    void MoveTo(int location, int dx = 25, int dy = 25);
    // The map as the map file writes it.
    static QByteArray MapBytes();

    std::vector<std::int32_t>& Syms(int layer, int location);
    int symbols_ = -1, elevation_ = -1, lines_ = -1, sides_ = -1, text_ = -1;
};
