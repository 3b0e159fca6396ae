// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own threads. Qt waits for a thread it has started in every case: its raster engine splits
// a large fill or image conversion over the global pool and waits for each part, the X11 backend
// reads events on a thread, D-Bus calls block on theirs. One that cannot be started ends the
// process with a line saying why; the pool's threads are started once and kept, so that painting
// never needs a new one.
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/qt_host.h"
#include "platform/resource_limits.h"

namespace talvenor::qt {

namespace {

// Qt splits its work into a handful of parts; more threads would only cost stacks.
constexpr int kMaxDrawingThreads = 4;
// The parts run Qt's span and conversion loops, whose buffers take a few tens of kB.
constexpr uint kDrawingStackBytes = 512 * 1024;

QtMessageHandler previousHandler = nullptr;

// QThread::start's one word on a thread that could not be started, followed by the reason.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QString failure = QStringLiteral("QThread::start: Thread creation error");
    if (!text.startsWith(failure)) {
        if (previousHandler != nullptr) previousHandler(type, context, text);
        return;
    }
    std::string why = text.mid(failure.size()).trimmed().toStdString();
    if (why.size() >= 2 && why.front() == '(' && why.back() == ')')
        why = why.substr(1, why.size() - 2);
    const std::string note = LimitsNote();
    std::fprintf(stderr, "talvenor: cannot start a thread the window needs (%s)%s%s\n",
                 why.empty() ? "no reason given" : why.c_str(), note.empty() ? "" : "; ",
                 note.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void WatchThreadFailures() {
    static bool bWatching = false;
    if (bWatching) return;
    bWatching = true;
    previousHandler = qInstallMessageHandler(OnMessage);
}

void StartDrawingThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr) return;
    const int nThreads = std::clamp(QThread::idealThreadCount(), 1, kMaxDrawingThreads);
    pool->setStackSize(kDrawingStackBytes);
    pool->setExpiryTimeout(-1);  // kept for the life of the application
    pool->setMaxThreadCount(nThreads);
    // Each task holds its thread until all have been handed out, so that each starts one.
    auto gate = std::make_shared<QSemaphore>(0);
    for (int i = 0; i < nThreads; ++i) pool->start([gate] { gate->acquire(); });
    gate->release(nThreads);
}

}  // namespace talvenor::qt
