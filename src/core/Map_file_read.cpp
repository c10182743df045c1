// Reading the map file: the whole document (ReadMapFile), the tile readers of the tile-map
// assembly (RegisterTileFromMapFile, LoadMapLayersForMerge) and the import of another map's line
// definitions.
//
// The file is parsed into a document held here first; the layer store is replaced when the parse
// is done. Every count is checked against the bytes left in the file and the map's size before
// anything is sized by it.
#include "core/Map_file.h"

#include "core/File_stuff.h"
#include "core/Legacy_map.h"
#include "core/Line_types.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Message_dialog.h"
#include "platform/Wait_cursor.h"
#include "state/View_state.h"

#include <QCursor>
#include <QGuiApplication>

#include <limits>
#include <utility>

namespace {
// More zoom levels than this in a header are taken for damage.
constexpr std::int32_t kMaxZoomLevels = 256;
}  // namespace

// Every field is read before any is checked. The end mark and the stream's failure are tested
// first, so a header cut short is reported as BadEndMark even when its size or zoom count would
// also be refused. Version and strings are taken as stored.
MapHeaderResult ReadMapHeader(CStream* stream, MapHeader& h)
{
    // The value is read only to move past it; it is not compared with MapFileIdentifier.
    ReadUInt32BE(stream);  // format identifier
    h.version = static_cast<std::int32_t>(ReadUInt32BE(stream));
    h.terrainSet = ReadCString(stream, -1);
    h.ecx = ReadCString(stream, -1);
    h.mapKind = static_cast<std::uint8_t>(ReadByte(stream));
    h.gridKind = static_cast<std::uint8_t>(ReadByte(stream));
    h.cols = static_cast<std::int32_t>(ReadUInt32BE(stream));
    h.rows = static_cast<std::int32_t>(ReadUInt32BE(stream));
    h.zoomLevels = static_cast<std::int32_t>(ReadUInt32BE(stream));
    // Files before version 304 hold no description string, so no bytes are consumed and the field
    // is set to "-".
    h.description = h.version >= 304 ? ReadCString(stream, -1) : QStringLiteral("-");
    // After a failed read ReadByte's result means nothing, so the stream's state is tested as well
    // as the byte.
    if (ReadByte(stream) != 254 || StreamFailed(stream)) return MapHeaderResult::BadEndMark;
    if (!MapSizeAllowed(h.cols, h.rows)) return MapHeaderResult::BadSize;
    // A zoom count of 0 to 256 passes. A count read from bytes with the top bit set comes out
    // negative through the signed cast and is refused here, like 300 would be.
    if (h.zoomLevels < 0 || h.zoomLevels > kMaxZoomLevels) return MapHeaderResult::BadZoomLevels;
    return MapHeaderResult::Ok;
}

namespace {

// More layers than this in one file are taken for damage.
constexpr std::int32_t kMaxLayers = 10000;
// Used as the maximum where only the bytes left in the file bound a count.
constexpr std::int64_t kAnyCount = std::numeric_limits<std::int32_t>::max();


// Information and Warning differ only in the box's title; the text must be Latin-1.
void Information(const char* text) { Dialogs::MessageBox(QStringLiteral("Information"), QString::fromLatin1(text)); }
void Warning(const char* text) { Dialogs::MessageBox(QStringLiteral("Warning"), QString::fromLatin1(text)); }

// A damage that the file's own marks cannot show (a size or a count that cannot be right).
void FileError(const QString& path, const QString& section, const QString& detail)
{
    // Gives, for example, "The map file a.qm3 is damaged (layers): the layer count does not fit
    // the file."
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The map file %1 is damaged (%2): %3").arg(path, section, detail));
}

void LegacyFormatMessage(const QString& path)
{
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The file %1 is a map of the older .MAP format. This reader opens "
                                       "QEL3 maps (.qm3) only.").arg(path));
}

// The trailer values that are read back.
struct MapTrailer {
    // One flag per trailer part, set when that part was read before the stream failed.
    // CommitMapDocument applies only the parts whose flag is set.
    bool flagRead = false, linesRead = false, sidesRead = false, positionRead = false, viewRead = false;
    std::uint8_t mapFlag = 0;
    std::array<std::uint8_t, 10> linePriorities{};
    std::array<std::uint8_t, 10> sidePriorities{};
    std::uint8_t savePosition = 0;
    std::int32_t viewTopLeft = 0;
    // 100 is kept when the view ints could not be read.
    std::int32_t zoomPercent = 100;
};

// Wraps the open stream and keeps the header's version, zoom count and location count. Layer,
// count and payload reads depend on these, so ReadHeader must succeed before anything else is
// read. The reader does not own the stream; its callers close it.
class MapReader {
public:
    MapReader(CStream* stream, QString path) : s_(stream), path_(std::move(path)) {}

