// SPDX-License-Identifier: GPL-3.0-or-later
// The referee on hand-made games: each row plays drops as the soak driver reports them, with the
// boards written out by hand, and says what the referee must answer to each and what it counts.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Referee, Text, TYPED_LIT_NOT_SHOWN } from './referee.mjs';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';
const box = (text, caption) => ({ text, caption, style: 48 });
const CHECK_W = box(Text.check('w'), 'Check');
const CHECK_B = box(Text.check('b'), 'Check');
const MATE_W = box(Text.mate('w'), 'GAME OVER!');
const MATE_B = box(Text.mate('b'), 'GAME OVER!');
const REFUSED_W = box(Text.refused('w'), 'Check');
const REFUSED_B = box(Text.refused('b'), 'Check');
const STALEMATE = box(Text.stalemate, 'GAME OVER!');

// A drop as the driver sends it: "e2-e4" with the lit squares and the board and turn after.
function drop(move, lit, board, turn, extra = {}) {
  const [from, to] = move.split('-');
  return { ev: 'drop', from, to, lit: lit.split(' '), promo: null, dialogs: 0, boxes: [], board, turn, restarted: false, ...extra };
}

const OK = { status: 'ok' };
const END = { status: 'end' };
const fail = (kind) => ({ status: 'fail', kind });

// Fool's mate, move by move.
const FOOLS = [
  drop('f2-f3', 'f3 f4', 'rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR', 'b'),
  drop('e7-e5', 'e6 e5', 'rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR', 'w'),
  drop('g2-g4', 'g3 g4', 'rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR', 'b'),
];
const FOOLS_MATE = 'rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR';

