/*
 * Lists in a grid what the map's layers hold at the selected location. FillLocationGrid walks each
 * layer and adds one row per symbol, hex line, hex side or text. For each row it records, in the
 * parallel Row vectors, the layer slot, list index, kind, owning location and side bits, which
 * lead back to the stored record. The clear buttons change MapLayers through those vectors or
 * through the Clear* functions, set MapModified, redraw with RefreshMap and then refill the grid,
 * so the vectors are rebuilt after every change. FormActivate runs on the first show and hides the
 * clear buttons outside MapCreationMode.
 */
#include "view/forms/TMAPHexInfo.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"
#include "state/Main_window.h"
#include "platform/Form_place.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <array>

namespace {

// These are direction words indexed by bit number: bit b of MaskA picks kLineWordsA[b], and bit b
// of MaskB picks kLineWordsB[b]. Each word carries its own trailing space.
const char* const kLineWordsA[] = {"N ", "NNE ", "NE ", "ENE ", "E ", "ESE ", "SE ", "SSE "};
const char* const kLineWordsB[] = {"NNW ", "NW ", "WNW ", "W ", "WSW ", "SW ", "SSW ", "S "};
// Side words for bit b: kOwnSideWords is used when the record sits on the selected location,
// kNeighbourSideWords when it sits on a neighbour. Each index pairs opposite directions, e.g. bit
// 0 is SW seen from its own location and NE seen from the neighbour.
const char* const kOwnSideWords[] = {"SW ", "NW ", "N ", "SW ", "W ", "NW ", "W ", "N "};
const char* const kNeighbourSideWords[] = {"NE ", "SE ", "S ", "NE ", "E ", "SE ", "E ", "S "};

// Only the first terrain set is consulted. "Unknown" is returned when there are no sets, the
// number is negative or 63000 or more, or the number lies past that set's end.
QString TerrainSymbolName(int s)
{
    if (TerrainSymbolSets.empty() || s < 0 || s >= 63000) return QStringLiteral("Unknown");
    const symbol_data& set = TerrainSymbolSets[0];
    if (s >= static_cast<int>(set.Symbols.size())) return QStringLiteral("Unknown");
    return set.Symbols[std::size_t(s)].Name;
}

// Any type outside LineDefs gives "Unknown" rather than indexing past the vector.
QString LineDefName(int type)
{
    if (type < 0 || type >= static_cast<int>(LineDefs.size())) return QStringLiteral("Unknown");
    return LineDefs[std::size_t(type)].LineName;
}

}  // namespace

// Adds words for bits 0 to 7 in bit order, and adds " to " only when maskB has a bit set. For
// example, maskA 0b101 with maskB 0b1 gives "Hex Line N NE  to NNW ". Bits above 7 are ignored.
QString HexLineTypeText(int maskA, int maskB)
{
    QString t = QStringLiteral("Hex Line ");
    for (int b = 0; b < 8; ++b)
        if (maskA & (1 << b)) t += QLatin1String(kLineWordsA[b]);
    if (maskB != 0) t += QStringLiteral(" to ");
    for (int b = 0; b < 8; ++b)
        if (maskB & (1 << b)) t += QLatin1String(kLineWordsB[b]);
    return t;
}

// For example, sideBits 0b10001 gives "Hex Side SW W " for the record's own location and "Hex Side
// NE E " for a neighbour's record.
QString HexSideTypeText(int sideBits, bool ownSide)
{
    QString t = QStringLiteral("Hex Side ");
    for (int b = 0; b < 8; ++b)
        if (sideBits & (1 << b)) t += QLatin1String(ownSide ? kOwnSideWords[b] : kNeighbourSideWords[b]);
    return t;
}

