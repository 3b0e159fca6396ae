// SPDX-License-Identifier: GPL-3.0-or-later
// Our own "chess.mid", as the build composed it: played through the sequencer (its notes,
// channels and loop), rendered offline by the real synthesizer, and by the fluidsynth command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "music/midi_sequencer.h"
#include "music_fixture.h"
#include "platform/synth_library.h"
#include "platform/synth_output.h"

namespace talvenor {
namespace {

constexpr const char* kChessMid = TALVENOR_CHESS_MID;
constexpr int kMinimumLoopMs = 90000;
constexpr int kTickLimit = 400000;
constexpr int kLongestGapMs = 2;  // the loop's own restart tick and no more
constexpr double kWindowSeconds = 0.5;
constexpr double kSilenceDb = -50.0;  // a window quieter than this counts as silent
constexpr double kClipPeak = 0.98;    // full scale is 1.0
constexpr int kFMajor[] = {5, 7, 9, 10, 0, 2, 4};

using ChessMidTest = MusicFixture;

// One round of the song on the fake clock, with each device call's tick; the offline device
// renders every tick into pSamples.
struct Round {
    int nRestartTick = 0;  // the tick in which it started again, 0 when it did not
    std::vector<int> tickOfCall;
};

Round PlayOnce(MidiSequencer& seq, std::vector<float>* pSamples = nullptr, int nExtraMs = 0) {
    Round r;
    seq.PlayFile(kChessMid);
    const uint32_t uFirstTimer = seq.uTimerId;
    std::vector<float> block;
    for (int nTick = 1; nTick <= kTickLimit; ++nTick) {
        FireManualTimers();
        r.tickOfCall.resize(RecordedMidiCallCount(), nTick);
        if (pSamples != nullptr) {
            // 44.1 frames a millisecond, spread so that every second holds 44100.
            const int nFrames = int(int64_t(kSynthSampleRate) * nTick / 1000 -
                                    int64_t(kSynthSampleRate) * (nTick - 1) / 1000);
            block.resize(size_t(2 * nFrames));
            EXPECT_TRUE(MidiOutRender(seq.hMidiOut, block.data(), nFrames));
            pSamples->insert(pSamples->end(), block.begin(), block.end());
        }
        if (r.nRestartTick == 0 && seq.uTimerId != uFirstTimer) r.nRestartTick = nTick;
        if (r.nRestartTick != 0 && nTick >= r.nRestartTick + nExtraMs) break;
    }
    return r;
}

struct Levels {
    double fPeak = 0;
    std::vector<double> windowDb;  // RMS of each window, in dB of full scale
};

Levels Measure(const std::vector<float>& stereo, int nRate) {
    Levels l;
    const auto nWindow = size_t(2 * nRate * kWindowSeconds);
    for (size_t nStart = 0; nStart + nWindow <= stereo.size(); nStart += nWindow) {
        double fSum = 0;
        for (size_t i = nStart; i < nStart + nWindow; ++i) {
            fSum += double(stereo[i]) * stereo[i];
            l.fPeak = std::max(l.fPeak, double(std::fabs(stereo[i])));
        }
        l.windowDb.push_back(10 * std::log10(std::max(fSum / double(nWindow), 1e-20)));
    }
    return l;
}

// Neither clipped nor silent in any window of the first nWindows.
void ExpectLevels(const Levels& l, size_t nWindows) {
    ASSERT_GE(l.windowDb.size(), nWindows);
    EXPECT_LT(l.fPeak, kClipPeak);
    for (size_t i = 0; i < nWindows; ++i)
        EXPECT_GT(l.windowDb[i], kSilenceDb)
            << "silent from " << double(i) * kWindowSeconds << " s";
}

TEST_F(ChessMidTest, IsAFormatOneSongWithItsOwnTempo) {
    MidiSong song;
    ASSERT_EQ(LoadMidiFile(kChessMid, &song), nullptr);
    EXPECT_EQ(song.nFormat, 1);
    EXPECT_GE(song.nTracks, 4);  // a conductor and three instruments at least
    MidiSequencer seq;
    seq.PlayFile(kChessMid);
    FireManualTimers();
    EXPECT_NE(seq.song.nTempo, 500000u);
}

TEST_F(ChessMidTest, PlaysInOneKeyOnItsOwnChannelsAndLoopsWithoutAGap) {
    MidiSequencer seq;
    seq.uDeviceId = kMidiDeviceRecorder;
    seq.OpenDevice(nullptr);
    ClearRecordedMidiCalls();
    const Round r = PlayOnce(seq);
    EXPECT_GE(r.nRestartTick, kMinimumLoopMs);

    std::map<int, std::set<int>> programs, velocities, volumes;
    std::set<int> sounding;  // channel * 128 + key
    std::set<int> channelsWithNotes;
    int nSilentSince = 0, nLongestGap = 0;
    bool bRestarted = false;
    const std::vector<MidiOutCall> calls = RecordedMidiCalls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const MidiOutCall& c = calls[i];
        if (c.kind != MidiOutCall::kShortMsg) continue;
        const int nStatus = int(c.nMsg & 0xF0), nChannel = int(c.nMsg & 0x0F);
        const int nKey = int(c.nMsg >> 8 & 0x7F), nData2 = int(c.nMsg >> 16 & 0x7F);
        const int nTick = r.tickOfCall[i];
        const bool bNoteOn = nStatus == 0x90 && nData2 > 0;
        if (bNoteOn && sounding.empty() && nSilentSince != 0)
            nLongestGap = std::max(nLongestGap, nTick - nSilentSince);
        if (nStatus == 0xB0 && nKey == 123) bRestarted = true;  // the loop lets every note go
        if (bRestarted) {
            if (bNoteOn) break;  // the next round's first note
            continue;
        }
        if (nStatus == 0xC0) programs[nChannel].insert(nKey);
        if (nStatus == 0xB0 && nKey == 7) volumes[nChannel].insert(nData2);
        if (bNoteOn) {
            EXPECT_TRUE(sounding.insert(nChannel * 128 + nKey).second)
                << "channel " << nChannel << " key " << nKey << " struck while sounding";
            channelsWithNotes.insert(nChannel);
            velocities[nChannel].insert(nData2);
            EXPECT_NE(std::find(std::begin(kFMajor), std::end(kFMajor), nKey % 12),
                      std::end(kFMajor))
                << "key " << nKey << " is not in F major";
        } else if (nStatus == 0x80 || nStatus == 0x90) {
            EXPECT_EQ(sounding.erase(nChannel * 128 + nKey), 1u)
                << "channel " << nChannel << " key " << nKey << " ended without starting";
            if (sounding.empty()) nSilentSince = nTick;
        }
    }
    EXPECT_TRUE(bRestarted);
    EXPECT_TRUE(sounding.empty()) << sounding.size() << " notes never ended";
    EXPECT_LE(nLongestGap, kLongestGapMs);
    EXPECT_GE(channelsWithNotes.size(), 3u);  // melody, harmony, bass
    std::set<int> songPrograms;
    for (int nChannel : channelsWithNotes) {
        SCOPED_TRACE(nChannel);
        ASSERT_EQ(programs[nChannel].size(), 1u);
        songPrograms.insert(*programs[nChannel].begin());
        EXPECT_GE(velocities[nChannel].size(), 5u);
        ASSERT_EQ(volumes[nChannel].size(), 1u);
        EXPECT_GE(*volumes[nChannel].begin(), 40);
        EXPECT_LE(*volumes[nChannel].begin(), 100);
    }
    EXPECT_EQ(songPrograms.size(), channelsWithNotes.size());  // an instrument each
    seq.Close();
}

TEST_F(ChessMidTest, RealSynthesizerRendersItOfflineAndIntoTheNextRound) {
    ASSERT_FALSE(GmSoundfontPath().empty()) << "no soundfont: tools/install-deps installs one";
    MidiSequencer seq;
    seq.uDeviceId = kMidiDeviceOffline;
    seq.OpenDevice(nullptr);
    ASSERT_NE(seq.hMidiOut, nullptr) << MidiOutError();
    std::vector<float> samples;
    constexpr int kAfterLoopMs = 3000;
    const Round r = PlayOnce(seq, &samples, kAfterLoopMs);
    ASSERT_GT(r.nRestartTick, 0);
    // Every window up to three seconds into the second round, the seam included.
    ExpectLevels(Measure(samples, kSynthSampleRate),
                 size_t((r.nRestartTick + kAfterLoopMs) / 1000.0 / kWindowSeconds) - 1);
    seq.Close();
}

// FluidSynth's own settings but for the rate and gain the game sets, and its first soundfont.
struct ReferenceSynth {
    fluid_settings_t* pSettings = Synth()->newSettings();
    fluid_synth_t* pSynth = nullptr;

