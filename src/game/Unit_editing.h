// The operations behind the units and templates editor: which objects its list shows, the text of
// a list entry, linking a new unit to a matching template, re-applying a template to the units
// made from it, reading a numeric action value and the step of the facing arrows.
//
// Lists shown to a player never hold what he may not see: an object whose visibility to the
// viewer is 0 is left out, and while only own objects may be shown, so is every object of another
// owner.
#pragma once

#include <QString>

#include <vector>

// True when the editor's list shows the object. filter: a location (-1 none); selectedPlayer: the
// player chosen in the list's player filter (-1 none); templates: Templates mode (only kind 4),
// else Units mode (neither cards nor templates). A game master whose own name is chosen sees the
// objects of every owner; the location filter holds for him too.
bool EditorListsObject(int object, int filter, int selectedPlayer, bool templates);
// Every object EditorListsObject accepts, in store order.
std::vector<int> EditorObjectList(int filter, int selectedPlayer, bool templates);
// ID + " " + type name; in Units mode followed by "  (Loc: " + location + ")" for an object on
// the map. "" for an object that is not valid.
QString EditorEntryText(int object, bool templates);

// The template with the object's owner, symbol, set and description, made as a copy of the object
// (kind 4, off the map) when there is none; the object's template link is set to it. A template
// made here is recorded as added (template). Answers the template, -1 for an object that is not
// valid.
int LinkObjectToTemplate(int object);
// Copies the template over every object linked to it, in store order, except that each keeps its
// own ID, type name, owner, kind, location, both coordinate pairs and template link; the stacks
// of those on the map are marked for rebuilding. Answers the objects updated (nothing for an
// object that is no template).
std::vector<int> UpdateUnitsFromTemplate(int templateObject);

// A numeric action value: digits only, fitting a signed 32-bit integer ("007" is 7). False, value
// untouched, for anything else ("", "12a", "-3", "99999999999").
bool ParseNumericActionValue(const QString& text, int& value);
// The facing arrows' step: 45 degrees on a square grid, else 30.
int FacingStep();
// "Auto Flip: -", or "Auto Flip: " + the partner's ID + " " + type name.
QString AutoFlipText(int object);
