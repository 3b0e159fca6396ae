# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game at the real window with keys alone, refereed by the soak's referee (chess.js):
# moves made alternately with the keyboard cursor (arrows, Space, Enter) and typed (the move's
# notation, then Enter), promotions chosen in the "Queening" box by its letter. The position is
# read off the screen after every move, and after each pick by the cursor the squares it lit; the
# message boxes are read and closed through AT-SPI, as a screen reader user would; each move goes
# to the referee with all the game showed. A typed move's pick, carry and drop are made within
# its Enter and light nothing on the screen: the referee judges it by the move alone and counts
# it, and the game's tally of the referee ends the output.
#
#   keyboard_game.py hvc PID CLIENT_X CLIENT_Y PIECES_DIR WORK_DIR [MAX_PLIES]
#       White against the computer, White's moves chosen by keyboard_player.mjs, to checkmate
#   keyboard_game.py hvh PID CLIENT_X CLIENT_Y PIECES_DIR WORK_DIR MOVES
#       Human vs Human, the moves given in turn ("e2e4 a7a6:a6 ... c7b8n"): squares and the
#       promotion's letter, then after a colon the text to type it as (for a typed move)
#
# With RFB_SOCKET set (a Wayland compositor's wayvnc) the keys go through the compositor with
# the RFB client RFB_INPUT, and the screen is read with grim; else xdotool and import (X11).
import json
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from board_screen import BoardReader, placement, square_name  # noqa: E402

MODE, PID = sys.argv[1], int(sys.argv[2])
CLIENT_X, CLIENT_Y, PIECES, WORK = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR'
VERDICT_STYLE = 48
TYPED_LIT_NOT_SHOWN = 'allowed.typed-move-lit-not-shown'  # the referee's count
STILL = 0.6  # seconds
PROMOTION_LETTER = {'q': 'q', 'r': 'r', 'b': 'b', 'n': 'k'}  # the box's buttons: Queen, Rook, Bishop, Knight


def fail(why):
    print(f'FAIL: {why}', file=sys.stderr)
    sys.exit(1)


def pump():
    while GLib.MainContext.default().iteration(False):
        pass


def square(name):
    return 8 * (ord(name[0]) - ord('a')) + int(name[1]) - 1


class Rfb:
    """Keys through the compositor: our RFB client on wayvnc's socket, each batch waited for."""

    def __init__(self, client, socket):
        self.p = subprocess.Popen([client, socket], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True)

    def send(self, *commands):
        for c in commands:
            self.p.stdin.write(c + '\n')
        self.p.stdin.write('sync\n')
        self.p.stdin.flush()
        if self.p.stdout.readline().strip() != 'ok':
            fail('the RFB client does not answer')


RFB = Rfb(os.environ['RFB_INPUT'], os.environ['RFB_SOCKET']) if os.environ.get('RFB_SOCKET') else None


def keys(*names):
    if RFB:
        for name in names:
            RFB.send(f'key {name}', 'sleep 60')
    else:
        subprocess.run(['xdotool', 'key', '--delay', '60', *names], check=True)


def type_text(text):
    if RFB:
        # A character is its own key; "+" joins a chord there, and the marks of check and mate
        # may be left out.
        keys(*text.rstrip('+#'))
    else:
        subprocess.run(['xdotool', 'type', '--delay', '60', text], check=True)


def shoot(path):
    subprocess.run(['grim', path] if RFB else ['import', '-window', 'root', path], check=True)


