// SPDX-License-Identifier: GPL-3.0-or-later
// A small RFB (VNC) client that only gives input: it connects to a VNC server's Unix socket
// (wayvnc on a Wayland compositor, which injects through the compositor's virtual pointer and
// keyboard) and turns the commands it reads, one a line, into pointer and key events.
//
//   move X Y     the pointer to framebuffer pixel X, Y (the buttons stay as they are)
//   down / up    the left button pressed / released where the pointer is
//   key K...     each K pressed and released in turn; K is a key name or modifiers joined to
//                one with '+' (alt+g, ctrl+q, Return, Escape, Down, F1, a, 1)
//   sleep MS     a pause
//   sync         prints "ok" on stdout once everything before it has been sent
//
// Exits 0 at the end of its input, 1 (with a line on stderr) when the server cannot be reached
// or refuses the connection, or on a command it does not know.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t kSecurityNone = 1;
constexpr uint8_t kKeyEvent = 4;
constexpr uint8_t kPointerEvent = 5;
constexpr uint8_t kLeftButton = 1;
constexpr size_t kVersionLength = 12;
constexpr size_t kPixelFormatLength = 16;
constexpr int kReplyTimeoutMs = 5000;

struct NamedKey {
    const char* name;
    uint32_t nKeysym;
};
// X keysyms of the keys the tests use; single characters are their own keysym.
constexpr NamedKey kKeys[] = {
    {"Return", 0xff0d}, {"Escape", 0xff1b}, {"Tab", 0xff09},   {"BackSpace", 0xff08},
    {"Left", 0xff51},   {"Up", 0xff52},     {"Right", 0xff53}, {"Down", 0xff54},
    {"space", 0x20},    {"alt", 0xffe9},    {"ctrl", 0xffe3},  {"shift", 0xffe1},
    {"F1", 0xffbe},     {"F2", 0xffbf},     {"F4", 0xffc1},    {"F10", 0xffc7},
};

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "rfb_input: %s\n", why.c_str());
    std::exit(1);
}

class Connection {
  public:
    explicit Connection(const std::string& path) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof(address.sun_path)) Die("no socket for " + path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            Die("cannot connect to " + path + ": " + std::strerror(errno));
    }
    ~Connection() { close(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The 3.8 handshake with no authentication, as a shared client.
    void Handshake() {
        const std::string version = Read(kVersionLength);
        if (version.rfind("RFB 003.", 0) != 0) Die("not an RFB server: " + version);
        Write("RFB 003.008\n");
        const auto nTypes = uint8_t(Read(1)[0]);
        if (nTypes == 0) Die("the server refused: " + Read(U32(Read(4))));
        const std::string types = Read(nTypes);
        if (types.find(char(kSecurityNone)) == std::string::npos)
            Die("the server wants authentication");
        Write(std::string(1, char(kSecurityNone)));
        if (U32(Read(4)) != 0) Die("the server refused the connection");
        Write(std::string(1, '\1'));  // shared: other clients stay connected
        const std::string init = Read(4 + kPixelFormatLength);
        nWidth = uint16_t(uint8_t(init[0]) << 8 | uint8_t(init[1]));
        nHeight = uint16_t(uint8_t(init[2]) << 8 | uint8_t(init[3]));
        Read(U32(Read(4)));  // the desktop's name
    }

    void Pointer(int x, int y, uint8_t nButtons) {
        x = std::max(0, std::min(x, int(nWidth) - 1));
        y = std::max(0, std::min(y, int(nHeight) - 1));
        const char message[] = {char(kPointerEvent), char(nButtons), char(x >> 8),
                                char(x & 0xff),      char(y >> 8),   char(y & 0xff)};
        Write(std::string(message, sizeof(message)));
    }

    void Key(uint32_t nKeysym, bool bDown) {
        const char message[] = {
            char(kKeyEvent),    char(bDown),  0, 0, char(nKeysym >> 24), char(nKeysym >> 16),
            char(nKeysym >> 8), char(nKeysym)};
        Write(std::string(message, sizeof(message)));
    }

    // Reads and drops what the server sends unasked (bells, clipboard), so it never blocks.
    void Drain() {
        std::array<char, 4096> buffer{};
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n == 0) Die("the server closed the connection");
            if (n < 0) return;
        }
    }

  private:
    static uint32_t U32(const std::string& b) {
        return uint32_t(uint8_t(b[0])) << 24 | uint32_t(uint8_t(b[1])) << 16 |
               uint32_t(uint8_t(b[2])) << 8 | uint32_t(uint8_t(b[3]));
    }

    std::string Read(size_t n) {
        std::string out(n, '\0');
        size_t got = 0;
        while (got < n) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kReplyTimeoutMs) <= 0) Die("no answer from the server");
            const ssize_t r = read(fd, out.data() + got, n - got);
            if (r <= 0) Die("the server closed the connection");
            got += size_t(r);
        }
        return out;
    }

    void Write(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t w = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (w <= 0) Die(std::string("cannot send: ") + std::strerror(errno));
            sent += size_t(w);
        }
    }

    int fd = -1;
    uint16_t nWidth = 0, nHeight = 0;
};

uint32_t Keysym(const std::string& name) {
    for (const NamedKey& k : kKeys)
        if (name == k.name) return k.nKeysym;
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) return uint32_t(uint8_t(name[0]));
    Die("unknown key " + name);
}

// Presses the modifiers of "alt+shift+x" in order, then the key, and lets go in reverse.
void Chord(Connection& c, const std::string& chord) {
    std::vector<uint32_t> keys;
    std::stringstream parts(chord);
    for (std::string part; std::getline(parts, part, '+');) keys.push_back(Keysym(part));
    for (uint32_t k : keys) c.Key(k, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) c.Key(*it, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) Die("usage: rfb_input SOCKET < commands");
    Connection c(argv[1]);
    c.Handshake();
    int x = 0, y = 0;
    uint8_t nButtons = 0;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command)) continue;
        c.Drain();
        if (command == "move") {
            if (!(in >> x >> y)) Die("move wants X Y");
            c.Pointer(x, y, nButtons);
        } else if (command == "down" || command == "up") {
            nButtons = command == "down" ? kLeftButton : 0;
            c.Pointer(x, y, nButtons);
        } else if (command == "key") {
            for (std::string chord; in >> chord;) Chord(c, chord);
        } else if (command == "sleep") {
            int nMs = 0;
            in >> nMs;
            std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
        } else if (command == "sync") {
            std::cout << "ok" << std::endl;
        } else {
            Die("unknown command " + command);
        }
    }
    return 0;
}
