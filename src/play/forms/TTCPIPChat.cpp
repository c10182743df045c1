#include "play/forms/TTCPIPChat.h"

#include "platform/Message_dialog.h"
#include "play/Chat_exchange.h"

#include <QHideEvent>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

TTCPIPChat* TCPIPChat = nullptr;

namespace {

QLineEdit* Box(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, 26);
    return e;
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

void PaintLamp(QLabel* lamp, bool on)
{
    QPixmap p(lamp->size());
    p.fill(on ? QColor(0, 255, 0) : QColor(0, 0, 0));
    lamp->setPixmap(p);
}

}  // namespace

TTCPIPChat::TTCPIPChat(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TCPIPChat"));
    setWindowTitle(QStringLiteral("Chat"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(420, 360);
    resize(460, 420);

    Caption(this, QStringLiteral("Name:"), 8, 6, 120);
    edtNam = Box(this, "edtNam", 8, 26, 150);
    Caption(this, QStringLiteral("Own Address:"), 166, 6, 120);
    edtIP4Server = Box(this, "edtIP4Server", 166, 26, 130);
    Caption(this, QStringLiteral("Port:"), 304, 6, 60);
    edtPort = Box(this, "edtPort", 304, 26, 64);
    edtPort->setText(QStringLiteral("1024"));
    // Short boxes: whatever is typed shows whole in the info panel's messages that quote it.
    edtPort->setMaxLength(kPortLength);
    edtIP4Server->setMaxLength(kAddressLength);
    btnServer = new QToolButton(this);
    btnServer->setObjectName(QStringLiteral("btnServer"));
    btnServer->setText(QStringLiteral("Listen"));
    btnServer->setToolTip(QStringLiteral("Listen for connections"));
    btnServer->setGeometry(376, 26, 60, 26);
    imgHost = new QLabel(this);
    imgHost->setObjectName(QStringLiteral("imgHost"));
    imgHost->setGeometry(440, 31, 14, 14);

    Caption(this, QStringLiteral("Connect to:"), 8, 58, 120);
    edtIP2Connect = Box(this, "edtIP2Connect", 8, 78, 150);
    edtIP2Connect->setMaxLength(kAddressLength);
    btnConnect = new QToolButton(this);
    btnConnect->setObjectName(QStringLiteral("btnConnect"));
    btnConnect->setText(QStringLiteral("Connect"));
    btnConnect->setToolTip(QStringLiteral("Connect with a Server"));
    btnConnect->setGeometry(166, 78, 70, 26);
    imgDial = new QLabel(this);
    imgDial->setObjectName(QStringLiteral("imgDial"));
    imgDial->setGeometry(240, 84, 14, 14);
    pnlInfo = new QLabel(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFrameShape(QFrame::StyledPanel);
    pnlInfo->setWordWrap(true);
    pnlInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlInfo->setMargin(2);

    memoMessages = new QPlainTextEdit(this);
    memoMessages->setObjectName(QStringLiteral("memoMessages"));
    memoMessages->setReadOnly(true);
    edtMsg = new QLineEdit(this);
    edtMsg->setObjectName(QStringLiteral("edtMsg"));
    btnSend = new QPushButton(QStringLiteral("Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // No default button: Return does what the box it is typed in asks for, once (a default
    // button would answer the same key a second time).
    for (QPushButton* b : {btnSend, btnClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    MCast = new TChatExchange(this);
    MCast->setObjectName(QStringLiteral("MCast"));
    ConnectTimer = new QTimer(this);
    ConnectTimer->setObjectName(QStringLiteral("ConnectTimer"));
    ConnectTimer->setInterval(1000);
    ConnectTimer->setSingleShot(true);

    connect(btnServer, &QToolButton::clicked, this, &TTCPIPChat::btnServerClick);
    connect(btnConnect, &QToolButton::clicked, this, &TTCPIPChat::btnConnectClick);
    connect(btnSend, &QPushButton::clicked, this, &TTCPIPChat::btnSendClick);
    connect(edtMsg, &QLineEdit::returnPressed, this, &TTCPIPChat::btnSendClick);
    connect(edtIP4Server, &QLineEdit::returnPressed, this, &TTCPIPChat::btnServerClick);
    connect(edtPort, &QLineEdit::returnPressed, this, &TTCPIPChat::btnServerClick);
    connect(edtIP2Connect, &QLineEdit::returnPressed, this, &TTCPIPChat::btnConnectClick);
    connect(btnClose, &QPushButton::clicked, this, &TTCPIPChat::btnCloseClick);
    connect(MCast, &TChatExchange::DataIn, this, &TTCPIPChat::MCastDataIn);
    connect(ConnectTimer, &QTimer::timeout, this, &TTCPIPChat::ConnectTimerTimer);
    SetLamps(false, false);
    PlaceControls();
    hide();
}

TTCPIPChat::~TTCPIPChat()
{
    // The program closing takes the window with it: a partner is told too.
    Leave();
    if (TCPIPChat == this) TCPIPChat = nullptr;
}

void TTCPIPChat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceControls();
    if (!event->spontaneous()) FormShow();
}

void TTCPIPChat::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
}

// The list and the message box take the room the window has.
void TTCPIPChat::PlaceControls()
{
    // The info panel has a row of its own, three lines high: its messages wrap and show whole.
    pnlInfo->setGeometry(8, 110, width() - 16, kInfoHeight);
    memoMessages->setGeometry(8, 116 + kInfoHeight, width() - 16, height() - 196 - kInfoHeight);
    edtMsg->setGeometry(8, height() - 72, width() - 100, 26);
    btnSend->setGeometry(width() - 86, height() - 72, 78, 28);
    btnClose->setGeometry(width() - 86, height() - 38, 78, 28);
}

void TTCPIPChat::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous()) Leave();
}

void TTCPIPChat::FormShow()
{
    if (!ChatStarted) {
        RefreshIPInfo();
        // A port from 1024 up: a lower one takes a privileged process.
        edtPort->setText(QStringLiteral("3333"));
        ShowInfo(QStringLiteral("..."));
        SetLamps(false, false);
        ChatStarted = true;
    }
    btnServerClick();
}

void TTCPIPChat::RefreshIPInfo()
{
    edtNam->setText(QHostInfo::localHostName());
    QString own = QStringLiteral("127.0.0.1");
    bool found = false;
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        const auto flags = nif.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : nif.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback()) {
                own = e.ip().toString();
                found = true;
                break;
            }
        if (found) break;
    }
    edtIP4Server->setText(own);
    ShowInfo(QStringLiteral("Ready..."));
}

void TTCPIPChat::SetLamps(bool host, bool dial)
{
    HostLamp = host;
    DialLamp = dial;
    PaintLamp(imgHost, host);
    PaintLamp(imgDial, dial);
}

void TTCPIPChat::ShowInfo(const QString& text)
{
    pnlInfo->setText(text);
    pnlInfo->setToolTip(text);
}

bool TTCPIPChat::StartExchange(const QString& remoteHost)
{
    QString error;
    const int port = TChatExchange::ParsePort(edtPort->text());
    if (port < 0)
        error = QStringLiteral("Port must be a whole number from 1 to 65535: ") + edtPort->text();
    else if (MCast->Start(edtIP4Server->text(), port, remoteHost, error)) {
        ShowInfo(QStringLiteral("..."));
        return true;
    }
    // Refused: the reason stays in the panel, and the box shows again the port that is in use.
    ShowInfo(error);
    if (MCast->Active()) edtPort->setText(QString::number(MCast->Port()));
    return false;
}

void TTCPIPChat::SendLine(const QString& message)
{
    QString error;
    if (!MCast->Send(edtNam->text() + QStringLiteral(": ") + message, error) && !error.isEmpty()) ShowInfo(error);
}

void TTCPIPChat::btnServerClick()
{
    if (edtIP4Server->text().trimmed().isEmpty()) return;
    // Listening where the window already talks to its partner changes nothing: the partner stays,
    // and his next line is not taken for a stranger's.
    if (ChatConnected && MCast->Active() && TChatExchange::ParsePort(edtPort->text()) == MCast->Port()) {
        const QHostAddress typed(edtIP4Server->text().trimmed()), bound(MCast->OwnAddress());
        if (typed == bound || edtIP4Server->text().trimmed() == MCast->OwnAddress()) return;
    }
    if (!StartExchange(edtIP4Server->text())) return;
    // A window that has connected to a partner once does not connect back to anyone by itself
    // again in this run: the partner is kept.
    if (!ChatConnected) Partner.clear();
    SendLine(QStringLiteral("listening for connections..."));
    edtMsg->setFocus();
    SetLamps(true, false);
}

void TTCPIPChat::btnConnectClick()
{
    const QString partner = edtIP2Connect->text().trimmed();
    if (partner.isEmpty()) return;
    if (!StartExchange(partner)) return;
    // A partner the user picked needs no question.
    ChatConnected = true;
    Partner = MCast->RemoteHost();
    Candidate.clear();
    CandidateLine.clear();
    ConnectTimer->stop();
    SendLine(QStringLiteral("Connecting to server..."));
    edtMsg->setFocus();
    SetLamps(false, true);
}

void TTCPIPChat::btnSendClick()
{
    if (!MCast->Active()) return;
    SendLine(edtMsg->text());
}

void TTCPIPChat::AddLine(const QString& sender, const QString& text)
{
    memoMessages->appendPlainText(QLatin1Char('[') + sender + QStringLiteral("] ") + text);
    memoMessages->appendPlainText(QString());
}

void TTCPIPChat::MCastDataIn(const QString& sender, const QString& text)
{
    if (ChatConnected) {
        // Connected: only the partner's lines.
        if (sender == Partner) AddLine(sender, text);
        return;
    }
    // The own lines come from the address the socket is bound to, which may be written otherwise in
    // the box ("127.000.000.002" binds 127.0.0.2).
    if (sender == MCast->OwnAddress()) {
        AddLine(sender, text);
        return;
    }
    // A stranger: one question at a time, and none for one refused.
    if (!Candidate.isEmpty() || Refused.contains(sender)) return;
    Candidate = sender;
    CandidateLine = text;
    ConnectTimer->start();
}

void TTCPIPChat::ConnectTimerTimer()
{
    ConnectTimer->stop();
    if (Candidate.isEmpty() || ChatConnected) return;
    const QString stranger = Candidate;
    // Asked over this window, naming the address it listens on: two copies on one screen each ask
    // their own question.
    bool ticked = false;
    const bool yes = ShowMessageForm(this, QStringLiteral("Chat on ") + MCast->OwnAddress(),
                                     QStringLiteral("Accept chat from ") + stranger + QLatin1Char('?'),
                                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No"), QString(), QString(),
                                     ticked, -1) == 1;
    const QString line = CandidateLine;
    Candidate.clear();
    CandidateLine.clear();
    if (!yes) {
        Refused << stranger;
        return;
    }
    AddLine(stranger, line);
    edtIP2Connect->setText(stranger);
    btnConnectClick();
}

void TTCPIPChat::Leave()
{
    ConnectTimer->stop();
    if (ChatConnected && MCast->Active()) SendLine(QStringLiteral(" leaving..."));
    MCast->Stop();
    ChatConnected = false;
    Partner.clear();
    Candidate.clear();
    CandidateLine.clear();
    Refused.clear();
    SetLamps(false, false);
}

void TTCPIPChat::btnCloseClick()
{
    Leave();
    hide();
}
