/*
 * Holds the program preferences in Prefs and moves them to and from the preferences file as a byte
 * layout: four-byte ints high byte first, single bytes, and strings read up to a 0 byte.
 * EncodePreferences and DecodePreferences mirror each other field for field, and any bytes after
 * the table image name are kept in PrefUnknownTail and written back unchanged. LoadPreferences
 * decodes into a separate record and replaces Prefs only on success, falling back to defaults
 * otherwise. It then loads the table image from "sys images". SaveRestoreFormPosition stores a
 * window's geometry by slot in PrefFormPositions and restores it clamped to the free screen area.
 */
#include "core/Preferences.h"

#include "core/File_stuff.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "state/Edition.h"

#include <QFile>
#include <QRect>
#include <QWidget>

game_prefs_struct Prefs;

namespace {

// Written first in every file. The decoder reads past it without checking it.
constexpr std::int32_t kFormatNumber = 101;

void PutInt(QByteArray& out, std::int32_t v)
{
    // High byte first: 101 becomes the bytes 00 00 00 65.
    const auto u = static_cast<std::uint32_t>(v);
    out.append(static_cast<char>((u >> 24) & 0xFF));
    out.append(static_cast<char>((u >> 16) & 0xFF));
    out.append(static_cast<char>((u >> 8) & 0xFF));
    out.append(static_cast<char>(u & 0xFF));
}

void PutByte(QByteArray& out, int v) { out.append(static_cast<char>(v & 0xFF)); }

// Reads the file's fields in order; any read past the end marks the whole read as failed.
class Reader {
public:
    explicit Reader(const QByteArray& b) : b_(b) {}
    bool failed() const { return failed_; }
    qsizetype left() const { return b_.size() - pos_; }
    int Byte()
    {
        // Reading past the end gives 0 and marks the read failed. Later reads carry on, but the
        // caller discards the result.
        if (pos_ >= b_.size()) {
            failed_ = true;
            return 0;
        }
        return static_cast<std::uint8_t>(b_[pos_++]);
    }
    std::int32_t Int()
    {
        std::uint32_t v = 0;
        // Rebuilds the int high byte first, the same order PutInt writes.
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint32_t>(Byte());
        return static_cast<std::int32_t>(v);
    }
    // A count of ints that must still fit in the file (each at least minBytes long).
    std::int32_t Count(int minBytes)
    {
        const std::int32_t n = Int();
        // A count of 10 ints of 4 bytes needs 40 bytes. With 30 left, the read fails and 0 is
        // returned, so a damaged count never causes a huge allocation.
        if (n < 0 || static_cast<qsizetype>(n) * minBytes > left()) failed_ = true;
        return failed_ ? 0 : n;
    }
    QString String()
    {
        QByteArray s;
        for (;;) {
            if (pos_ >= b_.size()) {
                failed_ = true;  // the 0 byte is missing: the file was cut short
                return FileStringFromBytes(s);
            }
            const char c = b_[pos_++];
            if (c == 0) return FileStringFromBytes(s);
            s.append(c);
        }
    }
    QByteArray Rest() const { return b_.mid(pos_); }

private:
    // Only a reference is kept, so the byte array must outlive the Reader.
    const QByteArray& b_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

void ReadIntList(Reader& r, std::vector<std::int32_t>& list)
{
    const std::int32_t n = r.Count(4);
    // A failed count gives 0, so the list is left empty.
    list.assign(static_cast<std::size_t>(n), 0);
    for (auto& v : list) v = r.Int();
}

void FreeTableImage() { Prefs.TableImageBitmap.reset(); }

}  // namespace

QString PreferencesFilePath() { return ProgramFolder + CurrentEdition().PrefsFileName; }

// The field order must match DecodePreferences exactly. Only the file name part of the table image
// is written, without its folder.
QByteArray EncodePreferences(const game_prefs_struct& p)
{
    QByteArray out;
    PutInt(out, kFormatNumber);
    PutByte(out, p.PrefUIScheme);
    for (std::uint8_t b : p.PrefReservedBytes) PutByte(out, b);
    PutByte(out, p.PrefReservedByte);
    PutInt(out, p.PrefTableColor);
    PutInt(out, p.PrefSelectedLocationColor);
    PutInt(out, p.PrefReservedInt);
    PutInt(out, static_cast<std::int32_t>(p.PrefFormPositions.size()));
    for (const form_size_struct& f : p.PrefFormPositions) {
        PutInt(out, f.State);
        PutInt(out, f.Left);
        PutInt(out, f.Top);
        PutInt(out, f.Width);
        PutInt(out, f.Height);
        PutInt(out, f.Further);
        PutInt(out, static_cast<std::int32_t>(f.ListA.size()));
        for (std::int32_t v : f.ListA) PutInt(out, v);
        PutInt(out, static_cast<std::int32_t>(f.ListB.size()));
        for (std::int32_t v : f.ListB) PutInt(out, v);
    }
    PutInt(out, static_cast<std::int32_t>(p.PrefMessageFlags.size()));
    for (std::int32_t v : p.PrefMessageFlags) PutInt(out, v);
    AppendFileString(out, ExtractFileName(p.PrefTableImageName));
    out.append(p.PrefUnknownTail);
    return out;
}

bool DecodePreferences(const QByteArray& bytes, game_prefs_struct& out)
{
    Reader r(bytes);
    game_prefs_struct p;
    r.Int();  // format number: read and ignored
    p.PrefUIScheme = static_cast<std::uint8_t>(r.Byte());
    for (auto& b : p.PrefReservedBytes) b = static_cast<std::uint8_t>(r.Byte());
    p.PrefReservedByte = static_cast<std::int8_t>(r.Byte());
    p.PrefTableColor = r.Int();
    p.PrefSelectedLocationColor = r.Int();
    p.PrefReservedInt = r.Int();
    // Six ints plus two list counts, 4 bytes each, make the 32 bytes.
    const std::int32_t n = r.Count(32);  // a window record takes at least 32 bytes
    p.PrefFormPositions.resize(static_cast<std::size_t>(n));
    for (form_size_struct& f : p.PrefFormPositions) {
        // Stops filling records once a read has failed, since the whole decode will be discarded.
        if (r.failed()) break;
        f.State = r.Int();
        f.Left = r.Int();
        f.Top = r.Int();
        f.Width = r.Int();
        f.Height = r.Int();
        f.Further = r.Int();
        ReadIntList(r, f.ListA);
        ReadIntList(r, f.ListB);
    }
    ReadIntList(r, p.PrefMessageFlags);
    p.PrefTableImageName = r.String();
    // On failure, out is left untouched.
    if (r.failed()) return false;
    p.PrefUnknownTail = r.Rest();
    // The bitmap already in out is carried over, because the file does not hold it.
    p.TableImageBitmap = std::move(out.TableImageBitmap);
    out = std::move(p);
    return true;
}

void SetDefaultPreferences()
{
    // The old table image is freed first. Window positions are left as they are.
    FreeTableImage();
    Prefs.PrefUIScheme = 1;
    Prefs.PrefReservedBytes = {0, 1, 3, 100, 3, 1};
    Prefs.PrefTableImageName.clear();
    Prefs.PrefTableColor = 0;
    Prefs.PrefSelectedLocationColor = 255;
    Prefs.PrefReservedInt = 0;
    Prefs.PrefReservedByte = 0;
    Prefs.PrefMessageFlags = {1};
    Prefs.PrefUnknownTail.clear();
}

// Returns 1 when the file was read, 0 when it is missing or cannot be opened, and -1 when it is
// damaged. In the last two cases the defaults are used.
int LoadPreferences()
{
    QFile f(ToLocalPath(PreferencesFilePath()));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        SetDefaultPreferences();
        return 0;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    game_prefs_struct read;
    read.PrefFormPositions = Prefs.PrefFormPositions;
    if (!DecodePreferences(bytes, read)) {
        SetDefaultPreferences();
        Dialogs::MessageBox(QStringLiteral("Warning"),
                            QStringLiteral("The preferences file \"%1\" is damaged. The default "
                                           "preferences are used.")
                                .arg(CurrentEdition().PrefsFileName));
        return -1;
    }
    FreeTableImage();
    // The previous image is freed and the new record starts without one. It gets an image below
    // only if the named file loads.
    read.TableImageBitmap.reset();
    Prefs = std::move(read);
    // Only a file of "sys images\" is looked for, whatever folder part a damaged file may hold.
    const QString name = ExtractFileName(Prefs.PrefTableImageName);
    const QString image = ProgramFolder + QStringLiteral("sys images\\") + name;
    if (!name.isEmpty() && LocalFileExists(image)) {
        auto b = std::make_unique<TBitmap>();
        // If the load fails, the table image stays empty.
        if (b->LoadFromFile(image))
            Prefs.TableImageBitmap = std::move(b);
    }
    return 1;
}

bool SavePreferences()
{
    if (WriteFileSafely(ToLocalPath(PreferencesFilePath()), EncodePreferences(Prefs))) return true;
    Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Could not save Preferences file."));
    return false;
}

int ReadUIStylePreference()
{
    QFile f(ToLocalPath(PreferencesFilePath()));
    if (!f.open(QIODevice::ReadOnly)) return 1;
    // The fifth byte is the UI scheme, right after the four-byte format number. It is read as a
    // signed byte, and 1 is used when the file is missing or shorter than that.
    const QByteArray head = f.read(5);
    if (head.size() < 5) return 1;
    return static_cast<std::int8_t>(head[4]);
}

FormGeometry ClampFormGeometry(FormGeometry g, int sw, int sh)
{
    // Keeps a window at least 100 × 100 and on screen. On a 1920 × 1080 area, {Left 1800, Top -20,
    // Width 400, Height 50} becomes {1520, 0, 400, 100}.
    if (g.Left < 0) g.Left = 0;
    if (g.Top < 0) g.Top = 0;
    if (g.Width < 100) g.Width = 100;
    if (g.Height < 100) g.Height = 100;
    if (g.Left + g.Width > sw) g.Left = sw - g.Width;
    if (g.Top + g.Height > sh) g.Top = sh - g.Height;
    // The window is still too wide: a width of 2500 on a 1920 screen puts Left at -580, so Left
    // becomes 0 and Width becomes 1920.
    if (g.Left < 0) {
        g.Left = 0;
        if (g.Width > sw) g.Width = sw;
    }
    if (g.Top < 0) {
        g.Top = 0;
        if (g.Height > sh) g.Height = sh;
    }
    return g;
}

void SaveRestoreFormPosition(QWidget* form, int save, int slot)
{
    if (!form || slot < 0) return;
    auto& list = Prefs.PrefFormPositions;
    if (save != 0) {
        // The list grows to reach the slot, and the new records keep their default values.
        if (list.size() < static_cast<std::size_t>(slot) + 1) list.resize(static_cast<std::size_t>(slot) + 1);
        form_size_struct& f = list[static_cast<std::size_t>(slot)];
        const bool maximized = form->isMaximized();
        f.State = maximized ? 1 : 0;
        // For a maximized window, the normal geometry is stored, so restoring it can un-maximize
        // to that size.
        const QRect r = maximized ? form->normalGeometry() : QRect(form->pos(), form->size());
        f.Left = r.left();
        f.Top = r.top();
        f.Width = r.width();
        f.Height = r.height();
        return;
    }
    FormGeometry g;
    if (static_cast<std::size_t>(slot) < list.size()) {
        const form_size_struct& f = list[static_cast<std::size_t>(slot)];
        g = {f.State, f.Left, f.Top, f.Width, f.Height};
    } else {
        // A slot with no stored record starts from the window's current geometry, unmaximized.
        g = {0, form->x(), form->y(), form->width(), form->height()};
    }
    // Clamped to the part of the screen that panels and docks leave free.
    const QRect area = AvailableScreenArea(form);
    // Converts to area-relative coordinates for the clamp, then adds the area offset back when
    // moving.
    g.Left -= area.x();
    g.Top -= area.y();
    g = ClampFormGeometry(g, area.width(), area.height());
    // A State of 63000 or more centres the window instead of placing it at the stored position.
    if (g.State >= 63000) {
        CentreFormOver(form, nullptr);
    } else if (g.State == 1) {
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    } else {
        form->move(g.Left + area.x(), g.Top + area.y());
        form->resize(g.Width, g.Height);
    }
}

void ResetPreferencesGlobals()
{
    // Unlike SetDefaultPreferences, this also clears the stored window positions.
    SetDefaultPreferences();
    Prefs.PrefFormPositions.clear();
}
