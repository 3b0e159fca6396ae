// SPDX-License-Identifier: GPL-3.0-or-later
// The soak's referee: follows every drop of the game with chess.js and says whether the game's
// answer (the board, the turn, the message boxes, the restart) is chess. It accepts three rules
// of the game's own, each only where that rule applies and each counted: the insufficient-material
// ending ("Stalemate!" with kings and original knights), castling lost after a check, and a long
// castling not offered while the square beside the rook is attacked. One drop is judged without
// its lit squares, and counted: a typed move, whose pick, carry and drop are made within one key
// and never show them. Anything else that is not chess fails the game.
import { Chess } from 'chess.js';

export const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';

const VERDICT_STYLE = 48;  // exclamation icon, OK button
const CHECK = 'Check';
const OVER = 'GAME OVER!';
const colourName = (c) => (c === 'w' ? 'white' : 'black');
const other = (c) => (c === 'w' ? 'b' : 'w');

export const Text = {
  refused: (c) => `Cannot make that move.  Your ${colourName(c)} king is in check!`,
  check: (c) => `The ${colourName(c)} king is in check!`,
  mate: (c) => `The ${colourName(c)} king is in checkmate!`,
  stalemate: 'Stalemate!',
};

const placement = (chess) => chess.fen().split(' ')[0];
const box = (text, caption) => ({ text, caption });
const sameBoxes = (a, b) =>
  a.length === b.length && a.every((x, i) => x.text === b[i].text && x.caption === b[i].caption);
const showBoxes = (boxes) => '[' + boxes.map((b) => `"${b.text}"/"${b.caption}"`).join(', ') + ']';

// The four castlings: the king's move and the rook's.
const CASTLINGS = [
  { king: 'e1', to: 'g1', rookFrom: 'h1', rookTo: 'f1' },
  { king: 'e1', to: 'c1', rookFrom: 'a1', rookTo: 'd1' },
  { king: 'e8', to: 'g8', rookFrom: 'h8', rookTo: 'f8' },
  { king: 'e8', to: 'c8', rookFrom: 'a8', rookTo: 'd8' },
];
const castlingOf = (from, to) => CASTLINGS.find((c) => c.king === from && c.to === to);

function fileRank(sq) {
  return [sq.charCodeAt(0) - 97, sq.charCodeAt(1) - 49];
}
function squareAt(f, r) {
  return String.fromCharCode(97 + f) + String.fromCharCode(49 + r);
}

// A copy that keeps the en passant square and any position, legal or not.
function copyOf(chess) {
  return new Chess(chess.fen({ forceEnpassantSquare: true }), { skipValidation: true });
}

// chess.js's own move generator, called the way the library calls it itself, without the SAN and
// the two FENs its public moves() works out for every move (the version is pinned).
const FLAG_CAPTURE = 2 | 8;
const FLAG_EN_PASSANT = 8;
const FLAG_CASTLING = 32 | 64;
const algebraic = (sq) => 'abcdefgh'[sq & 7] + '87654321'[sq >> 4];
export function movesOf(chess, { square, legal = true } = {}) {
  return chess['_moves']({ legal, square }).map((m) => ({
    from: algebraic(m.from),
    to: algebraic(m.to),
    piece: m.piece,
    promotion: m.promotion,
    castling: Boolean(m.flags & FLAG_CASTLING),
    enPassant: Boolean(m.flags & FLAG_EN_PASSANT),
    capture: Boolean(m.flags & FLAG_CAPTURE),
    internal: m,
  }));
}
// Plays a move of movesOf on its own board (what Chess.move does, less its SAN and FENs).
function makeMove(chess, move) {
  chess['_makeMove'](move.internal);
}
// Whether the side to move has a legal move; the last position asked is remembered, as each
// verdict asks twice.
let lastAsked = { fen: '', value: false };
function hasMove(chess) {
  const fen = chess.fen();
  if (fen !== lastAsked.fen) lastAsked = { fen, value: chess['_moves']({ legal: true }).length > 0 };
  return lastAsked.value;
}
const moveName = (m) => m.from + m.to + (m.promotion ?? '');

