#!/usr/bin/env python3
"""Draws the loader's icon (resource 128) and writes it as a .ico file.

The picture: a touch monitor (grey bezel, dark screen) with a green arrow
pointing down into it: settings being loaded. 32x32 and 16x16 images, 32 bits per pixel with an
alpha channel and the matching 1-bit mask.

Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys


def draw(size):
    """Returns size*size RGBA tuples, top row first."""
    s = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, color):
        for y in range(int(round(y0 * s)), int(round(y1 * s))):
            for x in range(int(round(x0 * s)), int(round(x1 * s))):
                pixels[y][x] = color

    bezel = (150, 156, 168, 255)
    edge = (70, 74, 84, 255)
    screen = (20, 36, 70, 255)
    beam = (250, 200, 40, 255)
    knob = (235, 235, 240, 255)
    fill(1, 3, 31, 25, edge)          # monitor outline
    fill(2, 4, 30, 24, bezel)         # bezel
    fill(4, 6, 28, 22, screen)        # screen
    fill(13, 25, 19, 28, edge)        # stand
    fill(8, 28, 24, 30, edge)         # foot
    # An arrow pointing down into the screen.
    arrow = (60, 200, 90, 255)
    fill(14, 7, 18, 15, arrow)        # shaft
    for step in range(5):             # head, one row narrower each time
        fill(10 + step, 15 + step, 22 - step, 16 + step, arrow)
    return pixels


def image(size):
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    color = bytearray()
    for row in reversed(pixels):  # bottom-up
        for r, g, b, a in row:
            color += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:  # transparent: the screen shows through
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(color) + bytes(mask)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = [image(32), image(16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