    // The unsigned big-endian value is cast to signed, so a count of 2^31 or more becomes negative
    // and CountFits refuses it.
    std::int32_t Int() { return static_cast<std::int32_t>(ReadUInt32BE(s_)); }
    int Byte() { return ReadByte(s_); }
    QString Str() { return ReadCString(s_, -1); }
    bool Failed() const { return StreamFailed(s_); }
    CStream* Stream() const { return s_; }
    const QString& Path() const { return path_; }

    // n items of at least minBytes each still fit in the file, and n is at most maxCount.
    bool CountFits(std::int32_t n, std::int64_t minBytes, std::int64_t maxCount) const
    {
        // The product is taken in 64 bits, so even a count near 2^31 times 52 cannot overflow.
        // Example: n = 1000 items of 4 bytes need 4000 bytes; with 3000 bytes left the count is
        // refused before anything is resized.
        return !Failed() && n >= 0 && n <= maxCount && std::int64_t(n) * minBytes <= StreamBytesLeft(s_);
    }
    // The byte is read first and the failure is tested afterwards, so a 254 that could not really
    // be read does not pass.
    bool EndMark() { return Byte() == 254 && !Failed(); }

    // The version, zoom count and location count are stored only for a header that passed, so a
    // refused header leaves them at 0.
    MapHeaderResult ReadHeader(MapHeader& h)
    {
        const MapHeaderResult r = ReadMapHeader(s_, h);
        if (r != MapHeaderResult::Ok) return r;
        version_ = h.version;
        zoomLevels_ = h.zoomLevels;
        // The product is taken in 64 bits, so columns times rows cannot overflow here.
        hexes_ = std::int64_t(h.cols) * h.rows;
        return r;
    }

    // Shows the message of a header that could not be taken. Answers false.
    bool HeaderMessage(MapHeaderResult r, const MapHeader& h)
    {
        // Answers true for Ok without a message. In every other case it answers false, so
        // ParseMapDocument can return its result directly.
        switch (r) {
        case MapHeaderResult::Ok: return true;
        case MapHeaderResult::BadEndMark: Warning("Error reading Max Values."); break;
        case MapHeaderResult::BadSize:
            FileError(path_, QStringLiteral("header"), MapSizeRefusalText(h.cols, h.rows));
            break;
        case MapHeaderResult::BadZoomLevels:
            FileError(path_, QStringLiteral("header"),
                      QStringLiteral("%1 zoom levels cannot be right.").arg(h.zoomLevels));
            break;
        }
        return false;
    }

    enum class LayerResult { Ok, BadHeader, BadPayload };

    // One layer: its header and its payload by kind. A kind that is none of the layer kinds is
    // refused as a bad header before anything else of the layer is read.
    LayerResult ReadLayer(layer_struct& l)
    {
        // Resets every field first, so nothing from a layer_struct read before (or from a failed
        // read) survives into this one.
        l = layer_struct{};
        const int kind = Byte();
        const int visible = Byte();
        // Both bytes are read before the check, so the stream position is the same whether or not
        // the kind is refused.
        if (Failed() || !IsLayerKind(kind)) return LayerResult::BadHeader;
        l.LayerType = static_cast<LayerKind>(kind);
        l.LayerVisible = static_cast<std::uint8_t>(visible);
        // Every zoom level first gets the layer's on/off value. For files before 303, which have
        // no per-zoom bytes, that value stays.
        l.ZoomLevelVisible.assign(static_cast<std::size_t>(zoomLevels_), l.LayerVisible);
        if (version_ >= 303)
            for (std::uint8_t& z : l.ZoomLevelVisible) z = static_cast<std::uint8_t>(Byte());
        l.FromDefaultConfig = static_cast<std::uint8_t>(Byte());
        l.LayerName = Str();
        l.LayerDescription = version_ >= 304 ? Str() : QStringLiteral("-");
        // Before version 306 the pinned zoom and the zoom range keep layer_struct's defaults.
        if (version_ >= 306) {
            l.PinnedZoomLevel = Int();
            l.ZoomFromPercent = Int();
            l.ZoomToPercent = Int();
        }
        // Tested before the payload, so no payload read starts from a position the header could
        // not reach.
        if (Failed()) return LayerResult::BadHeader;
        bool ok = true;
        switch (l.LayerType) {
        case LayerSymbols: ok = ReadSymbols(l); break;
        case LayerHexLines: ok = ReadHexLines(l); break;
        case LayerHexSides: ok = ReadHexSides(l); break;
        case LayerElevation: ok = ReadElevations(l); break;
        case LayerText: ok = ReadTexts(l); break;
        case LayerGrid: ok = ReadGrid(l); break;
        case LayerImage: ok = ReadImages(l); break;
        case LayerObjects: ok = ReadObjects(l); break;
        // These kinds carry no payload, so ok stays true and the next layer follows directly.
        case LayerFree:
        case LayerStoredImage: break;  // no payload
        }
        return ok ? LayerResult::Ok : LayerResult::BadPayload;
    }

