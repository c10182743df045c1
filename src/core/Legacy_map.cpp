/*
 * Reads a legacy binary map file into a `legacy_map_document`, copies that document into the
 * program's global map state, rebuilds the state as layers, and imports line types from another
 * such file. `ReadWholeFile` loads all the bytes. A `LegacyReader` then walks them with one shared
 * `ByteCursor`, section by section in file order: format mark, header, locations, texts, sides,
 * line types, attributes, sheets, lines, trailers and tail. Each section shows its own message and
 * returns false when the bytes are wrong. `ParseLegacyMapFile` adds the base-image list and
 * terrain-set images and resets unknown line types; `CommitLegacyMapDocument` moves the result
 * into the globals that `ConvertMapToLayers` later reads. `ImportLegacyLineDefinitions` runs the
 * same reader only as far as the line types.
 */
#include "core/Legacy_map.h"

#include "core/File_stuff.h"
#include "core/Hex_layout.h"
#include "core/Map_file.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "core/Symbol_set_records.h"
#include "platform/Message_dialog.h"
#include "state/View_state.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The bytes of a file with the reads of the legacy formats. Reading past the end answers -1 for a
// byte (0 for a number) and sets `ended`.
class ByteCursor {
public:
    // Only a reference to the bytes is kept, so the `QByteArray` must outlive the cursor;
    // `LegacyReader` and `ReadBaseMapList` both build it from an array that lives for the whole
    // read.
    explicit ByteCursor(const QByteArray& bytes) : data_(bytes) {}
    // Answers 0 to 255 as unsigned and moves on one byte; once past the end it answers -1 and
    // `ended` stays set for good.
    int Byte()
    {
        if (at_ >= data_.size()) {
            ended = true;
            return -1;
        }
        return static_cast<std::uint8_t>(data_[at_++]);
    }
    // Two bytes in base 250, high byte first: bytes 3 and 10 give 3*250+10 = 760. If either byte
    // is missing the answer is 0, but both reads were still tried.
    int U16()
    {
        const int hi = Byte();
        const int lo = Byte();
        return hi < 0 || lo < 0 ? 0 : hi * 250 + lo;
    }
    // Four bytes in base 250, weighted 250^3, 250^2, 250 and 1: bytes 0,0,1,5 give 250+5 = 255. It
    // returns 0 at the first missing byte.
    std::uint32_t U32B250()
    {
        std::uint32_t v = 0;
        for (std::uint32_t w : {15625000u, 62500u, 250u, 1u}) {
            const int b = Byte();
            if (b < 0) return 0;
            v += std::uint32_t(b) * w;
        }
        return v;
    }
    // Four ordinary 8-bit bytes, big-endian, read as signed: FF FF FF FE gives -2. It returns 0 at
    // the first missing byte.
    std::int32_t BE32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int b = Byte();
            if (b < 0) return 0;
            v = (v << 8) | std::uint32_t(b);
        }
        return static_cast<std::int32_t>(v);
    }
    // Bytes up to and including a 0 byte, at most limit bytes; with skipControl the bytes 1 to 31
    // are read and not kept.
    QString Text(int limit, bool skipControl = false)
    {
        // The ending 0 byte is consumed but not kept. When the limit is reached first, no ending
        // byte is consumed, and the next field starts right after the last kept byte.
        QString s;
        for (int i = 0; i < limit; ++i) {
            const int b = Byte();
            if (b <= 0) break;
            if (skipControl && b < 32) continue;
            // Each byte becomes the character with the same code, as Latin-1 does.
            s += QChar(b);
        }
        return s;
    }
    // Bytes not yet read. It is never negative, because `at_` only moves while it is below the
    // size.
    std::int64_t Left() const { return data_.size() - at_; }
    bool ended = false;

private:
    const QByteArray& data_;
    // Index of the next byte to read.
    qsizetype at_ = 0;
};

void Warning(const QString& text) { Dialogs::MessageBox(QStringLiteral("Warning"), text); }

// Where a name read from a legacy file is found: beside the map, then in the program and data
// folder trees. "" when nowhere.
QString FindBesideOrInTrees(const QString& plainName, const QString& folder)
{
    // An empty name answers empty at once, with no search.
    if (plainName.isEmpty()) return QString();
    if (!folder.isEmpty() && LocalFileExists(folder + plainName)) return folder + plainName;
    return FindFileInFolders(plainName);
}

// The messages of the two readers of the format: opening a map, importing its line types.
struct ReaderTexts {
    // The caption for the format-mark message and the texts for the locations, texts and sides
    // errors, in that order; `kMapTexts` serves opening a map, `kImportTexts` serves the import.
    const char* formatCaption;
    const char* locations;
    const char* texts;
    const char* sides;
};
const ReaderTexts kMapTexts{"QEL2 File Load", "QEL2 Hex Load Failure.", "QEL2 Map Text Error.", "QEL2 HexSides Error."};
const ReaderTexts kImportTexts{"Information", "Hex Routine Failure.", "PlaceName Error.", "HexSides Error."};

