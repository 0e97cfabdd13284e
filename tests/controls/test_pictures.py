#!/usr/bin/env python3
"""Pictures of the skinned-control tests: quadrant pictures at 8, 24 and 32 bits per pixel and
solid pictures for the bitmap button's states.

Usage: test_pictures.py OUTDIR
"""
import os
import struct
import sys

QUADRANTS = ((255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0))  # top-left, top-right, bottom-left, bottom-right
W, H = 40, 30


def quadrant(x, y):
    return QUADRANTS[(0 if y < H // 2 else 2) + (0 if x < W // 2 else 1)]


def write(path, bits, rows, table=b''):
    header = struct.pack('<IiiHHIIiiII', 40, rows[0], rows[1], 1, bits, 0, len(rows[2]),
                         2835, 2835, len(table) // 4, 0)
    offset = 14 + 40 + len(table)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(rows[2]), 0, 0, offset) + header + table + rows[2])


def picture(width, height, colour_at, bits):
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r)) if bits == 24 else bytes((b, g, r, 0))
        row += bytes((-len(row)) % 4)
        data += row
    return (width, height, bytes(data))


def picture8(path):
    # 256 distinct colours in the table; the picture uses the first four.
    table = bytearray()
    for i in range(256):
        colour = QUADRANTS[i] if i < 4 else (i, 255 - i, (i * 7) % 256)
        table += bytes((colour[2], colour[1], colour[0], 0))
    data = bytearray()
    for y in range(H - 1, -1, -1):
        row = bytearray(QUADRANTS.index(quadrant(x, y)) for x in range(W))
        row += bytes((-len(row)) % 4)
        data += row
    write(path, 8, (W, H, bytes(data)), bytes(table))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, 'quad24.bmp'), 24, picture(W, H, quadrant, 24))
    write(os.path.join(out, 'quad32.bmp'), 32, picture(W, H, quadrant, 32))
    picture8(os.path.join(out, 'quad8.bmp'))
    states = {'state_normal': (200, 0, 0), 'state_pressed': (0, 160, 0), 'state_hover': (0, 0, 200),
              'state_disabled': (200, 200, 0)}
    for name, colour in states.items():
        write(os.path.join(out, name + '.bmp'), 24, picture(20, 10, lambda x, y, c=colour: c, 24))


if __name__ == '__main__':
    main()
