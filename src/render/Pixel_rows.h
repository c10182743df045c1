// Rows of RGB32 pixels written four at a time (the drawing pass's fast paths).
#pragma once

#include <QRgb>

#include <cstdint>
#include <cstring>

namespace pixel_rows {

// Row work four pixels at a time. Each pixel's result depends on that pixel alone, so a row of
// n >= 4 pixels ends with the four pixels up to its end, overlapping the four before them: its
// value is worked out from the row as it was before any of it is written (no pixel by pixel
// tail, and no read of a pixel just written).
using Px4 = std::uint32_t __attribute__((vector_size(16)));

inline Px4 Load4(const QRgb* p)
{
    Px4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(QRgb* p, Px4 v) { std::memcpy(p, &v, sizeof v); }

// d[i] := at1(i) over the n pixels of a row, four at a time by at4(i).
template <class At4, class At1>
inline void EachOfRow(QRgb* __restrict d, int n, At4 at4, At1 at1)
{
    if (n < 4) {
        for (int i = 0; i < n; ++i) d[i] = at1(i);
        return;
    }
    if (n <= 16) {
        // Up to four groups, the later ones overlapping the earlier: all read before any write.
        if (n <= 8) {
            const Px4 a = at4(0), b = at4(n - 4);
            Store4(d, a);
            Store4(d + n - 4, b);
            return;
        }
        const Px4 a = at4(0), b = at4(4), c = at4(n - 8), e = at4(n - 4);
        Store4(d, a);
        Store4(d + 4, b);
        Store4(d + n - 8, c);
        Store4(d + n - 4, e);
        return;
    }
    const Px4 last = at4(n - 4);
    for (int i = 0; i + 4 < n; i += 4) Store4(d + i, at4(i));
    Store4(d + n - 4, last);
}

inline constexpr QRgb kOpaque = 0xFF000000u;
inline constexpr Px4 kOpaque4 = {kOpaque, kOpaque, kOpaque, kOpaque};

// d := s, opaque.
inline void CopyRowOpaque(QRgb* __restrict d, const QRgb* __restrict s, int n)
{
    EachOfRow(d, n, [&](int i) { return Load4(s + i) | kOpaque4; }, [&](int i) { return s[i] | kOpaque; });
}

// d := s, for pixels that are opaque already: a long row is a plain copy of memory; a short one
// the opaque copy, which costs as little and spares a call.
inline void CopyRowPlain(QRgb* __restrict d, const QRgb* __restrict s, int n)
{
    if (n >= 16) std::memcpy(d, s, std::size_t(n) * sizeof(QRgb));
    else CopyRowOpaque(d, s, n);
}

// d := (d AND m) OR s, opaque.
inline void MaskRow(QRgb* __restrict d, const QRgb* __restrict s, const QRgb* __restrict m, int n)
{
    EachOfRow(
        d, n, [&](int i) { return (Load4(d + i) & Load4(m + i)) | Load4(s + i) | kOpaque4; },
        [&](int i) { return (d[i] & m[i]) | s[i] | kOpaque; });
}

// d := (d AND keep) OR put.
inline void KeepPutRow(QRgb* __restrict d, const QRgb* __restrict keep, const QRgb* __restrict put, int n)
{
    EachOfRow(
        d, n, [&](int i) { return (Load4(d + i) & Load4(keep + i)) | Load4(put + i); },
        [&](int i) { return (d[i] & keep[i]) | put[i]; });
}

}  // namespace pixel_rows