// The section methods share the cursor position, so they must be called in file order; each one
// that returns false has already shown its message.
class LegacyReader {
public:
    LegacyReader(const QString& path, const QByteArray& bytes, const ReaderTexts& texts)
        : path_(path), c_(bytes), texts_(texts) {}

    // The damage message: the file, the section and what is wrong. Always false.
    bool Damaged(const QString& section, const QString& detail)
    {
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("The map file %1 is damaged (%2): %3").arg(ToLocalPath(path_), section, detail));
        return false;
    }
    bool Cut(const QString& section) { return Damaged(section, QStringLiteral("the file ends in this section")); }
    // A section the map can do without, cut short: told, and the defaults are used.
    void CutWarning(const QString& section)
    {
        Dialogs::MessageBox(QStringLiteral("Warning"),
                            QStringLiteral("The map file %1 is damaged (%2): the file ends in this section; the defaults are used.")
                                .arg(ToLocalPath(path_), section));
    }

    // A count followed by entries of at least minBytes each must fit the bytes left.
    bool CountFits(int n, std::int64_t minBytes, const QString& section)
    {
        if (c_.ended) return Cut(section);
        if (std::int64_t(n) * minBytes > c_.Left())
            return Damaged(section, QStringLiteral("%1 entries cannot fit the file").arg(n));
        return true;
    }

    // The end mark of a section after the locations: a wrong byte shows the section's message and
    // the bytes up to the next 254 are skipped; running off the end is damage.
    bool EndMark(const QString& message, const QString& section)
    {
        // The usual case is a 254 at once. Otherwise the section's message is shown once and the
        // reader resyncs on the next 254.
        int b = c_.Byte();
        if (b == 254) return true;
        if (b < 0) return Cut(section);
        Warning(message);
        while ((b = c_.Byte()) != 254)
            if (b < 0) return Damaged(section, QStringLiteral("no end mark follows the section"));
        return true;
    }

    // The first byte must be 253. An empty file reads -1 here and gets the same format message.
    bool FormatMark()
    {
        if (c_.Byte() == 253) return true;
        Dialogs::MessageBox(QString::fromLatin1(texts_.formatCaption),
                            QStringLiteral("The selected file appears to be in QEL 1 format"));
        return false;
    }

    bool Header(legacy_map_document& d)
    {
        // The version is in base 256, unlike `U16`: bytes 0 and 210 give 210.
        const int hi = c_.Byte();
        const int lo = c_.Byte();
        d.version = hi < 0 || lo < 0 ? 0 : hi * 256 + lo;
        d.terrainSet = PlainFileName(c_.Text(30000));
        // A byte past the end (-1) is clamped to 0 before the cast.
        d.mapKind = static_cast<std::uint8_t>(std::max(c_.Byte(), 0));
        d.cols = c_.U16();
        d.rows = c_.U16();
        const int mark = c_.Byte();
        // The cut check comes before the mark check, so a short file is reported as cut rather
        // than as a mark error.
        if (c_.ended) return Cut(QStringLiteral("header"));
        if (mark != 254) {
            Warning(QStringLiteral("Max Val Error."));
            return false;
        }
        QString refusal;
        // The size is checked here so that later sections can use cols*rows, for example in
        // `Texts` and `Locations`.
        if (!MapSizeAllowed(d.cols, d.rows, &refusal)) return Damaged(QStringLiteral("header"), refusal);
        return true;
    }

    bool Locations(legacy_map_document& d, bool keep)
    {
        // Each location takes 7 bytes (three base-250 pairs and a flag) and one end mark follows.
        // A 10 by 10 map therefore needs 701 bytes left, and the loop below cannot run off the
        // end.
        const std::int64_t n = std::int64_t(d.cols) * d.rows;
        if (n * 7 + 1 > c_.Left()) return Cut(QStringLiteral("locations"));
        if (keep) d.hexes.resize(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) {
            const int primary = c_.U16();
            const int secondary = c_.U16();
            const int elevation = c_.U16();
            const int flag = c_.Byte();
            // With keep false the bytes are still read to move the cursor on, but `d.hexes` stays
            // empty; the import uses this.
            if (!keep) continue;
            HexType_struct& h = d.hexes[static_cast<std::size_t>(i)];
            h.terrain1 = primary;
            h.terrain2 = secondary;
            h.elevation = elevation;
            h.hexFlag = static_cast<std::uint8_t>(flag);
        }
        // Unlike the later sections, a wrong end mark here is not resynced: the read stops.
        if (c_.Byte() != 254) {
            Warning(QString::fromLatin1(texts_.locations));
            return false;
        }
        return true;
    }

    bool Texts(legacy_map_document& d)
    {
        const QString section = QStringLiteral("texts");
        const int n = c_.U16();
        if (!CountFits(n, 13, section)) return false;
        // Texts on hexes at or beyond this count are dropped, so `d.texts` can hold fewer than n
        // entries.
        const std::int32_t hexCount = d.cols * d.rows;
        d.texts.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            mapText_struct t;
            t.location = c_.U16();
            t.reference = c_.U16();
            t.text = c_.Text(25);
            t.colour = static_cast<std::uint8_t>(c_.Byte());
            for (std::uint8_t& v : t.sizes) v = static_cast<std::uint8_t>(c_.Byte());
            for (std::uint8_t& v : t.anchors) v = static_cast<std::uint8_t>(c_.Byte());
            t.style = static_cast<std::uint8_t>(c_.Byte());
            // Checked for each entry, so a cut inside one text stops the read before a half-read
            // text is stored.
            if (c_.ended) return Cut(section);
            if (t.location < hexCount) d.texts.push_back(std::move(t));   // a text off the map is dropped
        }
        return EndMark(QString::fromLatin1(texts_.texts), section);
    }

    bool Sides(legacy_map_document& d)
    {
        const QString section = QStringLiteral("hex sides");
        const int n = c_.U16();
        if (!CountFits(n, 4, section)) return false;
        d.sides.resize(static_cast<std::size_t>(n));
        // Side types are not checked here; `ParseLegacyMapFile` resets those the file does not
        // define.
        for (HexSide_struct& s : d.sides) {
            s.Location = c_.U16();
            s.SideType = static_cast<std::uint8_t>(c_.Byte());
            s.SideBits = static_cast<std::uint8_t>(c_.Byte());
        }
        if (c_.ended) return Cut(section);
        return EndMark(QString::fromLatin1(texts_.sides), section);
    }

    bool LineTypes(legacy_map_document& d)
    {
        const QString section = QStringLiteral("line types");
        // This count is a single byte (at most 255), unlike the base-250 counts of the other
        // sections. A cut file reads -1; `CountFits` then fails on `ended` before the resize is
        // reached.
        const int n = c_.Byte();
        if (!CountFits(std::max(n, 0), 6, section)) return false;
        d.lineTypes.resize(static_cast<std::size_t>(n));
        for (lineDef_struct& t : d.lineTypes) {
            t.colourIndex = static_cast<std::uint8_t>(c_.Byte());
            for (std::uint8_t& w : t.widths) w = static_cast<std::uint8_t>(c_.Byte());
            // The name drops control bytes 1 to 31 and keeps at most 25 characters.
            t.name = c_.Text(25, true);
            t.style = static_cast<std::uint8_t>(c_.Byte());
        }
        if (c_.ended) return Cut(section);
        return EndMark(QStringLiteral("HexLine Types Error."), section);
    }

    bool Attributes(legacy_map_document& d)
    {
        const QString section = QStringLiteral("attributes");
        const int n = c_.U16();
        if (!CountFits(n, 4, section)) return false;
        d.attributes.resize(static_cast<std::size_t>(n));
        for (hexAtr_struct& a : d.attributes) {
            a.location = c_.U16();
            a.symbol = c_.U16();
        }
        if (c_.ended) return Cut(section);
        return EndMark(QStringLiteral("QEL2 Additional Hex Attributes Read Error."), section);
    }

    // Each entry is four pairs, a 10-byte name and five bytes: 8+10+5 = 23, the minimum passed to
    // `CountFits`.
    bool Sheets(legacy_map_document& d)
    {
        const QString section = QStringLiteral("map sheets");
        const int n = c_.U16();
        if (!CountFits(n, 23, section)) return false;
        d.sheets.resize(static_cast<std::size_t>(n));
        for (map_sheet_type_struct& s : d.sheets) {
            s.FirstCol = c_.U16();
            s.FirstRow = c_.U16();
            s.LastCol = c_.U16();
            s.LastRow = c_.U16();
            QString name;
            bool ended = false;
            // The name field always takes all 10 bytes; characters after the first 0 are read but
            // not kept, so "North", a 0 and four more bytes give "North".
            for (int i = 0; i < 10; ++i) {
                const int b = c_.Byte();
                if (b <= 0) ended = true;
                if (!ended) name += QChar(b);
            }
            s.SheetName = name;
            s.SheetOptions = static_cast<std::uint8_t>(c_.Byte());
            s.SheetSpare1 = static_cast<std::uint8_t>(c_.Byte());
            s.SheetSpare2 = static_cast<std::uint8_t>(c_.Byte());
            s.RowLabelSetting = static_cast<std::uint8_t>(c_.Byte());
            s.ColLabelSetting = static_cast<std::uint8_t>(c_.Byte());
        }
        if (c_.ended) return Cut(section);
        // The last sheet's options are always zeroed, whatever the file held.
        if (!d.sheets.empty()) d.sheets.back().SheetOptions = 0;
        return EndMark(QStringLiteral("MapSheets Error."), section);
    }

    bool Lines(legacy_map_document& d)
    {
        const QString section = QStringLiteral("hex lines");
        const int n = c_.U16();
        if (!CountFits(n, 5, section)) return false;
        d.lines.resize(static_cast<std::size_t>(n));
        for (HexLine_struct& l : d.lines) {
            l.Location = c_.U16();
            l.LineType = static_cast<std::uint8_t>(c_.Byte());
            l.MaskA = static_cast<std::uint8_t>(c_.Byte());
            l.MaskB = static_cast<std::uint8_t>(c_.Byte());
        }
        if (c_.ended) return Cut(section);
        return EndMark(QStringLiteral("QEL 2 HexLine Read Error."), section);
    }

    // A fixed run of bytes. Several are read and thrown away only to keep the cursor in step.
    bool Trailers(legacy_map_document& d)
    {
        const QString section = QStringLiteral("trailer");
        d.mapFileFlag = static_cast<std::uint8_t>(c_.Byte());
        for (std::uint8_t& v : d.linePriorities) v = static_cast<std::uint8_t>(c_.Byte());
        for (std::uint8_t& v : d.sidePriorities) v = static_cast<std::uint8_t>(c_.Byte());
        c_.Byte();
        d.savePosition = static_cast<std::uint8_t>(c_.Byte());
        d.viewTopLeft = c_.U16();
        c_.U16();
        c_.Byte();
        const int second = c_.Byte();
        if (c_.ended) return Cut(section);
        // A 254 here is followed by one byte that is skipped. Any other value only warns and the
        // read goes on.
        if (second == 254)
            c_.Byte();
        else
            Warning(QStringLiteral("Elevations General Error."));
        c_.Byte();
        const int third = c_.Byte();
        if (c_.ended) return Cut(section);
        // A 254 here brings two signed 32-bit values for each sheet read earlier, first row then
        // first column; without it the sheets keep their default values.
        if (third == 254) {
            if (!CountFits(static_cast<int>(d.sheets.size()), 8, section)) return false;
            for (map_sheet_type_struct& s : d.sheets) {
                s.FirstRowValue = c_.BE32();
                s.FirstColValue = c_.BE32();
            }
        }
        return true;
    }

    // What versions 207 on add after trailer 3; a file may end anywhere here.
    void Tail(legacy_map_document& d)
    {
        // Never fails. A file may end anywhere in it and the defaults set here stay.
        d.stepTrim = 1;
        if (d.version <= 206) {
            // Up to version 206 the first hex's elevation holds the default symbol, and every
            // elevation is then zeroed: version 206 with `hexes[0].elevation` 12 gives default
            // symbol 12 and all elevations 0.
            d.defaultSymbol = -1;
            if (!d.hexes.empty() && d.hexes[0].elevation < OffMapHex) d.defaultSymbol = d.hexes[0].elevation;
            for (HexType_struct& h : d.hexes) h.elevation = 0;
        } else {
            // From version 207, one byte is skipped and then a base-250 pair follows, as in `U16`.
            // A cut here leaves -1.
            c_.Byte();
            const int hi = c_.Byte();
            const int lo = c_.Byte();
            const bool read = !c_.ended;
            d.defaultSymbol = read ? hi * 250 + lo : -1;
            // A value of 63000 or more names no symbol.
            if (d.defaultSymbol >= OffMapHex) d.defaultSymbol = -1;
            // Version 208 on adds a skipped byte and the trim byte. The trim is kept only if both
            // bytes were read.
            if (read && d.version >= 208) {
                c_.Byte();
                const int trim = c_.Byte();
                if (!c_.ended) d.stepTrim = static_cast<std::uint8_t>(trim);
            }
        }
        // The draw sequence and the options close the file: one that is there in part is told
        // (a file that simply ends before it is an older writer's) and its defaults are used.
        d.drawSequence = {0, 1, 2, 3, 4, 5, 6, 7};
        // `Left() > 0` separates a file that simply ends here, which gets no message, from one cut
        // partway through.
        if (d.version >= 211 && c_.Left() > 0) {
            c_.Byte();
            std::array<std::int32_t, 8> sequence{};
            // Values are taken as read, so they can fall outside 0 to 7;
            // `CheckTerrainDrawSequence` resets any set that is not a permutation once it is
            // committed.
            for (std::int32_t& v : sequence) v = c_.Byte();
            c_.U16();
            c_.Byte();
            if (!c_.ended) d.drawSequence = sequence;
            else CutWarning(QStringLiteral("draw sequence"));
        }
        d.options.fill(1);
        if (d.version >= 215 && c_.Left() > 0) {
            std::array<std::uint8_t, 7> options{};
            // Any byte above 0 counts as 1, while 0 and a missing byte (-1) count as 0.
            for (std::uint8_t& v : options) v = c_.Byte() > 0 ? 1 : 0;
            if (!c_.ended) d.options = options;
            else CutWarning(QStringLiteral("options"));
        }
    }

