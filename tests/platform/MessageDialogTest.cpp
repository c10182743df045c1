/*
 * Exercises the message dialog at three levels: the scripted Dialogs seam that answers
 * MessageDlgEx and records each question, the real TWYVMessageForm built by BuildMessageForm, and
 * the choice of the window a question belongs to. Scripted tests queue an answer before the call
 * and read Dialogs::Asked afterwards. A question with no queued answer returns the cancel button's
 * number and counts as unanswered, which those tests acknowledge with
 * QelTest::AllowUnansweredDialogs. Layout tests build a form without showing it and compare pixel
 * positions derived from LineHeight, WindowWidth and WindowHeight. The single real modal run turns
 * scripting off and turns it back on right after the call.
 */
#include "QelTest.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Message_dialog.h"
#include "ModalProbe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>
#include <QTextDocument>

#include <memory>

namespace {

// Calls BuildMessageForm with no parent and the title "Test", and hands ownership to the caller so
// each form is deleted at the end of its scope. The defaults mean no picture, no check box
// caption, unticked and a countdown of -1, which starts no timer.
std::unique_ptr<TWYVMessageForm> Build(const QString& text, const QString& type, const QString& buttons,
                                       const QString& picture = {}, const QString& check = {},
                                       bool ticked = false, int countdown = -1)
{
    return std::unique_ptr<TWYVMessageForm>(
        BuildMessageForm(nullptr, "Test", text, type, buttons, picture, check, ticked, countdown));
}

QString Lines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i) l << QStringLiteral("Line %1").arg(i);
    return l.join(QStringLiteral("\r\n"));
}

// Keeps, in order, those of the form's four button slots that are not hidden; unused slots stay
// hidden.
std::vector<QPushButton*> ShownButtons(TWYVMessageForm* f)
{
    std::vector<QPushButton*> out;
    for (QPushButton* b : {f->Button1, f->Button2, f->Button3, f->Button4})
        if (!b->isHidden()) out.push_back(b);
    return out;
}

}  // namespace

// ---- the answer, through the dialog seam --------------------------------------------------------

