/*
 * Keeps the map's layers in the global slot vector MapLayers, with the draw order, the current
 * layer and the other map-wide settings beside it, and the routines that make, free, clear, copy
 * and append layer contents. A freed slot keeps its place with type LayerFree until AllocLayerSlot
 * reuses it, and LayerDrawOrder lists the slots in use. A zoom's scaled text sizes are not written
 * at once: DeferScaledTextSizes records the rule and the text lists it covers with their
 * revisions, PendingTextSizesOf lets readers apply it meanwhile, and SettlePendingTextSizes writes
 * it later. Image layers share decoded pictures through a cache checked against each file's path,
 * size and time, within a pixel budget, and their see-through masks are built from the kept
 * original pixels.
 */
#include "core/Layer_store.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Graphics_raster.h"
#include "platform/Paths.h"
#include "core/Symbol_set_records.h"
#include "state/Tool_state.h"
#include "state/View_state.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <type_traits>

// Indexed by slot number; a slot of type LayerFree is unused and is handed out again by
// AllocLayerSlot before the vector grows.
std::vector<layer_struct> MapLayers;

namespace {
std::uint64_t g_textListsRevision = 0;
}

// Pre-increments, so the first revision handed out is 1 and later calls never repeat an earlier
// value.
std::uint64_t NewListsRevision() { return ++g_textListsRevision; }

// ---- a zoom's text sizes, written when first read ----

bool TextSizesPending = false;

namespace {

// The text sizes a zoom left pending: the rule, and each text list it covers as it was then
// (its slot, the lists themselves and their revision: a list changed since was written first).
struct PendingTextSizes {
    // The pending rule: the size at slot `to` becomes ScaledTextSize of the size at slot `from`
    // times factor; `to` -1 is compared against by PendingTextSizesOf when nothing is pending.
    float factor = 1.0f;
    int from = -1, to = -1;
    struct Covered {
        int slot = -1;
        const TextLists* lists = nullptr;
        std::uint64_t revision = 0;
        // Defaulted equality over slot, address and revision, which std::find in
        // DeferScaledTextSizes relies on to tell whether a list is still covered unchanged.
        bool operator==(const Covered&) const = default;
    };
    std::vector<Covered> covered;
};
PendingTextSizes g_pendingTextSizes;

// Walks LayerDrawOrder, skipping out-of-range slots and non-text layers, and records each text
// layer's lists by address with their current revision.
std::vector<PendingTextSizes::Covered> TextListsOfDrawOrder()
{
    std::vector<PendingTextSizes::Covered> covered;
    for (const std::int32_t l : LayerDrawOrder) {
        if (l < 0 || l >= static_cast<int>(MapLayers.size()) || MapLayers[static_cast<std::size_t>(l)].LayerType != LayerText)
            continue;
        const TextLists& lists = MapLayers[static_cast<std::size_t>(l)].HexTextLists;
        covered.push_back({l, &lists, lists.Revision()});
    }
    return covered;
}

}  // namespace

// Grows both per-slot vectors with zeros so slot `to` exists, then copies from `from` only where
// that slot exists. Example: FontSizes {12}, from 0, to 2, factor 1.5 gives {12, 0,
// ScaledTextSize(12, 1.5)}; negative slots change nothing.
void ScaleTextSizeAt(text_struct& t, float factor, int from, int to)
{
    if (from < 0 || to < 0) return;
    const std::size_t f = static_cast<std::size_t>(from), at = static_cast<std::size_t>(to);
    if (t.FontSizes.size() <= at) t.FontSizes.resize(at + 1, 0);
    if (t.TextAnchors.size() <= at) t.TextAnchors.resize(at + 1, 0);
    if (f < t.FontSizes.size()) t.FontSizes[at] = ScaledTextSize(t.FontSizes[f], factor);
    if (f < t.TextAnchors.size()) t.TextAnchors[at] = t.TextAnchors[f];
}

void SettlePendingTextSizes()
{
    if (!TextSizesPending) return;
    // Cleared first: the lists are read and written here.
    TextSizesPending = false;
    // The pending record is moved out and the global reset before any list is written, so
    // PendingTextSizesOf sees nothing pending while this runs.
    const PendingTextSizes p = std::move(g_pendingTextSizes);
    g_pendingTextSizes = PendingTextSizes{};
    for (const PendingTextSizes::Covered& c : p.covered) {
        // A slot beyond the current vector no longer holds the lists that were covered.
        if (c.slot >= static_cast<int>(MapLayers.size())) continue;
        TextLists& lists = MapLayers[static_cast<std::size_t>(c.slot)].HexTextLists;
        // Both the address and the revision must still match; lists replaced or edited since the
        // zoom are left as they are.
        if (&lists != c.lists || lists.Revision() != c.revision) continue;
        for (map_text_type_struct& entries : lists.Edit())
            for (text_struct& t : entries) ScaleTextSizeAt(t, p.factor, p.from, p.to);
    }
}

// Only a rule writing a later slot from an earlier one is kept; negative `from` or `to` <= `from`
// is ignored.
void DeferScaledTextSizes(float factor, int from, int to)
{
    if (from < 0 || to <= from) return;
    std::vector<PendingTextSizes::Covered> covered = TextListsOfDrawOrder();
    if (TextSizesPending) {
        // A zoom writes all of slot `to` from a slot below it: what the last one left pending
        // is replaced when this one covers each of its lists as they were.
        bool replaced = g_pendingTextSizes.to == to;
        for (const PendingTextSizes::Covered& c : g_pendingTextSizes.covered)
            replaced = replaced && std::find(covered.begin(), covered.end(), c) != covered.end();
        if (!replaced) {
            SettlePendingTextSizes();
            // Settling has written the lists, so the coverage is read again before it is recorded.
            covered = TextListsOfDrawOrder();
        }
    }
    g_pendingTextSizes = PendingTextSizes{factor, from, to, std::move(covered)};
    // Nothing is pending when the draw order holds no text layer.
    TextSizesPending = !g_pendingTextSizes.covered.empty();
}

