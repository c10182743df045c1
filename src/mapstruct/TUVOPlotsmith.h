// The tile composer window: created once at start-up and kept, hidden, for the whole run.
// Its controls and handlers come with its own unit; for now it is an empty window.
#pragma once

#include <QDialog>

class TUVOPlotsmith : public QDialog {
    Q_OBJECT

public:
    explicit TUVOPlotsmith(QWidget* owner = nullptr);
    ~TUVOPlotsmith() override;
};

extern TUVOPlotsmith* UVOPlotsmith;