TMAPHexInfo::TMAPHexInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPHexInfo"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Loc Information: "));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    resize(420, 260);

    // The grid starts with two rows; FillLocationGrid cuts it to one and grows it one row at a
    // time.
    ObjGrd = new QTableWidget(2, 3, this);
    ObjGrd->setObjectName(QStringLiteral("ObjGrd"));
    ObjGrd->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Layer Name")});
    ObjGrd->verticalHeader()->hide();
    ObjGrd->verticalHeader()->setDefaultSectionSize(14);
    ObjGrd->verticalHeader()->setMinimumSectionSize(14);
    ObjGrd->horizontalHeader()->setDefaultSectionSize(120);
    ObjGrd->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ObjGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
    ObjGrd->setSelectionMode(QAbstractItemView::SingleSelection);
    ObjGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ObjGrd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ClrElmBtn = new QPushButton(QStringLiteral("Clear Element"), this);
    ClrElmBtn->setObjectName(QStringLiteral("ClrElmBtn"));
    ClrSecBtn = new QPushButton(QStringLiteral("Clear Type"), this);
    ClrSecBtn->setObjectName(QStringLiteral("ClrSecBtn"));
    ClrHexBtn = new QPushButton(QStringLiteral("Clear All"), this);
    ClrHexBtn->setObjectName(QStringLiteral("ClrHexBtn"));
    ExitBtn = new QPushButton(QStringLiteral("Done"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setDefault(true);

    // The clicked cell's row and column are ignored; ObjGrdClick reads the grid's current row
    // instead.
    connect(ObjGrd, &QTableWidget::cellClicked, this, [this] { ObjGrdClick(); });
    connect(ClrElmBtn, &QPushButton::clicked, this, &TMAPHexInfo::ClrElmBtnClick);
    connect(ClrSecBtn, &QPushButton::clicked, this, &TMAPHexInfo::ClrSecBtnClick);
    connect(ClrHexBtn, &QPushButton::clicked, this, &TMAPHexInfo::ClrHexBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TMAPHexInfo::ExitBtnClick);
}

// The grid fills the window minus a 4-pixel margin and a 40-pixel strip at the bottom. The buttons
// sit 31 pixels above the bottom edge, and Done follows the right edge as the width changes.
void TMAPHexInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    ObjGrd->setGeometry(4, 4, w - 8, h - 40);
    const int y = h - 31;
    ClrElmBtn->setGeometry(4, y, 100, 25);
    ClrSecBtn->setGeometry(108, y, 90, 25);
    ClrHexBtn->setGeometry(202, y, 90, 25);
    ExitBtn->setGeometry(w - 79, y, 75, 25);
}

void TMAPHexInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreFormOver(this, nullptr);
    // Loads the list only on the first show.
    if (!activated_) FormActivate();
}

void TMAPHexInfo::SetButtonsEnabled(bool on)
{
    ClrElmBtn->setEnabled(on);
    ClrSecBtn->setEnabled(on);
    ClrHexBtn->setEnabled(on);
}

int TMAPHexInfo::GridSelectedRow() const { return ObjGrd->currentRow(); }

void TMAPHexInfo::FormActivate()
{
    activated_ = true;
    // The clear buttons exist only in MapCreationMode; in other modes the window just lists.
    const bool design = ProgramMode == MapCreationMode;
    ClrElmBtn->setVisible(design);
    ClrSecBtn->setVisible(design);
    ClrHexBtn->setVisible(design);
    setWindowTitle(QStringLiteral("Loc Information: ") + QString::number(MapData.SelectedHex));
    FillLocationGrid();
    SelectedEntry = -1;
    // When there is at least one row, the first is selected and the buttons are enabled. With no
    // rows, SelectedEntry stays -1, and FillLocationGrid has already disabled the grid and the
    // buttons.
    if (!RowKind.empty()) {
        SelectedEntry = 0;
        ObjGrd->setCurrentCell(0, 0);
        SetButtonsEnabled(true);
    }
}

