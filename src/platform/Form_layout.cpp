/*
 * Creates child widgets of a parent at given positions, each with a fixed height for its widget
 * type, and gives a table widget a read-only list style in which one whole row is selected at a
 * time. Each created widget is given the parent, which Qt makes its owner.
 */
#include "platform/Form_layout.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Heights are fixed in pixels; callers choose only the position and the width.
constexpr int kLabelHeight = 18;
constexpr int kButtonHeight = 28;
constexpr int kCheckBoxHeight = 22;

}  // namespace

QLabel* PlacedLabel(QWidget* parent, const QString& text, int x, int y, int width, const char* name)
{
    auto* l = new QLabel(text, parent);
    // Labels may be unnamed: a null name leaves the object name unset.
    if (name) l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, width, kLabelHeight);
    return l;
}

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& text, int x, int y, int width)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, width, kButtonHeight);
    return b;
}

QCheckBox* PlacedCheckBox(QWidget* parent, const char* name, const QString& text, int x, int y, int width)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, width, kCheckBoxHeight);
    return b;
}

void SetUpRowListGrid(QTableWidget* grid)
{
    // The last column takes the spare width, rows have no number header, cells cannot be edited,
    // and a click selects one whole row.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
}
