// SPDX-License-Identifier: GPL-3.0-or-later
// The four en passant records: made by a double step, open for exactly one move, aged after every
// completed move and wound back by undo.
#ifndef RULES_EN_PASSANT_H
#define RULES_EN_PASSANT_H

#include <cstdint>

namespace talvenor {

// En passant record numbers: the black capturer above / below a white double step, then the white
// capturer above / below a black one.
constexpr int kEpBlackAbove = 0;
constexpr int kEpBlackBelow = 1;
constexpr int kEpWhiteAbove = 2;
constexpr int kEpWhiteBelow = 3;

// Stores capturer square nSquare in record nRecord with age 0, replacing what it held.
void MakeEnPassantRecord(int32_t nRecord, int32_t nSquare);
// True when record nRecord names square nSquare and is exactly one move old.
bool IsEnPassantOpen(int32_t nRecord, int32_t nSquare);
// Makes every stored record one move older.
void AgeEnPassantRecords();
// Makes every stored record nMoves younger; one that falls below age 1 is emptied.
void RewindEnPassantRecords(int32_t nMoves);

}  // namespace talvenor

#endif  // RULES_EN_PASSANT_H
