// The layer store: all content of the open map.
//
// The map is a stack of layers held in one array, MapLayers, whose slot index is a layer's
// identity for the rest of the program. Free slotList (type 0) are reused by the next allocation.
// LayerDrawOrder lists the used slotList in drawing order (first drawn first, last on top) and
// CurrentLayer is the slot being edited (-1 none). A layer of a per-location kind holds one
// list (or value) per location of the map, so every lookup at a location is a direct index.
//
// This unit also holds the open-map record MapData and the header values of the map file
// (read and written by the map file unit).
#pragma once

#include "core/Sketch_records.h"
#include "platform/Graphics.h"

#include <QPoint>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

// ---- per-location entries -----------------------------------------------------------------

// One hex line leaving a location. MaskA: the half circle from north clockwise (N 0x01,
// NE 0x04, E 0x10, SE 0x40 on hex-shaped sets); MaskB: from south clockwise in falling bit
// order (S 0x80, SW 0x20, W 0x08, NW 0x02). A line between two neighbours is one entry in each.
struct hxline_struct {
    std::uint8_t LineType = 0;   // index into LineDefs
    std::uint8_t MaskA = 0;
    std::uint8_t MaskB = 0;
    bool operator==(const hxline_struct&) const = default;
};

// The sides of a location that carry one side type. A location stores only its own sides:
// hex columns SW 1, NW 2, N 4; hex rows SW 8, W 16, NW 32; squares W 64, N 128.
struct hxside_struct {
    std::uint8_t SideType = 0;   // index into LineDefs
    std::uint8_t SideBits = 0;
    bool operator==(const hxside_struct&) const = default;
};

// Font style bits of a text entry.
constexpr std::uint8_t TextBold = 16;
constexpr std::uint8_t TextItalic = 32;
constexpr std::uint8_t TextUnderline = 64;

// One text at a location.
struct text_struct {
    std::int32_t TextRef = 63000;            // 63000 for text placed with the text panel; not stored in the map file
    QString FontName;
    QString Text;
    std::int32_t TextColour = 0;
    std::vector<std::int32_t> FontSizes;     // per zoom level
    std::vector<std::int32_t> TextAnchors;   // anchor code per zoom level
    std::uint8_t FontStyle = 0;              // TextBold | TextItalic | TextUnderline
    bool operator==(const text_struct&) const = default;
};

// The per-location lists of the four list kinds of layer.
using map_ter_sym_struct = std::vector<std::int32_t>;        // terrain symbols, first drawn first
using map_hexline_type_struct = std::vector<hxline_struct>;
using map_hexside_type_struct = std::vector<hxside_struct>;
using map_text_type_struct = std::vector<text_struct>;

// The per-location items of a layer (texts, terrain symbols, elevation values), one per
// location: a vector that takes a new revision whenever it may change. Every access that could
// change it (a non-const element, iterator or member call, a copy or a move into it) marks it
// changed, and the revision asked for after that is a value no other state of any such lists
// has had, so an unchanged revision means unchanged contents: what is derived from the lists
// (the drawing's summary of the texts' sizes, the symbol copies of the view) is kept with the
// revision and is still right while the revision is the same.
std::uint64_t NewListsRevision();

// True while a zoom's sizes and anchors of the texts at the scaled slot are still to be written
// into the texts (DeferScaledTextSizes, below); any access to a text list but the renderer's
// writes them first (SettlePendingTextSizes).
extern bool TextSizesPending;
void SettlePendingTextSizes();

template <class T>
class RevisedLists {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    RevisedLists() = default;
    RevisedLists(size_type n, const value_type& x) : v_(n, x) { Touch(); }
    RevisedLists(const RevisedLists& o) : v_(o.Read()) { Touch(); }
    RevisedLists(RevisedLists&& o) noexcept : v_(std::move(o.Touch()))
    {
        Touch();
    }
    RevisedLists& operator=(const RevisedLists& o)
    {
        Touch() = o.Read();
        return *this;
    }
    RevisedLists& operator=(RevisedLists&& o) noexcept
    {
        Touch() = std::move(o.Touch());
        return *this;
    }

