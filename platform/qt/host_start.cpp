// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's start: the application made (again at a ratio that fits the screen), with the
// environment and the work that the first window would otherwise wait for.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <QApplication>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/install_paths.h"
#include "platform/qt/host_state.h"

namespace talvenor {

namespace {

// With no session bus to be found, the D-Bus library would fork a helper to start one the first
// time Qt looks for the accessibility bus, and the first window waits for it; nothing that
// could use a bus started that way would be listening on it.
void KeepDbusFromAutolaunching() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &st) == 0 &&
        S_ISSOCK(st.st_mode))
        return;  // the user's bus, which the library finds there
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// fontconfig reads its whole configuration the first time anyone asks for a font, which the
// menu bar does before the window can show. Read it on another core while Qt connects to the
// display; fontconfig keeps whichever finished configuration is published first. Without a
// thread to be had it is read when first asked for.
//
// fontconfig reads the environment as it goes, and setenv may move the environment while a
// reader walks it: the thread runs only while the environment holds still, so it starts once
// the host's own variables are set and is joined before anything sets another.
class FontconfigWarmUp {
  public:
    FontconfigWarmUp() {
        try {
            thread = std::thread([] { FcInit(); });
        } catch (const std::system_error&) {
        }
    }
    ~FontconfigWarmUp() { Join(); }
    FontconfigWarmUp(const FontconfigWarmUp&) = delete;
    FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;

    // Waits until the configuration is read.
    void Join() {
        if (thread.joinable()) thread.join();
    }

  private:
    std::thread thread;
};

}  // namespace

bool StartHost(int& argc, char** argv) {
    qt::HostState& s = qt::Host();
    if (s.app) return true;
    if (!qt::CanOpenDisplay()) return false;
    KeepDbusFromAutolaunching();
    // Pointer input through the core protocol: the game wants one mouse and its left button,
    // and XInput 2 reports every move twice (the core pointer and the device behind it) and
    // knows no motion hints.
    qputenv("QT_XCB_NO_XI2", "1");
    FontconfigWarmUp warmUp;
    QApplication::setApplicationName("talvenor");
    // Ties the windows to the menu entry where the desktop matches them by id (Wayland's app id).
    QApplication::setDesktopFileName(kDesktopId);
    // The menus live in the window; asking the desktop for a global menu bar costs a session
    // bus connection before the window can show.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    qt::WatchThreadFailures();
    qt::CatchDisplayFailure(true);
    s.app = qt::MakeApplication(argc, argv);
    qt::InstallApplicationStyle();
    // A screen whose ratio would put the window off its edges: the application again at a ratio
    // that fits, before any window exists (Qt reads the scale factor as it starts).
    if (const std::optional<qreal> factor = qt::ScaleFactorThatFits()) {
        s.app.reset();
        warmUp.Join();
        qputenv("QT_SCALE_FACTOR", QByteArray::number(double(*factor), 'g', 10));
        s.app = qt::MakeApplication(argc, argv);
        qt::InstallApplicationStyle();
    }
    qt::CatchDisplayFailure(false);
    qt::EndDisplayProbe();
    qt::StartDrawingThreads();
    qt::TranslateKeyNames();
    QApplication::setQuitOnLastWindowClosed(false);
    qt::InstallActivation();
    qt::InstallTitleBarKeeper();
    qt::InstallMoveTimer();
    qt::InstallCarryFilter();
    return true;
}

}  // namespace talvenor
