// SPDX-License-Identifier: GPL-3.0-or-later
// The full reset, variable by variable: every state variable of every subsystem is given a value
// other than its own, NewGame runs, and each must hold its static initial value again, or what
// its row says it keeps across games. Every variable the state headers declare has a row.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "art/art_state.h"
#include "art/dialog_templates.h"
#include "board/slots.h"
#include "diag/diag_state.h"
#include "engine/engine_state.h"
#include "rules/rules_state.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

using Values = std::vector<int64_t>;

// What a new game does to a variable.
enum class AtNewGame {
    // Compared with kStaticInitial, the snapshot taken before main runs, and not with the value
    // the variable held when the test began.
    kInitial,   // back to the value it had when the program started
    // Applies to the reserve, dialog picture and spare entries of abCaptured. Their start value is
    // not what the test compares, so no snapshot of it is kept.
    kOffBoard,  // 1 in every entry: AssignPieceArt puts these slots off the board
    // Compared with the changed value: a NewGame that put the old value back would fail the row
    // just as one that wrote something new.
    kKept,      // left as it was; the row says why
};

// One line of the table, with its variable hidden behind three closures so that numbers, texts,
// handles and bitmaps go through the same loop. read and write share one encoding: what read
// returned can be handed to write later to restore the variable. The closures hold pointers or
// references to globals, so a row can be copied and outlive the call that built it. pszWhyKept is
// printed only when a kept row fails.
struct StateRow {
    const char* pszVariable;  // as its header declares it (or several, between spaces)
    const char* pszPart;      // which part of it the row covers ("" for all of it)
    AtNewGame at;
    const char* pszWhyKept;
    std::function<Values()> read;
    std::function<void(const Values&)> write;
    std::function<void()> change;  // gives it a value other than the one it holds
};

// A value unlike v in every entry.
Values Unlike(const Values& v) {
    // Flipping a single bit changes an entry whatever it holds: 0 becomes 64, 1 becomes 65 and 64
    // becomes 0. Adding a constant or writing a fixed value would not give both this and a result
    // that still fits an int32_t. An empty list stays empty, and so equal to itself.
    Values out = v;
    for (int64_t& n : out) n ^= 0x40;
    return out;
}

// ---- rows over numbers ------------------------------------------------------------------------
StateRow Numbers(const char* pszName, std::vector<int32_t*> words, AtNewGame at,
                 const char* pszWhy = "", const char* pszPart = "") {
    // The pointer list is captured by copy because the parameter is gone once the row is returned.
    // The pointers themselves must name variables that live as long as the row.
    auto read = [words] {
        Values v;
        for (const int32_t* p : words) v.push_back(*p);
        return v;
    };
    // The loop runs over words and not over v, so v needs at least as many entries. Values that
    // came from read, or from Unlike over them, have the right count and fit an int32_t.
    auto write = [words](const Values& v) {
        for (size_t i = 0; i < words.size(); ++i) *words[i] = int32_t(v[i]);
    };
    // change is made of the other two: it reads at the time it is called, not when the row is
    // built, so the new value differs from whatever the variable holds at that moment.
    return {pszName, pszPart, at, pszWhy, read, write, [read, write] { write(Unlike(read())); }};
}

// Views a variable as a run of 32-bit numbers, so that a flag, an array and a rectangle can share
// one kind of row. A 16-byte object gives four pointers, at offsets 0, 4, 8 and 12. A type whose
// size is no multiple of four, such as a bool, is refused at compile time, since its last bytes
// would go unread.
template <class T>
std::vector<int32_t*> Words(T& v) {
    static_assert(sizeof(T) % sizeof(int32_t) == 0);
    auto* p = reinterpret_cast<int32_t*>(&v);
    std::vector<int32_t*> words;
    for (size_t i = 0; i < sizeof(T) / sizeof(int32_t); ++i) words.push_back(p + i);
    return words;
}

