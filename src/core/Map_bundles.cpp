/*
 * Packs a list of files into one map bundle, unpacks a bundle again, and gathers the files of the
 * open map that belong in one. Writing measures every source first, then writes the count and the
 * headers, then copies each file's bytes in header order, each block followed by the separator.
 * Reading goes through ReadBundleIndex, which walks the headers and, for extraction, every block
 * and its separator, recording where each entry's bytes start. Only when the whole bundle checks
 * out does Extract seek to each offset and copy that entry into its own file. CreateMapArchive
 * chains CollectMapArchiveFiles, BundlePathForMap and WriteMapBundle.
 */
#include "core/Map_bundles.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Wait_cursor.h"
#include "platform/Message_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Bytes moved per read and write when copying; a larger entry goes through in several rounds, e.g.
// a 150000-byte entry as 64000, 64000 and 22000.
constexpr std::int64_t kCopyBlock = 64000;
// The smallest header entry: an empty name's 0 byte, the size and the date.
constexpr std::int64_t kMinHeaderEntry = 9;

const QString kLineBreak = QStringLiteral("\n\r");

// The headers in file order, one slot per entry in each vector; offsets is filled only when the
// data blocks are walked, so it stays empty after a header-only read.
struct BundleIndex {
    std::vector<QString> names;
    std::vector<std::int32_t> dates;
    std::vector<std::int32_t> sizes;
    std::vector<std::int64_t> offsets;   // where each entry's bytes start
};

// Why reading a bundle stopped.
enum class ReadFault { None, NoEntries, DamagedHeader, DamagedBlock, BadHeaderSeparator, BadBlockSeparator };

// A 0-terminated 8-bit name; false when the file ends before its 0 byte.
bool ReadEntryName(CStream* in, QString& name)
{
    name.clear();
    for (;;) {
        const int b = ReadByte(in);
        if (b < 0) return false;
        if (b == 0) return true;
        // Each byte becomes the character with the same code, so bytes 128..255 arrive as Latin-1
        // characters; the name's length is bounded only by the end of the file.
        name.append(QChar(b));
    }
}

// Reads the headers (and, with blocks, checks every data block and its separator) without
// writing anything.
ReadFault ReadBundleIndex(CStream* in, BundleIndex& index, bool blocks)
{
    // The count is read unsigned and taken as signed, so a value of 2^31 or more turns negative
    // and is refused like 0.
    const auto count = static_cast<std::int32_t>(ReadUInt32BE(in));
    if (count < 1) return ReadFault::NoEntries;
    // Every header needs at least kMinHeaderEntry bytes, so the count cannot exceed the bytes left
    // divided by it: with 90 bytes left, at most 10 entries pass. This keeps a damaged count from
    // driving a huge loop.
    if (count > StreamBytesLeft(in) / kMinHeaderEntry) return ReadFault::DamagedHeader;
    for (std::int32_t i = 0; i < count; ++i) {
        QString name;
        if (!ReadEntryName(in, name)) return ReadFault::DamagedHeader;
        const auto size = static_cast<std::int32_t>(ReadUInt32BE(in));
        const auto date = static_cast<std::int32_t>(ReadUInt32BE(in));
        // A size that turns negative when taken as signed is refused, so every recorded size lies
        // in 0..2^31-1.
        if (StreamFailed(in) || size < 0) return ReadFault::DamagedHeader;
        index.names.push_back(name);
        index.sizes.push_back(size);
        index.dates.push_back(date);
    }
    const auto sep = static_cast<std::int32_t>(ReadUInt32BE(in));
    if (StreamFailed(in) || sep != kBundleSeparator) return ReadFault::BadHeaderSeparator;
    // A header-only read stops here, leaving offsets empty.
    if (!blocks) return ReadFault::None;
    for (std::size_t i = 0; i < index.sizes.size(); ++i) {
        const std::int64_t at = StreamPosition(in);
        // Tested before seeking, so a block larger than what remains is refused instead of sending
        // the seek past the end of the file.
        if (index.sizes[i] > StreamBytesLeft(in)) return ReadFault::DamagedBlock;
        index.offsets.push_back(at);
        // Skips the block's bytes without reading them; the separator must follow right after
        // exactly size bytes.
        SeekCStream(in, at + index.sizes[i]);
        const auto blockSep = static_cast<std::int32_t>(ReadUInt32BE(in));
        if (StreamFailed(in) || blockSep != kBundleSeparator) return ReadFault::BadBlockSeparator;
    }
    return ReadFault::None;
}

