// SPDX-License-Identifier: GPL-3.0-or-later
// The soak's player: mouse messages into MainWndProc, scripted answers for the boxes, and one
// event a drop for the referee with everything the game showed.
#include "soak/soak_player.h"

#include <bit>
#include <cctype>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/new_game.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "engine/engine_state.h"
#include "engine/random_draws.h"
#include "platform/headless/headless.h"
#include "rules/rules_state.h"
#include "soak/board_snapshot.h"

namespace talvenor::soak {

namespace {

constexpr uint32_t kTickStep = 125;     // fake milliseconds per GetTickCount: a pause costs 3 calls
constexpr int kRightTrayX = 630;        // a sprite centre here is off the board
constexpr char kPromotions[] = "qbnr";  // the boxes' button order
constexpr int kWhiteQueenButton = 101;
constexpr int kBlackQueenButton = 105;
constexpr int kFiles = 8;
constexpr uint64_t kClockStarts = 1u << 30;  // the computer's clock starts below this second

// Makes a JSON string that stays on one line, as the referee's one-line protocol needs: quotes and
// backslashes are escaped, and a control character such as a newline becomes a space. The uint8_t
// cast keeps bytes above 127 from counting as control characters.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (uint8_t(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Bit s stands for square s, so bits 0 and 8 give ["a1","b1"].
std::string SquareList(uint64_t nSet) {
    std::string out = "[";
    for (int s = 0; s < kSquareCount; ++s) {
        if (!(nSet >> s & 1)) continue;
        if (out.size() > 1) out += ',';
        out += Quote(SquareName(s));
    }
    return out + "]";
}

bool IsWhitePiece(int nSlot) {
    return std::isupper(uint8_t(PieceLetter(nSlot)));
}

// nTo % 8 is the rank counted from 0: a white pawn qualifies on 39 (e8, 39 % 8 = 7) and a black
// one on 32 (e1). The test for a negative nTo rules out drops off the board.
bool LandsOnLastRank(int nSlot, int nTo) {
    const char c = PieceLetter(nSlot);
    if (nTo < 0 || (c != 'P' && c != 'p')) return false;
    return nTo % kFiles == (c == 'P' ? kFiles - 1 : 0);
}

// The game and the drop being played, and the first disagreement of each kind seen.
struct DisagreementWatch {
    int nGame = -1;
    std::string drop;
    std::string rerun;
    std::array<FirstDisagreement, kVerdictDisagreementKinds> first;
};

// One per process, since OnDisagreement is installed as a plain function and has no player to ask.
// BeginGame and DropHeld keep the game and the drop current.
DisagreementWatch& Watch() {
    static DisagreementWatch watch;
    return watch;
}

// Notes the position the verdicts are judging when they first differ in a kind.
void OnDisagreement(VerdictDisagreement kind) {
    DisagreementWatch& w = Watch();
    FirstDisagreement& f = w.first[size_t(kind)];
    if (f.nGame >= 0) return;
    f.nGame = w.nGame;
    f.where = "game " + std::to_string(w.nGame) + ", at the drop " + w.drop + ", judging " +
              BoardPlacement() + (bBlackToMove ? " b" : " w") +
              (w.rerun.empty() ? "" : " (" + w.rerun + ")");
}

// The game's command through its window procedure, then what it posted.
void Command(uint32_t nCommand, intptr_t lParam = 0) {
    // The window procedure runs before this returns, so the answer to any box the command opens
    // must be queued beforehand.
    MainWndProc(hwndMain, kWmCommand, nCommand, lParam);
    headless::DeliverPosted();
}

}  // namespace

const std::array<FirstDisagreement, kVerdictDisagreementKinds>& FirstDisagreements() {
    return Watch().first;
}

uint64_t GameSeed(uint64_t nSeed, int nGame) {
    // splitmix64 of the pair, so that neighbouring games share nothing.
    uint64_t z = nSeed * 0x9E3779B97F4A7C15ull + uint64_t(nGame) + 1;
    // The mixing steps wrap modulo 2^64 and would leave 0 at 0; the + 1 above keeps seed 0 with
    // game 0 from that.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// BeginGame sets it from the game's seed and DropHeld adds one for a drop on a lit square, so it
// moves with the play and not with real time.
int64_t SoakPlayer::nClockSeconds = 0;

SoakPlayer::SoakPlayer(RefereeLink& referee, const PlayerOptions& options)
    : referee(referee), options(options) {
    drawSource = DrawSource{ClockSeconds, kStandardDraws.pSeed, kStandardDraws.pNext};
}

bool SoakPlayer::Start() {
    headless::Reset();
    ResetChessMenu();
    bSetupMode = 0;
    bShowIntro = 1;
    if (!CreateMainWindow()) return false;
    pfnOnVerdictDisagreement = OnDisagreement;
    NewGame(hwndMain, ChessMenu());
    headless::DeliverPosted();  // the first paint; the start-up screen gets its OK
    headless::SetTickStep(kTickStep);
    // Only the two-player mode is switched to by command; the final test reads the menu mark in
    // both cases, so Start fails if the wanted mode is not in force.
    if (!options.bComputer) {
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdHumanVsHuman);
    }
    return IsMenuChecked(ChessMenu(), options.bComputer ? kCmdHumanVsComputer : kCmdHumanVsHuman);
}

void SoakPlayer::SendMouse(uint32_t nMsg, int32_t x, int32_t y) {
    MainWndProc(hwndMain, nMsg, 0, MakePointParam(x, y));
}

void SoakPlayer::Restart() {
    headless::QueueMessageBoxAnswer(kIdYes);  // "Restart game?"
    Command(kCmdRestartGame);
}

bool SoakPlayer::BeginGame(int nGame) {
    // The player's draws and the clock both start from the run's seed and the game number, so a
    // game can be played again without those before it.
    rng.seed(GameSeed(options.nSeed, nGame));
    nClockSeconds = int64_t(GameSeed(options.nSeed, nGame) % kClockStarts);
    if (options.bComputer) {
        // With options.nLevel 0, game 9 plays level 10 and game 10 starts again at level 1.
        const int nLevel = options.nLevel ? options.nLevel : 1 + nGame % 10;
        const uint32_t nCommand = kCmdLevel1 + uint32_t(nLevel - 1);
        if (!IsMenuChecked(ChessMenu(), nCommand)) {
            headless::QueueMessageBoxAnswer(kIdYes);  // "Difficulty N?"
            Command(nCommand);
        }
    }
    std::string rerun = options.rerun;
    if (!rerun.empty()) rerun += " --first " + std::to_string(nGame) + " --games 1";
    Watch().nGame = nGame;
    Watch().rerun = rerun;
    const std::string reply =
        referee.Ask("{\"ev\":\"game\",\"id\":" + std::to_string(nGame) +
                    ",\"seed\":" + std::to_string(options.nSeed) + ",\"rerun\":" + Quote(rerun) +
                    ",\"board\":" + Quote(BoardPlacement()) + "}");
    // An empty reply means the referee is gone and ends the worker's loop; another reply than "ok"
    // fails this game alone.
    if (reply.empty()) bRefereeAlive = false;
    return reply == "ok";
}

bool SoakPlayer::PlayGame(int nGame) {
    if (!BeginGame(nGame)) {
        Restart();
        return false;
    }
    for (int nPly = 0; nPly < options.nMaxPlies; ++nPly) {
        const Outcome outcome = PlayOnePly();
        if (outcome == Outcome::kEnded) return true;
        if (outcome == Outcome::kFailed) return false;
    }
    return Answer(referee.Ask("{\"ev\":\"cap\"}"), "", false) == Outcome::kEnded;
}

SoakPlayer::Outcome SoakPlayer::PlayOnePly() {
    // anTried holds, per slot, the lit squares tried in this ply, and abDone marks the slots with
    // none left. Both start empty because a move changes what can be lit.
    anTried.fill(0);
    std::array<bool, kPlayableSlotCount> abDone{};
    const bool bWhite = !bBlackToMove;
    for (;;) {
        std::vector<int> pieces;
        for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot)
            if (!abCaptured[nSlot] && !abDone[nSlot] && PieceLetter(nSlot) &&
                IsWhitePiece(nSlot) == bWhite)
                pieces.push_back(nSlot);
        if (pieces.empty()) {
            const Outcome outcome = Answer(referee.Ask("{\"ev\":\"stuck\"}"), "", false);
            return outcome == Outcome::kFailed ? outcome : Outcome::kEnded;
        }
        const int nSlot = pieces[size_t(Below(int(pieces.size())))];
        const int nFrom = SquareOfSlot(nSlot);
        uint64_t nLit = 0;
        // The lit squares are read only once a piece is held, so it is picked up first, and even a
        // piece with nothing left to try must then be dropped.
        if (!Pick(nSlot, false, nLit)) return PickFault(nSlot, nFrom);
        const uint64_t nUntried = nLit & ~anTried[size_t(nSlot)];
        int nTo;
        if (!nUntried) {
            nTo = nFrom;  // nothing (more) to try: put it back
            abDone[size_t(nSlot)] = true;
        } else if (Below(100) < options.nUnlitPercent) {
            // A stray drop goes home, off the board or to a random square, one chance in three
            // each. A random square that is lit is swapped for home, so a stray drop does not use
            // up a lit square untried.
            const int nWhere = Below(3);
            nTo = nWhere == 0 ? nFrom : nWhere == 1 ? -1 : Below(kSquareCount);
            if (nTo >= 0 && (nLit >> nTo & 1)) nTo = nFrom;
        } else {
            // Clearing the lowest set bit nPick times leaves the chosen one lowest: from squares
            // 3, 17 and 40 with nPick 1, 3 is cleared and 17 is taken. nUntried is not 0 here, so
            // there is a bit to find.
            int nPick = Below(std::popcount(nUntried));
            uint64_t nBits = nUntried;
            while (nPick--) nBits &= nBits - 1;
            nTo = std::countr_zero(nBits);
            anTried[size_t(nSlot)] |= uint64_t(1) << nTo;
        }
        const char cPromo = kPromotions[Below(4)];
        const Outcome outcome = DropHeld(nSlot, nFrom, nTo, nLit, cPromo, false);
        if (outcome != Outcome::kRefused) return outcome;
    }
}

