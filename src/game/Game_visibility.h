// How much of a game piece a player may see: 2 fully, 1 at long range only, 0 hidden.
//
// The answer follows RevealAllObjects (every piece seen by everybody), game-master rights,
// ownership, the owner's "Use Hidden Pieces", the player's alliance list, hidden force pools and
// the player's search ranges measured from his nearest own piece on the map. Nothing is cached
// outside a VisibilityListing.
// An object, player, owner, pool or alliance index that is not valid answers 0 (2 with
// RevealAllObjects). Every list of objects shown to the logged-on player goes through
// GetObjectVisibilityToViewer.
#pragma once

#include <QString>

#include <vector>

// While one lives, the answers below look up each player's pieces in an index by location, built
// on first use, and search only within the player's ranges: a listing or a rebuild over many
// objects costs about one pass over the objects instead of one per object. Nothing may move, add
// or remove a piece while one lives. Listings nest; the innermost's end drops nothing.
class VisibilityListing {
public:
    VisibilityListing();
    ~VisibilityListing();
    VisibilityListing(const VisibilityListing&) = delete;
    VisibilityListing& operator=(const VisibilityListing&) = delete;
};

// The visibility of the object to the player.
int GetObjectVisibility(int object, int player);
// The visibility to the logged-on player, or to the whole table when nobody valid is logged on.
int GetObjectVisibilityToViewer(int object);
// The lowest visibility over the players without game-master rights (2 when there is none).
int GetVisibilityToAllPlayers(int object);
// Cells from the object's location to the nearest location of the map holding an object of the
// player (any kind); -1 when the player has nothing on the map or the object is not valid.
int DistanceToNearestOwnUnit(int player, int object);
// True when the object lists must show only the logged-on player's own objects: for a visitor;
// never for a game master; otherwise as soon as some player has a password.
bool OwnObjectsOnly();
// The objects of the location (its HexObjects list, in order) that the viewer may see, each with
// its description; cards only with includeCards. A location outside the lists gives empty lists.
void GetVisibleObjectsAtHex(int location, std::vector<int>& objects, std::vector<QString>& texts, bool includeCards);
