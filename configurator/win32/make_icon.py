#!/usr/bin/env python3
"""Draws the configurator's icon (resource 128) and writes it as a .ico file.

On the monitor's screen: three setting sliders, each with its knob.

Usage: make_icon.py OUTPUT.ico
"""
import os
import sys

# The shared module stays out of the source tree's byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import monitor_icon  # noqa: E402


def paint_screen(canvas):
    beam = (250, 200, 40, 255)
    knob = (235, 235, 240, 255)
    for row, at in ((9, 20), (14, 10), (19, 16)):
        canvas.fill(6, row, 26, row + 1, beam)
        canvas.fill(at - 1, row - 2, at + 2, row + 3, knob)


if __name__ == "__main__":
    monitor_icon.main(__doc__, paint_screen)