private:
    QString path_;
    ByteCursor c_;
    const ReaderTexts& texts_;
};

// Reads the whole file; false with the reader's messages when it is missing or cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    // The path is checked before opening, so a missing file and a file that cannot be opened each
    // get their own message.
    if (!LocalFileExists(path)) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Could not find the selected file - operation aborted."));
        return false;
    }
    QFile f(ToLocalPath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open selected file."));
        return false;
    }
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// The base-map list beside the map: its entries, or none (with a message) when it cannot be read.
void ReadBaseMapList(const QString& mapPath, std::vector<base_maps_struct>& out)
{
    // The list is the map's name with the `.SML` extension. When that file is absent, `out` is
    // left untouched and nothing is said.
    const QString path = ChangeFileExt(mapPath, QStringLiteral(".SML"));
    if (!LocalFileExists(path)) return;
    QFile f(ToLocalPath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open base mapsheet file: ") + path);
        return;
    }
    const QByteArray bytes = f.readAll();
    ByteCursor c(bytes);
    auto damaged = [&](const QString& detail) {
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("The base mapsheet file %1 is damaged: %2").arg(ToLocalPath(path), detail));
    };
    const int n = c.U16();
    // The smallest entry: a one-byte empty name ending plus three X and three Y values of 4 bytes
    // each, so 25 bytes.
    constexpr int kMinEntry = 1 + 3 * 8;
    if (c.ended || std::int64_t(n) * kMinEntry > c.Left()) {
        damaged(QStringLiteral("%1 entries cannot fit the file").arg(n));
        return;
    }
    std::vector<base_maps_struct> list;
    // n entries, and one more when the file holds it.
    for (int i = 0; i <= n; ++i) {
        if (i == n && c.Left() < kMinEntry) break;
        base_maps_struct b;
        // The name is kept without folder or extension; "-L" is the suffix that
        // `ConvertMapToLayers` puts before "3.BMP".
        b.ImageName = ChangeFileExt(PlainFileName(c.Text(30000)), QString());
        b.LevelSuffix = QStringLiteral("-L");
        for (int p = 0; p < 3; ++p) {
            b.XPositions.push_back(static_cast<float>(c.U32B250()));
            b.YPositions.push_back(static_cast<float>(c.U32B250()));
        }
        // An entry cut short throws the whole list away, and `out` keeps what it held before.
        if (c.ended) {
            damaged(QStringLiteral("the file ends in entry %1").arg(i + 1));
            return;
        }
        list.push_back(std::move(b));
    }
    // A last entry with an empty name is dropped.
    if (!list.empty() && list.back().ImageName.isEmpty()) list.pop_back();
    out = std::move(list);
}