void TMAPHexInfo::FillLocationGrid()
{
    const int L = MapData.SelectedHex;
    ObjGrd->clearContents();
    // clearContents keeps the row count, so it is set back to one here. An empty location
    // therefore shows one blank row while RowKind is empty.
    ObjGrd->setRowCount(1);
    RowLayer.clear();
    RowItem.clear();
    RowKind.clear();
    RowLocation.clear();
    RowBits.clear();

    // Writes one grid row and pushes one entry onto each of the five Row vectors, keeping them the
    // same length. The row index is RowKind's size, so the grid grows only past its first row.
    auto addRow = [this](const QString& name, const QString& type, const QString& layerName, int layer, int item,
                         int kind, int location, int bits) {
        const int row = static_cast<int>(RowKind.size());
        if (row >= ObjGrd->rowCount()) ObjGrd->setRowCount(row + 1);
        ObjGrd->setItem(row, 0, new QTableWidgetItem(name));
        ObjGrd->setItem(row, 1, new QTableWidgetItem(type));
        ObjGrd->setItem(row, 2, new QTableWidgetItem(layerName));
        RowLayer.push_back(layer);
        RowItem.push_back(item);
        RowKind.push_back(kind);
        RowLocation.push_back(location);
        RowBits.push_back(bits);
    };

    // A location outside 0 to MapHexCount-1 lists nothing. Each per-location list is also
    // range-checked, because a layer's vector may be shorter than the map.
    const bool onMap = L >= 0 && L < MapData.MapHexCount;
    for (int slot = 0; onMap && slot < static_cast<int>(MapLayers.size()); ++slot) {
        const layer_struct& layer = MapLayers[std::size_t(slot)];
        switch (layer.LayerType) {
        case LayerSymbols:
            if (L < static_cast<int>(layer.HexSymbolLists.size())) {
                const auto& list = layer.HexSymbolLists[std::size_t(L)];
                for (int i = 0; i < static_cast<int>(list.size()); ++i)
                    addRow(TerrainSymbolName(list[std::size_t(i)]), QStringLiteral("Symbol"), layer.LayerName, slot, i,
                           1, L, 0);
            }
            break;
        case LayerHexLines:
            if (L < static_cast<int>(layer.HexLineLists.size())) {
                const auto& list = layer.HexLineLists[std::size_t(L)];
                for (int i = 0; i < static_cast<int>(list.size()); ++i) {
                    const hxline_struct& e = list[std::size_t(i)];
                    addRow(LineDefName(e.LineType), HexLineTypeText(e.MaskA, e.MaskB), layer.LayerName, slot, i, 2, L,
                           0);
                }
            }
            break;
        case LayerHexSides: {
            // A side of this location may be stored on this location or on a neighbour, and
            // GetHexSideOwners reports where. Slots 1 to 6 are read, a zero Bit means that slot
            // has no side here, and slot 0 is not read.
            std::array<SideOwner_struct, 7> owners;
            GetHexSideOwners(L, owners);
            // The owners in increasing location order, each with its records in order.
            std::vector<int> order;
            for (int r = 1; r < 7; ++r)
                if (owners[std::size_t(r)].Bit != 0) order.push_back(r);
            // stable_sort keeps slots that share an owner in slot order. For example, owners 12,
            // 10 and 12 in slots 1 to 3 give the order 2, 1, 3.
            std::stable_sort(order.begin(), order.end(),
                             [&owners](int a, int b) { return owners[std::size_t(a)].Owner < owners[std::size_t(b)].Owner; });
            for (const int r : order) {
                const int k = owners[std::size_t(r)].Owner;
                const int bit = owners[std::size_t(r)].Bit;
                // An owner with no list in this layer is skipped.
                if (k < 0 || k >= static_cast<int>(layer.HexSideLists.size())) continue;
                const auto& list = layer.HexSideLists[std::size_t(k)];
                for (int i = 0; i < static_cast<int>(list.size()); ++i) {
                    const hxside_struct& e = list[std::size_t(i)];
                    // Only records containing the shared bit are listed. A record on the selected
                    // location shows all its bits; a neighbour's record shows only the shared bit.
                    // That bit is kept in RowBits so that Clear Element removes just it.
                    if (!(e.SideBits & bit)) continue;
                    const bool own = k == L;
                    const int bits = own ? e.SideBits : (e.SideBits & bit);
                    addRow(LineDefName(e.SideType), HexSideTypeText(bits, own), layer.LayerName, slot, i, 3, k, bits);
                }
            }
            break;
        }
        case LayerText:
            if (L < static_cast<int>(layer.HexTextLists.size())) {
                const auto& list = layer.HexTextLists[std::size_t(L)];
                for (int i = 0; i < static_cast<int>(list.size()); ++i)
                    addRow(list[std::size_t(i)].Text, QStringLiteral("Text"), layer.LayerName, slot, i, 5, L, 0);
            }
            break;
        // These layer types add no rows.
        case LayerFree:
        case LayerElevation:
        case LayerGrid:
        case LayerImage:
        case LayerStoredImage:
        case LayerObjects:
            break;
        }
    }
    // With no rows, the grid and clear buttons are disabled so nothing can be selected or cleared.
    const bool any = !RowKind.empty();
    ObjGrd->setEnabled(any);
    SetButtonsEnabled(any);
}

