// SPDX-License-Identifier: GPL-3.0-or-later
// The piece: 32 bars of 4/4 at 72 beats per minute (about 107 seconds), four 8-bar phrases
// A A' B A'' over a plain diatonic progression in F major. A'' closes on C7, whose leading
// tone in the melody and the bass falls back into the first bar, so the loop has no seam.
#include "score.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace midigen {

namespace {

// ---- time -------------------------------------------------------------------------------------
constexpr uint32_t E = kDivision / 2;  // eighth
constexpr uint32_t Q = kDivision;      // quarter
constexpr uint32_t DQ = Q + E;
constexpr uint32_t H = 2 * Q;
constexpr uint32_t DH = 3 * Q;
constexpr uint32_t W = 4 * Q;
constexpr uint32_t kBar = W;
constexpr int kBeatsPerMinute = 72;
constexpr uint32_t kTempo = 60000000 / kBeatsPerMinute;  // microseconds per quarter note
constexpr int kPhraseBars = 8;

// ---- pitches ----------------------------------------------------------------------------------
enum Key : int {
    kRest = 0,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    Bb4 = 70,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
};

// ---- the progression --------------------------------------------------------------------------
struct Chord {
    int nRoot;   // pitch class
    int nThird;  // semitones above the root
    int nFifth;
    int nSeventh;  // 0: a triad
};
constexpr Chord kF{5, 4, 7, 0}, kGm{7, 3, 7, 0}, kAm{9, 3, 7, 0}, kBb{10, 4, 7, 0}, kC{0, 4, 7, 0},
    kC7{0, 4, 7, 10}, kDm{2, 3, 7, 0};

constexpr std::array<Chord, 32> kProgression = {
    kF,  kDm, kBb, kC, kF,  kBb, kC,  kF,   // A
    kF,  kAm, kBb, kF, kGm, kC,  kF,  kF,   // A'
    kDm, kAm, kBb, kF, kGm, kDm, kBb, kC,   // B: the relative minor, ending half-way on C
    kF,  kDm, kBb, kC, kF,  kBb, kGm, kC7,  // A'': back home, and round again through C7
};
constexpr int kBars = int(kProgression.size());

// ---- the melody -------------------------------------------------------------------------------
struct MelodyNote {
    int nKey;
    uint32_t nLength;
};
using MelodyBar = std::vector<MelodyNote>;

const std::array<MelodyBar, kBars> kMelody = {{
    // A
    {{A4, Q}, {C5, Q}, {F5, H}},
    {{E5, DQ}, {D5, E}, {A4, H}},
    {{D5, Q}, {C5, Q}, {Bb4, Q}, {D5, Q}},
    {{C5, DH}, {G4, Q}},
    {{A4, Q}, {C5, Q}, {F5, Q}, {E5, E}, {D5, E}},
    {{D5, H}, {F5, Q}, {D5, Q}},
    {{C5, Q}, {Bb4, E}, {A4, E}, {G4, H}},
    {{F4, DH}, {kRest, Q}},
    // A'
    {{C5, Q}, {F5, Q}, {A5, H}},
    {{G5, DQ}, {F5, E}, {E5, H}},
    {{F5, Q}, {D5, Q}, {Bb4, Q}, {D5, Q}},
    {{C5, H}, {A4, H}},
    {{Bb4, Q}, {D5, Q}, {G5, Q}, {F5, E}, {E5, E}},
    {{E5, H}, {G5, Q}, {E5, Q}},
    {{F5, Q}, {C5, E}, {A4, E}, {C5, Q}, {A4, Q}},
    {{F4, DH}, {kRest, Q}},
    // B
    {{D5, H}, {F5, Q}, {E5, Q}},
    {{E5, H}, {C5, H}},
    {{D5, Q}, {Bb4, Q}, {F5, Q}, {D5, Q}},
    {{C5, W}},
    {{Bb4, Q}, {D5, Q}, {G5, H}},
    {{F5, Q}, {E5, E}, {D5, E}, {A4, H}},
    {{Bb4, Q}, {D5, Q}, {F5, Q}, {D5, Q}},
    {{E5, H}, {G4, H}},
    // A''
    {{A4, Q}, {C5, Q}, {F5, H}},
    {{E5, DQ}, {D5, E}, {A4, H}},
    {{D5, Q}, {C5, Q}, {Bb4, Q}, {D5, Q}},
    {{C5, DH}, {G4, Q}},
    {{A4, Q}, {C5, Q}, {F5, Q}, {A5, Q}},
    {{G5, Q}, {F5, Q}, {D5, H}},
    {{Bb4, Q}, {D5, Q}, {C5, Q}, {Bb4, Q}},
    {{G4, H}, {Bb4, Q}, {G4, Q}},
}};

// ---- the band ---------------------------------------------------------------------------------
struct Instrument {
    const char* pszName;
    int nChannel;
    int nProgram;  // General MIDI, counted from 0
    int nVolume;
    int nPan;
    int nReverb;
};
constexpr Instrument kFlute{"Flute", 0, 73, 92, 64, 48};
constexpr Instrument kHarp{"Harp", 1, 46, 84, 44, 56};
constexpr Instrument kStrings{"Strings", 2, 49, 66, 84, 64};
constexpr Instrument kBass{"Bass", 3, 32, 90, 64, 28};

// Loudness over a phrase: rising to its middle and easing off at its cadence.
constexpr std::array<int, kPhraseBars> kPhraseArch = {0, 3, 6, 8, 5, 8, 4, -2};
// Each section's level: B is the quiet one.
constexpr std::array<int, 4> kSectionLevel = {0, 4, -5, 2};

// Harp figures over the chord's root, fifth, third and top note (octave or seventh).
constexpr std::array<int, 8> kFigureA = {0, 1, 2, 1, 3, 1, 2, 1};
constexpr std::array<int, 8> kFigureB = {0, 1, 3, 2, 1, 3, 2, 1};

// A small fixed-seed generator: the same "human" variation of velocities on every run.
class Variation {
  public:
    int Next(int nSpread) {
        nState = nState * 1664525u + 1013904223u;
        return int((nState >> 24) % uint32_t(2 * nSpread + 1)) - nSpread;
    }

