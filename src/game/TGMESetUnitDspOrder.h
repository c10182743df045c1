// The unit display order window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TGMESetUnitDspOrder : public QDialog {
    Q_OBJECT

public:
    explicit TGMESetUnitDspOrder(QWidget* owner = nullptr);
    ~TGMESetUnitDspOrder() override;
};

extern TGMESetUnitDspOrder* GMESetUnitDspOrder;
