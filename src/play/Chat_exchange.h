// The datagram exchange of the chat: one UDP socket bound to the own address and a port, sending
// each line as one datagram to a remote host at the same port, and handing every datagram that
// arrives to its owner. Lines are small: at most MaxChatDatagram bytes go out or are kept of one
// that comes in. The text is sent as Latin-1 when it fits, else as UTF-8; what arrives is read as
// UTF-8 when it is valid UTF-8, else as Latin-1, and is cleaned of characters that could make it
// look like more than one line of the list.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QUdpSocket;

constexpr int MaxChatDatagram = 1024;

// ---- the text of a datagram -----------------------------------------------------------------------

// The bytes that carry the text: Latin-1 when every character has one, else UTF-8.
QByteArray EncodeChatText(const QString& text);
// Bytes cut off at their end: without the last character when only that one is not whole UTF-8
// (a UTF-8 text cut inside a character), else as they are.
QByteArray TrimCutUtf8(const QByteArray& bytes);
// The bytes cut to at most MaxChatDatagram, never inside a UTF-8 character of a text that is
// UTF-8 up to the cut.
QByteArray CutChatDatagram(const QByteArray& bytes);
// The text of received bytes: UTF-8 when they are valid UTF-8, else Latin-1.
QString DecodeChatText(const QByteArray& bytes);
// The text with control characters, the line and paragraph separators and the direction controls
// (U+2028, U+2029, U+202A to U+202E, U+2066 to U+2069) removed.
QString CleanChatText(const QString& text);
// What the list shows of a received datagram: cut, decoded and cleaned; empty for an empty one.
QString ChatTextOfDatagram(const QByteArray& bytes);

// ---- the socket -----------------------------------------------------------------------------------

class TChatExchange : public QObject {
    Q_OBJECT

public:
    explicit TChatExchange(QObject* parent = nullptr);
    ~TChatExchange() override;

    // Binds a new socket to the own address and the port and sends to the remote host at the same
    // port from then on. On failure the exchange stays as it was and error says why.
    bool Start(const QString& ownAddress, int port, const QString& remoteHost, QString& error);
    // Closes the socket (the port is free again).
    void Stop();
    bool Active() const { return socket_ != nullptr; }
    QString RemoteHost() const { return remoteHost_; }
    // The address the socket is bound to, in dotted form as senders are named; empty when off.
    QString OwnAddress() const { return ownAddress_; }
    int Port() const { return port_; }

    // Sends the text as one datagram to the remote host; false (nothing sent) when the exchange is
    // off, the text needs more than MaxChatDatagram bytes (error says so) or the send fails.
    bool Send(const QString& text, QString& error);

    // A port text that is a whole number from 1 to 65535, else -1.
    static int ParsePort(const QString& text);

signals:
    // One datagram arrived (not an empty one): the sender's address, in dotted form, and its text.
    void DataIn(const QString& sender, const QString& text);

private:
    void ReadDatagrams();

    QUdpSocket* socket_ = nullptr;
    QString remoteHost_;
    QString ownAddress_;
    int port_ = 0;
};