  private:
    uint32_t nState = 2026;
};

int Level(int nBar) {
    return kSectionLevel[size_t(nBar / kPhraseBars)] + kPhraseArch[size_t(nBar % kPhraseBars)];
}

Track NewInstrumentTrack(const Instrument& in) {
    Track t;
    t.Text(0, 0x03, in.pszName);
    t.ProgramChange(0, in.nChannel, in.nProgram);
    t.Controller(0, in.nChannel, 7, in.nVolume);
    t.Controller(0, in.nChannel, 10, in.nPan);
    t.Controller(0, in.nChannel, 91, in.nReverb);
    t.Controller(0, in.nChannel, 64, 0);
    return t;
}

Track Conductor() {
    Track t;
    t.Text(0, 0x03, "Talvenor");
    t.Text(0, 0x02, "Copyright (c) 2026 The Talvenor developers");
    t.Meta(0, 0x58, {4, 2, 24, 8});  // 4/4
    t.Meta(0, 0x59, {0xFF, 0});      // one flat, major: F major
    t.Meta(0, 0x51, {uint8_t(kTempo >> 16), uint8_t(kTempo >> 8), uint8_t(kTempo)});
    return t;
}

Track Melody(Variation& v) {
    Track t = NewInstrumentTrack(kFlute);
    for (int nBar = 0; nBar < kBars; ++nBar) {
        uint32_t nAt = 0;
        for (const MelodyNote& n : kMelody[size_t(nBar)]) {
            if (n.nKey != kRest) {
                const int nAccent = nAt == 0 ? 6 : nAt == H ? 3 : 0;
                const uint32_t nHeld = n.nLength - n.nLength / 16;  // a breath between notes
                t.Note(uint32_t(nBar) * kBar + nAt, nHeld, kFlute.nChannel, n.nKey,
                       70 + Level(nBar) + nAccent + v.Next(3));
            }
            nAt += n.nLength;
        }
        if (nAt != kBar) std::abort();  // every bar of the melody fills exactly four beats
    }
    return t;
}

Track Harp(Variation& v) {
    Track t = NewInstrumentTrack(kHarp);
    for (int nBar = 0; nBar < kBars; ++nBar) {
        const Chord& c = kProgression[size_t(nBar)];
        const int nRoot = 48 + c.nRoot;  // C3 .. B3
        const std::array<int, 4> voices = {nRoot, nRoot + c.nFifth, nRoot + 12 + c.nThird,
                                           nRoot + (c.nSeventh != 0 ? c.nSeventh : 12)};
        const auto& figure = nBar / kPhraseBars == 2 ? kFigureB : kFigureA;
        for (int i = 0; i < 8; ++i) {
            const uint32_t nAt = uint32_t(i) * E;
            // Each note rings a quarter, but never into the next bar, where another chord
            // may strike the same string.
            const uint32_t nHeld = std::min(Q, kBar - nAt);
            const int nAccent = i == 0 ? 10 : i == 4 ? 5 : 0;
            t.Note(uint32_t(nBar) * kBar + nAt, nHeld, kHarp.nChannel,
                   voices[size_t(figure[size_t(i)])], 50 + Level(nBar) / 2 + nAccent + v.Next(4));
        }
    }
    return t;
}

// Close chords for the strings, each voiced to move as little as it can from the one before.
Track Strings(Variation& v) {
    Track t = NewInstrumentTrack(kStrings);
    std::vector<int> previous = {57, 60, 65};  // A3 C4 F4
    for (int nBar = 0; nBar < kBars; ++nBar) {
        const Chord& c = kProgression[size_t(nBar)];
        std::vector<int> tones = {c.nRoot, (c.nRoot + c.nThird) % 12, (c.nRoot + c.nFifth) % 12};
        if (c.nSeventh != 0) tones.push_back((c.nRoot + c.nSeventh) % 12);
        std::vector<int> best;
        int nBestMove = 1 << 30;
        for (size_t nInversion = 0; nInversion < tones.size(); ++nInversion) {
            for (int nBase = 52; nBase <= 64; ++nBase) {  // lowest note between E3 and E4
                if ((nBase - tones[nInversion]) % 12 != 0) continue;
                std::vector<int> voicing = {nBase};
                for (size_t k = 1; k < tones.size(); ++k) {
                    int n = tones[(nInversion + k) % tones.size()];
                    while (n <= voicing.back()) n += 12;
                    while (n - 12 > voicing.back()) n -= 12;
                    voicing.push_back(n);
                }
                int nMove = 0;
                for (size_t k = 0; k < voicing.size(); ++k)
                    nMove += std::abs(voicing[k] - previous[std::min(k, previous.size() - 1)]);
                if (nMove < nBestMove) {
                    nBestMove = nMove;
                    best = voicing;
                }
            }
        }
        for (int nKey : best)
            t.Note(uint32_t(nBar) * kBar, kBar, kStrings.nChannel, nKey,
                   46 + Level(nBar) + v.Next(3));
        previous = best;
    }
    return t;
}

Track Bass(Variation& v) {
    Track t = NewInstrumentTrack(kBass);
    for (int nBar = 0; nBar < kBars; ++nBar) {
        const Chord& c = kProgression[size_t(nBar)];
        const int nRoot = 36 + c.nRoot;  // C2 .. B2
        const int nFifth = nRoot + 7 > 48 ? nRoot - 5 : nRoot + 7;
        const uint32_t nStart = uint32_t(nBar) * kBar;
        const int nVelocity = 66 + Level(nBar) / 2;
        if (nBar == kBars - 1) {
            // C, G, then E: the leading tone that falls onto the first bar's F.
            t.Note(nStart, H - E / 2, kBass.nChannel, nRoot, nVelocity + 4 + v.Next(2));
            t.Note(nStart + H, Q - E / 2, kBass.nChannel, nRoot + 7, nVelocity + v.Next(2));
            t.Note(nStart + DH, Q - E / 2, kBass.nChannel, nRoot + 4, nVelocity - 2 + v.Next(2));
            continue;
        }
        t.Note(nStart, DH - E / 2, kBass.nChannel, nRoot, nVelocity + 6 + v.Next(2));
        t.Note(nStart + DH, Q - E / 2, kBass.nChannel, nFifth, nVelocity + v.Next(2));
    }
    return t;
}

}  // namespace

Score Compose() {
    Variation v;
    Score s;
    s.tracks.push_back(Conductor());
    s.tracks.push_back(Melody(v));
    s.tracks.push_back(Harp(v));
    s.tracks.push_back(Strings(v));
    s.tracks.push_back(Bass(v));
    s.nEndTick = uint32_t(kBars) * kBar;
    return s;
}

}  // namespace midigen