    RevisedLists& operator=(std::initializer_list<value_type> items)
    {
        Touch() = items;
        return *this;
    }
    RevisedLists& operator=(const std::vector<value_type>& items)
    {
        Touch() = items;
        return *this;
    }
    // A change is only marked; the new revision is taken when the revision is next asked for
    // (a loop changing every location marks it once per location, cheaply).
    std::uint64_t Revision() const
    {
        if (changed_) {
            const std::uint64_t next = NewListsRevision();
            if (steps_.size() == kTrackedRevisions) steps_.erase(steps_.begin());
            steps_.push_back(Step{revision_, next, std::move(touched_), touchedAll_});
            touched_.clear();
            touchedAll_ = false;
            revision_ = next;
            changed_ = false;
        }
        return revision_;
    }
    // The items that may have changed since the revision `since` (one Revision() gave), added to
    // `items`: known while every change since then reached its item alone (operator[] or at()
    // for writing), no more than kTrackedItems of them between two revisions, and `since` is one
    // of the last kTrackedRevisions revisions; false (`items` then tells nothing) when not known.
    bool ChangedSince(std::uint64_t since, std::vector<std::uint32_t>& items) const
    {
        Revision();
        if (since == revision_) return true;
        std::size_t at = 0;
        while (at < steps_.size() && steps_[at].from != since) ++at;
        if (at == steps_.size()) return false;
        for (; at < steps_.size(); ++at) {
            if (steps_[at].all) return false;
            items.insert(items.end(), steps_[at].items.begin(), steps_[at].items.end());
        }
        return true;
    }

    size_type size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    const value_type& operator[](size_type i) const { return Read()[i]; }
    const value_type& at(size_type i) const { return Read().at(i); }
    const value_type& front() const { return Read().front(); }
    const value_type& back() const { return Read().back(); }
    const value_type* data() const { return Read().data(); }
    const_iterator begin() const { return Read().begin(); }
    const_iterator end() const { return Read().end(); }
    const_iterator cbegin() const { return Read().cbegin(); }
    const_iterator cend() const { return Read().cend(); }
    const std::vector<value_type>& Items() const { return Read(); }
    bool operator==(const RevisedLists& o) const { return Read() == o.Read(); }
    bool operator==(const std::vector<value_type>& o) const { return Read() == o; }
    // The items as they are stored, without writing a zoom's pending text sizes into them: for
    // the renderer, which works those out for the texts it draws (PendingTextSizesOf).
    const std::vector<value_type>& AsStored() const { return v_; }