// #v makes the row's name out of the variable itself, so the two cannot drift apart.
// EveryStateVariableHasARow looks that spelling up among the header declarations, so v has to be a
// plain variable name, not a field or an element.
#define ROW(v, ...) Numbers(#v, Words(v), __VA_ARGS__)

// Field f of the sprites of slots nFirst..nLast.
std::vector<int32_t*> SpriteField(int32_t Sprite::*f, int nFirst, int nLast) {
    // The member pointer chooses the field, so x, y and nOverlap can have rows with different
    // fates. Both ends of the range are included. An empty range would give a row without values,
    // which the test's ASSERT_NE rejects as unchanged.
    std::vector<int32_t*> words;
    for (int s = nFirst; s <= nLast; ++s) words.push_back(&(aPieces[s].*f));
    return words;
}

// Like SpriteField, with both ends included: a range ending at kGameSlotCount - 1 and one starting
// at kGameSlotCount meet without sharing a slot.
std::vector<int32_t*> Slots(SlotFlags& a, int nFirst, int nLast) {
    std::vector<int32_t*> words;
    for (int s = nFirst; s <= nLast; ++s) words.push_back(&a[s]);
    return words;
}

// A text: its characters as numbers.
StateRow Text(const char* pszName, std::string& text, AtNewGame at) {
    // The number of entries is the text's length, so a text that is merely shorter or longer
    // compares as different.
    auto read = [&text] { return Values(text.begin(), text.end()); };
    auto write = [&text](const Values& v) {
        text.clear();
        for (int64_t c : v) text += char(c);
    };
    // Appending makes the text four characters longer, so it differs from what it was even when it
    // was empty, where Unlike would have no entry to change.
    return {pszName, "", at, "", read, write, [&text] { text += "e2e4"; }};
}

// ---- rows over handles and objects: kept, each given another valid value -------------------
template <class T>
StateRow Handle(const char* pszName, T& v, T (*pOther)(), const char* pszWhy) {
    // The value is moved about as raw bytes with memcpy, which is valid only for trivially
    // copyable types. An owning pointer does not qualify, which is why the bitmaps have
    // SwappedBitmaps.
    static_assert(std::is_trivially_copyable_v<T>);
    auto read = [&v] {
        // The size is rounded up to whole int64_t entries: 8 bytes take one, 12 bytes take two.
        // Starting from zeros gives the unused tail of the last entry a fixed value, so that two
        // reads of the same bytes compare equal.
        Values out((sizeof(T) + sizeof(int64_t) - 1) / sizeof(int64_t), 0);
        std::memcpy(out.data(), &v, sizeof(T));
        return out;
    };
    // Copies sizeof(T) bytes without looking at the length of in, so in has to come from read of
    // the same row.
    auto write = [&v](const Values& in) { std::memcpy(&v, in.data(), sizeof(T)); };
    // pOther is called when the change is made, so it may look at the current value: the row of
    // hCursor picks whichever of its two cursors is not in use. As a plain function pointer it
    // takes only lambdas that capture nothing.
    return {pszName, "", AtNewGame::kKept, pszWhy, read, write, [&v, pOther] { v = pOther(); }};
}

// Two owned bitmaps of the art store, swapped to change them.
StateRow SwappedBitmaps(const char* pszName, BitmapPtr& a, BitmapPtr& b, const char* pszWhy) {
    // The addresses are recorded as numbers to compare, without taking ownership, so a saved value
    // does not keep a bitmap alive.
    auto read = [&a, &b] {
        return Values{int64_t(reinterpret_cast<intptr_t>(a.get())),
                      int64_t(reinterpret_cast<intptr_t>(b.get()))};
    };
    // A saved address cannot be turned back into an owner, so writing can only undo a swap: if the
    // pair is not in the saved order, it is swapped once more. This restores the pair only while
    // the same two bitmaps are still there.
    auto write = [&a, &b, read](const Values& in) {
        if (in != read()) std::swap(a, b);
    };
    // Swapping leaves both pointers owning a real bitmap while NewGame runs, and nothing is freed.
    // It counts as a change only if the two differ: with both null the test stops at its
    // ASSERT_NE.
    return {pszName, "", AtNewGame::kKept, pszWhy, read, write, [&a, &b] { std::swap(a, b); }};
}

