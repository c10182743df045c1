// The chat: what a datagram's bytes become in the list, and two chat windows on 127.0.0.1 and
// 127.0.0.2 with one port exchanging lines as their users do, with the question a stranger raises,
// the leaving text, bad and taken ports and the port given back on closing. Only loopback
// addresses are used.
#include "QelTest.h"
#include "ModalProbe.h"

#include "platform/Dialogs.h"
#include "play/Chat_exchange.h"
#include "play/forms/TTCPIPChat.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>

#include <functional>
#include <memory>

namespace {

// ---- the text of a datagram --------------------------------------------------------------------

struct TextCase {
    const char* what;
    QByteArray bytes;
    QString shown;
};

TEST(ChatText, DatagramsAreCutDecodedAndCleaned)
{
    const QString e = QString(QChar(0xE9));   // é
    const QByteArray e8 = e.toUtf8();
    const TextCase cases[] = {
        {"plain", "me: hello", "me: hello"},
        {"empty", "", ""},
        {"UTF-8", "me: caf" + e8, "me: caf" + e},
        {"Latin-1", "me: caf\xE9", "me: caf" + e},
        {"control characters", "a\nb\rc\td\x1b" "e\x7f" "f", "abcdef"},
        {"separators and direction controls",
         QString("a\u2028b\u2029c\u202Ad\u202Ee\u2066f\u2069g\u0085h").toUtf8(), "abcdefgh"},
        {"cut inside a character", "x" + e8.repeated(1000), "x" + e.repeated(511)},
        {"cut between characters", e8.repeated(1000), e.repeated(512)},
        {"long Latin-1", QByteArray(2000, '\xE9'), e.repeated(1024)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChatTextOfDatagram(c.bytes), c.shown);
        EXPECT_LE(CutChatDatagram(c.bytes).size(), MaxChatDatagram);
    }
}

TEST(ChatText, TextGoesAsLatin1WhenItFits)
{
    const QString e = QString(QChar(0xE9));
    EXPECT_EQ(EncodeChatText("me: caf" + e), QByteArray("me: caf\xE9"));
    const QString euro = QString(QChar(0x20AC));
    EXPECT_EQ(EncodeChatText("me: 5" + euro), ("me: 5" + euro).toUtf8());
    for (const QString& text : {"me: caf" + e, "me: 5" + euro}) EXPECT_EQ(DecodeChatText(EncodeChatText(text)), text);
    for (const char* port : {"0", "65536", "-1", "12a", "", "1.5"}) EXPECT_EQ(TChatExchange::ParsePort(port), -1) << port;
    EXPECT_EQ(TChatExchange::ParsePort("1"), 1);
    EXPECT_EQ(TChatExchange::ParsePort(" 65535 "), 65535);
}

// ---- two windows -------------------------------------------------------------------------------

// Runs the event loop until the condition holds (at most a few seconds; no timing is measured).
bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Runs the event loop a little, for datagrams that must not arrive.
void Settle()
{
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A port free on both loopback addresses.
int FreePort()
{
    for (int tries = 0; tries < 20; ++tries) {
        QUdpSocket a;
        if (!a.bind(QHostAddress("127.0.0.1"), 0)) continue;
        const quint16 port = a.localPort();
        QUdpSocket b;
        if (b.bind(QHostAddress("127.0.0.2"), port)) return port;
    }
    return -1;
}

QStringList Lines(const TTCPIPChat& w) { return w.memoMessages->toPlainText().split('\n'); }

bool Listed(const TTCPIPChat& w, const QString& line) { return Lines(w).contains(line); }

class Chat : public ::testing::Test {
protected:
    void SetUp() override
    {
        port_ = FreePort();
        ASSERT_GT(port_, 0);
        a_ = Window("alpha", "127.0.0.1");
        b_ = Window("beta", "127.0.0.2");
    }
    std::unique_ptr<TTCPIPChat> Window(const char* name, const char* own) const
    {
        auto w = std::make_unique<TTCPIPChat>();
        w->ChatStarted = true;   // the first showing's look-up is not the test's
        w->edtNam->setText(name);
        w->edtIP4Server->setText(own);
        w->edtPort->setText(QString::number(port_));
        return w;
    }
    // A stranger at a loopback address sending one datagram to the port.
    void Send(const char* from, const QByteArray& bytes, const char* to = "127.0.0.1")
    {
        QUdpSocket s;
        ASSERT_TRUE(s.bind(QHostAddress(from), 0));
        ASSERT_EQ(s.writeDatagram(bytes, QHostAddress(to), quint16(port_)), bytes.size());
    }
    QString Own(const QString& text) const { return "[127.0.0.1] alpha: " + text; }
    int port_ = -1;
    std::unique_ptr<TTCPIPChat> a_, b_;
};

TEST_F(Chat, TwoWindowsExchangeLinesAfterTheQuestion)
{
    TTCPIPChat& a = *a_;
    TTCPIPChat& b = *b_;
    a.FormShow();
    b.FormShow();
    EXPECT_TRUE(a.HostLamp);
    EXPECT_FALSE(a.DialLamp);
    // A window listening hears itself, and an empty line follows each line.
    ASSERT_TRUE(WaitFor([&] { return Listed(a, Own("listening for connections...")); }));
    EXPECT_EQ(Lines(a), (QStringList{Own("listening for connections..."), ""}));
    EXPECT_FALSE(a.ConnectTimer->isActive());

    // B connects to A: A asks once the timer fires; a third sender meanwhile is dropped.
    b.edtIP2Connect->setText("127.0.0.1");
    b.btnConnectClick();
    EXPECT_TRUE(b.DialLamp);
    ASSERT_TRUE(WaitFor([&] { return a.ConnectTimer->isActive(); }));
    EXPECT_EQ(a.Candidate, QStringLiteral("127.0.0.2"));
    Send("127.0.0.3", "gamma: hello?");
    Settle();
    EXPECT_EQ(a.Candidate, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(Lines(a).size(), 2);
    EXPECT_EQ(a.ConnectTimer->interval(), 1000);
    EXPECT_TRUE(a.ConnectTimer->isSingleShot());
    Dialogs::QueueButton(1);
    a.ConnectTimerTimer();
    const Dialogs::Request& asked = Dialogs::Asked().back();
    EXPECT_EQ(asked.title, QStringLiteral("Chat on 127.0.0.1"));
    EXPECT_EQ(asked.text, QStringLiteral("Accept chat from 127.0.0.2?"));
    EXPECT_EQ(asked.buttons, (QStringList{"Yes", "No"}));
    EXPECT_TRUE(Listed(a, "[127.0.0.2] beta: Connecting to server..."));
    EXPECT_TRUE(a.ChatConnected);
    EXPECT_EQ(a.edtIP2Connect->text(), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(WaitFor([&] { return Listed(b, "[127.0.0.1] alpha: Connecting to server..."); }));

    // Lines go to the partner only; the sender does not list his own.
    a.edtMsg->setText("hello beta");
    a.btnSendClick();
    ASSERT_TRUE(WaitFor([&] { return Listed(b, "[127.0.0.1] alpha: hello beta"); }));
    b.edtMsg->clear();
    b.btnSendClick();
    ASSERT_TRUE(WaitFor([&] { return Listed(a, "[127.0.0.2] beta: "); }));
    EXPECT_FALSE(Listed(a, Own("hello beta")));
    // A stranger after the partner changes nothing.
    const int before = int(Lines(a).size());
    Send("127.0.0.3", "gamma: me too");
    Settle();
    EXPECT_EQ(int(Lines(a).size()), before);
    EXPECT_FALSE(a.ConnectTimer->isActive());
    EXPECT_EQ(a.Partner, QStringLiteral("127.0.0.2"));

    // Closing says so, with two spaces after the colon, and gives the port back.
    a.btnCloseClick();
    ASSERT_TRUE(WaitFor([&] { return Listed(b, "[127.0.0.1] alpha:  leaving..."); }));
    EXPECT_FALSE(a.MCast->Active());
    QUdpSocket again;
    EXPECT_TRUE(again.bind(QHostAddress("127.0.0.1"), quint16(port_)));
    b.btnCloseClick();
}

// Connected, A's user presses Return in the Port box (Listen) on the address and port in use: the
// partner stays, and B's next line is listed without a question.
TEST_F(Chat, ListeningAgainWhileConnectedKeepsThePartner)
{
    TTCPIPChat& a = *a_;
    TTCPIPChat& b = *b_;
    a.FormShow();
    b.FormShow();
    b.edtIP2Connect->setText("127.0.0.1");
    b.btnConnectClick();
    ASSERT_TRUE(WaitFor([&] { return a.ConnectTimer->isActive(); }));
    Dialogs::QueueButton(1);
    a.ConnectTimerTimer();
    ASSERT_TRUE(a.ChatConnected);
    ASSERT_TRUE(WaitFor([&] { return Listed(b, "[127.0.0.1] alpha: Connecting to server..."); }));

    const std::size_t asked = Dialogs::Asked().size();
    emit a.edtPort->returnPressed();
    EXPECT_TRUE(a.ChatConnected);
    EXPECT_EQ(a.Partner, QStringLiteral("127.0.0.2"));
    EXPECT_FALSE(a.HostLamp);
    b.edtMsg->setText("still here");
    b.btnSendClick();
    ASSERT_TRUE(WaitFor([&] { return Listed(a, "[127.0.0.2] beta: still here"); }));
    Settle();
    EXPECT_FALSE(a.ConnectTimer->isActive());
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    a.btnCloseClick();
    b.btnCloseClick();
}

TEST_F(Chat, AStrangerRefusedIsIgnoredUntilTheWindowCloses)
{
    TTCPIPChat& a = *a_;
    a.FormShow();
    ASSERT_TRUE(WaitFor([&] { return Listed(a, Own("listening for connections...")); }));
    Send("127.0.0.3", "gamma: hi");
    ASSERT_TRUE(WaitFor([&] { return a.ConnectTimer->isActive(); }));
    Dialogs::QueueButton(2);
    a.ConnectTimerTimer();
    EXPECT_FALSE(a.ChatConnected);
    EXPECT_FALSE(Listed(a, "[127.0.0.3] gamma: hi"));
    Send("127.0.0.3", "gamma: hi again");
    Settle();
    EXPECT_FALSE(a.ConnectTimer->isActive());
    EXPECT_TRUE(a.Candidate.isEmpty());
    // Another stranger is asked about.
    Send("127.0.0.4", "delta: hi");
    ASSERT_TRUE(WaitFor([&] { return a.ConnectTimer->isActive(); }));
    EXPECT_EQ(a.Candidate, QStringLiteral("127.0.0.4"));
    Dialogs::QueueButton(2);
    a.ConnectTimerTimer();
    // A new showing forgets the refusals.
    a.btnCloseClick();
    EXPECT_TRUE(a.Refused.isEmpty());
    a.FormShow();
    Send("127.0.0.3", "gamma: once more");
    ASSERT_TRUE(WaitFor([&] { return a.ConnectTimer->isActive(); }));
    a.btnCloseClick();
}

TEST_F(Chat, WhatArrivesIsCutAndCleanedAndWhatIsTooLongIsNotSent)
{
    TTCPIPChat& a = *a_;
    a.FormShow();
    ASSERT_TRUE(WaitFor([&] { return Listed(a, Own("listening for connections...")); }));
    const QString e = QString(QChar(0xE9));
    // From the own address (another socket of it): listed.
    Send("127.0.0.1", "x" + e.toUtf8().repeated(1000));
    ASSERT_TRUE(WaitFor([&] { return Listed(a, "[127.0.0.1] x" + e.repeated(511)); }));
    Send("127.0.0.1", "");
    Send("127.0.0.1", QString("fake\n[127.0.0.9] line\u2028\u202Eend").toUtf8());
    ASSERT_TRUE(WaitFor([&] { return Listed(a, "[127.0.0.1] fake[127.0.0.9] lineend"); }));
    EXPECT_EQ(Lines(a).size(), 6);   // the empty datagram made no line

    // A message longer than a datagram holds: not sent, the user told.
    a.edtMsg->setText(QString(2000, 'm'));
    a.btnSendClick();
    Settle();
    EXPECT_FALSE(Listed(a, Own(QString(2000, 'm'))));
    EXPECT_TRUE(a.pnlInfo->text().startsWith("Message too long"));
    a.btnCloseClick();
}

TEST_F(Chat, ABadOrTakenPortIsShownAndChangesNothing)
{
    TTCPIPChat& a = *a_;
    a.FormShow();
    ASSERT_TRUE(a.MCast->Active());
    // Refused: the reason stays in the panel, the box shows the port in use again.
    for (const char* port : {"0", "65536", "abc", ""}) {
        a.edtPort->setText(port);
        a.btnServerClick();
        EXPECT_EQ(a.pnlInfo->text(), QStringLiteral("Port must be a whole number from 1 to 65535: ") + port) << port;
        EXPECT_TRUE(a.MCast->Active());
        EXPECT_EQ(a.MCast->Port(), port_);
        EXPECT_EQ(a.edtPort->text(), QString::number(port_)) << port;
    }
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress("127.0.0.1"), 0));
    a.edtPort->setText(QString::number(taken.localPort()));
    a.btnServerClick();
    EXPECT_TRUE(a.pnlInfo->text().startsWith("Could not listen on 127.0.0.1:" + QString::number(taken.localPort())));
    EXPECT_EQ(a.MCast->Port(), port_);
    EXPECT_EQ(a.edtPort->text(), QString::number(port_));
    a.btnCloseClick();

    // The first showing looks the host up and writes 3333, which later showings keep as typed.
    TTCPIPChat fresh;
    fresh.RefreshIPInfo();
    EXPECT_EQ(fresh.pnlInfo->text(), QStringLiteral("Ready..."));
    EXPECT_FALSE(fresh.edtNam->text().isEmpty());
    EXPECT_FALSE(QHostAddress(fresh.edtIP4Server->text()).isNull());
    // Its listening would go to the machine's own address: the port is held there (by this test
    // or by another program), so that its bind fails and nothing is sent.
    QUdpSocket blocker;
    blocker.bind(QHostAddress(fresh.edtIP4Server->text()), 3333);
    fresh.FormShow();
    EXPECT_TRUE(fresh.ChatStarted);
    EXPECT_EQ(fresh.edtPort->text(), QStringLiteral("3333"));
    EXPECT_FALSE(fresh.MCast->Active());
    fresh.edtIP4Server->setText("127.0.0.1");
    fresh.edtPort->setText(QString::number(port_));
    fresh.FormShow();
    EXPECT_EQ(fresh.edtPort->text(), QString::number(port_));
    EXPECT_TRUE(fresh.MCast->Active());
    fresh.btnCloseClick();
}

// ---- keys, the info panel and the question, through the window's own boxes ----------------------

// A key pressed and let go in a box, as the keyboard delivers it (an unused key goes on to the
// window).
void Key(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(box, &release);
}

int Count(const TTCPIPChat& w, const QString& line) { return int(Lines(w).count(line)); }

TEST_F(Chat, ReturnDoesWhatItsBoxAsksForAndSendsOnce)
{
    TTCPIPChat& a = *a_;
    a.show();   // shown as the user sees it: a dialog picks its default button when it shows
    const QString listening = Own("listening for connections...");
    ASSERT_TRUE(WaitFor([&] { return Listed(a, listening); }));
    for (const QPushButton* b : {a.btnSend, a.btnClose}) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    // Return and keypad Enter in the message box, and a click on Send: one datagram each.
    struct SendCase {
        const char* text;
        std::function<void()> press;
    };
    const SendCase sends[] = {
        {"by Return", [&] { Key(a.edtMsg, Qt::Key_Return); }},
        {"by keypad Enter", [&] { Key(a.edtMsg, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"by the button", [&] { a.btnSend->click(); }},
    };
    for (const SendCase& c : sends) {
        SCOPED_TRACE(c.text);
        a.edtMsg->setText(c.text);
        c.press();
        ASSERT_TRUE(WaitFor([&] { return Listed(a, Own(c.text)); }));
        Settle();
        EXPECT_EQ(Count(a, Own(c.text)), 1);
    }

    // Return in the other boxes never sends the draft: the name box does nothing, the own address
    // and the port listen again, the partner's address connects.
    a.edtMsg->setText("draft");
    Key(a.edtNam, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Count(a, listening), 1);
    const int other = FreePort();
    ASSERT_GT(other, 0);
    a.edtPort->setText(QString::number(other));
    Key(a.edtPort, Qt::Key_Return);
    EXPECT_EQ(a.MCast->Port(), other);
    ASSERT_TRUE(WaitFor([&] { return Count(a, listening) == 2; }));
    Key(a.edtIP4Server, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(WaitFor([&] { return Count(a, listening) == 3; }));
    EXPECT_FALSE(a.ChatConnected);
    a.edtIP2Connect->setText("127.0.0.2");
    Key(a.edtIP2Connect, Qt::Key_Return);
    EXPECT_TRUE(a.ChatConnected);
    EXPECT_EQ(a.Partner, QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(a.DialLamp);
    Settle();
    EXPECT_EQ(Count(a, Own("draft")), 0);
    a.hide();
}

TEST_F(Chat, TheOwnAddressIsTheOneBoundHoweverItIsWritten)
{
    // "127.000.000.002" binds 127.0.0.2: the window's own lines are its own, nobody to ask about.
    TTCPIPChat& b = *b_;
    b.edtIP4Server->setText("127.000.000.002");
    b.FormShow();
    ASSERT_TRUE(b.MCast->Active());
    EXPECT_EQ(b.MCast->OwnAddress(), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(WaitFor([&] { return Listed(b, "[127.0.0.2] beta: listening for connections..."); }));
    Settle();
    EXPECT_FALSE(b.ConnectTimer->isActive());
    EXPECT_TRUE(b.Candidate.isEmpty());
    // A stranger is still asked about.
    Send("127.0.0.3", "gamma: hi", "127.0.0.2");
    ASSERT_TRUE(WaitFor([&] { return b.ConnectTimer->isActive(); }));
    EXPECT_EQ(b.Candidate, QStringLiteral("127.0.0.3"));
    Dialogs::QueueButton(2);
    b.ConnectTimerTimer();
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Chat on 127.0.0.2"));
    b.btnCloseClick();
}

TEST_F(Chat, InfoPanelMessagesShowWholeAtTheDefaultSize)
{
    TTCPIPChat& a = *a_;
    a.FormShow();
    ASSERT_TRUE(a.MCast->Active());
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress("127.0.0.2"), 0));
    // The longest texts the boxes take, through the window's own buttons and keys.
    struct InfoCase {
        const char* what;
        std::function<void()> run;
        const char* starts;
    };
    const InfoCase cases[] = {
        {"a port that is no number", [&] {
             a.edtPort->setText(QString(64, '9'));
             Key(a.edtPort, Qt::Key_Return);
         }, "Port must be a whole number from 1 to 65535: 9999999999999999"},
        {"a port taken", [&] {
             a.edtIP4Server->setText("127.000.000.002");
             a.edtPort->setText(QString::number(taken.localPort()));
             a.btnServer->click();
         }, "Could not listen on 127.000.000.002:"},
        {"an own address that is none", [&] {
             a.edtIP4Server->setText(QString(64, 'x'));
             a.btnServer->click();
         }, "Not an address: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"a message too long", [&] {
             a.edtIP4Server->setText("127.0.0.1");
             a.edtPort->setText(QString::number(port_));
             a.btnServer->click();
             a.edtMsg->setText(QString(2000, 'm'));
             a.btnSend->click();
         }, "Message too long"},
    };
    const QFontMetrics fm(a.pnlInfo->font());
    const int room = a.pnlInfo->contentsRect().width() - 2 * a.pnlInfo->margin();
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        const QString text = a.pnlInfo->text();
        EXPECT_TRUE(text.startsWith(QLatin1String(c.starts))) << text.toStdString();
        EXPECT_EQ(a.pnlInfo->toolTip(), text);
        // Every word fits the panel's width, and the wrapped lines its height.
        ASSERT_TRUE(a.pnlInfo->wordWrap());
        for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) EXPECT_LE(fm.horizontalAdvance(word), room) << word.toStdString();
        EXPECT_LE(a.pnlInfo->heightForWidth(a.pnlInfo->width()), a.pnlInfo->height());
    }
    // The panel lies within the window, above the list.
    EXPECT_EQ(a.size(), QSize(460, 420));
    EXPECT_TRUE(a.rect().contains(a.pnlInfo->geometry()));
    EXPECT_LE(a.pnlInfo->geometry().bottom(), a.memoMessages->geometry().top());
    a.btnCloseClick();
}

TEST_F(Chat, TheQuestionLiesOverTheWindowThatAsksAndNamesItsAddress)
{
    TTCPIPChat& a = *a_;
    TTCPIPChat& b = *b_;
    a.setGeometry(20, 20, 460, 420);
    b.setGeometry(320, 160, 460, 420);
    a.show();
    b.show();
    b.activateWindow();   // the user works in the other window
    ASSERT_TRUE(WaitFor([&] { return Listed(a, Own("listening for connections...")); }));
    b.edtIP2Connect->setText("127.0.0.1");
    b.btnConnect->click();
    ASSERT_TRUE(WaitFor([&] { return a.ConnectTimer->isActive(); }));
    const QelTest::SeenModal seen = QelTest::SeeFirstModal([&] { a.ConnectTimerTimer(); });
    EXPECT_EQ(seen.className, QStringLiteral("TWYVMessageForm"));
    EXPECT_EQ(seen.title, QStringLiteral("Chat on 127.0.0.1"));
    EXPECT_EQ(seen.owner, &a);
    EXPECT_TRUE(QelTest::LiesOver(seen.frame, &a));
    EXPECT_LE((seen.frame.center() - a.geometry().center()).manhattanLength(), 4);
    EXPECT_FALSE(a.ChatConnected);   // Escape answers "No"
    a.hide();
    b.hide();
}

}  // namespace
