/*
 * Two independent generators live here as file-level state: a 32-bit linear congruential state for
 * the reproducible sequence, and a Mersenne Twister for play. Both start from seed 1 until they
 * are reseeded.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace {

std::uint32_t g_randState = 1;
std::mt19937 g_play(1u);

}  // namespace

int QelRand()
{
    g_randState = g_randState * 22695477u + 1u;
    return int((g_randState >> 16) & 0x7FFFu);
}

void QelSrand(unsigned seed) { g_randState = std::uint32_t(seed); }

int PlayRandom(int n)
{
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> dist(0, n - 1);
    return dist(g_play);
}

// Keeps the top 15 of the 32 output bits (shift by 17), so the result is 0..32767.
int PlayRandomRaw() { return int((g_play() >> 17) & 0x7FFFu); }

void SeedPlayRandom(std::uint32_t seed) { g_play.seed(seed); }

void SeedPlayRandomFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{std::uint32_t(ticks), std::uint32_t(std::uint64_t(ticks) >> 32), std::random_device{}()};
    g_play.seed(seq);
}

void ResetRandomGlobals()
{
    g_randState = 1;
    g_play.seed(1u);
}
