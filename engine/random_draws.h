// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's random draws: each one seeds the generator with the current time in whole
// seconds and takes one number from it, so draws made within one second agree.
#ifndef ENGINE_RANDOM_DRAWS_H
#define ENGINE_RANDOM_DRAWS_H

#include <cstdint>

namespace talvenor {

// Where the draws come from: a clock and a generator (tests put in their own).
struct DrawSource {
    int64_t (*pSeconds)();    // the current time in whole seconds
    void (*pSeed)(uint32_t);  // seeds the generator
    int32_t (*pNext)();       // the generator's next number, never negative
};

// The standard library's: time, srand and rand.
extern const DrawSource kStandardDraws;

// Seeds the generator with the time and returns its first number.
int32_t DrawNumber();
// The generator's next number, without seeding it again.
int32_t NextNumber();

}  // namespace talvenor

#endif  // ENGINE_RANDOM_DRAWS_H
