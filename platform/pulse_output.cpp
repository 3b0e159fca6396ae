// SPDX-License-Identifier: GPL-3.0-or-later
// The pulseaudio stream on libpulse's threaded main loop, libpulse's functions looked up with
// dlopen so that the start of the game does not load it.
#include "platform/pulse_output.h"

#include <dlfcn.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace talvenor {

namespace {

// Plays stereo float sound on a pulseaudio server that pulls it. OpenPulseOutput loads libpulse,
// starts a main loop thread, then brings up a context and a stream, polling until each is ready.
// From then on OnWritable runs on the loop thread and has the caller's render function fill the
// stream's memory. The loop's lock guards the context and stream once the thread runs. An open
// that fails after the loop is made is undone by ClosePulseOutput, which accepts a half-built
// output.
constexpr const char* kPulseLibrary = "libpulse.so.0";
constexpr size_t kFrameBytes = 2 * sizeof(float);
// A server that does not answer within this time is taken for none.
constexpr std::chrono::milliseconds kReadyWait{1000};
constexpr std::chrono::milliseconds kReadyPoll{1};
constexpr uint32_t kRequestsPerBuffer = 4;

// The types come from libpulse's own header through decltype, which does not evaluate its operand,
// so the signatures are checked without linking to the library.
struct PulseLibrary {
    decltype(&pa_threaded_mainloop_new) mainloopNew;
    decltype(&pa_threaded_mainloop_free) mainloopFree;
    decltype(&pa_threaded_mainloop_start) mainloopStart;
    decltype(&pa_threaded_mainloop_stop) mainloopStop;
    decltype(&pa_threaded_mainloop_lock) mainloopLock;
    decltype(&pa_threaded_mainloop_unlock) mainloopUnlock;
    decltype(&pa_threaded_mainloop_get_api) mainloopApi;
    decltype(&pa_context_new) contextNew;
    decltype(&pa_context_connect) contextConnect;
    decltype(&pa_context_get_state) contextState;
    decltype(&pa_context_errno) contextErrno;
    decltype(&pa_context_disconnect) contextDisconnect;
    decltype(&pa_context_unref) contextUnref;
    decltype(&pa_stream_new) streamNew;
    decltype(&pa_stream_set_write_callback) streamSetWriteCallback;
    decltype(&pa_stream_connect_playback) streamConnectPlayback;
    decltype(&pa_stream_get_state) streamState;
    decltype(&pa_stream_begin_write) streamBeginWrite;
    decltype(&pa_stream_write) streamWrite;
    decltype(&pa_stream_disconnect) streamDisconnect;
    decltype(&pa_stream_unref) streamUnref;
    decltype(&pa_strerror) strerror;
};

// F is deduced from the table's field, so the looked-up address gets that field's exact type.
template <typename F>
bool Find(void* lib, const char* pszName, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, pszName));
    return f != nullptr;
}

