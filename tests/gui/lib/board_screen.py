# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the position off a screenshot of the main window: on each square, the Traditional piece
# whose figure (its mask's black pixels, which show the image itself whatever lies under them)
# is there pixel for pixel, or none; and whether the square is lit (the tile "HiBk" or "HiWh"
# where a target of the held piece lies) or plain, read from the tile's pixels that the piece
# on it leaves free; and where the keyboard cursor's frame is. The squares' outer four pixels,
# where that frame may lie, are left out of the pieces and tiles.
import subprocess

KINDS = {'k': 'Kg', 'q': 'Quee', 'r': 'Rook', 'b': 'Bish', 'n': 'Knig', 'p': 'Pawn'}
# The tiles by dark and light square: plain, lit.
TILES = {True: ('BlackTile', 'HiBk'), False: ('WhiteTile', 'HiWh')}
SQUARE = 48
BAND = 4
# The cursor's frame: its blue ring one pixel in from the square's edge (at mid-height).
FRAME_BLUE = bytes((0x10, 0x60, 0xFF))


def raw_rgb(path, crop=None):
    """The pixels of an image file as bytes, three a pixel, and its width and height."""
    size = subprocess.run(['identify', '-format', '%w %h', path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    args = ['convert', path]
    if crop:
        x, y, w, h = crop
        args += ['-crop', f'{w}x{h}+{x}+{y}', '+repage']
    data = subprocess.run(args + ['-depth', '8', 'rgb:-'], check=True, capture_output=True).stdout
    return data, w, h


def resource_names():
    """The image and mask resources of the twelve pieces, by FEN letter."""
    out = {}
    for letter, code in KINDS.items():
        out[letter.upper()] = (f'{code}_wh', f'{code}wh_m')
        out[letter] = (f'{code}_bk', f'{code}bk_m')
    return out


def is_dark(s):
    return (s // 8 + s % 8) % 2 == 0


def inside(x, y):
    return BAND <= x < SQUARE - BAND and BAND <= y < SQUARE - BAND


class BoardReader:
    def __init__(self, pieces_dir):
        self.pieces = []
        # The pixels of a square's tile that show through, by the letter standing on it.
        self.free = {'.': [(x, y) for y in range(SQUARE) for x in range(SQUARE) if inside(x, y)]}
        for letter, (image, mask) in resource_names().items():
            img, w, h = raw_rgb(f'{pieces_dir}/{image}.bmp')
            msk, _, _ = raw_rgb(f'{pieces_dir}/{mask}.bmp')
            ox, oy = (SQUARE - w) // 2, (SQUARE - h) // 2
            figure, covered = [], set()
            for y in range(h):
                for x in range(w):
                    i = 3 * (y * w + x)
                    sx, sy = ox + x, oy + y
                    if msk[i:i + 3] == b'\0\0\0':
                        covered.add((sx, sy))
                        if inside(sx, sy):
                            figure.append((sx, sy, img[i:i + 3]))
            self.pieces.append((letter, figure))
            self.free[letter] = [p for p in self.free['.'] if p not in covered]
        # The largest figures first: a smaller one never takes a square a larger one fills.
        self.pieces.sort(key=lambda p: -len(p[1]))
        self.tiles = {dark: tuple(raw_rgb(f'{pieces_dir}/{name}.bmp')[0] for name in pair)
                      for dark, pair in TILES.items()}

    def board_pixels(self, shot, client_x, client_y):
        return raw_rgb(shot, (client_x + 204, client_y + 28, 8 * SQUARE, 8 * SQUARE))[0]

    def pieces_in(self, data):
        """The letter on each square 0-63 ('.' for none) of the board's pixels."""
        stride = 3 * 8 * SQUARE
        out = []
        for s in range(64):
            left, top = SQUARE * (s % 8), SQUARE * (s // 8)
            found = '.'
            for letter, figure in self.pieces:
                if all(data[(top + y) * stride + 3 * (left + x):(top + y) * stride + 3 * (left + x) + 3] == c
                       for x, y, c in figure):
                    found = letter
                    break
            out.append(found)
        return out

    def read(self, shot, client_x, client_y):
        """The letter on each square 0-63 ('.' for none) of the board in screenshot shot."""
        return self.pieces_in(self.board_pixels(shot, client_x, client_y))

    def read_lit(self, shot, client_x, client_y):
        """The letters as read(); for each square True (lit), False (plain) or None (a tile
        that is neither, or a piece not read: the screen caught while it changes); and the
        square the cursor's frame is drawn on, None for none."""
        data = self.board_pixels(shot, client_x, client_y)
        letters = self.pieces_in(data)
        stride = 3 * 8 * SQUARE
        framed = [s for s in range(64)
                  if data[(SQUARE * (s // 8) + SQUARE // 2) * stride + 3 * (SQUARE * (s % 8) + 1):][:3] ==
                  FRAME_BLUE]
        lit = []
        for s, letter in enumerate(letters):
            left, top = SQUARE * (s % 8), SQUARE * (s // 8)
            plain, bright = self.tiles[is_dark(s)]
            state = None
            for tile, value in ((bright, True), (plain, False)):
                if all(data[(top + y) * stride + 3 * (left + x):(top + y) * stride + 3 * (left + x) + 3] ==
                       tile[3 * (y * SQUARE + x):3 * (y * SQUARE + x) + 3] for x, y in self.free[letter]):
                    state = value
                    break
            lit.append(state)
        return letters, lit, framed[0] if len(framed) == 1 else None


def placement(squares):
    """The FEN piece placement of letters by square (square = 8 * file + rank)."""
    rows = []
    for rank in range(7, -1, -1):
        row, empty = '', 0
        for file in range(8):
            c = squares[8 * file + rank]
            if c == '.':
                empty += 1
                continue
            if empty:
                row += str(empty)
                empty = 0
            row += c
        rows.append(row + (str(empty) if empty else ''))
    return '/'.join(rows)


def square_name(s):
    return 'abcdefgh'[s // 8] + '12345678'[s % 8]
