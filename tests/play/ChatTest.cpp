// The chat: what a datagram's bytes become in the list, and two chat windows on 127.0.0.1 and
// 127.0.0.2 with one port exchanging lines as their users do, with the question a stranger raises,
// the leaving text, bad and taken ports and the port given back on closing. Only loopback
// addresses are used.
#include "QelTest.h"

#include "platform/Dialogs.h"
#include "play/Chat_exchange.h"
#include "play/forms/TTCPIPChat.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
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
    EXPECT_EQ(asked.title, QStringLiteral("Chat"));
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
    for (const char* port : {"0", "65536", "abc", ""}) {
        a.edtPort->setText(port);
        a.btnServerClick();
        EXPECT_TRUE(a.pnlInfo->text().startsWith("Port must be a whole number from 1 to 65535")) << port;
        EXPECT_TRUE(a.MCast->Active());
        EXPECT_EQ(a.MCast->Port(), port_);
    }
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress("127.0.0.1"), 0));
    a.edtPort->setText(QString::number(taken.localPort()));
    a.btnServerClick();
    EXPECT_TRUE(a.pnlInfo->text().startsWith("Could not listen on 127.0.0.1:"));
    EXPECT_EQ(a.MCast->Port(), port_);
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

}  // namespace
