#include "core/Program_folders.h"

#include "core/File_stuff.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "state/Edition.h"
#include "platform/Message_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString DataFolder;
QString MapsFolder;
QString SymbolSetsFolder;
QString GamesFolder;
QString DefaultTessellarSetFile;
QString InstallFolder;
QString TileMapFolder;

namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

bool FolderExists(const QString& folder) { return QFileInfo(ToLocalPath(folder)).isDir(); }

// Creates the last level of a folder (its parent must exist). True when it exists afterwards.
bool MakeFolder(const QString& folder)
{
    const QString local = ToLocalPath(folder);
    if (QFileInfo(local).isDir()) return true;
    return QDir().mkdir(local);
}

void MakeFolderOrWarn(const QString& folder, const char* warning)
{
    if (!MakeFolder(folder)) Dialogs::MessageBox(QStringLiteral("Warning"), QString::fromLatin1(warning));
}

bool FolderWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral(".qel3-write-probe-XXXXXX"));
    return probe.open();
}

// The tile-map edition's own folder: the install folder itself when it lies below
// "ZUL SHARED\TILEWRIGHT\", else the "Zul Shared/Tilewright/" folder shipped beside the executable
// (the build tree's bin/ and an installed bin/ folder have it there); empty when neither holds.
// data := the shared folder above it, ending in "/".
QString TilewrightFolder(const QString& install, QString& data)
{
    QString win = install;
    win.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString upper = win.toUpper();
    if (upper.contains(QLatin1String("ZUL SHARED\\TILEWRIGHT\\"))) {
        data = install.left(upper.indexOf(QLatin1String("\\TILEWRIGHT\\"))) + QLatin1Char('/');
        return install;
    }
    const QString shared = ToLocalPath(install + QStringLiteral("Zul Shared"));
    const QString shipped = ToLocalPath(shared + QStringLiteral("/Tilewright"));
    if (!QFileInfo(shipped).isDir()) return QString();
    data = shared + QLatin1Char('/');
    return shipped + QLatin1Char('/');
}

int CheckTilewrightInstall()
{
    // The layout is looked for where the program is installed: a read-only install runs from a
    // per-user copy of its data, whose own path never names the layout.
    const QString install = InstallFolder.isEmpty() ? ProgramFolder : WithSlash(InstallFolder);
    QString data;
    const QString folder = TilewrightFolder(install, data);
    if (folder.isEmpty()) return -1;
    DataFolder = data;

    if (!LocalFileExists(folder + QStringLiteral("Symbol Set\\uvomap horizontal hex.tst")) &&
        !LocalFileExists(folder + QStringLiteral("Symbol Set\\uvomap horizontal hex.set")))
        return -2;
    SymbolSetsFolder = folder + QStringLiteral("Symbol Set/");
    if (!FolderExists(folder + QStringLiteral("Tiles"))) return -3;
    if (!LocalFileExists(folder + QStringLiteral("System\\xpal.bmp"))) return -4;

    // Maps go beside the tiles' data; a read-only install keeps them in the per-user folder.
    MapsFolder = DataFolder + QStringLiteral("Maps/");
    if (!MakeFolder(MapsFolder) && install != ProgramFolder) MapsFolder = ProgramFolder + QStringLiteral("Maps/");
    MakeFolderOrWarn(MapsFolder, "Warning. Could not create default map directory.");
    return 1;
}

}  // namespace

QString TilewrightInstallMessage(int code)
{
    QString line2;
    switch (code) {
    case -1: line2 = QStringLiteral("The Tilewright is not running from the correct Zul Shared directory."); break;
    case -2: line2 = QStringLiteral("The Tessellar Symbol Set (uvomap horizontal hex.set) has not been properly installed."); break;
    case -3: line2 = QStringLiteral("The Tessellar Tiles directory has not been properly installed."); break;
    case -4: line2 = QStringLiteral("The Tilewright System directory has not been properly installed."); break;
    default: return QString();
    }
    const QString end = QStringLiteral("\n\r");
    return QStringLiteral("This installation of Tilewright is incorrect or incomplete.") + end + line2 + end +
           QStringLiteral("Please re-install Tilewright to correct the problem.") + end +
           QStringLiteral("Tilewright will now close.");
}