    // Static, because it needs only the kind. The two payload-less kinds share the general
    // layer-error warning.
    static void PayloadMessage(LayerKind kind)
    {
        switch (kind) {
        case LayerSymbols: Information("Error reading Primary Symbols Layer."); break;
        case LayerHexLines: Information("Error reading Hex Lines Layer."); break;
        case LayerHexSides: Information("Error reading Hex Sides Layer."); break;
        case LayerElevation: Information("Error reading Elevation Layer."); break;
        case LayerText: Information("Error reading Text Layer."); break;
        case LayerGrid: Information("Error reading Grid Layer."); break;
        case LayerImage: Information("Error reading Image Layer."); break;
        case LayerObjects: Information("Error reading Sketch Layer."); break;
        case LayerFree:
        case LayerStoredImage: Warning("Error Reading Layers."); break;
        }
    }

    // The number of layers; -1 when it cannot fit the file.
    std::int32_t LayerCount()
    {
        const std::int32_t n = Int();
        // kind, on/off, from-default-config and the name's 0 byte, then what the version adds
        std::int64_t minBytes = 4;
        if (version_ >= 303) minBytes += zoomLevels_;
        if (version_ >= 304) minBytes += 1;
        if (version_ >= 306) minBytes += 12;
        return CountFits(n, minBytes, kMaxLayers) ? n : -1;
    }

    // Each sheet takes at least 30 bytes: four ints (16), the name's 0 byte (1), five bytes (5)
    // and two ints (8). The list is cleared first, so a refused count leaves it empty.
    bool ReadSheets(std::vector<map_sheet_type_struct>& sheets)
    {
        sheets.clear();
        const std::int32_t n = Int();
        if (!CountFits(n, 30, kAnyCount)) return false;
        sheets.resize(static_cast<std::size_t>(n));
        for (map_sheet_type_struct& m : sheets) {
            m.FirstCol = Int();
            m.FirstRow = Int();
            m.LastCol = Int();
            m.LastRow = Int();
            m.SheetName = Str();
            m.SheetOptions = static_cast<std::uint8_t>(Byte());
            m.SheetSpare1 = static_cast<std::uint8_t>(Byte());
            m.SheetSpare2 = static_cast<std::uint8_t>(Byte());
            m.RowLabelSetting = static_cast<std::uint8_t>(Byte());
            m.ColLabelSetting = static_cast<std::uint8_t>(Byte());
            m.FirstRowValue = Int();
            m.FirstColValue = Int();
            // Tested once per sheet, so a failure stops within one record instead of running on
            // through the rest.
            if (Failed()) return false;
        }
        return EndMark();
    }

    // The trailer up to its spare int; each value is taken only when it could be read.
    void ReadTrailer(MapTrailer& t)
    {
        // Each flag records whether the stream was still good after its part, so a trailer that
        // ends in the side priorities keeps the map flag and the line priorities.
        t.mapFlag = static_cast<std::uint8_t>(Byte());
        t.flagRead = !Failed();
        for (std::uint8_t& b : t.linePriorities) b = static_cast<std::uint8_t>(Byte());
        t.linesRead = !Failed();
        for (std::uint8_t& b : t.sidePriorities) b = static_cast<std::uint8_t>(Byte());
        t.sidesRead = !Failed();
        t.savePosition = static_cast<std::uint8_t>(Byte());
        t.positionRead = !Failed();
        t.viewTopLeft = Int();
        t.zoomPercent = Int();
        // The view counts as read only when the save-position byte was read as well, because that
        // byte decides whether the view is used.
        t.viewRead = t.positionRead && !Failed();
        // Three bytes and an int are read and dropped. The draw sequence, its end mark and the map
        // options that follow are not read here.
        for (int i = 0; i < 3; ++i) Byte();
        Int();
    }

    std::int32_t Version() const { return version_; }

private:
    // Every per-location list of a layer has one entry per location of the map, also when the
    // file holds fewer: the editing operations index them by location.
    template <class T>
    void ToLocationCount(std::vector<T>& lists) const
    {
        // Only pads, never shrinks, and does nothing before a header has set the location count.
        // Example: a 20 by 10 map has 200 locations; a layer that stored 150 lists gets 50 empty
        // ones appended.
        if (hexes_ > 0 && std::int64_t(lists.size()) < hexes_) lists.resize(static_cast<std::size_t>(hexes_));
    }

