// Steps the linked tests share: they drive the main window as a user does.
#pragma once

#include <Qt>

class TMainForm;

// Answers "No" to the questions a command that replaces the open document asks first.
void AnswerNoToSaving();
// The view centred on the location and the button pressed and released over its centre.
void ClickOnMap(TMainForm* form, int location, Qt::MouseButton button);
