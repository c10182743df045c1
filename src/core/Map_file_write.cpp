// Writing the map file (WriteMapFile), through the safe writer: the old file is replaced only
// when every byte could be written.
#include "core/Map_file.h"

#include "core/File_stuff.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "core/Symbol_set_records.h"
#include "state/View_state.h"
#include "platform/Wait_cursor.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {


// Writes the in-memory map into a CStream in a fixed order: a header, then every used layer in
// draw order with a payload chosen by its type, then the map sheets, the line definitions and a
// trailer. Values are written as four-byte ints, single bytes or strings, and a 254 byte follows
// each section. Layers with one entry per location go through WriteLocations, which always writes
// cols × rows entries. An image layer whose picture is not already a .bmp in the map's folder has
// its picture re-saved beside the map. The layers are pointed at those copies only after the
// stream has closed without error. Undo snapshots skip the re-saving and the error messages.
void Int(CStream* s, std::int32_t v) { WriteUInt32BE(s, v); }
void Byte(CStream* s, int v) { WriteByte(s, v); }
void Str(CStream* s, const QString& t) { WriteStringBytes(s, t); }
std::int32_t First(const std::vector<std::int32_t>& list) { return list.empty() ? 0 : list[0]; }

// Every per-location layer holds one entry for each location of the map, as the reader gives it
// back: a layer that holds fewer (a new layer nothing was put in yet) is written with empty
// entries (elevation 0) for the rest, so that the first save of a map is what every later save
// writes. Entries beyond the map's locations are not written (the reader would refuse them).
template <class Lists, class WriteEntry>
void WriteLocations(CStream* s, const Lists& lists, WriteEntry writeEntry)
{
    // The product is taken in 64 bits so that a large column count times a large row count cannot
    // overflow before the check.
    const std::int64_t count = std::int64_t(MapData.MapCols) * std::int64_t(MapData.MapRows);
    // When the map has no locations yet (cols or rows is 0), the layer's own entry count is
    // written instead. For example, 20 × 15 gives 300 entries whatever the layer holds.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : lists.size();
    Int(s, static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        // A layer holding 250 of those 300 entries gets 50 padding ints of 0. For list layers that
        // 0 reads back as an empty list, and for elevation layers as elevation 0.
        if (i < lists.size()) writeEntry(lists[i]);
        else Int(s, 0);
    }
    Byte(s, 254);
}

void WriteLayerSymbols(CStream* s, const layer_struct& l)
{
    WriteLocations(s, l.HexSymbolLists, [s](const auto& list) {
        // Each location's list is written as its length followed by its items, so an empty list is
        // a single 0.
        Int(s, static_cast<std::int32_t>(list.size()));
        for (std::int32_t sym : list) Int(s, sym);
    });
}

void WriteLayerHexLines(CStream* s, const layer_struct& l)
{
    WriteLocations(s, l.HexLineLists, [s](const auto& list) {
        Int(s, static_cast<std::int32_t>(list.size()));
        for (const hxline_struct& e : list) {
            // Three ints per line entry, in this order; the reader must take them in the same
            // order.
            Int(s, e.LineType);
            Int(s, e.MaskA);
            Int(s, e.MaskB);
        }
    });
}

void WriteLayerHexSides(CStream* s, const layer_struct& l)
{
    WriteLocations(s, l.HexSideLists, [s](const auto& list) {
        Int(s, static_cast<std::int32_t>(list.size()));
        for (const hxside_struct& e : list) {
            Int(s, e.SideType);
            Int(s, e.SideBits);
        }
    });
}

void WriteLayerElevations(CStream* s, const layer_struct& l)
{
    WriteLocations(s, l.HexElevations, [s](std::int32_t e) { Int(s, e); });
}

void WriteLayerTexts(CStream* s, const layer_struct& l, int zoomLevels)
{
    WriteLocations(s, l.HexTextLists, [s, zoomLevels](const auto& list) {
        Int(s, static_cast<std::int32_t>(list.size()));
        for (const text_struct& t : list) {
            // Colour, style, text and font name come first, then exactly zoomLevels size/anchor
            // pairs, so every text record's length depends on the zoom level count in the header.
            Int(s, t.TextColour);
            Int(s, t.FontStyle);
            Str(s, t.Text);
            Str(s, t.FontName);
            // One pair per zoom level; a list shorter than that gives 0 for the missing levels.
            for (int z = 0; z < zoomLevels; ++z) {
                const std::size_t i = static_cast<std::size_t>(z);
                Int(s, i < t.FontSizes.size() ? t.FontSizes[i] : 0);
                Int(s, i < t.TextAnchors.size() ? t.TextAnchors[i] : 0);
            }
        }
    });
}