class Cursor:
    """Where the keyboard cursor is, as the arrows move it (8 rows, the board's columns)."""

    def __init__(self):
        self.cell, self.shown = square('e2'), False

    def to(self, s):
        if not self.shown:
            keys('Right')  # the first key only shows it
            self.shown = True
        row, col = self.cell // 8, self.cell % 8
        path = ['Down' if s // 8 > row else 'Up'] * abs(s // 8 - row)
        path += ['Right' if s % 8 > col else 'Left'] * abs(s % 8 - col)
        if path:
            keys(*path)
        self.cell = s


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.get_process_id() == PID:
            # Asked anew every time, never from a cache the events may not have reached yet.
            a.set_cache_mask(Atspi.Cache.NONE)
            return a
    return None


def open_box():
    """The game's message box or dialog shown now, as (kind, caption, text); None for none."""
    pump()
    a = app()
    if a is None:
        return None
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        try:
            if w is None or not w.getState().contains(pyatspi.STATE_SHOWING):
                continue
            role = w.getRole()
            if role == pyatspi.ROLE_ALERT:
                label = pyatspi.findDescendant(w, lambda x: x.getRole() == pyatspi.ROLE_LABEL and x.name)
                return ('box', w.name, label.name if label else '')
            if role == pyatspi.ROLE_DIALOG:
                return ('dialog', w.name, '')
        except Exception:  # a window going away while it is asked
            continue
    return None


reader = BoardReader(PIECES)


def board():
    shot = f'{WORK}/game-shot.png'
    shoot(shot)
    return placement(reader.read(shot, CLIENT_X, CLIENT_Y))


LETTERS = {f'{colour} {kind}': (letter.upper() if colour == 'white' else letter)
           for colour in ('white', 'black')
           for kind, letter in (('king', 'k'), ('queen', 'q'), ('rook', 'r'), ('bishop', 'b'),
                                ('knight', 'n'), ('pawn', 'p'))}


def board_from_cells():
    """The position as the board's cells name it to a screen reader."""
    table = pyatspi.findDescendant(app(), lambda a: a.getRole() == pyatspi.ROLE_TABLE)
    grid = table.queryTable()
    squares = []
    for s in range(64):
        what = grid.getAccessibleAt(s // 8, 2 + s % 8).name.split(', ')[1]
        squares.append(LETTERS.get(what, '.'))
    return placement(squares)


class Referee:
    def __init__(self, mode):
        self.p = subprocess.Popen(['node', os.path.join(HERE, '..', '..', 'soak', 'referee_main.mjs'),
                                   '--mode', mode], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True)

    def ask(self, ev):
        self.p.stdin.write(json.dumps(ev) + '\n')
        self.p.stdin.flush()
        return self.p.stdout.readline().strip()


def settle(done, seconds=20):
    """Serves the boxes the move opens until done(board) holds with none open and the screen
    still; returns (board, boxes, dialogs, restarted), the board the one the game ended with
    where it ended."""
    boxes, dialogs, restarted, final = [], 0, False, None
    deadline = time.monotonic() + seconds
    # Still for longer than the computer's piece glides (250 ms): a piece between two squares
    # reads as on neither, and may do so twice.
    last, since = None, 0.0
    while time.monotonic() < deadline:
        shown = open_box()
        if shown is not None:
            kind, caption, text = shown
            if kind == 'box':
                boxes.append({'text': text, 'caption': caption, 'style': VERDICT_STYLE})
                if caption == 'GAME OVER!':
                    # The new game is laid out once the box is closed: the end is read before,
                    # from the cells, since the box covers part of the board.
                    restarted, final = True, board_from_cells()
                keys('Return')
            else:
                if caption != 'Queening':
                    fail(f'the dialog "{caption}" opened')
                dialogs += 1
                keys(PROMOTION_LETTER[settle.promotion or 'q'])
            # Gone before the next look, so it is not counted twice.
            gone = time.monotonic() + 5
            while open_box() is not None and time.monotonic() < gone:
                time.sleep(0.05)
            last = None
            continue
        now = time.monotonic()
        b = board()
        if b != last:
            last, since = b, now
        elif now - since >= STILL and done(b, restarted):
            return final or b, boxes, dialogs, restarted
        time.sleep(0.1)
    fail(f'the move did not settle in {seconds} s: the board shows {last}, boxes {boxes}')


settle.promotion = None


def lit_after_pick(origin, seconds=20):
    """The squares lit for the piece just picked up on square origin, read off the screen once
    its square shows lit under the cursor's frame: the frame is drawn again only once the pick's
    handler has drawn everything, so the lit squares are all on the screen by then."""
    shot = f'{WORK}/lit-shot.png'
    deadline = time.monotonic() + seconds
    seen = 'no reading'
    while time.monotonic() < deadline:
        shoot(shot)
        _, lit, framed = reader.read_lit(shot, CLIENT_X, CLIENT_Y)
        unread = [square_name(s) for s in range(64) if lit[s] is None]
        if unread:
            seen = f'neither lit nor plain: {" ".join(unread)}'
        elif not lit[origin] or framed != origin:
            seen = f'{square_name(origin)} {"lit" if lit[origin] else "not lit"}, the cursor on ' \
                f'{square_name(framed) if framed is not None else "no square"}'
        else:
            return sorted(square_name(s) for s in range(64) if lit[s] and s != origin)
        time.sleep(0.05)
    fail(f'the pick on {square_name(origin)} did not settle in {seconds} s: {seen}')


def play(cursor, move, typed):
    """Plays {from, to, promotion, san} with the keys: typed by its notation, or by the cursor.
    Returns the squares the cursor's pick lit, None for a typed move."""
    settle.promotion = move.get('promotion')
    if typed:
        type_text(move['san'])
        keys('Return')
        return None
    cursor.to(square(move['from']))
    keys('space')
    lit = lit_after_pick(square(move['from']))
    cursor.to(square(move['to']))
    keys('Return')
    return lit


def main():
    referee = Referee(MODE)
    cursor = Cursor()
    start = board()
    if referee.ask({'ev': 'game', 'id': 0, 'seed': 0, 'board': start}) != 'ok':
        fail(f'the game does not start from the initial position: {start}')
    if MODE == 'hvc':
        player = subprocess.Popen(['node', os.path.join(HERE, 'keyboard_player.mjs')],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        plies = int(sys.argv[7]) if len(sys.argv) > 7 else 150
        given = None
    else:
        given = sys.argv[7].split()
        plies = len(given)
    before = start
    turn = 'w'
    n_typed = 0
    for ply in range(plies):
        if given is None:
            player.stdin.write(f'{before} w - - 0 1\n')
            player.stdin.flush()
            move = json.loads(player.stdout.readline())
            if move is None:
                fail(f'White has no move in {before}')
        else:
            squares, _, text = given[ply].partition(':')
            move = {'from': squares[0:2], 'to': squares[2:4], 'promotion': squares[4:] or None,
                    'san': text or squares}
        typed = ply % 2 == 1 if given is None else ':' in given[ply]
        lit = play(cursor, move, typed)
        n_typed += typed
        # White's move shows at once; the computer's answer follows, or the game's end.
        after_white = move.get('after') if MODE == 'hvc' else None

        def done(b, restarted):
            return (restarted and b == START) or (b != before and b != after_white)

        b, boxes, dialogs, restarted = settle(done)
        turn = 'w' if MODE == 'hvc' or turn == 'b' else 'b'
        ev = {'ev': 'drop', 'from': move['from'], 'to': move['to'], 'lit': lit, 'typed': typed,
              'promo': move.get('promotion'), 'dialogs': dialogs, 'boxes': boxes, 'board': b,
              'turn': turn, 'restarted': restarted}
        how = 'typed' if typed else f'cursor, lit {" ".join(lit)}'
        print(f'{ply + 1}. {move["san"]} ({how}) -> {b} {[x["text"] for x in boxes]}', flush=True)
        answer = referee.ask(ev)
        if answer == 'end':
            summarise(referee, n_typed)
            return boxes
        if answer != 'ok':
            fail(f'the referee says {answer}')
        before = b
    if given is None:
        fail(f'no end after {plies} moves')
    if referee.ask({'ev': 'cap'}) != 'end':
        fail('the referee did not close the game')
    summarise(referee, n_typed)
    return []


def summarise(referee, n_typed):
    """Prints the referee's counts, by group as the soak does, and fails unless it judged
    exactly the typed moves without their lit squares."""
    line = referee.ask({'ev': 'summary'})
    if not line.startswith('summary '):
        fail(f'the referee gave no summary: {line}')
    counts = dict((k, int(n)) for k, _, n in (w.partition('=') for w in line.split()[1:]))
    groups = {'': []}
    for key, n in sorted(counts.items()):
        group, _, name = key.partition('.')
        groups.setdefault(group if name else '', []).append(f'{name or group} {n}')
    for group, items in groups.items():
        print(f'REFEREE {group or "totals"}: {", ".join(items)}')
    allowed = counts.get(TYPED_LIT_NOT_SHOWN, 0)
    if allowed != n_typed:
        fail(f'the referee judged {allowed} moves without their lit squares, {n_typed} were typed')


if __name__ == '__main__':
    pyatspi.Registry.registerEventListener(lambda e: None, 'object:state-changed:showing')
    final = main()
    print('END: ' + '; '.join(f'{x["caption"]}: {x["text"]}' for x in final))
