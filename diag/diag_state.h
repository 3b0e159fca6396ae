// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics' state: the log switch, its time base and the display-mode ownership.
#ifndef DIAG_DIAG_STATE_H
#define DIAG_DIAG_STATE_H

#include <cstdint>

namespace talvenor {

// ---- log ------------------------------------------------------------------------------------
extern int32_t bLogEnabled;   // 0: WriteLog writes nothing (a build option may switch it on)
extern int32_t nLogTimeBase;  // subtracted from the tenths-of-a-second prefix

// ---- display mode ---------------------------------------------------------------------------
extern int32_t bDisplayModeHeld;  // 1 while the window owns the display mode

}  // namespace talvenor

#endif  // DIAG_DIAG_STATE_H
