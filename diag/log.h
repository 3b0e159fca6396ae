// SPDX-License-Identifier: GPL-3.0-or-later
// The log writer: one printf-style line per call appended to "log.txt" when switched on.
#ifndef DIAG_LOG_H
#define DIAG_LOG_H

namespace talvenor {

// Appends "T:  message" to log.txt; 1 when disabled or written, 0 when the file cannot be opened.
int WriteLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

}  // namespace talvenor

#endif  // DIAG_LOG_H