// Looks for stem-Z1.BMP, stem-Z2.BMP and stem-Z3.BMP beside the map and then in the folder trees;
// for a set "Woods.TST" that is Woods-Z1.BMP and so on. One entry is appended when the first image
// is found, and it is removed again if a later image is missing, so an entry remains only when all
// three are found.
void AddSetBaseImages(const QString& setPath, const QString& mapFolder, std::vector<base_maps_struct>& list)
{
    const QString stem = ChangeFileExt(PlainFileName(setPath), QString());
    if (stem.isEmpty()) return;
    bool made = false;
    for (int n = 1; n <= 3; ++n) {
        const QString found = FindBesideOrInTrees(stem + QStringLiteral("-Z") + QString::number(n) + QStringLiteral(".BMP"), mapFolder);
        if (found.isEmpty()) {
            if (made) list.pop_back();
            return;
        }
        if (!made) {
            base_maps_struct b;
            // The entry's image name is the folder where the first image was found plus the stem,
            // so later names are built from that folder.
            b.ImageName = ExtractFilePath(found) + stem;
            b.LevelSuffix = QStringLiteral("-Z");
            b.XPositions.assign(3, 0.0f);
            b.YPositions.assign(3, 0.0f);
            list.push_back(std::move(b));
            made = true;
        }
        list.back().XPositions[static_cast<std::size_t>(n - 1)] = 0.0f;
        list.back().YPositions[static_cast<std::size_t>(n - 1)] = 0.0f;
    }
}

