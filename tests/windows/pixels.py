#!/usr/bin/env python3
"""Compares pictures by their pixels, with the Python standard library only.

    pixels.py same A.png B.png           the two PNG files show the same pixels
    pixels.py window WINDOW.xwd SHOT.png  the window (an xwd dump) shows the
                                          screenshot, at the largest whole scale
                                          that fits it, centred

Exit status 0 when they match, 1 with the first differing pixel otherwise.
"""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace:
        raise ValueError(f"{path}: interlaced")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 255
        previous = line
        rows.append(pixels_of(line, width, depth, colour, palette))
    return width, height, rows


def pixels_of(line, width, depth, colour, palette):
    if colour in (0, 3):
        per_byte = 8 // depth
        values = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                  for x in range(width)] if depth < 8 else list(line)
        return [palette[v] if colour == 3 else (v, v, v) for v in values]
    channels = {2: 3, 4: 2, 6: 4}[colour]
    if colour == 4:
        return [(line[x * 2],) * 3 for x in range(width)]
    return [tuple(line[x * channels:x * channels + 3]) for x in range(width)]


def read_xwd(path):
    """(width, height, rows of (r, g, b)) of a 24- or 32-bit ZPixmap xwd dump."""
    with open(path, "rb") as file:
        data = file.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, line_bytes = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14], header[15], header[16]
    colours = header[19]
    pos = header_size + colours * 12
    size = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"
    fmt = order + ("I" if size == 4 else "")

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rows = []
    for y in range(height):
        line = data[pos + y * line_bytes:pos + y * line_bytes + width * size]
        row = []
        for x in range(width):
            if size == 4:
                (value,) = struct.unpack(fmt, line[x * 4:x * 4 + 4])
            else:
                value = int.from_bytes(line[x * 3:x * 3 + 3], "little" if order == "<" else "big")
            row.append((channel(value, red_mask), channel(value, green_mask),
                        channel(value, blue_mask)))
        rows.append(row)
    return width, height, rows


def same(a, b):
    wa, ha, ra = read_png(a)
    wb, hb, rb = read_png(b)
    if (wa, ha) != (wb, hb):
        return f"{a} is {wa}x{ha}, {b} is {wb}x{hb}"
    for y in range(ha):
        if ra[y] != rb[y]:
            x = next(x for x in range(wa) if ra[y][x] != rb[y][x])
            return f"pixel ({x}, {y}): {ra[y][x]} in {a}, {rb[y][x]} in {b}"
    return None


def window(xwd, png):
    ww, wh, window_rows = read_xwd(xwd)
    sw, sh, shot = read_png(png)
    scale = min(ww // sw, wh // sh)
    if scale < 1:
        return f"window {ww}x{wh} smaller than the screen {sw}x{sh}"
    left, top = (ww - sw * scale) // 2, (wh - sh * scale) // 2
    for y in range(sh * scale):
        for x in range(sw * scale):
            seen = window_rows[top + y][left + x]
            if seen != shot[y // scale][x // scale]:
                return (f"window pixel ({left + x}, {top + y}) is {seen}, the screen's "
                        f"({x // scale}, {y // scale}) {shot[y // scale][x // scale]} "
                        f"(scale {scale})")
    return None


def main():
    command, first, second = sys.argv[1:4]
    problem = {"same": same, "window": window}[command](first, second)
    if problem:
        print(problem, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
