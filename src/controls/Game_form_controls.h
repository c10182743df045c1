// Small controls the game's set-up windows share: a caption placed at a spot, and check-list rows.
#pragma once

#include <QString>

class QLabel;
class QListWidget;
class QWidget;

// A one-line caption w pixels wide at (x, y) of the parent.
QLabel* PlaceCaption(QWidget* parent, const QString& text, int x, int y, int w);
// Appends an unticked row that the user can tick.
void AddCheckRow(QListWidget* list, const QString& text);
// Ticks or clears every row.
void TickAllRows(QListWidget* list, bool on);
// True when some row is ticked.
bool AnyRowTicked(const QListWidget* list);
