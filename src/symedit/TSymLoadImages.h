// The symbol image import window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TSymLoadImages : public QDialog {
    Q_OBJECT

public:
    explicit TSymLoadImages(QWidget* owner = nullptr);
    ~TSymLoadImages() override;
};

extern TSymLoadImages* SymLoadImages;