bool IsPermutation(const std::array<std::int32_t, 8>& sequence)
{
    // Counts how often each value occurs. {0,1,2,3,4,5,7,7} fails, because 6 occurs 0 times and 7
    // occurs twice.
    std::array<int, 8> seen{};
    for (std::int32_t v : sequence) {
        if (v < 0 || v >= 8) return false;
        ++seen[static_cast<std::size_t>(v)];
    }
    return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}

std::int32_t Truncated(float v)
{
    // NaN and infinities give 0. Other values are clamped to the int32 range and then cut toward
    // zero: 3.9 gives 3, -3.9 gives -3 and 1e10 gives the int32 maximum.
    if (!std::isfinite(v)) return 0;
    const double d = std::clamp<double>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(d);
}

}  // namespace

// ---- reading ----------------------------------------------------------------------------------

bool ParseLegacyMapFile(const QString& path, legacy_map_document& doc)
{
    // The read goes into a local document that is moved into `doc` only on success, so a failed
    // read leaves `doc` as it was.
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    WaitCursor wait;
    legacy_map_document d;
    LegacyReader r(path, bytes, kMapTexts);
    // `||` short-circuits, so the sections run in file order and stop at the first failure, whose
    // message has already been shown.
    if (!r.FormatMark() || !r.Header(d) || !r.Locations(d, true)) return false;
    if (!r.Texts(d) || !r.Sides(d) || !r.LineTypes(d) || !r.Attributes(d) || !r.Sheets(d) || !r.Lines(d)) return false;
    if (!r.Trailers(d)) return false;
    r.Tail(d);

    // The base-image list comes from a separate file, so a missing or damaged list never fails the
    // map read.
    ReadBaseMapList(path, d.baseMaps);
    AddSetBaseImages(d.terrainSet, ExtractFilePath(path), d.baseMaps);
    // Lines and sides of a type the file does not define get the first type.
    const std::size_t types = d.lineTypes.size();
    // For example, with 4 types defined a side of type 9 becomes type 0; with no types at all
    // every line and side becomes 0.
    for (HexSide_struct& s : d.sides)
        if (s.SideType >= types) s.SideType = 0;
    for (HexLine_struct& l : d.lines)
        if (l.LineType >= types) l.LineType = 0;
    doc = std::move(d);
    return true;
}

