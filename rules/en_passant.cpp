// SPDX-License-Identifier: GPL-3.0-or-later
// En passant records: age 0 when made, open at age 1, stale from age 2.
#include "rules/en_passant.h"

#include "rules/rules_state.h"

namespace talvenor {

// Age 0 is not yet open: the ageing that ends the double step's own move brings it to 1, the
// reply's ageing to 2.
void MakeEnPassantRecord(int32_t nRecord, int32_t nSquare) {
    if (nRecord < 0 || nRecord >= kEpRecordCount) return;
    anEpSquare[nRecord] = nSquare;
    anEpAge[nRecord] = 0;
}

bool IsEnPassantOpen(int32_t nRecord, int32_t nSquare) {
    if (nRecord < 0 || nRecord >= kEpRecordCount) return false;
    return anEpSquare[nRecord] == nSquare && anEpAge[nRecord] == 1;
}

void AgeEnPassantRecords() {
    // Stale records keep their square and go on counting, so undo can reopen them.
    for (int k = 0; k < kEpRecordCount; ++k)
        if (anEpSquare[k] != -1) ++anEpAge[k];
}

void RewindEnPassantRecords(int32_t nMoves) {
    for (int k = 0; k < kEpRecordCount; ++k) {
        if (anEpSquare[k] == -1) continue;
        anEpAge[k] -= nMoves;
        // Rewinding by one turns age 2 into 1, open again; age 1 becomes 0, so the double step
        // itself is undone.
        if (anEpAge[k] < 1) {
            anEpSquare[k] = -1;
            anEpAge[k] = 0;
        }
    }
}

}  // namespace talvenor