void WriteLayerGrid(CStream* s, const layer_struct& l)
{
    // A grid layer's payload is only its symbol number and the closing byte.
    Int(s, l.GridSymbol);
    Byte(s, 254);
}

// fileNames must hold one name per image, in the same order as LayerImages, because it is indexed
// by the image's position.
void WriteLayerImages(CStream* s, const layer_struct& l, const std::vector<QString>& fileNames)
{
    Int(s, static_cast<std::int32_t>(l.LayerImages.size()));
    for (std::size_t i = 0; i < l.LayerImages.size(); ++i) {
        const map_image_struct& img = l.LayerImages[i];
        // Only the first stored position is written; an image with no position is written at (0,
        // 0).
        const QPoint pos = img.ImagePositions.empty() ? QPoint() : img.ImagePositions[0];
        Int(s, img.ImageLevel);
        Int(s, img.ImageTransparent);
        Int(s, pos.x());
        Int(s, pos.y());
        // The name comes from the caller, which may be a re-saved copy rather than img.ImageFile.
        Str(s, fileNames[i]);
    }
    Byte(s, 254);
}

void WriteLayerObjects(CStream* s, const layer_struct& l)
{
    Int(s, static_cast<std::int32_t>(l.LayerObjects.size()));
    for (const vectortype_struct& o : l.LayerObjects) {
        Int(s, o.VecKind);
        Int(s, o.VecZoomLevel);
        // Objects can hold several coordinates, pen widths and font sizes, but only the first of
        // each is written (0 when the list is empty).
        Int(s, First(o.VecLeft));
        Int(s, First(o.VecTop));
        Int(s, First(o.VecRight));
        Int(s, First(o.VecBottom));
        Int(s, o.PenColour);
        Int(s, o.VecSpare1);
        Int(s, o.PenStyle);
        Int(s, First(o.PenWidths));
        Int(s, o.BrushStyle);
        Int(s, o.BrushColour);
        Int(s, o.CustomPattern);
        // Only text objects carry the extra fields, so the record length depends on VecKind.
        if (o.VecKind == SketchText) {
            // Each style bit is written as its own 0/1 int, not as the combined FontStyle mask.
            Int(s, (o.FontStyle & SketchBold) ? 1 : 0);
            Int(s, (o.FontStyle & SketchItalic) ? 1 : 0);
            Int(s, (o.FontStyle & SketchUnderline) ? 1 : 0);
            Int(s, (o.FontStyle & SketchStrikeOut) ? 1 : 0);
            Int(s, o.TextAngle);
            Int(s, First(o.FontSizes));
            Str(s, o.Text);
            Str(s, o.FontName);
        }
    }
    Byte(s, 254);
}

void WriteMapSheets(CStream* s)
{
    Int(s, static_cast<std::int32_t>(MapSheets.size()));
    for (const map_sheet_type_struct& m : MapSheets) {
        Int(s, m.FirstCol);
        Int(s, m.FirstRow);
        Int(s, m.LastCol);
        Int(s, m.LastRow);
        Str(s, m.SheetName);
        Byte(s, m.SheetOptions);
        Byte(s, m.SheetSpare1);
        Byte(s, m.SheetSpare2);
        Byte(s, m.RowLabelSetting);
        Byte(s, m.ColLabelSetting);
        Int(s, m.FirstRowValue);
        Int(s, m.FirstColValue);
    }
    Byte(s, 254);
}

void WriteTrailer(CStream* s)
{
    Byte(s, MapFileFlag);
    for (std::uint8_t b : LinePriorityTable) Byte(s, b);
    for (std::uint8_t b : SidePriorityTable) Byte(s, b);
    Byte(s, PrefSaveMapPosition);
    // When the view position is not saved, 0 and a zoom of 100 percent are written in its place,
    // so the trailer keeps the same length either way.
    Int(s, PrefSaveMapPosition > 0 ? ViewTopLeftHex : 0);
    Int(s, PrefSaveMapPosition > 0 ? ZoomPercent : 100);
    // Three zero bytes and one zero int keep their places in the layout.
    for (int i = 0; i < 3; ++i) Byte(s, 0);
    Int(s, 0);
    // Each draw-sequence value goes out as a single byte.
    for (std::int32_t v : TerrainDrawSequence) Byte(s, v);
    Byte(s, 254);
    // The option bytes end the file with no closing 254.
    for (std::uint8_t b : MapOptionBytes) Byte(s, b);
}

