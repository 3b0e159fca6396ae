// SPDX-License-Identifier: GPL-3.0-or-later
/* Counts the frames drawn on the X display: bursts of drawing, as the DAMAGE extension reports
 * them on the root window, each taken away at once so that the next drawing reports anew. Runs
 * until SIGTERM or SIGINT, then prints the count.
 *
 *   frame_count */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

static volatile sig_atomic_t bStop = 0;

static void Stop(int nSignal) {
    (void)nSignal;
    bStop = 1;
}

int main(void) {
    int nScreen = 0;
    xcb_connection_t* c = xcb_connect(NULL, &nScreen);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "frame_count: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (ext == NULL || !ext->present) {
        fprintf(stderr, "frame_count: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < nScreen; ++i) xcb_screen_next(&it);
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, it.data->root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(c);

    struct sigaction sa = {0};
    sa.sa_handler = Stop;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    /* Ready: the caller may start drawing. */
    printf("ready\n");
    fflush(stdout);
    long nFrames = 0;
    struct pollfd pfd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (!bStop && !xcb_connection_has_error(c)) {
        poll(&pfd, 1, 100);  /* a signal ends the wait */
        xcb_generic_event_t* e;
        while ((e = xcb_poll_for_event(c)) != NULL) {
            if ((e->response_type & 0x7F) == ext->first_event + XCB_DAMAGE_NOTIFY) {
                ++nFrames;
                xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
                xcb_flush(c);
            }
            free(e);
        }
    }
    printf("%ld\n", nFrames);
    return 0;
}
