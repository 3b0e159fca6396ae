// SPDX-License-Identifier: GPL-3.0-or-later
// How close to its 1 ms schedule the real timer thread sends the notes of one whole play of
// chess.mid (about 107 s) to the recording device: p50, p99 and max of actual minus scheduled.
// The tick each note is due in comes from the same play on the fake clock first. The schedule's
// start is not seen from outside (it lies a thread start before PlayFile returns), so each
// error is counted from the earliest send: late_* = error - min error; raw_min_us tells how far
// before the return of PlayFile that earliest send's schedule began.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/midi_out.h"
#include "platform/timer.h"

namespace talvenor {
namespace {

using Clock = std::chrono::steady_clock;

bool IsNoteOn(const MidiOutCall& c) {
    return c.kind == MidiOutCall::kShortMsg && (c.nMsg & 0xF0) == 0x90 && (c.nMsg >> 16 & 0x7F) > 0;
}

// The tick (from 1) of every note-on of one round, and the tick the song starts again in.
std::vector<int> NoteTicksOnTheFakeClock(int& nRoundTicks) {
    SetManualTimers(true);
    MidiSequencer seq;
    seq.uDeviceId = kMidiDeviceRecorder;
    seq.OpenDevice(nullptr);
    ClearRecordedMidiCalls();
    seq.PlayFile(TALVENOR_CHESS_MID);
    const uint32_t uFirst = seq.uTimerId;
    std::vector<int> tickOfCall;
    for (int nTick = 1; seq.uTimerId == uFirst; ++nTick) {
        FireManualTimers();
        tickOfCall.resize(RecordedMidiCallCount(), nTick);
        nRoundTicks = nTick;
    }
    std::vector<int> ticks;
    const std::vector<MidiOutCall> calls = RecordedMidiCalls();
    for (size_t i = 0; i < calls.size(); ++i)
        if (IsNoteOn(calls[i]) && tickOfCall[i] < nRoundTicks) ticks.push_back(tickOfCall[i]);
    seq.Close();
    SetManualTimers(false);
    return ticks;
}

void BM_ChessMidSendTimes(benchmark::State& state) {
    int nRoundTicks = 0;
    const std::vector<int> ticks = NoteTicksOnTheFakeClock(nRoundTicks);
    std::vector<double> errorsUs;
    for (auto _ : state) {
        MidiSequencer seq;
        seq.uDeviceId = kMidiDeviceRecorder;
        seq.OpenDevice(nullptr);
        ClearRecordedMidiCalls();
        seq.PlayFile(TALVENOR_CHESS_MID);
        const Clock::time_point tArmed = Clock::now();  // the timer was armed just before
        std::this_thread::sleep_for(std::chrono::milliseconds(nRoundTicks - 100));
        seq.Stop();
        std::vector<Clock::time_point> sent;
        for (const MidiOutCall& c : RecordedMidiCalls())
            if (IsNoteOn(c)) sent.push_back(c.t);
        for (size_t i = 0; i < std::min(sent.size(), ticks.size()); ++i) {
            const Clock::time_point tDue = tArmed + std::chrono::milliseconds(ticks[i]);
            errorsUs.push_back(std::chrono::duration<double, std::micro>(sent[i] - tDue).count());
        }
        seq.Close();
    }
    std::sort(errorsUs.begin(), errorsUs.end());
    const double fFloor = errorsUs.front();
    auto late = [&](double q) {
        return errorsUs[size_t(q * double(errorsUs.size() - 1))] - fFloor;
    };
    state.counters["notes"] = double(errorsUs.size());
    state.counters["late_p50_us"] = late(0.50);
    state.counters["late_p99_us"] = late(0.99);
    state.counters["late_max_us"] = late(1.0);
    state.counters["raw_min_us"] = fFloor;
}
BENCHMARK(BM_ChessMidSendTimes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvenor
