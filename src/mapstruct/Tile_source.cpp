/*
 * Writes and reads the component list of a map built from tiles, in the binary layout of the
 * tile-map source file, and finds the tile files it names. The writer turns the global
 * TessellarMaps and the companion name EcxFileName into bytes and writes them in one go. The
 * reader clears TessellarMaps, checks the count against the bytes left, then checks each record
 * before appending it, so on damage the records before the bad one stay. FindTileFile and
 * AdoptSavedPlacement serve the later reassembly of those records.
 */
#include "mapstruct/Tile_source.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Symbol_set_records.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QDir>

std::vector<uvo_maps_struct> TessellarMapsSaved;
QString TessellarSourceFileName;

void ResetTileSourceGlobals()
{
    TessellarMapsSaved.clear();
    TessellarSourceFileName.clear();
}

namespace {

// Bytes of the smallest record: an empty name and seven ints.
constexpr std::int64_t kMinRecordBytes = 1 + 7 * 4;

// The value is cast to unsigned so the shifts are defined for negatives, and the most significant
// byte goes first: 300 becomes 00 00 01 2C, and -1 becomes FF FF FF FF.
void PutInt(QByteArray& b, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift : {24, 16, 8, 0}) b.append(static_cast<char>((u >> shift) & 0xFF));
}

// An offset is a hex index on the map, or the single off-map value for a tile that is not placed.
bool OffsetValid(std::int32_t v) { return (v >= 0 && v < MaxMapHexCount) || v == OffMapHex; }
bool FlagValid(std::int32_t v) { return v == 0 || v == 1; }

void DamageMessage(const QString& path, const QString& detail)
{
    Dialogs::MessageBox(QStringLiteral("File Error"),
                        QStringLiteral("The tile-map source file %1 is damaged: %2").arg(path, detail));
}

}  // namespace

// The ints go out in the order the reader reads them, grid kind first, and tile names lose their
// folders. With an empty list the set name is written as an empty string.
QByteArray TessellarSourceBytes(const std::vector<uvo_maps_struct>& maps, const QString& companion)
{
    QByteArray b;
    PutInt(b, static_cast<std::int32_t>(maps.size()));
    PutInt(b, TileSourceFormat);
    for (const uvo_maps_struct& m : maps) {
        AppendFileString(b, ExtractFileName(m.TileFile));
        for (std::int32_t v : {m.GridKind, m.ColOffset, m.RowOffset, m.Cols, m.Rows, m.Flip, m.Mirror}) PutInt(b, v);
    }
    // Only record 0 carries the set name; the reader gives it back to record 0 alone.
    AppendFileString(b, maps.empty() ? QString() : ExtractFileName(maps.front().SymbolSetFile));
    AppendFileString(b, companion);
    b.append(static_cast<char>(254));
    return b;
}

int WriteTessellarSource(const QString& path)
{
    // The empty-list return comes before EcxFileName is settled, so that global is left as it was.
    if (TessellarMaps.empty()) return -1;
    // The settled name is stored back, so the global matches what the file holds.
    EcxFileName = SettleCompanionFileName(ExtractFileName(TessellarMaps.front().SymbolSetFile), EcxFileName);
    const QByteArray bytes = TessellarSourceBytes(TessellarMaps, EcxFileName);
    CStream* s = OpenCStream(path, "wb");
    // The write runs only on an opened stream, and the close only after a full write. A failed
    // open, write or close all lead to the one message.
    const bool written = s && WriteBytes(s, bytes.constData(), bytes.size()) && CloseCStream(s);
    if (!written) {
        if (s) AbandonCStream(s);
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Could not open selected file for write: ") + path);
        return -1;
    }
    return 1;
}