// Returns an empty string for a cell with no item, such as the blank row of an empty location.
QString TMAPHexInfo::CellText(int row, int column) const
{
    const QTableWidgetItem* it = ObjGrd->item(row, column);
    return it ? it->text() : QString();
}

// Enables Clear Element and Clear Type; Clear All is left as it was.
void TMAPHexInfo::ObjGrdClick()
{
    SelectedEntry = GridSelectedRow();
    ClrElmBtn->setEnabled(true);
    ClrSecBtn->setEnabled(true);
}

// MapModified is set even when no valid row is selected. The row's layer slot, location and list
// index find the record, and each index is range-checked, so a row that no longer matches removes
// nothing.
void TMAPHexInfo::ClrElmBtnClick()
{
    MapModified = 1;
    const int row = GridSelectedRow();
    SelectedEntry = row;
    if (row >= 0 && row < static_cast<int>(RowKind.size())) {
        const int slot = RowLayer[std::size_t(row)];
        const int loc = RowLocation[std::size_t(row)];
        const int item = RowItem[std::size_t(row)];
        if (slot >= 0 && slot < static_cast<int>(MapLayers.size())) {
            layer_struct& layer = MapLayers[std::size_t(slot)];
            // Erases entry item from the list at loc in any per-location list-of-lists, doing
            // nothing if either index is out of range.
            auto eraseAt = [item, loc](auto& lists) {
                if (loc < 0 || loc >= static_cast<int>(lists.size())) return;
                auto& list = lists[std::size_t(loc)];
                if (item >= 0 && item < static_cast<int>(list.size())) list.erase(list.begin() + item);
            };
            switch (RowKind[std::size_t(row)]) {
            case 1: eraseAt(layer.HexSymbolLists); break;
            case 2: eraseAt(layer.HexLineLists); break;
            case 3: {
                if (loc < 0 || loc >= static_cast<int>(layer.HexSideLists.size())) break;
                auto& list = layer.HexSideLists[std::size_t(loc)];
                if (item < 0 || item >= static_cast<int>(list.size())) break;
                hxside_struct& e = list[std::size_t(item)];
                // Only the row's own sides go; a neighbour keeps its other sides.
                e.SideBits = static_cast<std::uint8_t>(e.SideBits & ~RowBits[std::size_t(row)]);
                if (e.SideBits == 0 || loc == MapData.SelectedHex) list.erase(list.begin() + item);
                break;
            }
            case 5: eraseAt(layer.HexTextLists); break;
            default: break;
            }
        }
    }
    // List indexes shift after an erase, so the grid is rebuilt from MapLayers. The selection
    // stays on the same row number, clamped to the new last row: deleting row 4 of five selects
    // row 3.
    RefreshMap(MainForm);
    FillLocationGrid();
    if (ObjGrd->rowCount() >= 1 && !RowKind.empty()) {
        int keep = row < 0 ? 0 : row;
        if (keep >= static_cast<int>(RowKind.size())) keep = static_cast<int>(RowKind.size()) - 1;
        ObjGrd->setCurrentCell(keep, 0);
        SelectedEntry = keep;
    }
}

// Clears the selected row's kind from the whole selected location. An out-of-range row returns
// before MapModified is set.
void TMAPHexInfo::ClrSecBtnClick()
{
    const int row = GridSelectedRow();
    if (row < 0 || row >= static_cast<int>(RowKind.size())) return;
    MapModified = 1;
    const int L = MapData.SelectedHex;
    switch (RowKind[std::size_t(row)]) {
    case 1: ClearHexSymbols(L, -1); break;
    case 2: ClearHexLines(L, -1); break;
    case 3: ClearHexSides(L, -1); break;
    case 5: ClearHexText(L, -1); break;
    default: break;
    }
    RefreshMap(MainForm);
    FillLocationGrid();
}

// Clears everything at the selected location, refills the grid and then disables the clear
// buttons.
void TMAPHexInfo::ClrHexBtnClick()
{
    MapModified = 1;
    ClearHex(MapData.SelectedHex, -1);
    RefreshMap(MainForm);
    FillLocationGrid();
    SetButtonsEnabled(false);
}

// Closes with result 1.
void TMAPHexInfo::ExitBtnClick() { done(1); }
