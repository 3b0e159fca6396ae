// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a part of the X screen again and again, as fast as the server gives it, and writes each
// picture that differs from the one before into a folder of its own, so that a test sees a short
// animation whatever the load on the machine does to the test itself.
//
//   x11_frames X Y WIDTH HEIGHT FOLDER
//
// Writes FOLDER/frame-NNNNNN.ppm (binary PPM, numbered from 0) and prints "ready" on stdout once
// the first is written; ends at SIGTERM or SIGINT, or with 1 and a line on stderr when the
// display cannot be read.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t bStop = 0;

void Stop(int) {
    bStop = 1;
}

// The region's pixels as rows of RGB bytes, from a 32-bit BGRX image; false when the server
// refused.
bool Read(xcb_connection_t* c, xcb_window_t root, int x, int y, int w, int h,
          std::vector<uint8_t>& rgb) {
    xcb_get_image_cookie_t cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x),
                                                  int16_t(y), uint16_t(w), uint16_t(h), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (reply == nullptr) return false;
    const uint8_t* p = xcb_get_image_data(reply);
    const int n = xcb_get_image_data_length(reply);
    const bool bFits = n >= w * h * 4;
    if (bFits) {
        rgb.resize(size_t(w) * size_t(h) * 3);
        for (int i = 0; i < w * h; ++i) {
            rgb[size_t(i) * 3] = p[i * 4 + 2];
            rgb[size_t(i) * 3 + 1] = p[i * 4 + 1];
            rgb[size_t(i) * 3 + 2] = p[i * 4];
        }
    }
    std::free(reply);
    return bFits;
}

bool Write(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    const bool bOk = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && bOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: x11_frames X Y WIDTH HEIGHT FOLDER\n");
        return 1;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const std::string folder = argv[5];
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "x11_frames: no region %sx%s\n", argv[3], argv[4]);
        return 1;
    }
    int nScreen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &nScreen);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_frames: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < nScreen; ++i) xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);

    std::vector<uint8_t> last, now;
    int nFrame = 0;
    while (!bStop) {
        if (!Read(c, root, x, y, w, h, now)) {
            std::fprintf(stderr, "x11_frames: the server gave no picture of %dx%d+%d+%d\n", w, h, x,
                         y);
            return 1;
        }
        if (now == last) continue;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.ppm", nFrame);
        if (!Write(folder + name, w, h, now)) {
            std::fprintf(stderr, "x11_frames: cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
        if (nFrame++ == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
        last.swap(now);
    }
    xcb_disconnect(c);
    return 0;
}