    value_type& operator[](size_type i) { return TouchItem(i)[i]; }
    value_type& at(size_type i) { return TouchItem(i).at(i); }
    value_type& front() { return Touch().front(); }
    value_type& back() { return Touch().back(); }
    value_type* data() { return Touch().data(); }
    iterator begin() { return Touch().begin(); }
    iterator end() { return Touch().end(); }
    void resize(size_type n) { Touch().resize(n); }
    void resize(size_type n, const value_type& x) { Touch().resize(n, x); }
    void assign(size_type n, const value_type& x) { Touch().assign(n, x); }
    void clear() { Touch().clear(); }
    void reserve(size_type n) { v_.reserve(n); }
    void push_back(const value_type& x) { Touch().push_back(x); }
    void push_back(value_type&& x) { Touch().push_back(std::move(x)); }
    template <class... A> value_type& emplace_back(A&&... a) { return Touch().emplace_back(std::forward<A>(a)...); }
    iterator erase(const_iterator at) { return Touch().erase(at); }
    iterator erase(const_iterator from, const_iterator to) { return Touch().erase(from, to); }
    iterator insert(const_iterator at, const value_type& x) { return Touch().insert(at, x); }
    template <class It> iterator insert(const_iterator at, It from, It to) { return Touch().insert(at, from, to); }
    void swap(RevisedLists& o) noexcept { Touch().swap(o.Touch()); }
    // The items to change as a plain vector (the revision is taken first).
    std::vector<value_type>& Edit() { return Touch(); }

private:
    // Text lists first take a zoom's pending sizes (the other kinds have none).
    const std::vector<value_type>& Read() const
    {
        if constexpr (std::is_same_v<T, std::vector<text_struct>>)
            if (TextSizesPending) SettlePendingTextSizes();
        return v_;
    }
    std::vector<value_type>& Touch()
    {
        Read();
        changed_ = true;
        touchedAll_ = true;
        return v_;
    }
    // One item reached for writing: noted among the changes since the last revision.
    std::vector<value_type>& TouchItem(size_type i)
    {
        Read();
        changed_ = true;
        if (!touchedAll_ && (touched_.empty() || touched_.back() != i)) {
            if (touched_.size() < kTrackedItems && i < std::numeric_limits<std::uint32_t>::max())
                touched_.push_back(std::uint32_t(i));
            else
                touchedAll_ = true;
        }
        return v_;
    }
    // The changes from one revision to the next: the items reached one by one, or all.
    struct Step {
        std::uint64_t from = 0, to = 0;
        std::vector<std::uint32_t> items;
        bool all = false;
    };
    static constexpr std::size_t kTrackedItems = 64, kTrackedRevisions = 8;
    std::vector<value_type> v_;
    mutable std::uint64_t revision_ = 0;   // 0: empty since made, never changed
    mutable bool changed_ = false;         // changed since the revision was last asked for
    // The items reached one by one since the revision was last asked for (all: any of them may
    // have changed), and the last revisions' steps, oldest first.
    mutable std::vector<std::uint32_t> touched_;
    mutable bool touchedAll_ = false;
    mutable std::vector<Step> steps_;
};

using TextLists = RevisedLists<map_text_type_struct>;

// ---- a zoom's text sizes, written when first read ----------------------------------------------
// A zoom to a new scale gives every text of the draw order's text layers its size and anchor at
// the terrain set's scaled slot from those at the slot's base level (ScaleLineAndTextSizes,
// symbols/Scaled_zoom.h): the base size times the factor (truncated) and the base anchor. The
// zoom command leaves that pending instead of rewriting every text of the map
// (DeferScaledTextSizes): the texts keep what they hold; the first access to a text list by
// anything but the renderer writes the values into every text the zoom covered, as the zoom
// itself would have (SettlePendingTextSizes); and the renderer, reading the lists as stored
// (AsStored), works them out for the texts it draws (PendingTextSizesOf). A list the zoom covered
// that was replaced since is left as it is.

// The size a text takes at a slot scaled by the factor from a size at another.
inline int ScaledTextSize(int size, float factor)
{
    return static_cast<int>(static_cast<double>(size) * static_cast<double>(factor));
}

// How a pass reads the texts' sizes and anchors of one text list at zoom slot z.
struct TextSlotSizes {
    int z = -1;
    int from = -1;   // >= 0: slot z's values are pending, made from slot `from` times the factor
    float factor = 1.0f;

    // What the values of slot z depend on besides the lists' revision (0: they are as stored).
    std::uint64_t Key() const;
    // The text's size and anchor at slot z; false when it holds none there.
    bool Of(const text_struct& t, int& size, int& anchor) const
    {
        if (from >= 0) {
            const std::size_t f = static_cast<std::size_t>(from);
            size = f < t.FontSizes.size() ? ScaledTextSize(t.FontSizes[f], factor) : 0;
            anchor = f < t.TextAnchors.size() ? t.TextAnchors[f] : 0;
            return true;
        }
        const std::size_t at = static_cast<std::size_t>(z);
        if (z < 0 || at >= t.FontSizes.size() || at >= t.TextAnchors.size()) return false;
        size = t.FontSizes[at];
        anchor = t.TextAnchors[at];
        return true;
    }
};