bool SoakPlayer::Pick(int nSlot, bool bCentred, uint64_t& nLit) {
    const Sprite& s = aPieces[size_t(nSlot)];
    // The grip is the mouse's offset inside the sprite; DropHeld needs the same offset to place
    // the centre.
    nGripX = bCentred ? s.nWidth / 2 : Below(s.nWidth);
    nGripY = bCentred ? s.nHeight / 2 : Below(s.nHeight);
    SendMouse(kWmLButtonDown, s.x + nGripX, s.y + nGripY);
    nLit = 0;
    for (int q = 0; q < kSquareCount; ++q)
        if (aLegalMap[size_t(q)] == 1) nLit |= uint64_t(1) << q;
    return nDragSlot == nSlot;
}

SoakPlayer::Outcome SoakPlayer::DropHeld(int nSlot, int nFrom, int nTo, uint64_t nLit, char cPromo,
                                         bool bCentred) {
    // Answer compares this with the board after the drop to tell a move from a refusal.
    const std::string before = BoardPlacement();
    Watch().drop = SquareName(nFrom) + SquareName(nTo);
    const size_t nBoxes = headless::MessageBoxes().size();
    const size_t nDialogs = headless::Dialogs().size();
    const bool bPromotion = LandsOnLastRank(nSlot, nTo) && (nLit >> nTo & 1);
    if (bPromotion) {
        cPromoChoice = cPromo;
        bPromoWhite = IsWhitePiece(nSlot);
        if (!bScriptQueued) {
            // The script reads the choice when the box opens, so a script left over by a box
            // that never came still answers the next one as that drop wants.
            headless::QueueDialogScript([this](Hwnd hdlg) {
                // The button number is the first one plus the place in kPromotions: a white knight
                // is 101 + 2 = 103, a black rook 105 + 3 = 108.
                const int nFirst = bPromoWhite ? kWhiteQueenButton : kBlackQueenButton;
                headless::PressDialogButton(
                    hdlg, nFirst + int(std::string(kPromotions).find(cPromoChoice)));
            });
            bScriptQueued = true;
        }
    }

    // Where the sprite's centre goes: a random point of the square (its centre when replaying),
    // or the right tray.
    if (nTo >= 0 && (nLit >> nTo & 1)) ++nClockSeconds;
    const Sprite& s = aPieces[size_t(nSlot)];
    int32_t cx, cy;
    if (nTo < 0) {
        cx = kRightTrayX;
        cy = kBoardTop + (bCentred ? kSquareSize / 2 : Below(kFiles * kSquareSize));
    } else {
        // The rank gives the column and the file the row: square 35 (e4) lies in column 3, row 4,
        // counted from 0.
        const int32_t nLeft = kBoardLeft + kSquareSize * (nTo % kFiles);
        const int32_t nTop = kBoardTop + kSquareSize * (nTo / kFiles);
        cx = nLeft + (bCentred ? kSquareSize / 2 : Below(kSquareSize));
        cy = nTop + (bCentred ? kSquareSize / 2 : Below(kSquareSize));
    }
    // Allows for the grip so that the sprite's centre, not the mouse, lands on cx, cy: with width
    // 40, grip 10 and cx 200 the mouse goes to 200 - 20 + 10 = 190.
    const int32_t mx = cx - s.nWidth / 2 + nGripX, my = cy - s.nHeight / 2 + nGripY;
    const int32_t sx = s.x + nGripX, sy = s.y + nGripY;
    for (int nStep = bCentred ? 0 : Below(3); nStep > 0; --nStep) {
        const int t = Below(100);
        SendMouse(kWmMouseMove, sx + (mx - sx) * t / 100, sy + (my - sy) * t / 100);
    }
    SendMouse(kWmMouseMove, mx, my);
    SendMouse(kWmLButtonUp, mx, my);

    bool bRestarted = false;
    // A restart waits among the posted messages until DeliverPosted below, so it can be noticed
    // here while the board still shows the final position.
    for (const headless::PostedMessage& m : headless::Posted())
        if (m.nMsg == kWmCommand && (m.wParam & 0xFFFF) == kCmdRestartGame) bRestarted = true;
    const size_t nNewDialogs = headless::Dialogs().size() - nDialogs;
    // A dialog that opened has used up the queued script, so the next promotion queues a new one.
    if (nNewDialogs) bScriptQueued = false;
    std::string boxes = "[";
    for (size_t i = nBoxes; i < headless::MessageBoxes().size(); ++i) {
        const headless::MessageBoxCall& b = headless::MessageBoxes()[i];
        if (boxes.size() > 1) boxes += ',';
        boxes += "{\"text\":" + Quote(b.text) + ",\"caption\":" + Quote(b.caption) +
                 ",\"style\":" + std::to_string(b.nStyle) + "}";
    }
    boxes += "]";
    // Built before the posted messages are delivered; a restart would put the pieces back and the
    // referee would be shown the wrong board.
    const std::string event =
        "{\"ev\":\"drop\",\"from\":" + Quote(SquareName(nFrom)) +
        ",\"to\":" + Quote(SquareName(nTo)) + ",\"lit\":" + SquareList(nLit) +
        ",\"promo\":" + (bPromotion ? Quote(std::string(1, cPromo)) : "null") +
        ",\"dialogs\":" + std::to_string(nNewDialogs) + ",\"boxes\":" + boxes +
        ",\"board\":" + Quote(BoardPlacement()) + ",\"turn\":\"" + (bBlackToMove ? 'b' : 'w') +
        "\",\"restarted\":" + (bRestarted ? "true" : "false") + "}";
    headless::DeliverPosted();  // the restart a verdict posted, and any paint
    return Answer(referee.Ask(event), before, bRestarted);
}