    // A per-location count: at most the map's locations, each needing at least minBytes.
    bool HexCountFits(std::int32_t n, std::int64_t minBytes) const { return CountFits(n, minBytes, hexes_); }

    bool ReadSymbols(layer_struct& l)
    {
        // Each location takes at least its own 4-byte count.
        const std::int32_t hexes = Int();
        if (!HexCountFits(hexes, 4)) return false;
        l.HexSymbolLists.resize(static_cast<std::size_t>(hexes));
        for (auto& list : l.HexSymbolLists) {
            const std::int32_t n = Int();
            if (!CountFits(n, 4, kAnyCount)) return false;
            list.resize(static_cast<std::size_t>(n));
            // The reads are not checked one by one: the count was bounded by the bytes left, and a
            // failure is caught by EndMark's test.
            for (std::int32_t& sym : list) sym = Int();
        }
        // Padding goes through Edit(), which gives the vector to resize.
        ToLocationCount(l.HexSymbolLists.Edit());
        return EndMark();
    }

    bool ReadHexLines(layer_struct& l)
    {
        const std::int32_t hexes = Int();
        if (!HexCountFits(hexes, 4)) return false;
        l.HexLineLists.resize(static_cast<std::size_t>(hexes));
        for (auto& list : l.HexLineLists) {
            const std::int32_t n = Int();
            // Each entry is three 4-byte ints. Each int is narrowed to a byte, keeping its low 8
            // bits, so a stored 300 becomes 44.
            if (!CountFits(n, 12, kAnyCount)) return false;
            list.resize(static_cast<std::size_t>(n));
            for (hxline_struct& e : list) {
                e.LineType = static_cast<std::uint8_t>(Int());
                e.MaskA = static_cast<std::uint8_t>(Int());
                e.MaskB = static_cast<std::uint8_t>(Int());
            }
        }
        ToLocationCount(l.HexLineLists.Edit());
        return EndMark();
    }

    bool ReadHexSides(layer_struct& l)
    {
        const std::int32_t hexes = Int();
        if (!HexCountFits(hexes, 4)) return false;
        l.HexSideLists.resize(static_cast<std::size_t>(hexes));
        for (auto& list : l.HexSideLists) {
            const std::int32_t n = Int();
            // Each entry is two 4-byte ints, each narrowed to a byte.
            if (!CountFits(n, 8, kAnyCount)) return false;
            list.resize(static_cast<std::size_t>(n));
            for (hxside_struct& e : list) {
                e.SideType = static_cast<std::uint8_t>(Int());
                e.SideBits = static_cast<std::uint8_t>(Int());
            }
        }
        ToLocationCount(l.HexSideLists.Edit());
        return EndMark();
    }

    bool ReadElevations(layer_struct& l)
    {
        // One int per location, bounded by the map's location count like the list layers.
        const std::int32_t n = Int();
        if (!HexCountFits(n, 4)) return false;
        l.HexElevations.resize(static_cast<std::size_t>(n));
        for (std::int32_t& e : l.HexElevations) e = Int();
        ToLocationCount(l.HexElevations.Edit());
        return EndMark();
    }

    bool ReadTexts(layer_struct& l)
    {
        const std::int32_t hexes = Int();
        if (!HexCountFits(hexes, 4)) return false;
        // 10 bytes are the colour and style ints plus the two strings' 0 bytes; each zoom level
        // adds a size int and an anchor int. With 10 zoom levels an entry takes at least 90 bytes.
        const std::int64_t entryBytes = 10 + 8 * std::int64_t(zoomLevels_);
        l.HexTextLists.resize(static_cast<std::size_t>(hexes));
        // The few fonts a map's texts use, each held once: the entries share its characters
        // (less memory, and a font found by where its name lies).
        std::vector<QString> fonts;
        // Returns the kept copy when the name is already known. Only the first 64 distinct names
        // are kept; later names are returned as read.
        auto shared = [&fonts](QString&& name) {
            for (const QString& f : fonts)
                if (f == name) return f;
            if (fonts.size() < 64) fonts.push_back(name);
            return std::move(name);
        };
        for (auto& list : l.HexTextLists) {
            const std::int32_t n = Int();
            if (!CountFits(n, entryBytes, kAnyCount)) return false;
            list.resize(static_cast<std::size_t>(n));
            for (text_struct& t : list) {
                t.TextColour = Int();
                t.FontStyle = static_cast<std::uint8_t>(Int());
                t.Text = Str();
                t.FontName = shared(Str());
                // Sized to the zoom count before the loop, so every text has one size and one
                // anchor per zoom level, also with 0 levels.
                t.FontSizes.assign(static_cast<std::size_t>(zoomLevels_), 0);
                t.TextAnchors.assign(static_cast<std::size_t>(zoomLevels_), 0);
                for (std::int32_t z = 0; z < zoomLevels_; ++z) {
                    t.FontSizes[static_cast<std::size_t>(z)] = Int();
                    t.TextAnchors[static_cast<std::size_t>(z)] = Int();
                }
                // Tested per entry, because an entry's strings make its length unknown in advance.
                if (Failed()) return false;
            }
        }
        ToLocationCount(l.HexTextLists.Edit());
        return EndMark();
    }

