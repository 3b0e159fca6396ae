// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the game by the real-window tests: pthread_create fails with EAGAIN, as it does
// when no stack can be mapped or no thread is left (ulimit -v, ulimit -u). FAIL_THREADS=all fails
// every call; FAIL_THREADS=attr only the calls that pass attributes, as QThread::start does and
// std::thread never does. With FAIL_THREADS_ONCE=<path>, calls fail only once that file exists.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*CreateFn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                   void* arg) {
    static CreateFn next = NULL;
    if (next == NULL) next = (CreateFn)dlsym(RTLD_NEXT, "pthread_create");
    const char* mode = getenv("FAIL_THREADS");
    const char* once = getenv("FAIL_THREADS_ONCE");
    const int bFailing = once == NULL || access(once, F_OK) == 0;
    if (bFailing && mode != NULL &&
        (strcmp(mode, "all") == 0 || (strcmp(mode, "attr") == 0 && attr != NULL)))
        return EAGAIN;
    return next(thread, attr, start, arg);
}
