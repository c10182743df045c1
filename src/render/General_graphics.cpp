// Picture routines of the program: picture files by name, symbol, piece, card and pool images.
#include "render/General_graphics.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Paths.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_shapes.h"
#include "render/Unit_stacks.h"
#include "state/View_state.h"

#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Paints the whole bitmap in one colour with a solid brush, so a freshly recreated bitmap starts
// from a known ground before anything is drawn on it.
void FillWith(TBitmap* b, TColor colour)
{
    TCanvas* c = b->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = colour;
    c->FillRect(Rect(0, 0, b->Width(), b->Height()));
}

}  // namespace

// ---- bitmaps -------------------------------------------------------------------------------------

void RecolourBrushPattern(const TBitmap* pattern, TColor pen, TColor brush, std::unique_ptr<TBitmap>& out)
{
    if (!pattern) return;
    // out is kept and reused when it already has the pattern's size and is 24-bit; otherwise it is
    // replaced.
    if (!out || out->Width() != pattern->Width() || out->Height() != pattern->Height() ||
        out->PixelFormat() != pf24bit) {
        out.reset();
        out = std::make_unique<TBitmap>(pattern->Width(), pattern->Height(), pf24bit);
    }
    TCanvas* c = out->Canvas();
    c->CopyMode = cmSrcCopy;
    c->Draw(0, 0, pattern);
    // The pattern is copied first, so a pattern with other colours stays as copied and only a
    // black-and-white one is recoloured.
    if (!IsBitmapBlackAndWhite(pattern)) return;
    for (int y = 0; y < out->Height(); ++y)
        for (int x = 0; x < out->Width(); ++x)
            c->SetPixel(x, y, (c->Pixel(x, y) & 0xFFFFFF) == clBlack ? pen : brush);
}

// ---- picture files -------------------------------------------------------------------------------

QString GetDataSubFolder(char code)
{
    // The code is matched case-sensitively, so any other letter, 'i' included, gives the Pictures
    // folder.
    switch (code) {
    case 'I': return ProgramFolder + QStringLiteral("Icons/");
    case 'L': return ProgramFolder + QStringLiteral("Leaders/");
    case 'N': return ProgramFolder + QStringLiteral("Nation-Force/");
    case 'S': return ProgramFolder + QStringLiteral("System/");
    case 'W': return ProgramFolder + QStringLiteral("Weapons/");
    default: return ProgramFolder + QStringLiteral("Pictures/");
    }
}

QString GetHelpFolder() { return ProgramFolder + QStringLiteral("Help Files/"); }

// Each pass looks in four places in turn: the path itself, the name with that pass's extension,
// the code's sub-folder, then a recursive search under ProgramFolder. For example "tank" has a
// short extension, so pass 0 looks for "tank.JPG" and pass 1 looks for "tank.BMP".
bool LoadPicture(TBitmap* bitmap, QString& name, char subFolderCode)
{
    if (!bitmap || name.isEmpty()) return false;
    const QString ext0 = ExtractFileExt(name);
    const bool shortExt = ext0.length() < 4;
    // With a short extension the existing one is replaced, not appended to.
    QString path = shortExt ? ChangeFileExt(name, QStringLiteral(".JPG")) : name;
    QString found;
    for (int pass = 0; pass < 2 && found.isEmpty(); ++pass) {
        const QString ext = ExtractFileExt(path);
        // own differs from path only once path has been switched to ProgramFolder + fileName.
        const QString own = ChangeFileExt(name, ext);
        const QString fileName = ExtractFileName(own);
        if (LocalFileExists(path)) {
            found = path;
        } else if (LocalFileExists(own)) {
            found = own;
        } else if (subFolderCode != 0 && LocalFileExists(GetDataSubFolder(subFolderCode) + fileName)) {
            found = GetDataSubFolder(subFolderCode) + fileName;
        } else {
            QStringList hits;
            // The first hit of the recursive search that exists is taken.
            FindFilesRecursive(ProgramFolder + fileName, hits);
            for (const QString& h : hits)
                if (LocalFileExists(h)) {
                    found = h;
                    break;
                }
        }
        if (!found.isEmpty()) break;
        if (LocalFileExists(ProgramFolder + fileName)) {
            // Only the next pass can use this path, so on the last pass the loop ends with nothing
            // found.
            path = ProgramFolder + fileName;   // the next pass loads it
        } else if (pass == 0 && shortExt) {
            path = ChangeFileExt(path, ext.toUpper() == QStringLiteral(".BMP") ? QStringLiteral(".JPG")
                                                                                : QStringLiteral(".BMP"));
        } else {
            return false;
        }
    }
    // name is rewritten only after a successful load, so a failed load leaves the caller's name as
    // it was.
    if (found.isEmpty()) return false;
    if (!bitmap->LoadFromFile(ToLocalPath(found))) return false;
    name = found;
    return true;
}