void ShowFileError(const QString& text) { Dialogs::ShowMessage(QStringLiteral("File Error"), text); }

QString DamagedText(const QString& path)
{
    return QStringLiteral("File ") + path + QStringLiteral(" is damaged: its contents reach past its end.");
}

QString OverwriteText(const QString& path)
{
    return QStringLiteral("File ") + path + QStringLiteral(" already exists.") + kLineBreak +
           QStringLiteral("Do you want to overwrite it?");
}

// Copies exactly size bytes of the open bundle into a new file through the safe writer.
bool WriteEntry(CStream* in, std::int64_t size, const QString& outPath, std::int32_t date)
{
    SafeFile out(outPath);
    if (!out.Open()) return false;
    // The buffer holds at most kCopyBlock bytes and at least one: an empty entry gets a one-byte
    // buffer, the loop does not run, and an empty file is committed.
    std::vector<char> block(static_cast<std::size_t>(std::min<std::int64_t>(kCopyBlock, std::max<std::int64_t>(size, 1))));
    std::int64_t left = size;
    while (left > 0) {
        const std::int64_t want = std::min<std::int64_t>(left, kCopyBlock);
        // A short read means the bundle ended early; either failure drops the output through
        // Abandon instead of committing it.
        if (ReadBytes(in, block.data(), want) != want || !out.Write(block.data(), want)) {
            out.Abandon();
            return false;
        }
        left -= want;
    }
    if (!out.Commit()) return false;
    // The modification time is set after Commit, on the finished file reopened for writing; if it
    // cannot be opened, the file keeps the time it got and the result is still true.
    QFile f(outPath);
    if (f.open(QIODevice::ReadWrite)) f.setFileTime(UnpackFileDate(date), QFileDevice::FileModificationTime);
    return true;
}

// The extraction shared by both extractors; wanted null means every entry.
// The longest file name (in bytes) that the file systems here take.
constexpr int kLongestFileName = 255;