// Never unloaded: the main loop threads it starts run its code.
const PulseLibrary* Pulse(std::string& why) {
    static PulseLibrary l;
    static bool bLoaded = false;
    static std::string error;
    static std::once_flag once;
    // The load is tried once per process. A failure is kept as well: later calls return null with
    // the same error text, even if the library has been installed since.
    std::call_once(once, [] {
        void* lib = dlopen(kPulseLibrary, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) {
            const char* pszWhy = dlerror();
            // dlerror may return null, which must not be appended to a std::string.
            error = std::string(kPulseLibrary) + " cannot be loaded: " + (pszWhy ? pszWhy : "");
            return;
        }
        // The chain stops at the first missing name and leaves the later fields null, so the table
        // is handed out only when bLoaded is true.
        bLoaded = Find(lib, "pa_threaded_mainloop_new", l.mainloopNew) &&
                  Find(lib, "pa_threaded_mainloop_free", l.mainloopFree) &&
                  Find(lib, "pa_threaded_mainloop_start", l.mainloopStart) &&
                  Find(lib, "pa_threaded_mainloop_stop", l.mainloopStop) &&
                  Find(lib, "pa_threaded_mainloop_lock", l.mainloopLock) &&
                  Find(lib, "pa_threaded_mainloop_unlock", l.mainloopUnlock) &&
                  Find(lib, "pa_threaded_mainloop_get_api", l.mainloopApi) &&
                  Find(lib, "pa_context_new", l.contextNew) &&
                  Find(lib, "pa_context_connect", l.contextConnect) &&
                  Find(lib, "pa_context_get_state", l.contextState) &&
                  Find(lib, "pa_context_errno", l.contextErrno) &&
                  Find(lib, "pa_context_disconnect", l.contextDisconnect) &&
                  Find(lib, "pa_context_unref", l.contextUnref) &&
                  Find(lib, "pa_stream_new", l.streamNew) &&
                  Find(lib, "pa_stream_set_write_callback", l.streamSetWriteCallback) &&
                  Find(lib, "pa_stream_connect_playback", l.streamConnectPlayback) &&
                  Find(lib, "pa_stream_get_state", l.streamState) &&
                  Find(lib, "pa_stream_begin_write", l.streamBeginWrite) &&
                  Find(lib, "pa_stream_write", l.streamWrite) &&
                  Find(lib, "pa_stream_disconnect", l.streamDisconnect) &&
                  Find(lib, "pa_stream_unref", l.streamUnref) &&
                  Find(lib, "pa_strerror", l.strerror);
        if (!bLoaded) error = std::string(kPulseLibrary) + " lacks a function of its API";
    });
    if (!bLoaded) why = error;
    return bLoaded ? &l : nullptr;
}

}  // namespace

// Each pointer stays null until its step of the opening succeeds; ClosePulseOutput tells from that
// what there is to release.
struct PulseOutput {
    const PulseLibrary* pa = nullptr;
    pa_threaded_mainloop* pLoop = nullptr;
    pa_context* pContext = nullptr;
    pa_stream* pStream = nullptr;
    PulseRenderProc render = nullptr;
    void* pRenderContext = nullptr;
};