// Squares the piece on `from` reaches by its way of moving, the own king's safety aside
// (castling left out).
export function pseudoTargets(chess, from) {
  const piece = chess.get(from);
  if (!piece) return new Set();
  if (piece.type !== 'k')
    return new Set(movesOf(chess, { square: from, legal: false }).map((m) => m.to));
  const [f, r] = fileRank(from);
  const out = new Set();
  for (let df = -1; df <= 1; ++df) {
    for (let dr = -1; dr <= 1; ++dr) {
      const nf = f + df, nr = r + dr;
      if ((!df && !dr) || nf < 0 || nf > 7 || nr < 0 || nr > 7) continue;
      const sq = squareAt(nf, nr);
      if (chess.get(sq)?.color !== piece.color) out.add(sq);
    }
  }
  return out;
}

// The board after moving by hand (en passant, castling and promotion included), legal or not;
// the side to move is left as it was.
export function afterPseudoMove(chess, from, to, promotion) {
  const c = copyOf(chess);
  const piece = c.get(from);
  const victim = c.get(to);
  c.remove(from);
  if (piece.type === 'p' && from[0] !== to[0] && !victim) c.remove(to[0] + from[1]);
  const castling = piece.type === 'k' && castlingOf(from, to);
  if (castling) c.put(c.remove(castling.rookFrom), castling.rookTo);
  c.put(promotion ? { type: promotion, color: piece.color } : piece, to);
  return c;
}

// True when the king of `colour` stands attacked in the position.
function kingAttacked(chess, colour) {
  const king = chess.findPiece({ type: 'k', color: colour })[0];
  return king !== undefined && chess.isAttacked(king, other(colour));
}

// Whether the drop went onto a lit square; a typed move (lit: null, let through by checkPick)
// counts as one, as the game plays only a typed move its piece could be dropped on.
const onLitSquare = (ev) => ev.lit === null || (ev.lit ?? []).includes(ev.to);
// The count of the typed moves judged without their lit squares.
export const TYPED_LIT_NOT_SHOWN = 'allowed.typed-move-lit-not-shown';

// The game's castling rule: a side announced in check loses castling once two completed human
// moves have counted since (in Human vs Human the checking move and the answer; against the
// computer White's answer and its next move). The count starts at the first announcement: the
// game may forget a check (a refused move takes it back), which only ever loses castling later.
const CASTLING_LOST_AFTER = 2;
// The game's long castling also needs the square beside the rook free of attack.
const BESIDE_LONG_ROOK = { c1: 'b1', c8: 'b8' };
export class Referee {
  constructor({ mode = 'hvh' } = {}) {
    this.mode = mode;
    this.counts = {};
    this.game = null;
  }

  count(key, n = 1) {
    this.counts[key] = (this.counts[key] ?? 0) + n;
  }

  // One event from the driver; returns { status: 'ok' | 'end' | 'fail', kind?, report? }.
  onEvent(ev) {
    const answer = this.judge(ev);
    if (answer.status !== 'ok' && this.game) this.game.over = true;
    return answer;
  }

  // True while a game has begun and not ended.
  inGame() {
    return Boolean(this.game && !this.game.over);
  }

  judge(ev) {
    switch (ev.ev) {
      case 'game':
        return this.startGame(ev);
      case 'drop':
        if (!this.game) return this.fail('no-game', 'a drop before any game');
        this.game.drops.push(ev);
        return this.mode === 'hvc' ? this.dropHvc(ev) : this.dropHvh(ev);
      case 'cap':
        this.count('end.cap');
        return { status: 'end' };
      case 'stuck':
        return this.stuck();
      case 'fault':
        // A press that failed goes into the drops to replay, as a piece put back.
        if (ev.from && this.game) this.game.drops.push({ from: ev.from, to: ev.from, lit: [], boxes: [] });
        return this.fail(ev.kind, ev.detail);
      case 'summary':
        return { status: 'ok', counts: this.counts };
      default:
        return this.fail('bad-event', `unknown event ${JSON.stringify(ev)}`);
    }
  }

