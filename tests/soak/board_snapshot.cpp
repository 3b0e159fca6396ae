// SPDX-License-Identifier: GPL-3.0-or-later
// The board as the sprites show it, with the slots' chess kinds written out here on their own,
// so that the referee's view does not depend on the game's own slot tables.
#include "soak/board_snapshot.h"

#include <array>

#include "board/board_state.h"

namespace talvenor::soak {

namespace {

// The slot ranges of each kind, White's letter upper case (promotion reserves included).
struct SlotRange {
    int nFirst, nLast;
    char cLetter;
};

// The ranges are inclusive at both ends, do not overlap and cover 0 to 95 without a gap, so the
// first match in PieceLetter is the only one.
constexpr SlotRange kSlotRanges[] = {
    {0, 7, 'P'},   {8, 15, 'p'},  {16, 17, 'R'}, {18, 19, 'r'}, {20, 21, 'N'},
    {22, 23, 'n'}, {24, 25, 'B'}, {26, 27, 'b'}, {28, 28, 'Q'}, {29, 29, 'q'},
    {30, 30, 'K'}, {31, 31, 'k'}, {32, 39, 'Q'}, {40, 47, 'q'}, {48, 55, 'B'},
    {56, 63, 'b'}, {64, 71, 'N'}, {72, 79, 'n'}, {80, 87, 'R'}, {88, 95, 'r'},
};

constexpr int kFiles = 8;

}  // namespace

std::string SquareName(int nSquare) {
    if (nSquare < 0 || nSquare >= kSquareCount) return "off";
    // Square 12 gives 12 / 8 = 1, file 'b', and 12 % 8 = 4, rank '5': "b5".
    return {char('a' + nSquare / kFiles), char('1' + nSquare % kFiles)};
}

int SquareOfName(const std::string& name) {
    // The size is tested first, so the two index reads happen only on a name of two characters.
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8')
        return -1;
    return (name[0] - 'a') * kFiles + (name[1] - '1');
}

char PieceLetter(int nSlot) {
    for (const SlotRange& r : kSlotRanges)
        if (nSlot >= r.nFirst && nSlot <= r.nLast) return r.cLetter;
    return 0;
}

int SquareOfSlot(int nSlot) {
    const Sprite& s = aPieces[nSlot];
    const int cx = s.x + s.nWidth / 2, cy = s.y + s.nHeight / 2;
    // This test has to come before the division below: integer division rounds toward zero, so a
    // centre one pixel left of the board would otherwise count as column 0.
    if (cx < kBoardLeft || cy < kBoardTop || cx >= kBoardLeft + kFiles * kSquareSize ||
        cy >= kBoardTop + kFiles * kSquareSize)
        return -1;
    // Across the screen runs the rank and down it the file: column 3 in row 4 is 3 + 8 * 4 = 35,
    // "e4".
    return (cx - kBoardLeft) / kSquareSize + kFiles * ((cy - kBoardTop) / kSquareSize);
}

int SlotOnSquare(int nSquare) {
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot)
        if (!abCaptured[nSlot] && SquareOfSlot(nSlot) == nSquare) return nSlot;
    return -1;
}

std::string BoardPlacement() {
    std::array<char, kSquareCount> aLetters{};
    bool bOffBoard = false;
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
        if (abCaptured[nSlot]) continue;
        const int nSquare = SquareOfSlot(nSlot);
        if (nSquare < 0) {
            bOffBoard = true;
            continue;
        }
        // Once a square shows '*' it stays so for a third piece, since '*' is itself non-zero.
        aLetters[nSquare] = aLetters[nSquare] ? '*' : PieceLetter(nSlot);
    }
    std::string out;
    for (int nRank = kFiles - 1; nRank >= 0; --nRank) {
        int nEmpty = 0;
        for (int nFile = 0; nFile < kFiles; ++nFile) {
            // The array is indexed file first, so walking a rank from a to h steps by eight: for
            // rank 1 it reads 0, 8, 16 and so on.
            const char c = aLetters[nFile * kFiles + nRank];
            if (!c) {
                ++nEmpty;
                continue;
            }
            if (nEmpty) out += char('0' + nEmpty);
            nEmpty = 0;
            out += c;
        }
        if (nEmpty) out += char('0' + nEmpty);
        if (nRank) out += '/';
    }
    return bOffBoard ? out + " off-board" : out;
}

}  // namespace talvenor::soak
