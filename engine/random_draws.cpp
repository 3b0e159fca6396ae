// SPDX-License-Identifier: GPL-3.0-or-later
// The draws through the current source; the standard source is the C library's generator.
#include "engine/random_draws.h"

#include <cstdlib>
#include <ctime>

#include "engine/engine_state.h"

namespace talvenor {

namespace {

int64_t TimeInSeconds() {
    return int64_t(std::time(nullptr));
}

void SeedStandard(uint32_t nSeed) {
    std::srand(nSeed);
}

int32_t NextStandard() {
    return int32_t(std::rand());
}

}  // namespace

const DrawSource kStandardDraws{TimeInSeconds, SeedStandard, NextStandard};

DrawSource drawSource = kStandardDraws;

int32_t DrawNumber() {
    drawSource.pSeed(uint32_t(drawSource.pSeconds()));
    return drawSource.pNext();
}

int32_t NextNumber() {
    return drawSource.pNext();
}

}  // namespace talvenor