// A function with an address of its own, which makes the drawSource row differ from the standard
// draws. It has to be callable because NewGame runs while that row is changed.
int64_t OtherSeconds() {
    return 42;
}

// Builds the table afresh at each call, in a fixed order. kStaticInitial is matched to it by
// index, so the order must not depend on any state. Building a row reads no variable; only its
// closures do.
std::vector<StateRow> Rows() {
    using enum AtNewGame;
    constexpr const char* kScratch = "scratch: written by the step before the one that reads it";
    constexpr const char* kPress = "written at every press before anything reads it";
    // A variable whose parts fare differently at a new game has several rows under one name, told
    // apart by pszPart: abCaptured is split at kGameSlotCount, the x of aPieces at
    // kFirstSpareSlot. A new state variable needs a row here, or EveryStateVariableHasARow fails.
    return {
        // ---- board model
        Numbers("abCaptured", Slots(abCaptured, 0, kGameSlotCount - 1), kInitial, "",
                "the pieces of a game"),
        Numbers("abCaptured", Slots(abCaptured, kGameSlotCount, kSlotCount - 1), kOffBoard, "",
                "reserves, dialog pictures and spare slots"),
        ROW(abInTray, kInitial),
        Numbers("aPieces", SpriteField(&Sprite::x, 0, kFirstSpareSlot - 1), kInitial, "",
                "x of every slot with a picture"),
        Numbers("aPieces", SpriteField(&Sprite::y, 0, kFirstSpareSlot - 1), kInitial, "",
                "y of every slot with a picture"),
        Numbers("aPieces", SpriteField(&Sprite::x, kFirstSpareSlot, kSlotCount - 1), kKept,
                "the spare slots carry no picture, and nothing moves them", "x of the spares"),
        Numbers("aPieces", SpriteField(&Sprite::nOverlap, 0, kSlotCount - 1), kInitial, "",
                "nOverlap"),
        ROW(bBlackToMove, kInitial),
        ROW(nProbeSlot, kInitial),
        ROW(bProbeOccupied, kInitial),
        ROW(bProbeIsSelf, kInitial),
        ROW(bProbeIsWhite, kInitial),
        ROW(nProbeX, kKept, "set with nProbeSlot by a probe that finds a piece, read only then"),
        ROW(nProbeY, kKept, "set with nProbeSlot by a probe that finds a piece, read only then"),
        ROW(bProbeRookA1, kInitial),
        ROW(bProbeRookH1, kInitial),
        ROW(bProbeRookA8, kInitial),
        ROW(bProbeRookH8, kInitial),
        ROW(rcWork, kKept, kScratch),
        ROW(rcSquare, kKept, kScratch),
        ROW(bInsideBoard, kInitial),
        ROW(bBoardPlaced, kInitial),
        ROW(nDragSlot, kInitial),
        ROW(rcPickOrigin, kKept, kPress),
        ROW(nLastMovedSlot, kInitial),
        ROW(nLastFromSquare, kInitial),
        Handle<Hcursor>(
            "hCursor", hCursor,
            [] { return LoadCursor(hCursor == LoadCursor("BKCursor") ? "WhCursor" : "BKCursor"); },
            "the cursor last loaded: the turn's cursor is shown again at the next move"),

        // ---- application shell
        Handle<Hwnd>(
            "hwndMain", hwndMain, [] { return Hwnd(nullptr); }, "the window itself"),
        Handle<Menu*>(
            "hMenuMain", hMenuMain, [] { return static_cast<Menu*>(nullptr); },
            "the window's menu, refreshed at every message"),
        ROW(rcDragFrom, kKept, kPress),
        ROW(nDragOffsetX, kKept, kPress),
        ROW(nDragOffsetY, kKept, kPress),
        ROW(bPickedIsWhite, kInitial),
        ROW(bTargetsShown, kInitial),
        ROW(bFromOffBoard, kInitial),
        ROW(nCursorCell, kKept, "the keyboard cursor stays on the cell the keys left it on"),
        ROW(bCursorActive, kKept, "the cursor's frame stays shown until the mouse presses"),
        ROW(bKeyHeld, kInitial),
        ROW(nTypedPromotion, kInitial),
        Text("sTypedMove", sTypedMove, kInitial),
        ROW(bSetupMode, kKept, "the mode is a menu setting and survives a new game"),
        ROW(bShowIntro, kKept, "the start-up screen is shown once a run"),

        // ---- rules
        ROW(aTargetMap, kInitial),
        ROW(aLegalMap, kInitial),
        ROW(aCaptureSlot, kInitial),
        ROW(aCaptureMap, kInitial),
        ROW(bShowTargets, kInitial),
        ROW(nPickSquare, kKept, kPress),
        ROW(bPromotionPending, kInitial),
        ROW(nPromotionSquare, kInitial),
        ROW(bCastleOfferWhiteShort, kInitial),
        ROW(bCastleOfferBlackShort, kInitial),
        ROW(bCastleOfferWhiteLong, kInitial),
        ROW(bCastleOfferBlackLong, kInitial),
        ROW(anEpSquare, kInitial),
        ROW(anEpAge, kInitial),
        ROW(nWhitePromotions, kInitial),
        ROW(nBlackPromotions, kInitial),
        ROW(bChooseWhiteQueen, kInitial),
        ROW(bChooseBlackQueen, kInitial),
        ROW(bChooseWhiteBishop, kInitial),
        ROW(bChooseBlackBishop, kInitial),
        ROW(bChooseWhiteKnight, kInitial),
        ROW(bChooseBlackKnight, kInitial),
        ROW(bChooseWhiteRook, kInitial),
        ROW(bChooseBlackRook, kInitial),
        ROW(bHumanPromoted, kInitial),
        ROW(bComputerPromoted, kInitial),
        ROW(nHumanPromotedSlot, kInitial),
        ROW(nComputerPromotedSlot, kInitial),
        ROW(nPromotedPawnSlot, kInitial),
        ROW(bHumanCaptured, kInitial),
        ROW(bComputerTrayMove, kInitial),
        ROW(bCastlingWhiteShort, kInitial),
        ROW(bCastlingBlackShort, kInitial),
        ROW(bCastlingWhiteLong, kInitial),
        ROW(bCastlingBlackLong, kInitial),
        ROW(bCastledWhiteShort, kInitial),
        ROW(bCastledBlackShort, kInitial),
        ROW(bCastledWhiteLong, kInitial),
        ROW(bCastledBlackLong, kInitial),
        ROW(bWhiteCastled, kInitial),
        ROW(bBlackCastled, kInitial),
        ROW(bRookA1Moved, kInitial),
        ROW(bRookH1Moved, kInitial),
        ROW(bRookA8Moved, kInitial),
        ROW(bRookH8Moved, kInitial),
        ROW(bWhiteKingMoved, kInitial),
        ROW(bBlackKingMoved, kInitial),
        ROW(nMovesRookA1, kInitial),
        ROW(nMovesRookH1, kInitial),
        ROW(nMovesRookA8, kInitial),
        ROW(nMovesRookH8, kInitial),
        ROW(nMovesWhiteKing, kInitial),
        ROW(nMovesBlackKing, kInitial),
        ROW(bWhiteCastlingLost, kInitial),
        ROW(bBlackCastlingLost, kInitial),
        ROW(nWhiteMovesSinceCheck, kInitial),
        ROW(nBlackMovesSinceCheck, kInitial),
        ROW(bWhiteWasChecked, kInitial),
        ROW(bBlackWasChecked, kInitial),
        ROW(bMoveRefused, kInitial),
        ROW(bGameOver, kInitial),
        ROW(bWhiteInCheck, kInitial),
        ROW(bBlackInCheck, kInitial),
        ROW(nHumanMoveSlot, kInitial),
        ROW(nComputerMoveSlot, kInitial),
        ROW(nHumanCaptureSlot, kInitial),
        ROW(nComputerCaptureSlot, kInitial),
        ROW(nHumanMoveFrom, kInitial),
        ROW(nComputerMoveFrom, kInitial),
        ROW(nHumanCaptureSquare, kInitial),
        ROW(nComputerCaptureSquare, kInitial),
        ROW(bNothingToUndo, kInitial),
        ROW(anVerdictDisagreements, kKept, "counted since the program started, a diagnostic"),
        Handle<void (*)(VerdictDisagreement)>(
            "pfnOnVerdictDisagreement", pfnOnVerdictDisagreement,
            [] { return +[](VerdictDisagreement) {}; }, "a hook for tests, not game state"),

        // ---- attack analysis and the computer
        ROW(aWhiteAttackMap, kInitial),
        ROW(aBlackAttackMap, kInitial),
        ROW(aWhiteThreatMap, kInitial),
        ROW(aBlackThreatMap, kInitial),
        ROW(aWhiteDefendedMap, kInitial),
        ROW(aBlackDefendedMap, kInitial),
        ROW(aWhiteTakesMap, kInitial),
        ROW(aBlackTakesMap, kInitial),
        ROW(aWhitePieceTakesMap, kInitial),
        ROW(aBlackPieceTakesMap, kInitial),
        ROW(aLineScratch, kInitial),
        ROW(aCheckLineMap, kInitial),
        ROW(abBlackHasMove, kInitial),
        ROW(abWhiteHasMove, kInitial),
        ROW(abBlackMovable, kInitial),
        ROW(abBlackPinCandidate, kInitial),
        ROW(abWhitePinCandidate, kInitial),
        ROW(nChecksOnWhite, kInitial),
        ROW(nChecksOnBlack, kInitial),
        ROW(nCheckingSlot, kInitial),
        ROW(nSquareCheckingWhite, kInitial),
        ROW(nSquareCheckingBlack, kInitial),
        ROW(aSlotTargetMaps, kKept, "the per-slot target maps: their users clear them first"),
        Handle<SquareMap*>(
            "pWhiteSlotTargets", pWhiteSlotTargets, [] { return &aSlotTargetMaps[1]; },
            "names the map of the white slot last selected, which selects it again first"),
        Handle<SquareMap*>(
            "pBlackSlotTargets", pBlackSlotTargets, [] { return &aSlotTargetMaps[9]; },
            "names the map of the black slot last selected, which selects it again first"),
        ROW(nPinnerSquare, kInitial),
        ROW(nPinnerSlot, kInitial),
        ROW(bWhiteTargetPinned, kInitial),
        ROW(bBlackTargetPinned, kInitial),
        ROW(bRecordPinRay, kInitial),
        ROW(aWhitePinnerScratch, kInitial),
        ROW(aWhitePinnerRay, kInitial),
        ROW(aBlackPinnerScratch, kInitial),
        ROW(aBlackPinnerRay, kInitial),
        ROW(abWhiteEscape, kKept, "the last run of the white escape tests, run again first"),
        ROW(abBlackEscape, kKept, "the last run of the black escape tests, run again first"),
        ROW(bEscapeBlock, kInitial),
        ROW(bEscapeKingTakes, kInitial),
        ROW(bEscapeKingMoves, kInitial),
        ROW(bEscapeTakeAttacker, kInitial),
        ROW(bStalemateTest, kInitial),
        ROW(bPickEscape, kInitial),
        ROW(aWhiteKingFreeMap, kInitial),
        ROW(aBlackKingFreeMap, kInitial),
        ROW(aBlackKingSafeMap, kInitial),
        ROW(nWhiteKingFoes, kInitial),
        ROW(nWhiteKingGuardedFoes, kInitial),
        ROW(nBlackKingFoes, kInitial),
        ROW(nBlackKingGuardedFoes, kInitial),
        ROW(nChosenSquare, kInitial),
        ROW(nEscapeSlot, kInitial),
        ROW(nLastComputerSlot, kInitial),
        ROW(nOpeningCounter, kInitial),
        ROW(anOpeningTried, kInitial),
        ROW(aCheckingSquares, kKept, "cleared by the computer before each use"),
        ROW(aBlackKingEscapeMap, kInitial),
        Handle<DrawSource>(
            "drawSource", drawSource,
            [] {
                // Only the first function is exchanged. The seed and next functions stay the
                // standard ones, so draws made while the row is changed still work.
                return DrawSource{OtherSeconds, kStandardDraws.pSeed, kStandardDraws.pNext};
            },
            "where the random draws come from, not game state"),
        ROW(nComputerSlot, kKept, "the slot the computer moves, chosen anew each turn"),
        ROW(abPawnSingleStepped, kInitial),

        // ---- piece art, dialogs, diagnostics, music
        SwappedBitmaps("hbmPieceImage", hbmPieceImage[0][0], hbmPieceImage[1][0],
                       "the art store: the current art set survives a new game"),
        SwappedBitmaps("hbmPieceMask", hbmPieceMask[0][0], hbmPieceMask[1][0],
                       "the art store: the current art set survives a new game"),
        ROW(anPieceSet, kKept, "the art-set choice survives a new game"),
        SwappedBitmaps("hbmHiWh hbmHiBk", hbmHiWh, hbmHiBk, "the lit tiles, loaded once"),
        ROW(bFailTemplateAllocation, kKept, "a switch for tests, not game state"),
        ROW(bLogEnabled, kKept, "the log's switch"),
        ROW(nLogTimeBase, kKept, "the log's time base"),
        ROW(bDisplayModeHeld, kKept, "owned by the window, not by a game"),
        Numbers("music", {&music.bMusicOff}, kKept, "the music setting survives a new game"),
        Numbers("midiSequencer", {reinterpret_cast<int32_t*>(&midiSequencer.uDeviceId)}, kKept,
                "the music player's device, not game state"),
    };
}

