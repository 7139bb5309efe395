#!/usr/bin/env python3
"""Draws beamview's icon (resource 128) and writes it as a .ico file.

On the monitor's screen: a row of beam cells along the top and a column
down the left, light, one of each dark (a blocked beam), and that beam's
line across the screen.

Usage: make_icon.py OUTPUT.ico
"""
import os
import sys

# The shared module stays out of the source tree's byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import monitor_icon  # noqa: E402


def paint_screen(canvas):
    light = (120, 230, 140, 255)
    dark = (10, 12, 16, 255)
    line = (250, 200, 40, 255)
    for i, x in enumerate(range(9, 27, 3)):
        canvas.fill(x, 7, x + 2, 9, dark if i == 3 else light)
    for j, y in enumerate(range(11, 21, 3)):
        canvas.fill(5, y, 7, y + 2, dark if j == 1 else light)
    canvas.fill(18, 10, 19, 21, line)
    canvas.fill(8, 14, 27, 15, line)


if __name__ == "__main__":
    monitor_icon.main(__doc__, paint_screen)