// The whole index, every block included, is verified before the destination is touched, so a
// damaged bundle creates no files.
int Extract(const QString& bundlePath, const QString& destination, const QStringList* wanted, bool showErrors)
{
    const QString local = ToLocalPath(bundlePath);
    if (!QFileInfo(local).isFile()) {
        if (showErrors && !wanted) ShowFileError(QStringLiteral("Could not open file ") + bundlePath);
        return kBundleMissing;
    }
    CStream* in = OpenCStream(local, "rb");
    if (!in) {
        if (showErrors) ShowFileError(QStringLiteral("Could not open file ") + bundlePath);
        return kBundleMissing;
    }
    BundleIndex index;
    const ReadFault fault = ReadBundleIndex(in, index, true);
    if (fault != ReadFault::None) {
        CloseCStream(in);
        // Without showErrors nothing is shown, but the fault still maps to its code below.
        if (!showErrors) {
        } else if (fault == ReadFault::NoEntries) {
            Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Error: No files in archive."));
        } else if (fault == ReadFault::BadHeaderSeparator) {
            Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Extract Error: Check Sum 0001"));
        } else if (fault == ReadFault::BadBlockSeparator) {
            Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Extract Error: Check Sum 0004"));
        } else {
            ShowFileError(DamagedText(bundlePath));
        }
        // DamagedHeader shares kBundleBadHeader with a wrong header separator; DamagedBlock falls
        // to the default and shares kBundleBadBlock.
        switch (fault) {
        case ReadFault::NoEntries: return kBundleNoEntries;
        case ReadFault::BadHeaderSeparator: return kBundleBadHeader;
        case ReadFault::BadBlockSeparator: return kBundleBadBlock;
        case ReadFault::DamagedHeader: return kBundleBadHeader;
        default: return kBundleBadBlock;
        }
    }

    const QString folder = BundleDestinationFolder(destination);
    // QDir::mkdir creates only the last level, so a destination whose parent folder is missing
    // fails here.
    if (folder.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))) {
        CloseCStream(in);
        if (showErrors)
            Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Error: Could not create destination directory."));
        return kBundleMissing;
    }
    // Ensures exactly one separator between the folder and each file name.
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');

    bool overwriteAll = false;
    // Starts as the number of entries in the bundle and changes only when a write fails; skipped
    // and declined entries leave it as it is.
    int result = static_cast<int>(index.names.size());
    for (std::size_t i = 0; i < index.names.size(); ++i) {
        // Selection compares the stored name as it is in the header, before it is reduced to a
        // plain file name.
        if (wanted && !wanted->contains(index.names[i], Qt::CaseSensitive)) continue;
        // Only the part after the last separator is used, so every file is written directly into
        // base: a stored name a/../b becomes b.
        const QString plain = BundleEntryFileName(index.names[i]);
        if (plain.isEmpty()) {
            if (showErrors)
                Dialogs::ShowMessage(QStringLiteral("Warning"),
                                     QStringLiteral("An entry of the bundle has no usable file name and was skipped."));
            continue;
        }
        // A name longer than a file name may be here cannot be written: skipped as an entry
        // without a usable name is, and the rest are written.
        if (QFile::encodeName(plain).size() > kLongestFileName) {
            if (showErrors)
                Dialogs::ShowMessage(QStringLiteral("Warning"),
                                     QStringLiteral("An entry of the bundle has a file name longer than this system allows "
                                                    "and was skipped: ") +
                                         plain.left(40) + QStringLiteral("..."));
            continue;
        }
        const QString outPath = base + plain;
        // Once the user ticks the check box, overwriteAll comes back true through the reference,
        // and later existing files are replaced without asking.
        if (QFileInfo::exists(outPath) && !overwriteAll) {
            const int answer = MessageDlgCheckEx(QStringLiteral("Overwrite file?"), OverwriteText(outPath), QString(),
                                                 QStringLiteral("Yes|No"), QString(),
                                                 QStringLiteral("Overwrite all files"), overwriteAll);
            // 2 is the declining answer: the existing file stays and this entry is passed over.
            if (answer == 2) continue;
        }
        // Seeking to the recorded offset for each entry lets skipped entries be passed over;
        // WriteEntry then reads exactly the entry's size from here.
        SeekCStream(in, index.offsets[i]);
        // An entry that cannot be written is told; the others are still tried.
        if (!WriteEntry(in, index.sizes[i], outPath, index.dates[i])) {
            if (showErrors) ShowFileError(QStringLiteral("Could not write file ") + outPath);
            // Later entries are still tried, but the result stays kBundleWriteFailed.
            result = kBundleWriteFailed;
        }
    }
    CloseCStream(in);
    return result;
}

}  // namespace

QString BundleDestinationFolder(const QString& destination)
{
    if (destination.isEmpty()) return QString();
    const QString local = ToLocalPath(destination);
    // The separator test looks at the text as given, because a folder that does not exist yet
    // gives isDir nothing to find. For out/Maps/ the result is out/Maps/ even when it is missing;
    // for out/Maps/Alps, with no folder Alps, it is the folder part.
    const bool endsInSeparator = destination.endsWith(QLatin1Char('/')) || destination.endsWith(QLatin1Char('\\'));
    if (endsInSeparator || QFileInfo(local).isDir()) return local;
    // A name that is no folder is a file's name inside the folder meant (the text the window
    // proposes: the bundle's name in a folder named after it).
    return ToLocalPath(ExtractFilePath(destination));
}

