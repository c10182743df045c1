/*
 * Builds the chat dialog hidden; destruction nulls TCPIPChat only when it points here.
 */
#include "play/TTCPIPChat.h"

TTCPIPChat* TCPIPChat = nullptr;

TTCPIPChat::TTCPIPChat(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TCPIPChat"));
    hide();
}

TTCPIPChat::~TTCPIPChat()
{
    if (TCPIPChat == this) TCPIPChat = nullptr;
}