  // A new game, from the initial position (or, for the referee's own tests, from ev.fen).
  startGame(ev) {
    const chess = ev.fen ? new Chess(ev.fen) : new Chess();
    this.game = {
      id: ev.id,
      seed: ev.seed,
      rerun: ev.rerun ?? '',
      chess,
      promoted: new Set(),  // squares of promoted pieces, for the game's material rule
      drops: [],
      movesSinceCheck: { w: null, b: null },  // counted moves since the first check announced
    };
    this.count('games');
    if (ev.board !== placement(chess))
      return this.fail('start-position', `the game starts with ${ev.board}, not ${placement(chess)}`);
    return { status: 'ok' };
  }

  // ---- Human vs Human: the side to move dropped a piece ------------------------------------
  dropHvh(ev) {
    const { chess } = this.game;
    const mover = chess.turn();
    const before = placement(chess);
    this.count('drops');
    const checked = this.checkPick(ev, mover);
    if (checked) return checked;

    if (!onLitSquare(ev)) return this.silentRefusal(ev, before, mover);

    const move = this.legalMove(ev);
    if (!move) return this.illegalDrop(ev, before, mover);
    const bad = this.checkPromotionBox(ev, move);
    if (bad) return bad;
    if (ev.board === before && !ev.restarted)
      return this.fail('legal-refused', `${moveName(move)} is legal chess but the game refused it ${showBoxes(ev.boxes)}`);

    this.play(move);
    if (ev.board !== placement(chess))
      return this.fail('board', `after ${moveName(move)} the board is ${ev.board}, chess says ${placement(chess)}`);
    this.noteChecks(ev.boxes);
    this.countMoveSinceCheck();
    return this.judgeVerdicts(ev, chess);
  }

  // Compares the boxes after a completed move with the verdicts on the position `judged`, after
  // `prefix` (the boxes the computer's turn shows before its move).
  judgeVerdicts(ev, judged, prefix = []) {
    const want = prefix.concat(this.verdictBoxes(judged));
    if (!sameBoxes(want, ev.boxes))
      return this.fail('verdict', `after ${this.lastSan()} the game showed ${showBoxes(ev.boxes)}, ` +
        `chess expects ${showBoxes(want)}`);
    const bad = this.checkStyles(ev);
    if (bad) return bad;
    this.countVerdicts(ev.boxes, judged);
    const over = ev.boxes.some((b) => b.caption === OVER);
    if (over !== Boolean(ev.restarted))
      return this.fail('restart', over ? 'GAME OVER! without a new game' : 'a new game without GAME OVER!');
    if (over) {
      this.count('end.verdict');
      return { status: 'end' };
    }
    const turn = this.game.chess.turn();
    if (ev.turn !== turn) return this.fail('turn', `after ${this.lastSan()} the game gives the move to ${ev.turn}`);
    return { status: 'ok' };
  }

  // The boxes the game shows after a move, judged on `judged` (the side to move has just been
  // moved against).
  verdictBoxes(judged) {
    const side = judged.turn();
    if (judged.inCheck()) {
      if (judged.isCheckmate()) return [box(Text.mate(side), OVER)];
      // In Human vs Computer the computer's turn announces its own king's check.
      if (this.mode === 'hvc' && side === 'b') return [];
      return [box(Text.check(side), CHECK)];
    }
    const out = [];
    if (!hasMove(judged)) out.push(box(Text.stalemate, OVER));
    if (this.gameMaterialEnds(judged)) out.push(box(Text.stalemate, OVER));
    return out;
  }

  // The game's own rule: king against king, or one original knight beside the kings, or one
  // original knight of each colour. A promoted knight does not count.
  gameMaterialEnds(chess) {
    const pieces = [];
    for (const row of chess.board()) for (const p of row) if (p) pieces.push(p);
    const extra = pieces.filter((p) => p.type !== 'k');
    if (pieces.length - extra.length !== 2) return false;
    const original = (p) => p.type === 'n' && !this.game.promoted.has(p.square);
    if (extra.length === 0) return true;
    if (extra.length === 1) return original(extra[0]);
    if (extra.length === 2)
      return extra.some((p) => original(p) && p.color === 'w') && extra.some((p) => original(p) && p.color === 'b');
    return false;
  }

