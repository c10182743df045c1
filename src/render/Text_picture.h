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
};

// The kept pictures take at most this many bytes per pixel of the view buffer together (about
// one byte a pixel of the target and eight a location each); the layers passed longest ago are
// dropped first, and a pass whose picture could not fit keeps none.
constexpr std::int64_t kTextPictureBytesPerViewPixel = 2;
// A picture holds at most this many colours (its index 0: no text).
constexpr int kTextPictureColours = 255;

// The kept picture of the pass written over the target's rows (`bits`), its texts' reach added
// to `reach`; false (nothing written) when none is kept for this pass.
bool WriteKeptTextPicture(const TextPassKey& key, const std::vector<std::int32_t>& hexes, uchar* bits, TextReach* reach);
// Whether a whole pass of the key over `locations` locations may be drawn into a picture: it
// fits the bound, and the pass was not found to use more colours than a picture holds.
bool TextPictureMayBeMade(const TextPassKey& key, std::size_t locations);
// A bitmap with the target's size, format and row length, every pixel 0 (what no text writes);
// null when there is no memory for it.
std::unique_ptr<TBitmap> TextLayerScratch(int width, int height, qsizetype bpl);
// The texts drawn into `layer` (from TextLayerScratch) written over the target's rows, and kept
// as the picture of the pass with its locations and the texts' reach while it fits the bound.
void KeepTextPicture(const TextPassKey& key, const std::vector<std::int32_t>& hexes, const TextReach& reach,
                     const TBitmap& layer, uchar* bits);
// Every kept picture forgotten.
void ForgetTextPictures();
// The bytes the kept pictures take.
std::int64_t TextPictureBytes();

}  // namespace text_units
