// The one-pixel line of the canvas, for the canvas itself and for the renderer's fast paths.
#pragma once

#include "platform/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The dash patterns of thin styled pens, as on Windows (on, off, on, off, ... pixels); empty
// for a solid pen.
namespace thin_line_detail {
inline const std::vector<int> kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6}, kDashDotDot{9, 3, 3, 3, 3, 3}, kSolid{};
}
inline const std::vector<int>& DashPattern(TPenStyle s)
{
    using namespace thin_line_detail;
    switch (s) {
    case psDash: return kDash;
    case psDot: return kDot;
    case psDashDot: return kDashDot;
    case psDashDotDot: return kDashDotDot;
    default: return kSolid;
    }
}

// Bresenham from (x0, y0) up to but not including (x1, y1): one pixel per step i along the major
// axis, the minor coordinate being i * minor / major rounded with halves toward the start (the
// classic integer Bresenham). Only the steps whose major coordinate lies in 0 .. limit - 1 are
// visited, in order, so a line with far-away ends costs no more than the bitmap's size.
// plot(i, x, y) is called for each visited step.
template <class Plot>
void ThinLine(int x0, int y0, int x1, int y1, int limitX, int limitY, Plot plot)
{
    using Big = __int128;
    const std::int64_t dx = std::abs(std::int64_t(x1) - x0), dy = std::abs(std::int64_t(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const std::int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const int ms = xMajor ? sx : sy, ns = xMajor ? sy : sx;
    const std::int64_t limit = xMajor ? limitX : limitY;
    std::int64_t lo = 0, hi = major;
    if (ms > 0) {
        lo = std::max<std::int64_t>(lo, -m0);
        hi = std::min<std::int64_t>(hi, limit - m0);
    } else {
        lo = std::max<std::int64_t>(lo, m0 - limit + 1);
        hi = std::min<std::int64_t>(hi, m0 + 1);
    }
    if (lo >= hi) return;
    // k = (2 * minor * i + major - 1) div (2 * major), stepped without a division.
    // den and add are below 2^34, so the running remainder fits 64 bits; only the start needs more.
    const std::int64_t den = 2 * major, add = 2 * minor;
    std::int64_t k, rem;
    if (lo == 0) {   // the usual case: the line starts inside the limits
        k = (major - 1) / den;
        rem = (major - 1) % den;
    } else if (lo < (std::int64_t(1) << 28)) {   // add * lo stays below 2^62
        const std::int64_t start = add * lo + major - 1;
        k = start / den;
        rem = start % den;
    } else {
        const Big start = Big(add) * lo + major - 1;
        k = std::int64_t(start / den);
        rem = std::int64_t(start % den);
    }
    for (std::int64_t i = lo; i < hi; ++i) {
        const std::int64_t m = m0 + ms * i, n = n0 + ns * k;
        if (n >= INT32_MIN && n <= INT32_MAX) {
            if (xMajor) plot(i, int(m), int(n));
            else plot(i, int(n), int(m));
        }
        rem += add;
        if (rem >= den) {
            rem -= den;
            ++k;
        }
    }
}