// Sets z always; from and factor are filled only when z is the pending target slot and these exact
// lists are covered at their current revision.
TextSlotSizes PendingTextSizesOf(const TextLists& lists, int z)
{
    TextSlotSizes s;
    s.z = z;
    if (!TextSizesPending || z != g_pendingTextSizes.to) return s;
    for (const PendingTextSizes::Covered& c : g_pendingTextSizes.covered)
        if (c.lists == &lists && c.revision == lists.Revision()) {
            s.from = g_pendingTextSizes.from;
            s.factor = g_pendingTextSizes.factor;
            break;
        }
    return s;
}

std::uint64_t TextSlotSizes::Key() const
{
    // Key 0 means no pending rule; otherwise the factor's bits fill the high 32 bits, from sits in
    // bits 1..31 and bit 0 is set, so every pending key is nonzero. Example: factor 1.0f (bits
    // 0x3F800000) and from 2 give 0x3F80000000000005.
    if (from < 0) return 0;
    return (std::uint64_t(std::bit_cast<std::uint32_t>(factor)) << 32) | (std::uint64_t(std::uint32_t(from)) << 1) | 1u;
}
// Slots in drawing order; FindLayersOfType walks it from its end, and GetOrCreateLayer takes that
// first result as the top layer.
std::vector<std::int32_t> LayerDrawOrder;
// -1 when no layer is current.
std::int32_t CurrentLayer = -1;
map_data_struct MapData;

std::uint8_t MapKind = 1;
QString MapDescription;
std::array<std::uint8_t, 10> LinePriorityTable;
std::array<std::uint8_t, 10> SidePriorityTable;
std::vector<linedefs_struct> LineDefs;
std::vector<map_sheet_type_struct> MapSheets;
std::vector<base_maps_struct> BaseMaps;
// The version the store starts from and ResetLayerStoreGlobals restores; CreateDefaultLayers sets
// 300 instead.
std::int32_t MapFileVersion = 306;
std::array<std::uint8_t, 7> MapOptionBytes{1, 1, 1, 1, 1, 1, 1};
std::uint8_t PrefSaveMapPosition = 1;
std::uint8_t UseMapSheets = 1;
std::uint8_t MapFileFlag = 1;
// One default entry at start; ResetLayerStoreGlobals restores exactly one.
std::vector<HexLine_struct> PendingHexLine(1);
std::vector<HexSide_struct> PendingHexSide(1);

// A layer moves without copying its images: a vector of layers that grows moves them.
static_assert(std::is_nothrow_move_constructible_v<layer_struct>);

namespace {

// Bitmaps of their own for a copied image record, sharing the pixels of the originals.
std::vector<std::unique_ptr<TBitmap>> PixelSharingCopies(const std::vector<std::unique_ptr<TBitmap>>& from)
{
    // One new bitmap per source entry, in the same order, each made by PixelSharingCopy from the
    // original.
    std::vector<std::unique_ptr<TBitmap>> copies;
    copies.reserve(from.size());
    for (const std::unique_ptr<TBitmap>& b : from) copies.push_back(PixelSharingCopy(b.get()));
    return copies;
}

}  // namespace

// The copy gets bitmap and mask objects of its own that share the originals' pixels; the other
// fields are copied as they are.
map_image_struct::map_image_struct(const map_image_struct& other)
    : ImageLevel(other.ImageLevel), ImageTransparent(other.ImageTransparent), ImageFile(other.ImageFile),
      ImagePositions(other.ImagePositions), ImageBitmaps(PixelSharingCopies(other.ImageBitmaps)),
      ImageMasks(PixelSharingCopies(other.ImageMasks)), ImagePicture(other.ImagePicture)
{
}

map_image_struct& map_image_struct::operator=(const map_image_struct& other)
{
    // Builds a copy and move-assigns it; assigning a record to itself does nothing.
    if (this != &other) *this = map_image_struct(other);
    return *this;
}

namespace {

// Runs at static initialisation so both priority tables start at 255 in every entry, the same
// value ResetLayerStoreGlobals and CreateDefaultLayers write.
struct PriorityTablesInit {
    PriorityTablesInit()
    {
        LinePriorityTable.fill(255);
        SidePriorityTable.fill(255);
    }
};
const PriorityTablesInit priorityTablesInit;

// Frees the bitmaps and masks of every zoom level of an image and empties its lists.
void ReleaseImage(map_image_struct& img)
{
    // Clearing the unique_ptr vectors deletes the bitmaps and masks of every zoom level.
    img.ImageBitmaps.clear();
    img.ImageMasks.clear();
    img.ImagePositions.clear();
    img.ImageFile.clear();
    img.ImagePicture = QImage();
}

void ReleaseImages(layer_struct& layer)
{
    for (map_image_struct& img : layer.LayerImages)
        ReleaseImage(img);
    layer.LayerImages.clear();
}

void ReleaseObjects(layer_struct& layer)
{
    for (vectortype_struct& obj : layer.LayerObjects)
        ReleaseSketchObject(obj);
    layer.LayerObjects.clear();
}

std::size_t HexCountForLists()
{
    // A negative hex count gives 0, so the per-location lists are sized empty rather than huge.
    return static_cast<std::size_t>(std::max(0, MapData.MapHexCount));
}

layer_struct* Slot(int slot)
{
    // Null for any slot IsValidLayerSlot rejects; the pointer stays valid only until MapLayers
    // reallocates.
    return IsValidLayerSlot(slot) ? &MapLayers[static_cast<std::size_t>(slot)] : nullptr;
}

// Sets what every layer creator sets and returns the slot.
int MakeLayer(LayerKind type, const QString& name)
{
    // AllocLayerSlot may grow MapLayers, so the layer reference is taken after it. The slot is not
    // added to LayerDrawOrder here.
    const int slot = AllocLayerSlot();
    layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    l.LayerType = type;
    l.LayerVisible = 1;
    l.FromDefaultConfig = 0;
    l.LayerName = name;
    return slot;
}

template <typename List>
void AppendAll(List& dst, const List& src)
{
    if (src.empty()) return;
    // Inserting a vector's own range into itself is not allowed by the standard library, so a
    // self-append goes through a copy.
    if (&src == &dst) {
        const List copy = src;
        dst.insert(dst.end(), copy.begin(), copy.end());
        return;
    }
    dst.insert(dst.end(), src.begin(), src.end());
}

template <typename PerHex>
void AppendPerHex(std::vector<PerHex>& dst, const std::vector<PerHex>& src)
{
    // Only the locations both sides have are appended; extra locations on either side are ignored.
    const std::size_t n = std::min(dst.size(), src.size());
    for (std::size_t i = 0; i < n; ++i)
        AppendAll(dst[i], src[i]);
}

}  // namespace