// ---- symbols and game pieces -----------------------------------------------------------------------

void DrawSymbolBitmap(int kind, int setIndex, int symbol, int zoom, std::unique_ptr<TBitmap>& bitmap)
{
    // A negative symbol, a missing set or missing per-zoom bounds all give a 60 x 60 cleared
    // bitmap.
    if (symbol < 0) {
        ClearBitmap(bitmap, 60, 60);
        return;
    }
    const symbol_data* set = nullptr;
    if (kind == TerrainSetKind) {
        if (!TerrainSymbolSets.empty()) {
            // A terrain set index out of range falls back to set 0. A unit set index below 0 takes
            // CurUnitSet, and a unit index out of range gives no set.
            if (setIndex < 0 || setIndex >= static_cast<int>(TerrainSymbolSets.size())) setIndex = 0;
            set = &TerrainSymbolSets[setIndex];
        }
    } else {
        if (setIndex < 0) setIndex = CurUnitSet;
        if (setIndex >= 0 && setIndex < static_cast<int>(UnitSymbolSets.size())) set = &UnitSymbolSets[setIndex];
    }
    if (!set || symbol >= static_cast<int>(set->Symbols.size()) || set->ZoomCount <= 0) {
        ClearBitmap(bitmap, 60, 60);
        return;
    }
    // Example: with ZoomCount 4, a zoom of -1 or 7 becomes level 3.
    if (zoom < 0 || zoom >= set->ZoomCount) zoom = set->ZoomCount - 1;
    const symbol_data_struct& s = set->Symbols[symbol];
    // Every per-zoom bounds vector must reach the zoom level, or there is nothing to copy.
    if (zoom >= static_cast<int>(s.Left.size()) || zoom >= static_cast<int>(s.Top.size())
        || zoom >= static_cast<int>(s.Right.size()) || zoom >= static_cast<int>(s.Bottom.size())) {
        ClearBitmap(bitmap, 60, 60);
        return;
    }

    // The source rectangle and the bitmap's size. A terrain picture is one pixel larger than its
    // cell each way (its cell is stretched onto it); a unit picture is its cell, pixel for pixel.
    TRect src;
    int w, h;
    const bool terrain = kind == TerrainSetKind;
    if (terrain) {
        // Example: Left 10, Top 20 and a cell size of 32 give the source (10,20,42,52) and a 33 x
        // 33 bitmap. CopyRect stretches the cell onto the bitmap.
        const int c = zoom < static_cast<int>(set->CellSizes.size()) ? set->CellSizes[zoom]
                                                                       : s.Right[zoom] - s.Left[zoom] + 1;
        src = Rect(s.Left[zoom], s.Top[zoom], s.Left[zoom] + c, s.Top[zoom] + c);
        w = h = c + 1;
    } else {
        // Right and Bottom are inclusive, so Left 0 and Right 39 give a width of 40.
        src = Rect(s.Left[zoom], s.Top[zoom], s.Right[zoom] + 1, s.Bottom[zoom] + 1);
        w = src.Width();
        h = src.Height();
    }
    // The first sheet alone decides whether the whole bitmap is 1-bit.
    const bool mono = !set->Sheets.empty() && set->Sheets[0].Sheet && set->Sheets[0].Sheet->Monochrome();
    RecreateBitmap(bitmap, w, h, mono ? 1 : 24);
    // The drawing starts from black. Masks are then ANDed in (cmSrcAnd) and the sheet is ORed over
    // them (cmSrcPaint).
    FillWith(bitmap.get(), clBlack);
    if (w <= 0 || h <= 0) return;

    TCanvas* c = bitmap->Canvas();
    const TRect whole = Rect(0, 0, w, h);
    // The hex mask applies only to hex-shaped terrain of set 0, and only when a mask exists for
    // the zoom level.
    if (terrain && set->HexShaped != 0 && set == &TerrainSymbolSets[0] && zoom < static_cast<int>(HexMasks.size())
        && HexMasks[zoom]) {
        c->CopyMode = cmSrcAnd;
        c->CopyRect(whole, HexMasks[zoom]->Canvas(), Rect(0, 0, HexMasks[zoom]->Width(), HexMasks[zoom]->Height()));
    }
    if (zoom < static_cast<int>(set->Sheets.size())) {
        const unit_symbol_struct& sheet = set->Sheets[zoom];
        if (sheet.Mask) {
            c->CopyMode = cmSrcAnd;
            c->CopyRect(whole, sheet.Mask->Canvas(), src);
        }
        if (sheet.Sheet) {
            c->CopyMode = cmSrcPaint;
            c->CopyRect(whole, sheet.Sheet->Canvas(), src);
        }
    }
    // Copy mode is set back to cmSrcCopy so that later draws on this canvas copy plainly.
    c->CopyMode = cmSrcCopy;
}