// Leaves pending, for every text layer of the draw order, each text's size at slot `to` made
// from its size at slot `from` times the factor and its anchor at `to` from the one at `from`
// (0 <= from < to), each list first grown to hold slot `to`. What a zoom left pending before is
// written first unless this one replaces all of it.
void DeferScaledTextSizes(float factor, int from, int to);
// The sizes of the lists at slot z as a pass reads them.
TextSlotSizes PendingTextSizesOf(const TextLists& lists, int z);
// One text's values at slot `to` from those at `from`, as ScaleLineAndTextSizes writes them.
void ScaleTextSizeAt(text_struct& t, float factor, int from, int to);
using SymbolLists = RevisedLists<map_ter_sym_struct>;
using ElevationValues = RevisedLists<std::int32_t>;
using LineEntryLists = RevisedLists<map_hexline_type_struct>;
using SideEntryLists = RevisedLists<map_hexside_type_struct>;

// One picture of an image layer. The record owns its bitmaps and masks: they go with it. A copy
// of the record holds bitmaps of its own, which share the pixels of the original's until either
// is drawn on (a new field goes into the copy too).
struct map_image_struct {
    std::int32_t ImageLevel = 0;
    std::int32_t ImageTransparent = 0;        // a transparency mask is built for the image
    QString ImageFile;                        // with or without folder
    std::vector<QPoint> ImagePositions;       // per zoom level
    std::vector<std::unique_ptr<TBitmap>> ImageBitmaps;   // per zoom level (null: not loaded)
    std::vector<std::unique_ptr<TBitmap>> ImageMasks;     // per zoom level
    // The level-0 picture as its file holds it: the mask blackens the see-through pixels of
    // ImageBitmaps[0], and the map writer re-saves the picture from these pixels. Shared with
    // every other image naming the same file.
    QImage ImagePicture;

    map_image_struct() = default;
    map_image_struct(const map_image_struct& other);
    map_image_struct& operator=(const map_image_struct& other);
    map_image_struct(map_image_struct&&) noexcept = default;
    map_image_struct& operator=(map_image_struct&&) noexcept = default;
    ~map_image_struct() = default;
};

// ---- layers ---------------------------------------------------------------------------------

// Layer kinds, as the map file stores them. A switch over a layer's kind names every kind and
// has no default, so that the compiler lists each place a new kind must be handled in.
enum LayerKind : std::int8_t {
    LayerFree = 0,
    LayerSymbols = 1,
    LayerHexLines = 2,
    LayerHexSides = 3,
    LayerElevation = 4,
    LayerText = 5,
    LayerGrid = 6,
    LayerImage = 7,
    LayerStoredImage = 8,   // an image layer that is stored but never drawn
    LayerObjects = 9,       // sketch objects
};
// Whether a stored value is one of the kinds above (the readers refuse any other).
constexpr bool IsLayerKind(int value) { return value >= LayerFree && value <= LayerObjects; }
// A used slot has a kind above LayerFree (compared signed).
constexpr bool IsUsedLayer(LayerKind kind) { return kind > LayerFree; }

struct layer_struct {
    LayerKind LayerType = LayerFree;          // one byte, signed; IsUsedLayer marks a used slot
    std::uint8_t LayerVisible = 0;
    std::vector<std::uint8_t> ZoomLevelVisible;
    std::uint8_t FromDefaultConfig = 0;       // made from the default layer configuration
    std::int32_t OwnerTag = 0;                // 1 the map's own, -1 a component map being merged
    QString LayerName;
    QString LayerDescription;
    std::int32_t PinnedZoomLevel = -1;
    std::int32_t ZoomFromPercent = 0;
    std::int32_t ZoomToPercent = 200;
    SymbolLists HexSymbolLists;
    LineEntryLists HexLineLists;
    SideEntryLists HexSideLists;
    TextLists HexTextLists;
    ElevationValues HexElevations;
    std::int32_t GridSymbol = -1;
    std::vector<map_image_struct> LayerImages;
    std::vector<vectortype_struct> LayerObjects;
};

