// Fuzzes the BMP decoder behind every picture and symbol sheet: an input either decodes whole or is
// refused with the picture untouched; what decodes is encoded again and reads back the same size.
// A picture of no pixels reads as an empty one.
#include "fuzz_sanitizer.inc"

#include "platform/Graphics.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image;
    TPixelFormat format{};
    if (!DecodeBmp(bytes, &image, &format)) {
        if (!image.isNull()) std::abort();
        return 0;
    }
    if (image.isNull()) return 0;   // a picture of no pixels (width or height 0) reads as empty
    // A picture costs memory within a small multiple of its file (a size read is bounded like a count).
    const qint64 pixels = qint64(image.width()) * image.height();
    if (pixels > 64 * (qint64(size) + 1024) * 8) std::abort();
    QImage again;
    TPixelFormat againFormat{};
    if (!DecodeBmp(EncodeBmp(image, format), &again, &againFormat)) std::abort();
    if (again.size() != image.size()) std::abort();
    return 0;
}