// Moves the containers out of `d`, which leaves them empty there, and copies the scalars. It ends
// by checking the draw sequence, which may reset it with a message.
void CommitLegacyMapDocument(legacy_map_document& d)
{
    MapFileVersion = d.version;
    TerrainSetFileName = d.terrainSet;
    MapKind = d.mapKind;
    MapData.MapCols = d.cols;
    MapData.MapRows = d.rows;
    // The hex count is always recomputed from the columns and rows just set.
    MapData.MapHexCount = d.cols * d.rows;
    HexRecords = std::move(d.hexes);
    LegacyMapTexts = std::move(d.texts);
    LegacyHexSides = std::move(d.sides);
    LegacyLineTypes = std::move(d.lineTypes);
    LegacyHexAttributes = std::move(d.attributes);
    MapSheets = std::move(d.sheets);
    LegacyHexLines = std::move(d.lines);
    MapFileFlag = d.mapFileFlag;
    LinePriorityTable = d.linePriorities;
    SidePriorityTable = d.sidePriorities;
    PrefSaveMapPosition = d.savePosition;
    ViewTopLeftHex = d.viewTopLeft;
    LegacyDefaultSymbol = d.defaultSymbol;
    LegacyStepTrim = d.stepTrim;
    TerrainDrawSequence = d.drawSequence;
    MapOptionBytes = d.options;
    BaseMaps = std::move(d.baseMaps);
    CheckTerrainDrawSequence();
}

bool ReadLegacyMapFile()
{
    legacy_map_document doc;
    // `MapFileName` must already hold the path; on failure no global is touched.
    if (!ParseLegacyMapFile(MapFileName, doc)) return false;
    CommitLegacyMapDocument(doc);
    return true;
}

int LoadLegacyMap()
{
    // 1 on success and -1 on failure.
    return ReadLegacyMapFile() ? 1 : -1;
}

bool AddTerrainSetBaseImages(const QString& setPath)
{
    // Appends to the current `BaseMaps` using the open map's folder; the result is always true.
    AddSetBaseImages(setPath, ExtractFilePath(MapFileName), BaseMaps);
    return true;
}

void CheckTerrainDrawSequence()
{
    // Only a sequence with each of 0 to 7 exactly once is kept; any other is replaced by 0 to 7 in
    // order after the message.
    if (IsPermutation(TerrainDrawSequence)) return;
    MessageDlgEx(QStringLiteral("Information"),
                 QStringLiteral("The Terrain Item Draw Sequence appears to be out of order.  It will be automatically "
                                "reset to the standard default arrangement. \n\rYou should save the map after loading "
                                "(and editing the sequence, if appropriate) to keep the corrected values. \n\r\n\rThe "
                                "Draw Sequence determines the order in which terrain features are drawn on the map."),
                 QStringLiteral("mtInformation"), QStringLiteral("OK"));
    TerrainDrawSequence = {0, 1, 2, 3, 4, 5, 6, 7};
}

