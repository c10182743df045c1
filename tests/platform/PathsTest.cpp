/*
 * Checks how paths written in the Windows style map to files on the local file system. ToLocalPath
 * turns backslashes into slashes and drops a drive letter. Folder by folder, it replaces each part
 * with the entry on disk whose name matches ignoring case, and keeps the written text once a part
 * is not found. LocalFileExists applies the same lookup and accepts only files. The other tests
 * cover splitting a name into folder, file and extension, changing an extension, and reducing a
 * stored name to a bare file name.
 */
#include "QelTest.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A failing ASSERT_TRUE inside this void helper returns only from the helper, not from the calling
// test.
void Touch(const QString& path)
{
    QDir().mkpath(ExtractFilePath(path));
    ASSERT_TRUE(QelTest::WriteAll(path, "x")) << path.toStdString();
}

}  // namespace

TEST(Paths, StoredWindowsNamesResolveToTheRealFiles)
{
    const QString root = QelTest::ProgramDir();  // ends in "/"
    Touch(root + "Maps/Big Map.qm3");
    Touch(root + "undo/op_3.dat");
    Touch(root + "Symbol Sets/terrain.TST");

    struct Case { QString stored, expected; };
    // The case of both the folder and the file is taken from disk, so "MAPS\\big map.QM3" becomes
    // "Maps/Big Map.qm3".
    const Case cases[] = {
        {root + "Maps\\Big Map.qm3", root + "Maps/Big Map.qm3"},     // separators only
        {root + "MAPS\\big map.QM3", root + "Maps/Big Map.qm3"},     // case of folder and file
        {root + "undo\\OP_3.DAT", root + "undo/op_3.dat"},
        {root + "symbol sets\\Terrain.tst", root + "Symbol Sets/terrain.TST"},
        {root + "maps\\", root + "Maps/"},                           // a folder keeps its slash
        {"C:" + root + "maps\\Big Map.qm3", root + "Maps/Big Map.qm3"},  // drive letter dropped
    };
    for (const Case& c : cases) EXPECT_EQ(ToLocalPath(c.stored), c.expected) << c.stored.toStdString();

    EXPECT_TRUE(LocalFileExists(root + "MAPS\\BIG MAP.QM3"));
    EXPECT_FALSE(LocalFileExists(root + "Maps"));  // a folder is not a file
    EXPECT_FALSE(LocalFileExists(root + "Maps\\Small.qm3"));
    EXPECT_FALSE(LocalFileExists(""));
}

TEST(Paths, MissingTailsAreKeptAsWritten)
{
    const QString root = QelTest::ProgramDir();
    Touch(root + "Games/a.qgm");
    // Matching stops at the first part not on disk: Games is corrected, and the rest keeps its
    // written case.
    EXPECT_EQ(ToLocalPath(root + "GAMES\\New Folder\\Sub\\X.qgm"), root + "Games/New Folder/Sub/X.qgm");
    EXPECT_EQ(ToLocalPath(root + "games\\b.QGM"), root + "Games/b.QGM");
    // When nothing exists, only the drive is dropped and the separators changed, and "C:\\" alone
    // becomes "/".
    EXPECT_EQ(ToLocalPath("C:\\No Such Dir\\x.qm3"), QStringLiteral("/No Such Dir/x.qm3"));
    EXPECT_EQ(ToLocalPath("C:\\"), QStringLiteral("/"));
    EXPECT_EQ(ToLocalPath(""), QString());
}

TEST(Paths, DotsAreLeftToTheFileSystemAndRelativePathsStayRelative)
{
    const QString root = QelTest::ProgramDir();
    Touch(root + "Maps/Sub/x.qm3");
    // . and .. are kept as written, not resolved, and each named folder is still case-corrected,
    // so "..\\SUB" becomes "../Sub".
    EXPECT_EQ(ToLocalPath(root + "maps\\sub\\..\\SUB\\.\\X.QM3"), root + "Maps/Sub/../Sub/./x.qm3");

    // Relative to the current folder, which is never changed.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_EQ(ToLocalPath("MAPS\\sub\\X.qm3"), QStringLiteral("Maps/Sub/x.qm3"));
    // A drive with no slash after it, "c:", is dropped, and the rest stays relative.
    EXPECT_EQ(ToLocalPath("c:maps\\sub"), QStringLiteral("Maps/Sub"));
    EXPECT_TRUE(LocalFileExists("maps\\SUB\\x.QM3"));
    // ToLocalPath must not change the current folder; the check compares against root's canonical
    // form.
    EXPECT_EQ(QDir::currentPath(), QDir(root).canonicalPath());
    QDir::setCurrent(before);
}

TEST(Paths, SeveralCaseVariantsPickTheFirstInNameOrder)
{
    const QString root = QelTest::ProgramDir();
    Touch(root + "dup/readme.TXT");
    Touch(root + "dup/ReadMe.txt");
    // With several case variants on disk and no exact match, the first in name order wins.
    EXPECT_EQ(ToLocalPath(root + "dup\\README.txt"), root + "dup/ReadMe.txt");  // 'R' < 'r'
    EXPECT_EQ(ToLocalPath(root + "dup\\readme.TXT"), root + "dup/readme.TXT");  // exact name wins
}

TEST(Paths, NameParts)
{
    struct Case { QString path, name, folder, ext; };
    const Case cases[] = {
        {"undo\\op_3.dat", "op_3.dat", "undo\\", ".dat"},
        {"C:\\Games\\Maps\\Big Map.QM3", "Big Map.QM3", "C:\\Games\\Maps\\", ".QM3"},
        {"/home/u/a.b/c", "c", "/home/u/a.b/", ""},
        {"mixed\\sep/x.tar.gz", "x.tar.gz", "mixed\\sep/", ".gz"},
        {"C:x.bmp", "x.bmp", "C:", ".bmp"},
        {"plain", "plain", "", ""},
        {"folder/", "", "folder/", ""},
    };
    // Either kind of slash separates, the folder keeps its trailing separator, and a drive prefix
    // such as C: counts as the folder. The extension comes only from the file name part.
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path.toStdString();
    }
    EXPECT_EQ(ChangeFileExt("Maps\\x.qm3", ".bak"), QStringLiteral("Maps\\x.bak"));
    EXPECT_EQ(ChangeFileExt("Maps\\x", ".qm3"), QStringLiteral("Maps\\x.qm3"));
    EXPECT_EQ(ChangeFileExt("a.b\\x", ".qm3"), QStringLiteral("a.b\\x.qm3"));  // dot in a folder name
    // An empty new extension removes only the last extension.
    EXPECT_EQ(ChangeFileExt("x.tar.gz", ""), QStringLiteral("x.tar"));
}

TEST(Paths, StoredNamesReduceToPlainFileNames)
{
    const std::pair<QString, QString> cases[] = {
        {"C:\\QEL2\\Sets\\old.set", "old.set"}, {"../../etc/passwd", "passwd"}, {"..", ""}, {".", ""},
        {"D:old.set", "old.set"},               {QString("a\x01\x1f" "b.set"), "ab.set"}, {"dir/", ""},
        {"plain.tst", "plain.tst"},
    };
    // PlainFileName keeps only the last name part and gives empty for ".", ".." or a trailing
    // slash. It drops drive prefixes and strips control characters, so "a\x01\x1fb.set" becomes
    // "ab.set".
    for (const auto& [stored, plain] : cases) EXPECT_EQ(PlainFileName(stored), plain) << stored.toStdString();
}
