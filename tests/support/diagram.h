// SPDX-License-Identifier: GPL-3.0-or-later
// Positions drawn as the screen shows them: eight lines for the rows (file a at the top), eight
// characters each for the columns (White's back rank at the left). "KQRBNP" are White's pieces,
// "kqrbnp" Black's, "." an empty square; spaces and line breaks are ignored.
#ifndef TESTS_SUPPORT_DIAGRAM_H
#define TESTS_SUPPORT_DIAGRAM_H

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "board/board_state.h"
#include "board/slots.h"

namespace talvenor {

// The slot and square of every piece in the diagram. A piece on the start square of a game slot
// of its colour and kind takes that slot; the others take the lowest free slot of their colour
// and kind, reading the diagram line by line (the game's slots first, then the reserves).
inline std::vector<std::pair<int, int>> DiagramSlots(const char* pszDiagram) {
    constexpr const char* kLetters = "kqrbnp";  // in the order of the kinds
    struct Piece {
        int nSquare, nColour, nKind;
    };
    std::vector<Piece> pieces;
    int nSquare = 0;
    for (const char* p = pszDiagram; *p; ++p) {
        if (std::isspace(static_cast<unsigned char>(*p))) continue;
        if (nSquare >= kSquareCount) {
            ADD_FAILURE() << "diagram has more than 64 squares";
            break;
        }
        const char c = *p;
        const char* pKind = std::strchr(kLetters, std::tolower(static_cast<unsigned char>(c)));
        if (c != '.' && pKind == nullptr) ADD_FAILURE() << "unknown piece '" << c << "'";
        if (c != '.' && pKind != nullptr)
            pieces.push_back({nSquare,
                              std::isupper(static_cast<unsigned char>(c)) ? kWhite : kBlack,
                              int(pKind - kLetters)});
        ++nSquare;
    }
    if (nSquare != kSquareCount) ADD_FAILURE() << "diagram has " << nSquare << " squares, not 64";

    std::array<bool, kPlayableSlotCount> abUsed{};
    std::vector<int> anSlot(pieces.size(), -1);
    auto fits = [&](int nSlot, const Piece& piece) {
        return !abUsed[nSlot] && IsWhiteSlot(nSlot) == (piece.nColour == kWhite) &&
               KindOfSlot(nSlot) == piece.nKind;
    };
    for (size_t i = 0; i < pieces.size(); ++i)
        for (int nSlot = 0; nSlot < kGameSlotCount && anSlot[i] < 0; ++nSlot)
            if (fits(nSlot, pieces[i]) && aStartSquare[nSlot] == pieces[i].nSquare) {
                anSlot[i] = nSlot;
                abUsed[nSlot] = true;
            }
    std::vector<std::pair<int, int>> slotSquares;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (int nSlot = 0; nSlot < kPlayableSlotCount && anSlot[i] < 0; ++nSlot)
            if (fits(nSlot, pieces[i])) {
                anSlot[i] = nSlot;
                abUsed[nSlot] = true;
            }
        if (anSlot[i] < 0)
            ADD_FAILURE() << "no slot left for the piece on square " << pieces[i].nSquare;
        else
            slotSquares.push_back({anSlot[i], pieces[i].nSquare});
    }
    return slotSquares;
}

}  // namespace talvenor

#endif  // TESTS_SUPPORT_DIAGRAM_H
