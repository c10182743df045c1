/*
 * Lets the viewer set, for each unit template, the template it flips to, by editing `flipPartner`
 * on the template objects in `GameObjects`. `FillGrid` rebuilds `Templates` and `Partners` as
 * parallel lists from `ListTemplates`, keeping only templates the viewer can see, then redraws the
 * grid. Grid row r + 1 and list row r both stand for `Templates[r]`; row 0 is a header.
 * `EnableButtons` re-checks the viewer's rights whenever either selection moves. Set and Clear
 * write the object, rebuild the grid and set `Changed`; `Ok` records a replay entry only when
 * `Changed` is set.
 */
#include "game/forms/TGMEFlipDefs.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "core/Symbol_set_records.h"
#include "platform/Form_layout.h"
#include "platform/Graphics.h"
#include "game/Replay_recording.h"
#include "game/Game_visibility.h"
#include "game/Player_rights.h"
#include "render/General_graphics.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

// The single instance; the destructor clears it only when it still points at the object being
// destroyed.
TGMEFlipDefs* GMEFlipDefs = nullptr;

namespace {

constexpr int kRowHeight = 55;
// Widths of the template symbol, template description, partner symbol and partner description
// columns, 350 pixels in all.
constexpr int kColumnWidths[4] = {55, 120, 55, 120};

// Items get only enabled and selectable flags, so no cell can be edited in place.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The object's symbol at zoom level 2 of its set, drawn 2 pixels in from the cell's corner.
QTableWidgetItem* SymbolCell(int object)
{
    // An invalid object index gives an empty, picture-less cell rather than reading outside
    // `GameObjects`.
    auto* item = Cell(QString());
    if (!IsValidObject(object)) return item;
    const units_struct& o = GameObjects[static_cast<std::size_t>(object)];
    std::unique_ptr<TBitmap> picture;
    DrawSymbolBitmap(UnitSetKind, o.symbolSet, o.symbol, 2, picture);
    if (picture) {
        // With 55-pixel rows the picture is scaled to fit 51 by 51, keeping its aspect ratio,
        // which matches the grid's icon size.
        const int side = kRowHeight - 4;
        item->setData(Qt::DecorationRole, QPixmap::fromImage(picture->Image().scaled(side, side, Qt::KeepAspectRatio)));
    }
    return item;
}

}  // namespace

