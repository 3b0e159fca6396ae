# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader gets from the game over AT-SPI, checked as the game is played with keys:
# the board's 64 squares (and the trays' cells) as table cells named as the screen shows them,
# the focus following the keyboard cursor, and the moves of both sides announced (a change of
# the focused cell's description, which screen readers speak). Keys go through xdotool; every
# wait polls what AT-SPI or the screen shows and fails with what it saw.
# Usage: screen_reader_check.py PID CLIENT_X CLIENT_Y PIECES_DIR WORK_DIR
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from board_screen import BoardReader, square_name  # noqa: E402

PID, CLIENT_X, CLIENT_Y = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
PIECES, WORK = sys.argv[4], sys.argv[5]
NAMES = {'K': 'white king', 'Q': 'white queen', 'R': 'white rook', 'B': 'white bishop',
         'N': 'white knight', 'P': 'white pawn', 'k': 'black king', 'q': 'black queen',
         'r': 'black rook', 'b': 'black bishop', 'n': 'black knight', 'p': 'black pawn'}


def fail(why):
    print(f'FAIL: {why}', file=sys.stderr)
    sys.exit(1)


def board_table():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.get_process_id() != PID:
            continue
        # Names asked anew every time, never from a cache the events may not have reached yet.
        app.set_cache_mask(Atspi.Cache.NONE)
        found = pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
        if found is not None:
            return found
    return None


def wait_for(what, condition, seconds=10):
    """Runs the main loop until condition() gives something true; fails with what() on time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        GLib.MainContext.default().iteration(False)
        time.sleep(0.02)
    fail(f'waited {seconds} s for {what()}')


events = []


def on_event(e):
    """Keeps (type, source name, detail) with the detail a description's text or a state's value."""
    try:
        name = e.source.name if e.source else ''
        # The text as the source describes itself now, as a screen reader reads it.
        detail = e.source.description if e.type.endswith('accessible-description') else e.detail1
    except Exception:  # a source gone meanwhile
        name, detail = '', None
    events.append((e.type, name, detail))


pyatspi.Registry.registerEventListener(on_event, 'object:state-changed:focused',
                                       'object:property-change:accessible-description')


def keys(*names):
    subprocess.run(['xdotool', 'key', '--delay', '80', *names], check=True)


table = wait_for(lambda: 'a table in the game\'s accessible tree', board_table)
if table.name != 'Chess board':
    fail(f'the table is named "{table.name}"')
grid = table.queryTable()
if (grid.nRows, grid.nColumns) != (8, 12):
    fail(f'the table has {grid.nRows} x {grid.nColumns} cells')


def square_cell(s):
    return grid.getAccessibleAt(s // 8, 2 + s % 8)


reader = BoardReader(PIECES)


def screen_squares():
    shot = f'{WORK}/a11y-shot.png'
    subprocess.run(['import', '-window', 'root', shot], check=True)
    return reader.read(shot, CLIENT_X, CLIENT_Y)


def mismatches():
    """The squares whose cell's name is not what the screen shows there."""
    shown = screen_squares()
    bad = []
    for s in range(64):
        want = f'{square_name(s)}, {NAMES.get(shown[s], "empty")}'
        name = square_cell(s).name
        if name != want:
            bad.append(f'{square_name(s)}: "{name}", the screen shows "{want}"')
    return bad


bad = mismatches()
if bad:
    fail('the cells do not name what the screen shows: ' + '; '.join(bad))
trays = [grid.getAccessibleAt(r, c).name for r in range(8) for c in (0, 1, 10, 11)]
if any(not n.endswith(', empty') for n in trays):
    fail(f'the trays are not all empty at the start: {trays}')


def focused_named(name):
    return any(t == 'object:state-changed:focused' and src == name and d == 1
               for t, src, d in events)


# The cursor: the first key shows it on e2, the next ones move it, the focus with it.
for key, square, name in [('Right', 33, 'e2, white pawn'), ('Right', 34, 'e3, empty'),
                          ('Down', 42, 'f3, empty'), ('Up', 34, 'e3, empty'),
                          ('Left', 33, 'e2, white pawn')]:
    events.clear()
    keys(key)
    wait_for(lambda: f'the focus on "{name}" after {key} (events: {events})',
             lambda: focused_named(name))
    if not square_cell(square).getState().contains(pyatspi.STATE_FOCUSED):
        fail(f'"{name}" was announced focused but its cell is not')

# e2-e4 by the keys: held and lit as the cells say, then both moves announced.
keys('space')
wait_for(lambda: f'e2 said held (it says "{square_cell(33).name}")',
         lambda: square_cell(33).name == 'e2, white pawn, held')
for s in (34, 35):
    if not square_cell(s).name.endswith(', legal move'):
        fail(f'{square_name(s)} is not said to be a legal move: "{square_cell(s).name}"')
if not square_cell(33).getState().contains(pyatspi.STATE_SELECTED):
    fail('the held piece\'s cell is not selected')
events.clear()
keys('Right', 'Right', 'Return')


def descriptions():
    return [d for t, _, d in events if t.endswith('accessible-description') and d]


said = wait_for(lambda: f'White\'s and Black\'s moves announced (said: {descriptions()})',
                lambda: len(descriptions()) >= 2 and descriptions())
if said[0] != 'White: pawn e2 to e4' or not said[1].startswith('Black: '):
    fail(f'the moves were announced as {said}')
print(f'announced: {said[0]} / {said[1]}')
bad = wait_for(lambda: f'the cells to name the position after Black\'s move ({mismatches()})',
               lambda: not mismatches() and [None])
print('PASS: 64 cells named as the screen shows them, the focus follows the cursor, '
      f'e2 held with e3 and e4 lit, and both moves announced ("{said[0]}", "{said[1]}")')