// ---- the open-map record and the map file's header values -----------------------------------

// The kind of an undo step (undo_struct::undoKind): what a game undo puts back besides the game.
// Map steps are of no kind; the map's list does not keep the kind.
enum UndoKind : std::int32_t {
    UndoKindNone = -1,                   // map edits, the replay, moves to a container, set-up
                                         // editors, picking up all cards: the undo leaves the tool mode
    UndoKindPlayersOrPools = 1,          // "Edit Players", "Force Pool Actions", "Advance Turn"
    UndoKindPlaceOrMove = 100,           // placing and moving pieces, combat results (lists A and B
                                         // carry the attackers and defenders)
    UndoKindToForcePool = 200,           // moving units to a force pool
    UndoKindPlaceCards = 1000,           // the place-cards panel, which parks its state in lists A, B
    UndoKindSelectObjects = 1001,        // the select-objects window, the same way
    UndoKindEditUnitsWhilePlacing = 1100,   // "Edit Units" from the place-units panel
};
// An undo of a step of this kind ends by leaving the tool mode.
constexpr bool UndoLeavesToolMode(int kind) { return kind < 0; }

// A map undo step (the snapshot file of step i is ProgramFolder + "undo/op_" + i + ".dat").
struct undo_struct {
    QString caption;                          // shown as the Undo button's hint
    std::int32_t undoKind = 0;
    std::vector<std::int32_t> UndoListA;
    std::vector<std::int32_t> UndoListB;
    std::vector<std::int32_t> UndoLayers;     // layer slotList to switch on after the step is undone
    // The draw order when the step's snapshot was written (the snapshot holds the layers in this
    // order): tells which restored layer each slot above names.
    std::vector<std::int32_t> SnapshotOrder;
};

struct map_data_struct {
    std::uint8_t MapLoaded = 0;
    std::int32_t SelectedHex = -1;
    std::vector<undo_struct> MapUndoList;
    QString MapSpareText;                     // kept for the record layout; nothing uses it
    std::int32_t MapHexCount = 0;             // MapCols * MapRows
    std::int32_t MapCols = 0;
    std::int32_t MapRows = 0;                 // location = row * MapCols + column
    std::vector<std::int32_t> HighlightHexes;
    std::vector<std::int32_t> HighlightColours;
    std::int32_t LosZoomPercent = 100;        // line-of-sight units per location width
    std::uint8_t LosTableBuilt = 0;
};

// One line or side type.
struct linedefs_struct {
    std::int32_t LineColour = 0;              // r + g * 256 + b * 65536
    std::vector<std::int32_t> LineWidths;     // pen width per zoom level, plus one for the scaled slot
    QString LineName;
    std::int32_t PenStyle = 1;                // 1 solid, 2 dotted, 3 dash-dot, 4 dashed, 5 dash-dot-dot; 0 not drawn
    std::int32_t LineSpare = 0;               // copied along, never set
};

// One map sheet of the location numbering.
struct map_sheet_type_struct {
    std::int32_t FirstCol = 0;
    std::int32_t FirstRow = 0;
    std::int32_t LastCol = 0;                 // inclusive
    std::int32_t LastRow = 0;                 // inclusive
    QString SheetName;
    std::uint8_t SheetOptions = 0;
    std::uint8_t SheetSpare1 = 0;
    std::uint8_t SheetSpare2 = 0;
    std::uint8_t RowLabelSetting = 0;
    std::uint8_t ColLabelSetting = 0;
    std::int32_t FirstRowValue = 0;
    std::int32_t FirstColValue = 0;
};

// A base-map picture of a legacy map (three positions, one per legacy zoom level).
struct base_maps_struct {
    QString ImageName;
    QString LevelSuffix;
    std::vector<float> XPositions;
    std::vector<float> YPositions;
};