QString CanonicalFolder(const QString& path)
{
    const QString local = ToLocalPath(path);
    // Gives the absolute folder, cleaned of "." and "..", so two spellings of the same folder
    // compare equal.
    return QDir::cleanPath(QFileInfo(local).absolutePath());
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(ToLocalPath(a)), fb(ToLocalPath(b));
    // A file that does not exist is never the same file, even when the two paths are equal.
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Where an image layer's picture is re-saved beside the map: its own name with ".bmp", or the
// first free "name_N.bmp" when a different file already holds that name. Empty when the picture
// is not re-saved. The picture is written there at once; `bytes` holds its BMP file.
QString ResaveImageBesideMap(const map_image_struct& img, const QString& mapPath)
{
    // A layer with no bitmap, or an empty one, has nothing to re-save, so it keeps its own name.
    if (img.ImageBitmaps.empty() || !img.ImageBitmaps[0] || img.ImageBitmaps[0]->Empty()) return QString();
    // The extension is compared in upper case, so ".bmp" and ".BMP" both count.
    const bool isBmp = ExtractFileExt(img.ImageFile).toUpper() == QLatin1String(".BMP");
    const QString imageFolder = ExtractFilePath(img.ImageFile);
    // A bare file name (empty folder part) is never taken as being in the map's folder, so its
    // picture is re-saved.
    const bool sameFolder = !imageFolder.isEmpty() && CanonicalFolder(img.ImageFile) == CanonicalFolder(mapPath);
    if (isBmp && sameFolder) return QString();

    // The picture's own pixels: a mask has blackened the see-through ones of the bitmap.
    const TBitmap* bmp = img.ImageBitmaps[0].get();
    // The separate picture is used only when it matches the bitmap's size; otherwise the bitmap's
    // image is encoded.
    const bool own = !img.ImagePicture.isNull() && img.ImagePicture.size() == bmp->Image().size();
    const QByteArray bytes = EncodeBmp(own ? img.ImagePicture : bmp->Image(), bmp->PixelFormat());
    const QString folder = ExtractFilePath(mapPath);
    const QString stem = QFileInfo(ExtractFileName(img.ImageFile)).completeBaseName();
    // For stem "forest" this tries forest.bmp, forest_1.bmp, forest_2.bmp and so on, up to
    // forest_9999.bmp.
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = NumberedBmpName(folder, stem, n);
        const QString local = ToLocalPath(candidate);
        if (QFileInfo::exists(local)) {
            // The picture itself, or a file holding exactly this picture, is taken as it is.
            if (SameFile(candidate, img.ImageFile)) return candidate;
            QFile existing(local);
            // A file whose bytes equal the encoded picture is reused, so saving again does not add
            // another numbered copy.
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return candidate;
            continue;   // a different file: never written over
        }
        // The first free name is written. A failed write gives an empty result, and the layer then
        // keeps its old file name.
        return WriteCompanionFileSafely(local, bytes, ToLocalPath(mapPath)) ? candidate : QString();
    }
    // When all 10000 names are held by other files, the picture is not re-saved.
    return QString();
}

}  // namespace

QString NumberedBmpName(const QString& folder, const QString& stem, int n)
{
    // Number 0 gives "stem.bmp", and number 3 gives "stem_3.bmp". The folder is prefixed exactly
    // as given.
    return folder + (n == 0 ? stem : stem + QStringLiteral("_%1").arg(n)) + QStringLiteral(".bmp");
}

QString SettleCompanionFileName(const QString& setName, const QString& companion)
{
    // An empty companion name becomes "generic.ecx". Only with the one set name below is the
    // generic name swapped for that set's own companion.
    QString ecx = companion.isEmpty() ? QStringLiteral("generic.ecx") : companion;
    if (setName == QLatin1String("uvomap horizontal hex.set") && ecx == QLatin1String("generic.ecx"))
        ecx = QStringLiteral("uvomap horizontal hex.ecx");
    return ecx;
}