// Turns a reply into an outcome: "ok" goes on, and an unchanged board then means the drop was
// refused; "end" closes the game; whatever else, the empty reply included, is a failure. Ended and
// failed games are followed by a restart, which is skipped here if the game posted its own.
SoakPlayer::Outcome SoakPlayer::Answer(const std::string& reply, const std::string& before,
                                       bool bRestarted) {
    if (reply == "ok") return BoardPlacement() == before ? Outcome::kRefused : Outcome::kMoved;
    if (reply == "end") {
        if (!bRestarted) Restart();
        return Outcome::kEnded;
    }
    if (reply.empty()) bRefereeAlive = false;
    Restart();
    return Outcome::kFailed;
}

SoakPlayer::Outcome SoakPlayer::PickFault(int nSlot, int nFrom) {
    return Fault("pick",
                 "a press on " + SquareName(nFrom) + " did not pick its piece (slot " +
                     std::to_string(nSlot) + ", overlap counter " +
                     std::to_string(aPieces[size_t(nSlot)].nOverlap) + ")",
                 SquareName(nFrom));
}

SoakPlayer::Outcome SoakPlayer::Fault(const std::string& kind, const std::string& detail,
                                      const std::string& square) {
    // A piece still held is let go first, so that the restart in Answer does not come in the
    // middle of a drag.
    if (nDragSlot >= 0) SendMouse(kWmLButtonUp, 0, 0);
    std::string event =
        "{\"ev\":\"fault\",\"kind\":" + Quote(kind) + ",\"detail\":" + Quote(detail);
    if (!square.empty()) event += ",\"from\":" + Quote(square);
    return Answer(referee.Ask(event + "}"), "", false);
}

