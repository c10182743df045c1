// What a text layer's whole pass wrote, kept as a picture of the target's size for the next pass
// over the same view, when the layer's texts in view need more stamps than their budget keeps.
// Every text is written in one colour, pixel for pixel, with nothing read from the target, so
// what the layer writes over a whole pass does not depend on what lies below it: the picture
// (per pixel the colour written, as an index into the colours of the pass, 0 where no text
// writes) is written at the layer's place in the drawing order on a redraw of that view, and the
// texts are not found again.
#pragma once

#include "platform/Graphics.h"
#include "render/Draw_layers.h"
#include "render/Render_pass.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace text_units {

// What a text layer's whole pass writes depends on, beside the pass's locations and their pixels:
// the layer, its texts (the lists' revision), the zoom slot, its cell size, the largest size a
// text is drawn at, and the target's rows.
struct TextPassKey {
    int slot = -1;
    std::uint64_t revision = 0;
    std::uint64_t sizes = 0;   // the texts' sizes at the zoom's slot still pending (0: as stored)
    int zoom = 0, cell = 0, largest = 0;
    int width = 0, height = 0;
    qsizetype bpl = 0;
    bool operator==(const TextPassKey&) const = default;
    // The same but for the texts' revision: a picture of such a pass is brought up to date by
    // finding the locations whose texts changed.
    bool SameView(const TextPassKey& o) const
    {
        TextPassKey a = *this;
        a.revision = o.revision;
        return a == o;
    }
};

// The kept pictures take at most this many bytes per pixel of the view buffer together (about
// one byte a pixel of the target and eight a location each); the layers passed longest ago are
// dropped first, and a pass whose picture could not fit keeps none.
constexpr std::int64_t kTextPictureBytesPerViewPixel = 2;
// A picture holds at most this many colours (its index 0: no text).
constexpr int kTextPictureColours = 255;
// Beside it, what lets an edit of a few locations' texts update it instead of drawing every text
// again: per pixel the location that wrote it last (two bytes), per location the box its texts
// write and per text what it is written from; at most this many bytes per pixel of the view
// buffer (a picture whose aids do not fit is kept without them, and an edit then draws it anew).
constexpr std::int64_t kTextPictureAidBytesPerViewPixel = 5;
// A redraw that finds more locations changed than this draws the layer anew instead.
constexpr std::size_t kMostRevisedLocations = 64;

// What a pass drawn into a picture wrote with each colour it was given: the text's own colour,
// and the place in the pass of its location.
struct PictureWrite {
    std::uint32_t location;
    QRgb colour;
};
// The colour a picture's pass writes text `n` of the pass in (n from 0): its number, told from
// what no text writes by its alpha.
inline QRgb PictureWriteColour(std::size_t n) { return QRgb(n + 1) | 0xFF000000u; }
// Texts a pass can tell apart by their colours.
constexpr std::size_t kMostPictureWrites = 0xFFFFFE;

// The kept picture of the pass written over the target's rows (`bits`), its texts' reach added
// to `reach`; false (nothing written) when none is kept for this pass. With `clips`, only inside
// them (the pass `pass` draws a part of the view of `hexes`). A picture of the same view made
// before a change of the layer's texts is first brought up to date where they changed (their
// texts drawn with `pass`'s origin), when few did.
bool WriteKeptTextPicture(const RenderPass& pass, const TextPassKey& key, const std::vector<std::int32_t>& hexes,
                          uchar* bits, TextReach* reach, const std::vector<TRect>* clips = nullptr);
// Whether a whole pass of the key over `locations` locations may be drawn into a picture: it
// fits the bound, and the pass was not found to use more colours than a picture holds.
bool TextPictureMayBeMade(const TextPassKey& key, std::size_t locations);
// A bitmap with the target's size, format and row length, every pixel 0 (what no text writes);
// null when there is no memory for it.
std::unique_ptr<TBitmap> TextLayerScratch(int width, int height, qsizetype bpl);
// The texts drawn into `layer` (from TextLayerScratch) written over the target's rows, and kept
// as the picture of the pass with its locations and the texts' reach while it fits the bound.
// Text n of the pass was written in PictureWriteColour(n), with what `writes[n]` tells; `boxes`
// holds per location of the pass the box its texts write (clipped to the target).
void KeepTextPicture(const TextPassKey& key, const std::vector<std::int32_t>& hexes, const TextReach& reach,
                     const TBitmap& layer, uchar* bits, const std::vector<PictureWrite>& writes,
                     const std::vector<TRect>& boxes);
// The texts of the layer's location h at (x, y) drawn with the pass into its target (from
// TextLayerScratch, every pixel 0 where they lie), its entry i in PictureWriteColour(i); their
// own colours in `colours`, and the box they write (clipped to the target; empty: none) in
// `box`. Implemented with the text layer's drawing (Draw_text.cpp).
void DrawLocationWrites(const RenderPass& pass, int slot, int h, int x, int y, std::vector<QRgb>& colours, TRect& box);
// Every kept picture forgotten.
void ForgetTextPictures();
// The bytes the kept pictures take.
std::int64_t TextPictureBytes();

}  // namespace text_units
