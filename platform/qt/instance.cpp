// SPDX-License-Identifier: GPL-3.0-or-later
// The raise channel served from Qt's event loop: one notifier on the server's event descriptor
// and one timer for its time-outs, armed only while one is due; a request's activation token
// goes to Qt.
#include "platform/instance.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/raise_channel.h"

namespace talvenor {

namespace {

struct Listener {
    RaiseServer server;
    Hwnd hwnd = nullptr;
    QPointer<QObject> pOwner;  // the notifier and timer; goes with the application
    QTimer* pTimer = nullptr;
};

std::unique_ptr<Listener> pListener;

// Where the socket could not be made, and where it is instead, for the person who started the game.
void SayNotes() {
    for (const std::string& note : pListener->server.TakeNotes())
        std::fprintf(stderr, "talvenor: %s\n", note.c_str());
}

// At rest (no connection open, the socket watched) nothing is due: no timer wakes the game.
void Rearm() {
    const int64_t nWake = pListener->server.NextWakeMs(RaiseClockMs());
    if (nWake < 0)
        pListener->pTimer->stop();
    else
        pListener->pTimer->start(int(nWake));
}

void Serve() {
    if (!pListener || pListener->pOwner.isNull()) return;
    const int64_t now = RaiseClockMs();
    if (pListener->server.Service(now) > 0) {
        // Qt's Wayland backend spends XDG_ACTIVATION_TOKEN on the next window it activates.
        const std::string token = pListener->server.TakeActivationToken();
        if (!token.empty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
        BringHostWindowToFront(pListener->hwnd);
    }
    SayNotes();
    Rearm();
}

}  // namespace

void ListenForLaterInstances(const std::string& socketPath,
                             const std::vector<DirCandidate>& fallbacks, Hwnd hwnd) {
    if (pListener || socketPath.empty() || QCoreApplication::instance() == nullptr) return;
    pListener = std::make_unique<Listener>();
    pListener->hwnd = hwnd;
    pListener->server.FallBackTo(fallbacks);
    pListener->server.Listen(socketPath, RaiseClockMs());  // on failure the next check tries again
    SayNotes();
    auto* owner = new QObject(QCoreApplication::instance());
    pListener->pOwner = owner;
    pListener->pTimer = new QTimer(owner);
    pListener->pTimer->setSingleShot(true);
    pListener->pTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(pListener->pTimer, &QTimer::timeout, owner, Serve);
    if (pListener->server.EventFd() >= 0) {
        auto* notifier =
            new QSocketNotifier(qintptr(pListener->server.EventFd()), QSocketNotifier::Read, owner);
        QObject::connect(notifier, &QSocketNotifier::activated, owner, Serve);
    }
    Rearm();
}

void StopListening() {
    if (!pListener) return;
    delete pListener->pOwner.data();
    pListener.reset();
}

void OfferRuntimeDir(const std::string& dir) {
    // Qt would otherwise warn and make a runtime directory of its own under /tmp.
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (!dir.empty() && (current == nullptr || *current == '\0'))
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

}  // namespace talvenor