std::int32_t PackFileDate(const QDateTime& local)
{
    const QDateTime t = local.toLocalTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    // An invalid date or one before 1980 packs as date word 33 (year 0, month 1, day 1) with time
    // 0, which unpacks to 1980-01-01 00:00.
    if (!d.isValid() || d.year() < 1980) return (1 << 5 | 1) << 16;
    // The year takes 7 bits above 1980, so years after 2107 are held at 2107.
    const int year = std::min(d.year() - 1980, 127);
    const std::uint32_t date = std::uint32_t(year << 9 | d.month() << 5 | d.day());
    // Seconds are halved to fit 5 bits, so an odd second is lost: 14:30:21 packs as 14<<11 | 30<<5
    // | 10 = 29642.
    const std::uint32_t time = std::uint32_t(tm.hour() << 11 | tm.minute() << 5 | tm.second() / 2);
    // Date word above the time word: 2000-03-15 gives 20<<9 | 3<<5 | 15 = 10351, so with the time
    // above the result is 10351<<16 | 29642.
    return static_cast<std::int32_t>(date << 16 | time);
}

QDateTime UnpackFileDate(std::int32_t packed)
{
    // Taken as unsigned, so shifting the date word down brings in no sign bits.
    const auto u = static_cast<std::uint32_t>(packed);
    const int date = int(u >> 16), time = int(u & 0xFFFF);
    // A month or day of 0 becomes 1; other values out of range (month 13..15, or day 31 in April)
    // make the date invalid, and it falls back to 1980-01-01.
    QDate d(1980 + (date >> 9), std::max(1, (date >> 5) & 15), std::max(1, date & 31));
    if (!d.isValid()) d = QDate(1980, 1, 1);
    // An hour over 23, a minute over 59 or a seconds field over 29 (up to 62 seconds) makes the
    // time invalid, and it becomes midnight.
    QTime t((time >> 11) & 31, (time >> 5) & 63, (time & 31) * 2);
    if (!t.isValid()) t = QTime(0, 0);
    return QDateTime(d, t, Qt::LocalTime);
}

QString BundleEntryFileName(const QString& storedName)
{
    // Index of the last separator of any of the three kinds; -1 keeps the whole name.
    int cut = -1;
    for (int i = 0; i < storedName.size(); ++i) {
        const QChar c = storedName[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) cut = i;
    }
    QString name;
    for (int i = cut + 1; i < storedName.size(); ++i) {
        const ushort u = storedName[i].unicode();
        // Unwanted characters are dropped rather than the name refused: a, tab, b.map becomes
        // ab.map.
        if (u < 32 || (u >= 127 && u <= 159)) continue;   // C0, DEL and C1 controls
        name.append(storedName[i]);
    }
    // A name ending in a separator also comes out empty here.
    if (name == QLatin1String(".") || name == QLatin1String("..")) return QString();
    return name;
}

QString BundleFolder() { return DataFolder + QStringLiteral("Maps/Bundles/"); }

QString BundlePathForMap(const QString& mapFileName)
{
    return BundleFolder() + ChangeFileExt(ExtractFileName(mapFileName), QStringLiteral(".QMD"));
}

QStringList ListBundleFiles()
{
    QStringList files;
    QDir dir(ToLocalPath(BundleFolder()));
    if (!dir.exists()) return files;
    // The mask is matched in any case (".QMD" is what the writer makes).
    const QStringList all = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : all)
        if (n.endsWith(QLatin1String(".qmd"), Qt::CaseInsensitive)) files.append(dir.filePath(n));
    return files;
}

