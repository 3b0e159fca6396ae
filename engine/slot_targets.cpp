// SPDX-License-Identifier: GPL-3.0-or-later
// The per-slot target maps: which slots own one, and which map is current for each colour.
#include "board/board_state.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"

namespace talvenor {

bool HasSlotTargetMap(int nSlot) {
    return nSlot >= 0 && nSlot < kPlayableSlotCount && nSlot != kSlotWhiteKing;
}

void SelectWhiteSlotTargets(int nSlot) {
    if (HasSlotTargetMap(nSlot) && IsWhiteSlot(nSlot)) pWhiteSlotTargets = &aSlotTargetMaps[nSlot];
}

void SelectBlackSlotTargets(int nSlot) {
    if (HasSlotTargetMap(nSlot) && !IsWhiteSlot(nSlot)) pBlackSlotTargets = &aSlotTargetMaps[nSlot];
}

void ClearWhiteSlotTargets() {
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot)
        if (HasSlotTargetMap(nSlot) && IsWhiteSlot(nSlot)) aSlotTargetMaps[nSlot].fill(0);
}

void ClearBlackSlotTargets() {
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot)
        if (HasSlotTargetMap(nSlot) && !IsWhiteSlot(nSlot)) aSlotTargetMaps[nSlot].fill(0);
}

}  // namespace talvenor
