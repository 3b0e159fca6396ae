// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching the window system before Qt does, so that a missing or wrong display ends the start
// with one clear line and a failing status rather than Qt's abort.
#include <dlfcn.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/qt/qt_host.h"

namespace talvenor {
namespace qt {

namespace {

QtMessageHandler previousHandler = nullptr;
// Held until Qt has its own connection: a server whose last client leaves resets, and would
// refuse Qt while it does.
xcb_connection_t* probe = nullptr;
decltype(&xcb_disconnect) disconnect = nullptr;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether Qt will surely take the X11 backend (it prefers Wayland in a Wayland session).
bool UsesX11() {
    const std::string platform = Env("QT_QPA_PLATFORM");
    if (!platform.empty()) return platform.rfind("xcb", 0) == 0;
    return Env("XDG_SESSION_TYPE") != "wayland";
}

// Whether Qt will try its Wayland backend first (asked for, or a Wayland session).
bool TriesWayland() {
    const std::string platform = Env("QT_QPA_PLATFORM");
    if (!platform.empty()) return platform.rfind("wayland", 0) == 0;
    return Env("XDG_SESSION_TYPE") == "wayland";
}

// Whether Qt's Wayland backend is installed where Qt looks for it; true when a plugin path of
// the environment leaves that open.
bool HasWaylandBackend() {
    if (!Env("QT_QPA_PLATFORM_PLUGIN_PATH").empty() || !Env("QT_PLUGIN_PATH").empty()) return true;
    const std::string plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                               "/platforms/libqwayland-generic.so";
    struct stat st {};
    return stat(plugin.c_str(), &st) == 0;
}

enum class Reach { kReached, kGone, kUnknown };

// Connects to the Wayland compositor once and lets go; kUnknown without libwayland-client.
Reach ReachWayland() {
    void* lib = dlopen("libwayland-client.so.0", RTLD_LAZY);
    if (lib == nullptr) return Reach::kUnknown;
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "wl_display_connect"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "wl_display_disconnect"));
    Reach reach = Reach::kUnknown;
    if (connect != nullptr && disconnect != nullptr) {
        void* display = connect(nullptr);
        reach = display != nullptr ? Reach::kReached : Reach::kGone;
        if (display != nullptr) disconnect(display);
    }
    dlclose(lib);
    return reach;
}

// One line: which display could not be opened, and why when that is known.
void SayCannotOpen(const char* pszWhy = nullptr) {
    const std::string platform = Env("QT_QPA_PLATFORM");
    std::string display;
    if (UsesX11()) {
        display = Env("DISPLAY");
        if (display.empty()) {
            std::fprintf(stderr, "talvenor: cannot open display (DISPLAY is not set)\n");
            return;
        }
    } else if (platform.empty() || platform.rfind("wayland", 0) == 0) {
        display = Env("WAYLAND_DISPLAY");
        if (display.empty()) display = "wayland-0";
    } else {
        display = platform;
    }
    std::fprintf(stderr, "talvenor: cannot open display \"%s\"%s%s\n", display.c_str(),
                 pszWhy != nullptr ? ": " : "", pszWhy != nullptr ? pszWhy : "");
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        SayCannotOpen();
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler != nullptr) previousHandler(type, context, text);
}

}  // namespace

bool CanOpenDisplay() {
    if (TriesWayland()) {
        // Qt goes on to X11 (Xwayland) when the Wayland backend fails and no platform was asked
        // for; it is told so here, without its own warnings on the way.
        const bool bX11Next = Env("QT_QPA_PLATFORM").empty() && !Env("DISPLAY").empty();
        if (!HasWaylandBackend()) {
            if (!bX11Next) {
                SayCannotOpen("Qt's Wayland backend (qt6-wayland) is not installed");
                return false;
            }
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            const Reach reach = ReachWayland();
            if (reach != Reach::kGone) return true;
            if (!bX11Next) {
                SayCannotOpen();
                return false;
            }
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
    }
    if (!UsesX11()) return true;
    // libxcb is the library Qt's X11 backend loads anyway; without it Qt's own failure is caught.
    void* lib = dlopen("libxcb.so.1", RTLD_LAZY);
    if (lib == nullptr) return true;
    auto connect = reinterpret_cast<decltype(&xcb_connect)>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<decltype(&xcb_connection_has_error)>(
        dlsym(lib, "xcb_connection_has_error"));
    disconnect = reinterpret_cast<decltype(&xcb_disconnect)>(dlsym(lib, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return true;
    probe = connect(nullptr, nullptr);
    if (hasError(probe) == 0) return true;
    EndDisplayProbe();
    SayCannotOpen();
    return false;
}

void EndDisplayProbe() {
    if (probe != nullptr && disconnect != nullptr) disconnect(probe);
    probe = nullptr;
}

void CatchDisplayFailure(bool bCatch) {
    if (bCatch)
        previousHandler = qInstallMessageHandler(OnMessage);
    else
        qInstallMessageHandler(previousHandler);
}

}  // namespace qt
}  // namespace talvenor