int WriteMapBundle(const QStringList& files, const QString& bundlePath)
{
    if (files.isEmpty()) return -1;
    const QString local = ToLocalPath(bundlePath);
    // The overwrite question comes before any source is measured, so declining touches nothing.
    if (QFileInfo::exists(local)) {
        const int answer = MessageDlgEx(QStringLiteral("Overwrite file?"), OverwriteText(bundlePath),
                                        QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No"));
        if (answer == 2) return 0;
    }
    // Every source is measured first; exactly that many bytes are copied later.
    std::vector<std::int64_t> sizes;
    std::vector<std::int32_t> dates;
    for (const QString& f : files) {
        const QString path = ToLocalPath(f);
        QFile probe(path);
        // Each source must be an existing regular file that opens for reading; the probe closes
        // when it goes out of scope.
        if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly)) {
            ShowFileError(QStringLiteral("Could not open file ") + f);
            return -1;
        }
        const std::int64_t size = FileSizeOf(path);
        // Sizes are stored as signed 32-bit values that the reader refuses when negative, so a
        // file over 0x7FFFFFFF bytes is rejected before writing starts.
        if (size < 0 || size > 0x7FFFFFFF) {
            Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("File Size Error"));
            return -1;
        }
        sizes.push_back(size);
        dates.push_back(PackFileDate(QFileInfo(path).lastModified()));
    }
    // Creates every missing level of the bundle's folder; if that fails, the open below fails and
    // reports it.
    QDir().mkpath(ExtractFilePath(local));
    CStream* out = OpenCStream(local, "wb");
    if (!out) {
        ShowFileError(QStringLiteral("Could not write file ") + bundlePath);
        return -1;
    }
    WriteUInt32BE(out, static_cast<std::int32_t>(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        // Only the file name is stored, not its folder, so two sources with the same name give two
        // entries that extract to the same file.
        WriteStringBytes(out, ExtractFileName(files[i]));
        WriteUInt32BE(out, static_cast<std::int32_t>(sizes[std::size_t(i)]));
        WriteUInt32BE(out, dates[std::size_t(i)]);
    }
    WriteUInt32BE(out, kBundleSeparator);
    std::vector<char> block(static_cast<std::size_t>(kCopyBlock));
    for (int i = 0; i < files.size(); ++i) {
        CStream* in = OpenCStream(ToLocalPath(files[i]), "rb");
        std::int64_t left = sizes[std::size_t(i)];
        bool ok = in != nullptr;
        while (ok && left > 0) {
            const std::int64_t want = std::min<std::int64_t>(left, kCopyBlock);
            // A source that shrank since it was measured gives a short read and fails; one that
            // grew is cut at the measured size, so the block still matches its header.
            ok = ReadBytes(in, block.data(), want) == want && WriteBytes(out, block.data(), want);
            left -= want;
        }
        if (in) CloseCStream(in);
        if (!ok) {
            // The half-written bundle is closed through AbandonCStream, not CloseCStream.
            AbandonCStream(out);
            ShowFileError(QStringLiteral("Could not read file ") + files[i]);
            return -1;
        }
        WriteUInt32BE(out, kBundleSeparator);
    }
    // The bundle counts as written only when the close succeeds, so its result is checked.
    if (!CloseCStream(out)) {
        ShowFileError(QStringLiteral("Could not write file ") + bundlePath);
        return -1;
    }
    return 1;
}

int ExtractMapBundle(const QString& bundlePath, const QString& destination, bool showErrors)
{
    return Extract(bundlePath, destination, nullptr, showErrors);
}

int ExtractMapBundleFiles(const QString& bundlePath, const QString& destination, const QStringList& names,
                          bool showErrors)
{
    // An empty list would select nothing; it is answered before the bundle is opened.
    if (names.isEmpty()) return kBundleNoNames;
    return Extract(bundlePath, destination, &names, showErrors);
}