    bool ReadGrid(layer_struct& l)
    {
        // A grid layer's payload is one int, then the end mark.
        l.GridSymbol = Int();
        return EndMark();
    }

    bool ReadImages(layer_struct& l)
    {
        const std::int32_t n = Int();
        // Each image takes at least four ints and the file name's 0 byte: 17 bytes.
        if (!CountFits(n, 17, kAnyCount)) return false;
        l.LayerImages.resize(static_cast<std::size_t>(n));
        for (map_image_struct& img : l.LayerImages) {
            img.ImageLevel = Int();
            img.ImageTransparent = Int();
            const std::int32_t x = Int();
            const std::int32_t y = Int();
            img.ImageFile = Str();
            // Only the first position is stored in the file; the second position, the two bitmaps
            // and the two masks start empty.
            img.ImagePositions = {QPoint(x, y), QPoint()};
            img.ImageBitmaps = std::vector<std::unique_ptr<TBitmap>>(2);
            img.ImageMasks = std::vector<std::unique_ptr<TBitmap>>(2);
            if (Failed()) return false;
        }
        return EndMark();
    }

    bool ReadObjects(layer_struct& l)
    {
        const std::int32_t n = Int();
        // Thirteen 4-byte ints (52 bytes) come before the optional text part, which is not
        // included in this minimum.
        if (!CountFits(n, 52, kAnyCount)) return false;
        l.LayerObjects.resize(static_cast<std::size_t>(n));
        for (vectortype_struct& o : l.LayerObjects) {
            o.VecKind = Int();
            o.VecZoomLevel = Int();
            // Only the first value of each pair is stored in the file; the second starts at 0.
            o.VecLeft = {Int(), 0};
            o.VecTop = {Int(), 0};
            o.VecRight = {Int(), 0};
            o.VecBottom = {Int(), 0};
            o.PenColour = Int();
            o.VecSpare1 = Int();
            o.PenStyle = Int();
            o.PenWidths = {Int(), 0};
            o.BrushStyle = Int();
            o.BrushColour = Int();
            o.CustomPattern = Int();
            o.FontSizes.assign(2, 0);
            // Only SketchText records carry the four style flags, the angle, one font size and two
            // strings after the common ints.
            if (o.VecKind == SketchText) {
                std::uint8_t style = 0;
                // Any nonzero int sets the flag; each int is read whatever its value, to keep the
                // position.
                if (Int() != 0) style |= SketchBold;
                if (Int() != 0) style |= SketchItalic;
                if (Int() != 0) style |= SketchUnderline;
                if (Int() != 0) style |= SketchStrikeOut;
                o.FontStyle = style;
                o.TextAngle = Int();
                o.FontSizes[0] = Int();
                o.Text = Str();
                o.FontName = Str();
            }
            if (Failed()) return false;
        }
        return EndMark();
    }

    CStream* s_;
    QString path_;
    // These stay 0 until ReadHeader succeeds, which makes HexCountFits refuse every positive
    // count.
    std::int32_t version_ = 0;
    std::int32_t zoomLevels_ = 0;
    std::int64_t hexes_ = 0;
};

// Everything ReadMapFile takes from a file, before it replaces the layer store.
struct MapDocument {
    // The flags tell CommitMapDocument which parts may replace the current ones after a partial
    // read.
    bool headerRead = false;
    MapHeader header;
    std::vector<layer_struct> layers;
    bool sheetsRead = false;
    std::vector<map_sheet_type_struct> sheets;
    bool lineDefsRead = false;
    std::vector<linedefs_struct> lineDefs;
    MapTrailer trailer;
};

