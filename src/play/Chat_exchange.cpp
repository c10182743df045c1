/*
 * Turns chat text into datagram bytes and back, and runs one UDP socket that sends and receives
 * them. Outgoing text is encoded and refused when it is over the size limit. Incoming datagrams
 * are read up to the limit, trimmed to a whole UTF-8 character when truncated, decoded and
 * cleaned, and then emitted with the sender's address. Send does nothing until Start succeeds;
 * Stop and the destructor release the socket.
 */
#include "play/Chat_exchange.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QUdpSocket>

// ---- the text of a datagram -----------------------------------------------------------------------

QByteArray EncodeChatText(const QString& text)
{
    // One character above U+00FF switches the whole text to UTF-8: "é" stays one byte, while "€"
    // becomes three.
    for (QChar c : text)
        if (c.unicode() > 0xFF) return text.toUtf8();
    return text.toLatin1();
}

namespace {

bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace

QByteArray TrimCutUtf8(const QByteArray& bytes)
{
    if (bytes.isEmpty() || IsUtf8(bytes)) return bytes;
    // The last character's lead byte lies within the last four bytes.
    int lead = bytes.size() - 1;
    while (lead > 0 && lead > bytes.size() - 4 && (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80) --lead;
    const QByteArray whole = bytes.left(lead);
    // If the text is still invalid without its last character, it was not cut UTF-8, so all bytes
    // are kept and are later read as Latin-1.
    return IsUtf8(whole) ? whole : bytes;
}

QByteArray CutChatDatagram(const QByteArray& bytes)
{
    if (bytes.size() <= MaxChatDatagram) return bytes;
    return TrimCutUtf8(bytes.left(MaxChatDatagram));
}

QString DecodeChatText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
    return QString::fromLatin1(bytes);
}

QString CleanChatText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Drops the C0 controls (tab and newline included), DEL and the C1 range; each UTF-16 unit
        // is checked on its own.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) continue;
        if (u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) continue;
        out += c;
    }
    return out;
}

QString ChatTextOfDatagram(const QByteArray& bytes) { return CleanChatText(DecodeChatText(CutChatDatagram(bytes))); }

// ---- the socket -----------------------------------------------------------------------------------

TChatExchange::TChatExchange(QObject* parent) : QObject(parent) {}

TChatExchange::~TChatExchange() { Stop(); }

int TChatExchange::ParsePort(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed: " 80 " gives 80, while "0" or "70000" give -1.
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : -1;
}

bool TChatExchange::Start(const QString& ownAddress, int port, const QString& remoteHost, QString& error)
{
    const QHostAddress own(ownAddress.trimmed());
    const QHostAddress remote(remoteHost.trimmed());
    if (own.isNull() || own.protocol() != QAbstractSocket::IPv4Protocol) {
        error = QStringLiteral("Not an address: ") + ownAddress;
        return false;
    }
    if (remote.isNull() || remote.protocol() != QAbstractSocket::IPv4Protocol) {
        error = QStringLiteral("Not an address: ") + remoteHost;
        return false;
    }
    if (port < 1 || port > 65535) {
        error = QStringLiteral("Not a port: ") + QString::number(port);
        return false;
    }
    // The port is given up first when it is this exchange's own, so that it can be bound again.
    const bool samePort = socket_ && port == port_ && socket_->localAddress() == own;
    if (samePort) Stop();
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(own, static_cast<quint16>(port))) {
        error = QStringLiteral("Could not listen on ") + ownAddress + QLatin1Char(':') + QString::number(port) +
                QStringLiteral(": ") + socket->errorString();
        delete socket;
        return false;
    }
    Stop();
    socket_ = socket;
    remoteHost_ = remote.toString();
    ownAddress_ = own.toString();
    port_ = port;
    connect(socket_, &QUdpSocket::readyRead, this, &TChatExchange::ReadDatagrams);
    return true;
}

void TChatExchange::Stop()
{
    if (!socket_) return;
    // Signals are cut before closing so that no readyRead reaches ReadDatagrams; the port and the
    // remote host stay readable.
    socket_->disconnect(this);
    socket_->close();
    delete socket_;
    socket_ = nullptr;
    ownAddress_.clear();
}

bool TChatExchange::Send(const QString& text, QString& error)
{
    if (!socket_) return false;
    const QByteArray bytes = EncodeChatText(text);
    if (bytes.size() > MaxChatDatagram) {
        error = QStringLiteral("Message too long: at most %1 bytes are sent.").arg(MaxChatDatagram);
        return false;
    }
    // Only a complete write counts as success; an error return of -1 never equals the size.
    return socket_->writeDatagram(bytes, QHostAddress(remoteHost_), static_cast<quint16>(port_)) == bytes.size();
}

void TChatExchange::ReadDatagrams()
{
    while (socket_ && socket_->hasPendingDatagrams()) {
        // The rest of a longer datagram is dropped by the read.
        QByteArray bytes(MaxChatDatagram, Qt::Uninitialized);
        QHostAddress from;
        // The size is taken before the read so that a datagram longer than the buffer can be
        // recognised as truncated.
        const qint64 size = socket_->pendingDatagramSize();
        const qint64 got = socket_->readDatagram(bytes.data(), MaxChatDatagram, &from);
        // Empty datagrams and failed reads are skipped, so DataIn never carries one.
        if (got <= 0) continue;
        bytes.resize(static_cast<qsizetype>(got));
        // Cut at a character only when the datagram was longer than what was kept.
        const QByteArray kept = size > got ? TrimCutUtf8(bytes) : bytes;
        QHostAddress sender = from;
        bool mapped = false;
        const quint32 v4 = sender.toIPv4Address(&mapped);
        // A sender given as an IPv4-mapped IPv6 address is shown in plain dotted IPv4 form,
        // matching OwnAddress.
        if (mapped) sender = QHostAddress(v4);
        emit DataIn(sender.toString(), CleanChatText(DecodeChatText(kept)));
    }
}
