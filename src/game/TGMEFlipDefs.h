// The flip definitions editor: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEFlipDefs : public QDialog {
    Q_OBJECT

public:
    explicit TGMEFlipDefs(QWidget* owner = nullptr);
    ~TGMEFlipDefs() override;
};

extern TGMEFlipDefs* GMEFlipDefs;
