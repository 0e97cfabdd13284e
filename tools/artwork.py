#!/usr/bin/env python3
"""Draws the setup's icons and pictures into .ico/.bmp files (no image library needed).

Usage: artwork.py OUTDIR
"""
import math
import os
import struct
import sys

BRAND = (0x1F, 0x5F, 0xA8)      # Corvane blue
BRAND_DARK = (0x12, 0x3C, 0x6E)
WHITE = (0xFF, 0xFF, 0xFF)


def bmp_rows_bgra(pixels, size):
    """Bottom-up BGRA rows of a square picture given as pixels[y][x] = (r, g, b, a)."""
    out = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixels[y][x]
            out += bytes((b, g, r, a))
    return bytes(out)


def ico_image(pixels, size):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    return header + bmp_rows_bgra(pixels, size) + bytes(mask_row * size)


def write_ico(path, images):
    """images: list of (size, pixels)."""
    entries = bytearray()
    data = bytearray()
    offset = 6 + 16 * len(images)
    for size, pixels in images:
        blob = ico_image(pixels, size)
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def draw_mark(size, base=BRAND, accent=WHITE):
    """A rounded square with a gradient and an open ring (the product mark)."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    radius = size * 0.22
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            # rounded-square coverage, one sample per pixel with a soft edge
            dx = max(abs(x - c) - (c - radius), 0)
            dy = max(abs(y - c) - (c - radius), 0)
            d = math.hypot(dx, dy) - radius
            alpha = max(0.0, min(1.0, 0.5 - d))
            if alpha <= 0:
                continue
            colour = mix(base, BRAND_DARK, y / max(size - 1, 1))
            # the ring: open towards the right like a "C"
            rx, ry = x - c, y - c
            r = math.hypot(rx, ry)
            ring = abs(r - size * 0.27) < size * 0.085 and not (rx > 0 and abs(ry) < size * 0.16)
            if ring:
                colour = accent
            px[y][x] = colour + (int(alpha * 255),)
    return px


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, 'setup.ico'), [(s, draw_mark(s)) for s in (16, 24, 32, 48)])


if __name__ == '__main__':
    main()
