// The object store and the index of the objects on the map.
//
// Every unit, card and template lives in GameObjects and is referred to by its index; a freed
// object keeps its slot with kind -1, so indices stay valid while a game is open. The on-map index
// is OnMapObjects (drawing order, first drawn first; it may still hold objects that have left the
// map, so every reader filters by location) and HexObjects (per location, its objects in
// OnMapObjects order; empty until first built, then one list per location).
//
// Invariants kept here: an object's entry in HexObjects[l] exists only while its location is l;
// OnMapObjects holds each object at most once. Indices stored in records (owner, pool, group,
// template, partner, location) are checked before they are followed: an index that is not valid
// makes an operation do nothing or answer its sentinel.
#pragma once

#include <QString>

#include <vector>

// True when 0 <= object < the number of objects.
bool IsValidObject(int object);
// True when 0 <= location < MapHexCount.
bool IsValidLocation(int location);

// ---- objects ---------------------------------------------------------------------------------

// Appends an object of the kind with the defaults of a new object; answers its index. A unit's
// type name is "Game Piece " + the number of units now in the store; other kinds get "Card".
int NewObject(int kind);
// Copies the shared values of source into target (a negative target first appends a new unit).
// Answers target, or -1 when the source or the target is not valid (nothing is appended then).
int CopyObject(int source, int target);
// Turns the object into its flip partner, keeping its own kind, owner, ID, type name, location
// and points. 1 done, -1 object not valid, -2 the partner is not valid or a free slot.
int FlipObject(int object);
// CopyObject(source, target) except that the target keeps its kind, owner, ID, type name,
// location and both coordinate pairs. Nothing when either is not valid.
void CopyObjectKeepingIdentity(int source, int target);
// Takes the object off the map and out of every card pile and frees its slot (kind -1); objects
// made from it or flipping to it lose that link. The slot keeps its index.
void DeleteObject(int object);
// "-" for an object that is not valid; a card gives its card name; else ID + " " + type name, with
// the pool name in brackets and " [Loc:" + location (or " -") + "]" when asked.
QString GetObjectDescription(int object, bool withLocation, bool withForcePool);
int CountObjectsOfKind(int kind);
// Every template (kind 4) in store order, with its flip partner.
void ListTemplates(std::vector<int>& templates, std::vector<int>& partners);
// The first template with the object's owner, symbol, set and description text; -1 when none.
int FindTemplateOfObject(int object);
// The object's unit set and symbol; -1, -1 for an object that is not valid.
void GetObjectSymbol(int object, int& set, int& symbol);
// The units (kind 1) or cards (kind 2) of the list in list order; answers their count.
int FilterUnits(const std::vector<int>& objects, std::vector<int>& units);
int FilterCards(const std::vector<int>& objects, std::vector<int>& cards);
// Position of the object's template in its owner's drawing priority; 99999 when absent.
int GetDrawPriority(int object);
// The stack symbol the player gave the object's template; -1, -1 when there is none.
void GetStackSymbol(int player, int object, int& set, int& symbol);

// ---- locations -------------------------------------------------------------------------------

// Puts the object on a location of the map (taking it off its old one first). With putLast it
// becomes the last-drawn object and the location's list is rebuilt and re-rendered; without it
// the caller rebuilds.
void PlaceObjectAtHex(int object, int location, bool putLast);
// location := -1 and out of its location's list; true when it stood on a location of the map.
bool TakeObjectOffHex(int object, bool redraw);
// Takes every object off the map and re-renders each location left once.
void RemoveObjectsFromMap(const std::vector<int>& objects);
// Position in the location's list; -1 object not valid or not listed, -2 location not valid,
// -3 HexObjects not built.
int IndexInHexList(int object, int location);
// The objects standing at the location in drawing order: filter 1 units, 2 cards, else all.
void GetObjectsAtLocation(int location, int filter, std::vector<int>& objects);
// Rebuilds the list of one location (or of all, -1) from OnMapObjects; builds HexObjects first
// when it is empty.
void RebuildHexObjectList(int location, bool redraw);
// OnMapObjects := every object on the map in store order, then every list rebuilt (not in the
// map-building and tile-map editions).
void RebuildOnMapObjects();
// The same lists without building a stack picture: every location's pictures are freed (a game
// just read lists its pieces before anyone is logged on to see them).
void ListOnMapObjects();
void MoveObjectInDrawOrder(int object, bool toEnd, bool rebuild);
void MoveObjectsInDrawOrder(const std::vector<int>& objects, bool toEnd);
// The listed units of the location take the listed order in OnMapObjects, in the places the first
// of them held: the other objects (cards, hidden units) keep theirs. With custom the location keeps
// that order when its stack is drawn (CustomOrderHexes), else it is drawn by side again. Objects
// not standing there are ignored; the stack is rebuilt. No undo step, no replay entry.
void SetStackUnitOrder(int location, const std::vector<int>& units, bool custom);

bool NoObjectsOnMap();
bool MapAndUnitSetsReady();
bool MapOrUnitSetsLoaded();
