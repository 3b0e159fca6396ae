// SPDX-License-Identifier: GPL-3.0-or-later
// How long the MIDI loader takes on the largest files it accepts, in the shapes that cost it the
// most (one track of events with no time between them, one huge meta event), and to refuse a
// sparse file that declares a 4 GB track. The music loads its song on the user-interface thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/midi_file.h"

namespace talvenor {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t n) {
    for (int nShift = 24; nShift >= 0; nShift -= 8) b.push_back(uint8_t(n >> nShift));
}

// A format 1 file of one track one tick long, whose events fill nFileBytes or come within an
// event's size of it: all at tick 0, then End of Track a tick later.
Bytes OneTrackFile(uint64_t nFileBytes, bool bNotes) {
    constexpr uint64_t kHeadBytes = 22;  // the header chunk and the track's chunk head
    const Bytes kEnd = {0x01, 0xFF, 0x2F, 0x00};
    const uint64_t nRoom = nFileBytes - kHeadBytes - kEnd.size();
    Bytes events;
    if (bNotes) {
        // A note-on, then running status: three bytes an event, all at tick 0.
        events = {0x00, 0x90, 0x3C, 0x40};
        while (events.size() + 3 <= nRoom)
            events.insert(events.end(), {0x00, uint8_t(events.size() % 128), 0x40});
    } else {
        // One text event holding the rest: delta 0, FF 01 and a four-byte length.
        const auto nText = uint32_t(nRoom - 7);
        events = {0x00,
                  0xFF,
                  0x01,
                  uint8_t(0x80 | (nText >> 21 & 0x7F)),
                  uint8_t(0x80 | (nText >> 14 & 0x7F)),
                  uint8_t(0x80 | (nText >> 7 & 0x7F)),
                  uint8_t(nText & 0x7F)};
        events.resize(events.size() + nText, 'x');
    }
    events.insert(events.end(), kEnd.begin(), kEnd.end());
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    Put32(b, uint32_t(events.size()));
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

struct ScratchFile {
    std::string path;
    explicit ScratchFile(const char* pszName) {
        std::string dir = (std::filesystem::temp_directory_path() / "midi_load.XXXXXX").string();
        path = std::string(mkdtemp(dir.data())) + "/" + pszName;
    }
    ~ScratchFile() { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }
};

void Load(benchmark::State& state, const std::string& path, bool bLoads) {
    for (auto _ : state) {
        MidiSong song;
        const char* pszMessage = LoadMidiFile(path.c_str(), &song);
        if ((pszMessage == nullptr) != bLoads) {
            state.SkipWithError(pszMessage != nullptr ? pszMessage : "loaded");
            break;
        }
        benchmark::DoNotOptimize(song.pTracks.get());
    }
}

void BM_LoadFileAtTheCap(benchmark::State& state) {
    const bool bNotes = state.range(0) != 0;
    state.SetLabel(bNotes ? "events at tick 0" : "one meta event");
    ScratchFile file("song.mid");
    const Bytes bytes = OneTrackFile(kMaxMidiFileBytes, bNotes);
    std::ofstream(file.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    state.counters["file_MB"] = double(bytes.size()) / (1 << 20);
    Load(state, file.path, true);
}
BENCHMARK(BM_LoadFileAtTheCap)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RefuseSparse4GbTrack(benchmark::State& state) {
    ScratchFile file("song.mid");
    Bytes head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    Put32(head, 0xFFFFFFF0u);
    std::ofstream(file.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    std::filesystem::resize_file(file.path, 4294967302ull);
    Load(state, file.path, false);
}
BENCHMARK(BM_RefuseSparse4GbTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvenor
