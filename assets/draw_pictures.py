#!/usr/bin/env python3
"""Draws the 34 skin pictures (GIF) and the program's icon (PNG).

Standard library only. Every run gives the same bytes, so redrawing after a change shows
only the pictures that really changed. Run it from anywhere:

    python3 assets/draw_pictures.py            # redraw into assets/
    python3 assets/draw_pictures.py --out DIR  # draw elsewhere, e.g. to compare
    python3 assets/draw_pictures.py --check    # also decode every GIF again and compare

The pictures are the theme's: kv_img holds the forum and user icons, gfx the pictures the
documents name (mail, print, the 1x1 spacer separ.gif) and the poll bars.
"""

import argparse
import pathlib
import struct
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent

# --------------------------------------------------------------------------------------
# GIF89a: one image, a global colour table, binary transparency through the graphic
# control extension, LZW-compressed pixels.


def lzw_encode(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, code_size = fresh_table()
    emit(clear, code_size)
    word = b""
    for index in indices:
        extended = word + bytes([index])
        if extended in table:
            word = extended
            continue
        emit(table[word], code_size)
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            # The decoder learns each code one step later, so it widens its codes only
            # once the code just assigned no longer fits.
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear, code_size)
            table, next_code, code_size = fresh_table()
        word = bytes([index])
    if word:
        emit(table[word], code_size)
    emit(end, code_size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def sub_blocks(data):
    blocks = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def gif_bytes(canvas):
    """The GIF file of a canvas; None pixels are transparent."""
    colours = sorted({c for c in canvas.pixels if c is not None})
    transparent = any(c is None for c in canvas.pixels)
    palette = colours + ([(0, 0, 0)] if transparent else [])
    if len(palette) > 256:
        raise ValueError("more than 256 colours")
    bits = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    index_of = {c: i for i, c in enumerate(colours)}
    transparent_index = len(colours)
    indices = [transparent_index if c is None else index_of[c] for c in canvas.pixels]

    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", canvas.width, canvas.height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in palette:
        data += bytes((r, g, b))
    if transparent:
        data += bytes((0x21, 0xF9, 4, 0x01)) + struct.pack("<H", 0) + bytes((transparent_index, 0))
    data += b"," + struct.pack("<HHHHB", 0, 0, canvas.width, canvas.height, 0)
    min_code_size = max(2, bits)
    data.append(min_code_size)
    data += sub_blocks(lzw_encode(indices, min_code_size))
    data += b";"
    return bytes(data)


def gif_decode(data):
    """Reads back what gif_bytes writes: (width, height, pixels), to check the encoder."""
    if data[:6] != b"GIF89a":
        raise ValueError("not a GIF89a file")
    width, height, flags = struct.unpack("<HHB", data[6:11])
    size = 2 << (flags & 7)
    palette = [tuple(data[13 + 3 * i:16 + 3 * i]) for i in range(size)]
    pos = 13 + 3 * size
    transparent_index = None
    if data[pos] == 0x21 and data[pos + 1] == 0xF9:
        if data[pos + 3] & 1:
            transparent_index = data[pos + 6]
        pos += 8
    if data[pos] != 0x2C:
        raise ValueError("no image descriptor")
    pos += 10
    min_code_size = data[pos]
    pos += 1
    stream = bytearray()
    while data[pos]:
        stream += data[pos + 1:pos + 1 + data[pos]]
        pos += 1 + data[pos]
    if data[pos + 1:] != b";":
        raise ValueError("no trailer")

    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    value = int.from_bytes(stream, "little")
    bit, out, previous = 0, [], None
    table, code_size = None, min_code_size + 1
    while True:
        code = (value >> bit) & ((1 << code_size) - 1)
        bit += code_size
        if code == clear:
            table = [[i] for i in range(clear)] + [None, None]
            code_size, previous = min_code_size + 1, None
            continue
        if code == end:
            break
        if previous is None:
            entry = table[code]
        else:
            entry = table[code] if code < len(table) else previous + previous[:1]
            if len(table) < 4096:
                table.append(previous + entry[:1])
        out += entry
        previous = entry
        if len(table) == (1 << code_size) and code_size < 12:
            code_size += 1
    pixels = [None if i == transparent_index else palette[i] for i in out]
    return width, height, pixels


# --------------------------------------------------------------------------------------
# PNG: 8-bit RGBA, no filters, zlib from the standard library.


def png_bytes(width, height, rgba):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for r, g, b, a in rgba[y * width:(y + 1) * width]:
            raw += bytes((r, g, b, a))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# --------------------------------------------------------------------------------------
# Drawing


def spans(points, height):
    """The pixel runs inside a polygon: a pixel is in when its centre is (even-odd rule)."""
    edges = list(zip(points, points[1:] + points[:1]))
    for y in range(height):
        cy = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= cy < y1) or (y1 <= cy < y0):
                xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for left, right in zip(xs[0::2], xs[1::2]):
            first = int(-(-(left - 0.5) // 1))  # ceil
            last = int((right - 0.5) // 1)
            if first <= last:
                yield y, first, last


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class Canvas:
    """A picture being drawn: pixels are RGB tuples, None where it is transparent."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [None] * (width * height)

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = c

    def get(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.pixels[y * self.width + x]
        return None

    def fill_rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        error = dx + dy
        while True:
            self.put(x0, y0, c)
            if (x0, y0) == (x1, y1):
                return
            doubled = 2 * error
            if doubled >= dy:
                error += dy
                x0 += sx
            if doubled <= dx:
                error += dx
                y0 += sy

    def polygon(self, points, c):
        for y, first, last in spans(points, self.height):
            for x in range(first, last + 1):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        """Fills the pixels whose centres lie in the ellipse around (cx, cy)."""
        for y in range(self.height):
            for x in range(self.width):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, c)

    def stamp(self, art, x, y, palette):
        """Draws ASCII art: each character names a colour of palette, "." leaves the pixel."""
        for row, text in enumerate(art):
            for column, char in enumerate(text):
                if char != ".":
                    self.put(x + column, y + row, palette[char])

    def edge(self, inside, c):
        """Recolours the pixels of colour `inside` that touch a pixel of another colour."""
        marked = []
        for y in range(self.height):
            for x in range(self.width):
                if self.get(x, y) != inside:
                    continue
                around = [self.get(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
                if any(a != inside for a in around):
                    marked.append((x, y))
        for x, y in marked:
            self.put(x, y, c)


# --------------------------------------------------------------------------------------
# kv_img: the forum icons

FOLDER_ART = [
    "................",
    "................",
    ".KKKKK..........",
    "KLLLLLK.........",
    "KLDDDDLKKKKKKKK.",
    "KDDDDDDDDDDDDDK.",
    "KKKKKKKKKKKKKKK.",
    "KLLLLLLLLLLLLLK.",
    "KYYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYK.",
    "KSSSSSSSSSSSSSK.",
    "KKKKKKKKKKKKKKK.",
]

# Ordinary folders are manila; folders with new posts are orange, as unread things shine.
FOLDER_PLAIN = {"K": colour("#7A5A1E"), "L": colour("#FCEBB0"), "D": colour("#DDB04A"),
                "Y": colour("#F2CA5C"), "S": colour("#D8A83C")}
FOLDER_NEW = {"K": colour("#8A3C00"), "L": colour("#FFD6A0"), "D": colour("#E8832A"),
              "Y": colour("#FF9A30"), "S": colour("#E07A1A")}

SPARKLE_ART = [
    "..W..",
    ".WYW.",
    "WYYYW",
    ".WYW.",
    "..W..",
]
SPARKLE = {"W": colour("#FFFFFF"), "Y": colour("#FFF27A")}

FLAME_ART = [
    "..R..",
    "..RR.",
    ".RORR",
    "RROOR",
    "ROYOR",
    "ROYYR",
    ".RRR.",
]
FLAME = {"R": colour("#D8261A"), "O": colour("#FF8A00"), "Y": colour("#FFE14D")}

INFO_ART = [
    "..BBB..",
    ".BBWBB.",
    "BBBBBBB",
    "BBWWBBB",
    "BBBWBBB",
    ".BBWBB.",
    "..BBB..",
]
INFO = {"B": colour("#1F5FC8"), "W": colour("#FFFFFF")}

LOCK_ART = [
    "..GGG..",
    ".G...G.",
    ".G...G.",
    "GGGGGGG",
    "GAAAAAG",
    "GAAkAAG",
    "GAAkAAG",
    "GGGGGGG",
]
LOCK = {"G": colour("#3C3C3C"), "A": colour("#E6B422"), "k": colour("#3C3C3C")}


def folder(new=False, hot=False, info=False, lock=False):
    canvas = Canvas(16, 16)
    canvas.stamp(FOLDER_ART, 0, 0, FOLDER_NEW if new else FOLDER_PLAIN)
    if new:
        canvas.stamp(SPARKLE_ART, 3, 8, SPARKLE)
    if hot:
        canvas.stamp(FLAME_ART, 11, 0, FLAME)
    if info:
        canvas.stamp(INFO_ART, 9, 9, INFO)
    if lock:
        canvas.stamp(LOCK_ART, 9, 8, LOCK)
    return canvas


def envelope(canvas, x0, y0, x1, y1, paper, ink):
    canvas.fill_rect(x0, y0, x1, y1, paper)
    canvas.rect(x0, y0, x1, y1, ink)
    middle = (x0 + x1) // 2
    depth = y0 + (x1 - x0) // 2 - 1
    canvas.line(x0, y0, middle, depth, ink)
    canvas.line(x1, y0, middle + 1, depth, ink)


PAPER = colour("#FFFFFF")
PAPER_INK = colour("#5A6470")

ARROW_LEFT_ART = [
    "...G...",
    "..GG...",
    ".GGGGGG",
    "GGGGGGG",
    ".GGGGGG",
    "..GG...",
    "...G...",
]

STAR_BURST_ART = [
    "...S...",
    "...S...",
    "SSSSSSS",
    ".SSSSS.",
    "..SSS..",
    ".SS.SS.",
    ".S...S.",
]


def mirrored(art):
    return [row[::-1] for row in art]


def message(badge=None):
    canvas = Canvas(16, 16)
    envelope(canvas, 0, 3, 14, 12, PAPER, PAPER_INK)
    if badge == "new":
        canvas.stamp(STAR_BURST_ART, 9, 0, {"S": colour("#FFB000")})
    elif badge == "reply":
        canvas.stamp(ARROW_LEFT_ART, 9, 9, {"G": colour("#1E9A3A")})
    elif badge == "forward":
        canvas.stamp(mirrored(ARROW_LEFT_ART), 9, 9, {"G": colour("#1F5FC8")})
    return canvas


# Drawn by hand: a computed star of 13 pixels gets ragged points.
STAR_ART = [
    "......X......",
    ".....XXX.....",
    ".....XXX.....",
    "....XXXXX....",
    "XXXXXXXXXXXXX",
    ".XXXXXXXXXXX.",
    "..XXXXXXXXX..",
    "...XXXXXXX...",
    "...XXXXXXX...",
    "..XXXXXXXXX..",
    "..XXXX.XXXX..",
    ".XXX.....XXX.",
    ".XX.......XX.",
]

STAR_FILLED = (colour("#FFC61A"), colour("#A86E00"))
STAR_EMPTY = (colour("#E4E4E4"), colour("#9A9A9A"))


def stars(filled):
    """A rating: a row of five stars, the first `filled` of them gold."""
    canvas = Canvas(65, 13)
    for i in range(5):
        fill, edge = STAR_FILLED if i < filled else STAR_EMPTY
        star = Canvas(13, 13)
        star.stamp(STAR_ART, 0, 0, {"X": fill})
        star.edge(fill, edge)
        for y in range(13):
            for x in range(13):
                if star.get(x, y) is not None:
                    canvas.put(13 * i + x, y, star.get(x, y))
    return canvas


def person(canvas, shirt, ink, skin):
    canvas.ellipse(7.0, 11.5 + 3.5, 6.0, 6.5, ink)
    canvas.ellipse(7.0, 11.5 + 3.5, 5.0, 5.5, shirt)
    canvas.fill_rect(0, 15, 15, 15, None)
    canvas.ellipse(7.0, 5.0, 3.6, 3.9, ink)
    canvas.ellipse(7.0, 5.0, 2.6, 2.9, skin)


def user(online):
    canvas = Canvas(16, 16)
    if online:
        person(canvas, colour("#3F7FE0"), colour("#1E3C70"), colour("#FFD2A8"))
        canvas.ellipse(12.5, 12.5, 3.5, 3.5, colour("#12641E"))
        canvas.ellipse(12.5, 12.5, 2.5, 2.5, colour("#39C24A"))
    else:
        person(canvas, colour("#B4B4B4"), colour("#6E6E6E"), colour("#DCDCDC"))
        canvas.ellipse(12.5, 12.5, 3.5, 3.5, colour("#6E6E6E"))
        canvas.ellipse(12.5, 12.5, 2.5, 2.5, colour("#FFFFFF"))
    return canvas


def edit():
    """A pencil writing a line."""
    canvas = Canvas(16, 16)
    ink, wood, body, eraser, band = (colour("#3A3A3A"), colour("#F4D6A0"), colour("#F6B800"),
                                     colour("#F08090"), colour("#B0B0B0"))
    canvas.polygon([(1.0, 15.0), (2.0, 11.0), (5.0, 14.0)], wood)
    canvas.polygon([(1.0, 15.0), (1.4, 13.4), (2.6, 14.6)], ink)
    canvas.polygon([(2.0, 11.0), (10.5, 2.5), (13.5, 5.5), (5.0, 14.0)], body)
    canvas.polygon([(10.5, 2.5), (11.5, 1.5), (14.5, 4.5), (13.5, 5.5)], band)
    canvas.polygon([(11.5, 1.5), (12.5, 0.5), (15.5, 3.5), (14.5, 4.5)], eraser)
    canvas.line(3, 11, 11, 3, colour("#FFE070"))
    return canvas


def delete():
    """A red cross."""
    canvas = Canvas(16, 16)
    dark, red = colour("#8A0E0E"), colour("#E53222")
    thick = 2.3
    for (x0, y0, x1, y1) in ((2, 2, 14, 14), (14, 2, 2, 14)):
        canvas.polygon(band_points((x0, y0), (x1, y1), thick + 1.0), dark)
    for (x0, y0, x1, y1) in ((2, 2, 14, 14), (14, 2, 2, 14)):
        canvas.polygon(band_points((x0, y0), (x1, y1), thick), red)
    return canvas


def band_points(a, b, half_width):
    """The corners of a straight band from a to b, half_width to each side."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / length * half_width, dx / length * half_width
    return [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]


def last():
    """Go to the last post: an arrow that runs into a bar, as on a player's skip button."""
    canvas = Canvas(16, 16)
    ink, fill = colour("#123C82"), colour("#3A7BE0")
    canvas.polygon([(2.0, 2.5), (11.5, 8.0), (2.0, 13.5)], ink)
    canvas.polygon([(3.2, 4.6), (9.4, 8.0), (3.2, 11.4)], fill)
    canvas.fill_rect(12, 3, 14, 12, ink)
    canvas.fill_rect(13, 4, 13, 11, fill)
    return canvas


FONT = {
    "K": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "V": ["X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."],
    "O": [".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "P": ["XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."],
    "T": ["XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."],
}


def text(canvas, words, x, y, scale, c, gap=1):
    for letter in words:
        for row, line in enumerate(FONT[letter]):
            for column, char in enumerate(line):
                if char == "X":
                    canvas.fill_rect(x + column * scale, y + row * scale,
                                     x + (column + 1) * scale - 1, y + (row + 1) * scale - 1, c)
        x += (5 + gap) * scale


def text_width(words, scale, gap=1):
    return (len(words) * (5 + gap) - gap) * scale


def logo():
    """An 88x31 button: the portal's name on a blue ground."""
    canvas = Canvas(88, 31)
    top, bottom = colour("#2C68C8"), colour("#0C2A66")
    for y in range(31):
        t = y / 30
        row = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        canvas.fill_rect(0, y, 87, y, row)
    canvas.rect(0, 0, 87, 30, colour("#061838"))
    canvas.line(1, 1, 86, 1, colour("#6C9CE8"))
    name_x = (88 - text_width("KELVORA", 2)) // 2
    text(canvas, "KELVORA", name_x + 1, 5, 2, colour("#061838"))
    text(canvas, "KELVORA", name_x, 4, 2, colour("#FFFFFF"))
    text(canvas, "PORTAL", (88 - text_width("PORTAL", 1, 2)) // 2, 21, 1, colour("#FFD23C"), 2)
    return canvas


# --------------------------------------------------------------------------------------
# gfx: the pictures of the documents and the poll bars


def mail():
    canvas = Canvas(16, 12)
    envelope(canvas, 0, 1, 15, 11, colour("#FFFBE6"), colour("#2F4F8F"))
    return canvas


def printer():
    canvas = Canvas(16, 16)
    ink, body, paper, slot, light = (colour("#2E2E2E"), colour("#A8B0BA"), colour("#FFFFFF"),
                                     colour("#505860"), colour("#39C24A"))
    canvas.fill_rect(4, 1, 11, 6, paper)
    canvas.rect(4, 1, 11, 6, ink)
    canvas.fill_rect(1, 6, 14, 12, body)
    canvas.rect(1, 6, 14, 12, ink)
    canvas.fill_rect(3, 9, 12, 9, slot)
    canvas.put(12, 7, light)
    canvas.fill_rect(4, 11, 11, 15, paper)
    canvas.rect(4, 11, 11, 15, ink)
    canvas.line(6, 13, 9, 13, colour("#8A8A8A"))
    return canvas


def point():
    """A bullet point: a small arrow head for lists."""
    canvas = Canvas(7, 7)
    canvas.polygon([(1.0, 0.5), (6.5, 3.5), (1.0, 6.5)], colour("#1F5FC8"))
    canvas.edge(colour("#1F5FC8"), colour("#0E3270"))
    return canvas


def poll_bar(light, middle, dark):
    """One slice of a poll bar; the page stretches it to the width of the vote's share."""
    canvas = Canvas(8, 12)
    shades = [dark, light, light, middle, middle, middle, middle, middle, middle, middle, dark, dark]
    for y, shade in enumerate(shades):
        canvas.fill_rect(0, y, 7, y, shade)
    return canvas


def spacer():
    return Canvas(1, 1)


def pictures():
    """The 34 pictures by folder and file name."""
    kv_img = {
        "last.gif": last(),
        "delete.gif": delete(),
        "edit.gif": edit(),
        "logo.gif": logo(),
        "msg.gif": message(),
        "msg_forward.gif": message("forward"),
        "msg_new.gif": message("new"),
        "msg_reply.gif": message("reply"),
        "user_offline.gif": user(False),
        "user_online.gif": user(True),
    }
    for new in (False, True):
        for hot in (False, True):
            for badge in (None, "info", "lock"):
                name = "_".join(["folder"] + (["new"] if new else []) + (["hot"] if hot else [])
                                + ([badge] if badge else []))
                kv_img[name + ".gif"] = folder(new, hot, badge == "info", badge == "lock")
    for filled in range(6):
        kv_img["star%d.gif" % filled] = stars(filled)
    gfx = {
        "mail.gif": mail(),
        "p.gif": point(),
        "poll.gif": poll_bar(colour("#9CC3FF"), colour("#3A7BE0"), colour("#1A4A9A")),
        "poll2.gif": poll_bar(colour("#FFD08A"), colour("#FF8A00"), colour("#B05A00")),
        "print.gif": printer(),
        "separ.gif": spacer(),
    }
    return {"kv_img": kv_img, "gfx": gfx}


# --------------------------------------------------------------------------------------
# The program's icon: a blue document page with a paint brush. Drawn as shapes on a unit
# square, sampled several times per pixel for smooth edges.


def icon_shapes():
    page_edge, page, fold, lines = (colour("#123C82"), colour("#2F6FD6"), colour("#A8CBFF"),
                                    colour("#CFE2FF"))
    shapes = [
        ([(0.14, 0.04), (0.64, 0.04), (0.86, 0.26), (0.86, 0.96), (0.14, 0.96)], page_edge),
        ([(0.17, 0.07), (0.625, 0.07), (0.83, 0.275), (0.83, 0.93), (0.17, 0.93)], page),
        ([(0.64, 0.04), (0.64, 0.26), (0.86, 0.26)], page_edge),
        ([(0.655, 0.085), (0.655, 0.245), (0.815, 0.245)], fold),
    ]
    for top, right in ((0.34, 0.70), (0.45, 0.70), (0.56, 0.58), (0.67, 0.50)):
        shapes.append(([(0.26, top), (right, top), (right, top + 0.05), (0.26, top + 0.05)], lines))

    tip, end = (0.30, 0.84), (0.97, 0.17)

    def along(t):
        return (tip[0] + (end[0] - tip[0]) * t, tip[1] + (end[1] - tip[1]) * t)

    def segment(t0, t1, w0, w1):
        a, b = along(t0), along(t1)
        first, second = band_points(a, b, w0), band_points(a, b, w1)
        return [first[0], second[1], second[2], first[3]]

    ink = colour("#2A1A10")
    shapes += [
        ([(0.18, 0.93), (0.22, 0.86), (0.40, 0.78), (0.36, 0.86)], colour("#FF8C1A")),  # stroke
        (segment(0.00, 0.30, 0.030, 0.085), ink),
        (segment(0.02, 0.29, 0.016, 0.066), colour("#4A3020")),
        (segment(0.00, 0.10, 0.030, 0.050), colour("#FF8C1A")),
        (segment(0.29, 0.42, 0.085, 0.085), ink),
        (segment(0.30, 0.41, 0.070, 0.070), colour("#C8CDD4")),
        (segment(0.41, 1.00, 0.060, 0.045), ink),
        (segment(0.42, 0.99, 0.045, 0.032), colour("#E0452B")),
    ]
    return shapes


def render_icon(size):
    samples = max(4, 128 // size)
    full = size * samples
    shapes = icon_shapes()
    grid = [bytearray(full) for _ in range(full)]
    for number, (points, _) in enumerate(shapes, start=1):
        scaled = [(x * full, y * full) for x, y in points]
        for y, first, last in spans(scaled, full):
            first, last = max(first, 0), min(last, full - 1)
            grid[y][first:last + 1] = bytes([number]) * (last - first + 1)
    colours = [None] + [c for _, c in shapes]
    rgba = []
    for oy in range(size):
        rows = grid[oy * samples:(oy + 1) * samples]
        for ox in range(size):
            r = g = b = count = 0
            for row in rows:
                for number in row[ox * samples:(ox + 1) * samples]:
                    if number:
                        cr, cg, cb = colours[number]
                        r, g, b, count = r + cr, g + cg, b + cb, count + 1
            if count:
                rgba.append((r // count, g // count, b // count, round(255 * count / samples ** 2)))
            else:
                rgba.append((0, 0, 0, 0))
    return rgba


ICON_SIZES = (16, 32, 48, 64, 128, 256)


# --------------------------------------------------------------------------------------


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so the build copies only pictures that changed."""
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=HERE, help="folder to draw into (default: assets/)")
    parser.add_argument("--check", action="store_true", help="decode every GIF written and compare its pixels")
    arguments = parser.parse_args()

    count = 0
    for folder_name, files in pictures().items():
        folder_path = arguments.out / "generator" / folder_name
        folder_path.mkdir(parents=True, exist_ok=True)
        for name, canvas in sorted(files.items()):
            data = gif_bytes(canvas)
            write_if_changed(folder_path / name, data)
            count += 1
            if arguments.check and gif_decode(data) != (canvas.width, canvas.height, canvas.pixels):
                sys.exit("%s/%s does not decode to what was drawn" % (folder_name, name))
    icon_folder = arguments.out / "icon"
    icon_folder.mkdir(parents=True, exist_ok=True)
    for size in ICON_SIZES:
        write_if_changed(icon_folder / ("kelvora-skin-generator-%d.png" % size), png_bytes(size, size, render_icon(size)))
    print("%d pictures and %d icon sizes in %s" % (count, len(ICON_SIZES), arguments.out))


if __name__ == "__main__":
    main()