int FillProgramFolder(const QString& source, const QString& dest)
{
    int failures = 0;
    const QDir src(source);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = src.relativeFilePath(path);
        // Only the program's data folders: the executables and whatever else lies loose beside
        // them stay behind, and so do the run-time folders of the copies that run there.
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        if (!relative.contains(QLatin1Char('/')) && !info.isDir()) continue;
        if (top.compare(QStringLiteral("undo"), Qt::CaseInsensitive) == 0 ||
            top.compare(QStringLiteral("sys_temp"), Qt::CaseInsensitive) == 0)
            continue;
        const QString target = WithSlash(dest) + relative;
        if (info.isDir()) {
            if (!QDir().mkpath(target)) ++failures;
        } else if (!QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(target).path());
            if (CopyFileContents(path, target) != 1) ++failures;
        }
    }
    return failures;
}

QString LocateProgramFolder()
{
    const QString exeFolder = WithSlash(QCoreApplication::applicationDirPath());
    InstallFolder = exeFolder;
    if (FolderWritable(exeFolder)) return exeFolder;
    QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    const QString user = WithSlash(home) + QStringLiteral("QEL3/");
    QDir().mkpath(user);
    FillProgramFolder(exeFolder, user);
    return user;
}

int InitProgramFolders()
{
    if (ProgramFolder.isEmpty()) ProgramFolder = LocateProgramFolder();
    ProgramFolder = WithSlash(ProgramFolder);

    if (Edition == EditionTileMap) {
        const int code = CheckTilewrightInstall();
        TileMapFolder = WithSlash(DataFolder) + QStringLiteral("Tilewright/");
        if (code < 0)
            MessageDlgEx(QStringLiteral("Tilewright"), TilewrightInstallMessage(code),
                         QStringLiteral("mtConfirmation"), QStringLiteral("OK"));
        return code;
    }

    DataFolder = GetSharedFolder();
    if (DataFolder.isEmpty()) DataFolder = ProgramFolder;
    DataFolder = WithSlash(DataFolder);

    MapsFolder = DataFolder + QStringLiteral("Maps/");
    MakeFolderOrWarn(MapsFolder, "Warning. Could not create default map directory.");
    SymbolSetsFolder = DataFolder + QStringLiteral("Symbol Sets/");
    MakeFolderOrWarn(SymbolSetsFolder, "Warning. Could not create default symbol set directory.");

    // The tile-map files lie below the shared data folder; without them there, the tile-map
    // edition's own folder shipped with the program holds them (found as that edition finds it),
    // so that every edition creates tiles from the same set.
    QString tileFolder = DataFolder + QStringLiteral("Tilewright/");
    if (!FolderExists(tileFolder + QStringLiteral("Symbol Set"))) {
        QString shared;
        QString own = TilewrightFolder(ProgramFolder, shared);
        if (own.isEmpty() && !InstallFolder.isEmpty()) own = TilewrightFolder(WithSlash(InstallFolder), shared);
        if (!own.isEmpty()) tileFolder = own;
    }
    TileMapFolder = tileFolder;
    const QString tessellar = tileFolder + QStringLiteral("Symbol Set/uvomap horizontal hex");
    if (LocalFileExists(tessellar + QStringLiteral(".tst")))
        DefaultTessellarSetFile = tessellar + QStringLiteral(".tst");
    else if (LocalFileExists(tessellar + QStringLiteral(".set")))
        DefaultTessellarSetFile = tessellar + QStringLiteral(".set");
    else
        DefaultTessellarSetFile.clear();

    MakeFolderOrWarn(ProgramFolder + QStringLiteral("QMD"), "Warning. Could not create All Map Data directory.");

    GamesFolder = ProgramFolder + QStringLiteral("Games/");
    if (Edition == EditionMain) {
        MakeFolderOrWarn(GamesFolder, "Warning. Could not create Game directory.");
        MakeFolderOrWarn(ProgramFolder + QStringLiteral("sys_temp"),
                         "Warning. Could not create QEL3 Sys Temp directory.");
    }
    return 1;
}

void ResetProgramFoldersGlobals()
{
    DataFolder.clear();
    MapsFolder.clear();
    SymbolSetsFolder.clear();
    GamesFolder.clear();
    DefaultTessellarSetFile.clear();
}
