// The replay playback window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEReplay : public QDialog {
    Q_OBJECT

public:
    explicit TGMEReplay(QWidget* owner = nullptr);
    ~TGMEReplay() override;
};

extern TGMEReplay* GMEReplay;
