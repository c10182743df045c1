// The chat window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TTCPIPChat : public QDialog {
    Q_OBJECT

public:
    explicit TTCPIPChat(QWidget* owner = nullptr);
    ~TTCPIPChat() override;
};

extern TTCPIPChat* TCPIPChat;