void ResetLayerStoreGlobals()
{
    // Images and sketch objects are released before the vector is cleared.
    for (layer_struct& l : MapLayers) {
        ReleaseImages(l);
        ReleaseObjects(l);
    }
    TextSizesPending = false;   // the texts go
    // The pending text sizes refer to lists that are about to go, so they are dropped without
    // being written.
    g_pendingTextSizes = PendingTextSizes{};
    MapLayers.clear();
    ClearDecodedPictures();
    LayerDrawOrder.clear();
    CurrentLayer = -1;
    MapData = map_data_struct{};
    MapKind = 1;
    MapDescription.clear();
    LinePriorityTable.fill(255);
    SidePriorityTable.fill(255);
    LineDefs.clear();
    MapSheets.clear();
    BaseMaps.clear();
    MapFileVersion = 306;
    MapOptionBytes.fill(1);
    PrefSaveMapPosition = 1;
    UseMapSheets = 1;
    MapFileFlag = 1;
    PendingHexLine.assign(1, HexLine_struct{});
    PendingHexSide.assign(1, HexSide_struct{});
}

// ---- map size ---------------------------------------------------------------------------------

QString MapSizeRefusalText(std::int64_t cols, std::int64_t rows)
{
    // Picks the message by the first failing rule. Example: 0 columns gives the first text; 300 by
    // 300 gives the second with 90000.
    if (cols < 1 || rows < 1)
        return QStringLiteral("A map needs at least one column and one row (%1 columns and %2 rows were given).")
            .arg(cols).arg(rows);
    return QStringLiteral("A map can hold at most 62,999 locations: %1 columns by %2 rows make %3.")
        .arg(cols).arg(rows).arg(cols * rows);
}

bool MapSizeAllowed(std::int64_t cols, std::int64_t rows, QString* message)
{
    // The product is only formed once each side is within the maximum, thanks to the short-circuit
    // of &&.
    const bool ok = cols >= 1 && rows >= 1 && cols <= MaxMapHexCount && rows <= MaxMapHexCount
                    && cols * rows <= MaxMapHexCount;
    if (!ok && message)
        *message = MapSizeRefusalText(cols, rows);
    return ok;
}

// ---- slotList and layers ---------------------------------------------------------------------------

int AllocLayerSlot()
{
    // Takes the first LayerFree slot or appends one, then resets it: invisible, zoom range 0..200,
    // no grid symbol, no lists, images or objects. The type stays LayerFree, so callers must set
    // it, as MakeLayer does.
    std::size_t slot = 0;
    while (slot < MapLayers.size() && MapLayers[slot].LayerType != LayerFree)
        ++slot;
    if (slot == MapLayers.size())
        MapLayers.emplace_back();
    layer_struct& l = MapLayers[slot];
    l.LayerType = LayerFree;
    l.LayerVisible = 0;
    l.FromDefaultConfig = 0;
    l.OwnerTag = 0;
    l.LayerName.clear();
    l.HexSymbolLists.clear();
    l.HexLineLists.clear();
    l.HexSideLists.clear();
    l.HexTextLists.clear();
    l.HexElevations.clear();
    ReleaseImages(l);
    ReleaseObjects(l);
    l.GridSymbol = -1;
    l.ZoomFromPercent = 0;
    l.ZoomToPercent = 200;
    return static_cast<int>(slot);
}

int NewSymbolsLayer()
{
    const int slot = MakeLayer(LayerSymbols, QStringLiteral("Symbols"));
    // One empty list per map location.
    MapLayers[static_cast<std::size_t>(slot)].HexSymbolLists.resize(HexCountForLists());
    return slot;
}

int NewHexLinesLayer()
{
    const int slot = MakeLayer(LayerHexLines, QStringLiteral("Hex Lines"));
    MapLayers[static_cast<std::size_t>(slot)].HexLineLists.resize(HexCountForLists());
    return slot;
}

int NewHexSidesLayer()
{
    const int slot = MakeLayer(LayerHexSides, QStringLiteral("Hex Sides"));
    MapLayers[static_cast<std::size_t>(slot)].HexSideLists.resize(HexCountForLists());
    return slot;
}

int NewElevationLayer()
{
    const int slot = MakeLayer(LayerElevation, QStringLiteral("Elevations"));
    MapLayers[static_cast<std::size_t>(slot)].HexElevations.assign(HexCountForLists(), 0);
    return slot;
}

int NewTextLayer()
{
    const int slot = MakeLayer(LayerText, QStringLiteral("Text"));
    MapLayers[static_cast<std::size_t>(slot)].HexTextLists.resize(HexCountForLists());
    return slot;
}

int NewGridLayer()
{
    return MakeLayer(LayerGrid, QStringLiteral("Grid"));
}

int NewImageLayer()
{
    return MakeLayer(LayerImage, QStringLiteral("Image Layer"));
}

int NewObjectsLayer(int zoomLevel)
{
    // Numbered from the objects layers now in the draw order. Example: two there give "Objects 3".
    const int number = 1 + CountOrderedLayersOfType(LayerObjects);
    const int slot = MakeLayer(LayerObjects, QStringLiteral("Objects ") + QString::number(number));
    layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    // Starts at 1 rather than the 0 other new layers get.
    l.ZoomFromPercent = 1;
    l.ZoomToPercent = 200;
    // The first object of a new objects layer is the sketch header for the given zoom level.
    l.LayerObjects.push_back(MakeSketchHeaderObject(zoomLevel));
    return slot;
}

