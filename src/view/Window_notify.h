// What the units below the main window tell it. The window's module implements these; they do
// nothing while no main window exists.
#pragma once

#include <QString>

// The Undo button: its hint becomes the caption of the step the next press undoes; enabled
// exactly when the text is not empty. Called after every change of an undo store.
void UpdateUndoButton(const QString& text);
// A map undo snapshot was read back: the window redraws the restored map.
void MapRestoredInWindow();