// 1. e4 a6 2. e5 d5, then White may take en passant.
const TO_EN_PASSANT = [
  drop('e2-e4', 'e3 e4', 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR', 'b'),
  drop('a7-a6', 'a6 a5', 'rnbqkbnr/1ppppppp/p7/8/4P3/8/PPPP1PPP/RNBQKBNR', 'w'),
  drop('e4-e5', 'e5', 'rnbqkbnr/1ppppppp/p7/4P3/8/8/PPPP1PPP/RNBQKBNR', 'b'),
  drop('d7-d5', 'd6 d5', 'rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR', 'w'),
];

// 1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5, then White may castle short.
const TO_CASTLING = [
  drop('e2-e4', 'e3 e4', 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR', 'b'),
  drop('e7-e5', 'e6 e5', 'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR', 'w'),
  drop('g1-f3', 'f3 h3 e2', 'rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R', 'b'),
  drop('b8-c6', 'a6 c6', 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R', 'w'),
  drop('f1-c4', 'e2 d3 c4 b5 a6', 'r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R', 'b'),
  drop('f8-c5', 'e7 d6 c5 b4 a3', 'r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R', 'w'),
];

// Black's rook checks from e8, the bishop blocks on e2, the rook goes back to d8: White may castle
// in chess, and by the game's rule it may not once two moves have counted since the check.
const CHECK_THEN_CASTLE_HVH = 'k2r4/8/8/8/2B5/8/P7/4K2R b K - 0 1';
const CHECK_THEN_CASTLE_HVC = 'k2r4/8/8/8/2B5/8/P7/4K2R w K - 0 1';

const PINNED = '4k3/4r3/8/8/8/8/4B3/4K3';  // the white bishop on e2 is pinned to its king
const PINNED_LIT = 'd3 c4 b5 a6 f3 g4 h5 d1 f1';
// The black bishop on e7 is pinned; Bf6 would check the white king on b2 on its way.
const BLACK_PINNED = '4k3/4b3/8/8/8/8/1K6/4R3';
const BLACK_PINNED_LIT = 'd6 c5 b4 a3 f6 g5 h4 d8 f8';

const SCENARIOS = [
  {
    name: 'a typed move, whose lit squares are never shown, is judged by its move alone and counted',
    steps: [
      [{ ...TO_CASTLING[0], lit: null, typed: true }, OK],
      [{ ...TO_CASTLING[1], lit: null, typed: true, board: TO_CASTLING[0].board }, fail('legal-refused')],
    ],
    counts: { games: 1, plies: 1, drops: 2, [TYPED_LIT_NOT_SHOWN]: 2, 'fail.legal-refused': 1, 'end.fail': 1 },
    report: /--replay\): "e2e4 e7e5"/,
  },
  {
    name: 'a cursor move whose lit squares were not read fails, and so does such a drop of the soak',
    steps: [[TO_CASTLING[0], OK], [{ ...TO_CASTLING[1], lit: null, typed: false }, fail('lit-not-read')]],
    counts: { [TYPED_LIT_NOT_SHOWN]: undefined },
    also: { steps: [[{ ...TO_CASTLING[0], lit: null }, fail('lit-not-read')]] },
  },
  {
    name: 'a typed promotion naming its piece opens no box, a dragged one must',
    start: { fen: '4k3/P7/8/8/8/8/8/4K3 w - - 0 1', board: '4k3/P7/8/8/8/8/8/4K3' },
    steps: [
      [drop('a7-a8', 'a8', 'N3k3/8/8/8/8/8/8/4K3', 'b', { promo: 'n', dialogs: 0 }), fail('promotion-box')],
    ],
    counts: { games: 1, drops: 1, 'fail.promotion-box': 1, 'end.fail': 1 },
  },
  {
    name: 'a typed promotion naming its piece is played without the box',
    start: { fen: '4k3/P7/8/8/8/8/8/4K3 w - - 0 1', board: '4k3/P7/8/8/8/8/8/4K3' },
    steps: [
      [drop('a7-a8', 'a8', 'N3k3/8/8/8/8/8/8/4K3', 'b', { promo: 'n', dialogs: 0, lit: null, typed: true }), OK],
    ],
    counts: { games: 1, plies: 1, drops: 1, 'moves.promotion.n': 1, [TYPED_LIT_NOT_SHOWN]: 1 },
  },
  {
    name: 'a quiet opening is accepted and counted',
    steps: [[TO_CASTLING[0], OK], [TO_CASTLING[1], OK]],
    counts: { games: 1, plies: 2, drops: 2 },
  },
  {
    name: 'the game must start from the initial position',
    start: { board: '8/8/8/8/8/8/8/8' },
    steps: [],
    counts: { 'fail.start-position': 1 },
  },
  {
    name: "Fool's mate ends the game with White's checkmate and a new game",
    steps: [...FOOLS.map((d) => [d, OK]),
      [drop('d8-h4', 'e7 f6 g5 h4', FOOLS_MATE, 'w', { boxes: [MATE_W], restarted: true }), END]],
    counts: { plies: 4, 'verdict.mate.white': 1, 'end.verdict': 1 },
  },
  {
    name: 'a mate the game did not announce fails',
    steps: [...FOOLS.map((d) => [d, OK]), [drop('d8-h4', 'e7 f6 g5 h4', FOOLS_MATE, 'w'), fail('verdict')]],
  },
  {
    name: 'a mate box without the new game fails',
    steps: [...FOOLS.map((d) => [d, OK]),
      [drop('d8-h4', 'e7 f6 g5 h4', FOOLS_MATE, 'w', { boxes: [MATE_W] }), fail('restart')]],
  },
  {
    name: 'a check announced to the wrong king fails',
    start: { fen: '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1' },
    steps: [[drop('a1-a8', 'a2 a3 a4 a5 a6 a7 a8 b1 c1 d1', 'R3k3/8/8/8/8/8/8/4K3', 'b', { boxes: [CHECK_W] }), fail('verdict')]],
  },
  {
    name: 'en passant takes the pawn beside',
    steps: [...TO_EN_PASSANT.map((d) => [d, OK]),
      [drop('e5-d6', 'e6 d6', 'rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR', 'b'), OK]],
    counts: { 'moves.en-passant': 1, 'moves.capture': 1 },
  },
  {
    name: 'en passant that leaves the taken pawn on the board fails',
    steps: [...TO_EN_PASSANT.map((d) => [d, OK]),
      [drop('e5-d6', 'e6 d6', 'rnbqkbnr/1pp1pppp/p2P4/3p4/8/8/PPPP1PPP/RNBQKBNR', 'b'), fail('board')]],
  },
  {
    name: 'an en passant capture not lit fails',
    steps: [...TO_EN_PASSANT.map((d) => [d, OK]),
      [drop('e5-e6', 'e6', 'rnbqkbnr/1pp1pppp/p3P3/3p4/8/8/PPPP1PPP/RNBQKBNR', 'b'), fail('legal-not-lit')]],
  },
  {
    name: 'castling short moves the rook too',
    steps: [...TO_CASTLING.map((d) => [d, OK]),
      [drop('e1-g1', 'e2 f1 g1', 'r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1', 'b'), OK]],
    counts: { 'moves.castling': 1 },
  },
  {
    name: 'castling that leaves the rook in its corner fails',
    steps: [...TO_CASTLING.map((d) => [d, OK]),
      [drop('e1-g1', 'e2 f1 g1', 'r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ2KR', 'b'), fail('board')]],
  },
  {
    name: 'a castling not offered with no check before fails',
    steps: [...TO_CASTLING.map((d) => [d, OK]),
      [drop('e1-f1', 'e2 f1', 'r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1K1R', 'b'), fail('legal-not-lit')]],
  },
  {
    name: 'castling lost after a check answered is the game own rule, counted',
    start: { fen: CHECK_THEN_CASTLE_HVH },
    steps: [
      [drop('d8-e8', 'b8 c8 e8 f8 g8 h8 d7 d6 d5 d4 d3 d2 d1', 'k3r3/8/8/8/2B5/8/P7/4K2R', 'w', { boxes: [CHECK_W] }), OK],
      [drop('c4-e2', 'e2 e6', 'k3r3/8/8/8/8/8/P3B3/4K2R', 'b'), OK],
      [drop('e8-d8', 'b8 c8 d8 f8 g8 h8 e7 e6 e5 e4 e3 e2', 'k2r4/8/8/8/8/8/P3B3/4K2R', 'w'), OK],
      [drop('e1-f1', 'f1 f2', 'k2r4/8/8/8/8/8/P3B3/5K1R', 'b'), OK],
    ],
    counts: { 'rule.castling-lost-after-check': 1, 'verdict.check.white': 1 },
  },
  {
    name: 'a long castling not offered while the square beside the rook is attacked is the game own rule',
    start: { fen: '4k3/8/8/8/8/8/p7/R3K3 w Q - 0 1' },
    steps: [[drop('e1-f1', 'd1 d2 e2 f1 f2', '4k3/8/8/8/8/8/p7/R4K2', 'b'), OK]],
    counts: { 'rule.long-castling-beside-rook-attacked': 1 },
  },
  {
    name: 'a castling through an attacked square must not be lit',
    start: { fen: '4kr2/8/8/8/8/8/8/4K2R w K - 0 1' },
    steps: [[drop('e1-e2', 'd1 d2 e2 f2 f1 g1', '4kr2/8/8/8/8/8/4K3/7R', 'b'), fail('castling-lit')]],
  },
  {
    name: 'the check of a castling rook is announced, and missing it fails',
    start: { fen: '5k2/8/8/8/8/8/8/4K2R w K - 0 1' },
    steps: [[drop('e1-g1', 'd1 d2 e2 f2 f1 g1', '5k2/8/8/8/8/8/8/5RK1', 'b', { boxes: [CHECK_B] }), OK]],
    counts: { 'verdict.check.black': 1 },
    also: { steps: [[drop('e1-g1', 'd1 d2 e2 f2 f1 g1', '5k2/8/8/8/8/8/8/5RK1', 'b'), fail('verdict')]] },
  },
  {
    name: 'a castling that mates ends the game, and missing the mate fails',
    start: { fen: '4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1' },
    steps: [[drop('e1-g1', 'd1 d2 e2 f2 f1 g1', '4rkr1/4p1p1/8/8/8/8/8/5RK1', 'b', { boxes: [MATE_B], restarted: true }), END]],
    counts: { 'verdict.mate.black': 1 },
    also: { steps: [[drop('e1-g1', 'd1 d2 e2 f2 f1 g1', '4rkr1/4p1p1/8/8/8/8/8/5RK1', 'b'), fail('verdict')]] },
  },
  {
    name: 'a side stuck with legal moves fails, and so does one with none the game never ended',
    steps: [[{ ev: 'stuck' }, fail('stuck')]],
    also: { start: { fen: '4rkr1/4p1p1/8/8/8/8/8/5RK1 b - - 0 1' }, steps: [[{ ev: 'stuck' }, fail('stuck')]] },
  },
  {
    name: 'promotion to the chosen knight, which does not count as a starting knight',
    start: { fen: '8/Pk6/8/8/8/8/8/2K5 w - - 0 1' },
    steps: [
      [drop('a7-a8', 'a8', 'N7/1k6/8/8/8/8/8/2K5', 'b', { promo: 'n', dialogs: 1 }), OK],
      [drop('b7-a8', 'a8 b8 c8 a7 c7 a6 b6 c6', 'k7/8/8/8/8/8/8/2K5', 'w', { boxes: [STALEMATE], restarted: true }), END],
    ],
    counts: { 'moves.promotion.n': 1, 'verdict.material': 1 },
  },
  {
    name: 'a promotion without its box fails',
    start: { fen: '8/Pk6/8/8/8/8/8/2K5 w - - 0 1' },
    steps: [[drop('a7-a8', 'a8', 'N7/1k6/8/8/8/8/8/2K5', 'b', { promo: 'n', dialogs: 0 }), fail('promotion-box')]],
  },
  {
    name: 'a promotion that shows another piece than the chosen one fails',
    start: { fen: '8/Pk6/8/8/8/8/8/2K5 w - - 0 1' },
    steps: [[drop('a7-a8', 'a8', 'Q7/1k6/8/8/8/8/8/2K5', 'b', { promo: 'n', dialogs: 1 }), fail('board')]],
  },
  {
    name: 'king and starting knight against king is the game own stalemate',
    start: { fen: 'k7/8/8/8/8/8/1p6/KN6 w - - 0 1' },
    steps: [[drop('a1-b2', 'a2 b2', 'k7/8/8/8/8/8/1K6/1N6', 'b', { boxes: [STALEMATE], restarted: true }), END]],
    counts: { 'verdict.material': 1, 'rule.material-ending': 1, 'end.verdict': 1 },
  },
  {
    name: 'a stalemate ends the game',
    start: { fen: '7k/8/6K1/8/8/8/8/5Q2 w - - 0 1' },
    steps: [[drop('f1-f7', 'f2 f3 f4 f5 f6 f7 f8 a1 b1 c1 d1 e1 g1 h1 e2 d3 c4 b5 a6 g2 h3', '7k/5Q2/6K1/8/8/8/8/8', 'b',
      { boxes: [STALEMATE], restarted: true }), END]],
    counts: { 'verdict.stalemate': 1 },
  },
  {
    name: 'a stalemate the game missed fails',
    start: { fen: '7k/8/6K1/8/8/8/8/5Q2 w - - 0 1' },
    steps: [[drop('f1-f7', 'f2 f3 f4 f5 f6 f7 f8 a1 b1 c1 d1 e1 g1 h1 e2 d3 c4 b5 a6 g2 h3', '7k/5Q2/6K1/8/8/8/8/8', 'b'), fail('verdict')]],
  },
  {
    name: 'a pinned piece refused with the check box, and the same side moves again',
    start: { fen: `${PINNED} w - - 0 1` },
    steps: [[drop('e2-d3', PINNED_LIT, PINNED, 'w', { boxes: [REFUSED_W] }), OK],
      [drop('e1-d1', 'd1 d2 f1 f2', '4k3/4r3/8/8/8/8/4B3/3K4', 'b'), OK]],
    counts: { 'refused.check': 1, plies: 1 },
  },
  {
    name: 'a pinned piece refused without a word fails',
    start: { fen: `${PINNED} w - - 0 1` },
    steps: [[drop('e2-d3', PINNED_LIT, PINNED, 'w'), fail('refusal')]],
  },
  {
    name: 'a pinned piece taken fails',
    start: { fen: `${PINNED} w - - 0 1` },
    steps: [[drop('e2-d3', PINNED_LIT, '4k3/4r3/8/8/8/3B4/8/4K3', 'b'), fail('self-check-accepted')]],
  },
  {
    name: 'a refused black move says nothing of the check it would give White',
    start: { fen: `${BLACK_PINNED} b - - 0 1` },
    steps: [[drop('e7-f6', BLACK_PINNED_LIT, BLACK_PINNED, 'b', { boxes: [REFUSED_B] }), OK]],
    counts: { 'refused.check': 1 },
    also: { steps: [[drop('e7-f6', BLACK_PINNED_LIT, BLACK_PINNED, 'b', { boxes: [CHECK_W, REFUSED_B] }), fail('refusal')]] },
  },
  {
    name: 'a refused black move must not end the game as a mate of White',
    start: { fen: `${BLACK_PINNED} b - - 0 1` },
    steps: [[drop('e7-f6', BLACK_PINNED_LIT, BLACK_PINNED, 'b', { boxes: [MATE_W, REFUSED_B], restarted: true }), fail('refusal')]],
  },
  {
    name: 'a piece a press did not pick fails, and its square ends the drops to replay',
    steps: [[TO_CASTLING[0], OK], [{ ev: 'fault', kind: 'pick', detail: 'a press did not pick', from: 'g8' }, fail('pick')]],
    report: /--replay\): "e2e4 g8g8"/,
  },
  {
    name: 'a drop on an unlit square changes nothing',
    steps: [[drop('e2-e5', 'e3 e4', START, 'w'), OK], [drop('g1-off', 'f3 h3', START, 'w'), OK],
      [drop('e1-e1', '', START, 'w', { lit: [] }), OK]],
    counts: { 'refused.silent': 2, 'refused.nothing-lit': 1, plies: undefined },
  },
  {
    name: 'a drop on an unlit square that moves the piece fails',
    steps: [[drop('e2-e5', 'e3 e4', 'rnbqkbnr/pppppppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR', 'b'), fail('silent-refusal')]],
  },
  {
    name: 'a lit square the piece cannot reach fails',
    steps: [[drop('e2-e3', 'e3 e4 e5', 'rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR', 'b'), fail('lit-not-a-move')]],
  },
  {
    name: 'a legal move the game refuses fails',
    steps: [[drop('e2-e4', 'e3 e4', START, 'w'), fail('legal-refused')]],
  },
  {
    name: 'the wrong side picked fails',
    steps: [[drop('e7-e5', 'e6 e5', START, 'w'), fail('pick')]],
  },
  // ---- Human vs Computer: the board after a drop holds the computer's reply ----------------
  {
    name: 'Human vs Computer: the reply is found and played',
    mode: 'hvc',
    steps: [[drop('e2-e4', 'e3 e4', 'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR', 'w'), OK]],
    counts: { plies: 2 },
  },
  {
    name: 'Human vs Computer: the computer mates',
    mode: 'hvc',
    steps: [[drop('f2-f3', 'f3 f4', 'rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR', 'w'), OK],
      [drop('g2-g4', 'g3 g4', FOOLS_MATE, 'w', { boxes: [MATE_W], restarted: true }), END]],
    counts: { plies: 4, 'verdict.mate.white': 1 },
  },
  {
    name: 'Human vs Computer: no reply fails',
    mode: 'hvc',
    steps: [[drop('e2-e4', 'e3 e4', 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR', 'b'), fail('no-reply')]],
  },
  {
    name: 'Human vs Computer: a reply no legal move makes fails',
    mode: 'hvc',
    steps: [[drop('e2-e4', 'e3 e4', 'rnbqkbnr/pppp1ppp/8/8/4p3/8/PPPP1PPP/RNBQKBNR', 'w'), fail('computer-move')]],
  },
  {
    name: "Human vs Computer: the black king's check is shown before its escape, and nothing after",
    mode: 'hvc',
    start: { fen: '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1' },
    steps: [[drop('a1-a8', 'a2 a3 a4 a5 a6 a7 a8 b1 c1 d1', 'R7/4k3/8/8/8/8/8/4K3', 'w', { boxes: [CHECK_B] }), OK]],
    counts: { 'verdict.check.black': 1 },
  },
  {
    name: "Human vs Computer: a check the computer's escape gives White is announced, and missing it fails",
    mode: 'hvc',
    start: { fen: '8/8/8/2k5/8/8/7P/r2nB2K w - - 0 1' },
    steps: [[drop('e1-f2', 'd2 c3 b4 a5 f2 g3 h4', '8/8/8/2k5/8/8/5n1P/r6K', 'w', { boxes: [CHECK_B, CHECK_W] }), OK]],
    counts: { 'verdict.check.black': 1, 'verdict.check.white': 1 },
    also: { steps: [[drop('e1-f2', 'd2 c3 b4 a5 f2 g3 h4', '8/8/8/2k5/8/8/5n1P/r6K', 'w', { boxes: [CHECK_B] }), fail('verdict')]] },
  },
  {
    name: "Human vs Computer: a castling not offered one move after the computer's check is answered fails",
    mode: 'hvc',
    start: { fen: CHECK_THEN_CASTLE_HVC },
    steps: [
      [drop('a2-a3', 'a3 a4', 'k3r3/8/8/8/2B5/P7/8/4K2R', 'w', { boxes: [CHECK_W] }), OK],
      [drop('c4-e2', 'e2 e6', 'k2r4/8/8/8/8/P7/4B3/4K2R', 'w'), OK],
      [drop('e1-f1', 'f1 f2', 'k2r4/8/8/8/8/P7/4B3/4K2R', 'w'), fail('legal-not-lit')],
    ],
  },
  {
    name: 'Human vs Computer: a mate of Black gets no reply',
    mode: 'hvc',
    start: { fen: '6k1/5ppp/8/8/8/8/8/R3K3 w Q - 0 1' },
    steps: [[drop('a1-a8', 'a2 a3 a4 a5 a6 a7 a8 b1 c1 d1', 'R5k1/5ppp/8/8/8/8/8/4K3', 'b', { boxes: [MATE_B], restarted: true }), END]],
    counts: { 'verdict.mate.black': 1 },
  },
];

function play({ mode = 'hvh', start = {}, steps }) {
  const referee = new Referee({ mode });
  const first = referee.onEvent({ ev: 'game', id: 0, seed: 1, board: start.board ?? start.fen?.split(' ')[0] ?? START, fen: start.fen });
  const answers = [first];
  for (const [event] of steps) answers.push(referee.onEvent(structuredClone(event)));
  return { referee, answers };
}

function check(scenario) {
  const { referee, answers } = play(scenario);
  if (!scenario.steps.length) {
    assert.equal(answers[0].status, 'fail');
  } else {
    assert.deepEqual(answers[0], OK, 'the game starts');
    scenario.steps.forEach(([event, want], i) => {
      const got = answers[i + 1];
      assert.equal(got.status, want.status, `step ${i + 1} (${event.from}-${event.to}): ${got.report ?? ''}`);
      if (want.kind) assert.equal(got.kind, want.kind, got.report);
      if (got.status === 'fail') assert.match(got.report, scenario.report ?? /drops \(--replay\): "/);
    });
  }
  for (const [key, n] of Object.entries(scenario.counts ?? {})) assert.equal(referee.counts[key], n, key);
}

for (const scenario of SCENARIOS) {
  test(scenario.name, () => {
    check(scenario);
    if (scenario.also) check({ ...scenario, ...scenario.also, counts: scenario.also.counts });
  });
}

test('a failure report names the game, its rerun and every drop to replay', () => {
  const referee = new Referee();
  referee.onEvent({ ev: 'game', id: 17, seed: 5, rerun: 'talvenor_soak --seed 5 --first 17 --games 1', board: START });
  for (const d of FOOLS) referee.onEvent(structuredClone(d));
  const { report } = referee.onEvent(drop('d8-h4', 'e7 f6 g5 h4', FOOLS_MATE, 'w'));
  assert.match(report, /game 17, seed 5/);
  assert.match(report, /rerun: talvenor_soak --seed 5 --first 17 --games 1/);
  assert.match(report, /moves: 1\. f3 e5 2\. g4 Qh4#/);
  assert.match(report, /--replay\): "f2f3 e7e5 g2g4 d8h4"/);
});