  countVerdicts(boxes, judged) {
    // With no move and too little material both, the game says "Stalemate!" twice.
    let noMove = !judged.inCheck() && !hasMove(judged);
    for (const b of boxes) {
      if (b.text === Text.stalemate) {
        this.count(noMove ? 'verdict.stalemate' : 'verdict.material');
        if (!noMove) this.count('rule.material-ending');
        noMove = false;
        continue;
      }
      const kind = b.text.includes('checkmate') ? 'mate' : 'check';
      this.count(`verdict.${kind}.${b.text.includes('white') ? 'white' : 'black'}`);
    }
  }

  // The game's rule that forbids a castling chess allows, or null.
  castlingRuleAgainst(move, mover) {
    const beside = BESIDE_LONG_ROOK[move.to];
    if (beside && this.game.chess.isAttacked(beside, other(mover))) return 'long-castling-beside-rook-attacked';
    const since = this.game.movesSinceCheck[mover];
    if (since !== null && since >= CASTLING_LOST_AFTER) return 'castling-lost-after-check';
    return null;
  }

  // A check announced in the boxes starts its side's count towards losing castling.
  noteChecks(boxes) {
    const since = this.game.movesSinceCheck;
    for (const c of ['w', 'b'])
      if (since[c] === null && boxes.some((b) => b.text === Text.check(c))) since[c] = 0;
  }

  // A completed human move counts for every side already announced in check.
  countMoveSinceCheck() {
    const since = this.game.movesSinceCheck;
    for (const c of ['w', 'b']) if (since[c] !== null) ++since[c];
  }

  checkStyles(ev) {
    const odd = ev.boxes.find((b) => b.style !== VERDICT_STYLE);
    return odd ? this.fail('box-style', `"${odd.text}" has style ${odd.style}, not ${VERDICT_STYLE}`) : null;
  }

  // The lit squares of the piece picked on `from`: every legal move is lit but a castling the
  // game's rule has taken away, every lit square is a move of the piece (its own king's safety
  // aside) or a legal castling.
  checkPick(ev, mover) {
    const { chess } = this.game;
    const piece = chess.get(ev.from);
    if (!piece || piece.color !== mover)
      return this.fail('pick', `the game let ${colourName(mover)}'s move pick ${ev.from} (${piece ? piece.color + piece.type : 'empty'})`);
    if (ev.lit === null && ev.typed === true) {
      // typed move: lit squares not shown, so judged by the move alone
      this.count(TYPED_LIT_NOT_SHOWN);
      return null;
    }
    if (ev.lit === null)
      return this.fail('lit-not-read', `the lit squares of ${ev.from} were not read, and the drop is no typed move`);
    if (!Array.isArray(ev.lit)) return this.fail('bad-event', `the drop of ${ev.from} names no lit squares`);
    const lit = new Set(ev.lit);
    const legal = movesOf(chess, { square: ev.from });
    for (const m of legal) {
      if (lit.has(m.to)) continue;
      const rule = m.castling && this.castlingRuleAgainst(m, mover);
      if (rule) {
        this.count(`rule.${rule}`);
        continue;
      }
      const why = m.castling ? ', and no rule of the game forbids that castling' : '';
      return this.fail('legal-not-lit', `${moveName(m)} is legal chess but ${m.to} is not lit for ${ev.from} (lit: ${ev.lit.join(' ')})${why}`);
    }
    const pseudo = pseudoTargets(chess, ev.from);
    for (const sq of lit) {
      if (pseudo.has(sq)) continue;
      if (piece.type === 'k' && castlingOf(ev.from, sq)) {
        if (legal.some((m) => m.to === sq)) continue;
        return this.fail('castling-lit', `castling ${ev.from}-${sq} is lit but is not legal chess`);
      }
      return this.fail('lit-not-a-move', `${sq} is lit for the ${piece.type} on ${ev.from}, which cannot move there`);
    }
    return null;
  }