TGMEFlipDefs::TGMEFlipDefs(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEFlipDefs"));
    setWindowTitle(QStringLiteral("Flip Definitions"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(590, 340);

    DrawGrid = new QTableWidget(this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    DrawGrid->setGeometry(10, 10, 374, 320);
    DrawGrid->setColumnCount(4);
    DrawGrid->horizontalHeader()->hide();
    DrawGrid->verticalHeader()->hide();
    for (int c = 0; c < 4; ++c) DrawGrid->setColumnWidth(c, kColumnWidths[c]);
    DrawGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setIconSize(QSize(kRowHeight - 4, kRowHeight - 4));
    DrawGrid->setWordWrap(true);

    PlacedLabel(this, QStringLiteral("Templates:"), 394, 10, 186);
    lbUnits = new QListWidget(this);
    lbUnits->setObjectName(QStringLiteral("lbUnits"));
    lbUnits->setGeometry(394, 30, 186, 190);
    btnSetDef = PlacedButton(this, "btnSetDef", QStringLiteral("Set Definition"), 394, 228, 186);
    btnRemDef = PlacedButton(this, "btnRemDef", QStringLiteral("Clear Definition"), 394, 262, 186);
    btnOk = PlacedButton(this, "btnOk", QStringLiteral("Ok"), 490, 302, 90);

    connect(btnSetDef, &QPushButton::clicked, this, &TGMEFlipDefs::btnSetDefClick);
    connect(btnRemDef, &QPushButton::clicked, this, &TGMEFlipDefs::btnRemDefClick);
    connect(btnOk, &QPushButton::clicked, this, &TGMEFlipDefs::btnOkClick);
    // Both selection changes re-run the rights check, because Set needs a row in each control.
    connect(DrawGrid, &QTableWidget::currentCellChanged, this, [this] { EnableButtons(); });
    connect(lbUnits, &QListWidget::currentRowChanged, this, [this] { EnableButtons(); });
    hide();
}

TGMEFlipDefs::~TGMEFlipDefs()
{
    if (GMEFlipDefs == this) GMEFlipDefs = nullptr;
}

void TGMEFlipDefs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events, such as a window-system restore, leave the grid and `Changed` as
    // they are; only an explicit show resets them.
    if (!event->spontaneous()) FormActivate();
}

void TGMEFlipDefs::FormActivate()
{
    // Cleared on every opening, so `Ok` after an opening with no edits records nothing.
    Changed = false;
    FillGrid();
    // Row 0 is the header, so `SelectedTemplateRow` gives -1 and both buttons start disabled until
    // a template row is picked.
    DrawGrid->setCurrentCell(0, 0);
    lbUnits->clear();
    // Filled after `FillGrid`, so list row i names the same object as `Templates[i]`.
    for (int t : Templates) lbUnits->addItem(GetObjectDescription(t, false, false));
    EnableButtons();
}

void TGMEFlipDefs::EnableButtons()
{
    const int row = SelectedTemplateRow();
    const int chosen = lbUnits->currentRow();
    const bool own = row >= 0 && ViewerCommandsObject(Templates[static_cast<std::size_t>(row)]);
    // The list row is bounds-checked against `Templates`, since `currentRow` is -1 when nothing is
    // chosen.
    const bool ownChoice = chosen >= 0 && chosen < static_cast<int>(Templates.size()) &&
                           ViewerCommandsObject(Templates[static_cast<std::size_t>(chosen)]);
    btnSetDef->setEnabled(own && ownChoice);
    btnRemDef->setEnabled(own);
}

void TGMEFlipDefs::FillGrid()
{
    // The templates the viewer may see: another side's hidden templates are neither named nor
    // offered.
    std::vector<int> all, partners;
    ListTemplates(all, partners);
    Templates.clear();
    Partners.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (GetObjectVisibilityToViewer(all[i]) != 0) {
            Templates.push_back(all[i]);
            Partners.push_back(partners[i]);
        }
    // The current row is read before the contents are cleared, so a rebuild after Set or Clear
    // keeps the same row selected.
    const int keep = DrawGrid->currentRow();
    DrawGrid->clearContents();
    // One extra row for the header; with no visible templates the grid holds only the header.
    DrawGrid->setRowCount(static_cast<int>(Templates.size()) + 1);
    for (int c = 0; c < 4; ++c) {
        auto* header = new QTableWidgetItem(c == 1 ? QStringLiteral("Template") : c == 3 ? QStringLiteral("Flip To") : QString());
        header->setFlags(Qt::ItemIsEnabled);
        DrawGrid->setItem(0, c, header);
    }
    for (std::size_t i = 0; i < Templates.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const int partner = Partners[i];
        DrawGrid->setItem(row, 0, SymbolCell(Templates[i]));
        DrawGrid->setItem(row, 1, Cell(GetObjectDescription(Templates[i], false, false)));
        // A partner is drawn only when it exists and is visible. A hidden partner reads "(hidden
        // piece)", and a partner of -1 reads "-".
        const bool shown = partner >= 0 && GetObjectVisibilityToViewer(partner) != 0;
        DrawGrid->setItem(row, 2, shown ? SymbolCell(partner) : Cell(QString()));
        DrawGrid->setItem(row, 3, Cell(shown ? GetObjectDescription(partner, false, false)
                                       : partner >= 0 ? QStringLiteral("(hidden piece)") : QStringLiteral("-")));
    }
    // A remembered row past the new end, for example row 3 when only 2 templates remain (3 rows),
    // is not restored.
    if (keep >= 0 && keep < DrawGrid->rowCount()) DrawGrid->setCurrentCell(keep, 0);
}

int TGMEFlipDefs::SelectedTemplateRow() const
{
    // Converts a grid row to a `Templates` index: grid row 1 gives 0, and the header row 0 gives
    // -1.
    const int row = DrawGrid->currentRow() - 1;
    return row >= 0 && row < static_cast<int>(Templates.size()) ? row : -1;
}

void TGMEFlipDefs::btnSetDefClick()
{
    const int row = SelectedTemplateRow();
    const int chosen = lbUnits->currentRow();
    // The same checks as `EnableButtons` are repeated here, so the handler does nothing unless
    // both selections exist and both templates are the viewer's own.
    if (row < 0 || chosen < 0 || chosen >= static_cast<int>(Templates.size())) return;
    if (!ViewerCommandsObject(Templates[static_cast<std::size_t>(row)]) ||
        !ViewerCommandsObject(Templates[static_cast<std::size_t>(chosen)]))
        return;
    // Choosing the same template in both controls makes it its own partner; nothing here prevents
    // that.
    GameObjects[static_cast<std::size_t>(Templates[static_cast<std::size_t>(row)])].flipPartner =
        Templates[static_cast<std::size_t>(chosen)];
    // The rebuild refreshes the partner columns and keeps the selected row.
    FillGrid();
    Changed = true;
}

void TGMEFlipDefs::btnRemDefClick()
{
    const int row = SelectedTemplateRow();
    if (row < 0 || !ViewerCommandsObject(Templates[static_cast<std::size_t>(row)])) return;
    // -1 means no partner, which the grid shows as "-".
    GameObjects[static_cast<std::size_t>(Templates[static_cast<std::size_t>(row)])].flipPartner = -1;
    FillGrid();
    Changed = true;
}

void TGMEFlipDefs::btnOkClick()
{
    // One replay record covers every edit made during this opening.
    if (Changed) RecordFlipSettingsReplay();
    done(QDialog::Accepted);
}
