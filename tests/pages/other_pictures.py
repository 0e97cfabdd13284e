#!/usr/bin/env python3
"""Pictures of a resource module that is not the setup's own: flat colours, other sizes, other icons.
The page tests and the end-to-end check from outside use it, so that nothing of the setup leans on
the demo module's pictures.

Usage: other_pictures.py OUTDIR
"""
import os
import struct
import sys


def write_bmp(path, width, height, colour_at):
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += bytes((-len(row)) % 4)
        data += row
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54) + header + data)


def write_ico(path, colour, shape):
    images = []
    for size in (16, 32):
        rows = bytearray()
        for y in range(size - 1, -1, -1):
            for x in range(size):
                inside = shape(x / size, y / size)
                r, g, b = colour
                rows += bytes((b, g, r, 255 if inside else 0))
        mask_row = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in range(size - 1, -1, -1):
            row = bytearray(mask_row)
            for x in range(size):
                if not shape(x / size, y / size):
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        images.append((size, header + bytes(rows) + bytes(mask)))
    entries = bytearray()
    blobs = bytearray()
    offset = 6 + 16 * len(images)
    for size, blob in images:
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(blob), offset + len(blobs))
        blobs += blob
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + blobs)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    # Page pictures: one flat colour each, with a darker lower band.
    pages = {129: (90, 40, 120), 139: (40, 110, 60), 140: (120, 90, 30), 185: (30, 80, 110), 186: (200, 200, 200),
             187: (110, 30, 40), 188: (40, 40, 40)}
    for i, pid in enumerate((141, 142, 143, 144, 145, 146, 189, 190)):
        pages[pid] = (20 + i * 25, 60, 200 - i * 20)
    for pid, colour in pages.items():
        dark = tuple(c // 2 for c in colour)
        write_bmp(os.path.join(out, f'page{pid}.bmp'), 160, 100, lambda x, y, c=colour, d=dark: d if y > 80 else c)
    # Button pictures: 48 x 16, one colour per state.
    for pid in range(150, 177):
        shade = 60 + (pid - 150) * 6
        write_bmp(os.path.join(out, f'button{pid}.bmp'), 48, 16, lambda x, y, s=shade: (s, 255 - s, 128))
    write_ico(os.path.join(out, 'window.ico'), (255, 140, 0), lambda u, v: True)
    write_ico(os.path.join(out, 'checked.ico'), (0, 200, 0), lambda u, v: abs(u - 0.5) < 0.4 and abs(v - 0.5) < 0.4)
    write_ico(os.path.join(out, 'unchecked.ico'), (200, 0, 0), lambda u, v: abs(u - 0.5) < 0.4 and abs(v - 0.5) < 0.4)
    write_ico(os.path.join(out, 'option_off.ico'), (0, 0, 200), lambda u, v: (u - .5) ** 2 + (v - .5) ** 2 < .16)
    write_ico(os.path.join(out, 'option_on.ico'), (255, 255, 0), lambda u, v: (u - .5) ** 2 + (v - .5) ** 2 < .16)


if __name__ == '__main__':
    main()
