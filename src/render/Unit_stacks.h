// The cached images of the stacks of game pieces on the map, and hit-testing through them.
//
// Every location that holds objects keeps three bitmaps of one size in HexUnitImages: [0] the
// stack's picture on black, [1] its mask (white where [0] is black, black elsewhere) and [2] its
// hit image (the silhouette of the pieces the viewer may pick, in the stack's hit id, on black).
// The renderer copies them into MapBuffer and ObjectHitBitmap at each redraw; a point is turned
// into objects by reading one pixel of ObjectHitBitmap (ObjectsAtPoint).
//
// Stacks are composed for the logged-on player: a piece he may not see (visibility 0) is drawn as
// its owner's hidden-piece symbol when the owner overrides hidden symbols and has one, else as its
// own hidden symbol, else not at all; never with facing marks, and with hit id 0, so that no
// click, drag, hover box or pop-up finds it. Pieces drawn in a stack are offset 3 pixels each
// (diagonally; along x for a stack of cards only), at most three steps.
#pragma once

#include <memory>
#include <vector>

class TBitmap;
class TCanvas;

// ---- the stack images' hit ids -----------------------------------------------------------------
// The last hit id handed out; 99 before a full rebuild.
int LastStackHitId();
void SetLastStackHitIdForTests(int id);

// The largest hit id handed out before a full rebuild starts again at 100.
constexpr int MaxStackHitId = 0xFFFFFF;

// Rebuilds the three images of the location from HexObjects[location], or frees them when the
// location holds nothing that is drawn. The pieces are drawn in OrderHexUnitsBySide's order, or in
// list order where the user ordered the stack (HasCustomStackOrder).
void PreDrawHexUnits(int location);
// The hit ids start again at 99, then PreDrawHexUnits for every location of the map; no mark is left waiting.
void PreDrawAllUnits();
// Builds the three images of the location from the listed objects with their symbols and sets
// (the counts tell a stack of cards only apart). Each build counts in StackBuildCount.
void RenderHexUnitStack(int location, int units, int cards, const std::vector<int>& objects,
                        const std::vector<int>& symbols, const std::vector<int>& sets);
// Copies the location's images with their top-left at buffer pixel (x, y): on MapBuffer and on
// ObjectHitBitmap the mask with AND, then the picture (hit image) with OR.
void DrawHexUnitImages(int location, int x, int y);
// The same onto the given picture and hit targets; a null target is left out.
void DrawHexUnitImagesOn(int location, int x, int y, TBitmap* picture, TBitmap* hits);
// The size of the location's stack images (0 x 0 when it has none).
void HexUnitImageSize(int location, int& w, int& h);
// The logged-on player's facing marks for one piece image W x H at (x, y) whose cell lies at
// (cellX, cellY). The cell is cellSize pixels wide, or the terrain set's cell at ZoomLevel when
// cellSize is below 0: a piece's picture apart from the map passes its own size, so that its
// marks do not follow the map's zoom. An arrow from the cell rim starts, on grids other than
// vertical hexes, where the line from the cell's middle at the facing meets the cell's edge.
void DrawUnitSymbol(TCanvas* canvas, int cellX, int cellY, int W, int H, int x, int y, int facing, int cellSize = -1);
// Reorders a stack by owner: the viewer's pieces first, then every other player's in index order,
// each by descending draw priority (pieces of one priority in list order); pieces of no listed
// player last. Symbols and sets follow.
void OrderHexUnitsBySide(std::vector<int>& objects, std::vector<int>& symbols, std::vector<int>& sets);

// True while pieces can be hidden from the viewer: some player uses hidden pieces and not every
// piece is revealed. Stacks then depend on where the viewer's pieces stand.
bool HiddenPiecesInForce();
// After a move or an undo: every stack is marked for rebuilding while hidden pieces are in force
// (rebuilt at once, or with the rest of the action's marks while a StackMarksCollected lives).
void RebuildStacksAfterMove();
// Rebuilds the stacks the game records and the symbol sets have marked (Stack_marks.h): every
// stack when all are marked, else the marked locations in the order they were marked. Nothing
// while a StackBuildsHeld lives: the marks wait.
void RebuildMarkedStacks();

// While one lives, marked stacks wait to be rebuilt: a game being opened has nobody to draw its
// pieces for until the log-on, and builds them once after it (PreDrawAllUnits, which answers
// every mark).
class StackBuildsHeld {
public:
    StackBuildsHeld();
    ~StackBuildsHeld();
    StackBuildsHeld(const StackBuildsHeld&) = delete;
    StackBuildsHeld& operator=(const StackBuildsHeld&) = delete;
};

// The stacks whose images were rebuilt since the renderer last drew them: their locations, or
// `all` when every stack was (or more were than the map has locations). The renderer redraws
// them with the next part of the view it draws, and empties the record after a whole pass.
struct RebuiltStacks {
    std::vector<int> locations;
    bool all = false;
};
RebuiltStacks& StacksRebuiltSinceDrawn();

// How many stack pictures were built since the start or the last ResetUnitStacksGlobals.
long long StackBuildCount();
// How many times stacks were rebuilt in the same time: a whole rebuild (PreDrawAllUnits) or one
// run over the marked locations counts once.
long long StackRebuildCount();

// Frees the working bitmaps and sets the record back to its start (tests, shut-down).
void ResetUnitStacksGlobals();
