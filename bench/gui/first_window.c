// SPDX-License-Identifier: GPL-3.0-or-later
/* Times a program's start on the X display: runs it, waits for its first top-level window of at
 * least 200 x 200 to be mapped, then for a region of that window (its board) to show what it
 * shows once the program has settled, and prints both times in milliseconds, then the CPU
 * milliseconds the program had used by each (its threads' time from /proc).
 *
 *   first_window X,Y,WIDTH,HEIGHT REFERENCE [--record] -- PROGRAM [ARGUMENTS...]
 *
 * The region lies at (X, Y) of the window, a negative Y counting up from its bottom edge; it is
 * read as one screen row through the middle of each of its eight bands (the ranks of a board).
 * With --record it waits two seconds after the map and writes the region into REFERENCE
 * instead. The program runs in a process group of its own, which is ended (SIGTERM, then
 * SIGKILL) before this tool exits. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

enum { kMinSide = 200, kTimeoutMs = 10000, kSettleMs = 2000 };

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* CPU time in milliseconds used so far by every thread of process pid. */
static double CpuMs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (dir == NULL) return -1;
    double total = 0;
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.') continue;
        char stat[320];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE* f = fopen(stat, "r");
        if (f == NULL) continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1) total += ns / 1e6;
        fclose(f);
    }
    closedir(dir);
    return total;
}

static void EndGroup(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

enum { kBands = 8 };

struct Region {
    int x, y, w, h;
};

/* The region of window w as raw pixels, one row through the middle of each band; its length in
 * *pLength. Null on failure. */
static uint8_t* GrabRegion(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, struct Region r,
                           int* pLength) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), NULL);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), NULL);
    uint8_t* out = NULL;
    if (g != NULL && at != NULL) {
        const int top = at->dst_y + (r.y < 0 ? g->height + r.y : r.y);
        out = malloc((size_t)r.w * 4 * kBands);
        *pLength = 0;
        for (int i = 0; i < kBands && out != NULL; ++i) {
            const int16_t y = (int16_t)(top + r.h * (2 * i + 1) / (2 * kBands));
            xcb_get_image_reply_t* reply = xcb_get_image_reply(
                c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t)(at->dst_x + r.x), y,
                              (uint16_t)r.w, 1, 0xFFFFFFFFu),
                NULL);
            const int n = reply != NULL ? xcb_get_image_data_length(reply) : 0;
            if (reply == NULL || *pLength + n > r.w * 4 * kBands) {
                free(reply);
                free(out);
                out = NULL;
                break;
            }
            memcpy(out + *pLength, xcb_get_image_data(reply), (size_t)n);
            *pLength += n;
            free(reply);
        }
    }
    free(g);
    free(at);
    return out;
}

static int IsLargeWindow(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), NULL);
    if (g == NULL) return 0;
    const int bLarge = g->width >= kMinSide && g->height >= kMinSide;
    free(g);
    return bLarge;
}

int main(int argc, char** argv) {
    int nArg = 1;
    if (argc < 5) {
        fprintf(stderr,
                "usage: first_window X,Y,WIDTH,HEIGHT REFERENCE [--record] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    struct Region region;
    if (sscanf(argv[nArg++], "%d,%d,%d,%d", &region.x, &region.y, &region.w, &region.h) != 4 ||
        region.w <= 0 || region.h <= 0) {
        fprintf(stderr, "first_window: the region is X,Y,WIDTH,HEIGHT\n");
        return 2;
    }
    const char* pszReference = argv[nArg++];
    int bRecord = 0;
    if (strcmp(argv[nArg], "--record") == 0) {
        bRecord = 1;
        ++nArg;
    }
    if (strcmp(argv[nArg], "--") != 0 || nArg + 1 >= argc) {
        fprintf(stderr, "first_window: expected -- PROGRAM\n");
        return 2;
    }
    char** program = argv + nArg + 1;

    int nScreen = 0;
    xcb_connection_t* c = xcb_connect(NULL, &nScreen);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "first_window: no X display\n");
        return 1;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < nScreen; ++i) xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    uint8_t* reference = NULL;
    int nReference = 0;
    if (!bRecord) {
        FILE* f = fopen(pszReference, "rb");
        if (f == NULL) {
            fprintf(stderr, "first_window: cannot read %s\n", pszReference);
            return 1;
        }
        fseek(f, 0, SEEK_END);
        nReference = (int)ftell(f);
        fseek(f, 0, SEEK_SET);
        reference = malloc((size_t)nReference);
        if (reference == NULL || fread(reference, 1, (size_t)nReference, f) != (size_t)nReference) {
            fprintf(stderr, "first_window: cannot read %s\n", pszReference);
            return 1;
        }
        fclose(f);
    }

    const double t0 = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(program[0], program);
        _exit(127);
    }
    if (pid < 0) return 1;
    setpgid(pid, pid);

    double tMap = -1, tDrawn = -1, cpuMap = -1, cpuDrawn = -1;
    xcb_window_t window = XCB_NONE;
    struct pollfd pfd = {xcb_get_file_descriptor(c), POLLIN, 0};
    int nStatus = 0;
    while (NowMs() - t0 < kTimeoutMs) {
        if (waitpid(pid, &nStatus, WNOHANG) == pid) {
            fprintf(stderr, "first_window: %s ended before its window\n", program[0]);
            return 1;
        }
        poll(&pfd, 1, 1);
        xcb_generic_event_t* e;
        while ((e = xcb_poll_for_event(c)) != NULL) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY && tMap < 0) {
                const xcb_map_notify_event_t* m = (const xcb_map_notify_event_t*)e;
                const double t = NowMs();
                if (m->event == screen->root && IsLargeWindow(c, m->window)) {
                    tMap = t;
                    window = m->window;
                    cpuMap = CpuMs(pid);
                }
            }
            free(e);
        }
        if (tMap < 0) continue;
        if (bRecord) {
            if (NowMs() - tMap < kSettleMs) continue;
            int n = 0;
            uint8_t* row = GrabRegion(c, screen->root, window, region, &n);
            FILE* f = fopen(pszReference, "wb");
            if (row == NULL || f == NULL || fwrite(row, 1, (size_t)n, f) != (size_t)n) return 1;
            fclose(f);
            tDrawn = NowMs();
            break;
        }
        int n = 0;
        uint8_t* row = GrabRegion(c, screen->root, window, region, &n);
        const int bSame = row != NULL && n == nReference && memcmp(row, reference, (size_t)n) == 0;
        free(row);
        if (bSame) {
            tDrawn = NowMs();
            cpuDrawn = CpuMs(pid);
            break;
        }
    }
    EndGroup(pid);
    xcb_disconnect(c);
    if (tDrawn < 0) {
        fprintf(stderr, "first_window: %s\n", tMap < 0 ? "no window" : "the region never settled");
        return 1;
    }
    printf("%.1f %.1f %.1f %.1f\n", tMap - t0, tDrawn - t0, cpuMap, cpuDrawn);
    return 0;
}
