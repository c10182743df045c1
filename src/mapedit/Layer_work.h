// The work of the layer windows, callable without a window: the display order as the windows
// list it (top-most first), adding, renaming and deleting layers, merging layers of one kind, and
// moving or deleting chosen kinds of items between layers (with the rotation symbols put back).
//
// Every change to what the map file stores sets MapModified. Deleting keeps the order of the
// other layers; a layer made by a merge goes on top.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// ---- the display order, top-most first -------------------------------------------------------

// LayerDrawOrder read from its last entry to its first.
std::vector<int> ListedLayersTopFirst();
// LayerDrawOrder becomes the list read backwards.
void SetOrderFromListed(const std::vector<int>& listed);
// Swaps entries i and j of the list and writes the order from it; false (nothing changed) when
// either index lies outside the list or they are equal.
bool SwapListedLayers(std::vector<int>& listed, int i, int j);

// ---- adding, naming, deleting ---------------------------------------------------------------

// A new layer of kind 1, 2, 3 or 5 on top of the display order; -1 for another kind or when the
// store refuses. numberEvery: the name gets " " + n when it is the n-th (n > 1) layer of its
// kind; otherwise only symbols and text layers are numbered.
int AddNamedLayer(int kind, bool numberEvery);
// A new image layer "Image", switched off, on top of the display order.
int AddEmptyImageLayer();
// A new objects layer pinned to the zoom level, on top of the display order; -1 when refused.
int AddObjectsLayerAt(int level);
// Frees the slot and takes only it out of the display order. The current layer is refused.
bool DeleteLayerKeepOrder(int slot);
// Name, description, on/off flag and zoom range of a layer; each marks the map modified when it
// changes something.
void SetLayerName(int slot, const QString& name);
void SetLayerDescription(int slot, const QString& text);
void SetLayerOn(int slot, bool on);
void SetLayerZoomRange(int slot, int from, int to);
// Layers of the kind in the display order.
int CountLayersOfType(int kind);

// ---- merging ---------------------------------------------------------------------------------

// The layers of the kind in the display order, top-most first.
std::vector<int> MergeCandidatesOf(int kind);
// Appends the contents of every source (other than the destination) to the destination, location
// by location, keeping duplicates. destination -1: a new layer of the kind named `newName`, put in
// the display order where the lowest source stands (just below it; on top without sources), the
// rest of the order kept. With deleteSources the sources are freed and leave the display order; when the current
// layer is among them the destination becomes current. Returns the destination, -1 when no
// destination could be had (kind not 1, 2, 3 or 5, or a destination of another kind).
int MergeLayers(int kind, const std::vector<int>& sources, int destination, const QString& newName,
                bool deleteSources);

// ---- moving items -----------------------------------------------------------------------------

// The kinds of item a layer holds, in the order first met (locations in index order): kind 1
// one row per symbol name (the first index found), 2 and 3 one row per line or side type (the
// definition's name), 5 one row per text entry (value -1).
void ListLayerItemKinds(int kind, int layer, std::vector<int>& values, QStringList& names);
// Moves (move true) or deletes the chosen items of the source at every location. Symbols match by
// name, lines and sides by type (an entry goes with every equal entry of its location, one copy
// arriving), texts by their text. Returns the number of items taken from the source, -1 when
// refused (a layer of the wrong kind, source = destination when moving, nothing chosen).
int MoveLayerItems(int kind, int source, int destination, const std::vector<int>& values,
                   const QStringList& names, bool move);
// Puts back, in the layers, the symbol each rotation symbol was made from: a symbol named
// "<SysURS " + index + "-..." becomes that index when it is a symbol of the terrain set. Returns
// the number replaced.
int ReplaceRotationSymbols(const std::vector<int>& layers);
