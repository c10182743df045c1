/*
 * Reads the start-up hand-off file into the hand-off globals and writes the exit file when the
 * tile composer finishes. Between the two, NoteBuiltMapWrite records which built maps failed to
 * write, so BuilderExitText does not name one whose last write failed. The failed list lasts for
 * the run and is cleared only by ResetHandOffGlobals.
 */
#include "core/Hand_off.h"

#include "core/File_stuff.h"
#include "core/Program_folders.h"
#include "platform/Paths.h"
#include "state/View_state.h"

#include <QFile>

QString ProcessFilePath() { return ProgramFolder + QStringLiteral("system\\UM_Process.txt"); }
QString ExitFilePath() { return ProgramFolder + QStringLiteral("system\\UM_Exit.txt"); }

HandOffCommand HandOffCommandCode(const QString& keyword)
{
    if (keyword == QLatin1String("EDIT")) return HandOffEdit;
    if (keyword == QLatin1String("CREATE")) return HandOffCreate;
    if (keyword == QLatin1String("BUILD")) return HandOffBuild;
    return HandOffNone;
}

HandOffCommand ReadProcessFile(QWidget*)
{
    HandOffBuildFile.clear();
    HandOffClientName.clear();
    QString keyword;
    // The globals are cleared first, so a missing or short file leaves them empty. A missing file
    // leaves keyword empty, which HandOffCommandCode turns into HandOffNone.
    if (CStream* in = OpenCStream(ProcessFilePath(), "rb")) {
        HandOffClientName = ReadCString(in);
        ReadCString(in);  // the second name is not used
        keyword = ReadCString(in);
        if (keyword == QLatin1String("BUILD")) HandOffBuildFile = ReadCString(in);
        CloseCStream(in);
    }
    return HandOffCommandCode(keyword);
}

void DeleteProcessFile()
{
    const QString path = ToLocalPath(ProcessFilePath());
    if (QFile::exists(path)) QFile::remove(path);
}

namespace {

// The built maps whose last write in this run failed (local paths): an older file of that name
// may still be there, but it is not the map the user finished with.
QStringList& FailedBuiltMaps()
{
    // A function-local static, so the list exists whenever the first note arrives and lasts until
    // the program ends.
    static QStringList failed;
    return failed;
}

}  // namespace

void NoteBuiltMapWrite(const QString& path, bool written)
{
    const QString local = ToLocalPath(path);
    // The path is removed before a failure is appended, so each path is listed at most once and a
    // later successful write clears it.
    FailedBuiltMaps().removeAll(local);
    if (!written) FailedBuiltMaps().append(local);
}

void ResetHandOffGlobals() { FailedBuiltMaps().clear(); }

QString BuilderExitText(const QString& source)
{
    const QString none = QStringLiteral("XCREATE");
    if (source.isEmpty() || !LocalFileExists(source)) return none;
    // The extension is upper-cased before the check, so ".qg3" also counts; any other existing
    // file is named as it is.
    if (ExtractFileExt(source).toUpper() != QLatin1String(".QG3")) return source;
    const QString built = ChangeFileExt(source, QStringLiteral(".QM3"));
    if (!LocalFileExists(built) || FailedBuiltMaps().contains(ToLocalPath(built))) return none;
    return built;
}

QByteArray BuilderExitBytes(const QString& text)
{
    QByteArray out;
    AppendFileString(out, text);
    out.append('\r');
    out.append("\r\n");  // the line break of a text-mode file
    return out;
}

bool WriteBuilderExitFile(const QString& tessellarSourceFile)
{
    // Nothing is written when no hand-off command started this run. The answer is the stream's
    // close result, so a failed close counts as not written.
    if (BuilderHandOffCommand == HandOffNone) return false;
    const QByteArray bytes = BuilderExitBytes(BuilderExitText(tessellarSourceFile));
    CStream* out = OpenCStream(ExitFilePath(), "wb");
    if (!out) return false;
    WriteBytes(out, bytes.constData(), bytes.size());
    return CloseCStream(out);
}
