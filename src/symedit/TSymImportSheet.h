// The symbol sheet import window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TSymImportSheet : public QDialog {
    Q_OBJECT

public:
    explicit TSymImportSheet(QWidget* owner = nullptr);
    ~TSymImportSheet() override;
};

extern TSymImportSheet* SymImportSheet;