// The values of the rows that go back to them, as the program started with them (these are all
// constant-initialized, so they are read here before any test has run).
const std::vector<Values> kStaticInitial = [] {
    std::vector<Values> v;
    // Adds one entry for each row, so that index i means the same row here and in the test. Rows
    // of the other two kinds get an empty placeholder to hold their position, and nothing compares
    // it.
    for (const StateRow& row : Rows())
        v.push_back(row.at == AtNewGame::kInitial ? row.read() : Values{});
    return v;
}();

std::string Label(const StateRow& row) {
    // Gives "abCaptured (the pieces of a game)" for a row over a part and just "bGameOver" for a
    // row over a whole variable, so that a failure tells apart rows sharing a name.
    return std::string(row.pszVariable) +
           (*row.pszPart ? std::string(" (") + row.pszPart + ")" : "");
}

using ResetTableTest = GameFixture;

// Runs in three passes: all rows are changed, NewGame is called once, then all rows are checked.
// Changing everything first also shows a reset that depends on another variable still having its
// old value.
TEST_F(ResetTableTest, NewGameGivesEveryVariableItsStartValueOrKeepsWhatItsRowSays) {
    const std::vector<StateRow> rows = Rows();
    // before serves to restore the kept rows at the end, and set is what those rows must still
    // hold after NewGame.
    std::vector<Values> before(rows.size()), set(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const StateRow& row = rows[i];
        before[i] = row.read();
        row.change();
        set[i] = row.read();
        // A row that must be reset is held against its start value, because the fixture may have
        // moved it already. With a start value of 0 and a current 64, the flipped bit gives 0, and
        // the row would then pass even if NewGame never touched it. For the other kinds it is
        // enough that the value moved.
        ASSERT_NE(set[i], row.at == AtNewGame::kInitial ? kStaticInitial[i] : before[i])
            << Label(row) << " was not given another value";
    }

    // hwndMain and hMenuMain are null by now, changed by their own rows, so the window and the
    // menu reach NewGame as arguments.
    NewGame(hwnd, ChessMenu());

    // The checks use EXPECT, so one run names every row that fails, and the kept rows after a
    // failing one are still restored.
    for (size_t i = 0; i < rows.size(); ++i) {
        const StateRow& row = rows[i];
        const Values now = row.read();
        switch (row.at) {
            case AtNewGame::kInitial:
                EXPECT_EQ(now, kStaticInitial[i]) << Label(row) << " is not reset";
                break;
            case AtNewGame::kOffBoard:
                // The round brackets matter: they make as many ones as the row has slots, while
                // Values{now.size(), 1} would be a list of two numbers.
                EXPECT_EQ(now, Values(now.size(), 1)) << Label(row) << " is not off the board";
                break;
            case AtNewGame::kKept:
                EXPECT_EQ(now, set[i])
                    << Label(row) << " is kept (" << row.pszWhyKept << ") but NewGame changed it";
                // Puts back the window, menu, art and switches that were exchanged, since NewGame
                // leaves these alone and code running after this test would otherwise meet a null
                // hwndMain. It comes after the comparison, which uses the value already read into
                // now. The other two kinds need no such step, as NewGame itself has set them.
                row.write(before[i]);
                break;
        }
    }
}

