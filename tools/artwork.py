#!/usr/bin/env python3
"""Draws the setup's icons and pictures into .ico/.bmp files (no image library needed).

Usage: artwork.py OUTDIR

The page pictures are drawn for a client area of 600 x 400 pixels (a template of 400 x 246 dialog units
in "MS Shell Dlg" 8 at 96 DPI); the pages stretch them to whatever size their template has. Layout of a
page: a header band in the brand blue (0..64) for the page title, a body (64..344) and a dark footer
(344..400) that carries the buttons and the white link texts. The body is a dark drawing board for white
texts, except on the finish pages (light, under dark choice captions); see "Pages" below. Pictures hold no
words except the button captions, which are drawn with a small stroke font of our own (below).
"""
import math
import os
import struct
import sys

BRAND = (0x1F, 0x5F, 0xA8)      # Corvane blue
BRAND_DARK = (0x12, 0x3C, 0x6E)
BRAND_LIGHT = (0x3E, 0x8F, 0xE0)
WHITE = (0xFF, 0xFF, 0xFF)
INK = (0x1B, 0x2A, 0x3C)

PAGE_W, PAGE_H = 600, 400
HEADER_H = 64
FOOTER_Y = 344
FOOTER = (0x0D, 0x27, 0x47)
BODY_TOP = (0xFF, 0xFF, 0xFF)
BODY_BOTTOM = (0xEE, 0xF3, 0xF9)
BODY_DARK_TOP = (0x17, 0x40, 0x71)
BODY_DARK_BOTTOM = (0x12, 0x34, 0x5E)
BODY_DARK_MID = (0x15, 0x3A, 0x68)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


# ----------------------------------------------------------------------------------------------------------
# Files

def bmp_rows_bgra(pixels, size):
    """Bottom-up BGRA rows of a square picture given as pixels[y][x] = (r, g, b, a)."""
    out = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixels[y][x]
            out += bytes((b, g, r, a))
    return bytes(out)


def ico_mask(pixels, size):
    """The AND mask: set where the picture is transparent (for drawing without alpha, e.g. greyed)."""
    row_bytes = ((size + 31) // 32) * 4
    out = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(size):
            if pixels[y][x][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def ico_image(pixels, size):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + bmp_rows_bgra(pixels, size) + ico_mask(pixels, size)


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


def write_bmp24(path, canvas):
    w, h = canvas.w, canvas.h
    stride = (w * 3 + 3) & ~3
    rows = bytearray()
    px = canvas.px
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        base = y * w * 3
        for x in range(w):
            i = base + x * 3
            row[x * 3] = int(px[i + 2] + 0.5)
            row[x * 3 + 1] = int(px[i + 1] + 0.5)
            row[x * 3 + 2] = int(px[i] + 0.5)
        rows += row
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 14 + 40) + header + rows)


def write_bmp8(path, canvas):
    """8 bits per pixel with a colour table of the picture's own colours (at most 256)."""
    w, h = canvas.w, canvas.h
    colours = {}
    indices = []
    px = canvas.px
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * 3
            c = (int(px[i] + 0.5), int(px[i + 1] + 0.5), int(px[i + 2] + 0.5))
            if c not in colours:
                colours[c] = len(colours)
            indices.append(colours[c])
    if len(colours) > 256:
        raise ValueError('%s: %d colours do not fit an 8-bit picture' % (path, len(colours)))
    table = bytearray(256 * 4)
    for (r, g, b), index in colours.items():
        table[index * 4:index * 4 + 4] = bytes((b, g, r, 0))
    stride = (w + 3) & ~3
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        row[0:w] = bytes(indices[y * w:(y + 1) * w])
        rows += row
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    offset = 14 + 40 + len(table)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset) + header + table + rows)


# ----------------------------------------------------------------------------------------------------------
# Drawing

class Canvas:
    """An RGB picture with float channels; shapes are blended with antialiased coverage."""

    def __init__(self, w, h, colour=WHITE):
        self.w, self.h = w, h
        self.px = list(colour) * (w * h)

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        i = (y * self.w + x) * 3
        px = self.px
        px[i] += (colour[0] - px[i]) * alpha
        px[i + 1] += (colour[1] - px[i + 1]) * alpha
        px[i + 2] += (colour[2] - px[i + 2]) * alpha

    def fill_rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, colour, alpha)

    def vertical_gradient(self, y0, y1, top, bottom, x0=0, x1=None):
        x1 = self.w if x1 is None else x1
        for y in range(max(0, y0), min(self.h, y1)):
            c = mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))
            row = list(c) * (x1 - x0)
            i = (y * self.w + x0) * 3
            self.px[i:i + len(row)] = row

    def horizontal_gradient(self, y0, y1, left, right):
        row = []
        for x in range(self.w):
            row += mix(left, right, x / max(1, self.w - 1))
        for y in range(max(0, y0), min(self.h, y1)):
            i = y * self.w * 3
            self.px[i:i + len(row)] = row

    def coverage(self, cover, colour, alpha=1.0):
        """Blends a coverage map {(x, y): 0..1}."""
        for (x, y), c in cover.items():
            self.blend(x, y, colour, c * alpha)

    def shape(self, distance, box, colour, alpha=1.0):
        """Fills where the signed distance function is negative, with a one-pixel soft edge."""
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0) - 1), min(self.h, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(x1) + 2)):
                c = clamp01(0.5 - distance(x + 0.5, y + 0.5))
                if c > 0.0:
                    self.blend(x, y, colour, c * alpha)