TEST(MessageDialog, ScriptedAnswerComesBackAndTheQuestionIsRecorded)
{
    // Queued answers are taken by the following questions in the order they were queued, so the
    // first call gets 2 and the second gets 1.
    Dialogs::QueueButton(2);
    EXPECT_EQ(MessageDlgEx("Save Map", "Do you want to save the current map?", "mtConfirmation", "Yes|No|Cancel"), 2);
    Dialogs::QueueButton(1);
    EXPECT_EQ(MessageDlgEx("", "Done.", "mtInformation", ""), 1);

    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    const Dialogs::Request& r = Dialogs::Asked()[0];
    EXPECT_EQ(r.kind, Dialogs::Kind::MessageDlg);
    EXPECT_EQ(r.title, QStringLiteral("Save Map"));
    EXPECT_EQ(r.text, QStringLiteral("Do you want to save the current map?"));
    EXPECT_EQ(r.type, QStringLiteral("mtConfirmation"));
    EXPECT_EQ(r.buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(Dialogs::Asked()[1].buttons, QStringList{"OK"});  // an empty list means "OK"
    // An empty title is replaced by the default title, and the record keeps the replaced title.
    EXPECT_EQ(Dialogs::Asked()[1].title, QStringLiteral("Wyv-2 Execution Message"));
    // Both questions had queued answers, so neither counts as unanswered.
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST(MessageDialog, UnansweredQuestionGivesTheCancelAnswer)
{
    // With nothing queued the answer is the cancel button's number. Yes|No|Cancel gives 3, and
    // Yes|No, which has no Cancel, gives 2.
    EXPECT_EQ(MessageDlgEx("Save Map", "Do you want to save the current map?", "mtConfirmation", "Yes|No|Cancel"), 3);
    EXPECT_EQ(MessageDlgEx("Delete", "Delete the layer?", "mtWarning", "Yes|No"), 2);
    Dialogs::QueueCancel(Dialogs::Kind::MessageDlg);  // the user closed it
    // A queued cancel also returns the cancel button, 2 for OK|Cancel. It counts as an answer,
    // though, so the unanswered count stays at the two earlier questions.
    EXPECT_EQ(MessageDlgEx("", "x", "", "OK|Cancel"), 2);
    EXPECT_EQ(Dialogs::UnansweredCount(), 2);
    QelTest::AllowUnansweredDialogs();
}

TEST(MessageDialog, CheckBoxStateComesBackWithTheButton)
{
    // A full Answer carries the button and the check box state together.
    Dialogs::Answer a;
    a.kind = Dialogs::Kind::MessageDlg;
    a.button = 2;
    a.checked = true;
    Dialogs::Queue(a);
    bool ticked = false;
    // ticked is written in both directions: set here, then cleared in the next call although it
    // goes in true.
    EXPECT_EQ(MessageDlgCheckEx("Copy", "Overwrite x.qm3?", "mtWarning", "Yes|No", "", "Overwrite all files", ticked), 2);
    EXPECT_TRUE(ticked);

    a.checked = false;
    Dialogs::Queue(a);
    ticked = true;
    EXPECT_EQ(MessageDlgCheckEx("Copy", "Overwrite x.qm3?", "mtWarning", "Yes|No", "", "Overwrite all files", ticked), 2);
    EXPECT_FALSE(ticked);

    // Closed (unanswered): the cancel answer, not ticked.
    ticked = true;
    EXPECT_EQ(MessageDlgCheckEx("Copy", "Overwrite?", "", "Yes|No|Cancel", "", "Overwrite all files", ticked), 3);
    EXPECT_FALSE(ticked);
    QelTest::AllowUnansweredDialogs();
}

TEST(MessageDialog, ScriptedButtonOutsideTheListIsTheCancelAnswer)
{
    // A three-button list has no button 4, so the scripted answer is replaced by the cancel
    // button, 3.
    Dialogs::QueueButton(4);
    EXPECT_EQ(MessageDlgEx("", "x", "", "Yes|No|Cancel"), 3);
}

TEST(MessageDialog, ButtonListsAndTheCancelButton)
{
    // Each case gives the raw list, the captions SplitMessageButtons should return and the 1-based
    // number MessageCancelButton should pick.
    struct Case { QString list; QStringList captions; int cancel; };
    const Case cases[] = {
        {"", {"OK"}, 2},
        {"Yes|No|Cancel", {"Yes", "No", "Cancel"}, 3},
        {"OK|Cancel", {"OK", "Cancel"}, 2},
        {"Cancel|Retry", {"Cancel", "Retry"}, 1},
        {"Selected|All", {"Selected", "All"}, 2},
        {"A|B|C|D|E", {"A", "B", "C", "DE"}, 2},   // a fourth "|" is dropped
        {"A||C", {"A", "", "C"}, 2},              // an empty caption keeps its place
        {"One|Two|Three|cancel", {"One", "Two", "Three", "cancel"}, 4},
    };
    // The cancel button is the caption Cancel in any letter case: "Cancel|Retry" gives 1 and
    // "One|Two|Three|cancel" gives 4. Without such a caption the answer is 2, even for a lone OK
    // or for four captions.
    for (const Case& c : cases) {
        EXPECT_EQ(SplitMessageButtons(c.list), c.captions) << c.list.toStdString();
        EXPECT_EQ(MessageCancelButton(c.captions), c.cancel) << c.list.toStdString();
    }
}

TEST(MessageDialog, InfoMessageUsesThePlainBox)
{
    // The answer is queued for Kind::Message, the kind that ShowInfoMessage records, not for
    // MessageDlg. The record still lists a single OK button.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    ShowInfoMessage("Ray blocked at 0304");
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].kind, Dialogs::Kind::Message);
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Ray blocked at 0304"));
    EXPECT_EQ(Dialogs::Asked()[0].buttons, QStringList{"OK"});
}

// ---- the layout of the real form ----------------------------------------------------------------