void DrawUnitImage(int object, bool honourFacing, std::unique_ptr<TBitmap>& bitmap)
{
    // An invalid object keeps symbol -1, which gives the 60 x 60 cleared picture.
    const bool valid = object >= 0 && object < static_cast<int>(GameObjects.size());
    int symbol = -1, set = -1, facing = 0, owner = -1;
    if (valid) {
        const units_struct& o = GameObjects[object];
        symbol = o.symbol;
        set = o.symbolSet;
        facing = o.facing;
        owner = o.owner;
    }
    (void)owner;

    // Facing mode: 0 plain, 1 rotated, 2 with facing marks.
    int mode = 0;
    const int player = GameData.CurrentPlayer;
    // Example: flags 6 give mode 2. Flags 3 give mode 1, because bit 1 is tested first. A zero
    // mode or zero flags leave the picture plain.
    if (honourFacing && valid && player >= 0 && player < static_cast<int>(GameData.FacingSets.size())) {
        const facing_set_struct& fs = GameData.FacingSets[player];
        if (fs.mode != 0 && fs.flags != 0) {
            if (fs.flags & 1)
                mode = 1;
            else if (fs.flags & (2 | 4 | 8 | 16))
                mode = 2;
        }
    }

    std::unique_ptr<TBitmap> work;
    // Zoom level 2 is always asked for; a set with fewer levels gives its last level.
    DrawSymbolBitmap(UnitSetKind, set, symbol, 2, work);
    // The result keeps the size of the symbol picture whichever mode is used.
    RecreateBitmap(bitmap, work->Width(), work->Height(), 24);

    if (mode == 1) {
        TBitmap rotated(0, 0, pf24bit);
        RotateBitmap(facing, work.get(), &rotated, clBlack);
        const int w = bitmap->Width(), h = bitmap->Height();
        const int rw = rotated.Width(), rh = rotated.Height();
        if (rw <= w && rh <= h) {
            StretchWhole(&rotated, bitmap.get());
        } else if (rw > 0 && rh > 0) {
            // A rotated picture larger than the bitmap has its centre cropped. For example, 56 x
            // 56 into 40 x 40 gives offsets of 8 and the source (8,8,48,48).
            const int xo = rw > w ? (rw - w) / 2 : 0;
            const int yo = rh > h ? (rh - h) / 2 : 0;
            bitmap->Canvas()->CopyMode = cmSrcCopy;
            bitmap->Canvas()->CopyRect(Rect(0, 0, w, h), rotated.Canvas(), Rect(xo, yo, rw - xo, rh - yo));
        }
    } else {
        // The facing marks of the piece laid out in a cell of the picture's own size, whatever the
        // map's zoom.
        const int w = work->Width(), h = work->Height();
        // The marks are drawn onto work before the copy, so they appear in the result.
        if (mode == 2) DrawUnitSymbol(work->Canvas(), 0, 0, w, h, 0, 0, facing, std::max(w, h));
        StretchWhole(work.get(), bitmap.get());
    }
}

void DrawUnitThumbnail(std::unique_ptr<TBitmap>& bitmap, int object, int width, int height, TColor background)
{
    // The background fills the whole cell, so an empty picture leaves only the background colour.
    RecreateBitmap(bitmap, width, height, 24);
    FillWith(bitmap.get(), background);
    std::unique_ptr<TBitmap> picture;
    DrawUnitImage(object, true, picture);
    TBitmap fitted(0, 0, pf24bit);
    StretchBitmap(picture.get(), &fitted, width, height, true);
    // Example: a 64 x 64 cell with a 64 x 48 fitted picture gives x 0 and y 8.
    const int x = (width - fitted.Width()) / 2;
    const int y = (height - fitted.Height()) / 2;
    if (!fitted.Empty()) {
        bitmap->Canvas()->CopyMode = cmSrcCopy;
        bitmap->Canvas()->CopyRect(Rect(x, y, x + fitted.Width(), y + fitted.Height()), fitted.Canvas(),
                                   Rect(0, 0, fitted.Width(), fitted.Height()));
    }
}