int ReadBundleHeader(const QString& bundlePath, std::vector<QString>& names, std::vector<std::int32_t>& dates,
                     std::vector<std::int32_t>& sizes)
{
    names.clear();
    dates.clear();
    sizes.clear();
    const QString local = ToLocalPath(bundlePath);
    CStream* in = QFileInfo(local).isFile() ? OpenCStream(local, "rb") : nullptr;
    if (!in) {
        ShowFileError(QStringLiteral("Could not open file ") + bundlePath);
        return -1;
    }
    BundleIndex index;
    // Only the headers are read, with no block walk, so a damaged block goes unnoticed here.
    const ReadFault fault = ReadBundleIndex(in, index, false);
    CloseCStream(in);
    // Copied even after a fault, so the caller gets the entries read before it.
    names = index.names;
    dates = index.dates;
    sizes = index.sizes;
    switch (fault) {
    case ReadFault::None: return 1;
    case ReadFault::NoEntries:
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("MQD Extract Error: No files in archive."));
        return -1;
    case ReadFault::BadHeaderSeparator:
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("MQD Extract Error: 00001"));
        return -1;
    // Here only DamagedHeader remains: the block faults cannot arise without the block walk.
    default:
        ShowFileError(DamagedText(bundlePath));
        return -1;
    }
}

bool CollectMapArchiveFiles(bool includeSymbolSet, QStringList& files)
{
    files.clear();
    // No open map: false, with no message.
    if (MapFileName.isEmpty()) return false;
    QString mapFile = MapFileName;
    if (!LocalFileExists(mapFile)) mapFile = FindFileInFolders(MapFileName);
    if (mapFile.isEmpty()) {
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Error: Map File not Found: ") + MapFileName);
        return false;
    }
    files.append(ToLocalPath(mapFile));

    if (includeSymbolSet) {
        QString setFile = TerrainSetFileName;
        // An empty set name skips the lookup and ends in the message below.
        if (!setFile.isEmpty() && !LocalFileExists(setFile)) setFile = FindFileInFolders(TerrainSetFileName);
        if (setFile.isEmpty()) {
            Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Could not locate map symbol set files."));
            return false;
        }
        const QFileInfo set(ToLocalPath(setFile));
        const QString stem = set.completeBaseName();
        const QDir dir = set.absoluteDir();
        for (const QString& n : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            if (n.startsWith(stem, Qt::CaseInsensitive)) files.append(dir.filePath(n));
    }

    // Only image layers reachable through the draw order contribute; slots outside MapLayers are
    // passed over.
    for (const std::int32_t slot : LayerDrawOrder) {
        if (slot < 0 || slot >= static_cast<int>(MapLayers.size())) continue;
        const layer_struct& l = MapLayers[std::size_t(slot)];
        if (l.LayerType != LayerImage && l.LayerType != LayerStoredImage) continue;
        for (const map_image_struct& img : l.LayerImages) {
            if (img.ImageFile.isEmpty()) continue;
            QString path = img.ImageFile;
            // A picture missing at its stored path is looked for in the map's folder under its
            // file name.
            if (!LocalFileExists(path)) path = ExtractFilePath(mapFile) + ExtractFileName(img.ImageFile);
            if (!LocalFileExists(path)) {
                Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Error: Bitmap not Found: ") + img.ImageFile);
                // The list is emptied, so a caller never works with a partial set.
                files.clear();
                return false;
            }
            files.append(ToLocalPath(path));
        }
    }
    return true;
}

int CreateMapArchive(bool includeSymbolSet)
{
    if (MapFileName.isEmpty()) return 0;
    QStringList files;
    if (!CollectMapArchiveFiles(includeSymbolSet, files)) return -1;
    const QString bundle = BundlePathForMap(MapFileName);
    int result = 0;
    {
        // The wait cursor lives only while the bundle is written, so it is gone before the
        // confirmation appears.
        const WaitCursor wait;
        result = WriteMapBundle(files, bundle);
    }
    if (result == 1)
        Dialogs::ShowMessage(QStringLiteral("Information"), QStringLiteral("Map Archive ") + bundle +
                                                                QStringLiteral(" created."));
    return result;
}
