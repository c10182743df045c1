// The line-of-sight window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TLOSForm : public QDialog {
    Q_OBJECT

public:
    explicit TLOSForm(QWidget* owner = nullptr);
    ~TLOSForm() override;
};

extern TLOSForm* LOSForm;