int GetOrCreateLayer(int layerType)
{
    // The current layer wins when its type matches; otherwise the topmost layer of that type in
    // the draw order; only then is one made.
    if (IsValidLayerSlot(CurrentLayer) && MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType == layerType)
        return CurrentLayer;
    std::vector<int> slotList;
    const int top = FindLayersOfType(layerType, slotList);
    if (top >= 0)
        return top;
    const int slot = NewLayerOfType(layerType);
    if (slot < 0) return -1;
    // A new layer goes to the end of the draw order, above all others.
    LayerDrawOrder.push_back(slot);
    return slot;
}

// -1 for a value that is no layer kind, for LayerFree and for both image kinds.
int NewLayerOfType(int layerType)
{
    if (!IsLayerKind(layerType)) return -1;
    switch (static_cast<LayerKind>(layerType)) {
    case LayerSymbols: return NewSymbolsLayer();
    case LayerHexLines: return NewHexLinesLayer();
    case LayerHexSides: return NewHexSidesLayer();
    case LayerElevation: return NewElevationLayer();
    case LayerText: return NewTextLayer();
    case LayerGrid: return NewGridLayer();
    case LayerObjects: return NewObjectsLayer(BaseZoomLevel);
    case LayerFree:
    case LayerImage:
    case LayerStoredImage: break;   // image layers are made by the image-layer form only
    }
    return -1;
}

int GetOrCreateObjectsLayer()
{
    return GetOrCreateLayer(LayerObjects);
}

// Filled from the end of LayerDrawOrder, so slotList[0] is the last drawn layer of that type; -1
// when there is none.
int FindLayersOfType(int layerType, std::vector<int>& slotList)
{
    slotList.clear();
    for (auto it = LayerDrawOrder.rbegin(); it != LayerDrawOrder.rend(); ++it) {
        const layer_struct* l = Slot(*it);
        if (l && l->LayerType == layerType)
            slotList.push_back(*it);
    }
    return slotList.empty() ? -1 : slotList.front();
}

int CountOrderedLayersOfType(int layerType)
{
    int n = 0;
    // Counts draw-order entries, so a freed layer not yet removed from the order is not counted
    // once its type is LayerFree.
    for (int slot : LayerDrawOrder) {
        const layer_struct* l = Slot(slot);
        if (l && l->LayerType == layerType)
            ++n;
    }
    return n;
}

// Scans every slot in slot order, not the draw order, and includes stored-only image layers.
int ListImageLayers(std::vector<int>& slotList)
{
    slotList.clear();
    for (std::size_t i = 0; i < MapLayers.size(); ++i)
        if (MapLayers[i].LayerType == LayerImage || MapLayers[i].LayerType == LayerStoredImage)
            slotList.push_back(static_cast<int>(i));
    return static_cast<int>(slotList.size());
}

bool IsLayerEditableInMode(int slot)
{
    return IsLayerEditableInMode(slot, DesignMode);
}

// Any valid slot is editable with no tool or the pieces tool; each other listed tool allows only
// its own layer type, and other modes allow none.
bool IsLayerEditableInMode(int slot, int designMode)
{
    const layer_struct* l = Slot(slot);
    if (!l)
        return false;
    if (designMode <= ToolPieces)   // no tool, or the pieces
        return true;
    switch (designMode) {
    case ToolPlaceSymbols:
    case ToolFillSymbols: return l->LayerType == LayerSymbols;
    case ToolText: return l->LayerType == LayerText;
    case ToolHexLines: return l->LayerType == LayerHexLines;
    case ToolHexSides: return l->LayerType == LayerHexSides;
    case ToolElevation:
    case ToolFillElevation: return l->LayerType == LayerElevation;
    default: return false;
    }
}

// Gives true for any slot.
bool IsLayerUsable(int)
{
    return true;
}

// Marks the slot free and drops its content by type, but LayerDrawOrder keeps the slot until
// RebuildLayerOrder runs, as DeleteLayer does.
void FreeLayer(int slot)
{
    layer_struct* l = Slot(slot);
    if (!l)
        return;
    const LayerKind type = l->LayerType;
    l->LayerType = LayerFree;
    l->LayerVisible = 0;
    l->FromDefaultConfig = 0;
    l->OwnerTag = 0;
    l->LayerName = QStringLiteral("NULL");
    switch (type) {
    case LayerSymbols: l->HexSymbolLists.clear(); break;
    case LayerHexLines: ClearHexLinesLayer(slot); break;
    case LayerHexSides: ClearHexSidesLayer(slot); break;
    case LayerElevation: l->HexElevations.clear(); break;
    case LayerText: ClearTextLayer(slot); break;
    case LayerGrid: l->GridSymbol = -1; break;
    case LayerImage: ReleaseImages(*l); break;
    case LayerObjects: ReleaseObjects(*l); break;
    case LayerFree:
    // Slot and name are reset for these kinds too; only the content release is skipped.
    case LayerStoredImage: break;   // a stored-only image layer keeps its image list
    }
}

void DeleteLayer(int slot)
{
    FreeLayer(slot);
    RebuildLayerOrder();
}

// The order becomes ascending slot order of the used layers, replacing whatever order there was.
void RebuildLayerOrder()
{
    LayerDrawOrder.clear();
    for (std::size_t i = 0; i < MapLayers.size(); ++i)
        if (IsUsedLayer(MapLayers[i].LayerType))
            LayerDrawOrder.push_back(static_cast<int>(i));
}

// Clears every kind of list whatever the type. Sketch objects are released only when this is the
// last slot, and that slot is then removed from MapLayers.
void EmptyLayer(int slot)
{
    layer_struct* l = Slot(slot);
    if (!l)
        return;
    l->LayerType = LayerFree;
    l->LayerVisible = 0;
    l->FromDefaultConfig = 0;
    l->LayerName = QStringLiteral("NULL");
    l->HexSymbolLists.clear();
    l->HexLineLists.clear();
    l->HexSideLists.clear();
    l->HexElevations.clear();
    l->HexTextLists.clear();
    l->GridSymbol = -1;
    ReleaseImages(*l);
    if (static_cast<std::size_t>(slot) + 1 == MapLayers.size()) {
        ReleaseObjects(*l);
        MapLayers.pop_back();
    }
}

