#!/usr/bin/env python3
"""Draws the loader's icon (resource 128) and writes it as a .ico file.

On the monitor's screen: a green arrow pointing down into it, settings
being loaded.

Usage: make_icon.py OUTPUT.ico
"""
import os
import sys

# The shared module stays out of the source tree's byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import monitor_icon  # noqa: E402


def paint_screen(canvas):
    arrow = (60, 200, 90, 255)
    canvas.fill(14, 7, 18, 15, arrow)  # shaft
    for step in range(5):              # head, one row narrower each time
        canvas.fill(10 + step, 15 + step, 22 - step, 16 + step, arrow)


if __name__ == "__main__":
    monitor_icon.main(__doc__, paint_screen)
