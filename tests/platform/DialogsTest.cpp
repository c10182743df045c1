/*
 * Checks the scripted dialog layer. Answers are queued by kind and taken in order, and each dialog
 * shown is recorded in Asked with its title, text, buttons, kind or form name. A dialog whose kind
 * has no pending answer returns its cancel value and raises UnansweredCount. Tests that leave a
 * dialog unanswered on purpose call AllowUnansweredDialogs.
 */
#include "QelTest.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPainter>
#include <QPrinter>

TEST(DialogSeam, ScriptedAnswersComeInOrderAndAreRecorded)
{
    Dialogs::QueueOpen(QStringLiteral("/tmp/a.qm3"));
    Dialogs::QueueButton(2, Dialogs::Kind::Message);
    // The open answer is taken first and the button answer second, matching the order they were
    // queued.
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
    // This test leaves one dialog unanswered on purpose.
    QelTest::AllowUnansweredDialogs();
}

TEST(DialogSeam, FilterStringBecomesQtFilter)
{
    // Each "label|pattern" pair becomes one Qt filter, and pairs are joined with ";;". A label
    // that already shows its pattern is kept as it is, while "All Files" gains " (*.*)".
    EXPECT_EQ(Dialogs::ToQtFilter("QEL 3 Map Files (*.qm3)|*.qm3|All Files|*.*"),
              QStringLiteral("QEL 3 Map Files (*.qm3);;All Files (*.*)"));
}

TEST(DialogSeam, ColourAndFontAnswersComeBack)
{
    Dialogs::Answer colour;
    colour.kind = Dialogs::Kind::Colour;
    colour.colour = 0x123456;
    Dialogs::Queue(colour);
    Dialogs::Answer font;
    font.kind = Dialogs::Kind::Font;
    font.font = QFont(QStringLiteral("DejaVu Sans"), 14);
    Dialogs::Queue(font);
    // A queued cancel answers the third dialog, the second colour choice.
    Dialogs::QueueCancel(Dialogs::Kind::Colour);

    TColor c = clRed;
    EXPECT_TRUE(Dialogs::ChooseColour(c));
    EXPECT_EQ(c, 0x123456u);
    QFont f;
    EXPECT_TRUE(Dialogs::ChooseFont(f));
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(f.pointSize(), 14);
    c = clRed;
    EXPECT_FALSE(Dialogs::ChooseColour(c));  // cancelled: the colour is kept
    EXPECT_EQ(c, clRed);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    EXPECT_EQ(Dialogs::PendingAnswers(), 0);
}

TEST(DialogSeam, AnswerOfAnotherKindIsNotTaken)
{
    Dialogs::QueueOpen(QStringLiteral("/tmp/a.qm3"));
    QFont f(QStringLiteral("DejaVu Sans"), 9);
    // A pending answer of another kind is skipped rather than consumed, so the font dialog is
    // unanswered and the font keeps its size.
    EXPECT_FALSE(Dialogs::ChooseFont(f));
    EXPECT_EQ(f.pointSize(), 9);
    EXPECT_EQ(Dialogs::PendingAnswers(), 1);  // still there for the open dialog
    EXPECT_EQ(Dialogs::OpenFile("Open", "", "", ""), QStringLiteral("/tmp/a.qm3"));
    EXPECT_EQ(Dialogs::UnansweredCount(), 1);
    QelTest::AllowUnansweredDialogs();
}

// A print answer's path sends the chosen printer's output to a PDF at that path. The drawing below
// must produce a real file.
TEST(DialogSeam, PrintAnswerPrintsToPdf)
{
    const QString pdf = QelTest::ProgramDir() + "page.pdf";
    Dialogs::Answer a;
    a.kind = Dialogs::Kind::Print;
    a.path = pdf;
    Dialogs::Queue(a);
    Dialogs::QueueCancel(Dialogs::Kind::Print);

    QPrinter printer;
    ASSERT_TRUE(Dialogs::ChoosePrinter(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    {
        QPainter p;
        ASSERT_TRUE(p.begin(&printer));
        p.drawText(100, 100, QStringLiteral("Hex 0101"));
        p.drawRect(50, 50, 200, 200);
        p.end();
    }
    const QByteArray bytes = QelTest::ReadAll(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(16).toStdString();

    QPrinter other;
    // The queued cancel makes the second printer choice fail, and it is still recorded as a print
    // dialog.
    EXPECT_FALSE(Dialogs::ChoosePrinter(other));
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[1].kind, Dialogs::Kind::Print);
}

TEST(DialogSeam, MessageBoxButtonsAndCancel)
{
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    Dialogs::QueueCancel(Dialogs::Kind::Message);
    EXPECT_EQ(Dialogs::MessageBox("Error", "Could not read the file."), 1);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    // A message box given no buttons shows a lone "OK".
    EXPECT_EQ(Dialogs::Asked()[0].buttons, QStringList{QStringLiteral("OK")});
    // A cancelled message box returns the number of its last button: 3 of 3.
    EXPECT_EQ(Dialogs::MessageBox("Warning", "Go on?", {"Yes", "No", "Later"}), 3);  // cancelled: the last
}

TEST(DialogSeam, ModalFormsAnswerFromTheScript)
{
    QDialog form;
    form.setObjectName(QStringLiteral("TSomeForm"));
    form.setWindowTitle(QStringLiteral("Some Form"));
    Dialogs::QueueModal(QDialog::Accepted);
    EXPECT_EQ(Dialogs::ShowModal(&form), int(QDialog::Accepted));
    // With no queued answer, the form returns 0 at once and is not left visible.
    EXPECT_EQ(Dialogs::ShowModal(&form), 0);  // unanswered: rejected at once
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].formName, QStringLiteral("TSomeForm"));
    EXPECT_FALSE(form.isVisible());
    QelTest::AllowUnansweredDialogs();
}

// A form worked by the script: shown while the work runs, hidden after; a form it opens in turn
// takes the next answer; the work's answer is the result.
TEST(DialogSeam, AModalFormIsWorkedByTheScript)
{
    QDialog outer, inner;
    outer.setObjectName(QStringLiteral("Outer"));
    inner.setObjectName(QStringLiteral("Inner"));
    bool shown = false;
    // A function answer receives the form while it is shown. A form opened inside it takes the
    // next queued answer, and the function's return value becomes ShowModal's result.
    Dialogs::QueueModal([&](QDialog* form) {
        EXPECT_EQ(form, &outer);
        shown = form->isVisible();
        Dialogs::QueueModal(7);
        EXPECT_EQ(Dialogs::ShowModal(&inner), 7);
        form->done(QDialog::Accepted);
        return form->result();
    });
    EXPECT_EQ(Dialogs::ShowModal(&outer), int(QDialog::Accepted));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(outer.isVisible());
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].formName, QStringLiteral("Outer"));
    EXPECT_EQ(Dialogs::Asked()[1].formName, QStringLiteral("Inner"));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}