void DrawCardImage(int card, int cardGroup, bool showBack, int width, int height, std::unique_ptr<TBitmap>& bitmap)
{
    std::unique_ptr<TBitmap> picture;
    bool cardBackFile = false;
    if (card >= 0 && card < static_cast<int>(GameObjects.size())) {
        const units_struct& o = GameObjects[card];
        // Only an object of kind ObjectCard with a symbol of 0 or more uses its symbol. Symbol 0
        // of its set serves as the back, at the last zoom level (-1).
        const int symbol = o.kind == ObjectCard ? o.symbol : -1;
        if (symbol >= 0)
            DrawSymbolBitmap(UnitSetKind, o.symbolSet, showBack ? 0 : symbol, -1, picture);
        else
            cardBackFile = true;
    } else if (cardGroup >= 0 && cardGroup < static_cast<int>(CardContainers.size())) {
        int first = -1;
        // The group's back comes from the first card of that group in GameObjects order.
        for (int i = 0; i < static_cast<int>(GameObjects.size()) && first < 0; ++i)
            if (GameObjects[i].kind == ObjectCard && GameObjects[i].cardGroup == cardGroup) first = i;
        if (first >= 0)
            DrawSymbolBitmap(UnitSetKind, GameObjects[first].symbolSet, 0, -1, picture);
        else
            cardBackFile = true;
    } else {
        cardBackFile = true;
    }
    if (cardBackFile) {
        picture = std::make_unique<TBitmap>(0, 0, pf24bit);
        const QString back = ProgramFolder + QStringLiteral("sys images/card back.bmp");
        // When the file is absent the picture stays 0 x 0.
        if (LocalFileExists(back)) picture->LoadFromFile(ToLocalPath(back));
    }
    // A negative width or height makes both sizes come from the picture.
    if (width < 0 || height < 0) {
        width = picture->Width();
        height = picture->Height();
    }
    RecreateBitmap(bitmap, width, height, 24);
    StretchWhole(picture.get(), bitmap.get());
}

void DrawForcePoolImage(int kind, int pool, int width, int height, int border, TColor borderColour,
                        std::unique_ptr<TBitmap>& bitmap)
{
    // Any kind other than 1 leaves the bitmap untouched.
    if (kind != 1) return;
    QString file;
    if (pool >= 0 && pool < static_cast<int>(GameData.ForcePoolList.size())) file = GameData.ForcePoolList[pool].icon;
    // A missing icon is looked for by the same file name under "sys images/", and otherwise
    // forcepool.bmp is used.
    if (file.isEmpty() || !LocalFileExists(file)) {
        const QString inSys = ProgramFolder + QStringLiteral("sys images/") + ExtractFileName(file);
        file = !ExtractFileName(file).isEmpty() && LocalFileExists(inSys)
                   ? inSys
                   : ProgramFolder + QStringLiteral("sys images/forcepool.bmp");
    }
    // When no file is found or the load fails, the bitmap is left as it was.
    if (!LocalFileExists(file)) return;
    TBitmap picture;
    if (!picture.LoadFromFile(ToLocalPath(file))) return;
    RecreateBitmap(bitmap, width, height, 24);
    FillWith(bitmap.get(), borderColour);
    // Example: 50 x 50 with a border of 3 stretches the picture into (3,3,47,47). A border too
    // large for the size leaves only the border colour.
    if (width - 2 * border > 0 && height - 2 * border > 0 && !picture.Empty()) {
        bitmap->Canvas()->CopyMode = cmSrcCopy;
        bitmap->Canvas()->CopyRect(Rect(border, border, width - border, height - border), picture.Canvas(),
                                   Rect(0, 0, picture.Width(), picture.Height()));
    }
}

// ---- map window routines -------------------------------------------------------------------------

void SetSingleHexHighlight(int location, TColor colour)
{
    // Both lists are replaced whole, one entry each, so they stay parallel.
    MapData.HighlightHexes = {location};
    MapData.HighlightColours = {static_cast<std::int32_t>(colour)};
}

void PlacePopupRect(int x, int y, int width, int height, int margin, int& left, int& top)
{
    // The pop-up goes left of the point first, then right, each centred on y but not higher than
    // 2. Example: x 100, width 80 and margin 10 give left 10; y 30 and height 40 give top 10.
    const bool roomLeft = x - (width + margin) >= 2;
    // Room on the right is only checked when there is none on the left.
    const bool roomRight = !roomLeft && margin + x + width < MapWinWidth;
    if (roomLeft || roomRight) {
        left = roomLeft ? x - (margin + width) : x + margin;
        top = std::max(y - height / 2, 2);
        return;
    }
    // With no room at either side the pop-up is pinned to x 2 and placed above the point, then
    // below it, else at the top.
    left = 2;
    if (y - (height + margin) >= 2)
        top = y - (height + margin);
    else if (y + margin + height < MapWinHeight)
        top = y + margin;
    else
        top = 2;
}
