/*
 * Converts the program's Windows-style paths into paths this file system can open, and splits
 * names into folder, file name and extension. ToLocalPath walks a path one component at a time,
 * keeping each exact name that exists and otherwise taking a case-insensitive match from the
 * parent folder's listing; AbsoluteLocalPath and LocalFileExists build on it. The Extract helpers,
 * HasExtension and ChangeFileExt only scan the string from its end and never touch the disk.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

QString ProgramFolder;

namespace {

// ':' counts as a separator, so "C:x.txt" gives the file name "x.txt" (LastDelimiter finds index
// 1, mid(2)).
bool IsDelimiter(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'); }

// Index of the last '/', '\\' or ':' in path, or -1.
qsizetype LastDelimiter(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsDelimiter(path[i])) return i;
    return -1;
}

// Index of the dot that starts the file name's extension, or -1.
qsizetype ExtensionDot(const QString& path)
{
    // A dot found before any separator starts the extension; a separator found first means the
    // last name has none, so the dot in "a.b/c" is never taken.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == QLatin1Char('.')) return i;
        if (IsDelimiter(path[i])) return -1;
    }
    return -1;
}

// The entry of folder `dir` ("" = the current folder) whose name equals `name` ignoring case;
// the first in name order when several do. Empty when there is none.
QString FindEntryIgnoringCase(const QString& dir, const QString& name)
{
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::NoSort);
    // Sorting makes the match the first in name order when several entries differ only in case.
    std::sort(entries.begin(), entries.end());
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return {};
}

}  // namespace

QString ToLocalPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only an ASCII letter followed by ':' is a drive: "C:/x" becomes "/x", and "C:x" becomes the
    // relative "x".
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter() && p[0].unicode() < 128) p.remove(0, 2);
    if (p.isEmpty()) return p;

    const bool absolute = p.startsWith(QLatin1Char('/'));
    const bool trailing = p.endsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString out = absolute ? QStringLiteral("/") : QString();
    bool stillExists = true;  // once a component is missing, nothing below it can exist
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString name = part;
        if (stillExists && part != QLatin1String(".") && part != QLatin1String("..")) {
            // out is "", "/" or the folder built so far, so a relative path is checked against the
            // current folder.
            if (!QFileInfo::exists(out + part)) {
                const QString found = FindEntryIgnoringCase(out, part);
                if (found.isEmpty())
                    stillExists = false;
                else
                    name = found;
            }
        }
        out += name;
        // Separators go between components, plus a trailing one when the input ended in '/'.
        if (i + 1 < parts.size() || trailing) out += QLatin1Char('/');
    }
    if (parts.isEmpty() && !absolute) out = p;  // "" or a path of separators only
    return out;
}

QString AbsoluteLocalPath(const QString& path)
{
    if (path.isEmpty()) return path;
    // cleanPath then resolves "." and ".." as text, after they were kept as written.
    return QDir::cleanPath(QFileInfo(ToLocalPath(path)).absoluteFilePath());
}

bool LocalFileExists(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo fi(ToLocalPath(path));
    return fi.exists() && !fi.isDir();
}

QString ExtractFileName(const QString& path) { return path.mid(LastDelimiter(path) + 1); }

QString PlainFileName(const QString& stored)
{
    QString name = ExtractFileName(stored);
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) name = name.mid(2);
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (c.unicode() >= 32 && c.unicode() != 127 && c != QLatin1Char(':')) out += c;
    if (out == QLatin1String(".") || out == QLatin1String("..")) return QString();
    return out;
}

QString ExtractFilePath(const QString& path) { return path.left(LastDelimiter(path) + 1); }

QString ExtractFileExt(const QString& path)
{
    const qsizetype dot = ExtensionDot(path);
    // The extension keeps its dot; "x." gives ".".
    return dot < 0 ? QString() : path.mid(dot);
}

bool HasExtension(const QString& path, const char* ext)
{
    return ExtractFileExt(path).compare(QLatin1String(ext), Qt::CaseInsensitive) == 0;
}

QString ChangeFileExt(const QString& path, const QString& ext)
{
    const qsizetype dot = ExtensionDot(path);
    // With no dot in the last name, ext is appended: "a.b/c" with ".bak" gives "a.b/c.bak".
    return (dot < 0 ? path : path.left(dot)) + ext;
}