void ClearMapLayers()
{
    for (std::size_t i = 0; i < MapLayers.size(); ++i)
        FreeLayer(static_cast<int>(i));
    for (layer_struct& l : MapLayers)
        ReleaseImages(l);   // stored-only image layers keep theirs through FreeLayer
    MapLayers.clear();
    MapSheets.clear();
    LayerDrawOrder.clear();
    // The vectors are emptied, so every slot number handed out earlier is no longer valid.
    MapData.MapLoaded = 0;
}

void DeleteMapSheet(int sheet)
{
    // Out-of-range indexes are ignored; later sheets move down one index.
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= MapSheets.size())
        return;
    MapSheets.erase(MapSheets.begin() + sheet);
}

// ---- clearing, copying and appending content ------------------------------------------------------

void ClearSymbolsLayerHexes(int slot)
{
    // Keeps one list per location but empties each, unlike ClearSymbolsLayer-style calls that drop
    // the per-location vector itself.
    if (layer_struct* l = Slot(slot))
        for (auto& list : l->HexSymbolLists)
            list.clear();
}

void ClearHexLinesLayerHexes(int slot)
{
    if (layer_struct* l = Slot(slot))
        for (auto& list : l->HexLineLists)
            list.clear();
}

void ClearHexSidesLayerHexes(int slot)
{
    if (layer_struct* l = Slot(slot))
        for (auto& list : l->HexSideLists)
            list.clear();
}

void ClearTextLayerHexes(int slot)
{
    if (layer_struct* l = Slot(slot))
        for (auto& list : l->HexTextLists)
            list.clear();
}

void ClearHexLinesLayer(int slot)
{
    // Drops the per-location vector entirely, leaving no list for any location.
    if (layer_struct* l = Slot(slot))
        l->HexLineLists.clear();
}

void ClearHexSidesLayer(int slot)
{
    if (layer_struct* l = Slot(slot))
        l->HexSideLists.clear();
}

void ClearTextLayer(int slot)
{
    if (layer_struct* l = Slot(slot))
        l->HexTextLists.clear();
}

void CopySymbolsLayer(int src, int dst)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    // Whole lists are replaced; copying a slot onto itself or involving an invalid slot does
    // nothing.
    if (s && d && s != d)
        d->HexSymbolLists = s->HexSymbolLists;
}

void CopyHexLinesLayer(int src, int dst)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d && s != d)
        d->HexLineLists = s->HexLineLists;
}

void CopyHexSidesLayer(int src, int dst)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d && s != d)
        d->HexSideLists = s->HexSideLists;
}

void CopyTextLayer(int src, int dst)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d && s != d)
        d->HexTextLists = s->HexTextLists;
}

void CopyElevationLayer(int src, int dst)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d && s != d)
        d->HexElevations = s->HexElevations;
}

namespace {

template <typename PerHex>
void CopyHexList(std::vector<PerHex>& dst, const std::vector<PerHex>& src, int srcHex, int dstHex)
{
    // Out-of-range locations leave both lists unchanged.
    if (srcHex < 0 || dstHex < 0 || static_cast<std::size_t>(srcHex) >= src.size()
        || static_cast<std::size_t>(dstHex) >= dst.size())
        return;
    // The copy is taken first so source and destination may be the same list.
    const PerHex copy = src[static_cast<std::size_t>(srcHex)];
    dst[static_cast<std::size_t>(dstHex)] = copy;
}

}  // namespace

// Source and destination slots may be the same; one location's list is replaced by another's.
void CopyHexLinesHex(int src, int dst, int srcHex, int dstHex)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d)
        CopyHexList(d->HexLineLists.Edit(), s->HexLineLists.Items(), srcHex, dstHex);
}

void CopyHexSidesHex(int src, int dst, int srcHex, int dstHex)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d)
        CopyHexList(d->HexSideLists.Edit(), s->HexSideLists.Items(), srcHex, dstHex);
}

void CopyTextHex(int src, int dst, int srcHex, int dstHex)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (s && d)
        CopyHexList(d->HexTextLists.Edit(), s->HexTextLists.Items(), srcHex, dstHex);
}

// -1 for an invalid slot or differing types; 1 otherwise, also for kinds with nothing to append.
// Appending a layer to itself doubles each location's list, which AppendAll handles through its
// copy.
int AppendLayerContents(int src, int dst)
{
    const layer_struct* s = Slot(src);
    layer_struct* d = Slot(dst);
    if (!s || !d || s->LayerType != d->LayerType)
        return -1;
    switch (d->LayerType) {
    case LayerSymbols: AppendPerHex(d->HexSymbolLists.Edit(), s->HexSymbolLists.Items()); break;
    case LayerHexLines: AppendPerHex(d->HexLineLists.Edit(), s->HexLineLists.Items()); break;
    case LayerHexSides: AppendPerHex(d->HexSideLists.Edit(), s->HexSideLists.Items()); break;
    case LayerText: AppendPerHex(d->HexTextLists.Edit(), s->HexTextLists.Items()); break;
    // No lists of entries per location to append to.
    case LayerFree:
    case LayerElevation:
    case LayerGrid:
    case LayerImage:
    case LayerStoredImage:
    case LayerObjects: break;
    }
    return 1;
}

// ---- default layers -------------------------------------------------------------------------------