// The side or line item being placed by the lines panel (element 0); also the legacy
// per-location line and side records.
struct HexLine_struct {
    std::int32_t Location = 0;
    std::uint8_t LineType = 0;
    std::uint8_t MaskA = 0;
    std::uint8_t MaskB = 0;
};
struct HexSide_struct {
    std::int32_t Location = 0;
    std::uint8_t SideType = 0;
    std::uint8_t SideBits = 0;
};

// ---- program-wide state ---------------------------------------------------------------------

extern std::vector<layer_struct> MapLayers;
extern std::vector<std::int32_t> LayerDrawOrder;
extern std::int32_t CurrentLayer;
extern map_data_struct MapData;

extern std::uint8_t MapKind;                                  // 1 map, 3 tile
extern QString MapDescription;
extern std::array<std::uint8_t, 10> LinePriorityTable;        // type per priority slot, 255 empty
extern std::array<std::uint8_t, 10> SidePriorityTable;
extern std::vector<linedefs_struct> LineDefs;
extern std::vector<map_sheet_type_struct> MapSheets;
extern std::vector<base_maps_struct> BaseMaps;
extern std::int32_t MapFileVersion;
extern std::array<std::uint8_t, 7> MapOptionBytes;
extern std::uint8_t PrefSaveMapPosition;
extern std::uint8_t UseMapSheets;
extern std::uint8_t MapFileFlag;
extern std::vector<HexLine_struct> PendingHexLine;            // one element
extern std::vector<HexSide_struct> PendingHexSide;            // one element

// Back to the start-up state: no layers, empty records, the defaults of a new run.
void ResetLayerStoreGlobals();

// ---- map size ---------------------------------------------------------------------------------

// The value 63000 stands for "outside the map", so a map holds at most 62,999 locations.
constexpr std::int32_t OffMapHex = 63000;
constexpr std::int32_t MaxMapHexCount = 62999;

// Whether a map of cols x rows may be created or loaded (at least one column and one row, at
// most MaxMapHexCount locations). When not, `message` (if given) receives the text to show.
bool MapSizeAllowed(std::int64_t cols, std::int64_t rows, QString* message = nullptr);
QString MapSizeRefusalText(std::int64_t cols, std::int64_t rows);

// ---- slotList and layers ---------------------------------------------------------------------------

// Asked for at nearly every step of the editing and seam passes: kept inline.
inline bool IsValidLayerSlot(int slot)          // 0 <= slot < MapLayers.size()
{
    return slot >= 0 && static_cast<std::size_t>(slot) < MapLayers.size();
}
inline bool IsValidHex(int location)            // 0 <= location < MapHexCount
{
    return location >= 0 && location < MapData.MapHexCount;
}

int AllocLayerSlot();
int NewSymbolsLayer();
int NewHexLinesLayer();
int NewHexSidesLayer();
int NewElevationLayer();
int NewTextLayer();
int NewGridLayer();
int NewImageLayer();
int NewObjectsLayer(int zoomLevel);
// A new layer of the type by the functions above (sketch objects at BaseZoomLevel), not yet in
// the draw order; -1 for image layers (the image-layer form makes those) and unknown types.
int NewLayerOfType(int layerType);

// The slot a tool of the type edits: the current layer when it has the type, else the top-most
// of the type in the draw order, else a new layer put on top (types 1 to 6 and 9; a new objects
// layer is made at BaseZoomLevel). -1 for types 7 and 8 when there is none.
int GetOrCreateLayer(int layerType);
int GetOrCreateObjectsLayer();

int FindLayersOfType(int layerType, std::vector<int>& slotList);   // top-most first; result top-most or -1
int CountOrderedLayersOfType(int layerType);
int ListImageLayers(std::vector<int>& slotList);                    // types 7 and 8, slot order
bool IsLayerEditableInMode(int slot);                            // for the tool mode DesignMode
bool IsLayerEditableInMode(int slot, int designMode);
bool IsLayerUsable(int slot);

void FreeLayer(int slot);
void DeleteLayer(int slot);
void RebuildLayerOrder();
void EmptyLayer(int slot);
void ClearMapLayers();
void DeleteMapSheet(int sheet);

