// The card groups editor: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMECardClasses : public QDialog {
    Q_OBJECT

public:
    explicit TGMECardClasses(QWidget* owner = nullptr);
    ~TGMECardClasses() override;
};

extern TGMECardClasses* GMECardClasses;