def rounded_rect_distance(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return d


def circle_distance(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring_distance(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0


def stroke_coverage(segments, width, cover=None):
    """Coverage of round-capped strokes along line segments [(x0, y0, x1, y1)], merged by maximum."""
    cover = {} if cover is None else cover
    half = width / 2.0
    for x0, y0, x1, y1 in segments:
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        for y in range(int(min(y0, y1) - half - 1), int(max(y0, y1) + half + 2)):
            for x in range(int(min(x0, x1) - half - 1), int(max(x0, x1) + half + 2)):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if length2 == 0 else clamp01(((px - x0) * dx + (py - y0) * dy) / length2)
                d = math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - half
                c = clamp01(0.5 - d)
                if c > 0.0 and c > cover.get((x, y), 0.0):
                    cover[(x, y)] = c
    return cover


def polyline(points, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    return [(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(len(pts) - 1)]


def arc_points(cx, cy, rx, ry, start_deg, end_deg, steps=None):
    """Points of an elliptical arc; angles counter-clockwise from the x axis, y axis pointing up."""
    steps = steps or max(4, int(abs(end_deg - start_deg) / 8))
    out = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def bezier_points(p0, p1, p2, p3, steps=12):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


# ----------------------------------------------------------------------------------------------------------
# A stroke font for the button captions: glyphs in units with the baseline at y = 0, x-height 5 and
# cap height 7 (y up). Each glyph is (advance, [polyline, ...]).

def _glyphs():
    g = {}
    g['a'] = (4.4, [arc_points(2.0, 2.5, 2.0, 2.5, 0, 360), [(4.0, 5.0), (4.0, 0.0)]])
    g['c'] = (4.0, [arc_points(2.1, 2.5, 2.1, 2.5, 40, 320)])
    g['e'] = (4.2, [[(0.05, 2.5), (4.1, 2.5)] + arc_points(2.1, 2.5, 2.05, 2.5, 0, 318)])
    g['o'] = (4.4, [arc_points(2.2, 2.5, 2.2, 2.5, 0, 360)])
    g['n'] = (4.2, [[(0.0, 0.0), (0.0, 5.0)], arc_points(2.05, 3.0, 2.05, 2.0, 180, 0) + [(4.1, 0.0)]])
    g['h'] = (4.2, [[(0.0, 0.0), (0.0, 7.5)], arc_points(2.05, 3.0, 2.05, 2.0, 180, 0) + [(4.1, 0.0)]])
    g['m'] = (6.8, [[(0.0, 0.0), (0.0, 5.0)], arc_points(1.7, 3.2, 1.7, 1.8, 180, 0) + [(3.4, 0.0)],
                    arc_points(5.1, 3.2, 1.7, 1.8, 180, 0) + [(6.8, 0.0)]])
    g['r'] = (2.9, [[(0.0, 0.0), (0.0, 5.0)], arc_points(2.6, 2.6, 2.6, 2.4, 180, 85)])
    g['u'] = (4.2, [[(0.0, 5.0), (0.0, 2.0)] + arc_points(2.05, 2.0, 2.05, 2.0, 180, 360), [(4.1, 5.0), (4.1, 0.0)]])
    g['i'] = (0.0, [[(0.0, 0.0), (0.0, 5.0)], [(0.0, 6.7), (0.0, 6.75)]])
    g['l'] = (0.0, [[(0.0, 0.0), (0.0, 7.5)]])
    g['t'] = (2.6, [[(0.9, 6.6), (0.9, 1.2)] + arc_points(2.3, 1.2, 1.4, 1.2, 180, 280), [(0.0, 5.0), (2.6, 5.0)]])
    g['k'] = (3.8, [[(0.0, 0.0), (0.0, 7.5)], [(3.6, 5.0), (0.0, 1.7)], [(1.25, 2.85), (3.8, 0.0)]])
    g['s'] = (3.8, [bezier_points((3.6, 4.3), (3.2, 5.15), (0.3, 5.25), (0.35, 3.75))
                    + bezier_points((0.35, 3.75), (0.4, 2.45), (3.75, 2.75), (3.7, 1.3))
                    + bezier_points((3.7, 1.3), (3.65, -0.35), (0.6, -0.25), (0.1, 0.8))])
    g['w'] = (5.6, [[(0.0, 5.0), (1.3, 0.0), (2.8, 4.4), (4.3, 0.0), (5.6, 5.0)]])
    g['x'] = (4.0, [[(0.0, 5.0), (4.0, 0.0)], [(0.0, 0.0), (4.0, 5.0)]])
    g['z'] = (3.8, [[(0.2, 5.0), (3.8, 5.0), (0.0, 0.0), (3.8, 0.0)]])
    g['B'] = (4.3, [[(2.3, 3.7), (0.0, 3.7), (0.0, 7.0), (2.2, 7.0)]
                    + bezier_points((2.2, 7.0), (4.0, 7.0), (4.0, 3.7), (2.3, 3.7)),
                    [(2.3, 3.7), (2.5, 3.7)] + bezier_points((2.5, 3.7), (4.5, 3.7), (4.5, 0.0), (2.5, 0.0))
                    + [(0.0, 0.0), (0.0, 3.7)]])
    g['C'] = (5.2, [arc_points(3.0, 3.5, 3.0, 3.5, 42, 318)])
    g['F'] = (3.6, [[(3.6, 7.0), (0.0, 7.0), (0.0, 0.0)], [(0.0, 3.8), (3.0, 3.8)]])
    g['I'] = (0.0, [[(0.0, 0.0), (0.0, 7.0)]])
    g['N'] = (4.6, [[(0.0, 0.0), (0.0, 7.0), (4.6, 0.0), (4.6, 7.0)]])
    g['.'] = (0.0, [[(0.0, 0.0), (0.0, 0.05)]])
    g['<'] = (3.0, [[(3.0, 5.6), (0.0, 3.0), (3.0, 0.4)]])
    g['>'] = (3.0, [[(0.0, 5.6), (3.0, 3.0), (0.0, 0.4)]])
    return g


GLYPHS = _glyphs()
LETTER_GAP = 1.75
SPACE = 2.4


def text_width(text, unit):
    width = 0.0
    for i, ch in enumerate(text):
        width += SPACE if ch == ' ' else GLYPHS[ch][0]
        if i + 1 < len(text):
            width += LETTER_GAP
    return width * unit


def text_coverage(text, left, baseline, unit, weight):
    segments = []
    x = left
    for ch in text:
        if ch == ' ':
            x += (SPACE + LETTER_GAP) * unit
            continue
        advance, strokes = GLYPHS[ch]
        for stroke in strokes:
            pts = [(x + px * unit, baseline - py * unit) for px, py in stroke]
            segments += polyline(pts)
        x += (advance + LETTER_GAP) * unit
    return stroke_coverage(segments, weight)


def draw_text_centred(canvas, text, cx, cy, unit, weight, colour, alpha=1.0):
    width = text_width(text, unit)
    left = cx - width / 2.0
    baseline = cy + 3.5 * unit
    canvas.coverage(text_coverage(text, left, baseline, unit, weight), colour, alpha)


# ----------------------------------------------------------------------------------------------------------
# The product mark: a rounded square with a gradient and an open ring.

def draw_mark(size, base=BRAND, accent=WHITE):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    radius = size * 0.22
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            dx = max(abs(x - c) - (c - radius), 0)
            dy = max(abs(y - c) - (c - radius), 0)
            d = math.hypot(dx, dy) - radius
            alpha = max(0.0, min(1.0, 0.5 - d))
            if alpha <= 0:
                continue
            colour = mix(base, BRAND_DARK, y / max(size - 1, 1))
            rx, ry = x - c, y - c
            r = math.hypot(rx, ry)
            ring = abs(r - size * 0.27) < size * 0.085 and not (rx > 0 and abs(ry) < size * 0.16)
            if ring:
                colour = accent
            px[y][x] = colour + (int(alpha * 255),)
    return px


def ring_mark_coverage(cx, cy, radius, width, gap_deg=70):
    """The open ring of the mark as a coverage map: a C open towards the right."""
    half_gap = gap_deg / 2.0
    pts = arc_points(cx, cy, radius, radius, half_gap, 360 - half_gap, steps=48)
    pts = [(x, 2 * cy - y) for x, y in pts]
    return stroke_coverage(polyline(pts), width)


# ----------------------------------------------------------------------------------------------------------
# Icons of the check boxes and radio buttons

def icon_from_sdf(size, layers):
    """layers: list of (distance(x, y) in unit square coordinates, colour fn(y) or colour)."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            r = g = b = 0.0
            a = 0.0
            for distance, colour in layers:
                cover = clamp01(0.5 - distance((x + 0.5) / size, (y + 0.5) / size) * size)
                if cover <= 0.0:
                    continue
                col = colour(y / max(1, size - 1)) if callable(colour) else colour
                # "over" compositing in straight alpha
                out_a = cover + a * (1 - cover)
                if out_a > 0:
                    r = (col[0] * cover + r * a * (1 - cover)) / out_a
                    g = (col[1] * cover + g * a * (1 - cover)) / out_a
                    b = (col[2] * cover + b * a * (1 - cover)) / out_a
                a = out_a
            px[y][x] = (int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5))
    return px


def segment_distance(ax, ay, bx, by):
    def d(x, y):
        dx, dy = bx - ax, by - ay
        t = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy))
    return d


BORDER = (0x8A, 0xA0, 0xB8)


def icon_check(size, on):
    border = max(1.0, size / 16.0) / size
    box = rounded_rect_distance(0.06, 0.06, 0.94, 0.94, 0.18)
    inner = lambda x, y: box(x, y) + border
    if not on:
        return icon_from_sdf(size, [(box, BORDER), (inner, (0xFF, 0xFF, 0xFF))])
    tick_width = 0.11
    a = segment_distance(0.27, 0.52, 0.43, 0.68)
    b = segment_distance(0.43, 0.68, 0.75, 0.33)
    tick = lambda x, y: min(a(x, y), b(x, y)) - tick_width / 2
    return icon_from_sdf(size, [(box, lambda t: mix(BRAND_LIGHT, BRAND, t)), (tick, WHITE)])


def icon_radio(size, on):
    border = max(1.0, size / 16.0) / size
    outer = lambda x, y: math.hypot(x - 0.5, y - 0.5) - 0.44
    inner = lambda x, y: outer(x, y) + border
    if not on:
        return icon_from_sdf(size, [(outer, BORDER), (inner, WHITE)])
    dot = lambda x, y: math.hypot(x - 0.5, y - 0.5) - 0.21
    return icon_from_sdf(size, [(outer, BRAND), (inner, WHITE), (dot, lambda t: mix(BRAND_LIGHT, BRAND, t))])


ICON_SIZES = (16, 20, 24, 32, 40, 48)


# ----------------------------------------------------------------------------------------------------------
# Pages

# Two families of page pictures share the header band and the footer:
# - the dark "drawing board" pages (welcome, plain page, maintenance, slideshow): a deep blue body with a faint
#   drawing grid and line drawings in light blue, made for white page texts (the text colour of Setup.ini);
# - the light finish pages, whose workspace choices draw their captions in the default (dark) button text.
# The welcome page and the plain page carry a white folder field: the templates put the black path label and
# the folder edit box exactly on it. Their rectangles are given in dialog units, as in res/IntallerRes.rc.

DLU_X, DLU_Y = PAGE_W / 400.0, PAGE_H / 246.0  # pixels per dialog unit of a 400 x 246 template at 96 DPI


def dlu_rect(left, top, right, bottom):
    return (left * DLU_X, top * DLU_Y, right * DLU_X, bottom * DLU_Y)


WELCOME_FIELD = dlu_rect(16, 162, 327, 177)  # template 102: path label 1040, edit box 1023
FOLDER_FIELD = dlu_rect(16, 58, 327, 73)     # template 105: path label 1041, edit box 1025 (template 103
                                             # shares the picture: its licence text covers the field)
FOLDER_RULE_Y = 130                          # a hairline under the folder row of template 105


class Ink:
    """Colours of the line drawings: lines, soft fills, accents and the paper they are drawn on."""

    def __init__(self, line, soft, accent, paper):
        self.line, self.soft, self.accent, self.paper = line, soft, accent, paper


LIGHT_INK = Ink((0x2F, 0x6F, 0xB8), (0x9C, 0xBF, 0xE6), BRAND, WHITE)
DARK_INK = Ink((0xA6, 0xD0, 0xF8), (0x5E, 0x9A, 0xDA), (0x5C, 0xAE, 0xF5), BODY_DARK_MID)
FAINT_INK = Ink((0x3E, 0x6F, 0xA6), (0x2C, 0x5A, 0x8E), (0x3A, 0x6C, 0xA4), BODY_DARK_MID)
ink = LIGHT_INK


def drawn_with(new_ink, draw, *args):
    """Runs one drawing function with the given ink."""
    global ink
    previous, ink = ink, new_ink
    try:
        draw(*args)
    finally:
        ink = previous


def page_frame(dark=True, header_left=BRAND, header_right=(0x2A, 0x78, 0xC8)):
    c = Canvas(PAGE_W, PAGE_H)
    c.horizontal_gradient(0, HEADER_H, header_left, header_right)
    # a faint drawing-sheet grid in the header
    for x in range(0, PAGE_W, 16):
        c.fill_rect(x, 0, x + 1, HEADER_H, WHITE, 0.05)
    for y in range(0, HEADER_H, 16):
        c.fill_rect(0, y, PAGE_W, y + 1, WHITE, 0.05)
    # the mark at the left of the header
    c.shape(rounded_rect_distance(20, 14, 56, 50, 8), (20, 14, 56, 50), WHITE, 0.16)
    c.coverage(ring_mark_coverage(38, 32, 10, 4.2), WHITE)
    if dark:
        c.vertical_gradient(HEADER_H, FOOTER_Y, BODY_DARK_TOP, BODY_DARK_BOTTOM)
        # the drawing board: a fine grid with a stronger line every fifth
        for k, x in enumerate(range(12, PAGE_W, 12)):
            c.fill_rect(x, HEADER_H, x + 1, FOOTER_Y, WHITE, 0.055 if k % 5 == 4 else 0.025)
        for k, y in enumerate(range(HEADER_H + 12, FOOTER_Y, 12)):
            c.fill_rect(0, y, PAGE_W, y + 1, WHITE, 0.055 if k % 5 == 4 else 0.025)
        for y in range(HEADER_H, HEADER_H + 8):  # the header's soft shadow
            c.fill_rect(0, y, PAGE_W, y + 1, (0x05, 0x14, 0x28), 0.22 * (1 - (y - HEADER_H) / 8.0))
    else:
        c.vertical_gradient(HEADER_H, FOOTER_Y, BODY_TOP, BODY_BOTTOM)
    c.fill_rect(0, HEADER_H - 2, PAGE_W, HEADER_H, (0x6F, 0xB3, 0xF0), 0.9)
    c.fill_rect(0, FOOTER_Y, PAGE_W, PAGE_H, FOOTER)
    c.fill_rect(0, FOOTER_Y, PAGE_W, FOOTER_Y + 1, (0x2A, 0x6B, 0xB5))
    return c


def folder_field(c, rect):
    """The white box of the folder field, with a thin dark rim that lifts it off the board."""
    x0, y0, x1, y1 = rect
    c.shape(rounded_rect_distance(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 4), (x0 - 2, y0 - 2, x1 + 2, y1 + 2),
            (0x06, 0x18, 0x30), 0.45)
    c.shape(rounded_rect_distance(x0, y0, x1, y1, 3), (x0, y0, x1, y1), WHITE)


def watermark(c, cx, cy, r, width, alpha=0.07, colour=None):
    c.coverage(ring_mark_coverage(cx, cy, r, width), colour or ink.accent, alpha)


def draw_lines(c, segments, width, colour, alpha=1.0):
    c.coverage(stroke_coverage(segments, width), colour, alpha)


def illustration_cube(c, ox, oy, s):
    def iso(x, y, z):
        return (ox + (x - y) * s * 0.87, oy + (x + y) * s * 0.36 - z * s * 0.95)
    p = {k: iso(*k) for k in [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]}
    top = [p[(0, 0, 1)], p[(1, 0, 1)], p[(1, 1, 1)], p[(0, 1, 1)]]
    c.shape(polygon_distance(top), bounds(top), ink.soft, 0.35)
    edges = [((0, 0, 0), (1, 0, 0)), ((1, 0, 0), (1, 1, 0)), ((1, 1, 0), (0, 1, 0)), ((0, 1, 0), (0, 0, 0)),
             ((0, 0, 1), (1, 0, 1)), ((1, 0, 1), (1, 1, 1)), ((1, 1, 1), (0, 1, 1)), ((0, 1, 1), (0, 0, 1)),
             ((0, 0, 0), (0, 0, 1)), ((1, 0, 0), (1, 0, 1)), ((1, 1, 0), (1, 1, 1)), ((0, 1, 0), (0, 1, 1))]
    hidden = {((0, 0, 0), (1, 0, 0)), ((0, 1, 0), (0, 0, 0)), ((0, 0, 0), (0, 0, 1))}
    draw_lines(c, [p[a] + p[b] for a, b in edges if (a, b) in hidden], 1.0, ink.soft)
    draw_lines(c, [p[a] + p[b] for a, b in edges if (a, b) not in hidden], 2.2, ink.line)
    # a dimension line along the front edge
    a, b = iso(1, 0, 0), iso(1, 1, 0)
    off = (s * 0.18, s * 0.1)
    da, db = (a[0] + off[0], a[1] + off[1]), (b[0] + off[0], b[1] + off[1])
    draw_lines(c, [da + db, a + da, b + db], 1.0, ink.accent, 0.8)


def polygon_distance(points):
    def d(x, y):
        best = min(segment_distance(*points[i], *points[(i + 1) % len(points)])(x, y) for i in range(len(points)))
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -best if inside else best
    return d


def bounds(points):
    return (min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points),
            max(p[1] for p in points))


def illustration_gear(c, cx, cy, r):
    teeth = 12
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.82
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.shape(polygon_distance(pts), bounds(pts), ink.soft, 0.3)
    draw_lines(c, polyline(pts, closed=True), 2.2, ink.line)
    c.coverage(stroke_coverage(polyline(arc_points(cx, cy, r * 0.3, r * 0.3, 0, 360)), 2.2), ink.line)
    dash = []
    for k in range(-7, 7):
        dash.append((cx + k * r * 0.18, cy, cx + (k + 0.6) * r * 0.18, cy))
        dash.append((cx, cy + k * r * 0.18, cx, cy + (k + 0.6) * r * 0.18))
    draw_lines(c, dash, 1.0, ink.accent, 0.6)


def illustration_plan(c, x0, y0, w, h):
    rooms = [(0, 0, 0.55, 0.6), (0.55, 0, 1, 0.45), (0.55, 0.45, 1, 1), (0, 0.6, 0.55, 1)]
    for rx0, ry0, rx1, ry1 in rooms:
        c.fill_rect(int(x0 + rx0 * w) + 2, int(y0 + ry0 * h) + 2, int(x0 + rx1 * w) - 2, int(y0 + ry1 * h) - 2,
                    ink.soft, 0.18)
    walls = polyline([(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)], closed=True)
    walls += [(x0 + 0.55 * w, y0, x0 + 0.55 * w, y0 + 0.3 * h), (x0 + 0.55 * w, y0 + 0.42 * h,
                                                                   x0 + 0.55 * w, y0 + h),
              (x0, y0 + 0.6 * h, x0 + 0.3 * w, y0 + 0.6 * h), (x0 + 0.42 * w, y0 + 0.6 * h, x0 + 0.55 * w, y0 + 0.6 * h),
              (x0 + 0.55 * w, y0 + 0.45 * h, x0 + w, y0 + 0.45 * h)]
    draw_lines(c, walls, 3.0, ink.line)
    door = arc_points(x0 + 0.3 * w, y0 + 0.6 * h, 0.12 * w, 0.12 * w, 0, 90)
    draw_lines(c, polyline([(p[0], 2 * (y0 + 0.6 * h) - p[1]) for p in door]), 1.0, ink.accent, 0.7)
    door2 = arc_points(x0 + 0.55 * w, y0 + 0.3 * h, 0.12 * h, 0.12 * h, 90, 180)
    draw_lines(c, polyline([(p[0], 2 * (y0 + 0.3 * h) - p[1]) for p in door2]), 1.0, ink.accent, 0.7)


def illustration_spline(c, x0, y0, w, h):
    ctrl = [(x0, y0 + h * 0.8), (x0 + w * 0.25, y0 - h * 0.1), (x0 + w * 0.6, y0 + h * 1.1), (x0 + w, y0 + h * 0.2)]
    draw_lines(c, polyline(ctrl), 1.0, ink.accent, 0.5)
    draw_lines(c, polyline(bezier_points(*ctrl, steps=60)), 2.6, ink.line)
    for x, y in ctrl:
        c.shape(rounded_rect_distance(x - 4, y - 4, x + 4, y + 4, 1), (x - 5, y - 5, x + 5, y + 5), ink.paper)
        draw_lines(c, polyline([(x - 4, y - 4), (x + 4, y - 4), (x + 4, y + 4), (x - 4, y + 4)], closed=True),
                   1.4, ink.accent)


def illustration_layers(c, x0, y0, w):
    for k in range(4):
        y = y0 + k * 34
        pts = [(x0 + 40, y), (x0 + w, y), (x0 + w - 40, y + 60), (x0, y + 60)]
        c.shape(polygon_distance(pts), bounds(pts), ink.paper, 0.9)
        c.shape(polygon_distance(pts), bounds(pts), ink.soft, 0.15 + 0.1 * k)
        draw_lines(c, polyline(pts, closed=True), 2.0, ink.line)


def illustration_cylinder(c, cx, top, rx, ry, height):
    bottom = top + height
    c.fill_rect(int(cx - rx), int(top), int(cx + rx), int(bottom), ink.soft, 0.2)
    draw_lines(c, polyline(arc_points(cx, top, rx, ry, 0, 360, steps=60)), 2.2, ink.line)
    draw_lines(c, polyline(arc_points(cx, bottom, rx, ry, 180, 360, steps=40)), 2.2, ink.line)
    draw_lines(c, polyline(arc_points(cx, bottom, rx, ry, 0, 180, steps=40)), 1.0, ink.soft)
    draw_lines(c, [(cx - rx, top, cx - rx, bottom), (cx + rx, top, cx + rx, bottom)], 2.2, ink.line)
    draw_lines(c, [(cx, top - ry - 12, cx, bottom + ry + 12)], 1.0, ink.accent, 0.6)


def illustration_bracket(c, x0, y0, w, h):
    c.shape(rounded_rect_distance(x0, y0, x0 + w, y0 + h, 18), (x0, y0, x0 + w, y0 + h), ink.soft, 0.25)
    c.coverage(stroke_coverage(polyline(rounded_outline(x0, y0, x0 + w, y0 + h, 18), closed=True), 2.2), ink.line)
    for hx, hy in [(x0 + 32, y0 + 32), (x0 + w - 32, y0 + 32), (x0 + 32, y0 + h - 32), (x0 + w - 32, y0 + h - 32)]:
        c.shape(circle_distance(hx, hy, 10), (hx - 10, hy - 10, hx + 10, hy + 10), ink.paper)
        draw_lines(c, polyline(arc_points(hx, hy, 10, 10, 0, 360)), 2.0, ink.line)
    slot = (x0 + w / 2 - 36, y0 + h / 2 - 12, x0 + w / 2 + 36, y0 + h / 2 + 12)
    c.shape(rounded_rect_distance(*slot, 12), slot, ink.paper)
    draw_lines(c, polyline(rounded_outline(*slot, 12), closed=True), 2.0, ink.line)


def rounded_outline(x0, y0, x1, y1, r):
    pts = []
    for cx, cy, a0 in [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]:
        for i in range(9):
            a = math.radians(a0 + i * 90 / 8)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def illustration_network(c, cx, cy, r):
    nodes = [(cx, cy - r), (cx - r * 0.9, cy + r * 0.6), (cx + r * 0.9, cy + r * 0.6)]
    draw_lines(c, polyline(nodes, closed=True), 2.0, ink.soft)
    draw_lines(c, [(cx, cy) + n for n in nodes], 1.4, ink.accent, 0.6)
    for x, y in nodes:
        c.shape(circle_distance(x, y, 22), (x - 22, y - 22, x + 22, y + 22), ink.paper)
        draw_lines(c, polyline(arc_points(x, y, 22, 22, 0, 360)), 2.4, ink.line)
        # a little person: head and shoulders
        c.shape(circle_distance(x, y - 5, 5.5), (x - 6, y - 11, x + 6, y + 1), ink.line)
        draw_lines(c, polyline(arc_points(x, y + 12, 9, 7, 20, 160)), 2.4, ink.line)
    c.shape(circle_distance(cx, cy, 9), (cx - 9, cy - 9, cx + 9, cy + 9), ink.accent)
    c.coverage(ring_mark_coverage(cx, cy, 4.5, 2.2), WHITE)


def illustration_check(c, cx, cy, r):
    c.shape(circle_distance(cx, cy, r), (cx - r, cy - r, cx + r, cy + r), ink.soft, 0.25)
    draw_lines(c, polyline(arc_points(cx, cy, r, r, 0, 360, steps=90)), 3.0, ink.line)
    draw_lines(c, polyline([(cx - r * 0.45, cy + r * 0.02), (cx - r * 0.12, cy + r * 0.35),
                            (cx + r * 0.48, cy - r * 0.32)]), 7.0, ink.line)


def illustration_window(c, x0, y0, w, h, classic):
    """A small picture of the product's main window: the ribbon or the classic menu and toolbars."""
    c.shape(rounded_rect_distance(x0 + 4, y0 + 6, x0 + w + 4, y0 + h + 6, 6), (x0, y0, x0 + w + 8, y0 + h + 10),
            (0x33, 0x44, 0x55), 0.12)
    c.shape(rounded_rect_distance(x0, y0, x0 + w, y0 + h, 6), (x0, y0, x0 + w, y0 + h), WHITE)
    c.fill_rect(x0 + 1, y0 + 1, x0 + w - 1, y0 + 18, BRAND)
    c.shape(rounded_rect_distance(x0, y0, x0 + w, y0 + 18, 6), (x0, y0, x0 + w, y0 + 18), BRAND)
    for k in range(3):
        c.shape(circle_distance(x0 + w - 14 - k * 13, y0 + 9, 3.2), (x0 + w - 20 - k * 13, y0 + 3,
                                                                      x0 + w - 8 - k * 13, y0 + 15), WHITE, 0.8)
    if classic:
        for k in range(5):
            c.fill_rect(x0 + 10 + k * 34, y0 + 25, x0 + 36 + k * 34, y0 + 29, (0x7A, 0x88, 0x99))
        for k in range(12):
            c.shape(rounded_rect_distance(x0 + 8 + k * 17, y0 + 36, x0 + 22 + k * 17, y0 + 50, 2),
                    (x0 + 8 + k * 17, y0 + 36, x0 + 22 + k * 17, y0 + 50), (0xC9, 0xD3, 0xDE))
        c.fill_rect(x0 + 1, y0 + 56, x0 + w - 1, y0 + 57, (0xC9, 0xD3, 0xDE))
        body_top = y0 + 58
        c.fill_rect(x0 + 1, body_top, x0 + 26, y0 + h - 1, (0xEE, 0xF1, 0xF5))
        for k in range(8):
            c.shape(rounded_rect_distance(x0 + 7, body_top + 8 + k * 16, x0 + 20, body_top + 20 + k * 16, 2),
                    (x0 + 7, body_top + 8 + k * 16, x0 + 20, body_top + 20 + k * 16), (0xC9, 0xD3, 0xDE))
        canvas_left = x0 + 27
    else:
        for k in range(6):
            colour = BRAND if k == 0 else (0x7A, 0x88, 0x99)
            c.fill_rect(x0 + 10 + k * 32, y0 + 24, x0 + 34 + k * 32, y0 + 27, colour)
        c.fill_rect(x0 + 1, y0 + 31, x0 + w - 1, y0 + 70, (0xF2, 0xF6, 0xFB))
        for k in range(7):
            gx = x0 + 10 + k * 30
            c.shape(rounded_rect_distance(gx, y0 + 37, gx + 22, y0 + 57, 3), (gx, y0 + 37, gx + 22, y0 + 57),
                    mix(BRAND_LIGHT, BRAND, k / 6.0), 0.85)
            c.fill_rect(gx, y0 + 61, gx + 22, y0 + 64, (0xB0, 0xBD, 0xCC))
        c.fill_rect(x0 + 1, y0 + 70, x0 + w - 1, y0 + 71, (0xC9, 0xD3, 0xDE))
        body_top = y0 + 71
        canvas_left = x0 + 1
    # the drawing area: a dark canvas with a few lines of a part
    c.fill_rect(canvas_left, body_top, x0 + w - 1, y0 + h - 1, (0x26, 0x30, 0x3B))
    ox, oy = (canvas_left + x0 + w) / 2, (body_top + y0 + h) / 2
    draw_lines(c, polyline(arc_points(ox, oy, 26, 26, 0, 360)), 1.6, (0x8F, 0xD0, 0xFF))
    draw_lines(c, polyline([(ox - 60, oy + 30), (ox + 60, oy + 30), (ox + 60, oy - 30), (ox - 60, oy - 30)],
                           closed=True), 1.6, WHITE, 0.9)
    draw_lines(c, [(ox - 75, oy, ox + 75, oy), (ox, oy - 42, ox, oy + 42)], 1.0, (0xFF, 0xC8, 0x5A), 0.8)


def construction_lines(c, cx, cy, alpha=0.16):
    """Two thin centre lines across the board, as on a drawing sheet."""
    draw_lines(c, [(24, cy, PAGE_W - 24, cy)], 1.0, ink.accent, alpha)
    draw_lines(c, [(cx, HEADER_H + 10, cx, FOOTER_Y - 10)], 1.0, ink.accent, alpha)


def page_welcome():
    c = page_frame()
    drawn_with(DARK_INK, watermark, c, 300, 158, 118, 34, 0.07, WHITE)
    drawn_with(DARK_INK, construction_lines, c, 300, 158, 0.14)
    drawn_with(DARK_INK, illustration_cube, c, 300, 166, 84)
    folder_field(c, WELCOME_FIELD)
    return c


def page_plain():
    c = page_frame()
    watermark(c, 500, 235, 120, 34, 0.05, WHITE)
    folder_field(c, FOLDER_FIELD)
    c.fill_rect(24, FOLDER_RULE_Y, PAGE_W - 24, FOLDER_RULE_Y + 1, WHITE, 0.14)
    return c


def page_maintenance():
    c = page_frame(header_left=(0x1A, 0x4F, 0x8C), header_right=(0x23, 0x68, 0xB0))
    watermark(c, 500, 215, 120, 34, 0.05, WHITE)
    drawn_with(FAINT_INK, illustration_gear, c, 478, 206, 82)
    return c


def page_slide(draw):
    c = page_frame()
    watermark(c, 300, 172, 110, 30, 0.05, WHITE)
    drawn_with(DARK_INK, draw, c)
    return c


# The slideshow of the progress page: drawings in the middle of the board, clear of the texts in the header
# and of the progress bar at the bottom of the body.
SLIDES = [
    ('slide1', 141, lambda c: illustration_cube(c, 300, 178, 82)),
    ('slide2', 142, lambda c: illustration_gear(c, 300, 172, 84)),
    ('slide3', 143, lambda c: illustration_plan(c, 205, 88, 190, 168)),
    ('slide4', 144, lambda c: illustration_spline(c, 190, 104, 220, 140)),
    ('slide5', 145, lambda c: illustration_layers(c, 190, 86, 220)),
    ('slide6', 146, lambda c: illustration_cylinder(c, 300, 112, 72, 22, 122)),
    ('slide7', 189, lambda c: illustration_bracket(c, 200, 90, 200, 166)),
    ('slide8', 190, lambda c: illustration_network(c, 300, 180, 78)),
]


def page_finish_maintenance():
    c = page_frame(dark=False)
    illustration_check(c, 470, 200, 80)
    return c


def page_finish_workspace(classic):
    c = page_frame(dark=False)
    illustration_window(c, 330, 90, 240, 200, classic)
    return c


def track_tile():
    """The empty part of the progress bar: a blue track a little lighter than the board, with a faint
    diagonal hatch, dark enough for the white caption (8-bit, tiles both ways)."""
    c = Canvas(8, 8, (0x2B, 0x58, 0x8E))
    for y in range(8):
        for x in range(8):
            if (x + y) % 8 in (0, 1):
                c.blend(x, y, (0x32, 0x61, 0x99), 1.0)
    return c


# ----------------------------------------------------------------------------------------------------------
# Buttons: whole-button pictures with the caption drawn in

PRIMARY = {
    'normal': ((0x35, 0x86, 0xD6), (0x1F, 0x5F, 0xA8), WHITE, None),
    'pressed': ((0x1A, 0x4F, 0x8C), (0x17, 0x46, 0x80), (0xDD, 0xEA, 0xF8), None),
    'hover': ((0x4A, 0x9A, 0xEA), (0x27, 0x6C, 0xBA), WHITE, None),
    'disabled': ((0x8E, 0xA3, 0xBA), (0x7E, 0x93, 0xAA), (0xD4, 0xDD, 0xE7), None),
}
SECONDARY = {
    'normal': ((0xFF, 0xFF, 0xFF), (0xEC, 0xF1, 0xF7), BRAND, (0x9D, 0xB3, 0xCB)),
    'pressed': ((0xD0, 0xDF, 0xF0), (0xC4, 0xD6, 0xEB), BRAND_DARK, (0x7E, 0x99, 0xB8)),
    'hover': ((0xF2, 0xF8, 0xFF), (0xDD, 0xEB, 0xFA), BRAND, (0x6F, 0xA4, 0xDB)),
    'disabled': ((0xE4, 0xE8, 0xED), (0xDA, 0xDF, 0xE5), (0x9A, 0xA6, 0xB3), (0xBC, 0xC6, 0xD1)),
}
GHOST = {  # on the dark footer
    'normal': (FOOTER, FOOTER, WHITE, (0x8F, 0xB4, 0xDD)),
    'pressed': ((0x0D, 0x2C, 0x50), (0x0D, 0x2C, 0x50), (0xCF, 0xDD, 0xEE), (0x8F, 0xB4, 0xDD)),
    'hover': ((0x1F, 0x4F, 0x86), (0x1A, 0x47, 0x7A), WHITE, WHITE),
    'disabled': (FOOTER, FOOTER, (0x6F, 0x86, 0xA0), (0x4A, 0x68, 0x8A)),
}


def button(width, height, caption, style, state, behind):
    top, bottom, text, border = style[state]
    c = Canvas(width, height, behind)
    shape = rounded_rect_distance(0.5, 0.5, width - 0.5, height - 0.5, 4)
    if border:
        c.shape(shape, (0, 0, width, height), border)
        inner = rounded_rect_distance(1.5, 1.5, width - 1.5, height - 1.5, 3)
    else:
        inner = shape
    # the gradient fill through the inner shape
    fill = Canvas(width, height)
    fill.vertical_gradient(0, height, top, bottom)
    for y in range(height):
        for x in range(width):
            cover = clamp01(0.5 - inner(x + 0.5, y + 0.5))
            if cover > 0:
                i = (y * width + x) * 3
                c.blend(x, y, fill.px[i:i + 3], cover)
    if state == 'normal' and not border:
        c.fill_rect(4, 1, width - 4, 2, WHITE, 0.18)  # a soft top highlight
    shift = 1 if state == 'pressed' else 0
    unit = height / 30.0 * 1.42
    draw_text_centred(c, caption, width / 2.0, height / 2.0 + shift - 0.5, unit, 1.45 * height / 30.0, text)
    return c


FOOTER_BEHIND = FOOTER
BODY_BEHIND = BODY_DARK_MID

# (first id, file stem, size, caption, style, states, colour behind)
BUTTONS = [
    (150, 'customize', (112, 30), 'Customize', GHOST, ('normal', 'pressed', 'hover'), FOOTER_BEHIND),
    (153, 'install', (96, 30), 'Install', PRIMARY, ('normal', 'pressed', 'hover', 'disabled'), FOOTER_BEHIND),
    (157, 'browse', (84, 26), 'Browse...', SECONDARY, ('normal', 'pressed', 'hover'), BODY_BEHIND),
    (160, 'cancel_dark', (96, 30), 'Cancel', GHOST, ('normal', 'pressed', 'hover'), FOOTER_BEHIND),
    (163, 'back', (96, 30), '< Back', SECONDARY, ('normal', 'pressed', 'hover', 'disabled'), FOOTER_BEHIND),
    (167, 'next', (96, 30), 'Next >', PRIMARY, ('normal', 'pressed', 'hover', 'disabled'), FOOTER_BEHIND),
    (171, 'cancel', (96, 30), 'Cancel', SECONDARY, ('normal', 'pressed', 'hover'), FOOTER_BEHIND),
    (174, 'finish', (96, 30), 'Finish', PRIMARY, ('normal', 'pressed', 'hover'), FOOTER_BEHIND),
]

PAGES = [
    ('welcome', 129, page_welcome),
    ('page', 139, page_plain),
    ('finish_maintenance', 140, page_finish_maintenance),
    ('maintenance', 185, page_maintenance),
    ('finish_default', 187, lambda: page_finish_workspace(False)),
    ('finish_classic', 188, lambda: page_finish_workspace(True)),
] + [(name, number, (lambda d: lambda: page_slide(d))(draw)) for name, number, draw in SLIDES]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, 'setup.ico'), [(s, draw_mark(s)) for s in (16, 24, 32, 48)])
    write_ico(os.path.join(out, 'check_on.ico'), [(s, icon_check(s, True)) for s in ICON_SIZES])
    write_ico(os.path.join(out, 'check_off.ico'), [(s, icon_check(s, False)) for s in ICON_SIZES])
    write_ico(os.path.join(out, 'radio_off.ico'), [(s, icon_radio(s, False)) for s in ICON_SIZES])
    write_ico(os.path.join(out, 'radio_on.ico'), [(s, icon_radio(s, True)) for s in ICON_SIZES])
    write_bmp8(os.path.join(out, 'track.bmp'), track_tile())
    for first, stem, (w, h), caption, style, states, behind in BUTTONS:
        for state in states:
            write_bmp24(os.path.join(out, '%s_%s.bmp' % (stem, state)), button(w, h, caption, style, state, behind))
    for name, _number, draw in PAGES:
        write_bmp24(os.path.join(out, name + '.bmp'), draw())


if __name__ == '__main__':
    main()