void ClearSymbolsLayerHexes(int slot);
void ClearHexLinesLayerHexes(int slot);
void ClearHexSidesLayerHexes(int slot);
void ClearTextLayerHexes(int slot);
void ClearHexLinesLayer(int slot);
void ClearHexSidesLayer(int slot);
void ClearTextLayer(int slot);

void CopySymbolsLayer(int src, int dst);
void CopyHexLinesLayer(int src, int dst);
void CopyHexSidesLayer(int src, int dst);
void CopyTextLayer(int src, int dst);
void CopyElevationLayer(int src, int dst);
void CopyHexLinesHex(int src, int dst, int srcHex, int dstHex);
void CopyHexSidesHex(int src, int dst, int srcHex, int dstHex);
void CopyTextHex(int src, int dst, int srcHex, int dstHex);
int AppendLayerContents(int src, int dst);

// Replaces all layers by those of the default layer configuration file (LoadDefaultLayerConfig,
// which also gives LineDefs), with the terrain set's "OPEN" and "Grid Overlay" symbols.
void CreateDefaultLayers(int baseElevation);
// The same from given lists (three parallel lists as the
// configuration file gives them). `openSymbol` fills every location of a symbols layer named
// "Surface Terrain"; `gridOverlaySymbol` becomes the symbol of every grid layer (callers pass
// FindSpecialTerrainSymbol(0) and (1)). ViewTopLeftHex becomes 0 and the elevation display
// switch (ElevationDisplayFlag) 0.
void CreateDefaultLayers(int baseElevation, const std::vector<int>& types,
                         const std::vector<int>& onFlags, const std::vector<QString>& names,
                         int openSymbol, int gridOverlaySymbol);
// The same with the terrain set's "OPEN" and "Grid Overlay" symbols (FindSpecialTerrainSymbol).
void CreateDefaultLayers(int baseElevation, const std::vector<int>& types,
                         const std::vector<int>& onFlags, const std::vector<QString>& names);

// Image layers: the level-0 bitmap of every image of every image layer (type 7) is loaded, from
// ImageFile or else from the map's folder; 1 when a file was missing. `mapFileName` is the map's
// file (empty when it has none); the forms without it use MapFileName.
// Each distinct file is decoded once and its pixels shared by every image naming it; the decoded
// pictures are kept until the next load, which takes them again while their files are unchanged
// (an undo restore does not decode them again). The pictures of one map hold at most
// MaxMapPicturePixels pixels together: the ones beyond are not loaded, with one warning.
int LoadImageLayerBitmaps();
int LoadImageLayerBitmaps(const QString& mapFileName);
// The same with another bound on the pictures' pixels together.
int LoadImageLayerBitmaps(const QString& mapFileName, std::int64_t maxPixels);
constexpr std::int64_t MaxMapPicturePixels = 64LL * 1024 * 1024;
void ClearDecodedPictures();
// How many picture files the image layers have decoded since the program started (a load that
// takes a kept picture does not count).
std::int64_t DecodedPictureCount();
// The current-zoom forms of an image (element 1 of its bitmaps and masks) are kept with the
// decoded picture they were made from, one size at a time, so that the same map read again at
// the same zoom (an undo restore) takes them instead of scaling the picture again.
// KeptScaledPicture answers false when none of that size is kept for the image's level-0 bitmap.
bool KeptScaledPicture(const map_image_struct& img, int width, int height, QImage& bitmap, QImage& mask);
void KeepScaledPicture(const map_image_struct& img, const QImage& bitmap, const QImage& mask);
void RebuildImageMask(int slot, int image, bool rebuild);
bool CreateImageMask(int slot, int image, int zoomLevel);
QString ImageFilePath();                         // the folder of MapFileName, else ProgramFolder
QString ImageFilePath(const QString& mapFileName);
QString DefaultFontName();

// The location's value in the elevation layers (the one in the highest slot when there are
// several); 5 on a map without elevation layers and off the map.
int GetHexElevation(int location);