int WriteMapFile(const QString& path, bool undoSnapshot)
{
    // Returns 1 when the stream opened, every section was written and it closed without error, and
    // 0 otherwise.
    CStream* s = OpenCStream(path, undoSnapshot ? "wbs" : "wb");
    if (!s) {
        if (!undoSnapshot) Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Could not save map file: ") + path);
        return 0;
    }
    WaitCursor wait;
    const int zoomLevels = GetZoomLevelCount(TerrainSetKind);
    // The grid kind is taken from the first terrain set; with no sets loaded, NoGridKind is
    // written.
    const symbol_data* terrain = TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0];

    Int(s, MapFileIdentifier);
    // The global version is set to the write version before it is written, so it matches the file
    // even when the map was loaded from an older one.
    MapFileVersion = MapFileWriteVersion;
    Int(s, MapFileVersion);
    Str(s, TerrainSetFileName);
    // The settled companion name is stored back in EcxFileName as well as written.
    EcxFileName = SettleCompanionFileName(ExtractFileName(TerrainSetFileName), EcxFileName);
    Str(s, EcxFileName);
    Byte(s, MapKind);
    Byte(s, terrain ? terrain->GridKind : NoGridKind);
    Int(s, MapData.MapCols);
    Int(s, MapData.MapRows);
    Int(s, zoomLevels);
    Str(s, MapDescription);
    Byte(s, 254);

    // Only used layerSlots are written (the draw order never holds another).
    std::vector<int> layerSlots;
    for (std::int32_t slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot) && IsUsedLayer(MapLayers[static_cast<std::size_t>(slot)].LayerType)) layerSlots.push_back(slot);

    // Pictures re-saved beside the map: the layers refer to them once the map is saved.
    struct Redirect { int slot; std::size_t image; QString file; };
    std::vector<Redirect> redirects;

    Int(s, static_cast<std::int32_t>(layerSlots.size()));
    for (int slot : layerSlots) {
        layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        Byte(s, l.LayerType);
        Byte(s, l.LayerVisible);
        // The visibility list is rebuilt on the layer itself when its length differs from the zoom
        // count, with every level set to LayerVisible. This keeps the number of bytes equal to the
        // zoom count in the header.
        if (l.ZoomLevelVisible.size() != static_cast<std::size_t>(zoomLevels))
            l.ZoomLevelVisible.assign(static_cast<std::size_t>(zoomLevels), l.LayerVisible);
        for (std::uint8_t z : l.ZoomLevelVisible) Byte(s, z);
        Byte(s, l.FromDefaultConfig);
        Str(s, l.LayerName);
        Str(s, l.LayerDescription);
        Int(s, l.PinnedZoomLevel);
        Int(s, l.ZoomFromPercent);
        Int(s, l.ZoomToPercent);
        switch (l.LayerType) {
        case LayerSymbols: WriteLayerSymbols(s, l); break;
        case LayerHexLines: WriteLayerHexLines(s, l); break;
        case LayerHexSides: WriteLayerHexSides(s, l); break;
        case LayerElevation: WriteLayerElevations(s, l); break;
        case LayerText: WriteLayerTexts(s, l, zoomLevels); break;
        case LayerGrid: WriteLayerGrid(s, l); break;
        case LayerImage: {
            std::vector<QString> names;
            for (std::size_t i = 0; i < l.LayerImages.size(); ++i) {
                QString name = l.LayerImages[i].ImageFile;
                if (!undoSnapshot) {
                    // Only real saves re-save pictures; undo snapshots write the names as they
                    // stand.
                    const QString resaved = ResaveImageBesideMap(l.LayerImages[i], path);
                    // A redirect is kept only when the copy's name differs, and it is applied
                    // after the stream closes.
                    if (!resaved.isEmpty() && resaved != name) {
                        redirects.push_back({slot, i, resaved});
                        name = resaved;
                    }
                }
                names.push_back(name);
            }
            WriteLayerImages(s, l, names);
            break;
        }
        case LayerObjects: WriteLayerObjects(s, l); break;
        case LayerFree:
        case LayerStoredImage: break;  // no payload
        }
    }

    WriteMapSheets(s);
    WriteLineDefinitions(s);
    WriteTrailer(s);
    // If closing fails, the redirects are dropped, so the layers keep their old picture names.
    if (!CloseCStream(s)) {
        if (!undoSnapshot) Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Could not save map file: ") + path);
        return 0;
    }
    // Slot and image index stay valid here because the layers have not been changed since they
    // were recorded.
    for (const Redirect& r : redirects)
        MapLayers[static_cast<std::size_t>(r.slot)].LayerImages[r.image].ImageFile = r.file;
    return 1;
}
