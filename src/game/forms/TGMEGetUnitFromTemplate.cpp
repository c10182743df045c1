/*
 * Lists every unit template with its symbol and a text line, and returns the chosen one through
 * `done`. Each show calls `FormActivate`, which refills `ListedTemplates` and `ListedPartners`
 * from `ListTemplates` and draws both columns of every row. A mouse click on a row sets
 * `ChosenRow`, and "OK" ends with `ChosenResult`. The number of units to create is kept in
 * `udCreate` (1 to 300) for whoever opened the dialog; this file does not read it.
 */
#include "game/forms/TGMEGetUnitFromTemplate.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

TGMEGetUnitFromTemplate* GMEGetUnitFromTemplate = nullptr;

TGMEGetUnitFromTemplate::TGMEGetUnitFromTemplate(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEGetUnitFromTemplate"));
    setWindowTitle(QStringLiteral("Unit Templates"));
    // The title bar has no close button; Escape reaches the overridden `reject`, which acts as
    // "Cancel".
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);
    auto* v = new QVBoxLayout(this);
    DrawGrid = new QTableWidget(0, 2, this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    DrawGrid->horizontalHeader()->hide();
    DrawGrid->verticalHeader()->hide();
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DrawGrid->setIconSize(QSize(60, 60));
    DrawGrid->verticalHeader()->setDefaultSectionSize(60);
    DrawGrid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(DrawGrid, 1);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Create: "), this);
    udCreate = new QSpinBox(this);
    udCreate->setObjectName(QStringLiteral("udCreate"));
    udCreate->setRange(1, 300);
    udCreate->setValue(1);
    udCreate->setToolTip(QStringLiteral("Number of units to create"));
    mdeBtn = new QPushButton(QStringLiteral("OK"), this);
    mdeBtn->setObjectName(QStringLiteral("mdeBtn"));
    btnClose = new QPushButton(QStringLiteral("Cancel"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(Label1);
    row->addWidget(udCreate);
    row->addStretch(1);
    row->addWidget(mdeBtn);
    row->addWidget(btnClose);
    v->addLayout(row);
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this] { DrawGridClick(); });
    connect(mdeBtn, &QPushButton::clicked, this, [this] { mdeBtnClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Column widths are set once the grid exists: 55 for the symbol and 120 for the text.
    FormCreate();
    resize(230, 380);
    hide();
}

TGMEGetUnitFromTemplate::~TGMEGetUnitFromTemplate()
{
    if (GMEGetUnitFromTemplate == this) GMEGetUnitFromTemplate = nullptr;
}

void TGMEGetUnitFromTemplate::FormCreate()
{
    DrawGrid->setColumnWidth(0, 55);
    DrawGrid->setColumnWidth(1, 120);
}

void TGMEGetUnitFromTemplate::FormActivate()
{
    ListTemplates(ListedTemplates, ListedPartners);
    const int rows = static_cast<int>(ListedTemplates.size());
    DrawGrid->clearContents();
    DrawGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        DrawGridDrawCell(0, r);
        DrawGridDrawCell(1, r);
    }
    // The first row is preselected, so "OK" without a click returns the first template; an empty
    // list gives -1.
    ChosenRow = rows > 0 ? 0 : -1;
    // `selectRow` does not emit `cellClicked`, which is why `ChosenRow` is set directly above.
    if (rows > 0) DrawGrid->selectRow(0);
}

void TGMEGetUnitFromTemplate::DrawGridDrawCell(int column, int row)
{
    if (row < 0 || row >= static_cast<int>(ListedTemplates.size())) return;
    const int t = ListedTemplates[static_cast<std::size_t>(row)];
    // A row whose object is not valid gets no item at all, leaving both of its cells blank.
    if (!IsValidObject(t)) return;
    const units_struct& o = GameObjects[static_cast<std::size_t>(t)];
    auto* item = new QTableWidgetItem;
    if (column == 0) {
        // Uses zoom level 2 unless the set has fewer than 3 levels; then it uses the set's last
        // level, so a `ZoomCount` of 2 gives zoom 1.
        int zoom = 2;
        const int set = o.symbolSet;
        if (set >= 0 && set < static_cast<int>(UnitSymbolSets.size()) && UnitSymbolSets[set].ZoomCount < 3)
            zoom = UnitSymbolSets[set].ZoomCount - 1;
        std::unique_ptr<TBitmap> drawn;
        DrawSymbolBitmap(UnitSetKind, set, o.symbol, zoom, drawn);
        TBitmap reduced;
        // The symbol is shrunk to 60 by 60 to match the icon size and the row height.
        StretchBitmap(drawn.get(), &reduced, 60, 60, true);
        drawn.reset();
        item->setIcon(QIcon(QPixmap::fromImage(reduced.Image())));
    } else {
        // An object with id "A1", type "Infantry", index 12 and symbol 7 reads "A1 Infantry (12)
        // > 7".
        item->setText(o.id + QLatin1Char(' ') + o.typeName + QStringLiteral(" (") + QString::number(t) +
                      QStringLiteral(")  > ") + QString::number(o.symbol));
    }
    DrawGrid->setItem(row, column, item);
}

// Only mouse clicks update `ChosenRow`; moving the current row with the keyboard leaves the choice
// unchanged.
void TGMEGetUnitFromTemplate::DrawGridClick() { ChosenRow = DrawGrid->currentRow(); }

int TGMEGetUnitFromTemplate::ChosenResult() const
{
    if (ChosenRow < 0 || ChosenRow >= static_cast<int>(ListedTemplates.size())) return -1;
    // Adding 1 keeps object index 0 apart from `QDialog::Rejected` (0), so every valid choice is
    // positive.
    return ListedTemplates[static_cast<std::size_t>(ChosenRow)] + 1;
}

void TGMEGetUnitFromTemplate::mdeBtnClick() { done(ChosenResult()); }

void TGMEGetUnitFromTemplate::btnCloseClick() { done(-1); }

void TGMEGetUnitFromTemplate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Unlike the other forms, every show event rebuilds the list, spontaneous ones included, and
    // resets the choice to the first row.
    FormActivate();
}
