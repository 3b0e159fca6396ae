# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the position off a screenshot of the main window: on each square, the Traditional piece
# whose figure (its mask's black pixels, which show the image itself whatever lies under them)
# is there pixel for pixel, or none. The squares' outer four pixels, where the keyboard cursor's
# frame may lie, are left out; lit squares read as well as plain ones.
import subprocess

KINDS = {'k': 'Kg', 'q': 'Quee', 'r': 'Rook', 'b': 'Bish', 'n': 'Knig', 'p': 'Pawn'}
SQUARE = 48
BAND = 4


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


class BoardReader:
    def __init__(self, pieces_dir):
        self.pieces = []
        for letter, (image, mask) in resource_names().items():
            img, w, h = raw_rgb(f'{pieces_dir}/{image}.bmp')
            msk, _, _ = raw_rgb(f'{pieces_dir}/{mask}.bmp')
            ox, oy = (SQUARE - w) // 2, (SQUARE - h) // 2
            figure = []
            for y in range(h):
                for x in range(w):
                    i = 3 * (y * w + x)
                    sx, sy = ox + x, oy + y
                    inside = BAND <= sx < SQUARE - BAND and BAND <= sy < SQUARE - BAND
                    if msk[i:i + 3] == b'\0\0\0' and inside:
                        figure.append((sx, sy, img[i:i + 3]))
            self.pieces.append((letter, figure))
        # The largest figures first: a smaller one never takes a square a larger one fills.
        self.pieces.sort(key=lambda p: -len(p[1]))

    def read(self, shot, client_x, client_y):
        """The letter on each square 0-63 ('.' for none) of the board in screenshot shot."""
        data, _, _ = raw_rgb(shot, (client_x + 204, client_y + 28, 8 * SQUARE, 8 * SQUARE))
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