// Parses a whole map file. False after the failure's message has been shown; `doc` then holds
// what was read before the failure.
bool ParseMapDocument(MapReader& r, MapDocument& doc)
{
    // The sections are read in file order, so each step starts where the previous one ended.
    const MapHeaderResult hr = r.ReadHeader(doc.header);
    // HeaderMessage shows the message and answers false, which becomes the parse result.
    if (hr != MapHeaderResult::Ok) return r.HeaderMessage(hr, doc.header);
    doc.headerRead = true;

    const std::int32_t n = r.LayerCount();
    if (n < 0) {
        FileError(r.Path(), QStringLiteral("layers"), QStringLiteral("the layer count does not fit the file."));
        return false;
    }
    // Safe to reserve: the count was checked against kMaxLayers and the bytes left.
    doc.layers.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        layer_struct l;
        const MapReader::LayerResult lr = r.ReadLayer(l);
        // A kind that IsUsedLayer rejects is refused with the same general message as a header
        // that could not be read.
        if (lr == MapReader::LayerResult::BadHeader || !IsUsedLayer(l.LayerType)) {
            Warning("Error Reading Layers.");
            return false;
        }
        if (lr == MapReader::LayerResult::BadPayload) {
            MapReader::PayloadMessage(l.LayerType);
            return false;
        }
        // Their stored on/off value is overwritten, while their per-zoom bytes are kept as read.
        if (l.LayerType == LayerElevation) l.LayerVisible = 0;  // elevation layers load switched off
        // 1 marks layers of the open map; the tile-merge reader sets -1 instead.
        l.OwnerTag = 1;
        doc.layers.push_back(std::move(l));
    }

    if (!r.ReadSheets(doc.sheets)) {
        Information("Error reading MapSheets.");
        return false;
    }
    doc.sheetsRead = true;
    // The result is ignored. A damaged section shows its own message and may leave the list empty,
    // but the parse still goes on to the trailer.
    ReadLineDefinitions(r.Stream(), doc.lineDefs);
    doc.lineDefsRead = true;
    // Never fails the parse; a short trailer shows only as flags left false.
    r.ReadTrailer(doc.trailer);
    return true;
}

// Replaces the layer store and the header values by the document's.
void CommitMapDocument(MapDocument& doc)
{
    // Cleared even when no header was read, so a failed open that got no further leaves an empty
    // layer store.
    ClearMapLayers();
    if (!doc.headerRead) return;
    const MapHeader& h = doc.header;
    MapFileVersion = h.version;
    TerrainSetFileName = h.terrainSet;
    EcxFileName = h.ecx;
    MapKind = h.mapKind;
    MapData.MapCols = h.cols;
    MapData.MapRows = h.rows;
    // Columns and rows have already passed MapSizeAllowed in ReadMapHeader.
    MapData.MapHexCount = h.cols * h.rows;
    MapDescription = h.description;

    MapLayers = std::move(doc.layers);
    // Layers are drawn in file order: slot i is drawn i-th.
    LayerDrawOrder.resize(MapLayers.size());
    for (std::size_t i = 0; i < LayerDrawOrder.size(); ++i) LayerDrawOrder[i] = static_cast<std::int32_t>(i);
    // When the sheets could not be read, MapSheets is not assigned here.
    if (doc.sheetsRead) MapSheets = std::move(doc.sheets);
    if (doc.lineDefsRead) LineDefs = std::move(doc.lineDefs);
    // A line or side of a type the file does not define (a file saved while its types had been
    // replaced) gets a plain type of that number: it is drawn and can be edited again.
    CoverLineTypesOfEntries(h.zoomLevels);

    const MapTrailer& t = doc.trailer;
    if (t.flagRead) MapFileFlag = t.mapFlag;
    if (doc.lineDefsRead) {
        // A trailer cut short leaves the priority tables empty rather than holding zeros.
        if (t.linesRead) LinePriorityTable = t.linePriorities; else LinePriorityTable.fill(255);
        if (t.sidesRead) SidePriorityTable = t.sidePriorities; else SidePriorityTable.fill(255);
    }
    // Only the setting is stored here; whether the view is used is decided in ReadMapFile.
    if (t.positionRead) PrefSaveMapPosition = t.savePosition;
}

}  // namespace

// ---- the whole document ----------------------------------------------------------------------

