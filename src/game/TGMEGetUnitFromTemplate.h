// The units-from-a-template window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMEGetUnitFromTemplate : public QDialog {
    Q_OBJECT

public:
    explicit TGMEGetUnitFromTemplate(QWidget* owner = nullptr);
    ~TGMEGetUnitFromTemplate() override;
};

extern TGMEGetUnitFromTemplate* GMEGetUnitFromTemplate;