// ---- conversion -------------------------------------------------------------------------------

bool ConvertLegacyMapToLayers()
{
    // Runs only when no layers exist yet and the map has hexes. True only if the conversion
    // produced at least one layer.
    if (!MapLayers.empty() || MapData.MapHexCount <= 0) return false;
    ConvertMapToLayers();
    return !MapLayers.empty();
}

void ConvertMapToLayers()
{
    {
        // Empties the layers only: the sheets and the loaded flag stay.
        std::vector<map_sheet_type_struct> sheets = std::move(MapSheets);
        // `ClearMapLayers` would otherwise lose the sheets and the loaded flag, so both are saved
        // around it and put back.
        const std::uint8_t loaded = MapData.MapLoaded;
        ClearMapLayers();
        MapSheets = std::move(sheets);
        MapData.MapLoaded = loaded;
    }
    // A negative hex count counts as 0. `records` also caps at `HexRecords.size()`, so a short
    // record list is never overrun.
    const std::size_t hexCount = static_cast<std::size_t>(std::max(MapData.MapHexCount, 0));
    const std::size_t records = std::min(hexCount, HexRecords.size());
    // Layers are fetched by slot at each use, so no reference into `MapLayers` is held while later
    // layers are made.
    auto layer = [](int slot) -> layer_struct& { return MapLayers[static_cast<std::size_t>(slot)]; };

    const int primary = NewSymbolsLayer();
    layer(primary).LayerName = QStringLiteral("Primary Symbols");
    for (std::size_t i = 0; i < records; ++i)
        if (HexRecords[i].terrain1 < OffMapHex) layer(primary).HexSymbolLists[i].push_back(HexRecords[i].terrain1);

    const int secondary = NewSymbolsLayer();
    layer(secondary).LayerName = QStringLiteral("Secondary Symbols");
    for (std::size_t i = 0; i < records; ++i)
        if (HexRecords[i].terrain2 < OffMapHex) layer(secondary).HexSymbolLists[i].push_back(HexRecords[i].terrain2);

    const int attributes = NewSymbolsLayer();
    layer(attributes).LayerName = QStringLiteral("Attributes");
    // Attributes whose location lies off the map are skipped.
    for (const hexAtr_struct& a : LegacyHexAttributes)
        if (a.location >= 0 && static_cast<std::size_t>(a.location) < hexCount)
            layer(attributes).HexSymbolLists[static_cast<std::size_t>(a.location)].push_back(a.symbol);

    // Line and side layers are made only when there are entries. Each entry keeps its type and its
    // masks or bits.
    if (!LegacyHexLines.empty()) {
        const int slot = NewHexLinesLayer();
        for (const HexLine_struct& l : LegacyHexLines)
            if (l.Location >= 0 && l.Location < OffMapHex && static_cast<std::size_t>(l.Location) < hexCount)
                layer(slot).HexLineLists[static_cast<std::size_t>(l.Location)].push_back({l.LineType, l.MaskA, l.MaskB});
    }
    if (!LegacyHexSides.empty()) {
        const int slot = NewHexSidesLayer();
        for (const HexSide_struct& s : LegacyHexSides)
            if (s.Location >= 0 && s.Location < OffMapHex && static_cast<std::size_t>(s.Location) < hexCount)
                layer(slot).HexSideLists[static_cast<std::size_t>(s.Location)].push_back({s.SideType, s.SideBits});
    }

    // An elevation layer is always made, hidden, with one value per record.
    const int elevations = NewElevationLayer();
    layer(elevations).LayerName = QStringLiteral("Elevations");
    layer(elevations).LayerVisible = 0;
    for (std::size_t i = 0; i < records; ++i) layer(elevations).HexElevations[i] = HexRecords[i].elevation;

    if (!LegacyMapTexts.empty()) {
        const int slot = NewTextLayer();
        bool taken = false;
        for (const mapText_struct& t : LegacyMapTexts) {
            if (t.location < 0 || t.location >= OffMapHex || static_cast<std::size_t>(t.location) >= hexCount) continue;
            text_struct e;
            e.TextRef = t.reference;
            e.Text = t.text.left(25);
            e.FontSizes = {t.sizes[0], t.sizes[1], t.sizes[2]};
            e.TextAnchors = {t.anchors[0], t.anchors[1], t.anchors[2]};
            e.TextColour = t.colour;
            e.FontStyle = t.style;
            e.FontName = DefaultFontName();
            layer(slot).HexTextLists[static_cast<std::size_t>(t.location)].push_back(std::move(e));
            taken = true;
        }
        // A text layer that received no text is freed; it is also removed from the list when it is
        // the last slot.
        if (!taken) {
            FreeLayer(slot);
            if (slot + 1 == static_cast<int>(MapLayers.size())) MapLayers.pop_back();
        }
    }

    // A grid layer is added only when a default symbol was read, which `Tail` leaves at -1
    // otherwise.
    if (LegacyDefaultSymbol >= 0) {
        const int slot = NewGridLayer();
        layer(slot).LayerName = QStringLiteral("Grid Layer");
        layer(slot).GridSymbol = LegacyDefaultSymbol;
    }

    if (!BaseMaps.empty()) {
        const int slot = NewImageLayer();
        layer(slot).LayerName = QStringLiteral("Images");
        const QString mapFolder = ExtractFilePath(MapFileName);
        for (const base_maps_struct& b : BaseMaps) {
            map_image_struct img;
            img.ImageLevel = 2;
            img.ImageTransparent = 0;
            // For example, `ImageName` "Maps/North" with suffix "-L" gives "Maps/North-L3.BMP".
            const QString name = b.ImageName + b.LevelSuffix + QStringLiteral("3.BMP");
            // That name is used only when it exists and has a folder part. Otherwise the plain
            // name is searched beside the map and then in the trees, falling back to the map
            // folder even if the file is not there.
            if (LocalFileExists(name) && !ExtractFilePath(name).isEmpty()) {
                img.ImageFile = name;
            } else {
                const QString plain = PlainFileName(name);
                const QString found = FindBesideOrInTrees(plain, mapFolder);
                img.ImageFile = found.isEmpty() ? mapFolder + plain : found;
            }
            // The third position is used, matching the "3" in the file name; a list shorter than
            // three positions gives 0.
            const float x = b.XPositions.size() > 2 ? b.XPositions[2] : 0.0f;
            const float y = b.YPositions.size() > 2 ? b.YPositions[2] : 0.0f;
            img.ImagePositions = {QPoint(Truncated(x), Truncated(y)), QPoint(0, 0)};
            // Two empty slots each for bitmaps and masks.
            img.ImageBitmaps = std::vector<std::unique_ptr<TBitmap>>(2);
            img.ImageMasks = std::vector<std::unique_ptr<TBitmap>>(2);
            layer(slot).LayerImages.push_back(std::move(img));
        }
    }

    // Every legacy type becomes the definition of its own number, so lines and sides keep their
    // types; a type of style 0 keeps pen style 0 and is not drawn.
    LineDefs.clear();
    // Definitions are rebuilt in file order, so index k is legacy type k and the type numbers kept
    // by lines and sides still point at the right definition.
    for (const lineDef_struct& t : LegacyLineTypes) {
        linedefs_struct d;
        d.LineWidths = {t.widths[0], t.widths[1], t.widths[2]};
        d.LineColour = static_cast<std::int32_t>(PaletteColour(t.colourIndex));
        d.LineName = t.name.left(25);
        d.PenStyle = t.style;
        LineDefs.push_back(std::move(d));
    }

    // The owner tag is set only on layers whose type counts as used.
    for (layer_struct& l : MapLayers)
        if (IsUsedLayer(l.LayerType)) l.OwnerTag = 1;
    // The layer order is rebuilt before the image bitmaps are loaded relative to the map's path,
    // and the map links are cleared last.
    RebuildLayerOrder();
    LoadImageLayerBitmaps(MapFileName);
    ClearMapLinkData();
}