int ReadMapFile(int mode, const QString& path)
{
    // A missing file returns 0 with no message.
    if (!LocalFileExists(path)) return 0;
    // Checked before opening, so a ".MAP" file is never parsed as a map file.
    if (IsLegacyMapFile(path)) {
        LegacyFormatMessage(path);
        return 0;
    }
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open QEL3 map file."));
        return 0;
    }
    // A view stored in a file read before is not this one's.
    if (mode != 2) MapFileView = {};
    MapDocument doc;
    bool ok = false;
    {
        // The wait cursor lasts only for this block. The stream is closed inside it, before any
        // global is changed.
        WaitCursor wait;
        MapReader reader(s, path);
        ok = ParseMapDocument(reader, doc);
        CloseCStream(s);
    }
    if (!ok) {
        // Opening a map keeps what was read before the failure; a snapshot that cannot be
        // restored completely leaves the map as it is.
        if (mode != 2) CommitMapDocument(doc);
        return 0;
    }
    CommitMapDocument(doc);
    if (mode != 2) {
        const MapTrailer& t = doc.trailer;
        // Set only when both the view ints and the save-position byte were read and that byte is
        // above 0. An undo restore leaves MapFileView alone.
        if (t.viewRead && t.savePosition > 0) MapFileView = {true, t.viewTopLeft, t.zoomPercent};
    }
    // Pictures are resolved against MapFileName, not against path.
    LoadImageLayerBitmaps(MapFileName);
    uvo_maps_struct tile;
    tile.TileFile = MapFileName;
    tile.SymbolSetFile = TerrainSetFileName;
    tile.ColOffset = 0;
    tile.RowOffset = 0;
    tile.Cols = MapData.MapCols;
    tile.Rows = MapData.MapRows;
    tile.GridKind = static_cast<std::int8_t>(doc.header.gridKind);
    // Any earlier tile list is dropped; only the open map remains, at offset 0,0.
    TessellarMaps.assign(1, tile);
    return 1;
}

// ---- the tile readers ------------------------------------------------------------------------------

bool LoadMapAsOverlay(int mode)
{
    // A file no longer at its stored path is looked for by its bare name in the search folders.
    // When found, MapFileName is changed to the found path for everything that follows.
    if (!LocalFileExists(MapFileName)) {
        const QString found = FindFileInFolders(ExtractFileName(MapFileName));
        if (found.isEmpty()) return false;
        MapFileName = found;
    }
    if (IsLegacyMapFile(MapFileName)) {
        LegacyFormatMessage(MapFileName);
        return false;
    }
    CStream* s = OpenCStream(MapFileName, "rb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not overlay tessellar map file."));
        return false;
    }
    MapReader r(s, MapFileName);
    MapHeader h;
    const MapHeaderResult hr = r.ReadHeader(h);
    if (hr != MapHeaderResult::Ok) {
        r.HeaderMessage(hr, h);
        CloseCStream(s);
        return false;
    }
    MapFileVersion = h.version;  // the image reader's version

    // Header only: the tile record keeps the 63000 offsets, so it is not yet placed.
    if (mode == 1) {
        uvo_maps_struct tile;
        tile.TileFile = MapFileName;
        tile.SymbolSetFile = h.terrainSet;
        tile.Cols = h.cols;
        tile.Rows = h.rows;
        tile.GridKind = h.gridKind;
        TessellarMaps.push_back(tile);
        CloseCStream(s);
        return true;
    }

    const std::int32_t n = r.LayerCount();
    if (n < 0) {
        FileError(MapFileName, QStringLiteral("layers"), QStringLiteral("the layer count does not fit the file."));
        CloseCStream(s);
        return false;
    }
    // Layers already placed in slots stay in the store when a later layer, a slot allocation or
    // the sheets fail.
    for (std::int32_t i = 0; i < n; ++i) {
        layer_struct l;
        const MapReader::LayerResult lr = r.ReadLayer(l);
        // A stored-only image layer has no payload; it is read like the others and merges nothing.
        if (lr == MapReader::LayerResult::BadHeader || !IsUsedLayer(l.LayerType)) {
            Warning("Error Reading Layers.");
            CloseCStream(s);
            return false;
        }
        if (lr == MapReader::LayerResult::BadPayload) {
            MapReader::PayloadMessage(l.LayerType);
            CloseCStream(s);
            return false;
        }
        const int slot = AllocLayerSlot();
        if (slot < 0) {
            Warning("Layer Allocation Failure.");
            CloseCStream(s);
            return false;
        }
        // Merged layers come in switched off, with owner -1, and are not added to LayerDrawOrder.
        l.LayerVisible = 0;
        l.OwnerTag = -1;
        MapLayers[static_cast<std::size_t>(slot)] = std::move(l);
    }
    // The sheets, line definitions and trailer are read only to reach the file's end; their values
    // are dropped.
    std::vector<map_sheet_type_struct> sheets;
    if (!r.ReadSheets(sheets)) {
        Information("Error reading MapSheets.");
        CloseCStream(s);
        return false;
    }
    std::vector<linedefs_struct> defs;
    ReadLineDefinitions(s, defs);
    MapTrailer trailer;
    r.ReadTrailer(trailer);
    CloseCStream(s);
    return true;
}

int RegisterTileFromMapFile()
{
    // Any failure, with or without a message, gives -1.
    return LoadMapAsOverlay(1) ? 1 : -1;
}

