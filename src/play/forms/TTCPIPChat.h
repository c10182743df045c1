// The "Chat" window: one-line text messages exchanged with another copy of the program as
// datagrams (TChatExchange). Each showing listens on the own address; "Connect" (or accepting a
// stranger who connected here) makes the other side the partner, and from then on lines go to the
// partner and only the partner's lines are listed. A stranger is accepted only when the user says
// so; one question is open at a time, and a stranger refused is ignored until the window closes.
// Closing the window, any way, says " leaving..." to a partner and closes the socket. Created once
// at start-up and kept, hidden, for the whole run.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TChatExchange;

class TTCPIPChat : public QDialog {
    Q_OBJECT

public:
    explicit TTCPIPChat(QWidget* owner = nullptr);
    ~TTCPIPChat() override;

    QLineEdit* edtNam = nullptr;
    QLineEdit* edtIP4Server = nullptr;
    QLineEdit* edtPort = nullptr;
    QLineEdit* edtIP2Connect = nullptr;
    QToolButton* btnServer = nullptr;
    QToolButton* btnConnect = nullptr;
    QLabel* imgHost = nullptr;
    QLabel* imgDial = nullptr;
    QLabel* pnlInfo = nullptr;
    QPlainTextEdit* memoMessages = nullptr;
    QLineEdit* edtMsg = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnClose = nullptr;
    TChatExchange* MCast = nullptr;
    QTimer* ConnectTimer = nullptr;

    bool ChatStarted = false;      // the first showing has been
    bool ChatConnected = false;    // a partner is chosen: lines go to him
    QString Partner;               // the partner's address while connected
    QString Candidate;             // the stranger whose datagram waits for the user's answer
    QString CandidateLine;         // that datagram's line
    QStringList Refused;           // strangers answered "No" while the window is open
    bool HostLamp = false;         // the lamps: green when on
    bool DialLamp = false;

    // ---- handlers ----
    void FormShow();
    void RefreshIPInfo();
    void btnServerClick();
    void btnConnectClick();
    void btnSendClick();
    void MCastDataIn(const QString& sender, const QString& text);
    void ConnectTimerTimer();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The info panel's height: three lines of its messages.
    static constexpr int kInfoHeight = 54;
    static constexpr int kPortLength = 16;      // characters a port box takes
    static constexpr int kAddressLength = 32;   // characters an address box takes

private:
    // The text in the info panel, and as its tooltip.
    void ShowInfo(const QString& text);
    // Listens or connects: the socket bound to the own address, sending to the host; false for a
    // bad port or a failed bind: the reason in pnlInfo, the port box showing the port in use
    // again, nothing else changed.
    bool StartExchange(const QString& remoteHost);
    void SendLine(const QString& message);
    void AddLine(const QString& sender, const QString& text);
    void SetLamps(bool host, bool dial);
    void PlaceControls();
    // The socket closed, with " leaving..." to a partner.
    void Leave();
};

extern TTCPIPChat* TCPIPChat;
