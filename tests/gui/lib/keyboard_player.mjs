// SPDX-License-Identifier: GPL-3.0-or-later
// White's player for the keyboard game against the computer: given the position (a FEN line on
// stdin), answers with the move it plays as JSON {from, to, promotion, san, after}, after the
// piece placement the move leaves. It mates at once where it can, else in two where every reply
// of few allows a mate, else plays the move whose worst reply leaves it the most material, the
// fewest moves to Black, no stalemate and no placement it has left before; ties go by a fixed
// order, so a game played again is the same.
import { createInterface } from 'node:readline';

import { Chess } from 'chess.js';

const VALUE = { p: 1, n: 3, b: 3, r: 5, q: 9, k: 0 };

function material(chess) {
  let sum = 0;
  for (const row of chess.board()) for (const p of row) if (p) sum += (p.color === 'w' ? 1 : -1) * VALUE[p.type];
  return sum;
}

// White's view of the position after Black's reply.
function afterReply(chess) {
  if (chess.isCheckmate()) return -1000;  // White is mated
  if (chess.isStalemate()) return -500;
  return material(chess);
}

// Whether White, to move, mates at once.
function mateInOne(chess) {
  for (const m of chess.moves({ verbose: true })) {
    chess.move(m);
    const mate = chess.isCheckmate();
    chess.undo();
    if (mate) return true;
  }
  return false;
}

// How often White's moves have left each placement: going back to one is a last resort, so the
// game moves on.
const left = new Map();
const placementOf = (chess) => chess.fen().split(' ')[0];

function choose(fen) {
  const chess = new Chess(fen);
  let best = null;
  const moves = chess.moves({ verbose: true }).filter((m) => !m.promotion || m.promotion === 'q');
  for (const m of moves) {
    chess.move(m);
    const mate = chess.isCheckmate();
    chess.undo();
    if (mate) return m;
  }
  for (const m of moves) {
    chess.move(m);
    // A mate in two: every reply leaves a mate at once (few replies, so it is quick to see).
    const replies = chess.moves({ verbose: true });
    if (replies.length > 0 && replies.length <= 8 && replies.every((r) => {
      chess.move(r);
      const mates = !chess.isCheckmate() && mateInOne(chess);
      chess.undo();
      return mates;
    })) {
      chess.undo();
      return m;
    }
    let worst = Infinity;
    if (replies.length === 0) worst = -500;  // stalemate
    for (const r of replies) {
      chess.move(r);
      worst = Math.min(worst, afterReply(chess));
      chess.undo();
    }
    // Fewer moves for Black brings the mate nearer; a check forces the reply.
    const repeats = left.get(placementOf(chess)) ?? 0;
    const score = worst - 0.05 * replies.length + (chess.inCheck() ? 0.2 : 0) - repeats;
    chess.undo();
    if (best === null || score > best.score) best = { score, move: m };
  }
  if (best) left.set(best.move.after.split(' ')[0], (left.get(best.move.after.split(' ')[0]) ?? 0) + 1);
  return best?.move ?? null;
}

const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
lines.on('line', (fen) => {
  const m = choose(fen.trim());
  const answer = m && { from: m.from, to: m.to, promotion: m.promotion ?? null, san: m.san, after: m.after.split(' ')[0] };
  process.stdout.write(JSON.stringify(answer) + '\n');
});
