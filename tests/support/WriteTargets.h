// The kinds of target a save may meet: a plain file, a file marked read-only, a symbolic link to
// either, and a link whose file is missing. A table test builds each one at the path it saves to
// and then checks what the save left there.
#pragma once

#include "QelTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace QelTest {

enum class Target { Plain, ReadOnly, Link, LinkToReadOnly, Dangling };

struct TargetCase {
    Target kind;
    const char* name;
};

inline constexpr TargetCase kTargetCases[] = {
    {Target::Plain, "plain file"},
    {Target::ReadOnly, "file of mode 0444"},
    {Target::Link, "symbolic link to a file"},
    {Target::LinkToReadOnly, "symbolic link to a file of mode 0444"},
    {Target::Dangling, "dangling symbolic link"},
};

inline bool IsLinkTarget(Target t) { return t == Target::Link || t == Target::LinkToReadOnly || t == Target::Dangling; }
inline bool IsRefusedTarget(Target t) { return t == Target::ReadOnly || t == Target::LinkToReadOnly; }

// The permission bits of the file (links followed); -1 when there is none.
inline int FileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// The mode a file the program creates gets.
inline int NewFileMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<int>(0666 & ~mask);
}

// Builds the target at path. Existing files hold `old` with mode 0640 (0444 when read-only); a
// link is relative and names the file of the same name in the folder "linked" beside it. Answers
// the file a save through path must land in (the path itself when it is no link).
inline QString MakeWriteTarget(const QString& path, Target kind, const QByteArray& old)
{
    const QFileInfo info(path);
    QString file = path;
    if (IsLinkTarget(kind)) {
        QDir(info.absolutePath()).mkpath(QStringLiteral("linked"));
        file = info.absolutePath() + QStringLiteral("/linked/") + info.fileName();
        const QByteArray to = QFile::encodeName(QStringLiteral("linked/") + info.fileName());
        QFile::remove(path);
        if (::symlink(to.constData(), QFile::encodeName(path).constData()) != 0) return QString();
    }
    QFile::remove(file);
    if (kind == Target::Dangling) return file;
    if (!WriteAll(file, old)) return QString();
    const mode_t mode = IsRefusedTarget(kind) ? 0444 : 0640;
    if (::chmod(QFile::encodeName(file).constData(), mode) != 0) return QString();
    return file;
}

// The link at path still names what MakeWriteTarget made it name.
inline bool LinkKept(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() &&
           QFile::symLinkTarget(path) == info.absolutePath() + QStringLiteral("/linked/") + info.fileName();
}

// Hidden entries of the folder (a temporary file left behind would be one).
inline QStringList HiddenEntries(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (name.startsWith(QLatin1Char('.'))) hidden.append(name);
    return hidden;
}

}  // namespace QelTest