// The variables the game's state headers declare (extern, not const), by name.
std::set<std::string> DeclaredStateVariables() {
    // Takes the identifier just before the semicolon or a bracketed size: "extern int32_t
    // anSample[2];" gives anSample. The part before the name may not contain "(", which keeps
    // function declarations out. Matching is done line by line from the first column, so a
    // variable is found only if its declaration is on one line of its own.
    const std::regex declaration(
        R"(^extern\s+(?!const\b)[^;(]*?\b([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*;)");
    // Covers what the first pattern cannot, because it stops at "(": "extern void
    // (*pfnSample)(int);" gives pfnSample. pfnOnVerdictDisagreement is a variable of this form.
    const std::regex pointerToFunction(
        R"(^extern\s+(?!const\b)[^;(]*\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\()");
    std::set<std::string> names;
    // The folders are listed by hand and not searched below their top level, so state declared in
    // a new folder is checked only once the folder is added here.
    for (const char* pszFolder :
         {"board", "rules", "engine", "app", "art", "dialogs", "menu_ids", "music", "diag"}) {
        // Without an error_code argument the iterator throws if the folder does not exist, so a
        // renamed folder fails the test and does not pass as one without variables.
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(TALVENOR_SOURCE_DIR) / pszFolder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::smatch m;
            // The second pattern is tried only when the first finds nothing, so m holds the match
            // that succeeded. m points into line, and the name is copied into the set before the
            // next line is read.
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, declaration) ||
                    std::regex_search(line, m, pointerToFunction))
                    names.insert(m[1]);
        }
    }
    return names;
}

