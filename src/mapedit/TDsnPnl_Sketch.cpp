/*
 * Builds a hidden dock panel that holds a list and a Delete button. FillSketchObjectList refills
 * that list with the row texts of one layer's sketch objects, and enables Delete only when there
 * are rows.
 */
#include "mapedit/TDsnPnl_Sketch.h"

#include "mapedit/Sketch_objects.h"
#include "mapedit/Sketch_records.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDsnPnl_Sketch* DsnPnl_Sketch = nullptr;

TDsnPnl_Sketch::TDsnPnl_Sketch(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Sketch"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    Sktch_LstBox = new QListWidget(body);
    Sktch_LstBox->setObjectName(QStringLiteral("Sktch_LstBox"));
    Sktch_XVec = new QPushButton(QStringLiteral("Delete"), body);
    Sktch_XVec->setObjectName(QStringLiteral("Sktch_XVec"));
    v->addWidget(Sktch_LstBox);
    v->addWidget(Sktch_XVec);
    setWidget(body);
    hide();
}

TDsnPnl_Sketch::~TDsnPnl_Sketch()
{
    // Clears the global only while it points at this panel, so a different panel stored there
    // later is kept.
    if (DsnPnl_Sketch == this) DsnPnl_Sketch = nullptr;
}

void FillSketchObjectList(int layer)
{
    // The row texts are stored globally before the panel check, so they stay current even when no
    // panel exists.
    SketchObjectRowTexts = SketchObjectListRows(layer, SketchObjectRows);
    if (!DsnPnl_Sketch) return;
    QListWidget* list = DsnPnl_Sketch->Sktch_LstBox;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(SketchObjectRowTexts);
    DsnPnl_Sketch->Sktch_XVec->setEnabled(!SketchObjectRows.empty());
}