TEST(MessageDialogLayout, ShortTextWithTypeIconGivesTheSmallestWindow)
{
    // A one-line text with a type icon gives the minimum window width of 200, and the label is one
    // line high.
    auto f = Build("Saved.", "mtInformation", "");
    const int lh = f->LineHeight;
    ASSERT_GT(lh, 8);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Test"));
    EXPECT_EQ(f->WindowWidth, 200);
    EXPECT_EQ(f->Label1->height(), lh);
    EXPECT_EQ(f->Label1->y(), 12 + 20 - lh / 2);  // centred on the 40-pixel icon
    // The height adds kMessageFrameHeight and a 5-pixel margin to a fixed 144. The widget's own
    // size is WindowWidth and WindowHeight minus the frame sizes, so those two fields include the
    // frame.
    EXPECT_EQ(f->WindowHeight, 144 + kMessageFrameHeight + 5);
    EXPECT_EQ(f->size(), QSize(200 - kMessageFrameWidth, f->WindowHeight - kMessageFrameHeight));

    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_TRUE(f->Image_Default->isHidden());
    EXPECT_EQ(f->Image1->pixmap().size(), QSize(40, 40));
    // The bevel is a 46-pixel square drawn 3 pixels outside the 40-pixel icon, so its corner is at
    // (29, 19).
    EXPECT_EQ(f->IconBevel->geometry(), QRect(12 + 40 - 20 - 3, 12 + 30 - 20 - 3, 46, 46));
    EXPECT_TRUE(f->CheckBox->isHidden());
    EXPECT_TRUE(f->Panel1->isHidden());

    const auto shown = ShownButtons(f.get());
    ASSERT_EQ(shown.size(), 1u);
    // Each caption gets an & prefix, which makes its first letter the mnemonic.
    EXPECT_EQ(f->Button1->text(), QStringLiteral("&OK"));
    // The lone button is centred at 100 - 71/2 = 65 (integer division) and sits 60 above the
    // 5-pixel bottom margin, at WindowHeight - 65.
    EXPECT_EQ(f->Button1->geometry(), QRect(100 - 71 / 2, f->WindowHeight - 5 - 60, 71, 25));
    EXPECT_TRUE(f->Button1->isDefault());
    // A lone OK still reports 2 as its cancel result, matching MessageCancelButton.
    EXPECT_EQ(f->CancelResult, 2);
}

TEST(MessageDialogLayout, ButtonsAcross)
{
    {
        auto f = Build("Do you want to save the current map?", "mtConfirmation", "Yes|No|Cancel");
        const auto shown = ShownButtons(f.get());
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(f->Button2->text(), QStringLiteral("&No"));
        EXPECT_EQ(f->Button3->text(), QStringLiteral("&Cancel"));
        const int half = f->WindowWidth / 2;
        // Buttons step by 73, a 71-pixel width plus a 2-pixel gap, and the row starts at half the
        // width less 213/2 = 106.
        EXPECT_EQ(f->Button1->x(), half - 213 / 2);
        EXPECT_EQ(f->Button2->x(), f->Button1->x() + 73);
        EXPECT_EQ(f->Button3->x(), f->Button2->x() + 73);
        // Every shown button shares the same row, 65 above the window's bottom edge.
        for (QPushButton* b : shown) EXPECT_EQ(b->y(), f->WindowHeight - 5 - 60);
        EXPECT_EQ(f->CancelResult, 3);
    }
    {
        // Five captions fill four slots, and four buttons are placed around the middle: half -
        // 150, half - 75, half and half + 73.
        auto f = Build("Pick one.", "", "A|B|C|D|E");
        ASSERT_EQ(ShownButtons(f.get()).size(), 4u);
        EXPECT_EQ(f->Button4->text(), QStringLiteral("&DE"));
        const int half = f->WindowWidth / 2;
        EXPECT_EQ(f->Button3->x(), half);
        EXPECT_EQ(f->Button4->x(), half + 71 + 2);
        EXPECT_EQ(f->Button2->x(), half - 75);
        EXPECT_EQ(f->Button1->x(), half - 150);
    }
    {
        // A long caption widens every shown button alike; none is narrowed below 71.
        auto f = Build("Which symbols?", "", "Only the selected symbols of this layer|All");
        // The common width is the caption's advance in the form's font, including the added &,
        // plus 20. Both buttons take it, and the pair is centred with (2w)/2 and a 2-pixel gap.
        const int w = QFontMetrics(f->font()).horizontalAdvance("&Only the selected symbols of this layer") + 20;
        ASSERT_GT(w, 71);
        EXPECT_EQ(f->Button1->width(), w);
        EXPECT_EQ(f->Button2->width(), w);
        EXPECT_EQ(f->Button1->x(), f->WindowWidth / 2 - (2 * w) / 2);
        EXPECT_EQ(f->Button2->x(), f->Button1->x() + w + 2);
        EXPECT_TRUE(f->Button3->isHidden());
    }
    {
        // An empty caption between two bars still fills button 2, shown with empty text.
        auto f = Build("x", "", "A||C");
        EXPECT_FALSE(f->Button2->isHidden());
        EXPECT_TRUE(f->Button2->text().isEmpty());
    }
}