// Compares the two sets of names in both directions. It works by name alone: the rows of music and
// midiSequencer each cover a single field, and that is enough for the variable to count as having
// a row.
TEST(ResetTable, EveryStateVariableHasARow) {
    const std::set<std::string> declared = DeclaredStateVariables();
    // With no names read, the first loop below would have nothing to check and the second would
    // complain about every row. One name known to be declared turns that into a single clear
    // message.
    ASSERT_TRUE(declared.contains("abPawnSingleStepped")) << "the headers were not read";
    std::set<std::string> rowed;
    for (const StateRow& row : Rows()) {
        // Splits a row that stands for several variables: "hbmHiWh hbmHiBk" adds two names. Names
        // that occur in several rows, such as aPieces, fall together in the set.
        std::istringstream names(row.pszVariable);
        for (std::string name; names >> name;) rowed.insert(name);
    }
    for (const std::string& name : declared)
        EXPECT_TRUE(rowed.contains(name)) << name << " has no row: say what a new game does to it";
    // The other direction finds rows left behind when a variable is renamed or made const, and
    // declarations that neither pattern recognises.
    for (const std::string& name : rowed)
        EXPECT_TRUE(declared.contains(name)) << name << " has a row but no declaration";
}

}  // namespace
}  // namespace talvenor
