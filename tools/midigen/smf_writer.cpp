// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tracks in time order; note-offs on a tick go before the note-ons on it, so a note
// struck again on the tick it ends is heard as two notes.
#include "smf_writer.h"

#include <algorithm>
#include <cstdlib>

namespace midigen {

namespace {

// Ranks for events on one tick. Settings come before note-ons so that a program or volume placed
// on tick 0 already holds for a note starting there.
constexpr int kOrderNoteOff = 0;
constexpr int kOrderSetting = 1;
constexpr int kOrderNoteOn = 2;

// Splits n into 7-bit groups, lowest first, then writes them in reverse with the top bit set on
// every byte but the last. 480 gives the groups 0x60 and 3, written as 0x83 0x60. Five groups hold
// any 32-bit value, and zero still yields one byte.
void PutVarLen(std::vector<uint8_t>& out, uint32_t n) {
    uint8_t bytes[5];
    int nCount = 0;
    do {
        bytes[nCount++] = uint8_t(n & 0x7F);
        n >>= 7;
    } while (n != 0);
    while (nCount > 1) out.push_back(uint8_t(bytes[--nCount] | 0x80));
    out.push_back(bytes[0]);
}

void Put32(std::vector<uint8_t>& out, uint32_t n) {
    for (int nShift = 24; nShift >= 0; nShift -= 8) out.push_back(uint8_t(n >> nShift));
}

void Put16(std::vector<uint8_t>& out, uint16_t n) {
    out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(n));
}

uint8_t Data(int n) {
    if (n < 0 || n > 127) std::abort();  // a slip in the score, not a file to write
    return uint8_t(n);
}

}  // namespace

void Track::Add(uint32_t nTick, int nOrder, std::vector<uint8_t> bytes) {
    events.push_back({nTick, nOrder, events.size(), std::move(bytes)});
}

void Track::Note(uint32_t nTick, uint32_t nLength, int nChannel, int nKey, int nVelocity) {
    const auto nStatus = uint8_t(nChannel & 0x0F);
    // Velocity is held to at least 1 because a note-on with velocity 0 counts as a note-off. A key
    // out of range aborts instead.
    Add(nTick, kOrderNoteOn,
        {uint8_t(0x90 | nStatus), Data(nKey), Data(std::clamp(nVelocity, 1, 127))});
    Add(nTick + nLength, kOrderNoteOff, {uint8_t(0x80 | nStatus), Data(nKey), 64});
}

void Track::ProgramChange(uint32_t nTick, int nChannel, int nProgram) {
    Add(nTick, kOrderSetting, {uint8_t(0xC0 | (nChannel & 0x0F)), Data(nProgram)});
}

void Track::Controller(uint32_t nTick, int nChannel, int nController, int nValue) {
    Add(nTick, kOrderSetting, {uint8_t(0xB0 | (nChannel & 0x0F)), Data(nController), Data(nValue)});
}

void Track::Meta(uint32_t nTick, uint8_t nType, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes{0xFF, nType};
    // The length counts the data alone, without the 0xFF and type bytes before it.
    PutVarLen(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add(nTick, kOrderSetting, std::move(bytes));
}

void Track::Text(uint32_t nTick, uint8_t nType, const std::string& text) {
    Meta(nTick, nType, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> Track::Encode(uint32_t nEndTick) const {
    std::vector<Event> sorted = events;
    // Nothing may lie past the end tick, or the unsigned subtraction for the closing delta would
    // wrap around.
    for (Event& e : sorted) e.nTick = std::min(e.nTick, nEndTick);
    std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        if (a.nTick != b.nTick) return a.nTick < b.nTick;
        if (a.nOrder != b.nOrder) return a.nOrder < b.nOrder;
        // std::sort is not stable, so the insertion number keeps equal events in the order they
        // were added.
        return a.nSequence < b.nSequence;
    });
    std::vector<uint8_t> out;
    uint32_t nNow = 0;
    for (const Event& e : sorted) {
        PutVarLen(out, e.nTick - nNow);
        nNow = e.nTick;
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    // The remaining gap goes before End of Track: a last note-off 120 ticks early gives a delta of
    // 120.
    PutVarLen(out, nEndTick - nNow);
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    return out;
}

std::vector<uint8_t> WriteSmf(uint16_t nDivision, const std::vector<Track>& tracks,
                              uint32_t nEndTick) {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    // Six bytes follow: format, track count and division, two each.
    Put32(out, 6);
    Put16(out, 1);
    Put16(out, uint16_t(tracks.size()));
    Put16(out, nDivision);
    for (const Track& t : tracks) {
        // Encoded first, since the chunk's length precedes its data.
        const std::vector<uint8_t> data = t.Encode(nEndTick);
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        Put32(out, uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

}  // namespace midigen