TEST(MessageDialogLayout, LongTextsScrollFromTwentyLines)
{
    // Nineteen lines still fit the label. The window is 19 line heights plus 75 plus the 5-pixel
    // margin, so with lh = 15 it is 285 + 80 = 365.
    auto nineteen = Build(Lines(19), "mtWarning", "OK");
    const int lh = nineteen->LineHeight;
    EXPECT_FALSE(nineteen->Label1->isHidden());
    EXPECT_TRUE(nineteen->Panel1->isHidden());
    EXPECT_EQ(nineteen->Label1->height(), 19 * lh);
    EXPECT_EQ(nineteen->WindowHeight, 19 * lh + 75 + 5);

    // From twenty lines the text moves into a read-only scrolling view inside Panel1.
    auto twenty = Build(Lines(20), "mtWarning", "OK");
    EXPECT_TRUE(twenty->Label1->isHidden());
    EXPECT_FALSE(twenty->Panel1->isHidden());
    EXPECT_FALSE(twenty->RichEdit1->isHidden());
    EXPECT_TRUE(twenty->RichEdit1->isReadOnly());
    // The panel is capped at 19 line heights plus 6 and the view is 12 less. The window adds 30
    // more, so with lh = 15: panel 291, view 279, window 279 + 110 = 389.
    EXPECT_EQ(twenty->Panel1->height(), 19 * lh + 6);
    // The view is wide enough for its widest line beside the scroll bar, and fits the window.
    const int widest = QFontMetrics(twenty->font()).horizontalAdvance("Line 20");
    const int textRoom = twenty->RichEdit1->width() - twenty->RichEdit1->verticalScrollBar()->sizeHint().width() -
                         int(2 * twenty->RichEdit1->document()->documentMargin());
    // The room for text is the view's width less the scroll bar and the document margins on both
    // sides.
    EXPECT_GE(textRoom, widest);
    EXPECT_LE(twenty->Panel1->geometry().right(), twenty->width());
    EXPECT_EQ(twenty->RichEdit1->height(), 19 * lh + 6 - 12);
    EXPECT_EQ(twenty->RichEdit1->toPlainText(), Lines(20).replace("\r\n", "\n"));
    EXPECT_EQ(twenty->WindowHeight, twenty->RichEdit1->height() + 30 + 75 + 5);
    EXPECT_EQ(twenty->Button1->y(), twenty->WindowHeight - 5 - 60);

    // Wrapping counts too: one long paragraph of many lines scrolls.
    auto wrapped = Build(QString("word ").repeated(600), "", "OK");
    EXPECT_FALSE(wrapped->Panel1->isHidden());
    EXPECT_LE(wrapped->Label1->width(), 325);
    EXPECT_EQ(wrapped->WindowWidth, wrapped->Panel1->x() + wrapped->Panel1->width() + 28);

    // A single word wider than the line is cut to the label width.
    auto wide = Build(QString(200, QChar('W')), "", "OK");
    // Two hundred W's with no break point clamp the label at 325 and the window at 104 + 325 + 30
    // = 459.
    EXPECT_EQ(wide->Label1->width(), 325);
    EXPECT_EQ(wide->WindowWidth, 104 + 325 + 30);
}