    ReferenceSynth() {
        Synth()->settingsSetnum(pSettings, "synth.sample-rate", kSynthSampleRate);
        Synth()->settingsSetnum(pSettings, "synth.gain", kSynthGain);
        pSynth = Synth()->newSynth(pSettings);
        Synth()->sfload(pSynth, GmSoundfontPath().c_str(), 1);
    }
    ~ReferenceSynth() {
        Synth()->deleteSynth(pSynth);
        Synth()->deleteSettings(pSettings);
    }
    void Take(const MidiOutCall& c) {
        if (c.kind == MidiOutCall::kReset) Synth()->systemReset(pSynth);
        if (c.kind == MidiOutCall::kShortMsg) PlayOnSynth(pSynth, c.nMsg);
    }
};

// The frame at which millisecond nMs of the song begins.
int64_t FrameAt(int64_t nMs) {
    return int64_t(kSynthSampleRate) * nMs / 1000;
}

TEST_F(ChessMidTest, TheGamesSynthesizerSoundsAsFluidSynthsDefaultsWouldThroughTheLoop) {
    ASSERT_NE(Synth(), nullptr) << SynthLibraryError();
    ASSERT_FALSE(GmSoundfontPath().empty()) << "no soundfont: tools/install-deps installs one";
    constexpr int kAfterLoopMs = 3000;
    // What the sequencer sends, millisecond by millisecond, through one round and into the next.
    MidiSequencer recorded;
    recorded.uDeviceId = kMidiDeviceRecorder;
    recorded.OpenDevice(nullptr);
    const size_t nOpenCalls = RecordedMidiCallCount();  // the open, its reset and programs
    const Round r = PlayOnce(recorded, nullptr, kAfterLoopMs);
    ASSERT_GT(r.nRestartTick, 0);
    const std::vector<MidiOutCall> calls = RecordedMidiCalls();
    recorded.Close();
    const int nTicks = r.nRestartTick + kAfterLoopMs;

    // FluidSynth as it comes, each millisecond rendered before the messages sent at its end.
    ReferenceSynth reference;
    std::vector<float> expected(size_t(2 * FrameAt(nTicks)));
    size_t nCall = 0;
    for (; nCall < nOpenCalls; ++nCall) reference.Take(calls[nCall]);
    for (int nTick = 1; nTick <= nTicks; ++nTick) {
        const int64_t nFrom = FrameAt(nTick - 1);
        float* p = &expected[size_t(2 * nFrom)];
        Synth()->writeFloat(reference.pSynth, int(FrameAt(nTick) - nFrom), p, 0, 2, p, 1, 2);
        for (; nCall < calls.size() && r.tickOfCall[nCall] == nTick; ++nCall)
            reference.Take(calls[nCall]);
    }

    // The game's, as the sound output pulls it: periods of its own size, the clock inside.
    MidiSequencer seq;
    seq.uDeviceId = kMidiDeviceOffline;
    seq.OpenDevice(nullptr);
    ASSERT_NE(seq.hMidiOut, nullptr) << MidiOutError();
    seq.PlayFile(kChessMid);
    std::vector<float> heard(expected.size());
    for (size_t nAt = 0; nAt < heard.size(); nAt += 2 * kAudioPeriodFrames) {
        const int nFrames = int(std::min<size_t>(kAudioPeriodFrames, (heard.size() - nAt) / 2));
        ASSERT_TRUE(MidiOutRender(seq.hMidiOut, &heard[nAt], nFrames));
    }
    seq.Close();
    size_t nDiffer = 0;
    for (size_t i = 0; i < heard.size(); ++i) nDiffer += heard[i] != expected[i];
    EXPECT_EQ(nDiffer, 0u) << "of " << heard.size() << " samples";
}

// The samples of a 16-bit PCM WAV file as floats; empty when it is not one.
std::vector<float> ReadWav(const std::string& path, int& nRate) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t i) { return uint16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8); };
    auto u32 = [&](size_t i) { return uint32_t(u16(i)) | uint32_t(u16(i + 2)) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return {};
    std::vector<float> out;
    bool bPcm16 = false;
    for (size_t i = 12; i + 8 <= b.size();) {
        const uint32_t nSize = u32(i + 4);
        if (std::memcmp(&b[i], "fmt ", 4) == 0) {
            bPcm16 = u16(i + 8) == 1 && u16(i + 22) == 16;
            nRate = int(u32(i + 12));
        } else if (std::memcmp(&b[i], "data", 4) == 0 && bPcm16) {
            for (size_t k = i + 8; k + 2 <= std::min(b.size(), i + 8 + nSize); k += 2)
                out.push_back(float(int16_t(u16(k))) / 32768.0f);
        }
        i += 8 + nSize + (nSize & 1);
    }
    return out;
}

