// SPDX-License-Identifier: GPL-3.0-or-later
// The log writer; each call opens, appends and closes, so every line is on disk at return.
#include "diag/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "diag/diag_state.h"
#include "platform/window.h"

namespace talvenor {

#ifdef TALVENOR_LOG_ENABLED
int32_t bLogEnabled = 1;
#else
int32_t bLogEnabled = 0;
#endif
int32_t nLogTimeBase = 0;

namespace {
std::mutex logMutex;  // the music thread logs too
}  // namespace

int WriteLog(const char* pszFormat, ...) {
    char szPrefix[20];
    std::snprintf(szPrefix, sizeof szPrefix, "%i:  ",
                  int32_t(int32_t(GetTickCount()) / 100) - nLogTimeBase);
    if (!bLogEnabled) return 1;
    std::lock_guard<std::mutex> lock(logMutex);
    std::FILE* f = std::fopen("log.txt", "a+");
    if (f == nullptr) return 0;
    std::fputs(szPrefix, f);
    va_list args;
    va_start(args, pszFormat);
    std::vfprintf(f, pszFormat, args);
    va_end(args);
    std::fputc('\n', f);
    std::fclose(f);
    return 1;
}

}  // namespace talvenor
