// The program-wide message dialog: every question and report put to the user in the program's own
// words. A fresh TWYVMessageForm is built for each call, laid out for its text and buttons, shown
// modally over the window that asks and deleted again; the result is the 1-based number of the button
// pressed.
//
// Arguments shared by every entry point:
// - type: "mtError", "mtInformation", "mtWarning" or "mtConfirmation" (exact case) selects the
//   type icon; any other value shows none.
// - buttons: up to four captions separated by "|" ("Yes|No|Cancel"); empty means "OK". A fourth
//   "|" and those after it are dropped and the rest joins the fourth caption.
// - title: the window caption; empty keeps "Wyv-2 Execution Message".
//
// The close box and Escape answer the button captioned "Cancel" when there is one (so a
// "Yes|No|Cancel" save question closed with the close box keeps the document), else 2; the check
// box then reports not ticked.
//
// In scripted mode (tests) nothing is shown: the question goes to Dialogs::ScriptedMessageDlg,
// which records it (caption, text, type, button captions) and takes the next queued answer
// (Dialogs::QueueButton(n)); an unanswered question returns the cancel answer above.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTimer;

class TWYVMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TWYVMessageForm(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;          // the picture: a file's picture or a type icon, centred
    QLabel* Image_Default = nullptr;   // the built-in default picture, shown when Image1 is not
    QFrame* IconBevel = nullptr;       // the frame around Image1's picture
    std::vector<QImage> ImageList1;    // 40 x 40: 0 error, 1 information, 2 warning, 3 confirmation
    QCheckBox* CheckBox = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;  // read-only scrolling view of long texts, inside Panel1
    QTimer* CountdownTimer = nullptr;

    int CountdownSeconds = 0;   // seconds left before Button1 is pressed; 0 or less: no countdown
    QString BaseMessageText;    // the label's text when the form was shown

    // Set by the layout: the answer of the close box and Escape (the "Cancel" button's number, else
    // 2), the line height of the form's font, and the window's outer size (frame included; the
    // client area is kMessageFrameWidth / kMessageFrameHeight smaller).
    int CancelResult = 2;
    int LineHeight = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;

    // The modal result encodes the button (1..4) plus 16 when the check box was ticked.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // A key: its first-letter match presses Button1, else Button2, else Button3, else Button4.
    // True when it pressed one.
    bool FormKeyPress(QKeyEvent* event);
    void FormShow();
    void ShowCountdown();
    void CountdownTimerTimer();

    void reject() override;  // close box and Escape

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PressButton(int n);
};

// The frame the layout allows for around the client area (a dialog frame with a caption).
constexpr int kMessageFrameWidth = 6;
constexpr int kMessageFrameHeight = 30;

// The captions of a button list, without the "&" ("" -> {"OK"}; see above for the fourth "|").
QStringList SplitMessageButtons(const QString& buttons);
// 1-based number of the button captioned "Cancel" (any case), else 2.
int MessageCancelButton(const QStringList& captions);
// The picture of the dialog: the name as given (a path), the name's own folder, then the "Icons"
// folder of the program folder, then the program folder itself; nothing below these is searched.
// A name whose extension is shorter than 4 characters is tried as ".JPG", then as ".BMP". Answers
// the path found, or "" when there is none.
QString FindMessagePicture(const QString& name);
// The size of a width x height picture fitted into the box with its aspect ratio kept (enlarged
// when smaller); empty for an empty picture or box.
QSize FitMessagePicture(int width, int height, int boxWidth, int boxHeight);

// The four type icons, drawn by the program (index 0 error, 1 information, 2 warning,
// 3 confirmation), 40 x 40; and the built-in default picture.
QImage MessageTypeIcon(int index);
QImage MessageDefaultPicture();

// Builds and lays out the form for one call without showing it (the caller owns the form).
// owner: none means the window that asks (MessageDialogOwner).
TWYVMessageForm* BuildMessageForm(QWidget* owner, const QString& title, const QString& text,
                                  const QString& type, const QString& buttons,
                                  const QString& pictureFile, const QString& checkCaption,
                                  bool ticked, int countdownSeconds);

// Shows the dialog modally and returns the number of the button pressed; ticked is in-out.
int ShowMessageForm(QWidget* owner, const QString& title, const QString& text, const QString& type,
                    const QString& buttons, const QString& pictureFile, const QString& checkCaption,
                    bool& ticked, int countdownSeconds);

// No picture file, no check box, no countdown.
int MessageDlgEx(const QString& title, const QString& text, const QString& type, const QString& buttons);

// pictureFile: shown in place of the type icon (searched in the "Icons\" folder; empty: none);
// checkCaption: the check box (empty: none); ticked: ticks the box on entry, tells on return.
int MessageDlgCheckEx(const QString& title, const QString& text, const QString& type,
                      const QString& buttons, const QString& pictureFile,
                      const QString& checkCaption, bool& ticked);

// The platform's information message box with one OK button.
void ShowInfoMessage(const QString& text);

// The window that owns a dialog shown without one: the program's active modal dialog, else the
// owner of the dialog that has just closed, else its active window, else the window set here (the
// main window sets itself), else none.
//
// A dialog that closes leaves its owner as the window that asks next, until the event loop runs
// again: a question right after another one (a handler that asks twice in a row) belongs to the
// window the first one did, before the window system has made that window active again.
void SetMessageDialogOwner(QWidget* owner);
QWidget* MessageDialogOwner();
void KeepClosedDialogOwner(QWidget* owner);

// True when a question must stay on top to lie above every window of the program: it has no owner,
// or a shown window of the program stays on top (a tool window would else cover it).
bool QuestionStaysOnTop(const QWidget* owner);