// A drop is written "e2e4", "e7e8n" or "e2off". Refused drops do not stop the replay; it returns
// true at the end of the list or the game, and false after a failure.
bool SoakPlayer::Replay(const std::vector<std::string>& drops, int nGame) {
    if (!BeginGame(nGame)) return false;
    for (const std::string& d : drops) {
        const int nFrom = SquareOfName(d.substr(0, 2));
        const bool bOff = d.compare(2, 3, "off") == 0;
        const std::string to = bOff ? "off" : d.substr(2, 2);
        const int nTo = bOff ? -1 : SquareOfName(to);
        // The promotion letter follows the target, whose length varies: index 4 in "e7e8n", index
        // 5 after "off". Without one, 'q' is used.
        const char cPromo = d.size() > 2 + to.size() ? d[2 + to.size()] : 'q';
        const int nSlot = nFrom < 0 ? -1 : SlotOnSquare(nFrom);
        if (nSlot < 0 || (nTo < 0 && !bOff))
            return Fault("replay", "cannot replay the drop \"" + d + "\"") != Outcome::kFailed;
        uint64_t nLit = 0;
        if (!Pick(nSlot, true, nLit)) return PickFault(nSlot, nFrom) != Outcome::kFailed;
        const Outcome outcome = DropHeld(nSlot, nFrom, nTo, nLit, cPromo, true);
        if (outcome == Outcome::kFailed) return false;
        if (outcome == Outcome::kEnded) return true;
    }
    return true;
}

}  // namespace talvenor::soak