int LoadMapLayersForMerge()
{
    return LoadMapAsOverlay(0) ? 1 : -1;
}

// ---- importing line definitions ---------------------------------------------------------------

namespace {

// Line definitions come after the layers and sheets, so every layer is parsed and thrown away to
// reach them. The same checks as an open apply, and a damaged layer stops the import.
bool ImportMapLineDefinitions(const QString& path)
{
    if (!LocalFileExists(path)) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Could not find line defs file."));
        return false;
    }
    if (IsLegacyMapFile(path)) {
        LegacyFormatMessage(path);
        return false;
    }
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open line defs file."));
        return false;
    }
    MapReader r(s, path);
    MapHeader h;
    const MapHeaderResult hr = r.ReadHeader(h);
    if (hr != MapHeaderResult::Ok) {
        // A header cut short gets its own text here; other refusals get the common header
        // messages.
        if (hr == MapHeaderResult::BadEndMark)
            Warning("Error reading general map info.");
        else
            r.HeaderMessage(hr, h);
        CloseCStream(s);
        return false;
    }
    const std::int32_t n = r.LayerCount();
    if (n < 0) {
        FileError(path, QStringLiteral("layers"), QStringLiteral("the layer count does not fit the file."));
        CloseCStream(s);
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        layer_struct scratch;   // read and given up again
        const MapReader::LayerResult lr = r.ReadLayer(scratch);
        if (lr == MapReader::LayerResult::BadHeader || !IsUsedLayer(scratch.LayerType)) {
            Warning("Error Reading Layers.");
            CloseCStream(s);
            return false;
        }
        if (lr == MapReader::LayerResult::BadPayload) {
            MapReader::PayloadMessage(scratch.LayerType);
            CloseCStream(s);
            return false;
        }
    }
    std::vector<map_sheet_type_struct> sheets;
    if (!r.ReadSheets(sheets)) {
        Information("Error reading MapSheets.");
        CloseCStream(s);
        return false;
    }
    std::vector<linedefs_struct> imported;
    ReadLineDefinitions(s, imported);
    CloseCStream(s);
    // No definitions means no confirmation and nothing added.
    if (imported.empty()) return false;

    std::vector<const linedefs_struct*> listed;
    std::vector<QString> names;
    for (const linedefs_struct& d : imported) {
        // Definitions with a pen style of 0 or less are neither shown nor added.
        if (d.PenStyle <= 0) continue;
        names.push_back(d.LineName);
        listed.push_back(&d);
    }
    // On Abort, LineDefs is left as it was.
    if (!ConfirmLineDefinitionsImport(names)) return false;

    const std::size_t levels = static_cast<std::size_t>(h.zoomLevels);
    // Widths copied: as many as the map's own definitions carry (all of them when it has none).
    const std::size_t copied = LineDefs.empty() ? levels : std::min(levels, LineDefs[0].LineWidths.size());
    for (const linedefs_struct* d : listed) {
        linedefs_struct nd;
        nd.LineName = d->LineName;
        nd.PenStyle = d->PenStyle;
        nd.LineColour = d->LineColour;
        nd.LineWidths.assign(levels, 0);
        for (std::size_t i = 0; i < copied && i < d->LineWidths.size(); ++i) nd.LineWidths[i] = d->LineWidths[i];
        LineDefs.push_back(std::move(nd));
    }
    // True only when at least one definition was added, which is what marks the map as modified.
    return !listed.empty();
}

}  // namespace

// With six names, a line break comes before the fifth; the tenth would get the next one.
bool ConfirmLineDefinitionsImport(const std::vector<QString>& names)
{
    QString text = QStringLiteral("The following hexline defintions will be added to this map:  \n\r\n\r");
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += (i + 1) % 5 == 0 ? QStringLiteral(",   \n\r") : QStringLiteral(", ");
        text += names[i];
    }
    if (!names.empty()) text += QStringLiteral(".");
    text += QStringLiteral("\n\r");
    text += QStringLiteral("\n\rContinue with action?");
    // A return of 1 is taken as Yes; any other answer, including a closed box, counts as Abort.
    return MessageDlgEx(QString(), text, QStringLiteral("mtConfirmation"), QStringLiteral("Yes|Abort")) == 1;
}

void ImportLineDefinitions(const QString& path)
{
    // The extension is upper-cased, so ".map" and ".Map" also go to the older-format importer.
    const bool added = ExtractFileExt(path).toUpper() == QLatin1String(".MAP") ? ImportLegacyLineDefinitions(path)
                                                                               : ImportMapLineDefinitions(path);
    // An import that adds nothing leaves MapModified untouched.
    if (added) MapModified = 1;
}
