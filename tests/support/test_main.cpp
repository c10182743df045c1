/*
 * Sets up the test program and the frame around each test. main forces the offscreen platform
 * unless one is already set, marks the run with QEL3_TEST, builds the QApplication and puts the
 * dialogs in scripted mode. TestFrame is placed before the result printer. At each test start it
 * clears the program state and gives a fresh temporary program folder. At each end it fails a test
 * that left a dialog unanswered, then clears the state and removes the folder.
 */
#include "QelTest.h"

#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Owns the current test's temporary folder; resetting this pointer deletes the folder together
// with its contents.
std::unique_ptr<QTemporaryDir> g_programDir;
bool g_allowUnanswered = false;

class TestFrame : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        Dialogs::ResetScript();
        StopWavePlayback();
        g_allowUnanswered = false;
        QelTest::ResetProgramState();
        g_programDir = std::make_unique<QTemporaryDir>();
        ProgramFolder = g_programDir->path() + QLatin1Char('/');
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // AllowUnansweredDialogs sets this flag during a test, and OnTestStart clears it, so the
        // permission holds for one test only.
        if (!g_allowUnanswered && Dialogs::UnansweredCount() > 0) {
            QString what;
            for (const auto& r : Dialogs::Asked())
                if (!r.answered)
                    what += QStringLiteral("\n  unanswered dialog: \"%1\" %2").arg(r.title, r.text);
            ADD_FAILURE() << "a dialog was left unanswered:" << what.toStdString();
        }
        Dialogs::ResetScript();
        // What the test loaded (maps, sets, pictures) is given back before the next one, and before
        // the leak check at exit sees the program's records go.
        StopWavePlayback();
        QelTest::ResetProgramState();
        g_programDir.reset();
    }
};

}  // namespace

namespace QelTest {

QString ProgramDir() { return ProgramFolder; }
QString FixturePath(const QString& name) { return QStringLiteral(QEL3_FIXTURES_DIR "/") + name; }
QString BinDir() { return QStringLiteral(QEL3_BIN_DIR "/"); }
void AllowUnansweredDialogs() { g_allowUnanswered = true; }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

}  // namespace QelTest

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QImage& img, std::ostream* os)
{
    *os << "QImage(" << img.width() << "x" << img.height() << ", format " << int(img.format()) << ")";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no QApplication, so the program returns before one is made.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QEL3_TEST", "1");
    QApplication app(argc, argv);
    Dialogs::SetScripted(true);
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // The default printer is taken out of the listener list and appended again after TestFrame.
    // Release hands over its ownership, and Append gives that ownership back to the list.
    auto* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new TestFrame);
    if (printer) listeners.Append(printer);
    return RUN_ALL_TESTS();
}
