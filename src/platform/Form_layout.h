// Controls placed at fixed positions, for forms laid out in code: each is created on its parent,
// named (when a name is given) and put at x, y with the given width and the usual height.
#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

QLabel* PlacedLabel(QWidget* parent, const QString& text, int x, int y, int width, const char* name = nullptr);
QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& text, int x, int y, int width);
QCheckBox* PlacedCheckBox(QWidget* parent, const char* name, const QString& text, int x, int y, int width);

// A grid that lists one item a row: no row numbers, whole rows selected one at a time, nothing
// edited in place, texts on one line, the last column taking the rest of the width.
void SetUpRowListGrid(QTableWidget* grid);