void CreateDefaultLayers(int baseElevation, const std::vector<int>& types,
                         const std::vector<int>& onFlags, const std::vector<QString>& names,
                         int openSymbol, int gridOverlaySymbol)
{
    // ClearMapLayers already empties MapLayers and the order; the map's location count is then
    // worked out in 64 bits. Example: 40 columns by 30 rows give 1200; a negative or too large
    // product gives 0.
    MapFileVersion = 300;
    ClearMapLayers();
    LayerDrawOrder.clear();
    MapLayers.clear();
    const std::int64_t count = std::int64_t(MapData.MapCols) * MapData.MapRows;
    MapData.MapHexCount = (count >= 0 && count <= MaxMapHexCount) ? static_cast<std::int32_t>(count) : 0;
    const std::size_t hexes = HexCountForLists();

    // Only entries present in all three lists are used.
    const std::size_t n = std::min({types.size(), onFlags.size(), names.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // Such an entry takes no slot, so later layers keep consecutive slots.
        if (types[i] < LayerSymbols || types[i] > LayerObjects)
            continue;   // a damaged configuration entry: no layer of that kind exists
        const int slot = AllocLayerSlot();
        layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        l.LayerType = static_cast<LayerKind>(types[i]);
        l.LayerVisible = onFlags[i] ? 1 : 0;
        l.ZoomFromPercent = 0;
        l.ZoomToPercent = 200;
        l.FromDefaultConfig = 1;
        l.LayerName = names[i];
        switch (l.LayerType) {
        case LayerSymbols:
            l.HexSymbolLists.resize(hexes);
            // Only a symbols layer named exactly "Surface Terrain" starts with the open symbol at
            // every location.
            if (l.LayerName == QLatin1String("Surface Terrain"))
                for (auto& list : l.HexSymbolLists)
                    list.assign(1, openSymbol);
            break;
        case LayerHexLines: l.HexLineLists.resize(hexes); break;
        case LayerHexSides: l.HexSideLists.resize(hexes); break;
        // Every location starts at the given base elevation.
        case LayerElevation: l.HexElevations.assign(hexes, baseElevation); break;
        case LayerGrid: l.GridSymbol = gridOverlaySymbol; break;
        case LayerFree:
        case LayerText:
        case LayerImage:
        case LayerStoredImage:
        case LayerObjects: break;
        }
        LayerDrawOrder.push_back(slot);
    }

    // A fresh map starts with its view at location 0, elevations hidden and both priority tables
    // at 255.
    PrefSaveMapPosition = 0;
    ViewTopLeftHex = 0;
    ElevationDisplayFlag = 0;
    LinePriorityTable.fill(255);
    SidePriorityTable.fill(255);
}

void CreateDefaultLayers(int baseElevation, const std::vector<int>& types,
                         const std::vector<int>& onFlags, const std::vector<QString>& names)
{
    // Special terrain symbols 0 and 1 serve as the open symbol and the grid overlay symbol.
    CreateDefaultLayers(baseElevation, types, onFlags, names, FindSpecialTerrainSymbol(0),
                        FindSpecialTerrainSymbol(1));
}

void CreateDefaultLayers(int baseElevation)
{
    // The configuration comes as bytes and is widened to int for the general overload.
    std::vector<std::uint8_t> kinds, flags;
    std::vector<QString> names;
    LoadDefaultLayerConfig(kinds, flags, names);   // on failure it gives a usable pair of layers
    CreateDefaultLayers(baseElevation, std::vector<int>(kinds.begin(), kinds.end()),
                        std::vector<int>(flags.begin(), flags.end()), names);
}

// ---- image layers -------------------------------------------------------------------------------

QString ImageFilePath(const QString& mapFileName)
{
    // Without a map file name, pictures are looked for in the program folder; otherwise in the map
    // file's folder.
    if (mapFileName.isEmpty())
        return ProgramFolder;
    return ExtractFilePath(mapFileName);
}

QString ImageFilePath()
{
    return ImageFilePath(MapFileName);
}

int LoadImageLayerBitmaps()
{
    return LoadImageLayerBitmaps(MapFileName);
}

QString DefaultFontName()
{
    return QStringLiteral("Arial");
}

namespace {

// A picture file decoded for the image layers, with its see-through form once one was asked for.
struct DecodedPicture {
    // Together with size and modified time, the match LoadImageLayerBitmaps requires before
    // reusing the decoded pixels.
    QString file;              // canonical local path
    qint64 size = 0;
    QDateTime modified;
    QImage picture;            // the file's pixels
    TPixelFormat format = pf24bit;
    // Filled by the first transparent image of this picture and shared by later ones.
    QImage masked, mask;       // picture with its see-through pixels black, and the mask
    // Set for each picture some image of the current load pass uses; pictures left unset are
    // erased at its end.
    bool used = false;
    // The current-zoom form last made from one of its level-0 forms (the plain picture or the
    // see-through one), told apart by the level-0 form's cache key.
    struct Scaled {
        qint64 fromKey = 0;
        QImage bitmap, mask;
    };
    // At most one entry per level-0 key; KeepScaledPicture replaces it when the size changes.
    std::vector<Scaled> scaled;
};
std::vector<DecodedPicture> g_pictures;
std::int64_t g_decodes = 0;

// The decoded picture whose plain or see-through form the image's level-0 bitmap shares.
DecodedPicture* PictureOfLevel0(const map_image_struct& img, qint64& key)
{
    // The match is by QImage cacheKey, which holds only while the level-0 bitmap shares the
    // picture's pixel data.
    if (img.ImageBitmaps.empty() || !img.ImageBitmaps[0] || img.ImageBitmaps[0]->Empty())
        return nullptr;
    key = img.ImageBitmaps[0]->Image().cacheKey();
    for (DecodedPicture& d : g_pictures)
        if (d.picture.cacheKey() == key || (!d.masked.isNull() && d.masked.cacheKey() == key))
            return &d;
    return nullptr;
}

bool IsPictureExtension(const QString& path)
{
    // Compared in upper case, so extensions match in any letter case; only BMP, JPG and PNG count.
    const QString ext = ExtractFileExt(path).toUpper();
    return ext == QLatin1String(".BMP") || ext == QLatin1String(".JPG") || ext == QLatin1String(".PNG");
}

// The picture's pixel count from its header, -1 when it cannot be told without decoding.
std::int64_t PicturePixels(const QString& local)
{
    // Reads only the header; an invalid size gives -1, which passes the budget test and is checked
    // again after decoding.
    QImageReader reader(local);
    const QSize sz = reader.size();
    return sz.isValid() ? std::int64_t(sz.width()) * sz.height() : -1;
}

}  // namespace

void ClearDecodedPictures()
{
    g_pictures.clear();
}

std::int64_t DecodedPictureCount()
{
    return g_decodes;
}

// A hit needs the same level-0 form and exactly the asked width and height; the images handed back
// share the kept pixels.
bool KeptScaledPicture(const map_image_struct& img, int width, int height, QImage& bitmap, QImage& mask)
{
    qint64 key = 0;
    const DecodedPicture* d = PictureOfLevel0(img, key);
    if (!d)
        return false;
    for (const DecodedPicture::Scaled& f : d->scaled)
        if (f.fromKey == key && f.bitmap.width() == width && f.bitmap.height() == height) {
            bitmap = f.bitmap;
            mask = f.mask;
            return true;
        }
    return false;
}

void KeepScaledPicture(const map_image_struct& img, const QImage& bitmap, const QImage& mask)
{
    qint64 key = 0;
    DecodedPicture* d = PictureOfLevel0(img, key);
    // Nothing is kept for an image with no cached picture or for a null bitmap.
    if (!d || bitmap.isNull())
        return;
    for (DecodedPicture::Scaled& f : d->scaled)
        if (f.fromKey == key) {
            f.bitmap = bitmap;
            f.mask = mask;
            return;
        }
    d->scaled.push_back(DecodedPicture::Scaled{key, bitmap, mask});
}

int LoadImageLayerBitmaps(const QString& mapFileName)
{
    return LoadImageLayerBitmaps(mapFileName, MaxMapPicturePixels);
}

int LoadImageLayerBitmaps(const QString& mapFileName, std::int64_t maxPixels)
{
    int missing = 0;
    // Every cached picture starts the pass unused; only those named again survive it.
    for (DecodedPicture& d : g_pictures) d.used = false;
    // Each distinct picture is counted once per pass, however many images name it.
    std::int64_t total = 0;   // pixels of the distinct pictures of this map
    QString firstRefused;
    int refused = 0;
    for (std::size_t s = 0; s < MapLayers.size(); ++s) {
        layer_struct& l = MapLayers[s];
        // Only LayerImage layers are loaded; stored-only image layers are left as they are.
        if (l.LayerType != LayerImage)
            continue;
        for (std::size_t i = 0; i < l.LayerImages.size(); ++i) {
            map_image_struct& img = l.LayerImages[i];
            // Level 0 always exists afterwards and starts the pass empty, so a file that fails
            // leaves no stale pixels.
            if (img.ImageBitmaps.empty())
                img.ImageBitmaps.resize(1);
            if (img.ImageMasks.empty())
                img.ImageMasks.resize(1);
            img.ImageBitmaps[0].reset();
            img.ImageMasks[0].reset();
            img.ImagePicture = QImage();

            // Falls back to the same file name in the map's folder. Example: a stored
            // "old/pic.png" that no longer exists becomes the map folder plus "pic.png".
            QString path = img.ImageFile;
            if (path.isEmpty() || !LocalFileExists(path))
                path = ExtractFilePath(mapFileName) + ExtractFileName(img.ImageFile);
            // A missing file makes the call return 1; its level-0 bitmap stays null.
            if (img.ImageFile.isEmpty() || !LocalFileExists(path)) {
                missing = 1;
                continue;
            }
            // Any existing file gets an empty bitmap, even one whose extension is not a picture.
            img.ImageBitmaps[0] = std::make_unique<TBitmap>();
            TBitmap* bmp = img.ImageBitmaps[0].get();
            if (!IsPictureExtension(path))
                continue;   // another kind of file leaves the bitmap empty

            const QFileInfo info(ToLocalPath(path));
            const QString file = info.canonicalFilePath();
            DecodedPicture* d = nullptr;
            // A changed size or modification time makes the file decode again rather than reuse
            // stale pixels.
            for (DecodedPicture& e : g_pictures)
                if (e.file == file && e.size == info.size() && e.modified == info.lastModified()) {
                    d = &e;
                    break;
                }
            // A picture already counted in this pass skips the budget and is shared at once.
            if (!d || !d->used) {
                // A picture not yet counted for this map.
                std::int64_t pixels = d ? std::int64_t(d->picture.width()) * d->picture.height() : PicturePixels(file);
                // Written as a subtraction so the sum cannot overflow. Example: budget 100
                // million, 80 million used, a 30 million picture: 30 > 20, refused.
                if (pixels > maxPixels - total) {
                    // Only the first refused file name is kept, for the warning.
                    if (refused++ == 0) firstRefused = img.ImageFile;
                    continue;
                }
                if (!d) {
                    TBitmap decoded;
                    ++g_decodes;
                    // A file that fails to decode leaves the empty bitmap and is not reported as
                    // missing.
                    if (!decoded.LoadFromFile(file))
                        continue;
                    pixels = std::int64_t(decoded.Width()) * decoded.Height();
                    if (pixels > maxPixels - total) {
                        if (refused++ == 0) firstRefused = img.ImageFile;
                        continue;
                    }
                    DecodedPicture fresh;
                    fresh.file = file;
                    fresh.size = info.size();
                    fresh.modified = info.lastModified();
                    fresh.picture = decoded.Image();
                    fresh.format = decoded.PixelFormat();
                    g_pictures.push_back(std::move(fresh));
                    // Taken after push_back, since growing g_pictures may move its entries.
                    d = &g_pictures.back();
                }
                d->used = true;
                total += pixels;
            }
            // The bitmap shares the cached pixels, and ImagePicture keeps the unmasked original
            // for masks and the writer.
            bmp->ShareImage(d->picture, d->format);
            img.ImagePicture = d->picture;
            if (img.ImageTransparent) {
                // The first transparent user of a picture builds its mask and stores both forms in
                // the cache; later users share them without rebuilding.
                if (d->mask.isNull()) {
                    RebuildImageMask(static_cast<int>(s), static_cast<int>(i), true);
                    if (img.ImageMasks[0]) {
                        d->masked = bmp->Image();
                        d->mask = img.ImageMasks[0]->Image();
                    }
                } else {
                    bmp->ShareImage(d->masked, d->format);
                    img.ImageMasks[0] = std::make_unique<TBitmap>();
                    img.ImageMasks[0]->ShareImage(d->mask, pf4bit);
                    img.ImageTransparent = 1;
                }
            }
        }
    }
    // Pictures no image of this map names any more are given up.
    g_pictures.erase(std::remove_if(g_pictures.begin(), g_pictures.end(), [](const DecodedPicture& d) { return !d.used; }),
                     g_pictures.end());
    // Shown once after the whole pass; the budget appears in millions to three significant digits,
    // e.g. 150000000 shows as 150.
    if (refused > 0)
        Dialogs::MessageBox(QStringLiteral("Warning"),
                            QStringLiteral("The pictures of this map are too large to be held together (more than %1 "
                                           "million pixels). %2 picture(s), the first \"%3\", were not loaded.")
                                .arg(QString::number(double(maxPixels) / 1e6, 'g', 3))
                                .arg(refused)
                                .arg(firstRefused));
    // 1 when at least one image file was not found, else 0.
    return missing;
}

namespace {

map_image_struct* ImageAt(int slot, int image)
{
    // Null for an invalid slot or an image index outside the layer's list.
    layer_struct* l = Slot(slot);
    if (!l || image < 0 || static_cast<std::size_t>(image) >= l->LayerImages.size())
        return nullptr;
    return &l->LayerImages[static_cast<std::size_t>(image)];
}

}  // namespace

// Drops the mask and marks the image opaque; when rebuild is set it makes a new mask and marks the
// image transparent whatever CreateImageMask returned.
void RebuildImageMask(int slot, int image, bool rebuild)
{
    map_image_struct* img = ImageAt(slot, image);
    if (!img)
        return;
    if (!img->ImageMasks.empty())
        img->ImageMasks[0].reset();
    img->ImageTransparent = 0;
    // Without a mask the picture shows its own pixels again.
    TBitmap* bmp = img->ImageBitmaps.empty() ? nullptr : img->ImageBitmaps[0].get();
    // Puts the original pixels back so a new mask is not made from pixels an earlier mask
    // blackened; skipped when the sizes no longer match.
    if (bmp && !img->ImagePicture.isNull() && img->ImagePicture.size() == bmp->Image().size())
        bmp->ShareImage(img->ImagePicture, bmp->PixelFormat());
    if (rebuild) {
        CreateImageMask(slot, image, 0);
        img->ImageTransparent = 1;
    }
}

// The see-through colour is the top-left pixel. Its pixels become white in the mask and black in
// the picture, all others black in the mask and unchanged. The third argument is not used.
bool CreateImageMask(int slot, int image, int)
{
    map_image_struct* img = ImageAt(slot, image);
    if (!img || img->ImageBitmaps.empty() || !img->ImageBitmaps[0])
        return false;
    TBitmap* bmp = img->ImageBitmaps[0].get();
    if (img->ImageMasks.empty())
        img->ImageMasks.resize(1);
    img->ImageMasks[0].reset();
    const int w = bmp->Width();
    const int h = bmp->Height();
    // The mask is made at the picture's size before any pixel is read, so a zero-sized picture
    // still gets an empty mask and true.
    img->ImageMasks[0] = std::make_unique<TBitmap>(w, h, pf4bit);
    TBitmap* mask = img->ImageMasks[0].get();
    if (w == 0 || h == 0)
        return true;
    // The mask is made from the picture's own pixels (kept for the writer), never from pixels
    // an earlier mask has blackened.
    if (img->ImagePicture.isNull() || img->ImagePicture.size() != bmp->Image().size())
        img->ImagePicture = bmp->Image();
    const QImage& source = img->ImagePicture;
    QImage& maskImage = mask->Image();
    // Fast path for 32-bit pictures and an 8-bit indexed mask, working on scan lines directly.
    if (source.format() == QImage::Format_RGB32 && maskImage.format() == QImage::Format_Indexed8) {
        // The mask is indexed, so white and black are written as their nearest palette indexes.
        const auto white = static_cast<uchar>(raster::NearestIndex(maskImage.colorTable(), qRgb(255, 255, 255)));
        const auto black = static_cast<uchar>(raster::NearestIndex(maskImage.colorTable(), qRgb(0, 0, 0)));
        // Alpha is masked off, so the key and every compared pixel match on colour alone.
        const QRgb transparent = reinterpret_cast<const QRgb*>(source.constScanLine(0))[0] & 0xFFFFFFu;
        // Black see-through pixels stay as they are: the picture is then its own see-through
        // form, shared rather than copied.
        const bool keyIsBlack = transparent == 0;
        QImage out;
        if (!keyIsBlack) {
            out = NewPictureImage(w, h, QImage::Format_RGB32);
            // Allocation of the blackened copy failing returns false, with the unfilled mask
            // already in place.
            if (out.isNull())
                return false;
        }
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* m = maskImage.scanLine(y);
            for (int x = 0; x < w; ++x)
                m[x] = (from[x] & 0xFFFFFFu) == transparent ? white : black;
            if (keyIsBlack)
                continue;
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x)
                to[x] = (from[x] & 0xFFFFFFu) == transparent ? 0xFF000000u : from[x];
        }
        bmp->ShareImage(keyIsBlack ? source : out, pf24bit);
        return true;
    }
    // Other pixel formats, pixel by pixel.
    bmp->ShareImage(source, bmp->PixelFormat());
    TCanvas* ic = bmp->Canvas();
    TCanvas* mc = mask->Canvas();
    // Compared as canvas colours, so the key is the top-left pixel as the canvas reports it.
    const TColor transparent = ic->Pixel(0, 0);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (ic->Pixel(x, y) == transparent) {
                ic->SetPixel(x, y, clBlack);
                mc->SetPixel(x, y, clWhite);
            } else {
                mc->SetPixel(x, y, clBlack);
            }
        }
    return true;
}

// ---- elevation ----------------------------------------------------------------------------------

int GetHexElevation(int location)
{
    // 5 for an invalid location and when no elevation layer covers it.
    if (!IsValidHex(location))
        return 5;
    // Scans slots from the highest down, in slot order rather than draw order; the first elevation
    // layer long enough for the location gives its value.
    for (std::size_t s = MapLayers.size(); s-- > 0;) {
        const layer_struct& l = MapLayers[s];
        if (l.LayerType == LayerElevation && static_cast<std::size_t>(location) < l.HexElevations.size())
            return l.HexElevations[static_cast<std::size_t>(location)];
    }
    return 5;
}
