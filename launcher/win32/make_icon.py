#!/usr/bin/env python3
"""Draws the launcher's icon (resource 128) and writes it as a .ico file.

On the monitor's screen: a green "start" triangle beside a red "stop"
square, the two things the launcher does to the background programs.

Usage: make_icon.py OUTPUT.ico
"""
import os
import sys

# The shared module stays out of the source tree's byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import monitor_icon  # noqa: E402


def paint_screen(canvas):
    green = (40, 200, 70, 255)
    red = (220, 50, 40, 255)
    # Start triangle pointing right, left half of the screen.
    s = canvas.scale
    for y in canvas.span(8, 20):
        yc = (y + 0.5) / s
        half = 6 - abs(yc - 14)  # 0 at the tips, 6 in the middle
        for x in canvas.span(7, 17):
            xc = (x + 0.5) / s
            if xc - 7 <= half * 10 / 6:
                canvas.pixels[y][x] = green
    canvas.fill(19, 10, 26, 18, red)  # stop square


if __name__ == "__main__":
    monitor_icon.main(__doc__, paint_screen)