TEST_F(ChessMidTest, FluidsynthCommandRendersItNeitherClippedNorSilent) {
    ASSERT_EQ(std::system("fluidsynth --version > /dev/null 2>&1"), 0)
        << "the fluidsynth command is missing: tools/install-deps installs it";
    const std::string wav = scratch.dir / "chess.wav";
    const std::string command = "fluidsynth -ni -q -r 44100 -g " + std::to_string(kSynthGain) +
                                " -F '" + wav + "' '" + GmSoundfontPath() + "' '" + kChessMid +
                                "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int nRate = 0;
    const std::vector<float> samples = ReadWav(wav, nRate);
    ASSERT_EQ(nRate, 44100);
    const Levels l = Measure(samples, nRate);
    EXPECT_GE(double(samples.size()) / 2 / nRate, kMinimumLoopMs / 1000.0);
    // Up to the last full window of the song; the render goes on into the last notes' tails.
    MidiSequencer seq;
    const int nSongMs = PlayOnce(seq).nRestartTick;
    ExpectLevels(l, size_t(nSongMs / 1000.0 / kWindowSeconds) - 1);
    for (float s : samples) ASSERT_LT(std::fabs(s), 32767.0f / 32768.0f) << "a clipped sample";
}

}  // namespace
}  // namespace talvenor
