/*
 * Gives every caption a fixed 18-pixel height. List rows are added unchecked but user-checkable,
 * and the tick helpers walk every row of the list.
 */
#include "controls/Game_form_controls.h"

#include <QLabel>
#include <QListWidget>

QLabel* PlaceCaption(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 18);
    return l;
}

void AddCheckRow(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

void TickAllRows(QListWidget* list, bool on)
{
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool AnyRowTicked(const QListWidget* list)
{
    // Stops at the first checked row; an empty list answers false.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) return true;
    return false;
}
