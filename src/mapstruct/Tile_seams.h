// Joining lines and sides across the edges of the tiles of an assembled map: every hex-line and
// hex-side entry on the left column and the top row of a placed tile that has no continuation in
// the neighbouring tile is connected to the nearest entry of its class in another tile, at most
// four cells away (GridDistance). Lines get entries along a short location path; sides a chain
// routed by the side router. The searches look only at the locations within four rows and columns
// of the entry, in index order.
#pragma once

#include <array>
#include <vector>

// The whole pass: every hex-lines layer, then every hex-sides layer of the draw order; with
// addOverlays the overlay symbols of the locations touched.
void JoinTessellarSeams(int addOverlays);
void JoinLineSeams(int layer, std::vector<int>& lineLocations);
void JoinSideSeams(int layer, std::vector<int>& sideLocations);
void JoinLineAtHex(int layer, int location, std::vector<int>& lineLocations);

// The path (location first) to the nearest entry of the type's class in another tile; of equal
// paths the one met last in index order. Its length, 0 when none.
int FindLineContinuation(int location, int lineType, int layer, std::vector<int>& path);
// 1 when the line between neighbours a and b (type t or of its class) is stored in both with the
// masks of that step; 0 when not; -1 when b is not a neighbour of a. Layer -1: GetOrCreateLayer(2).
int LinesConnectAcross(int a, int b, int lineType, int layer);

// The path to the nearest side entry of the type's class in another tile (of equal paths the
// first); the type of that entry, -1 when none; side type 2 is never continued (0, empty path).
int FindSideContinuation(int location, int sideType, int layer, std::vector<int>& path);
// Which of the six sides around a location carry a side of the type (classFlag 1: of its class),
// read in the hex-rows layout: index = keypad direction of the side (1, 3, 4, 6, 7, 9). A
// neighbour off the map has no sides.
void GetHexSideFlags(int location, int sideType, int layer, std::array<bool, 10>& flags, int classFlag);
// The side connections of the location's sides of the type to neighbours in other tiles.
int CountSideLinksAcrossSeam(int location, int sideType, int layer);
// For each side entry of the location (entries laid meanwhile too) whose run has no link into
// another tile of an assembled map: a chain of its type routed to the nearest side of its class in
// another tile; the owners of the sides laid are appended to the list. Nothing off the map.
void JoinSideRunsAtHex(int location, int layer, std::vector<int>& sideLocations);
