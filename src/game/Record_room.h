// Records written into room reserved for them: the room a few records ahead fetched into the
// processor's caches before it is written. A large game's records are not in the caches, and
// every share taken of a string (the names its records hold) waits until the records written
// before it are.
#pragma once

#include <cstddef>
#include <vector>

constexpr std::size_t kCacheLine = 64;
// One line is fetched of every pair: the processor brings a line's partner in the pair with it,
// and fetching both costs the small games more than it gains the large ones.
constexpr std::size_t kFetchStep = 2 * kCacheLine;
constexpr std::size_t kRecordsAhead = 16;

// Nothing is fetched past the room reserved.
template <class T>
void FetchRoomAhead(const std::vector<T>& records)
{
    const std::size_t next = records.size() + kRecordsAhead;
    if (next >= records.capacity()) return;
    const char* p = reinterpret_cast<const char*>(records.data() + next);
    for (std::size_t b = 0; b < sizeof(T); b += kFetchStep) __builtin_prefetch(p + b, 1);
}
