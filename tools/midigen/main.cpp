// SPDX-License-Identifier: GPL-3.0-or-later
// midigen: writes the game's music, "chess.mid", our own composition, to the path given.
#include <cstdio>
#include <vector>

#include "score.h"
#include "smf_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: midigen OUT.mid\n");
        return 2;
    }
    const midigen::Score score = midigen::Compose();
    const std::vector<uint8_t> bytes =
        midigen::WriteSmf(midigen::kDivision, score.tracks, score.nEndTick);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "midigen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
