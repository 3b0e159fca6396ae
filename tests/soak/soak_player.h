// SPDX-License-Identifier: GPL-3.0-or-later
// Plays whole games through the main window procedure on the headless backend, as a user would:
// the side to move drags a random piece of its colour to a random lit square, chooses a random
// promotion, and every drop with what the game answered goes to the referee.
#ifndef TESTS_SOAK_SOAK_PLAYER_H
#define TESTS_SOAK_SOAK_PLAYER_H

#include <array>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "rules/rules_state.h"
#include "soak/referee_link.h"

namespace talvenor::soak {

struct PlayerOptions {
    bool bComputer = false;  // Human vs Computer: the driver plays White only
    int nLevel = 1;          // 1-10; 0 plays level 1 + game % 10
    int nMaxPlies = 400;     // a game still going after this many moves is ended
    int nUnlitPercent = 3;   // drops made on purpose where nothing is lit
    uint64_t nSeed = 1;      // with the game's number, seeds each game's choices
    std::string rerun;       // the command line that plays one game again, less its number
};

// The names of the ways the verdicts' pin walk and exact test can differ, by kind.
constexpr const char* kDisagreementNames[] = {"mate-by-walk-only", "mate-by-exact-only",
                                              "stalemate-by-walk-only", "stalemate-by-exact-only"};
static_assert(std::size(kDisagreementNames) == kVerdictDisagreementKinds);

// The first disagreement of a kind that this process saw: its game and where it was judged.
struct FirstDisagreement {
    int nGame = -1;     // -1: none yet
    std::string where;  // the drop, the position judged (piece placement and side) and the rerun
};
// The first disagreement of each kind since the player started.
const std::array<FirstDisagreement, kVerdictDisagreementKinds>& FirstDisagreements();

// The seed of game nGame's own random choices.
uint64_t GameSeed(uint64_t nSeed, int nGame);

class SoakPlayer {
  public:
    SoakPlayer(RefereeLink& referee, const PlayerOptions& options);

    // Creates the main window and chooses the mode; false when that failed.
    bool Start();
    // Plays game nGame to its end (a verdict, the move cap or a failure); false when the
    // referee failed it.
    bool PlayGame(int nGame);
    // Plays the drops ("e2e4", "e7e8q", "e2off") of one game in order, as game nGame (its level
    // and the computer's clock), gripping each piece at its centre and dropping it on the
    // square's centre; false when the referee failed it.
    bool Replay(const std::vector<std::string>& drops, int nGame);
    // False once the referee has gone away.
    bool RefereeAlive() const { return bRefereeAlive; }

  private:
    enum class Outcome { kMoved, kRefused, kEnded, kFailed };

    bool BeginGame(int nGame);
    Outcome PlayOnePly();
    // Presses on the slot (at its centre, or at a random point of it) and returns the lit squares
    // as a bit set; false when the press did not pick the slot.
    bool Pick(int nSlot, bool bCentred, uint64_t& nLit);
    // Moves the held slot's centre onto square nTo (-1: off the board, on the right tray) and
    // releases it; reports the drop to the referee.
    Outcome DropHeld(int nSlot, int nFrom, int nTo, uint64_t nLit, char cPromo, bool bCentred);
    Outcome Answer(const std::string& reply, const std::string& before, bool bRestarted);
    // Tells the referee that a press on the slot's square did not pick it.
    Outcome PickFault(int nSlot, int nFrom);
    // Tells the referee about a fault the driver saw itself (at a press on `square`, when given).
    Outcome Fault(const std::string& kind, const std::string& detail,
                  const std::string& square = "");
    void Restart();
    // The computer's clock: it starts at a second of the game's own and moves on a second at
    // every drop on a lit square, so a game's draws differ from move to move and a game played
    // again draws the same.
    static int64_t ClockSeconds() { return nClockSeconds; }
    void SendMouse(uint32_t nMsg, int32_t x, int32_t y);
    int Below(int n) { return int(rng() % uint64_t(n)); }

    RefereeLink& referee;
    PlayerOptions options;
    std::mt19937_64 rng;
    bool bRefereeAlive = true;
    bool bScriptQueued = false;  // a promotion script waits for its box
    char cPromoChoice = 'q';     // what the waiting script presses
    bool bPromoWhite = true;
    int nGripX = 0, nGripY = 0;  // the press point minus the held sprite's corner
    std::array<uint64_t, kPlayableSlotCount> anTried{};  // per slot: lit squares tried this move
    static int64_t nClockSeconds;
};

}  // namespace talvenor::soak

#endif  // TESTS_SOAK_SOAK_PLAYER_H