int ReadTessellarSource(const QString& path)
{
    if (path.isEmpty() || !LocalFileExists(path)) return -1;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open uvomap source file."));
        return -2;
    }
    // Read unsigned and cast: a value above 2^31-1 turns negative and is rejected by the count
    // check below.
    const auto count = static_cast<std::int32_t>(ReadUInt32BE(s));
    ReadUInt32BE(s);  // format number, not checked
    // The list is emptied before any check, so the -3 and count-0 returns also leave it empty.
    TessellarMaps.clear();
    if (StreamFailed(s)) {
        CloseCStream(s);
        DamageMessage(path, QStringLiteral("the file ends before its first record."));
        return -3;
    }
    if (count == 0) {
        CloseCStream(s);
        return -1;
    }
    // The product is 64-bit so a huge count cannot overflow. Each record needs at least 29 bytes,
    // so a count of 1000 needs 29000 bytes left.
    if (count < 0 || std::int64_t(count) * kMinRecordBytes > StreamBytesLeft(s)) {
        CloseCStream(s);
        DamageMessage(path, QStringLiteral("the count of %1 tiles does not fit the file.").arg(count));
        return -3;
    }
    // The reserve comes only after the count has passed the size check.
    TessellarMaps.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        uvo_maps_struct m;
        m.TileFile = PlainFileName(ReadCString(s, -1));
        m.GridKind = static_cast<std::int32_t>(ReadUInt32BE(s));
        m.ColOffset = static_cast<std::int32_t>(ReadUInt32BE(s));
        m.RowOffset = static_cast<std::int32_t>(ReadUInt32BE(s));
        m.Cols = static_cast<std::int32_t>(ReadUInt32BE(s));
        m.Rows = static_cast<std::int32_t>(ReadUInt32BE(s));
        m.Flip = static_cast<std::int32_t>(ReadUInt32BE(s));
        m.Mirror = static_cast<std::int32_t>(ReadUInt32BE(s));
        QString fault;
        // The checks run in this order and the first to fail names the fault. The failing record
        // is not appended.
        if (StreamFailed(s)) fault = QStringLiteral("tile %1 is cut short.").arg(i + 1);
        else if (!OffsetValid(m.ColOffset) || !OffsetValid(m.RowOffset))
            fault = QStringLiteral("tile %1 lies at column %2, row %3.").arg(i + 1).arg(m.ColOffset).arg(m.RowOffset);
        else if (!MapSizeAllowed(m.Cols, m.Rows))
            fault = QStringLiteral("tile %1 has %2 columns and %3 rows.").arg(i + 1).arg(m.Cols).arg(m.Rows);
        else if (!FlagValid(m.Flip) || !FlagValid(m.Mirror))
            fault = QStringLiteral("tile %1 has the flip and mirror values %2 and %3.").arg(i + 1).arg(m.Flip).arg(m.Mirror);
        else if (!IsGridKind(m.GridKind))
            fault = QStringLiteral("tile %1 has the grid kind %2.").arg(i + 1).arg(m.GridKind);
        if (!fault.isEmpty()) {
            CloseCStream(s);
            DamageMessage(path, fault);
            return -3;
        }
        TessellarMaps.push_back(m);
    }
    // The names read whole are kept, also when the file ends after them: what was read before
    // the damage stays, as it does for a wrong end mark.
    const QString setName = ReadCString(s, -1);
    // front() exists here, since count is above 0 and every record was appended.
    if (!StreamFailed(s)) TessellarMaps.front().SymbolSetFile = setName;
    const QString companion = ReadCString(s, -1);
    if (!StreamFailed(s)) EcxFileName = companion;
    // After a complete read, a wrong mark returns -3 with no message, and records and names stay.
    const int mark = ReadByte(s);
    const bool cut = StreamFailed(s);
    CloseCStream(s);
    if (cut) {
        DamageMessage(path, QStringLiteral("the file ends before its end mark."));
        return -3;
    }
    return mark == 254 ? 1 : -3;
}

QString FindTileFile(const QString& tileName, const QString& sourcePath)
{
    const QString name = PlainFileName(tileName);
    if (name.isEmpty()) return QString();
    // A record that still holds the full path of an existing tile (a set kept in memory) is
    // opened from there; names read from a file are plain and never reach this.
    const QString local = ToLocalPath(tileName);
    // When local differs from the plain name, tileName carried a folder, so it is tried as an
    // absolute path first.
    if (local != name && QDir::isAbsolutePath(local) && LocalFileExists(local)) return local;
    if (!sourcePath.isEmpty()) {
        const QString folder = ExtractFilePath(AbsoluteLocalPath(sourcePath));
        if (!folder.isEmpty() && LocalFileExists(folder + name)) return ToLocalPath(folder + name);
    }
    return FindFileInFolders(name);
}

void AdoptSavedPlacement(uvo_maps_struct& record, const uvo_maps_struct& saved)
{
    record.ColOffset = saved.ColOffset;
    record.RowOffset = saved.RowOffset;
    record.Flip = saved.Flip;
    record.Mirror = saved.Mirror;
}
