// A symbol set saved through the re-pack window when the save fails part-way (a disk that fills
// after the first sheet or at the set file, a sheet marked read-only, a file that cannot be put in
// place): the set on disk stays wholly old, and the message says what failed and what was kept;
// with room for all of it the set is wholly new and the old sheets are kept as ".bak". Each case
// runs on a small file system of its own, as root and as an ordinary user.
#include "QelTest.h"
#include "SmallDisk.h"
#include "SymbolSetFixtures.h"

#include "core/Map_file.h"
#include "core/Symbol_editor_state.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "symedit/forms/TDefragSyms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSpinBox>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const SizeFn kWoods = [](int, int z) { return std::pair{20 + 20 * z, 20 + 20 * z}; };
constexpr int kLevels = 3;

// Every file of the folder by name, hidden ones too (a temporary file left behind shows here).
QMap<QString, QByteArray> FilesIn(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != "filler") files.insert(name, QelTest::ReadAll(dir + name));
    return files;
}

// The set made in the folder, then re-packed ten to a row through the window.
void MakeWoods(const QString& dir)
{
    QelTest::ResetProgramState();
    SheetSaveRetryMilliseconds = 0;
    MakeSet(TerrainSetKind, dir + "Woods.tst", kLevels, 30, kWoods);
    SymbolEditKind = TerrainSetKind;
}
void RepackThroughTheWindow()
{
    TDefragSyms w;
    w.FormActivate();
    w.UpDown1->setValue(10);
    w.Button1Click();
}

std::int64_t Pages(std::int64_t bytes)
{
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    return (bytes + page - 1) / page * page;
}

}  // namespace

TEST(SymbolSetSaveFaults, ARepackedSetIsSavedWhollyOrNotAtAll)
{
    if (!QelTest::CanMountSmallDisk()) GTEST_SKIP() << "a small file system needs root to mount";
    // The sizes of the re-packed files, from a run with room for everything.
    const QString probe = QelTest::ProgramDir() + "probe/";
    QDir().mkpath(probe);
    MakeWoods(probe);
    RepackThroughTheWindow();
    std::vector<std::int64_t> sheets;
    for (int j = 0; j < kLevels; ++j) sheets.push_back(QFileInfo(SheetFileName(probe + "Woods.tst", TerrainSetKind, j)).size());
    ASSERT_EQ(sheets.size(), 3u);
    ASSERT_GT(sheets[1], sheets[0]);

    struct Case {
        const char* what;
        std::function<void(const QString& dir)> fault;
        const char* failed;   // the file the message names first; "" when the save succeeds
        const char* text;     // how the message says it
    };
    const Case cases[] = {
        {"room for everything", [](const QString&) {}, "", ""},
        {"the disk fills after the first sheet",
         [&sheets](const QString& dir) { ASSERT_TRUE(QelTest::LeaveFree(dir + "filler", Pages(sheets[0]))); },
         "Woods-t2.BMP", "Error: Could not save the symbol sheet "},
        {"the disk fills at the set file, after every sheet",
         [&sheets](const QString& dir) {
             ASSERT_TRUE(QelTest::LeaveFree(dir + "filler", Pages(sheets[0]) + Pages(sheets[1]) + Pages(sheets[2])));
         },
         "Woods.tst", "Error: Could not save the symbol set file "},
        {"the last sheet marked read-only",
         [](const QString& dir) { ASSERT_EQ(::chmod(QFile::encodeName(dir + "Woods-t3.BMP").constData(), 0444), 0); },
         "Woods-t3.BMP", "Error: Could not save the symbol sheet "},
        {"every file written, the second cannot be put in place (the first is put back)",
         [](const QString&) { SetSafeFileGroupPlacingFailureForTests(2); },
         "Woods-t2.BMP", "Error: Could not save the symbol sheet "},
    };
    for (const QelTest::DiskUser user : {QelTest::DiskUser::Root, QelTest::DiskUser::Ordinary}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (user == QelTest::DiskUser::Root ? ", as root" : ", as an ordinary user"));
            const bool passed = QelTest::RunOnSmallDisk(4 << 20, user, [&](const QString& dir) {
                MakeWoods(dir);
                const QMap<QString, QByteArray> before = FilesIn(dir);
                c.fault(dir);
                Dialogs::ResetScript();
                QelTest::AllowUnansweredDialogs();
                RepackThroughTheWindow();
                SetSafeFileGroupPlacingFailureForTests(0);
                const QMap<QString, QByteArray> after = FilesIn(dir);
                if (*c.failed == '\0') {
                    EXPECT_TRUE(Dialogs::Asked().empty());
                    EXPECT_EQ(SymEditSetChanged, 0);
                    // Wholly new: every sheet and the set file replaced, each old sheet its ".bak".
                    for (int j = 0; j < kLevels; ++j) {
                        const QString sheet = ExtractFileName(SheetFileName(dir + "Woods.tst", TerrainSetKind, j));
                        EXPECT_NE(after.value(sheet), before.value(sheet)) << sheet.toStdString();
                        EXPECT_EQ(after.value(ChangeFileExt(sheet, ".bak")), before.value(sheet)) << sheet.toStdString();
                    }
                    EXPECT_NE(after.value("Woods.tst"), before.value("Woods.tst"));
                    const auto cells = AllCells(TerrainSetKind);
                    QelTest::ResetProgramState();
                    ASSERT_TRUE(LoadSymbolSet(dir + "Woods.tst", TerrainSetKind));
                    EXPECT_EQ(AllCells(TerrainSetKind), cells);
                    return;
                }
                // Wholly old: every file as it was, nothing left beside them.
                EXPECT_EQ(after.keys(), before.keys());
                for (auto it = before.begin(); it != before.end(); ++it)
                    EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
                EXPECT_EQ(SymEditSetChanged, 1);
                ASSERT_EQ(Dialogs::Asked().size(), 1u);
                EXPECT_EQ(Dialogs::Asked()[0].title, "Error");
                EXPECT_EQ(Dialogs::Asked()[0].text,
                          QString::fromLatin1(c.text) + dir + c.failed + ". The symbol set " + dir +
                              "Woods.tst and its sheets were kept as they were.");
            });
            EXPECT_TRUE(passed);
        }
    }
}