// ---- importing line types -----------------------------------------------------------------------

bool ImportLegacyLineDefinitions(const QString& path)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    legacy_map_document d;
    LegacyReader r(path, bytes, kImportTexts);
    // Locations are read with keep false only to move past them; the read stops after the line
    // types.
    if (!r.FormatMark() || !r.Header(d) || !r.Locations(d, false)) return false;
    if (!r.Texts(d) || !r.Sides(d) || !r.LineTypes(d)) return false;
    // A file with no line types fails without a message.
    if (d.lineTypes.empty()) return false;

    std::vector<QString> names;
    std::vector<const lineDef_struct*> listed;
    for (const lineDef_struct& t : d.lineTypes) {
        // Types of style 0 are neither offered nor imported.
        if (t.style == 0) continue;
        names.push_back(t.name);
        // Pointers into `d.lineTypes` stay valid, because `d` is not changed again before they are
        // used.
        listed.push_back(&t);
    }
    // The user sees the names and may decline, in which case nothing is added.
    if (!ConfirmLineDefinitionsImport(names)) return false;
    for (const lineDef_struct* t : listed) {
        linedefs_struct nd;
        nd.LineWidths = {t->widths[0], t->widths[1], t->widths[2]};
        nd.LineColour = static_cast<std::int32_t>(PaletteColour(t->colourIndex));
        nd.LineName = t->name;
        nd.PenStyle = t->style;
        // Appended after the existing definitions, unlike `ConvertMapToLayers`, which clears them
        // first.
        LineDefs.push_back(std::move(nd));
    }
    // True only if at least one definition was added.
    return !listed.empty();
}