  // A drop on a square that was not lit (or off the board, or back home) changes nothing.
  silentRefusal(ev, before, mover) {
    this.count(ev.lit && ev.lit.length === 0 ? 'refused.nothing-lit' : 'refused.silent');
    if (ev.boxes.length || ev.board !== before || ev.restarted || ev.turn !== mover || ev.dialogs)
      return this.fail('silent-refusal', `a drop of ${ev.from} on unlit ${ev.to} changed something: ` +
        `board ${ev.board}, turn ${ev.turn}, boxes ${showBoxes(ev.boxes)}, dialogs ${ev.dialogs}`);
    return { status: 'ok' };
  }

  // The chess move the drop makes, with the promotion the player chose; null when illegal.
  legalMove(ev) {
    const moves = movesOf(this.game.chess, { square: ev.from }).filter((m) => m.to === ev.to);
    if (moves.length <= 1) return moves[0] ?? null;
    return moves.find((m) => m.promotion === ev.promo) ?? moves.find((m) => m.promotion === 'q');
  }

  checkPromotionBox(ev, move) {
    if (move.promotion) {
      // A typed move that names its piece is not asked again.
      const wantDialogs = ev.typed && ev.promo ? 0 : 1;
      if (ev.dialogs !== wantDialogs || !ev.promo)
        return this.fail('promotion-box', `${move.from}-${move.to} promotes but ${ev.dialogs} dialogs ran`);
    } else if (ev.dialogs) {
      return this.fail('dialog', `${moveName(move)} is no promotion but ${ev.dialogs} dialogs ran`);
    }
    return null;
  }

  // Plays the move on the referee's board and keeps its counts; returns the board.
  play(move) {
    const { chess, promoted } = this.game;
    makeMove(chess, move);
    if (promoted.has(move.from)) promoted.add(move.to);
    else promoted.delete(move.to);
    promoted.delete(move.from);
    if (move.promotion) {
      promoted.add(move.to);
      this.count(`moves.promotion.${move.promotion}`);
    }
    if (move.castling) this.count('moves.castling');
    if (move.enPassant) this.count('moves.en-passant');
    if (move.capture) this.count('moves.capture');
    this.count('plies');
    return chess;
  }

  lastSan() {
    const h = this.game.chess.history();
    return h.length ? h[h.length - 1] : '(start)';
  }

  // A lit drop that chess does not allow: the game must take it back with its check verdict.
  illegalDrop(ev, before, mover) {
    const { chess } = this.game;
    const promo = ev.promo ?? undefined;
    const after = afterPseudoMove(chess, ev.from, ev.to, promo);
    const selfCheck = kingAttacked(after, mover);
    const what = `${ev.from}-${ev.to}`;
    if (ev.board !== before) {
      return this.fail(selfCheck ? 'self-check-accepted' : 'illegal-accepted',
        `${what} ${selfCheck ? 'leaves the own king attacked' : 'is no chess move'} but the game took it (board ${ev.board})`);
    }
    if (!selfCheck) return this.fail('refusal-reason', `${what} was refused as a check, but the king is not attacked after it`);
    // The mover's king is judged first: a refused move says nothing of the other king.
    const refusal = box(Text.refused(mover), CHECK);
    if (!sameBoxes(ev.boxes, [refusal]))
      return this.fail('refusal', `${what} leaves the ${colourName(mover)} king attacked; the game showed ` +
        `${showBoxes(ev.boxes)}, expected ${showBoxes([refusal])}`);
    if (ev.restarted) return this.fail('restart', `the refused ${what} started a new game`);
    const bad = this.checkStyles(ev);
    if (bad) return bad;
    const wantDialogs = chess.get(ev.from).type === 'p' && (ev.to[1] === '8' || ev.to[1] === '1') ? 1 : 0;
    if (ev.dialogs !== wantDialogs) return this.fail('dialog', `${what} ran ${ev.dialogs} dialogs`);
    if (ev.turn !== mover) return this.fail('turn', `after the refused ${what} the game gives the move to ${ev.turn}`);
    this.count('refused.check');
    return { status: 'ok' };
  }

