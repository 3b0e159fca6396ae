// SPDX-License-Identifier: GPL-3.0-or-later
// The composition behind "chess.mid": a calm piece in F major for flute, harp, strings and bass.
#ifndef MIDIGEN_SCORE_H
#define MIDIGEN_SCORE_H

#include <cstdint>
#include <vector>

#include "smf_writer.h"

namespace midigen {

constexpr uint16_t kDivision = 480;  // ticks per quarter note

struct Score {
    std::vector<Track> tracks;  // the conductor track first, then one per instrument
    uint32_t nEndTick;          // where every track ends and the song starts again
};

// The whole piece, the same every time.
Score Compose();

}  // namespace midigen

#endif  // MIDIGEN_SCORE_H
