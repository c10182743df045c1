#include "QelTest.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

TEST(DialogSeam, ScriptedAnswersComeInOrderAndAreRecorded)
{
    Dialogs::QueueOpen(QStringLiteral("/tmp/a.qm3"));
    Dialogs::QueueButton(2, Dialogs::Kind::Message);
    EXPECT_EQ(Dialogs::OpenFile("Open Map", "Maps (*.qm3)|*.qm3", "/m", ".qm3"), QStringLiteral("/tmp/a.qm3"));
    EXPECT_EQ(Dialogs::MessageBox("Warning", "Sure?", {"Yes", "No"}), 2);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Open Map"));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST(DialogSeam, UnansweredDialogReturnsCancelAndIsCounted)
{
    EXPECT_TRUE(Dialogs::SaveFile("Save Map", "", "", "x", ".qm3").isEmpty());
    EXPECT_EQ(Dialogs::UnansweredCount(), 1);
    QelTest::AllowUnansweredDialogs();
}

TEST(DialogSeam, FilterStringBecomesQtFilter)
{
    EXPECT_EQ(Dialogs::ToQtFilter("QEL 3 Map Files (*.qm3)|*.qm3|All Files|*.*"),
              QStringLiteral("QEL 3 Map Files (*.qm3);;All Files (*.*)"));
}