namespace {

// On the main loop thread, its lock held: what the server asks for, rendered into its own memory.
void OnWritable(pa_stream* s, size_t nBytes, void* pData) {
    auto* o = static_cast<PulseOutput*>(pData);
    // The memory offered may be smaller than the request, so it is filled piece by piece until
    // less than a whole frame remains.
    while (nBytes >= kFrameBytes) {
        void* p = nullptr;
        size_t n = nBytes;
        if (o->pa->streamBeginWrite(s, &p, &n) < 0 || p == nullptr) return;
        // Only whole frames are written: with 8-byte frames, 4095 bytes offered become 4088, which
        // is 511 frames. If no whole frame fits, the return below keeps the loop from spinning
        // without progress.
        n -= n % kFrameBytes;
        if (n == 0) return;
        o->render(o->pRenderContext, static_cast<float*>(p), int(n / kFrameBytes));
        // The memory came from streamBeginWrite, so no free callback is passed. Offset 0 with a
        // relative seek puts the data right after the previous write.
        if (o->pa->streamWrite(s, p, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        // More memory may be offered than was asked for; the min keeps the unsigned count from
        // wrapping below zero.
        nBytes -= std::min(n, nBytes);
    }
}

// Waits, the loop's lock held, until ready() or failed() holds; false on failure or time-out.
template <typename Ready, typename Failed>
bool WaitFor(PulseOutput& o, Ready ready, Failed failed) {
    const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
    // Readiness is tested before the deadline, so a state reached during the last sleep still
    // counts. Each call has its own deadline, so an open that waits for both context and stream
    // can take about twice kReadyWait.
    while (!ready()) {
        if (failed() || std::chrono::steady_clock::now() >= deadline) return false;
        // The loop thread needs the lock to handle the server's answers; if it were held through
        // the sleep, the state could not change.
        o.pa->mainloopUnlock(o.pLoop);
        std::this_thread::sleep_for(kReadyPoll);
        o.pa->mainloopLock(o.pLoop);
    }
    return true;
}

}  // namespace

PulseOutput* OpenPulseOutput(int nRate, int nBufferFrames, PulseRenderProc render, void* pContext,
                             std::string& why) {
    const PulseLibrary* pa = Pulse(why);
    if (pa == nullptr) return nullptr;
    auto* o = new PulseOutput{pa};
    o->render = render;
    o->pRenderContext = pContext;
    o->pLoop = pa->mainloopNew();
    if (o->pLoop == nullptr) {
        why = "no main loop";
        delete o;
        return nullptr;
    }
    o->pContext = pa->contextNew(pa->mainloopApi(o->pLoop), "Talvenor");
    // The connection is begun before the loop thread starts, so no lock is needed yet.
    // PA_CONTEXT_NOAUTOSPAWN keeps libpulse from launching a server when none runs.
    bool bOk = o->pContext != nullptr &&
               pa->contextConnect(o->pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
               pa->mainloopStart(o->pLoop) >= 0;
    pa->mainloopLock(o->pLoop);
    if (bOk) {
        bOk = WaitFor(
            *o, [&] { return pa->contextState(o->pContext) == PA_CONTEXT_READY; },
            [&] { return !PA_CONTEXT_IS_GOOD(pa->contextState(o->pContext)); });
    }
    if (bOk) {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, uint32_t(nRate), 2};
        o->pStream = pa->streamNew(o->pContext, "Music", &format, nullptr);
        // The whole latency is the buffer, asked for a quarter at a time; the server keeps about
        // the rest in the sink, which it then wakes as seldom (with the requests any larger, the
        // sink would be left almost none, and the server would wake for every few samples).
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        // In bytes: 2048 frames make a tlength of 16384 and a minreq of 4096, which is 512 frames
        // per request.
        attr.tlength = uint32_t(size_t(nBufferFrames) * kFrameBytes);
        attr.prebuf = uint32_t(-1);
        attr.minreq = attr.tlength / kRequestsPerBuffer;
        attr.fragsize = uint32_t(-1);
        bOk = o->pStream != nullptr;
        if (bOk) {
            // Set before connecting so that the first request finds it. WaitFor releases the lock,
            // so render may already be called before OpenPulseOutput returns.
            pa->streamSetWriteCallback(o->pStream, OnWritable, o);
            bOk = pa->streamConnectPlayback(o->pStream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY,
                                            nullptr, nullptr) >= 0 &&
                  WaitFor(
                      *o, [&] { return pa->streamState(o->pStream) == PA_STREAM_READY; },
                      [&] { return !PA_STREAM_IS_GOOD(pa->streamState(o->pStream)); });
        }
    }
    if (!bOk) {
        // The error is read before ClosePulseOutput drops the context that holds it. Zero means
        // libpulse recorded no error, as when the wait merely ran out.
        const int nError = o->pContext != nullptr ? pa->contextErrno(o->pContext) : 0;
        why = nError != 0 ? pa->strerror(nError) : "the server does not answer";
    }
    // Released before the clean-up, which takes the lock itself.
    pa->mainloopUnlock(o->pLoop);
    if (bOk) return o;
    ClosePulseOutput(o);
    return nullptr;
}

// Taking the lock waits for a render in progress to finish. It must not be called from within
// render, because stopping the loop waits for the very thread render runs on.
void ClosePulseOutput(PulseOutput* o) {
    if (o == nullptr) return;
    const PulseLibrary* pa = o->pa;
    if (o->pLoop != nullptr) pa->mainloopLock(o->pLoop);
    if (o->pStream != nullptr) {
        pa->streamSetWriteCallback(o->pStream, nullptr, nullptr);
        pa->streamDisconnect(o->pStream);
        pa->streamUnref(o->pStream);
    }
    if (o->pContext != nullptr) {
        pa->contextDisconnect(o->pContext);
        pa->contextUnref(o->pContext);
    }
    if (o->pLoop != nullptr) {
        // The lock must be released before the stop, since the loop thread may need it to finish;
        // the loop is freed only after its thread has ended.
        pa->mainloopUnlock(o->pLoop);
        pa->mainloopStop(o->pLoop);
        pa->mainloopFree(o->pLoop);
    }
    delete o;
}

}  // namespace talvenor