TEST(MessageDialogLayout, CheckBoxOnlyWithACaption)
{
    // A tick with no caption leaves the box hidden and unchecked.
    auto plain = Build("Overwrite?", "mtWarning", "Yes|No", "", "", true);
    EXPECT_TRUE(plain->CheckBox->isHidden());
    EXPECT_FALSE(plain->CheckBox->isChecked());

    auto f = Build("Overwrite?", "mtWarning", "Yes|No", "", "Overwrite all files", true);
    EXPECT_FALSE(f->CheckBox->isHidden());
    EXPECT_TRUE(f->CheckBox->isChecked());
    EXPECT_EQ(f->CheckBox->text(), QStringLiteral("Overwrite all files"));
    // A caption adds 25 to the height and moves the buttons down by 6. The box sits 6 below the
    // buttons' bottom (y + 25 + 6), 12 in from each side and 17 high.
    EXPECT_EQ(f->WindowHeight, plain->WindowHeight + 25);
    EXPECT_EQ(f->Button1->y(), plain->Button1->y() + 6);
    EXPECT_EQ(f->CheckBox->geometry(), QRect(12, f->Button1->y() + 25 + 6, f->WindowWidth - 24, 17));

    auto unticked = Build("Overwrite?", "mtWarning", "Yes|No", "", "Overwrite all files", false);
    EXPECT_FALSE(unticked->CheckBox->isChecked());
}

TEST(MessageDialogLayout, PictureChoice)
{
    // Pictures are looked up in Icons under the program folder, so the test writes its own files
    // there.
    const QString icons = QelTest::ProgramDir() + "Icons/";
    ASSERT_TRUE(QDir().mkpath(icons));
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(icons + "Wide.png"));

    // A picture file: fitted into 80 x 60 with its aspect kept, framed.
    auto f = Build("x", "mtError", "OK", "wide.PNG");
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_EQ(f->Image1->pixmap().size(), QSize(80, 20));
    EXPECT_EQ(f->IconBevel->geometry(), QRect(9, 29, 86, 26));
    EXPECT_TRUE(f->Image_Default->isHidden());

    // A picture that is not found falls back to the type icon.
    auto icon = Build("x", "mtError", "OK", "missing.bmp");
    // The fallback is ImageList1[0] for mtError. Both images are converted to one pixel format
    // before they are compared.
    EXPECT_EQ(icon->Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              icon->ImageList1[0]);

    // No known type (names are case-sensitive) and no "wyv2s.bmp": the built-in default picture.
    for (const QString& type : QStringList{"", "mterror", "MTWARNING", "mtQuestion"}) {
        auto none = Build("x", type, "OK");
        EXPECT_TRUE(none->Image1->isHidden()) << type.toStdString();
        EXPECT_TRUE(none->IconBevel->isHidden());
        EXPECT_FALSE(none->Image_Default->isHidden());
    }

    // With "wyv2s.bmp" in the icons folder, that picture is shown instead.
    QImage logo(30, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(icons + "wyv2s.bmp", "BMP"));
    // mtOther is no known type, so wyv2s.bmp is used. Its 30x30 pixels are scaled by 2 to fill the
    // 60 height.
    auto withLogo = Build("x", "mtOther", "OK");
    EXPECT_FALSE(withLogo->Image1->isHidden());
    EXPECT_EQ(withLogo->Image1->pixmap().size(), QSize(60, 60));  // small pictures are enlarged
    EXPECT_TRUE(withLogo->Image_Default->isHidden());
}

