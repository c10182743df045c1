// Fuzzes what the chat makes of a received datagram: the bytes kept (at most 1,024, a prefix of
// what arrived), their text and its cleaning. Whatever arrives is shown as one line without
// control characters, separators or direction controls, or dropped when empty.
#include "fuzz_sanitizer.inc"

#include "play/Chat_exchange.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Forbidden(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray kept = CutChatDatagram(bytes);
    if (kept.size() > MaxChatDatagram || !bytes.startsWith(kept)) std::abort();
    if (bytes.size() <= MaxChatDatagram && kept != bytes) std::abort();
    const QString shown = ChatTextOfDatagram(bytes);
    if (shown.size() > MaxChatDatagram) std::abort();
    for (QChar c : shown)
        if (Forbidden(c.unicode())) std::abort();
    if (bytes.isEmpty() && !shown.isEmpty()) std::abort();
    // What is sent back of it fits a datagram again.
    if (EncodeChatText(shown).size() > 4 * MaxChatDatagram) std::abort();
    return 0;
}