  // ---- Human vs Computer: White dropped a piece, the computer answered inside the release ---
  dropHvc(ev) {
    const { chess } = this.game;
    const before = placement(chess);
    this.count('drops');
    if (chess.turn() !== 'w') return this.fail('turn', 'Black is to move in Human vs Computer');
    const checked = this.checkPick(ev, 'w');
    if (checked) return checked;
    if (!onLitSquare(ev)) return this.silentRefusal(ev, before, 'w');
    const move = this.legalMove(ev);
    if (!move) return this.illegalDrop(ev, before, 'w');
    const bad = this.checkPromotionBox(ev, move);
    if (bad) return bad;
    if (ev.board === before && !ev.restarted)
      return this.fail('legal-refused', `${moveName(move)} is legal chess but the game refused it ${showBoxes(ev.boxes)}`);

    this.play(move);
    this.countMoveSinceCheck();
    const afterWhite = placement(chess);
    const ended = this.verdictBoxes(chess).some((b) => b.caption === OVER);
    if (ev.board === afterWhite) {
      // No reply is right only when the verdicts on White's move ended the game.
      if (ended || ev.boxes.length) return this.judgeVerdicts(ev, chess);
      return this.fail('no-reply', `the computer did not answer ${moveName(move)}`);
    }
    if (ended)
      return this.fail('moved-after-end', `${moveName(move)} ended the game but the board changed to ${ev.board}`);
    // The computer promotes to a queen only.
    const shown = new Chess(`${ev.board} w - - 0 1`, { skipValidation: true });
    const reply = movesOf(chess).find((m) => {
      if ((m.promotion && m.promotion !== 'q') || shown.get(m.from)) return false;
      const landed = shown.get(m.to);
      if (landed?.color !== 'b' || landed.type !== (m.promotion ?? m.piece)) return false;
      makeMove(chess, m);
      const same = placement(chess) === ev.board;
      chess['_undoMove']();
      return same;
    });
    if (!reply)
      return this.fail('computer-move', `after ${moveName(move)} the computer left the board as ${ev.board}; no legal Black move does that`);
    // A check on the black king is announced before the computer escapes; the position after
    // the computer's move, an escape or not, is judged as after any other.
    const prefix = chess.inCheck() ? [box(Text.check('b'), CHECK)] : [];
    this.play(reply);
    this.noteChecks(ev.boxes);
    return this.judgeVerdicts(ev, chess, prefix);
  }

  // No acceptable drop was found for the side to move.
  stuck() {
    const moves = movesOf(this.game.chess);
    return this.fail('stuck', moves.length
      ? `no drop was accepted though chess allows ${moves.map(moveName).join(' ')}`
      : `${colourName(this.game.chess.turn())} has no move and the game never said so`);
  }

  fail(kind, detail) {
    this.count(`fail.${kind}`);
    this.count('end.fail');
    return { status: 'fail', kind, report: this.report(kind, detail) };
  }

  // Everything needed to see and replay a failed game.
  report(kind, detail) {
    const g = this.game;
    if (!g) return `SOAK FAILURE ${kind}: ${detail}\n`;
    // Drops on unlit squares changed nothing and are left out, but for the last one.
    const last = g.drops[g.drops.length - 1];
    const drops = g.drops
      .filter((d) => d === last || onLitSquare(d))
      .map((d) => d.from + d.to + (d.promo ?? ''))
      .join(' ');
    return [
      `SOAK FAILURE ${kind}: ${detail}`,
      `  game ${g.id}, seed ${g.seed}, mode ${this.mode}${g.rerun ? `; rerun: ${g.rerun}` : ''}`,
      `  position: ${g.chess.fen()}`,
      last ? `  last drop: ${last.from}-${last.to}${last.promo ? '=' + last.promo : ''}, lit ${(last.lit ?? []).join(' ')}, ` +
        `boxes ${showBoxes(last.boxes)}, board ${last.board}, turn ${last.turn}` : '  no drop yet',
      `  moves: ${g.chess.pgn({ maxWidth: 0, newline: ' ' }).replace(/\[[^\]]*\]\s*/g, '') || '(none)'}`,
      `  drops (--replay): "${drops}"`,
      '',
    ].join('\n');
  }
}
