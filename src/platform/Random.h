// Random numbers.
//
// QelRand/QelSrand follow the classic C runtime rule exactly (state := state * 22695477 + 1 mod 2^32,
// result := (state >> 16) & 0x7FFF, initial state 1), the same on every machine: anything that must
// reproduce stored data (password scrambling) uses it.
//
// Play (dice, shuffles, deals, random symbol choices) uses a separate generator, seeded once at
// start-up from the clock so games do not repeat from run to run; tests fix its seed.
#pragma once

#include <cstdint>

constexpr int QEL_RAND_MAX = 32767;

int QelRand();                    // 0..QEL_RAND_MAX
void QelSrand(unsigned seed);

int PlayRandom(int n);            // 0..n-1; 0 when n <= 0
int PlayRandomRaw();              // 0..32767
void SeedPlayRandom(std::uint32_t seed);
void SeedPlayRandomFromClock();

// Puts both generators back to their start-up state (QelRand state 1, play seed fixed), for tests.
void ResetRandomGlobals();
