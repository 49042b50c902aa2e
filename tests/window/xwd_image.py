#!/usr/bin/env python3
"""Reads a window dump written by xwd (24- or 32-bit TrueColor) and answers the window test's questions.

  xwd_image.py info FILE           width, height and the number of distinct colours
  xwd_image.py png FILE OUT.png    the same picture as a PNG, to look at
  xwd_image.py title FILE          where the title card's pink is: "x0 y0 x1 y1 count", or "none"
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, _fmt, depth, width, height = fields[:6]
    byte_order, bpp, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bpp not in (24, 32) or depth < 24:
        raise SystemExit(f"{path}: {bpp} bits a pixel at depth {depth} is not a TrueColor dump")
    offset = header_size + ncolors * 12
    step = bpp // 8
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            px = line[x * step: x * step + step]
            v = struct.unpack(order + "I", px)[0] if step == 4 else int.from_bytes(px, "little" if order == "<" else "big")
            row.append(((v & red_mask) >> rs, (v & green_mask) >> gs, (v & blue_mask) >> bs))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def is_title_pink(px):
    """The top of the title card's ribbon: a warm pink no sky, track or curtain has."""
    r, g, b = px
    return r >= 225 and 85 <= g <= 165 and 130 <= b <= 205 and r - g >= 80


def title_box(rows):
    """The bounding box of the title card's pink (x0, y0, x1, y1, count), or None when there is none."""
    x0 = y0 = 1 << 30
    x1 = y1 = -1
    count = 0
    for y, row in enumerate(rows):
        for x, px in enumerate(row):
            if is_title_pink(px):
                count += 1
                x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
    return (x0, y0, x1, y1, count) if count else None


def main(argv):
    if len(argv) < 3 or argv[1] not in ("info", "png", "title"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    width, height, rows = read_xwd(argv[2])
    if argv[1] == "info":
        colours = {px for row in rows for px in row}
        print(f"{width} {height} {len(colours)}")
    elif argv[1] == "png":
        write_png(argv[3], width, height, rows)
    else:
        box = title_box(rows)
        print(" ".join(map(str, box)) if box else "none")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
