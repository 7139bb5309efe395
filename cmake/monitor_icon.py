"""The suite's program icons: a touch monitor (grey bezel, dark screen) with
a program's own picture on its screen, as a .ico file with 32x32 and 16x16
images, 32 bits per pixel with an alpha channel and the matching 1-bit mask.

Each program's make_icon.py paints its picture and calls write_icon.
"""
import struct


class Canvas:
    """size*size RGBA pixels, top row first, drawn in 32x32 coordinates."""

    def __init__(self, size):
        self.size = size
        self.scale = size / 32.0
        self.pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def span(self, a, b):
        """The pixel indexes from 32x32 coordinate a up to b."""
        return range(int(round(a * self.scale)), int(round(b * self.scale)))

    def fill(self, x0, y0, x1, y1, color):
        for y in self.span(y0, y1):
            for x in self.span(x0, x1):
                self.pixels[y][x] = color


BEZEL = (150, 156, 168, 255)
EDGE = (70, 74, 84, 255)
SCREEN = (20, 36, 70, 255)


def draw(size, paint_screen):
    canvas = Canvas(size)
    canvas.fill(1, 3, 31, 25, EDGE)      # monitor outline
    canvas.fill(2, 4, 30, 24, BEZEL)     # bezel
    canvas.fill(4, 6, 28, 22, SCREEN)    # screen
    canvas.fill(13, 25, 19, 28, EDGE)    # stand
    canvas.fill(8, 28, 24, 30, EDGE)     # foot
    paint_screen(canvas)
    return canvas.pixels


def image(size, paint_screen):
    pixels = draw(size, paint_screen)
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


def write_icon(path, paint_screen):
    sizes = (32, 16)
    images = [image(size, paint_screen) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def main(doc, paint_screen):
    import sys
    if len(sys.argv) != 2:
        sys.exit(doc)
    write_icon(sys.argv[1], paint_screen)