TEST(MessageDialogLayout, PictureLookupStaysInItsFolders)
{
    const QString dir = QelTest::ProgramDir();
    ASSERT_TRUE(QDir().mkpath(dir + "Icons"));
    ASSERT_TRUE(QDir().mkpath(dir + "Maps/deep/down"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::green);

    // A picture somewhere below the program folder (not in "Icons") is never searched for.
    ASSERT_TRUE(img.save(dir + "Maps/deep/down/wyv2s.bmp", "BMP"));
    // The copy deep below the program folder is not found, because only the program folder and
    // Icons are searched.
    EXPECT_EQ(FindMessagePicture("wyv2s.bmp"), QString());
    auto none = Build("x", "mtOther", "OK");
    EXPECT_TRUE(none->Image1->isHidden());

    // The program folder itself, then "Icons" before it; a name without extension tries ".JPG",
    // then ".BMP"; a path as given wins.
    ASSERT_TRUE(img.save(dir + "wyv2s.bmp", "BMP"));
    EXPECT_EQ(FindMessagePicture("wyv2s.bmp"), dir + "wyv2s.bmp");
    ASSERT_TRUE(img.save(dir + "Icons/wyv2s.bmp", "BMP"));
    EXPECT_EQ(FindMessagePicture("wyv2s.bmp"), dir + "Icons/wyv2s.bmp");
    // The returned name carries the extension that was tried, in upper case (.BMP), even though
    // the file on disk ends in .bmp.
    EXPECT_EQ(FindMessagePicture("wyv2s"), dir + "Icons/wyv2s.BMP");
    ASSERT_TRUE(img.save(dir + "Icons/wyv2s.jpg", "JPG"));
    // Once a .jpg exists it is tried first and wins.
    EXPECT_EQ(FindMessagePicture("wyv2s"), dir + "Icons/wyv2s.JPG");
    // A full path that exists is returned as given, even outside the searched folders.
    EXPECT_EQ(FindMessagePicture(dir + "Maps/deep/down/wyv2s.bmp"), dir + "Maps/deep/down/wyv2s.bmp");
    EXPECT_EQ(FindMessagePicture(""), QString());
}

TEST(MessageDialogLayout, ShippedPictureForUnknownTypes)
{
    // The program folder the build lays out holds the dialog's own picture.
    ProgramFolder = QelTest::BinDir();
    const QString found = FindMessagePicture("wyv2s.bmp");
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(found.endsWith("wyv2s.bmp", Qt::CaseInsensitive));
    auto f = Build("x", "", "OK");
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_TRUE(f->Image_Default->isHidden());
    EXPECT_EQ(f->Image1->pixmap().size(), QSize(60, 60));
}

// FitMessagePicture scales by the smaller of 80/w and 60/h, up or down. 400x100 gives 0.2 and
// 80x20; 30x30 gives 2 and 60x60; 100x400 gives 0.15 and 15x60. A zero side gives an empty size.
TEST(MessageDialogLayout, PictureFitting)
{
    struct Case { int w, h; QSize fitted; };
    for (const Case& c : {Case{400, 100, {80, 20}}, Case{30, 30, {60, 60}}, Case{80, 60, {80, 60}},
                          Case{100, 400, {15, 60}}, Case{0, 10, {}}})
        EXPECT_EQ(FitMessagePicture(c.w, c.h, 80, 60), c.fitted) << c.w << "x" << c.h;
}

TEST(MessageDialogLayout, TheFourTypeIconsDiffer)
{
    std::vector<QImage> icons;
    for (int i = 0; i < 4; ++i) {
        icons.push_back(MessageTypeIcon(i));
        EXPECT_EQ(icons.back().size(), QSize(40, 40));
        EXPECT_NE(icons.back().pixel(20, 24), 0u) << i;  // something is drawn in the middle
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(icons[size_t(i)], icons[size_t(j)]) << i << " " << j;
    // The default picture is 60x60, larger than the 40x40 type icons.
    EXPECT_EQ(MessageDefaultPicture().size(), QSize(60, 60));
}

// ---- buttons, keys and the countdown on the real form -------------------------------------------

TEST(MessageDialogForm, ButtonsKeysAndCloseBox)
{
    {
        auto f = Build("Overwrite?", "", "Yes|No|Cancel", "", "Overwrite all files", true);
        f->Button2->click();
        EXPECT_EQ(f->result(), 2 + 16);  // the check box adds 16
    }
    {
        auto f = Build("Save?", "", "Yes|No|Cancel", "", "Overwrite all files", true);
        f->reject();  // close box or Escape: the "Cancel" button, never ticked
        EXPECT_EQ(f->result(), 3);
    }
    {
        auto f = Build("Go on?", "", "Yes|No");
        // Escape gives the cancel result as well, 2 for Yes|No.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.get(), &esc);
        EXPECT_EQ(f->result(), 2);
    }
    {
        auto f = Build("Save?", "", "Yes|No|Cancel");
        // The key's text "n" is matched against each caption's first letter, and No is button 2.
        QKeyEvent n(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
        QApplication::sendEvent(f->Button1, &n);  // key preview: the form sees it first
        EXPECT_EQ(f->result(), 2);
    }
    {
        auto f = Build("Which?", "", "Selected|All|Some|Cancel");
        QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QApplication::sendEvent(f.get(), &s);
        EXPECT_EQ(f->result(), 1);  // the first button whose letter matches
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // The result is reset so that a key with no match is seen to leave it at 0.
        f->setResult(0);
        QApplication::sendEvent(f.get(), &x);
        EXPECT_EQ(f->result(), 0);  // no button starts with X
    }
}

TEST(MessageDialogForm, CountdownPressesTheFirstButton)
{
    // FormShow is called directly, and the ticks are driven by calling CountdownTimerTimer by
    // hand, so the test does not wait in real time.
    auto f = Build("Turn 3 begins.", "", "Continue|Stop", "", "", false, 2);
    f->FormShow();
    EXPECT_TRUE(f->CountdownTimer->isActive());
    EXPECT_TRUE(f->Label1->text().startsWith("Turn 3 begins."));
    // The label gets the remaining seconds appended, and each tick counts down by one. At zero the
    // first button is pressed, giving result 1, and the timer stops.
    EXPECT_TRUE(f->Label1->text().contains("This form will close in: 2 seconds. "));
    f->CountdownTimerTimer();
    EXPECT_TRUE(f->Label1->text().contains("This form will close in: 1 seconds. "));
    EXPECT_EQ(f->result(), 0);
    f->CountdownTimerTimer();
    EXPECT_EQ(f->result(), 1);
    EXPECT_FALSE(f->CountdownTimer->isActive());

    auto none = Build("x", "", "OK");
    none->FormShow();
    EXPECT_FALSE(none->CountdownTimer->isActive());
    // Without a countdown the label keeps the text unchanged.
    EXPECT_EQ(none->Label1->text(), QStringLiteral("x"));
}

TEST(MessageDialogForm, RealModalRunDecodesTheCheckBoxAndDeletesTheForm)
{
    // Runs the real modal loop once, answered from inside it.
    Dialogs::SetScripted(false);
    QPointer<TWYVMessageForm> seen;
    bool ran = false;
    QTimer::singleShot(0, [&seen, &ran] {
        ran = true;
        auto* f = qobject_cast<TWYVMessageForm*>(QApplication::activeModalWidget());
        if (!f) {
            // Some other modal window is closed so the call returns and the expectations below
            // fail, rather than the test waiting.
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
            return;
        }
        seen = f;
        f->CheckBox->setChecked(true);
        f->Button2->click();
    });
    QTimer safety;  // never leave the test blocked
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    safety.start(5000);
    bool ticked = false;
    // Button 2 with the box ticked gives the form result 2 + 16, which the call splits back into 2
    // and ticked.
    const int r = MessageDlgCheckEx("Copy", "Overwrite?", "mtWarning", "Yes|No", "", "Overwrite all files", ticked);
    Dialogs::SetScripted(true);
    EXPECT_EQ(r, 2);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(seen.isNull());  // deleted after the modal loop
}

// ---- the window a question belongs to ------------------------------------------------------------

namespace {

// Shows a window at a place and makes it the active one.
void ShowActive(QWidget& w, const QRect& place)
{
    w.setGeometry(place);
    w.show();
    w.activateWindow();
    w.raise();
    // A few event passes let the window system apply the geometry, the show and the activation
    // before the caller checks activeWindow.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

// A question asked from a window that does not stay on top, while another window of the program
// does: the question stays on top too, or that window would cover it.
TEST(MessageDialogOwner, AQuestionStaysOnTopWhileAnyWindowDoes)
{
    QWidget main;
    SetMessageDialogOwner(&main);
    ShowActive(main, QRect(20, 20, 760, 560));
    // With only an ordinary window open, the question does not stay on top.
    QelTest::SeenModal seen = QelTest::SeeFirstModal([] { MessageDlgEx("Save Game", "Save?", "mtConfirmation", "Yes|No"); });
    EXPECT_FALSE(seen.staysOnTop);
    // A stay-on-top tool window that is shown but not active is enough. Main is re-activated, so
    // the question keeps main as its owner yet stays on top.
    QDialog other(&main);
    other.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    other.setGeometry(420, 300, 320, 240);
    other.show();
    ShowActive(main, main.geometry());
    ASSERT_EQ(QApplication::activeWindow(), &main);
    seen = QelTest::SeeFirstModal([] { MessageDlgEx("Save Game", "Save?", "mtConfirmation", "Yes|No"); });
    EXPECT_EQ(seen.owner, &main);
    EXPECT_TRUE(seen.staysOnTop);
    // Resets the owner before the local main goes out of scope.
    SetMessageDialogOwner(nullptr);
}

TEST(MessageDialogOwner, AQuestionLiesOverTheWindowThatAsks)
{
    QWidget main;
    SetMessageDialogOwner(&main);
    ShowActive(main, QRect(20, 20, 760, 560));
    ASSERT_EQ(QApplication::activeWindow(), &main);

    // A tool window on top of the main window, the one the user works in.
    QDialog tool(&main);
    tool.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    ShowActive(tool, QRect(420, 300, 320, 240));
    ASSERT_EQ(QApplication::activeWindow(), &tool);
    // The active window, here the tool, is the owner the dialog takes.
    EXPECT_EQ(MessageDialogOwner(), &tool);
    QelTest::SeenModal seen = QelTest::SeeFirstModal([] { MessageDlgEx("Remove", "Sure?", "mtWarning", "Yes|No"); });
    EXPECT_EQ(seen.className, QStringLiteral("TWYVMessageForm"));
    EXPECT_EQ(seen.owner, &tool);
    // The frame's position is printed when the check fails.
    EXPECT_TRUE(QelTest::LiesOver(seen.frame, &tool)) << seen.frame.x() << "," << seen.frame.y();
    EXPECT_TRUE(seen.staysOnTop);   // over a window that stays on top, the box does too
    // The file dialogs take the same owner.
    ShowActive(tool, tool.geometry());
    ASSERT_EQ(QApplication::activeWindow(), &tool);
    seen = QelTest::SeeFirstModal([] { Dialogs::OpenFile("Open", "All Files|*.*", QDir::tempPath(), ""); });
    EXPECT_EQ(seen.owner, &tool);
    EXPECT_TRUE(QelTest::LiesOver(seen.frame, &tool));

    // A modal dialog open: the question belongs to it, whichever window is active.
    QDialog modal(&main);
    modal.setModal(true);
    ShowActive(modal, QRect(60, 60, 300, 200));
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    tool.activateWindow();
    QApplication::processEvents();
    seen = QelTest::SeeFirstModal([] { MessageDlgEx("Question", "Go on?", "mtConfirmation", "Yes|No"); });
    EXPECT_EQ(seen.owner, &modal);
    EXPECT_TRUE(QelTest::LiesOver(seen.frame, &modal));
    EXPECT_EQ(MessageDialogOwner(), &modal);
    modal.hide();

    // No window of the program active: the main window.
    tool.hide();
    main.hide();
    QApplication::processEvents();
    // Hiding every window need not leave no active window, so the fallback to main is checked only
    // when none is active.
    if (!QApplication::activeWindow()) {
        EXPECT_EQ(MessageDialogOwner(), &main);
    }
    SetMessageDialogOwner(nullptr);
}
